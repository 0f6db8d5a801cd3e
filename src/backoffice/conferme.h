#pragma once

#include "common/keyedlist.h"
#include "common/valuerecords.h"

#include <QString>

// The order-confirmation lines the back office holds for a customer company,
// each under its tag (series-year-number-detail-row), in reply order; the
// first line of a tag stays. Always a list: empty after any failure, or
// holding the lines read before a wrong one. The company code is the
// three-character code of nomiditte.

// From TRB301.int "CNF": Tipologia stays empty and saldo is "0".
KeyedList<CConferma> getConfermeDitta(const QString& ditta);
// From TRB371.int "CONF": with the kind of line and the balance flag.
KeyedList<CConferma> getConfermeDittaConSaldo(const QString& ditta);
// getConfermeDitta for a caller that must tell a read that failed: throws
// VelmaroError as leggiDalGestionale does (kErroreGiaSegnalato, after its
// message, for a wrong company code or a wrong line) instead of giving an
// empty or partial list.
KeyedList<CConferma> leggiConfermeDitta(const QString& ditta);
// The same for getConfermeDittaConSaldo, for a caller that shows or uses the
// lines as figures.
KeyedList<CConferma> confermeDittaConSaldo(const QString& ditta);
