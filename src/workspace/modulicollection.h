#pragma once

#include "common/keyedlist.h"
#include "common/masterrecords.h"

#include <QVariant>
#include <QVector>

// Module collections as the launcher carries them between the modules panel
// and the module check-list: a list of {code, description} string pairs.

namespace workspace {

QVariant moduliComeVariant(const QVector<CDitta>& moduli);
QVariant moduliComeVariant(const KeyedList<CDitta>& moduli);
// Keyed by code; a code given twice keeps its first description.
KeyedList<CDitta> moduliDaVariant(const QVariant& value);

} // namespace workspace
