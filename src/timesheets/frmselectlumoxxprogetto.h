#pragma once

#include "forms/dialogframe.h"

class QTreeWidget;

// The items of one project (work orders, requests or activities) to pick
// from. On the lists of consulting activities and of requests a double-click
// on the state cell changes the item's state instead (or cancels an activity
// without time sheets), and the selector stays open.
class frmSelectLumoXXProgetto : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmSelectLumoXXProgetto(QWidget* parent = nullptr);

    // Each gives the picked item's number with five digits at least, "" when
    // the user leaves without a choice or the project is below 1.
    QString getLumo03Selezionato(const QString& parIdProgetto, const QString& parIdLumo03Sel);
    QString getLumoXLSelezionato(const QString& parIdProgetto, const QString& parIdLumoXLSel);
    // parFlgHotLine "Y" hot-line calls, "N" consulting activities, "ALL" both.
    QString getAttivitaSelezionata(const QString& parIdProgetto, const QString& parIdAttivita,
                                   const QString& parFlgHotLine);

    QFrame* picSearchProjects;
    QTreeWidget* lstLumoXX;
    QFrame* picBottons;
    CommandImage* imgEsci;
    CommandImage* imgConferma;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What a mouse press on the list found for the double-click after it.
    enum AzioneCella { Nessuna = 0, StatoAttivita = 1, StatoLumoXL = 2 };

    bool progettoValido(const QString& parIdProgetto);
    QString mostra();
    void lstLumoXX_MouseDown(const QPoint& inViewport);
    void lstLumoXX_DblClick();
    void confermaSelezione();
    void imgEsci_Click();
    void cambiaStatoAttivita();
    void annullaAttivita();
    void cambiaStatoLumoXL();
    void ricaricaAttivita();

    QString m_risultato;
    QString m_tipoElenco;
    QString m_progetto;
    AzioneCella m_azioneCella = Nessuna;
    QString m_statoCella;
    QString m_dataCella;
    QString m_numero;
};

// The hours of every time sheet of a consulting activity; -1 when it has
// none. A failed read reaches the caller.
double getOreMandatiAttivita(const QString& idProgetto, const QString& idAttivita);
