#pragma once

#include "forms/dialogframe.h"

#include <QString>
#include <QVector>

class QLineEdit;
class QListWidget;
class QRadioButton;
class QTreeWidget;

// The project search (caption "PROGETTI"): projects filtered by company,
// state and type; the chosen row's project number is the result. Modal;
// each call works on a fresh window.
//
// The option buttons are named "optStatoProgetto(0)" ... and
// "optTipoProgetto(0)" ...
class frmCercaProgetti : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmCercaProgetti(QWidget* parent = nullptr);

    // Shows the window and returns the chosen project number as plain
    // decimal text; "" when the user chose nothing.
    QString getProgettoSelezionato();
    // Prepares the window as getProgettoSelezionato does, without showing it.
    void carica();
    // The result so far.
    const QString& risultato() const { return m_risultato; }
    // The company search: by name into the floating list, or every project
    // when both company boxes are empty.
    void executeSearchDitta();

    QFrame* picSearchProjects;
    QLineEdit* txtCodiceDitta;
    QLineEdit* txtDescrizioneDitta;
    CommandImage* imgCercaProgetto;
    QFrame* picStatoProgetto;
    QLabel* lblStatoProgetto;
    QVector<QRadioButton*> optStatoProgetto;
    QFrame* picTipologiaProgetto;
    QLabel* lblTipologiaProgetto;
    QVector<QRadioButton*> optTipoProgetto;
    QTreeWidget* lstProgetti;
    QListWidget* lstDitte;
    QFrame* picBottons;
    CommandImage* imgEsci;
    QLabel* lblBtnEsci;
    CommandImage* imgConferma;
    QLabel* lblBtnConferma;

  private:
    void optStatoProgetto_Click(int index);
    void optTipoProgetto_Click(int index);
    void txtCodiceDitta_Validate();
    void txtDescrizioneDitta_Validate();
    void lstDitte_Click();
    void confermaProgettoSelezionato();
    void ricaricaProgetti(const QString& ditta);
    void nascondiDitte();

    QString m_risultato;
};
