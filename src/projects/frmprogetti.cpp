/*
 * Implements the project editor: loading a stored project or a back-office proposal into its
 * boxes, checking the workstation's right to change it, rebuilding the economic summary, and
 * saving or deleting the project. carica fills the combos, then clears the boxes or shows the
 * stored row, overlaying any booking the database lacks. Two markers, m_progettoNonLetto and
 * m_consuntivoNonLetto, record a project or summary that could not be read, and salvaProgetto
 * refuses to save while either is set. The window's tag holds the stored number, and
 * m_progettoLetto keeps the row's company for the summary.
 */
#include "projects/frmprogetti.h"

#include "backoffice/attivita.h"
#include "backoffice/callframe.h"
#include "backoffice/conferme.h"
#include "backoffice/numerazione.h"
#include "backoffice/progettimoduli.h"
#include "backoffice/valoreconferma.h"
#include "common/error.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/messagetitles.h"
#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "common/step.h"
#include "common/textchecks.h"
#include "db/columnlimits.h"
#include "db/masterlists.h"
#include "db/progettiqueries.h"
#include "db/recordqueries.h"
#include "forms/fieldwidgets.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/combofill.h"
#include "lists/combos.h"
#include "lists/listview.h"
#include "platform/busycursor.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"
#include "projects/consuntivo.h"
#include "projects/consuntivoeditor.h"
#include "projects/frmlistaconferme.h"
#include "projects/salvaprogetto.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTreeWidget>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The states of a project, the code in the first character.
const QStringList kStati{QStringLiteral("A Aperto"), QStringLiteral("C Chiuso"),
                         QStringLiteral("F Chiuso da Fatturare"), QStringLiteral("P In Prova")};

// A stored decimal as a box shows it: no trailing zeros, a point as decimal
// mark ("250.00" gives 250, "3500.50" gives 3500.5).
QString plainNumber(const QString& stored) {
    // Trailing zeros are stripped only when the text has a point, so "2500" stays 2500 and "0.00"
    // gives 0 ("0." and then "0"). Text without a point comes back trimmed and otherwise
    // unchanged.
    QString t = stored.trimmed();
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// A date column as ddmmyy; "" for none.
QString dateText(const Field& f) {
    if (f.isNull())
        return QString();
    return ggmmaa(f.toDate());
}

// The "<number> - <description>" form used by logError.
QString errorText(const VelmaroError& e) {
    return QString::number(e.number()) + QStringLiteral(" - ") + e.description();
}

void logError(const VelmaroError& e) {
    // Each entry starts with "ERRORE " before the error text.
    logLine(QStringLiteral("ERRORE ") + errorText(e));
}

void showUnexpected(const VelmaroError& e) {
    // Logged before being shown, so the log holds the error whatever happens with the message.
    logError(e);
    mostraErrore(e);
}

// Key presses of the back-office number box: every key first drops the mark
// of a filled window.
class ManualNumberKeys final : public QObject {
  public:
    explicit ManualNumberKeys(QLineEdit* box) : QObject(box), m_box(box) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Any key press with a non-zero key code clears the box's tag. A tag "R" left by an import
        // then stops marking the number as imported once the user edits it, and the save no longer
        // brings the activities over. Returns false, so the key still reaches the number filter.
        if (event->type() == QEvent::KeyPress && keyCodeOf(static_cast<QKeyEvent*>(event)) != 0)
            setControlTag(m_box, QString());
        return false;
    }

  private:
    QLineEdit* m_box;
};

} // namespace

// The layout and wiring come first, then the cell editor is attached. The editor is made a child
// of lstConsuntivoGenerale, so the list owns it and no pointer is kept here.
frmProgetti::frmProgetti(QWidget* parent)
    : DialogFrame(QStringLiteral("frmProgetti"), QStringLiteral("PROGETTI"), {12150, 8865}, parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    buildLayout();
    connectEvents();
    // Load: the summary's cell editor starts hidden.
    txtSubitem->hide();
    new ConsuntivoCellEditor(lstConsuntivoGenerale, txtSubitem);
}

