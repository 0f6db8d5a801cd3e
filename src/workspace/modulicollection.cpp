#include "workspace/modulicollection.h"

#include <QStringList>
#include <QVariantList>

namespace workspace {

QVariant moduliComeVariant(const QVector<CDitta>& moduli) {
    QVariantList out;
    for (const CDitta& m : moduli)
        out.append(QStringList{m.codiceDitta, m.nomeDitta});
    return out;
}

QVariant moduliComeVariant(const KeyedList<CDitta>& moduli) {
    QVector<CDitta> list;
    for (const CDitta& m : moduli)
        list.append(m);
    return moduliComeVariant(list);
}

KeyedList<CDitta> moduliDaVariant(const QVariant& value) {
    KeyedList<CDitta> out;
    for (const QVariant& v : value.toList()) {
        const QStringList pair = v.toStringList();
        const CDitta m{pair.value(0), pair.value(1)};
        if (!out.contains(m.codiceDitta))
            out.add(m, m.codiceDitta);
    }
    return out;
}

} // namespace workspace
