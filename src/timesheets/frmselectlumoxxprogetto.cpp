/*
 * Shows a dialog that lists one project's work orders, requests or activities, and returns the key
 * of the row the user confirms. Each get… entry point first checks the project number. It then
 * fills the list, stores the project and the list kind, and runs exec through mostra, which
 * returns m_risultato. A press on the list viewport is caught by the event filter and records
 * which state or progress cell was hit. The double-click that follows either changes that item's
 * state and reloads the list, or confirms the selection. Exit clears the result.
 */
#include "timesheets/frmselectlumoxxprogetto.h"

#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/session.h"
#include "db/mandatiattivita.h"
#include "db/recordset.h"
#include "db/sqlbuilders.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/listview.h"
#include "lists/recordlists.h"
#include "lists/riempimento.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"
#include "timesheets/timesheetsupport.h"

#include <QEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using namespace timesheets;

namespace {

// Serves as the window title, as the list kind that enables cell actions, and as the item type
// passed to the state change.
const QString kTipoRichieste = u"LUMOXL"_s;
// The flag value for consulting activities, compared both as a title choice and as the list kind.
const QString kConsulenze = u"N"_s;

QString attivitaDel(const QString& progetto) {
    return u"le attività del progetto "_s + progetto.trimmed();
}

QString oggi(const QString& formato) {
    return hostInfo().now().date().toString(formato);
}

} // namespace

// Both ids go through wholeNumber and back to text, so the hours lookup gets an integer form
// rather than the raw text.
double getOreMandatiAttivita(const QString& idProgetto, const QString& idAttivita) {
    const qint64 progetto = wholeNumber(idProgetto, Whole::HalfEvenOrOverflow);
    const qint64 attivita = wholeNumber(idAttivita, Whole::HalfEvenOrOverflow);
    // An entry kept as booked in the back office alone counts once, with
    // the hours it was booked with; -1 for an activity without entries.
    const std::optional<Decimal> ore =
        oreMandatiAttivita(QString::number(progetto), QString::number(attivita));
    // cambiaStatoAttivita compares against exactly -1, so this value is what marks an activity
    // without entries.
    return ore ? ore->toDouble() : -1;
}

frmSelectLumoXXProgetto::frmSelectLumoXXProgetto(QWidget* parent)
    : DialogFrame(u"frmSelectLumoXXProgetto"_s, u"LUMO"_s, {11250, 5130}, parent) {
    picSearchProjects = makePane(u"picSearchProjects"_s, this, twipsRect(0, 0, 10125, 5130));
    lstLumoXX = makeListView(u"lstLumoXX"_s, picSearchProjects, twipsRect(120, 120, 9885, 4890));
    lstLumoXX->setIndentation(0);
    lstLumoXX->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLumoXX->setAllColumnsShowFocus(true);
    // Mouse presses and double-clicks reach the viewport, not the tree widget itself, so the
    // filter is installed there.
    lstLumoXX->viewport()->installEventFilter(this);

    picBottons = makeButtonColumn(twipsRect(10200, 0, 1050, 5130));
    imgEsci = addCommand(u"imgEsci"_s, 330, 120, commandIcon(QStyle::SP_DialogCloseButton));
    addCommandLabel(u"lblBtnEsci"_s, u"Esci"_s, 360, 540);
    imgConferma = addCommand(u"imgConferma"_s, 330, 1080, commandIcon(QStyle::SP_DialogApplyButton));
    addCommandLabel(u"lblBtnConferma"_s, u"Conferma"_s, 180, 1500);

    makeShiftBar(5130, 11250);
    setShiftedPanes({picSearchProjects}, picSearchProjects->width() / 4);

    // A command's failure is shown, never left to the event loop or only logged.
    connect(imgConferma, &CommandImage::clicked, this,
            protetto(this, &frmSelectLumoXXProgetto::confermaSelezione));
    connect(imgEsci, &CommandImage::clicked, this, protetto(this, &frmSelectLumoXXProgetto::imgEsci_Click));
    closeButtonClicks(imgEsci);
}

// Clearing first means a rejected project, or a later exit, never returns an earlier dialog's
// choice; "0" or "-3" both give "".
bool frmSelectLumoXXProgetto::progettoValido(const QString& parIdProgetto) {
    m_risultato.clear();
    return readNumber(parIdProgetto) >= 1;
}

QString frmSelectLumoXXProgetto::mostra() {
    step([this] { exec(); });
    // Set by confermaSelezione and cleared by imgEsci_Click before the dialog closes.
    return m_risultato;
}

