#pragma once

#include "db/odbcconnection.h"

#include <QString>

// The consultant's and the programmer's entries (tables mandato_attivita and
// mandato_lumo03) are stored under their operator, year 0 and number; the
// back office numbers them across operators. What a statement on one
// operator's entry that changed no row means, read only on that road:
// the entry is nowhere in the database, or held under another operator.

// "Il mandato 101 risulta inesistente nel database."
QString mandatoInesistente(const QString& numero);

// Right after the UPDATE of the operator's entry (by operator, year 0 and
// number): true when it changed the row, or wrote the row's own values (the
// row read again by that key); false when the entry is nowhere in the
// database. Held under another operator, it throws kErroreRigaAssente
// naming that operator.
bool mandatoAggiornato(OdbcConnection& conn, const QString& tabella, const QString& operatore,
                       const QString& numero);

// Right after the DELETE of the operator's entry: done when it deleted the
// row or no row holds the number; held under another operator, it throws
// kErroreRigaAssente naming that operator.
void verificaMandatoCancellato(OdbcConnection& conn, const QString& tabella, const QString& numero);