void frmProgetti::buildLayout() {
    // Every position is in twips. Each group is a pane holding its caption and its field, so the
    // shift bar can move whole groups.
    const QFont caption = titleLabelFont();

    picSfondo = makePane(QStringLiteral("picSfondo"), this, twipsRect(0, 120, 11055, 4575));
    picRiga = makePane(QStringLiteral("picRiga"), this, twipsRect(0, 4695, 12150, 225));
    picRiga->setPalette(palette());
    picSfondoConsuntivi =
        makePane(QStringLiteral("picSfondoConsuntivi"), this, twipsRect(0, 4920, 12150, 3945));

    picCommerciali = makePane(QStringLiteral("picCommerciali"), this, twipsRect(0, 120, 5415, 420));
    makeLabel(QStringLiteral("lblCommerciali"), QStringLiteral("Commerciale"), picCommerciali, 120, 60,
              caption);
    cmbCommerciali =
        makeCombo(QStringLiteral("cmbCommerciali"), picCommerciali, twipsRect(1920, 30, 3375, 345));

    Picture1 = makePane(QStringLiteral("Picture1"), this, twipsRect(5400, 120, 5655, 420));
    makeLabel(QStringLiteral("lblTipologiaProgetto"), QStringLiteral("Tipologia Progetto"), Picture1, 120, 60,
              caption);
    cmbTipologiaProgetto =
        makeCombo(QStringLiteral("cmbTipologiaProgetto"), Picture1, twipsRect(2400, 30, 3135, 345));

    picDitte = makePane(QStringLiteral("picDitte"), this, twipsRect(0, 480, 7455, 540));
    makeLabel(QStringLiteral("lblDitta"), QStringLiteral("Ditta"), picDitte, 120, 150, caption);
    cmbDitta = makeCombo(QStringLiteral("cmbDitta"), picDitte, twipsRect(1920, 90, 5415, 345));

    picDataStato = makePane(QStringLiteral("picDataStato"), this, twipsRect(7440, 480, 3615, 540));
    lblDataStato = makeLabel(QStringLiteral("lblDataStato"), QStringLiteral("Data Apertura"), picDataStato,
                             120, 150, caption);
    // Fixed wide enough for both captions cmbStato_Click switches between, "Data Apertura" and
    // "Data Chiusura".
    lblDataStato->setFixedWidth(twips(2000));
    txtDataStato = makeTextBox(QStringLiteral("txtDataStato"), picDataStato, twipsRect(2280, 90, 1215, 345));

    picReferente = makePane(QStringLiteral("picReferente(0)"), this, twipsRect(0, 960, 7095, 540));
    makeLabel(QStringLiteral("lblReferente"), QStringLiteral("Referente"), picReferente, 120, 150, caption);
    txtReferente = makeTextBox(QStringLiteral("txtReferente"), picReferente, twipsRect(1920, 90, 5055, 345));

    picDataAccettazione =
        makePane(QStringLiteral("picDataAccettazione"), this, twipsRect(7080, 960, 3975, 540));
    makeLabel(QStringLiteral("lblDataAccettazione"), QStringLiteral("Data Accettazione"), picDataAccettazione,
              120, 150, caption);
    txtDataAccettazione = makeTextBox(QStringLiteral("txtDataAccettazione"), picDataAccettazione,
                                      twipsRect(2640, 90, 1215, 345));

    picDescrizione = makePane(QStringLiteral("picDescrizione"), this, twipsRect(0, 1440, 11055, 540));
    makeLabel(QStringLiteral("lblProgetto"), QStringLiteral("Progetto"), picDescrizione, 120, 150, caption);
    lblIdProgetto = makeLabel(QStringLiteral("lblIdProgetto"), QString(), picDescrizione, 1080, 150, caption);
    lblIdProgetto->setGeometry(twipsRect(1080, 150, 720, 270));
    lblIdProgetto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDescrizione =
        makeTextBox(QStringLiteral("txtDescrizione"), picDescrizione, twipsRect(1920, 90, 6255, 345));
    makeLabel(QStringLiteral("lblKorven"), QStringLiteral("N° Korven"), picDescrizione, 8280, 150, caption);
    txtIdManualeProgetto =
        makeTextBox(QStringLiteral("txtIdManualeProgetto"), picDescrizione, twipsRect(9480, 90, 1455, 345));

    picNote = makePane(QStringLiteral("picNote"), this, twipsRect(0, 1920, 11055, 1455));
    makeLabel(QStringLiteral("lblNote(0)"), QStringLiteral("Descrizione "), picNote, 120, 120, caption);
    makeLabel(QStringLiteral("lblNote(1)"), QStringLiteral("Progetto"), picNote, 120, 360, caption);
    txtNote = makeMultiLineBox(QStringLiteral("txtNote"), picNote, twipsRect(1920, 90, 8655, 1215));
    txtNote->setTabChangesFocus(true);
    imgEspandiNoteAttivita = makeCommandImage(QStringLiteral("imgEspandiNoteAttivita"), picNote, 10620, 90,
                                              commandIcon(QStyle::SP_FileDialogDetailedView));

    picGestori = makePane(QStringLiteral("picGestori"), this, twipsRect(0, 3240, 11055, 540));
    makeLabel(QStringLiteral("lblGestori"), QStringLiteral("Capo Progetto"), picGestori, 120, 180, caption);
    cmbGestori = makeCombo(QStringLiteral("cmbGestori"), picGestori, twipsRect(1920, 120, 4815, 345));

    picConferma = makePane(QStringLiteral("picConferma"), this, twipsRect(6960, 3360, 4095, 540));
    makeLabel(QStringLiteral("lblConferma"), QStringLiteral("Conferma"), picConferma, 120, 150, caption);
    txtConferma = makeTextBox(QStringLiteral("txtConferma"), picConferma, twipsRect(1320, 90, 2175, 345));
    QFont bold = textBoxFont();
    bold.setBold(true);
    txtConferma->setFont(bold);
    imgCercaConferme = makeCommandImage(QStringLiteral("imgCercaConferme"), picConferma, 3600, 75,
                                        commandIcon(QStyle::SP_FileDialogContentsView));

    picDataConsegna = makePane(QStringLiteral("picDataConsegna"), this, twipsRect(-120, 3720, 4095, 540));
    makeLabel(QStringLiteral("lblDataConsegna"), QStringLiteral("Data Consegna"), picDataConsegna, 240, 150,
              caption);
    txtDataConsegna =
        makeTextBox(QStringLiteral("txtDataConsegna"), picDataConsegna, twipsRect(2040, 90, 1215, 345));

    picPriorita = makePane(QStringLiteral("picPriorita"), this, twipsRect(5280, 3720, 2055, 540));
    makeLabel(QStringLiteral("lblPriorita"), QStringLiteral("Priorità"), picPriorita, 120, 150, caption);
    txtPriorita = makeTextBox(QStringLiteral("txtPriorita"), picPriorita, twipsRect(1200, 90, 615, 345));

    picStato = makePane(QStringLiteral("picStato"), this, twipsRect(0, 4200, 11055, 490));
    makeLabel(QStringLiteral("lblStato"), QStringLiteral("Stato"), picStato, 120, 120, caption);
    cmbStato = makeCombo(QStringLiteral("cmbStato"), picStato, twipsRect(1920, 75, 3255, 345));
    // The list is fixed. selezionaStato and codiceStato rely on each entry starting with its
    // one-letter code, and cmbStato_Click relies on index 1 being "C Chiuso".
    cmbStato->addItems(kStati);
    // The lists drop down twelve rows at a time.
    for (QComboBox* combo : {cmbCommerciali, cmbTipologiaProgetto, cmbDitta, cmbGestori, cmbStato})
        combo->setMaxVisibleItems(12);

    // These two lie beyond the right edge: shown, checked and saved all the same.
    picBudget = makePane(QStringLiteral("picBudget"), this, twipsRect(13200, 3000, 3735, 540));
    makeLabel(QStringLiteral("lblBudget"), QStringLiteral("Prezzo di Vendita"), picBudget, 120, 150, caption);
    txtBudget = makeTextBox(QStringLiteral("txtBudget"), picBudget, twipsRect(2280, 90, 1335, 345));

    picDataRichiesta = makePane(QStringLiteral("picDataRichiesta"), this, twipsRect(13080, 4080, 3135, 495));
    auto* richiesta = new QLabel(QStringLiteral("Data Richiesta"), picDataRichiesta);
    richiesta->setObjectName(QStringLiteral("lblDataRichiesta"));
    richiesta->move(twips(120), twips(120));
    txtDataRichiesta =
        makeTextBox(QStringLiteral("txtDataRichiesta"), picDataRichiesta, twipsRect(1680, 75, 1215, 345));

    picBottons = makeButtonColumn(twipsRect(11160, 120, 975, 4695));
    addEsciConferma(imgEsci, lblBtnEsci, imgConferma, lblBtnConferma);
    imgCancella = addCommand(QStringLiteral("imgCancella"), 240, 1800, commandIcon(QStyle::SP_TrashIcon));
    lblBtnElimina = addCommandLabel(QStringLiteral("lblBtnElimina"), QStringLiteral("Elimina"), 180, 2280);

    picConsuntivo = makePane(QStringLiteral("picConsuntivo"), this, twipsRect(0, 4920, 12135, 3915));
    lblConsuntivoGenerale = new QLabel(QStringLiteral("Analisi Economica del Progetto"), picConsuntivo);
    lblConsuntivoGenerale->setObjectName(QStringLiteral("lblConsuntivoGenerale"));
    lblConsuntivoGenerale->setGeometry(twipsRect(0, 0, 12135, 360));
    lblConsuntivoGenerale->setAlignment(Qt::AlignCenter);
    {
        QFont f(QStringLiteral("Verdana"));
        f.setPointSizeF(12);
        f.setBold(true);
        f.setStyleHint(QFont::SansSerif);
        lblConsuntivoGenerale->setFont(f);
        lblConsuntivoGenerale->setAutoFillBackground(true);
        QPalette lp = lblConsuntivoGenerale->palette();
        lp.setColor(QPalette::Window, kBandColour);
        lp.setColor(QPalette::WindowText, kLabelColour);
        lblConsuntivoGenerale->setPalette(lp);
    }
    // Three stacked lists with hidden headers: captions, column headings, then the rows. Only the
    // bottom list scrolls vertically.
    lstViewHead = makeListView(QStringLiteral("lstViewHead"), picConsuntivo, twipsRect(120, 480, 11895, 300));
    lstViewHead->setColumnCount(3);
    lstHeadConsuntivoGenerale = makeListView(QStringLiteral("lstHeadConsuntivoGenerale"), picConsuntivo,
                                             twipsRect(120, 780, 11895, 300));
    lstConsuntivoGenerale = makeListView(QStringLiteral("lstConsuntivoGenerale"), picConsuntivo,
                                         twipsRect(120, 1080, 11895, 2715));
    for (QTreeWidget* list : {lstViewHead, lstHeadConsuntivoGenerale, lstConsuntivoGenerale})
        list->header()->hide();
    for (QTreeWidget* list : {lstViewHead, lstHeadConsuntivoGenerale})
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Placed in picConsuntivo, the container that holds the lists, because ConsuntivoCellEditor
    // maps the cell's place into the box's parent.
    txtSubitem = makeTextBox(QStringLiteral("txtSubitem"), picConsuntivo, twipsRect(120, 1080, 1200, 285));

    // On an 800 x 600 screen the window stands at the top of the screen, and
    // the bar under the summary brings the button column, beyond the screen's
    // right edge, into view. The two groups beyond the window's edge stay
    // where they are.
    makeShiftBar(8865, 12150);
    setShiftedPanes({picSfondo, picRiga, picSfondoConsuntivi, picCommerciali, Picture1, picDitte,
                     picDataStato, picReferente, picDataAccettazione, picDescrizione, picNote, picGestori,
                     picConferma, picDataConsegna, picPriorita, picStato, picConsuntivo},
                    picConsuntivo->width() / 4);
    // With the bar the window is taller than such a screen: the summary's
    // list gives up the rows it needs.
    setShortenedOn800x600({picSfondoConsuntivi, picConsuntivo, lstConsuntivoGenerale});
    setTopOn800x600(TopOn800x600::ScreenEdge);

    // The backgrounds lie behind the groups.
    for (QFrame* back : {picSfondoConsuntivi, picRiga, picSfondo})
        back->lower();

    // Tab order of the fields, top to bottom.
    QWidget* order[] = {cmbCommerciali, cmbTipologiaProgetto,
                        cmbDitta,       txtDataStato,
                        txtReferente,   txtDataAccettazione,
                        txtDescrizione, txtIdManualeProgetto,
                        txtNote,        cmbGestori,
                        txtConferma,    txtDataConsegna,
                        txtPriorita,    cmbStato,
                        txtBudget,      txtDataRichiesta};
    // Starts at 1, so each call chains the previous field to the current one.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmProgetti::connectEvents() {
    // Each handler tells its reads' failures; any other failure is shown
    // rather than leave the handler or end in the log alone.
    connect(imgConferma, &CommandImage::clicked, this, protetto(this, &frmProgetti::salvaProgetto));
    connect(imgCancella, &CommandImage::clicked, this, protetto(this, &frmProgetti::executeCancella));
    // Leaving a project the back office alone holds asks first.
    connect(imgEsci, &CommandImage::clicked, this, [this] {
        // The window closes only when lasciaProgettoSospeso returns true; a No to leaving a
        // booking keeps it open.
        if (eseguiProtetto([&] { return lasciaProgettoSospeso(); }, false))
            closeWith(Rejected);
    });
    closeButtonClicks(imgEsci);
    connect(imgCercaConferme, &CommandImage::clicked, this, [this] {
        // Errors from the confirmation choice go to showUnexpected inside the handler, so they are
        // logged as well as shown.
        eseguiProtetto([&] {
            try {
                selezionaConferma();
            } catch (const VelmaroError& e) {
                showUnexpected(e);
            }
        });
    });
    connect(imgEspandiNoteAttivita, &CommandImage::clicked, this,
            protetto(this, &frmProgetti::imgEspandiNoteAttivita_Click));
    connect(cmbTipologiaProgetto, &QComboBox::currentIndexChanged, this,
            protetto(this, &frmProgetti::cmbTipologiaProgetto_Click));
    connect(cmbStato, &QComboBox::currentIndexChanged, this, protetto(this, &frmProgetti::cmbStato_Click));

    // Type-ahead: digits search the company code, letters the name after
    // the three-digit code and its blank.
    installTypeAhead(cmbCommerciali);
    installTypeAhead(cmbGestori);
    installTypeAhead(cmbDitta, [](QComboBox* combo, int& key) {
        if (key >= 48 && key <= 59)
            cercaVoceCombo(combo, key);
        else
            cercaVoceComboDaPosizione(combo, key, 5);
    });
    for (QComboBox* combo : {cmbCommerciali, cmbDitta, cmbGestori})
        installLeaveCheck(combo, [combo] { setControlTag(combo, QString()); });

    for (QLineEdit* date : {txtDataStato, txtDataAccettazione, txtDataConsegna, txtDataRichiesta})
        installKeyFilter(date, KeyRule::Data);
    installKeyFilter(txtBudget, KeyRule::Numero);
    setTypedMaxLength(txtBudget, 13);
    // The confirmation box takes no typing other than Tab: it is filled by the search beside it,
    // and Delete empties it.
    installKeyFilter(txtConferma, KeyRule::SoloTab);
    installClearOnDelete(txtConferma);
    installKeyFilter(txtDescrizione, KeyRule::Pipe);
    // A box saved into a text column takes no more than the column holds.
    const QString tabella = QStringLiteral("progetti");
    setTypedMaxLength(txtDescrizione, lunghezzaCampo(tabella, QStringLiteral("descrizione"), 255));
    installKeyFilter(txtNote, KeyRule::Pipe);
    setTypedMaxLength(txtReferente, lunghezzaCampo(tabella, QStringLiteral("referente"), 50));
    setTypedMaxLength(txtPriorita, lunghezzaCampo(tabella, QStringLiteral("priorita"), 1));

    // Enter moves on, so the box is left, once the number filter has let it
    // through.
    installEnterAsTab(txtIdManualeProgetto);
    installKeyFilter(txtIdManualeProgetto, KeyRule::Numero);
    setTypedMaxLength(txtIdManualeProgetto, 12);
    // Installed last, so it sees each key before the number filter does.
    txtIdManualeProgetto->installEventFilter(new ManualNumberKeys(txtIdManualeProgetto));
    // Leaving the box imports the typed number from the back office. markRead records the text
    // already handled. salvaProgetto and executeCancella first pass this box through
    // readBeforeCommand.
    installLeaveCheck(txtIdManualeProgetto, [this] {
        eseguiProtetto([&] { importaProgettoGestionale(txtIdManualeProgetto->text()); });
    });
}

