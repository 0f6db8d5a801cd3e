#pragma once

#include "common/keyedlist.h"
#include "common/masterrecords.h"

#include <QVariant>
#include <QVector>

// Module collections between the modules panel and the module check-list.

namespace workspace {

// As the launcher carries them: a list of {code, description} string pairs.
QVariant moduliComeVariant(const QVector<CDitta>& moduli);
// Keyed by code; a code given twice keeps its first description.
KeyedList<CDitta> moduliPerCodice(const QVector<CDitta>& moduli);

} // namespace workspace
