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
// The same for a caller that shows or uses the lines as figures: a failure to
// read them all is thrown as the read's failure (common/letture.h), never
// given as no lines or as the lines before a wrong one.
KeyedList<CConferma> confermeDittaConSaldo(const QString& ditta);