// --- Opening ---

void frmProgetti::execute(const QString& idProgetto) {
    carica(idProgetto);
    exec();
}

void frmProgetti::carica(const QString& idProgetto) {
    step([] { gLog.AddToLog(QStringLiteral("Creazione Nuovo Progetto"), {gIdPc}); });
    step([this] {
        loadComboOperatori(cmbCommerciali, gCommercialiProgetti);
        loadComboOperatori(cmbGestori, gResponsabiliProgetti);
        loadComboDitte(cmbDitta, gDitte);
        loadComboTipologieProgetto(cmbTipologiaProgetto, gTipologieProgetto);
    });
    // The id is rounded half to even. An id that reads as 0 or less opens a new project, with the
    // boxes cleared and an empty window tag.
    const qint32 numero = wholeNumber(idProgetto, Whole::HalfEven);
    if (numero <= 0) {
        step([this] {
            lblIdProgetto->setText(QString());
            pulisciProgetto();
            setControlTag(this, QString());
        });
    } else {
        step([&] {
            // The window's tag holds the stored number; progettoConsuntivo reads it back whenever
            // the summary is built.
            setControlTag(this, idProgetto);
            lblIdProgetto->setText(idProgetto);
        });
        step([&] { displayProgetto(numero); });
        // A change the back office took and the database did not is shown
        // as it was booked.
        if (!m_progettoNonLetto.segnato())
            if (const auto prenotato = registrazioniSospese().valori<progetti::CampiProgetto>(
                    GenereRegistrazione::Progetto, QString::number(numero)))
                step([&] { mostraProgettoSospeso(*prenotato); });
        // Whatever the display managed, a user without the right changes
        // nothing. A project that could not be read ends the opening there:
        // read-only, with no further statement.
        if (m_progettoNonLetto.segnato())
            bloccaProgetto();
        else
            verificaDiritti();
    }
    // 0 for a new project; rimedioConsuntivo uses it to pick its advice.
    m_idProgetto = numero > 0 ? numero : 0;
    step([this] { showShiftBarOn800x600(); });
}

