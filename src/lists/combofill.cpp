#include "lists/combofill.h"

#include <QComboBox>

ComboFill::ComboFill(QComboBox* combo) : m_combo(combo), m_wasBlocked(combo->blockSignals(true)) {
    m_combo->clear();
}

ComboFill::~ComboFill() {
    m_combo->setCurrentIndex(-1);
    m_combo->blockSignals(m_wasBlocked);
}

void selectComboEntry(QComboBox* combo, int index) {
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}
