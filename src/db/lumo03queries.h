#pragma once

#include "db/sqlbuilders.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <optional>

// The statements of the work-order panel: the order's row in lumo03 and its
// state history in flussolumo03.

// A row of the order's state history, as registraFlussoLumo03 takes it.
struct FlussoLumo03 {
    QString dataApertura; // dd/mm/yyyy or ""
    QString dataChiusura; // dd/mm/yyyy or ""
    QString stato;
    QString operatore;
};

// Writes the order after the back office has accepted it, all in one
// transaction: the key row when inserisci is set, the UPDATE of
// sqlUpdateLumo03, then the note and the description through their named
// commands (the plain texts; an empty one sets the column to Null), then,
// when given, the documentation text (as salvaDocumentazioneLumo03 stores
// it) and the history row (as registraFlussoLumo03 appends it; a newest row
// that cannot be compared appends nothing). A failure of any of them leaves
// the database as it was and is thrown; so does an UPDATE that finds no row
// of the order (kErroreRigaAssente, db/rigaattesa.h).
void salvaLumo03(bool inserisci, const Lumo03Fields& campi, const QString& note, const QString& descrizione,
                 const std::optional<QString>& documentazione = std::nullopt,
                 const std::optional<FlussoLumo03>& flusso = std::nullopt);

// True when lumo03 holds a row under the order number, whatever its project.
bool esisteLumo03(qint32 idLumo03);

// Marks the order annulled (state 'X', the state date dd/mm/yyyy) under its
// project and gives its stored opening date (invalid when it has none). With
// an operator, the history row of the annulment ("X", the closing date) is
// appended too, naming the order's programmer as stored (the annulment
// changes no programmer); the operator given names an order stored without
// one. The read and the writes are one transaction; a failure is thrown and
// changes nothing. An order the database holds under another project is not
// annulled: kErroreRigaAssente (db/rigaattesa.h) saying where. One the
// database holds nowhere has nothing left to annul there: done, with no
// history row; it gives nullopt.
std::optional<QDate> annullaLumo03(qint32 idLumo03, qint32 idProgetto, const QString& dataChiusura,
                                   const std::optional<QString>& operatore = std::nullopt);

// Appends a row to the order's state history when the state or the operator
// differs from its newest row (or it has none). The row is dated by the
// state: an initial state ("1", "2") with no earlier row takes the opening
// date, the first closing or annulment ("C", "X") takes the closing date
// (dates dd/mm/yyyy, each with the time of now), every other row now; an
// empty or unreadable date takes now's date as well. False when the newest
// row cannot be compared (a Null state or operator): nothing is appended. An
// order that is not a whole number or a refused statement is thrown.
bool registraFlussoLumo03(const QString& ordine, const FlussoLumo03& flusso);