void frmProgetti::resizeEvent(QResizeEvent* event) {
    // Every resize places the window at the top again for an 800 x 600 screen.
    DialogFrame::resizeEvent(event);
    moveToTopOn800x600();
}

// --- Showing, clearing, locking ---

void frmProgetti::displayProgetto(qint32 idProgetto) {
    if (idProgetto < 0)
        return;
    // Boxes and markers are cleared before the read, so a failed read leaves an empty window with
    // nothing from another project.
    pulisciProgetto();
    RecordSet rs;
    try {
        rs = selectProgetto(idProgetto);
    } catch (const VelmaroError& e) {
        // The boxes stay empty: the user must know it is not the stored
        // project, and it is not saved over the stored one.
        m_progettoNonLetto.segna(QStringLiteral("il progetto ") + QString::number(idProgetto));
        // mostraAttesaComeLettura tells a lock wait as a failed read of the project. Any other
        // database error is logged and shown as unexpected. Either way the mark stays and the
        // window ends up read-only.
        if (!mostraAttesaComeLettura(m_progettoNonLetto.cosa(), e))
            showUnexpected(e);
        return;
    } catch (const std::exception& e) {
        // Not read either: the boxes stay empty and are not saved.
        logErrore();
        m_progettoNonLetto.segna(QStringLiteral("il progetto ") + QString::number(idProgetto));
        mostraErrore(e);
        return;
    } catch (...) {
        // An unknown exception is only logged. The mark still makes carica lock the window.
        logErrore();
        m_progettoNonLetto.segna(QStringLiteral("il progetto ") + QString::number(idProgetto));
        return;
    }
    // The summary built below takes the project's company from this row
    // (when it cannot be read here, the summary reads the row itself).
    try {
        // trovato needs exactly one row. A null company stays nullopt, which the summary takes as
        // the stored project having no company. If anything here throws, m_progettoLetto stays as
        // pulisciProgetto left it, empty.
        ProgettoLetto letto{idProgetto, rs.recordCount() == 1, std::nullopt};
        if (letto.trovato) {
            rs.moveFirst();
            const Field ditta = rs.field(QStringLiteral("ditta"));
            if (!ditta.isNull())
                letto.ditta = ditta.toString();
        }
        m_progettoLetto = letto;
    } catch (const VelmaroError&) {
    }
    // With no row the boxes stay cleared, but the label and tag set in carica keep the number. The
    // save then sees memorizzato false, because trovato is false.
    if (rs.recordCount() == 0)
        return;
    rs.moveFirst();
    step([&] { lblIdProgetto->setText(QString::number(idProgetto)); });
    step([&] { txtDescrizione->setText(rs.field(QStringLiteral("descrizione")).toString()); });
    step([&] {
        const Field richiesta = rs.field(QStringLiteral("dataRichiesta"));
        // Recorded because the box shows "" for a null date. leggiCampi passes this flag with the
        // box's text to the save.
        m_dataRichiestaAssente = richiesta.isNull();
        txtDataRichiesta->setText(dateText(richiesta));
    });
    step([&] { txtDataConsegna->setText(dateText(rs.field(QStringLiteral("dataConsegna")))); });
    step([&] { txtDataStato->setText(dateText(rs.field(QStringLiteral("dataStato")))); });
    step([&] { txtDataAccettazione->setText(dateText(rs.field(QStringLiteral("dataAccettazione")))); });
    step([&] { txtBudget->setText(plainNumber(rs.field(QStringLiteral("budget")).toString())); });
    step([&] { txtPriorita->setText(rs.field(QStringLiteral("priorita")).toString()); });
    step([&] { txtReferente->setText(rs.field(QStringLiteral("referente")).toString()); });
    step([&] { txtNote->setPlainText(rs.field(QStringLiteral("note")).toString()); });
    step([&] {
        txtConferma->setText(QString());
        setControlTag(txtConferma, QString());
        // Shown only when a series is stored. The header key goes into the box's tag, which the
        // summary, the picker and the save read. The display text goes into the box.
        if (!rs.field(QStringLiteral("confermaSerie")).isNull()) {
            CConferma conferma;
            conferma.serie = rs.field(QStringLiteral("confermaSerie")).toString();
            conferma.anno = rs.field(QStringLiteral("confermaAnno")).toString();
            conferma.Numero = rs.field(QStringLiteral("confermaNumero")).toString();
            conferma.dettaglio = rs.field(QStringLiteral("confermaDettaglio")).toString();
            conferma.riga = rs.field(QStringLiteral("confermaRiga")).toString();
            setControlTag(txtConferma, conferma.getIdTestata());
            txtConferma->setText(conferma.getDisplayTestata());
        }
    });
    step([&] {
        const Field tipologia = rs.field(QStringLiteral("TipologiaProgetto"));
        // A null type is taken as "P". A code not in gTipologieProgetto leaves the combo as it
        // was.
        const int index = getIndiceTipologiaProgetto(
            gTipologieProgetto, tipologia.isNull() ? QStringLiteral("P") : tipologia.toString().trimmed());
        // selezionaTipologia runs the type switch, which may build the summary. The confirmation
        // tag is set before this step for that reason. The summary takes the stored company from
        // m_progettoLetto, so setting the company combo later does not change it.
        if (index >= 0)
            selezionaTipologia(index);
    });
    step([&] {
        const int index =
            getIndiceOperatore(gResponsabiliProgetti, rs.field(QStringLiteral("gestore")).toString());
        if (index >= 0)
            selectComboEntry(cmbGestori, index);
    });
    step([&] {
        const int index =
            getIndiceOperatore(gCommercialiProgetti, rs.field(QStringLiteral("commerciale")).toString());
        if (index >= 0)
            selectComboEntry(cmbCommerciali, index);
    });
    step([&] {
        // This replaces the company that the switch selects for type S.
        const int index = getIndiceDitta(gDitte, rs.field(QStringLiteral("ditta")).toString().trimmed());
        if (index >= 0)
            selectComboEntry(cmbDitta, index);
    });
    // The stored one-letter code selects the entry that starts with it; any other value leaves no
    // state selected.
    step([&] { selezionaStato(rs.field(QStringLiteral("stato")).toString()); });
    rs.close();
}

