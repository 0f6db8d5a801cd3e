#pragma once

#include "common/error.h"
#include "common/errorlog.h"

#include <source_location>
#include <utility>

// The error a NULL column raises when it is read as a value.
inline constexpr int kErroreUsoNull = 94;

// Runs one step of a procedure whose failing steps are skipped: what the step
// throws is logged (logErrore, tagged with the calling procedure's name) and
// goes no further. A NULL column read as a value only leaves its field
// empty, as the loads intend, so it is not logged.
template <class Step>
void step(Step&& s, std::source_location where = std::source_location::current()) noexcept {
    try {
        std::forward<Step>(s)();
    } catch (const VelmaroError& e) {
        if (e.number() != kErroreUsoNull)
            logErrore(where);
    } catch (...) {
        logErrore(where);
    }
}
