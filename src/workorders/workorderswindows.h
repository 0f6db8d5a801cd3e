#pragma once

// Registers with the window launcher the work order's document windows, the
// offers search and the priority planner.
void registerWorkordersWindows();