void frmProgetti::pulisciProgetto() {
    m_progettoSospeso.clear();
    m_progettoNonLetto.azzera();
    m_consuntivoNonLetto.azzera();
    // Another record, or none: the number kept for a retry goes.
    m_numero.libera();
    m_progettoLetto.reset();
    for (QLineEdit* box :
         {txtBudget, txtDataConsegna, txtDataAccettazione, txtDescrizione, txtPriorita, txtReferente})
        box->setText(QString());
    txtNote->setPlainText(QString());
    // A cleared window proposes today as the request and state dates. The request date is then
    // present, so the absent flag goes false.
    txtDataRichiesta->setText(oggiGGMMAA());
    txtDataStato->setText(oggiGGMMAA());
    m_dataRichiestaAssente = false;
    // -1 leaves no selection, which leggiCampi passes on as nullopt.
    for (QComboBox* combo : {cmbCommerciali, cmbGestori, cmbDitta})
        selectComboEntry(combo, -1);
    // Back to the first state, "A Aperto".
    selectComboEntry(cmbStato, 0);
    // Selecting the first type runs the type switch, which may rebuild the summary. This is
    // skipped while the type list is still empty.
    if (cmbTipologiaProgetto->count() > 0)
        selezionaTipologia(0);
}

void frmProgetti::verificaDiritti() {
    // Starts false and only becomes true on a positive answer, so an exception of either kind
    // leads to bloccaProgetto.
    bool abilitato = false;
    try {
        // The right is asked for the trimmed workstation id under the key "APERTURAPROGETTI".
        abilitato = verificaAbilitazionePc(gIdPc.trimmed(), QStringLiteral("APERTURAPROGETTI"));
    } catch (const VelmaroError& e) {
        // Not read is not "no right": told, and the window stays read-only.
        mostraLetturaFallita(u"i diritti della postazione "_s + gIdPc.trimmed(), e);
    } catch (const std::exception& e) {
        // Not read either: shown, and the window stays read-only.
        mostraErrore(e);
    }
    if (!abilitato)
        bloccaProgetto();
}

void frmProgetti::bloccaProgetto() {
    // Every editing field and both search buttons are disabled. Save and delete are hidden with
    // their labels, while Esci stays, so the window can still be closed.
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtBudget, txtDataRichiesta, txtDataConsegna, txtDataAccettazione, txtDataStato, txtDescrizione,
             txtNote, txtPriorita, txtReferente, txtConferma, txtIdManualeProgetto, cmbCommerciali,
             cmbGestori, cmbDitta, cmbStato, cmbTipologiaProgetto, imgCercaConferme, imgEspandiNoteAttivita})
        w->setEnabled(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{imgCancella, imgConferma, lblBtnConferma, lblBtnElimina})
        w->hide();
}

void frmProgetti::selezionaTipologia(int index) {
    // Selecting the index already current would send no change signal, so the switch is called
    // directly. Otherwise selectComboEntry's change runs it through currentIndexChanged.
    if (cmbTipologiaProgetto->currentIndex() == index)
        cmbTipologiaProgetto_Click();
    else
        selectComboEntry(cmbTipologiaProgetto, index);
}

void frmProgetti::selezionaStato(const QString& codice) {
    int index = -1;
    // Only a one-character code is matched, against each entry's first letter. Anything else,
    // empty included, selects -1 (no state). "C" matches only "C Chiuso", since "F Chiuso da
    // Fatturare" starts with F.
    if (codice.size() == 1) {
        for (int i = 0; i < cmbStato->count(); ++i)
            if (cmbStato->itemText(i).startsWith(codice))
                index = i;
    }
    selectComboEntry(cmbStato, index);
}

void frmProgetti::selezionaDitta(const QString& codice) {
    selectComboEntry(cmbDitta, getIndiceDitta(gDitte, codice));
}

void frmProgetti::cmbTipologiaProgetto_Click() {
    const QString tipo = codiceTipologia();
    // No type selected (empty code) changes nothing. A code other than T, D, S or P also falls
    // through with nothing done.
    if (tipo.isEmpty())
        return;
    const auto show = [](std::initializer_list<QWidget*> groups, bool visible) {
        for (QWidget* g : groups)
            g->setVisible(visible);
    };
    // Types T and D hide every group tied to an order and empty its values. The state goes back to
    // Aperto and the confirmation link is dropped.
    if (tipo == QLatin1String("T") || tipo == QLatin1String("D")) {
        show({picDataConsegna, picPriorita, picBudget, picStato, picReferente, picDataAccettazione,
              picConsuntivo, picConferma},
             false);
        for (QLineEdit* box : {txtReferente, txtDataAccettazione, txtDataConsegna, txtPriorita, txtBudget})
            box->setText(QString());
        selectComboEntry(cmbStato, 0);
        txtConferma->setText(QString());
        setControlTag(txtConferma, QString());
        // Without a confirmation the summary is neither shown nor saved.
        m_consuntivoNonLetto.azzera();
    } else if (tipo == QLatin1String("S")) {
        // Type S shows the order groups but hides and empties referente and acceptance date. It
        // proposes company "600" before building the summary from the current confirmation and
        // company.
        show({picDataConsegna, picPriorita, picBudget, picStato, picConsuntivo, picConferma}, true);
        show({picReferente, picDataAccettazione}, false);
        txtReferente->setText(QString());
        txtDataAccettazione->setText(QString());
        // Without the company 600 in the list, no company is selected.
        selezionaDitta(QStringLiteral("600"));
        loadConsuntivoGenerale(lstConsuntivoGenerale, lstViewHead, lstHeadConsuntivoGenerale,
                               progettoConsuntivo(), controlTag(txtConferma), codiceDitta());
    } else if (tipo == QLatin1String("P")) {
        // Type P shows every group and rebuilds the summary with the confirmation and company
        // currently chosen.
        show({picDataConsegna, picPriorita, picBudget, picStato, picConsuntivo, picConferma, picReferente,
              picDataAccettazione},
             true);
        loadConsuntivoGenerale(lstConsuntivoGenerale, lstViewHead, lstHeadConsuntivoGenerale,
                               progettoConsuntivo(), controlTag(txtConferma), codiceDitta());
    }
}

void frmProgetti::cmbStato_Click() {
    // Index 1 is "C Chiuso", so the date caption follows the chosen state.
    lblDataStato->setText(cmbStato->currentIndex() == 1 ? QStringLiteral("Data Chiusura")
                                                        : QStringLiteral("Data Apertura"));
}

void frmProgetti::imgEspandiNoteAttivita_Click() {
    // The notes open in a larger entry window and are replaced only when the user confirms there.
    const Chosen<QString> r = entryText.open(txtNote->toPlainText());
    if (r.chosen)
        txtNote->setPlainText(r.value);
}

void frmProgetti::loadConsuntivoGenerale(QTreeWidget* lista, QTreeWidget* listaTitoli,
                                         QTreeWidget* listaIntestazione, const QString& idProgetto,
                                         const QString& idTestataConferma, const QString& ditta) {
    // Every summary build in this window goes through here, so m_consuntivoNonLetto always
    // reflects the last build. A build with missing figures marks the summary, and the save
    // refuses until a later full build clears the mark.
    const bool intero =
        ::loadConsuntivoGenerale(lista, listaTitoli, listaIntestazione, idProgetto, idTestataConferma, ditta,
                                 // A value that cannot be read is thrown, never 0; the summary
                                 // shows no figure then, and says why.
                                 leggiValoreConferma, m_progettoLetto);
    // The save writes the summary's rows back: a summary not built whole is
    // not saved over the stored figures.
    if (intero)
        m_consuntivoNonLetto.azzera();
    else
        m_consuntivoNonLetto.segna(cosaConsuntivo(idProgetto));
}

