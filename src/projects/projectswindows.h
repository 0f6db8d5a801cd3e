#pragma once

// Registers with the window launcher the windows of the projects area.
void registerProjectsWindows();
