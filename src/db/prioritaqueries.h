#pragma once

#include "db/recordset.h"

#include <QString>
#include <QStringList>

// The statements of the priority planner: a programmer's queue of work orders
// in one queue state, and the positions written back.

// The queue of the programmer in the state, lowest stored position first
// (orders without a position before all others), equal positions by their
// end-of-programming date. Both codes go in escaped inside their quotes.
QString sqlElencoODL(const QString& programmatore, const QString& stato);

// Logs "Eseguo :" and the statement of sqlElencoODL with the workstation as
// tag, runs it and gives its rows; a refused statement is thrown.
RecordSet leggiElencoODL(const QString& programmatore, const QString& stato);

// Gives the orders, in this order, the queue positions 1 to n, all in one
// transaction: a failure (a refused statement, an order that is not wholly
// digits) is thrown and leaves every position as it was.
void aggiornaPrioritaOperatore(const QStringList& ordini);