QString frmSelectLumoXXProgetto::getLumo03Selezionato(const QString& parIdProgetto, const QString&) {
    if (!progettoValido(parIdProgetto))
        return QString();
    setWindowTitle(u"LUMO03"_s);
    riempiOMostra(u"gli ordini del progetto "_s + parIdProgetto.trimmed(),
                  [&] { loadLVLumo03Progetto(lstLumoXX, parIdProgetto); });
    showShiftBarOn800x600();
    return mostra();
}

QString frmSelectLumoXXProgetto::getLumoXLSelezionato(const QString& parIdProgetto, const QString&) {
    if (!progettoValido(parIdProgetto))
        return QString();
    setWindowTitle(u"LUMOXL"_s);
    riempiOMostra(u"le richieste del progetto "_s + parIdProgetto.trimmed(),
                  [&] { loadLVLumoXLProgetto(lstLumoXX, parIdProgetto); });
    showShiftBarOn800x600();
    // The state changes and reloads triggered later from the list use these values; m_tipoElenco
    // also decides whether a cell press arms an action.
    m_progetto = parIdProgetto;
    m_tipoElenco = kTipoRichieste;
    return mostra();
}

QString frmSelectLumoXXProgetto::getAttivitaSelezionata(const QString& parIdProgetto, const QString&,
                                                        const QString& parFlgHotLine) {
    if (!progettoValido(parIdProgetto))
        return QString();
    // Any other flag value leaves the window title unchanged.
    if (parFlgHotLine == u"Y"_s)
        setWindowTitle(u"HOT LINE"_s);
    else if (parFlgHotLine == kConsulenze)
        setWindowTitle(u"CONSULENZE"_s);
    else if (parFlgHotLine == u"ALL"_s)
        setWindowTitle(u"ATTIVITA"_s);
    // The flag also filters which activities the list loads.
    riempiOMostra(attivitaDel(parIdProgetto),
                  [&] { loadLVAttivitaProgetto(lstLumoXX, parIdProgetto, parFlgHotLine); });
    showShiftBarOn800x600();
    m_progetto = parIdProgetto;
    m_tipoElenco = parFlgHotLine;
    return mostra();
}

bool frmSelectLumoXXProgetto::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstLumoXX->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // The press is not consumed, so the view still selects the row under it.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            eseguiProtetto([&] { lstLumoXX_MouseDown(at); });
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            eseguiProtetto([&] { lstLumoXX_DblClick(); });
            // The double-click is consumed so the tree does not also run its own handling for it.
            return true;
        }
    }
    return DialogFrame::eventFilter(watched, event);
}

void frmSelectLumoXXProgetto::lstLumoXX_MouseDown(const QPoint& inViewport) {
    // Reset on every press, so a double-click acts only on the cell its own first press found.
    m_azioneCella = Nessuna;
    if (m_tipoElenco != kConsulenze && m_tipoElenco != kTipoRichieste)
        return;
    // The list's own coordinates, in twips, as a mouse event gives them.
    const QPoint inList = lstLumoXX->viewport()->mapTo(lstLumoXX, inViewport);
    QTreeWidgetItem* riga = nullptr;
    int cella = 0;
    // The point is scaled by kTwipsPerPixel because getListSubItemAt takes twips; for example, a
    // point at 10 px with 15 twips per pixel becomes 150.
    getListSubItemAt(lstLumoXX, inList.x() * kTwipsPerPixel, inList.y() * kTwipsPerPixel, riga, cella);
    // Column 0 holds the item number, which is read below as m_numero, so a press there or outside
    // any row arms nothing.
    if (!riga || cella <= 0)
        return;
    const QString chiave = listCellKey(riga, cella);
    if (chiave == u"STATO"_s) {
        m_azioneCella = StatoAttivita;
        m_statoCella = riga->text(cella);
        // The closing date shown in the row is used for the activity's state change.
        m_dataCella = listCellText(riga, u"DATACHIUSURA"_s);
    } else if (chiave == u"AVANZAMENTO"_s) {
        if (riga->text(cella) == u"Lavoro"_s)
            return;
        m_azioneCella = StatoLumoXL;
        m_statoCella = riga->text(cella);
        // Requests change state with today's date rather than a date taken from the row.
        m_dataCella = oggi(u"dd/MM/yy"_s);
    } else {
        m_statoCella.clear();
        m_dataCella.clear();
        m_numero.clear();
        return;
    }
    m_numero = riga->text(0);
}

// A double-click on an armed state cell changes that state and keeps the dialog open; anywhere
// else it confirms the selection.
void frmSelectLumoXXProgetto::lstLumoXX_DblClick() {
    if (m_azioneCella == StatoAttivita)
        cambiaStatoAttivita();
    else if (m_azioneCella == StatoLumoXL)
        cambiaStatoLumoXL();
    else
        confermaSelezione();
}

