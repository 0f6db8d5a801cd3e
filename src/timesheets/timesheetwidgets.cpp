#include "timesheets/timesheetwidgets.h"

#include "forms/fieldwidgets.h"
#include "forms/frmcommon.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

namespace timesheets {

void CasellaLimitata::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool scrive =
        !text.isEmpty() && (text.at(0) >= QLatin1Char(' ') || text.at(0) == QLatin1Char('\r'));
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
    cut.setText(source->text().left(std::max(0, spazio())));
    QPlainTextEdit::insertFromMimeData(&cut);
}

int CasellaLimitata::spazio() const {
    const int selezionati = static_cast<int>(textCursor().selectedText().size());
    return m_massimo - (static_cast<int>(toPlainText().size()) - selezionati);
}

CancellaSuCanc::CancellaSuCanc(QComboBox* combo) : QObject(combo), m_combo(combo) {}

bool CancellaSuCanc::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        try {
            svuotaComboSuCanc(m_combo, kKeyDelete, 0);
        } catch (...) {
        }
    }
    return false;
}

QFrame* gruppo(const QString& name, QWidget* parent, int x, int y, int width, int height) {
    return makePane(name, parent, twipsRect(x, y, width, height));
}

QLabel* didascalia(const QString& name, const QString& text, QWidget* parent, int x, int y) {
    return makeLabel(name, text, parent, x, y, buttonLabelFont());
}

QLineEdit* casella(const QString& name, QWidget* parent, int x, int width, int y) {
    return makeTextBox(name, parent, x, y, width);
}

QComboBox* elenco(const QString& name, QWidget* parent, int x, int width, int y) {
    return makeCombo(name, parent, x, y, width);
}

QPlainTextEdit* casellaMultiRiga(QPlainTextEdit* box, const QString& name, const QRect& geometry) {
    box->setObjectName(name);
    box->setFont(textBoxFont());
    box->setGeometry(geometry);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

QLabel* didascaliaComando(const QString& name, const QString& text, QWidget* parent, int y, int width) {
    QLabel* label = makeLabel(name, text, parent, 0, y, buttonLabelFont());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(twipsRect(0, y, width, 420));
    return label;
}

} // namespace timesheets