QString frmProgetti::progettoConsuntivo() const {
    // The stored number from the window's tag. A new window falls back to the number of a booking
    // shown by mostraProgettoSospeso, or "" when there is none.
    const QString numero = controlTag(this);
    return numero.isEmpty() ? m_progettoSospeso : numero;
}

void frmProgetti::mostraRiepilogoPrenotato(const QList<progetti::RigaRiepilogo>& righe) {
    // Nothing happens while the summary is hidden (types T and D) or when the booking has no rows.
    if (picConsuntivo->isHidden() || righe.isEmpty())
        return;
    for (const progetti::RigaRiepilogo& r : righe) {
        // A booked row missing from the summary just built is skipped.
        QTreeWidgetItem* row = findListRow(lstConsuntivoGenerale, r.chiave);
        if (!row)
            continue;
        for (const auto& [colonna, testo] : {std::pair{QStringLiteral("PREZZOVENDITA"), r.prezzo},
                                             std::pair{QStringLiteral("ORE"), r.ore}}) {
            const int i = listCellIndex(row, colonna);
            // Only price and hours are written, and only into cells the user could edit; column 0
            // is never touched. TOTALI is summed again afterwards.
            if (i > 0 && isCellaModificabile(row, i))
                row->setText(i, testo);
        }
    }
    aggiornaTotaliConsuntivo(lstConsuntivoGenerale, false);
}

QString frmProgetti::rimedioConsuntivo() const {
    // The advice depends on the case: a linked confirmation says to choose it again, a stored
    // project says to reopen it, and a new project says to reopen the window.
    if (!controlTag(txtConferma).trimmed().isEmpty())
        return QStringLiteral(
            "Scegliere di nuovo la conferma con la ricerca accanto a \"Conferma\" e ripetere "
            "il salvataggio.");
    if (m_idProgetto > 0)
        return QStringLiteral("Chiudere la finestra, aprire di nuovo il progetto e ripetere il salvataggio.");
    return QStringLiteral("Chiudere la finestra, aprirla di nuovo e ripetere il salvataggio.");
}

// --- Codes of the selections ---

QString frmProgetti::codiceDitta() const {
    // Each entry's data is its 1-based position in gDitte. No selection, or a position outside
    // 1..count, gives "".
    const int position = cmbDitta->currentData().toInt();
    if (cmbDitta->currentIndex() < 0 || position < 1 || position > gDitte.count())
        return QString();
    return gDitte.item(position).codiceDitta.trimmed();
}

QString frmProgetti::codiceTipologia() const {
    // Same position rule as the company combo. The type's code is read from its codiceDitta
    // member.
    const int position = cmbTipologiaProgetto->currentData().toInt();
    if (cmbTipologiaProgetto->currentIndex() < 0 || position < 1 || position > gTipologieProgetto.count())
        return QString();
    return gTipologieProgetto.item(position).codiceDitta.trimmed();
}

QString frmProgetti::codiceOperatore(const QComboBox* combo, bool responsabili) const {
    // responsabili picks gResponsabiliProgetti, otherwise gCommercialiProgetti. The code is the
    // trimmed Codice at the entry's 1-based position.
    const KeyedList<COperatore>& list = responsabili ? gResponsabiliProgetti : gCommercialiProgetti;
    const int position = combo->currentData().toInt();
    if (combo->currentIndex() < 0 || position < 1 || position > list.count())
        return QString();
    return list.item(position).Codice.trimmed();
}

QString frmProgetti::codiceStato() const {
    // The entry's first letter, for example "F" for "F Chiuso da Fatturare".
    return cmbStato->currentIndex() < 0 ? QString() : cmbStato->currentText().left(1).trimmed();
}

// --- Saving ---

progetti::CampiProgetto frmProgetti::leggiCampi() const {
    // A combo with no selection gives nullopt, kept apart from a selection whose code comes out
    // empty.
    const auto scelta = [](const QComboBox* combo, const QString& codice) -> std::optional<QString> {
        if (combo->currentIndex() < 0)
            return std::nullopt;
        return codice;
    };
    progetti::CampiProgetto c;
    c.numero = lblIdProgetto->text();
    c.dataRichiestaAssente = m_dataRichiestaAssente;
    // True only when the row read at opening was found and its id equals the number now in the
    // label. A project imported or shown under another number is therefore not taken as the stored
    // row.
    c.memorizzato = m_progettoLetto && m_progettoLetto->trovato &&
                    m_progettoLetto->id == wholeNumber(c.numero, Whole::HalfEven);
    c.tipologia = scelta(cmbTipologiaProgetto, codiceTipologia());
    c.gestore = scelta(cmbGestori, codiceOperatore(cmbGestori, true));
    c.commerciale = scelta(cmbCommerciali, codiceOperatore(cmbCommerciali, false));
    c.ditta = scelta(cmbDitta, codiceDitta());
    c.stato = scelta(cmbStato, codiceStato());
    c.descrizione = txtDescrizione->text();
    c.note = txtNote->toPlainText();
    c.referente = txtReferente->text();
    c.priorita = txtPriorita->text();
    c.budget = txtBudget->text();
    c.dataRichiesta = txtDataRichiesta->text();
    c.dataConsegna = txtDataConsegna->text();
    c.dataStato = txtDataStato->text();
    c.dataAccettazione = txtDataAccettazione->text();
    c.conferma = controlTag(txtConferma);
    // The price column of the TOTALI row.
    c.totaleRiepilogo =
        listCellAt(lstConsuntivoGenerale, QStringLiteral("TOTALI"), QStringLiteral("PREZZOVENDITA"));
    // Every summary row is included, TOTALI among them, in list order with its key, price and
    // hours.
    for (int i = 0; i < lstConsuntivoGenerale->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lstConsuntivoGenerale->topLevelItem(i);
        c.righe.append({listRowKey(row), listCellText(row, QStringLiteral("PREZZOVENDITA")),
                        listCellText(row, QStringLiteral("ORE"))});
    }
    return c;
}

void frmProgetti::salvaProgetto() {
    // The back-office number box is read first if it still needs it. A false answer stops the
    // save.
    if (!readBeforeCommand(txtIdManualeProgetto))
        return;
    // Either marker stops the save, so a project or summary that was not read is never written
    // over the stored one.
    if (m_progettoNonLetto.impedisceSalvataggio() || m_consuntivoNonLetto.impedisceSalvataggio())
        return;
    // m_numero carries the back-office number across retries; pulisciProgetto frees it when
    // another record is shown.
    const EsitoSalvataggio esito = progetti::salvaProgetto(leggiCampi(), m_numero);
    if (!esito.salvato()) {
        // The number the back office holds stays shown for the retry.
        if (!esito.numero.isEmpty())
            lblIdProgetto->setText(esito.numero);
        return;
    }
    // Tag "R" means the boxes were proposed by the back office, so its activities are brought over
    // under the number just saved.
    if (controlTag(txtIdManualeProgetto) == QLatin1String("R"))
        importaAttivitaGestionale(esito.numero);
    pulisciProgetto();
    closeWith(Accepted);
}

