#pragma once

// Helpers shared by the workspace window's source files.

#include "common/error.h"
#include "common/numbers.h"
#include "common/session.h"
#include "forms/fieldwidgets.h"
#include "lists/modulelistviews.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"
#include "workspace/workspacewidgets.h"

#include <QComboBox>
#include <QString>
#include <exception>

namespace workspace {

inline const QString kTitoloVelmaro = QStringLiteral("VELMARO");
inline const QString kTitoloAttenzione = QStringLiteral("ATTENZIONE");

// Runs one step of a procedure whose failing steps are skipped.
template <class Step> void step(Step&& s) {
    try {
        s();
    } catch (...) {
    }
}

// One log line with the workstation and the context as tags.
inline void logLine(const QString& text, const QString& context) {
    try {
        gLog.AddToLog(text, {gIdPc, context});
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

// A validation message: information icon, "ATTENZIONE".
inline void showAttenzione(const QString& text) {
    showMessage(text, kTitoloAttenzione, MsgIcon::Information);
}

// The numeric value of a box as whole-number text ("" and text that is no
// number give "0").
inline QString wholeText(const QString& text) {
    return QString::number(static_cast<qint64>(readNumber(text)));
}
inline qint32 wholeValue(const QString& text) {
    const double v = readNumber(text);
    if (v > 2147483647.0 || v < -2147483648.0)
        return 0;
    return static_cast<qint32>(v);
}

// Today as the date boxes hold it.
inline QString oggiGGMMAA() {
    return hostInfo().now().date().toString(QStringLiteral("ddMMyy"));
}

// The first character of the trimmed selected entry; "" without a selection.
inline QString codiceSelezionato(const QComboBox* combo) {
    if (combo->currentIndex() < 0)
        return QString();
    return combo->currentText().trimmed().left(1);
}

// The project's modules from the database into the modules list, each row
// with its check box.
inline void riempiModuliProgetto(QTreeWidget* lista, QTreeWidget* titoli, int idProgetto) {
    fillListaModuliProgetto(lista, titoli, idProgetto);
    addRowCheckBoxes(lista);
}

} // namespace workspace
