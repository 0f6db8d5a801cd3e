#pragma once

// Registers with the window launcher the activity workspace, its small
// windows and what other windows reach of the open workspace.
void registerWorkspaceWindows();
