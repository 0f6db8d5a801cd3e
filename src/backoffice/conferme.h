#pragma once

#include "common/keyedlist.h"
#include "common/valuerecords.h"

#include <QString>

// The order-confirmation lines the back office holds for a customer company,
// each under its tag (series-year-number-detail-row), in reply order; the
// first line of a tag stays. The company code is the three-character code of
// nomiditte. A read that fails throws VelmaroError as leggiDalGestionale does
// (kErroreGiaSegnalato, after its message, for a wrong company code or a wrong
// line): no list, not even the lines read before.

// From TRB301.int "CNF": Tipologia stays empty and saldo is "0".
KeyedList<CConferma> leggiConfermeDitta(const QString& ditta);
// From TRB371.int "CONF": with the kind of line and the balance flag.
KeyedList<CConferma> leggiConfermeDittaConSaldo(const QString& ditta);
