#pragma once

// Helpers shared by the work-order panel's source files. What it has in common
// with the workspace window (frmattivita_p.h) lives in common: message titles,
// the step guard and error log, the error box, whole numbers, ddmmyy dates.

#include "common/error.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/fieldtext.h"
#include "common/messagetitles.h"
#include "common/numbers.h"
#include "common/step.h"
#include "db/recordqueries.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"
#include "workorders/lumo03rules.h"

#include <QComboBox>
#include <QDate>
#include <QString>

namespace lumo03panel {

// The hot line's requester: its orders name the programmer beside the contact.
inline const QString kRichiedenteHotLine = QStringLiteral("HL");

// Selects the entry (-1: none) as a user's choice would, running the list's
// rule; a list that already shows it is left alone, as no choice was made
// (Qt would signal "no selection" again).
inline void scegli(QComboBox* combo, int index) {
    if (index >= combo->count())
        index = -1;
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

} // namespace lumo03panel
