#pragma once

// Makes the file-dialog seam show Qt's file dialogs; start-up calls it once
// the application object exists.
void installFileDialogs();
