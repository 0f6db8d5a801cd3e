#pragma once

// Makes the message seam show real Qt message boxes; start-up calls it once
// the application object exists.
void installMessageBoxDialogs();
