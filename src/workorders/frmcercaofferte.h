#pragma once

#include "forms/dialogframe.h"

#include <QString>
#include <QVector>

class QLineEdit;
class QListWidget;
class QRadioButton;
class QTreeWidget;

// The offers window (caption "OFFERTE"): the work orders billed to the
// customer that wait for an offer or have been offered, narrowed to one
// company, one state or one order number; "PDF" prints the ticked orders of
// one company as an offer. Modal; each opening works on a fresh window.
//
// The option buttons are named "optStatoLumo03(0)" ... "optStatoLumo03(2)".
class frmCercaOfferte : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmCercaOfferte(QWidget* parent = nullptr);

    // Prepares the window (carica) and shows it; returns when it closes.
    void gestioneOfferte();
    // The opening state without showing the window: no company, "Da
    // offrire", every company's orders to offer, unticked.
    void carica();
    // Companies whose name begins with the name box's text, into the
    // drop-down under the box; with both company boxes empty, every
    // company's orders into the list.
    void executeCercaDitte();

    QFrame* picCercaOfferte;
    QLineEdit* txtCodiceDitta;
    QLineEdit* txtDescrizioneDitta;
    CommandImage* imgCercaOfferteDitta;
    QFrame* picStatoLumo03;
    QLabel* lblStatoLumo03;
    QVector<QRadioButton*> optStatoLumo03;
    QLabel* lblIdLumo03;
    QLineEdit* txtIdLumo03;
    CommandImage* imgCercaOffertaByID;
    QTreeWidget* lstOfferte;
    QListWidget* lstDitte;
    QFrame* picBottons;
    CommandImage* imgEsci;
    QLabel* lblBtnEsci;
    CommandImage* imgConferma;
    QLabel* lblBtnConferma;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void txtCodiceDitta_Validate();
    void txtDescrizioneDitta_Validate();
    void lstDitte_Click();
    void optStatoLumo03_Click(int index);
    void cercaOrdine();
    void lstOfferte_ColumnClick(int column);
    void executeStampaOfferte();
    void unload();
    void ricarica(const QString& ditta);
    // Lists the offers; a read that fails is told and leaves the list
    // empty (no part of it stands for the whole). False then.
    bool elenca(const QString& ditta, const QString& stato, const QString& numero);
    void nascondiDitte();

    Qt::SortOrder m_ordinamento = Qt::AscendingOrder;
};
