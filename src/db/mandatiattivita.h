#pragma once

#include "db/cifresospese.h"
#include "db/sqlbuilders.h"

#include <QString>
#include <optional>

// Statements of the consultant time sheets (table mandato_attivita) beyond
// the builders: the key row, the save and the deletion as one unit each, the
// hour sums of the window's totals and of the item selector.
//
// Numbers go into the statements bare and must be wholly whole numbers;
// anything else throws VelmaroError(kErrTypeMismatch) before a statement
// runs. Database failures reach the caller.

// "INSERT INTO mandato_attivita (operatore,anno,mandato) VALUES ('<op>',0,<n>)".
QString sqlInsertMandatoAttivita(const QString& operatore, const QString& mandato);

// True when some row holds the number (whatever its operator).
bool esisteMandatoAttivita(const QString& mandato);

// Writes a time sheet after the back office has booked it, in one
// transaction: the key row when the number has none, the data columns
// (skipped when soloTesti, unless the key row is new: a booked entry never
// keeps a row of Nulls), then the note and the description (empty: Null).
// True when the key row was created. On failure nothing stays written.
// rigaAttesa: the database held the entry when the save began, and no key
// row is created for it; its row gone (or, texts alone, held under another
// operator) throws kErroreRigaAssente (db/rigaattesa.h) saying so.
bool salvaMandatoAttivita(const MandatoAttivitaFields& campi, bool soloTesti, const QString& note,
                          const QString& descrizione, bool rigaAttesa);

// Deletes the operator's time sheet of that number; nowhere in the database,
// it is deleted already. Held under another operator, it throws
// kErroreRigaAssente naming that operator.
void eliminaMandatoAttivita(const QString& operatore, const QString& mandato);

// Sums of the three kinds of hours over the time sheets of one activity (or,
// when idLumo03 is above 0, of one work order) of a project, leaving out the
// sheet numbered escluso unless that is empty or 0: the stored ones, and
// those kept as booked in the back office alone with the hours they were
// booked with, in place of whatever the database holds of them
// (db/cifresospese.h). A kind no sheet holds is absent (0).
SommeCorrette sommeOreMandati(const QString& idProgetto, const QString& idAttivita, const QString& idLumo03,
                              const QString& escluso);
// The same in the window's numbers.
struct SommeOreMandati {
    double oreContratto = 0;
    double oreExtraContratto = 0;
    double orePerse = 0;
};

// The hours of every time sheet of a consulting activity, each one kept as
// booked counted once, with the hours it was booked with; none when it has
// none (the database holds none, and no kept entry counts there or takes
// hours out). A kind of hours no sheet holds counts 0.
std::optional<Decimal> oreMandatiAttivita(const QString& idProgetto, const QString& idAttivita);
