#pragma once

// Helpers shared by the work-order panel's source files.

#include "common/error.h"
#include "common/numbers.h"
#include "db/recordqueries.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"
#include "workorders/lumo03rules.h"

#include <QComboBox>
#include <QDate>
#include <QString>

namespace lumo03panel {

inline const QString kTitoloVelmaro = QStringLiteral("VELMARO");
inline const QString kTitoloAttenzione = QStringLiteral("ATTENZIONE");
// The hot line's requester: its orders name the programmer beside the contact.
inline const QString kRichiedenteHotLine = QStringLiteral("HL");

// Runs one step of a procedure whose failing steps are passed over.
template <class Step> void step(Step&& s) {
    try {
        s();
    } catch (...) {
    }
}

using lumo03::showErrorBox;
using lumo03::wholeValue;

// A date as the panel's boxes hold it; "" for none.
inline QString ggmmaa(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("ddMMyy")) : QString();
}

// Selects the entry (-1: none) as a user's choice would, running the list's
// rule; a list that already shows it is left alone, as no choice was made
// (Qt would signal "no selection" again).
inline void scegli(QComboBox* combo, int index) {
    if (index >= combo->count())
        index = -1;
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

// Today as the date boxes hold it.
inline QString oggiGGMMAA() {
    return ggmmaa(hostInfo().now().date());
}

} // namespace lumo03panel
