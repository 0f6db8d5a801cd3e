#pragma once

#include "forms/dialogframe.h"

class QComboBox;
class QLabel;
class QLineEdit;

// "CAMBIO STATO ...": records a consulting activity's or a request's change
// of state as a time-sheet entry, booked silently by the consultant time
// sheet (activities) or the technician time sheet (requests).
class frmChiusuraAttivita : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmChiusuraAttivita(QWidget* parent = nullptr);

    // parStato as the item selector lists it ("Aperto", "Chiuso", ...),
    // parData ddmmyy or "", the item number as listed, the project, and
    // "ATTIVITA" or "LUMOXL". Returns when the dialog closes.
    void loadForm(const QString& parStato, const QString& parData, const QString& parAttivita,
                  const QString& parProgetto, const QString& parTipoChiusura);

    QLabel* lblTitolo;
    QLabel* lblStato;
    QComboBox* cmbStatoAttivita;
    QLabel* lblDataStatoAttivita;
    QLineEdit* txtDataStatoAttivita;
    CommandImage* imgEsci;
    CommandLabel* lblEsci;
    CommandImage* imgConferma;
    CommandLabel* lblBtnConferma;

  private:
    void confermaCambioStato();
    bool verificaCampiChiusura();
    void registraStatoAttivita();
    void registraStatoLumoXL();
    void esci();

    QString m_attivita;
    QString m_progetto;
    QString m_tipoChiusura;
};
