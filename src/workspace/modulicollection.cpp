/*
 * Converts the modules panel's list into the launcher's variant form and into a list keyed by
 * module code.
 */
#include "workspace/modulicollection.h"

#include "forms/windowentries.h"

namespace workspace {

QVariant moduliComeVariant(const QVector<CDitta>& moduli) {
    return WindowValue<QVector<CDitta>>::toVariant(moduli);
}

KeyedList<CDitta> moduliPerCodice(const QVector<CDitta>& moduli) {
    KeyedList<CDitta> out;
    for (const CDitta& m : moduli) {
        // Skips a repeated code, so the first entry for it stays.
        if (!out.contains(m.codiceDitta))
            out.add(m, m.codiceDitta);
    }
    return out;
}

} // namespace workspace
