#pragma once

// Measures of the time-sheet windows' panes (their makers are those of
// forms/frmcommon.h).

namespace timesheets {

// Height of a one-line field, and of a group holding a caption and a field.
inline constexpr int kAltezzaCampo = 315;
inline constexpr int kAltezzaGruppo = 690;
inline constexpr int kMaxDescrizione = 255;

} // namespace timesheets
