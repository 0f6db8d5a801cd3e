#pragma once

#include "common/errorlog.h"

#include <source_location>
#include <utility>

// Runs one step of a procedure whose failing steps are skipped: what the step
// throws is logged (logErrore, tagged with the calling procedure's name) and
// goes no further.
template <class Step>
void step(Step&& s, std::source_location where = std::source_location::current()) noexcept {
    try {
        std::forward<Step>(s)();
    } catch (...) {
        logErrore(where);
    }
}
