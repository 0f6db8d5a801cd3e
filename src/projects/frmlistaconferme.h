#pragma once

#include "common/keyedlist.h"
#include "common/valuerecords.h"
#include "forms/dialogframe.h"

#include <optional>

class QTreeWidget;

// The picker of an order-confirmation line (caption "CONFERME APERTE"): the
// open lines of a customer's confirmations; Conferma or a double click picks
// the selected one, Esci none. Modal; each call works on a fresh window.
//
// Through the window launcher ("frmListaConferme.execute") the arguments are
// the lines (QVariant of KeyedList<CConferma>), the current confirmation
// (QVariant of CConferma, or an invalid QVariant for none) and ignoreSaldo;
// the value is the chosen CConferma.
class frmListaConferme : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmListaConferme(QWidget* parent = nullptr);

    // Shows the lines and returns the chosen one; none after Esci or a
    // Conferma without a selected row.
    std::optional<CConferma> execute(const KeyedList<CConferma>& parConferme,
                                     const CConferma* currentConferma, bool ignoreSaldo);
    // Fills the window as execute does, without showing it.
    void carica(const KeyedList<CConferma>& parConferme, const CConferma* currentConferma, bool ignoreSaldo);
    // The choice made so far.
    const std::optional<CConferma>& scelta() const { return m_scelta; }

    QFrame* picConferme;
    QTreeWidget* lstConferme;
    QFrame* picBottons;
    CommandImage* imgEsci;
    QLabel* lblBtnEsci;
    CommandImage* imgConferma;
    QLabel* lblBtnConferma;

  private:
    void imgConferma_Click();
    void lstConferme_DblClick();

    KeyedList<CConferma> m_conferme;
    std::optional<CConferma> m_scelta;
};
