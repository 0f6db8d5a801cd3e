#pragma once

#include "common/error.h"
#include "db/odbcconnection.h"

#include <QString>
#include <functional>

// A save or deletion of a stored record is judged by its statement's own
// count of rows; only when the statement found none is more read, to know
// why. Nothing is counted as saved or deleted that the database did not take.

// The statement that was to change one stored row found none: the row is
// gone, or held under another key than the one the statement named.
inline constexpr long kErroreRigaAssente = -11;

// After an UPDATE of one stored row. When the statement changed none (or the
// driver could not count), the row is read by the statement's own key
// (rigaPresente): there, the save wrote the row's own values and is done; not
// there, it throws kErroreRigaAssente with descrizione, which the save's
// failure tells.
void verificaRigaAggiornata(OdbcConnection& conn, const std::function<bool()>& rigaPresente,
                            const QString& descrizione);

// After a DELETE of one stored row. When the statement deleted none, the
// record is looked for by its number alone (rigaAltrove): nowhere, the
// deletion is done, both stores agreeing; still there under another key, it
// throws kErroreRigaAssente with descrizione, which the deletion's failure
// tells with the line saying which store holds the record.
void verificaRigaCancellata(OdbcConnection& conn, const std::function<bool()>& rigaAltrove,
                            const QString& descrizione);

// descrizione is read only when the check throws, after the read: the read
// may fill it with where it found the record.

// Whether the statement (a SELECT) gives at least one row.
bool rigaTrovata(OdbcConnection& conn, const QString& sql);
