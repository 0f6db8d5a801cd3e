#pragma once

#include <QString>
#include <exception>

class VelmaroError;

// A lookup whose read fails (a report name, a right, a tariff) logs the
// failure with the lookup's name, the error's number and its text, and throws
// it on: its default stands for "nothing stored" only, and the log tells which
// lookup a later message is about.
void logLookupFailure(const QString& lookup, const VelmaroError& e);
// The same for a failure that carries no number of its own.
void logLookupFailure(const QString& lookup, const std::exception& e);
