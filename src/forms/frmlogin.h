#pragma once

#include "forms/frmcommon.h"

class QLineEdit;
class QPushButton;

// Asks for a user name and a password. Modal; OK is the only way out.
class frmLogin : public FixedDialog {
    Q_OBJECT
  public:
    explicit frmLogin(QWidget* parent = nullptr);

    // Shows the prompt and gives back the two texts as typed (not trimmed).
    void getLogin(QString& parUtente, QString& parPassword);

  private:
    void cmdOK_Click();

    QLineEdit* txtUser;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;

    QString m_utente;
    QString m_password;
};
