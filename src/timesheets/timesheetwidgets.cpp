/*
 * Holds a plain text box to m_massimo characters on both typing and pasting, and empties a combo
 * box when Delete is released over it.
 */
#include "timesheets/timesheetwidgets.h"

#include "forms/fieldwidgets.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMimeData>

namespace timesheets {

void CasellaLimitata::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Printable characters and Enter ('\r') count as writing; backspace, tab and other control
    // characters are never blocked.
    const bool scrive =
        !text.isEmpty() && (text.at(0) >= QLatin1Char(' ') || text.at(0) == QLatin1Char('\r'));
    // Ctrl shortcuts still reach the box when it is full, so copy or select-all keep working.
    if (scrive && !(event->modifiers() & Qt::ControlModifier) && spazio() <= 0) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CasellaLimitata::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData cut;
    // The pasted text is cut to the room left; with no room an empty text is inserted, which still
    // replaces any selection.
    cut.setText(source->text().left(std::max(0, spazio())));
    QPlainTextEdit::insertFromMimeData(&cut);
}

int CasellaLimitata::spazio() const {
    const int selezionati = static_cast<int>(textCursor().selectedText().size());
    // Selected text counts as free, because typing replaces it: a limit of 10, 10 characters held
    // and 3 selected leave a room of 3.
    return m_massimo - (static_cast<int>(toPlainText().size()) - selezionati);
}

CancellaSuCanc::CancellaSuCanc(QComboBox* combo) : QObject(combo), m_combo(combo) {}

bool CancellaSuCanc::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        try {
            // A failure while emptying is swallowed so the key event goes on.
            svuotaComboSuCanc(m_combo, kKeyDelete, 0);
        } catch (...) {
        }
    }
    // Returning false lets the combo still handle the key itself.
    return false;
}

} // namespace timesheets
