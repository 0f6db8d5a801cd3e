#pragma once

#include "common/error.h"

#include <QString>
#include <exception>
#include <utility>

// A lookup whose read fails (a report name, a right, a tariff) logs the
// failure with the lookup's name, the error's number and its text, and throws
// it on: its default stands for "nothing stored" only, and the log tells which
// lookup a later message is about.
void logLookupFailure(const QString& lookup, const VelmaroError& e);
// The same for a failure that carries no number of its own.
void logLookupFailure(const QString& lookup, const std::exception& e);

// Runs a lookup's read: its value, or its failure logged as above and thrown
// on.
template <class Read> auto letturaDiRicerca(const QString& lookup, Read&& read) -> decltype(read()) {
    try {
        return std::forward<Read>(read)();
    } catch (const VelmaroError& e) {
        logLookupFailure(lookup, e);
        throw;
    } catch (const std::exception& e) {
        logLookupFailure(lookup, e);
        throw;
    }
}
