#pragma once

// Registers with the window launcher the three time sheets, their pickers,
// the item selector and the open/close dialog.
void registerTimesheetsWindows();