bool frmProgetti::lasciaProgettoSospeso() {
    // A label without a positive number has nothing booked to leave, so the answer is true without
    // asking.
    const qint32 numero = wholeNumber(lblIdProgetto->text(), Whole::HalfEven);
    return numero < 1 || lasciaRegistrazioneSospesa(GenereRegistrazione::Progetto, QString::number(numero));
}

void frmProgetti::mostraProgettoSospeso(const progetti::CampiProgetto& c) {
    step([&] { lblIdProgetto->setText(c.numero); });
    // Its summary is the project's own (stored hours, effective hours), also
    // in a window opened for a new project.
    m_progettoSospeso = c.numero.trimmed();
    // The company and the confirmation first: the type's switch builds the
    // summary from them.
    step([&] { selezionaDitta(c.ditta.value_or(QString())); });
    step([&] {
        CConferma conferma;
        // The booked key goes into the tag as it was; the box shows its display form, or nothing
        // when the key is empty.
        conferma.setTag(c.conferma.trimmed());
        setControlTag(txtConferma, c.conferma);
        txtConferma->setText(c.conferma.trimmed().isEmpty() ? QString() : conferma.getDisplayTestata());
    });
    step([&] {
        const int index = getIndiceTipologiaProgetto(gTipologieProgetto, c.tipologia.value_or(QString()));
        if (index >= 0)
            selezionaTipologia(index);
    });
    // This replaces the company that the switch selects for type S.
    step([&] { selezionaDitta(c.ditta.value_or(QString())); });
    step([&] {
        selectComboEntry(cmbGestori,
                         getIndiceOperatore(gResponsabiliProgetti, c.gestore.value_or(QString())));
    });
    step([&] {
        selectComboEntry(cmbCommerciali,
                         getIndiceOperatore(gCommercialiProgetti, c.commerciale.value_or(QString())));
    });
    step([&] { selezionaStato(c.stato.value_or(QString())); });
    // The prices and hours it was booked with, over the summary just built.
    step([&] { mostraRiepilogoPrenotato(c.righe); });
    // The plain boxes come last, after the type switch, which empties referente, dates, priority
    // and budget for T and D, and referente and acceptance date for S.
    step([&] {
        txtDescrizione->setText(c.descrizione);
        txtNote->setPlainText(c.note);
        txtReferente->setText(c.referente);
        txtPriorita->setText(c.priorita);
        txtBudget->setText(c.budget);
        m_dataRichiestaAssente = c.dataRichiestaAssente;
        txtDataRichiesta->setText(c.dataRichiesta);
        txtDataConsegna->setText(c.dataConsegna);
        txtDataStato->setText(c.dataStato);
        txtDataAccettazione->setText(c.dataAccettazione);
    });
}

void frmProgetti::executeCancella() {
    if (!readBeforeCommand(txtIdManualeProgetto))
        return;
    // Only a number of 1 or more can be deleted.
    const qint32 numero = wholeNumber(lblIdProgetto->text(), Whole::HalfEven);
    if (numero < 1)
        return;
    int attivita = 0;
    try {
        // The activities must be counted first. A failed count stops the deletion instead of being
        // taken as zero.
        attivita = contaAttivitaProgetto(numero);
    } catch (const VelmaroError& e) {
        // A lock wait on the count is told as the read it is.
        if (!mostraAttesaComeLettura(u"le attività del progetto "_s + QString::number(numero), e))
            showUnexpected(e);
        return;
    }
    try {
        if (attivita > 0) {
            mostraAttenzione(QStringLiteral("Al progetto sono associate una o più attività.\r\n"
                                            "Per effettuare la cancellazione del progetto\r\n"
                                            "è necessario rimuovere tutte le attivita ad esso \r\n"
                                            "collegate."));
            return;
        }
        if (showMessage(QStringLiteral("Confermi cancellazione progetto selezionato?"), kTitoloAttenzione,
                        MsgIcon::None, MsgButtons::YesNo, MsgAnswer::Yes) != MsgAnswer::Yes)
            return;
        // Deleted only after Yes. Then the window is cleared and a message asks the user to delete
        // the project in the back office too.
        eliminaProgetto(QString::number(numero));
    } catch (const VelmaroError& e) {
        showUnexpected(e);
        return;
    }
    pulisciProgetto();
    mostraAttenzione(QStringLiteral("Cancella il progetto da LUMO80"));
}

// --- Confirmation link ---

void frmProgetti::selezionaConferma() {
    // Confirmations belong to a company; with no company chosen nothing happens.
    if (cmbDitta->currentIndex() < 0)
        return;
    const QString ditta = codiceDitta();
    KeyedList<CConferma> righe;
    try {
        righe = leggiConfermeDittaConSaldo(ditta);
    } catch (const VelmaroError& e) {
        // No list to choose from rather than an empty or partial one.
        mostraLetturaFallita(u"le conferme della ditta "_s + ditta, e);
        return;
    }
    std::optional<CConferma> corrente;
    const QString tag = controlTag(txtConferma);
    // The current tag becomes the picker's current confirmation; the picker is opened with
    // ignoreSaldo true.
    if (!tag.isEmpty()) {
        CConferma c;
        c.setTag(tag);
        corrente = c;
    }
    const auto scelta = entryListaConferme.open(righe, corrente, true);
    // Esci, closing, or a Conferma without a row leaves the link as it was.
    if (!scelta.chosen || !scelta.value)
        return;
    const CConferma conferma = *scelta.value;
    setControlTag(txtConferma, conferma.getIdTestata());
    txtConferma->setText(conferma.getDisplayTestata());
    // The summary is rebuilt only while shown; types T and D keep it hidden.
    if (!picConsuntivo->isHidden())
        loadConsuntivoGenerale(lstConsuntivoGenerale, lstViewHead, lstHeadConsuntivoGenerale,
                               progettoConsuntivo(), controlTag(txtConferma), ditta);
}

// --- Import from the back office ---

