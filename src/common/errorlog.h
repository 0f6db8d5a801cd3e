#pragma once

#include <QString>
#include <source_location>

// The log of failures that a procedure catches and does not pass on.

// One line in the log (gLog) with the workstation (gIdPc) as its tag and
// context, when given, as a second tag. Never throws.
void logLine(const QString& text, const QString& context = QString()) noexcept;

// The name of the function at where, as the log shows it: no return type, no
// parameters, no anonymous namespace ("frmAttivita::load").
QString procedureName(const std::source_location& where);

// Only inside a catch handler: logs the exception being handled as
// "ERRORE <number> - <description>" (VelmaroError), "ERRORE -1 - <what()>"
// (any other std::exception) or "ERRORE -1 - Errore sconosciuto", tagged with
// the workstation and the name of the procedure that caught it. Never throws.
void logErrore(std::source_location where = std::source_location::current()) noexcept;
