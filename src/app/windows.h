#pragma once

// Registers with the window launcher how each window of the program is
// opened, area by area; main() calls it once.
void registerWindows();
