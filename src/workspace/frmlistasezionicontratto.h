#pragma once

#include "common/keyedlist.h"
#include "common/valuerecords.h"
#include "forms/dialogframe.h"

#include <optional>

class QTreeWidget;

// The technical-assistance sections of a customer's assistance contracts:
// read only, or to choose one reason of a request.
class frmListaSezioniContratto : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmListaSezioniContratto(QWidget* parent = nullptr);

    // parData: dd/mm/yyyy, or "-1" for no date check.
    void visualizza(const QString& parDitta, const QString& parData);
    // The reason chosen by Conferma or a double click; nothing on Esci or
    // without a chosen row.
    std::optional<CCausale> seleziona(const QString& parDitta, const QString& parData);

    QFrame* picSearchProjects = nullptr;
    QTreeWidget* lstSezioniContratti = nullptr;
    QFrame* picBottons = nullptr;
    CommandImage* imgEsci = nullptr;
    QLabel* lblBtnEsci = nullptr;
    CommandImage* imgConferma = nullptr;
    QLabel* lblBtnConferma = nullptr;

  private:
    // False when the situation could not be read (told; the list stays empty).
    bool carica(const QString& parDitta, const QString& parData, bool ordinaPerContratto);
    void imgConferma_Click();
    void imgEsci_Click();
    void lstSezioniContratti_DblClick();

    bool m_readOnly = false;
    std::optional<CCausale> m_scelta;
    KeyedList<CCausale> m_causali;
    const QString m_designCaption;
};
