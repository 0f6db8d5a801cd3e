#pragma once

#include "forms/dialogframe.h"

class QTreeWidget;

// "MANDATI DI ...": one person's time sheets, newest first; hands back the
// number of the one the user picks. Changes no data.
class frmMandatiAttivitaOperatore : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmMandatiAttivitaOperatore(QWidget* parent = nullptr);

    // A consultant's (any active user's) activity time sheets, narrowed to
    // the project and the activity when those are above 0. "" when the user
    // is unknown (no window) or leaves without a choice.
    QString getMandatoOperatore(const QString& parCodiceOperatore, const QString& parIdProgetto,
                                const QString& parIdAttivita);
    // A programmer's work-order time sheets, narrowed to the order when it is
    // above 0.
    QString getMandatoProgrammatore(const QString& parCodiceOperatore, const QString& parIdLumo03);

    QFrame* picConferme;
    QTreeWidget* lstHead;
    QTreeWidget* lstMandatiAttivitaOperatore;
    QFrame* picBottons;
    CommandImage* imgEsci;
    CommandImage* imgConferma;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void confermaMandato();
    void imgEsci_Click();
    void mostra();

    QString m_risultato;
};
