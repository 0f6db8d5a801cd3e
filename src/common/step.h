#pragma once

#include "common/error.h"
#include "common/errorlog.h"
#include "common/letture.h"

#include <source_location>
#include <utility>

// The error a NULL column raises when it is read as a value.
inline constexpr int kErroreUsoNull = 94;

// Runs one step of a procedure whose failing steps are skipped: a step moves
// the value of something already read into its field, and a value that cannot
// be moved leaves its field as it is. What it throws is logged (logErrore,
// tagged with the calling procedure's name) and goes no further; a NULL column
// read as a value only leaves its field empty, as the loads intend, so it is
// not logged.
// A read that fails inside a step is never skipped: a statement the database
// did not run (VelmaroError::istruzioneFallita) or a failed back-office read
// (letturaGestionaleFallita) goes on to the caller, whose handler tells it
// and marks what was not read.
template <class Step> void step(Step&& s, std::source_location where = std::source_location::current()) {
    try {
        std::forward<Step>(s)();
    } catch (const VelmaroError& e) {
        if (e.istruzioneFallita() || letturaGestionaleFallita(e))
            throw;
        if (e.number() != kErroreUsoNull)
            logErrore(where);
    } catch (...) {
        logErrore(where);
    }
}
