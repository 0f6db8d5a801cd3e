#pragma once

#include "workorders/closabledialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The shipping instructions of a work order: free or on an agreed date,
// who informs the customer, and the shipping date.
class frmIstruzioniSpedizioneLumo03 : public ClosableDialog {
    Q_OBJECT
  public:
    explicit frmIstruzioniSpedizioneLumo03(QWidget* parent = nullptr);

    // Shows the four values; Conferma (once the dates check) replaces them
    // with the dialog's, Esci leaves them as they were. True when confirmed.
    bool RichiediIstruzioniSpedizione(QString& parTipologia, QString& parDataConcordata,
                                      QString& parChiAvvisaIlCliente, QString& parDataSpedizione);

  private:
    void mostraDataConcordata(bool visibile);
    void cmbRichiedenteLumo03_Click(int index);
    void imgConferma_Click();
    void imgEsci_Click();

    QFrame* picIstruzioni;
    QRadioButton* optLibera;
    QRadioButton* optConcordata;
    QLabel* lblIL;
    QLineEdit* txtDataConcordata;
    QLabel* lblChiAvvisa;
    QLineEdit* txtChiAvvisaIlCliente;
    QComboBox* cmbRichiedenteLumo03;
    QLabel* lblDataSpedizione;
    QLineEdit* txtDataSpedizione;
    QFrame* picBottons;
    CommandImage* imgEsci;
    QLabel* lblBtnEsci;
    CommandImage* imgConferma;
    QLabel* lblBtnConferma;

    bool m_confermato = false;
    QString m_chiAvvisaIniziale;
    QString m_tipologia;
    QString m_dataConcordata;
    QString m_chiAvvisa;
    QString m_dataSpedizione;
};
