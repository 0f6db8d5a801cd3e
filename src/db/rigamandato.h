#pragma once

#include "db/odbcconnection.h"

#include <QString>
#include <exception>

// The consultant's and the programmer's entries (tables mandato_attivita and
// mandato_lumo03) are stored under their operator, year 0 and number; the
// back office numbers them across operators. What a statement on one
// operator's entry that changed no row means, read only on that road:
// the entry is nowhere in the database, or held under another operator.

// "Il mandato 101 risulta inesistente nel database."
QString mandatoInesistente(const QString& numero);

// "Il mandato 101 è nel database sotto l'operatore GD."
QString mandatoSottoOperatore(const QString& numero, const QString& operatore);

// The operator under whom the table holds the entry's number; "" when no row
// holds it. A failed read throws.
QString operatoreDelMandato(const QString& tabella, const QString& numero);

// After an operator's entry was not written: the operator the table holds
// its number under when the failure was its statement finding no row under
// the one saving (kErroreRigaAssente); "" for any other failure, for an entry
// nowhere in the database, or when that read fails (logged).
QString operatoreAltrove(const std::exception& errore, const QString& tabella, const QString& numero,
                         const QString& operatore);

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
