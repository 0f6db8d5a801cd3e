#pragma once

#include <QString>
#include <exception>

class VelmaroError;

// Lookups that answer a default value when the database fails (the report
// name as "", a missing right as false) would hide why: the failure goes to
// the log, with the lookup's name, the error's number and its text, so that
// "Nessun report associato" after the database went away can be told apart
// from a user without a report.
void logLookupFailure(const QString& lookup, const VelmaroError& e);
// The same for a failure that carries no number of its own.
void logLookupFailure(const QString& lookup, const std::exception& e);
