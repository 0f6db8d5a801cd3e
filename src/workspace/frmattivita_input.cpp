// What each field of the workspace takes from the keyboard: key filters,
// type-ahead in the lists, Delete to empty, and the leave checks.

#include "workspace/frmattivita.h"

#include "lists/combos.h"
#include "workspace/frmattivita_p.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace workspace;

void frmAttivita::installFieldInput() {
    // Lists chosen by typing the first letters; Delete empties them.
    for (QComboBox* c :
         {cmbProgetti, cmbOperatori, cmbResponsabili, cmbOperatoriHotLine, cmbResponsabiliHotLine}) {
        installTypeAhead(c);
        installLeaveCheck(c, [c] { setControlTag(c, QString()); });
    }
    installLeaveCheck(cmbResponsabili, [this] { presetOperatore(cmbResponsabili, cmbOperatori); });
    installLeaveCheck(cmbResponsabiliHotLine,
                      [this] { presetOperatore(cmbResponsabiliHotLine, cmbOperatoriHotLine); });
    // Lists that Delete only empties.
    for (QComboBox* c : {cmbFasciaAssegnataAttivita, cmbFasciaAssegnataHotLine})
        installTypeAhead(c, [](QComboBox*, int&) {});

    for (QLineEdit* box : {txtDataStato, txtDataAssegnataAttivita, txtDataConsegna, txtDataStatoHotLine,
                           txtDataAssegnataHotLine, txtDataConsegnaHotLine, txtDataMandatinoHotline}) {
        installKeyFilter(box, KeyRule::Data);
        setTypedMaxLength(box, 10);
    }
    for (QLineEdit* box : {txtOrePreviste, txtOrePrevisteHotLine}) {
        installKeyFilter(box, KeyRule::NumeroConSeparatore);
        setTypedMaxLength(box, 5);
    }
    for (QLineEdit* box : {txtForfaitPrevisto, txtForfaitPrevistoHotLine}) {
        installKeyFilter(box, KeyRule::Numero);
        setTypedMaxLength(box, 12);
    }
    for (QLineEdit* box : {txtDescrizioneAttivita, txtDescrizioneAttivitaHotline}) {
        installKeyFilter(box, KeyRule::Pipe);
        setTypedMaxLength(box, 255);
    }
    for (QPlainTextEdit* box : {txtNote, txtNoteHotLine})
        installKeyFilter(box, KeyRule::Pipe);
    setTypedMaxLength(txtCronoManuale, 5);

    // Record numbers: the request and work-order panels give their number boxes
    // their keys, Enter and the find on leaving (workspace/lumoxlpanel.cpp,
    // workorders/lumo03panel.cpp).
    for (QTreeWidget* list : {lstConsuntivoAttivita, lstConsuntivoHotLine})
        list->setProperty(kNoLeaveCheckProperty, true);

    // The preset-title list: Delete closes it without a choice.
    onDeleteKeyUp(lstTitoloAttivita, [this] {
        {
            const QSignalBlocker quiet(lstTitoloAttivita);
            lstTitoloAttivita->clearSelection();
        }
        lstTitoloAttivita_Click();
    });
}

void frmAttivita::presetOperatore(QComboBox* responsabili, QComboBox* operatori) {
    // A chosen operator is never changed.
    if (responsabili->currentIndex() < 0 || operatori->currentIndex() >= 0)
        return;
    const QString codice = gResponsabiliProgetti.item(responsabili->currentData().toInt()).Codice;
    operatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, codice));
}