void frmSelectLumoXXProgetto::confermaSelezione() {
    QTreeWidgetItem* riga = selectedListRow(lstLumoXX);
    if (lstLumoXX->topLevelItemCount() > 0 && riga)
        m_risultato = listRowKey(riga).mid(1);
    closeWith(Accepted);
}

void frmSelectLumoXXProgetto::imgEsci_Click() {
    m_risultato.clear();
    closeWith(Rejected);
}

// Reloads with the stored project and flag, so the list keeps the filter it was opened with.
void frmSelectLumoXXProgetto::ricaricaAttivita() {
    riempiOMostra(attivitaDel(m_progetto),
                  [&] { loadLVAttivitaProgetto(lstLumoXX, m_progetto, m_tipoElenco); });
}

void frmSelectLumoXXProgetto::cambiaStatoAttivita() {
    const QString stato = m_statoCella;
    // Hours that cannot be read are no sign that there are none: the
    // failure is told and ends the action.
    double ore = 0;
    // A failed hours read is reported and stops the action, because it must not be mistaken for
    // the -1 that means no entries.
    try {
        ore = getOreMandatiAttivita(m_progetto, m_numero);
    } catch (const VelmaroError& e) {
        mostraLetturaFallita(u"i mandati dell'attività "_s + m_numero.trimmed() + u" del progetto "_s +
                                 m_progetto.trimmed(),
                             e);
        return;
    }
    // With no entries the user is asked first: Yes cancels the activity, No goes on to the state
    // change, and any other answer stops.
    if (ore == -1) {
        const MsgAnswer risposta =
            showMessage(u"L'attività non ha mandatini. Vuoi Annullarla?"_s, kDefaultMsgTitle, MsgIcon::None,
                        MsgButtons::YesNoCancel, MsgAnswer::Yes);
        if (risposta == MsgAnswer::Yes) {
            annullaAttivita();
            return;
        }
        if (risposta != MsgAnswer::No)
            return;
    }
    if (stato == u"Aperto"_s)
        logLine(u"NUOVA PROCEDURA Chiudo l'attivita'"_s);
    else if (stato == u"Chiuso"_s)
        logLine(u"NUOVA PROCEDURA Apro l'attivita'"_s);
    // The current state is passed ("Aperto" leads to closing it), with the row's closing date
    // converted for the entry.
    entryChiusuraAttivita.open(stato, ddmmyyDaData(m_dataCella), m_numero, m_progetto, u"ATTIVITA"_s);
    ricaricaAttivita();
    if (stato == u"Aperto"_s)
        logLine(u"NUOVA PROCEDURA Attivita APERTA"_s);
    else if (stato == u"Chiuso"_s)
        logLine(u"NUOVA PROCEDURA Attivita CHIUSA"_s);
}

void frmSelectLumoXXProgetto::annullaAttivita() {
    logLine(u"NUOVA PROCEDURA Annullo l'attivita"_s);
    // The workspace asks, refuses an activity with time sheets, deletes it
    // and tells the back office.
    entryDisplayAttivita.open(wholeNumber(m_progetto, Whole::HalfEvenOrOverflow),
                              wholeNumber(m_numero, Whole::HalfEvenOrOverflow));
    entryCancellaAttivita.open(FunzioneGestionale::Del, true);
    ricaricaAttivita();
    logLine(u"NUOVA PROCEDURA Attivita ANNULLATA"_s);
}

void frmSelectLumoXXProgetto::cambiaStatoLumoXL() {
    const QString stato = m_statoCella;
    if (stato == u"Aperto"_s)
        logLine(u"NUOVA PROCEDURA Chiudo il LUMOXL"_s);
    else if (stato == u"Chiuso"_s)
        logLine(u"NUOVA PROCEDURA Apro il LUMOXL"_s);
    // Today's date is used here, not m_dataCella.
    entryChiusuraAttivita.open(stato, oggiGGMMAA(), m_numero, m_progetto, kTipoRichieste);
    // The requests list is reloaded directly, since ricaricaAttivita loads activities.
    riempiOMostra(u"le richieste del progetto "_s + m_progetto.trimmed(),
                  [&] { loadLVLumoXLProgetto(lstLumoXX, m_progetto); });
    if (stato == u"Aperto"_s)
        logLine(u"NUOVA PROCEDURA LUMOXL APERTO"_s);
    else if (stato == u"Chiuso"_s)
        logLine(u"NUOVA PROCEDURA LUMOXL CHIUSO"_s);
}
