#pragma once

#include "backoffice-sim/journal.h"

#include <QtGlobal>

// Plays the client's side of the recorded sessions again on a plain socket:
// the same lines and file bytes, reading each server line where it came. The
// floor of what the same back-office calls cost.
bool replay(quint16 port, const bosim::Journal& journal);