void frmProgetti::importaProgettoGestionale(const QString& numero) {
    const double valore = readNumber(numero);
    // No number: nothing to read, and the window keeps what it shows.
    if (!(valore > 0)) {
        markRead(txtIdManualeProgetto, numero);
        return;
    }
    // Another project in place of one the back office alone holds: asked
    // first; No keeps the window as it was.
    const QString digitato = QString::number(static_cast<qint64>(halfEven(valore)));
    if (digitato != lblIdProgetto->text().trimmed() && !lasciaProgettoSospeso()) {
        // Declining restores the last number that was read.
        txtIdManualeProgetto->setText(m_numeroKorven);
        return;
    }
    m_numeroKorven = numero;
    // Read only once the project below is shown.
    forgetRead(txtIdManualeProgetto);
    // The label is emptied before pulisciProgetto, so the old number does not stay shown with the
    // cleared boxes.
    if (!lblIdProgetto->text().isEmpty())
        lblIdProgetto->setText(QString());
    pulisciProgetto();
    txtIdManualeProgetto->setText(numero);
    // One the back office took and the database did not: shown as it was
    // booked, and saved under its number as that booking was (not as a
    // proposal, whose activities come over with it).
    if (const auto prenotato =
            registrazioniSospese().valori<progetti::CampiProgetto>(GenereRegistrazione::Progetto, digitato)) {
        mostraProgettoSospeso(*prenotato);
        setControlTag(txtIdManualeProgetto, QString());
        markRead(txtIdManualeProgetto, numero);
        return;
    }

    QString record;
    const QString codice =
        QStringLiteral("%1").arg(static_cast<qint64>(halfEven(valore)), 4, 10, QLatin1Char('0'));
    try {
        record = leggiProgettoGestionale(codice);
    } catch (const VelmaroError& e) {
        // Told, not taken as a project that is not there; the typed number stays.
        mostraLetturaFallita(u"il progetto "_s + codice + u" dal gestionale"_s, e);
        return;
    }
    // An empty answer imports nothing and leaves the cleared window.
    if (record.isEmpty())
        return;
    // A record that cannot be split becomes 19 empty fields. Field 1 then reads as no number, and
    // the project is reported as not existing.
    const QStringList campi = campiProgettoGestionale(record).value_or(QStringList(19, QString()));
    // Field 1 is the project number, 2 and 3 the manager and sales codes, 4 the company, 10 the
    // state, and 12 to 15 the confirmation's series, year, number and detail.
    const qint32 progetto = wholeNumber(campi.at(1), Whole::HalfEven);
    if (!(readNumber(campi.at(1)) > 0)) {
        showMessage(QStringLiteral("Il progetto ") + QString::number(progetto) +
                        QStringLiteral(" risulta inesistente."),
                    kTitoloVelmaro, MsgIcon::Information);
        return;
    }
    step([&] { lblIdProgetto->setText(QString::number(progetto)); });
    step([&] { selectComboEntry(cmbCommerciali, getIndiceOperatore(gCommercialiProgetti, campi.at(3))); });
    step([&] { selectComboEntry(cmbGestori, getIndiceOperatore(gResponsabiliProgetti, campi.at(2))); });
    step([&] { selezionaDitta(campi.at(4)); });
    step([&] { selezionaStato(campi.at(10)); });
    step([&] {
        CConferma conferma;
        // With no series the confirmation stays empty, so box and tag are cleared.
        if (!campi.at(12).isEmpty()) {
            conferma.serie = campi.at(12);
            conferma.anno = maskTwoDigits(campi.at(13));
            conferma.Numero = QString::number(wholeNumber(campi.at(14), Whole::HalfEven));
            conferma.dettaglio = QString::number(wholeNumber(campi.at(15), Whole::HalfEven));
        }
        txtConferma->setText(conferma.getDisplayTestata());
        setControlTag(txtConferma, conferma.getIdTestata());
    });
    step([&] {
        // With at least two types, a number below 1000 selects the first and any other the second;
        // with only one type, the first is selected.
        if (cmbTipologiaProgetto->count() > 1)
            selezionaTipologia(progetto < 1000 ? 0 : 1);
        else if (cmbTipologiaProgetto->count() > 0)
            selezionaTipologia(0);
    });
    txtDataStato->setText(campi.at(11));
    txtDataConsegna->setText(campi.at(7));
    txtDataAccettazione->setText(campi.at(6));
    txtDescrizione->setText(campi.at(9));
    // The notes take the same field 9 as the description.
    txtNote->setPlainText(campi.at(9));
    txtReferente->setText(campi.at(5));
    txtPriorita->setText(campi.at(8));
    txtBudget->setText(campi.at(17));
    // A budget that reads as zero is left empty.
    if (readNumber(txtBudget->text()) == 0)
        txtBudget->setText(QString());
    // Marked read only now that the proposal is shown. The tag "R", set last, makes the save bring
    // the activities over.
    markRead(txtIdManualeProgetto, numero);
    showMessage(QStringLiteral("Dati proposti da KORVEN."), kTitoloVelmaro, MsgIcon::Information);
    setControlTag(txtIdManualeProgetto, QStringLiteral("R"));
}

namespace {

// The billing code of an activity as the database keeps it: the back office's
// flags S (billed) and N (not billed) become F and G.
QString codiceExtraFatturazione(const QString& ricevuto) {
    if (ricevuto == QLatin1String("S"))
        return QStringLiteral("F");
    if (ricevuto == QLatin1String("N"))
        return QStringLiteral("G");
    // Any other value, empty included, passes through unchanged.
    return ricevuto;
}

} // namespace

void frmProgetti::importaAttivitaGestionale(const QString& idProgetto) {
    QStringList records;
    try {
        records = leggiAttivitaGestionale(idProgetto);
    } catch (const VelmaroError& e) {
        // The back office's own answer has been shown; a connection that
        // failed is in the log already.
        if (e.number() != kErroreGestionaleIrraggiungibile)
            logError(e);
        if (e.number() == kErroreGiaSegnalato)
            return;
        // The project is stored: say what is missing and how to bring it over.
        QString testo = u"Il progetto "_s + idProgetto +
                        u" è stato salvato, ma le sue attività non sono state importate dal gestionale: "_s +
                        motivoLettura(e);
        testo += u"\r\nPer importarle richiamare il progetto "_s + idProgetto +
                 u" con \"N° Korven\" e salvarlo di nuovo."_s;
        showMessage(testo, kTitoloVelmaro, MsgIcon::Exclamation);
        return;
    }
    if (records.isEmpty())
        return;
    std::optional<BusyCursor> busy;
    // Held in an optional so it can be released before the failure message appears.
    busy.emplace();
    try {
        for (const QString& record : records) {
            // Fields are split on "|", padded to 11 and trimmed, so a short record reads its
            // missing fields as empty instead of failing at().
            QStringList campi = record.split(QLatin1Char('|'));
            while (campi.size() < 11)
                campi << QString();
            for (QString& c : campi)
                c = c.trimmed();
            const QString p = numberWrittenBack(campi.at(0)).trimmed();
            const QString a = numberWrittenBack(campi.at(1)).trimmed();
            // Only this project's activities, and only numbered ones.
            if (p != idProgetto || readNumber(a) < 1)
                continue;
            // Activities already in the database are skipped, so repeating the import adds only
            // the missing ones.
            if (esisteAttivita(p.toInt(), a.toInt()))
                continue;
            // Insert, details and title of each activity go in one inTransazione call. A failure
            // ends the loop, and activities handled before it are not gone over again.
            inTransazione([&] {
                inserisciAttivita(p, a, campi.at(10) == QLatin1String("H"));
                aggiornaAttivita({.idProgetto = p,
                                  .idAttivita = a,
                                  .operatore = campi.at(2),
                                  .responsabile = campi.at(3),
                                  .tipoAttivita = campi.at(4),
                                  .dataConsegna = campi.at(5),
                                  .stato = campi.at(7),
                                  .dataStato = campi.at(8),
                                  .extraFatturazione = codiceExtraFatturazione(campi.at(9)),
                                  .dataAssegnata = campi.at(8),
                                  .fasciaAssegnata = QString(),
                                  .orePreviste = QString(),
                                  .forfaitPrevisto = QString()});
                aggiornaTitoloAttivita(p, a, campi.at(6));
            });
        }
    } catch (const std::exception& e) {
        // The project is stored in both: the box says so after the failure.
        busy.reset();
        logLine(QStringLiteral("ERRORE ") + numeroEDescrizione(e));
        mostraSalvataggioFallito(e, Avanzamento::Entrambi, progetti::righeProgetto(idProgetto));
    }
}
