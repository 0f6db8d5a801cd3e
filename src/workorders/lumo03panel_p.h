#pragma once

// Helpers shared by the work-order panel's source files.

#include "common/error.h"
#include "common/numbers.h"
#include "db/recordqueries.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"

#include <QComboBox>
#include <QDate>
#include <QString>
#include <exception>

namespace lumo03panel {

inline const QString kTitoloVelmaro = QStringLiteral("VELMARO");
inline const QString kTitoloAttenzione = QStringLiteral("ATTENZIONE");
// The hot line's requester: its orders name the programmer beside the contact.
inline const QString kRichiedenteHotLine = QStringLiteral("HL");
// Name of the property that switches off the leave check of the control
// being left when the focus moves to this one.
inline constexpr char kNoLeaveCheckProperty[] = "noLeaveCheck";

// Runs one step of a procedure whose failing steps are passed over.
template <class Step> void step(Step&& s) {
    try {
        s();
    } catch (...) {
    }
}

// The unexpected-error box: "<number> - <description>", critical, "VELMARO";
// extra, when given, on a line of its own after it.
inline void showErrorBox(const VelmaroError& e, const QString& extra = QString()) {
    QString text = QString::number(e.number()) + QStringLiteral(" - ") + e.description();
    if (!extra.isEmpty())
        text += QStringLiteral("\r\n") + extra;
    showMessage(text, kTitoloVelmaro, MsgIcon::Critical);
}
inline void showErrorBox(const std::exception& e, const QString& extra = QString()) {
    showErrorBox(VelmaroError(-1, QString::fromLocal8Bit(e.what())), extra);
}

// A text read as a whole number (the number it begins with); 0 when that
// does not fit 32 bits.
inline qint32 wholeValue(const QString& text) {
    const double v = readNumber(text);
    if (v > 2147483647.0 || v < -2147483648.0)
        return 0;
    return static_cast<qint32>(v);
}

// The text without its leading and trailing blanks; tabs and line breaks stay.
inline QString trimBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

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
