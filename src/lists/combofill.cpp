/*
 * Guards one fill of a combo and manages the extra entry that keeps a stored code the combo no
 * longer offers. ComboFill blocks the combo's signals and counts exceptions in flight when it is
 * built. Its destructor compares that count to tell a fill that ended by an exception, then
 * restores the earlier blocking state.
 */
#include "lists/combofill.h"

#include <QComboBox>
#include <exception>

ComboFill::ComboFill(QComboBox* combo)
    : m_combo(combo), m_wasBlocked(combo->blockSignals(true)), m_eccezioni(std::uncaught_exceptions()) {
    m_combo->clear();
}

ComboFill::~ComboFill() {
    // The fill failed: none of its entries is offered.
    if (std::uncaught_exceptions() > m_eccezioni)
        m_combo->clear();
    // Signals are still blocked here, so dropping the selection fires no change.
    m_combo->setCurrentIndex(-1);
    m_combo->blockSignals(m_wasBlocked);
}

void selectComboEntry(QComboBox* combo, int index) {
    // An index past the end clears the selection: index 5 in a 3-entry combo gives -1.
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}

namespace {

int entrataMemorizzata(const QComboBox* combo) {
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i, kRuoloCodiceMemorizzato).isValid())
            return i;
    }
    return -1;
}

} // namespace

void togliCodiceMemorizzato(QComboBox* combo) {
    const int i = entrataMemorizzata(combo);
    if (i < 0)
        return;
    if (combo->currentIndex() == i)
        combo->setCurrentIndex(-1);
    combo->removeItem(i);
}

void scegliCodiceMemorizzato(QComboBox* combo, int indice, const QString& codice) {
    // The entry of an earlier record goes first, so the index still counts
    // the combo's own entries.
    togliCodiceMemorizzato(combo);
    const QString stored = codice.trimmed();
    if (indice >= 0 || stored.isEmpty()) {
        selectComboEntry(combo, indice);
        return;
    }
    combo->addItem(stored, 0);
    combo->setItemData(combo->count() - 1, stored, kRuoloCodiceMemorizzato);
    combo->setCurrentIndex(combo->count() - 1);
}

QString codiceMemorizzatoScelto(const QComboBox* combo) {
    if (combo->currentIndex() < 0)
        return QString();
    return combo->itemData(combo->currentIndex(), kRuoloCodiceMemorizzato).toString();
}
