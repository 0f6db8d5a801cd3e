#pragma once

#include "db/sqlbuilders.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// Statements of the programmer time sheets (table mandato_lumo03) beyond the
// builders: the key row, the save and the deletion as one unit each, and the
// opening year of a work order for its document folder.
//
// Numbers go into the statements bare and must be wholly whole numbers;
// anything else throws VelmaroError(kErrTypeMismatch) before a statement
// runs. Database failures reach the caller.

// "INSERT INTO mandato_lumo03 (operatore,anno,mandato) VALUES ('<op>',0,<n>)".
QString sqlInsertMandatoLumo03(const QString& operatore, const QString& mandato);

// Writes an entry after the back office has booked it, in one transaction:
// the key row for a new entry (a key already taken fails), then the data
// columns, the note and the description (empty: Null). An existing entry
// whose row is nowhere in the database writes nothing and answers false;
// one held under another operator throws kErroreRigaAssente
// (db/rigaattesa.h) naming that operator. On failure nothing stays written.
bool salvaMandatoLumo03(const MandatoLumo03Fields& campi, bool nuovo, const QString& note,
                        const QString& descrizione);

// Whether the database holds the programmer's entry of that number.
bool esisteMandatoLumo03(const QString& operatore, qint32 mandato);

// Deletes the programmer's entry of that number; nowhere in the database, it
// is deleted already. Held under another operator, it throws
// kErroreRigaAssente naming that operator.
void eliminaMandatoLumo03(const QString& operatore, const QString& mandato);

// The four-digit year of the work order's opening date, read without its
// project: "" when the date is Null; none when there is not exactly one
// order of that number.
std::optional<QString> annoAperturaLumo03(qint32 idLumo03);
