#pragma once

// The program's version, shown in the main window's caption.
inline constexpr int kVersionMajor = 5;
inline constexpr int kVersionMinor = 10;
