#pragma once

#include "backoffice/transferfields.h"
#include "common/error.h"
#include "common/errorbox.h"
#include "common/messagetitles.h"
#include "common/step.h"
#include "db/columnlimits.h"

#include <QString>
#include <QtGlobal>
#include <functional>

// Small pieces shared by the time-sheet windows.

namespace timesheets {

// Every text of a save against what its column can store: the message of the
// first that does not fit (title "ATTENZIONE") and false, before anything is
// booked or written.
bool colonneAmmesse(const QList<ValoreColonna>& valori);
// The same for the texts of the time sheet's transfer record.
bool recordAmmesso(const QList<TestoRecord>& testi);

// The line after a database failure of a deletion the back office has made.
extern const QString kCancellatoNelGestionale;
// The line after an unreachable back office on a deletion of a time entry.
extern const QString kMandatoNonCancellato;

// The number with at least intDigits whole digits and exactly decimals
// decimals, the workstation's decimal separator between them: the "00.00"
// and "000000000.00" masks (2.5 with a comma gives "02,50").
QString maschera(double value, int intDigits, int decimals);

// A date as the workstation writes it (its short-date pattern, an optional
// time after a blank) turned into ddmmyy; "" when it is not one.
QString ddmmyyDaData(const QString& data);

} // namespace timesheets
