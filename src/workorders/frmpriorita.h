#pragma once

#include "workorders/closabledialog.h"

class QComboBox;
class QMenu;
class QAction;
class QTreeWidget;
class QTreeWidgetItem;

// The priority planner: one programmer's queue of work orders in one queue
// state, put in the order the programmer is to work on them. The order on
// screen becomes the stored queue position (1 = first) on "Conferma". From a
// row the user can also open the order's documentation site, a new
// programmer time sheet on the order or the workspace on the order.
//
// The list is read again from the database whenever the window becomes the
// active window, and on every click in either box or when either box loses
// the focus: moves not yet confirmed are then dropped.
class frmPriorita : public ClosableDialog {
    Q_OBJECT
  public:
    explicit frmPriorita(QWidget* parent = nullptr);

    // Appends the orders of the programmer chosen in parlCmb in the state
    // parStato to the list and sorts it; nothing when the box shows no
    // programmer. The list is not emptied first.
    void loadElencoODL(QComboBox* parlCmb, const QString& parStato);
    // Writes the position of every row, 1 to n in the order on screen, in
    // one transaction. A failure shows the error box and writes nothing;
    // false then.
    bool executeUpdatePriorita();

    QFrame* picPriorita;
    QComboBox* IcmbProgrammatori;
    QComboBox* IcmbStatoAvanzamento;
    QTreeWidget* lswElencoODL;
    QLabel* lblDescrizioneODL;
    CommandImage* imgSpostaSU;
    CommandImage* imgSpostaGIU;
    QFrame* picBottons;
    CommandImage* imgEsci;
    QLabel* lblBtnEsci;
    CommandImage* imgConferma;
    CommandLabel* lblBtnConferma;
    QMenu* mnuODL;
    QAction* mnuDocumentazione;
    QAction* mnuRappProg;
    QAction* mnuAttivita;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Form_Load();
    void Form_Activate();
    // Empties the list and reads the queue of the two boxes again.
    void ricaricaElenco();
    void impostaLarghezzeColonne();
    void spostaRiga(int verso);
    void imgConferma_Click();
    void lswElencoODL_MouseDown(const QPoint& inViewport);
    void lswElencoODL_MouseMove(const QPoint& inViewport);
    void lswElencoODL_MouseUp(Qt::MouseButton button, const QPoint& globalPos);
    void mnuDocumentazione_Click();
    void mnuRappProg_Click();
    void mnuAttivita_Click();
    void tornaAttiva();

    // The row the pop-up menu works on; cleared whenever the list is
    // emptied, so it never outlives its row.
    QTreeWidgetItem* m_rigaMenu = nullptr;
    // The queue could not be read the last time: the failure (a read or any
    // other) is told once, not again at each reload (coming back to the
    // window reloads it).
    bool m_elencoNonLetto = false;
};
