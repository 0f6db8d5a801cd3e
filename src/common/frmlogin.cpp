/*
 * A modal login box with a user field, a masked password field and an OK button. getLogin clears
 * the stored pair, runs the dialog with exec and then hands back what cmdOK_Click captured.
 * Closing the box any way other than OK leaves both values empty.
 */
#include "common/frmlogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmLogin::frmLogin(QWidget* parent)
    : FixedDialog(QStringLiteral("frmLogin"), QStringLiteral("Login"), {4365, 2235}, parent) {
    lblLogin0 = new QLabel(QStringLiteral("Utente"), this);
    lblLogin0->setObjectName(QStringLiteral("lblLogin(0)"));
    lblLogin0->setFont(smallBoldLabelFont());
    lblLogin0->adjustSize();
    lblLogin0->move(twips(240), twips(120));
    txtUser = new QLineEdit(this);
    txtUser->setObjectName(QStringLiteral("txtUser"));
    txtUser->setGeometry(twipsRect(240, 360, 3855, 285));

    lblLogin1 = new QLabel(QStringLiteral("Password"), this);
    lblLogin1->setObjectName(QStringLiteral("lblLogin(1)"));
    lblLogin1->setFont(smallBoldLabelFont());
    lblLogin1->adjustSize();
    lblLogin1->move(twips(240), twips(840));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setGeometry(twipsRect(240, 1080, 3855, 285));
    txtPassword->setEchoMode(QLineEdit::Password);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(2760, 1680, 1215, 375));
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
}

// Clearing before exec means a dialog closed without OK returns two empty strings, not the pair
// from an earlier login.
void frmLogin::getLogin(QString& parUtente, QString& parPassword) {
    m_utente.clear();
    m_password.clear();
    exec();
    parUtente = m_utente;
    parPassword = m_password;
}

// Saves both texts before closing, because getLogin reads only the members after exec returns.
void frmLogin::cmdOK_Click() {
    m_utente = txtUser->text();
    m_password = txtPassword->text();
    // The typed password does not stay in the window.
    txtPassword->clear();
    closeWith(Accepted);
}
