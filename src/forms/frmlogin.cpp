#include "forms/frmlogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A bold caption at x, y (twips) over its one-line box.
QLineEdit* addCaptionedBox(QWidget* parent, const QString& labelName, const QString& caption,
                           const QString& boxName, int x, int labelY, int boxY) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(labelName);
    label->setFont(smallBoldLabelFont());
    label->adjustSize();
    label->move(twips(x), twips(labelY));
    auto* box = new QLineEdit(parent);
    box->setObjectName(boxName);
    box->setGeometry(twipsRect(x, boxY, 3855, 285));
    return box;
}

} // namespace

frmLogin::frmLogin(QWidget* parent)
    : FixedDialog(QStringLiteral("frmLogin"), QStringLiteral("Login"), {4365, 2235}, parent) {
    txtUser = addCaptionedBox(this, QStringLiteral("lblLogin(0)"), QStringLiteral("Utente"),
                              QStringLiteral("txtUser"), 240, 120, 360);
    txtPassword = addCaptionedBox(this, QStringLiteral("lblLogin(1)"), QStringLiteral("Password"),
                                  QStringLiteral("txtPassword"), 240, 840, 1080);
    txtPassword->setEchoMode(QLineEdit::Password);
    // A star for each character, whatever the style would draw.
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(2760, 1680, 1215, 375));
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
}

void frmLogin::getLogin(QString& parUtente, QString& parPassword) {
    m_utente.clear();
    m_password.clear();
    // Every prompt starts with empty boxes.
    txtUser->clear();
    txtPassword->clear();
    exec();
    parUtente = m_utente;
    parPassword = m_password;
}

void frmLogin::cmdOK_Click() {
    m_utente = txtUser->text();
    m_password = txtPassword->text();
    // The typed password does not stay in the window.
    txtPassword->clear();
    closeWith(Accepted);
}
