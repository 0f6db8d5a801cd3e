#pragma once

#include "backoffice/numerorecord.h"

#include <QStringList>

// The priority planner's save, on the queue as the planner shows it: no
// widget. The window reads its rows, calls it, and closes on success.

// A programmer's queue, first order first: the order numbers of the rows.
struct CodaPriorita {
    QStringList ordini;
};

// Gives the orders the queue positions 1 to n in their order, all in one
// transaction. A failure (a refused statement, a table another connection
// holds, an order that is not wholly digits) writes nothing, is logged and
// shown ("<number> - <description>", "VELMARO", critical) and leaves the
// outcome Fallito.
EsitoSalvataggio salvaPriorita(const CodaPriorita& coda);
