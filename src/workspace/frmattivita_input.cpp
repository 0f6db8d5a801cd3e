// What each field of the workspace takes from the keyboard: key filters,
// type-ahead in the lists, Delete to empty, and the leave checks.

#include "workspace/frmattivita.h"

#include "workspace/frmattivita_p.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>

using namespace workspace;

void frmAttivita::installFieldInput() {
    // The project list is chosen by typing the first letters; Delete empties
    // it. The activity panels give their own fields their keys
    // (workspace/attivitapanel.cpp).
    installTypeAhead(cmbProgetti);
    installLeaveCheck(cmbProgetti, [this] { setControlTag(cmbProgetti, QString()); });

    // Record numbers: the request and work-order panels give their number boxes
    // their keys, Enter and the find on leaving (workspace/lumoxlpanel.cpp,
    // workorders/lumo03panel.cpp).

    // The preset-title list: Delete closes it without a choice.
    onDeleteKeyUp(lstTitoloAttivita, [this] {
        {
            const QSignalBlocker quiet(lstTitoloAttivita);
            lstTitoloAttivita->clearSelection();
        }
        lstTitoloAttivita_Click();
    });
}
