#pragma once

// Registers with the window launcher the printing and mail of the workspace,
// the report window and the report-server client.
void registerOutputWindows();
