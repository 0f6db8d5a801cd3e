#pragma once

// Registers with the window launcher the generic dialogs of forms.
void registerFormsWindows();
