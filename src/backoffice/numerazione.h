#pragma once

#include <QString>

// New numbers from the back office, each the "ULT" function of the program
// that keeps the record. Connect failures are silent; the other failures show
// their message (title "ERRORE"). Every member answers -1 for a failed run.
// A reply is the number only when a whole number follows the prefix
// (blanks around it allowed); anything else is answered like a reply without
// the prefix ("ERRORE COBOL " + the reply).

// A new project number; -1 on any failure. connessioneFallita tells whether
// the connection could not be opened (the answer is then -1 and nothing has
// been shown): the caller says so itself.
qint32 getUltimoNumeroProgetto(bool* connessioneFallita);
// A new consultant time-sheet number; 0 when the server is unreachable or the
// reply is missing or wrong. connessioneFallita tells whether the connection
// could not be opened: the caller says so itself.
qint32 getUltimoNumeroMandatoNA(bool* connessioneFallita);
// A new request number; ditta is the customer's company code. -1 on failure;
// connessioneFallita, when given, is set to whether the server could not be
// reached (a failure that shows no message).
qint32 getUltimoNumeroLumoXL(const QString& ditta, bool* connessioneFallita = nullptr);
// A new activity number of the project, given with at least four digits
// ("0000"). -1 on failure; connessioneFallita, when given, is set to whether
// the server could not be reached (a failure that shows no message).
qint32 getUltimoNumeroAttivita(const QString& progetto, bool* connessioneFallita = nullptr);
// A new work-order number; -1 on failure. connessioneFallita tells whether
// the connection could not be opened (the answer is then -1 and nothing has
// been shown): the caller says so itself.
qint32 getUltimoNumeroOdl(bool* connessioneFallita);
