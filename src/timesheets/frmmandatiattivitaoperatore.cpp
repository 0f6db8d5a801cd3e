/*
 * Modal picker of one person's time sheets. Both getMandato methods clear the result and read the
 * person's name, returning "" without a window when that read does not complete. They then set the
 * title, fill the list under a header-only strip and run the dialog. A double-click on the list or
 * Conferma stores the first column of the selected row and closes Accepted; Esci clears the result
 * and closes Rejected.
 */
#include "timesheets/frmmandatiattivitaoperatore.h"

#include "common/errorbox.h"
#include "common/session.h"
#include "lists/hours.h"
#include "lists/listview.h"
#include "lists/riempimento.h"
#include "timesheets/timesheetsupport.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCaption = u"MANDATI DI "_s;

} // namespace

frmMandatiAttivitaOperatore::frmMandatiAttivitaOperatore(QWidget* parent)
    : DialogFrame(u"frmMandatiAttivitaOperatore"_s, kCaption, {6300, 5130}, parent) {
    picConferme = makePane(u"picConferme"_s, this, twipsRect(0, 0, 5175, 5130));
    // lstHead only shows the column headings: it is 330 twips high, has no vertical scroll bar, no
    // selection and no focus.
    lstHead = makeListView(u"lstHead"_s, picConferme, twipsRect(120, 120, 4935, 330));
    lstMandatiAttivitaOperatore =
        makeListView(u"lstMandatiAttivitaOperatore"_s, picConferme, twipsRect(120, 450, 4935, 4560));
    for (QTreeWidget* list : {lstHead, lstMandatiAttivitaOperatore}) {
        list->setIndentation(0);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHeaderLabels({u"Mandato"_s, u"Ore"_s, u"Data"_s});
    }
    lstHead->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstHead->setSelectionMode(QAbstractItemView::NoSelection);
    lstHead->setFocusPolicy(Qt::NoFocus);
    // Mouse events reach an item view's viewport, not the tree itself, so the double-click is
    // caught there.
    lstMandatiAttivitaOperatore->viewport()->installEventFilter(this);

    picBottons = makeButtonColumn(twipsRect(5250, 0, 1050, 5130));
    imgEsci = addCommand(u"imgEsci"_s, 330, 120, commandIcon(QStyle::SP_DialogCloseButton));
    addCommandLabel(u"lblBtnEsci"_s, u"Esci"_s, 360, 540);
    imgConferma = addCommand(u"imgConferma"_s, 330, 1080, commandIcon(QStyle::SP_DialogApplyButton));
    addCommandLabel(u"lblBtnConferma"_s, u"Conferma"_s, 180, 1500);

    // The shift bar of small screens is never offered here.
    makeShiftBar(5130, 6300);

    // A command's failure is shown, never left to the event loop or only logged.
    connect(imgConferma, &CommandImage::clicked, this,
            protetto(this, &frmMandatiAttivitaOperatore::confermaMandato));
    connect(imgEsci, &CommandImage::clicked, this,
            protetto(this, &frmMandatiAttivitaOperatore::imgEsci_Click));
    closeButtonClicks(imgEsci);
}

QString frmMandatiAttivitaOperatore::getMandatoOperatore(const QString& parCodiceOperatore,
                                                         const QString& parIdProgetto,
                                                         const QString& parIdAttivita) {
    m_risultato.clear();
    QString nome;
    bool noto = false;
    // noto turns true only once the lookup returns, so a lookup that throws leaves it false and no
    // window opens.
    step([&] {
        nome = gUtenti.item(parCodiceOperatore).nome;
        noto = true;
    });
    if (!noto)
        return QString();
    setWindowTitle(kCaption + nome.trimmed());
    // The list is filled before exec, so the window opens with its rows.
    step([&] {
        riempiOMostra(u"i mandati di "_s + parCodiceOperatore.trimmed(), [&] {
            loadLVMandatiAttivitaOperatore(lstMandatiAttivitaOperatore, lstHead, parIdProgetto, parIdAttivita,
                                           parCodiceOperatore);
        });
    });
    mostra();
    // m_risultato holds a row's number only when confermaMandato ran during exec; otherwise it is
    // the "" set at the start.
    return m_risultato;
}

// Same sequence as getMandatoOperatore, but the name comes from gProgrammatori and the list holds
// work-order time sheets.
QString frmMandatiAttivitaOperatore::getMandatoProgrammatore(const QString& parCodiceOperatore,
                                                             const QString& parIdLumo03) {
    m_risultato.clear();
    QString nome;
    bool noto = false;
    step([&] {
        nome = gProgrammatori.item(parCodiceOperatore).nome;
        noto = true;
    });
    if (!noto)
        return QString();
    setWindowTitle(kCaption + nome.trimmed());
    step([&] {
        riempiOMostra(u"i mandati di "_s + parCodiceOperatore.trimmed(), [&] {
            loadLVMandatiLumo03Operatore(lstMandatiAttivitaOperatore, lstHead, parCodiceOperatore,
                                         parIdLumo03);
        });
    });
    mostra();
    return m_risultato;
}

void frmMandatiAttivitaOperatore::mostra() {
    step([this] { exec(); });
}

bool frmMandatiAttivitaOperatore::eventFilter(QObject* watched, QEvent* event) {
    // A double-click anywhere on the viewport, blank space included, confirms. Returning true
    // keeps the tree from also handling the double-click.
    if (watched == lstMandatiAttivitaOperatore->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        eseguiProtetto([this] { confermaMandato(); });
        return true;
    }
    return DialogFrame::eventFilter(watched, event);
}

void frmMandatiAttivitaOperatore::confermaMandato() {
    QTreeWidgetItem* riga = selectedListRow(lstMandatiAttivitaOperatore);
    // Without a selected row nothing happens and the window stays open.
    if (!riga)
        return;
    // Column 0 is "Mandato", the time sheet's number.
    m_risultato = riga->text(0);
    closeWith(Accepted);
}

void frmMandatiAttivitaOperatore::imgEsci_Click() {
    // Esci always hands back "".
    m_risultato.clear();
    closeWith(Rejected);
}
