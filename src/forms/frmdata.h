#pragma once

#include "forms/dialogframe.h"

class QLabel;
class QLineEdit;

// Asks for a start date typed as ddmmyy. Modal; closes only through Esci and
// Conferma.
class frmData : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmData(QWidget* parent = nullptr);

    // The confirmed date (six characters ddmmyy), or "" after Esci. The box
    // starts with 010104.
    QString getData();

  private:
    void imgConferma_Click();
    void imgEsci_Click();

    QFrame* picDate;
    QLabel* lblData1;
    QLineEdit* txtDataInizio;
    QFrame* picBottons;
    CommandImage* imgEsci;
    QLabel* lblBtnEsci;
    CommandImage* imgConferma;
    QLabel* lblBtnConferma;

    QString m_result;
};
