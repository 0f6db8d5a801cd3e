#pragma once

#include "common/keyedlist.h"
#include "common/masterrecords.h"
#include "forms/dialogframe.h"

#include <optional>

class QTreeWidget;

// The module check-list: every module the back office knows, the project's
// current ones ticked; gives back the modules left ticked.
class frmListaModuli : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmListaModuli(QWidget* parent = nullptr);

    // currModColl: the project's modules keyed by code, or nullptr for none.
    // The ticked modules keyed by code on Conferma (an empty collection when
    // none is ticked); nothing on Esci, and nothing, without opening, when
    // the catalogue could not be read (told).
    std::optional<KeyedList<CDitta>> execute(const KeyedList<CDitta>* currModColl);

    QFrame* picConferme = nullptr;
    QTreeWidget* lstHead = nullptr;
    QTreeWidget* lstAllModuli = nullptr;
    QFrame* picBottons = nullptr;
    CommandImage* imgEsci = nullptr;
    QLabel* lblBtnEsci = nullptr;
    CommandImage* imgConferma = nullptr;
    QLabel* lblBtnConferma = nullptr;

  private:
    void imgConferma_Click();
    void imgEsci_Click();

    std::optional<KeyedList<CDitta>> m_result;
};
