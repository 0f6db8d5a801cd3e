#include "timesheets/timesheetwidgets.h"

#include "forms/frmcommon.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace timesheets {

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
