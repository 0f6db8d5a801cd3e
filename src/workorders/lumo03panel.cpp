// The work-order panel: its controls and where they stand (twips), what the
// fields take from the keyboard, clearing, enabling and the rules of its
// lists.

#include "workorders/lumo03panel.h"

#include "backoffice/mandaticonsulenti.h"
#include "backoffice/ordini.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/session.h"
#include "db/columnlimits.h"
#include "db/masterlists.h"
#include "forms/commandimage.h"
#include "forms/fieldwidgets.h"
#include "forms/frmcommon.h"
#include "lists/combofill.h"
#include "lists/combos.h"
#include "lists/hours.h"
#include "orders/documentiordine.h"
#include "orders/paginaordine.h"
#include "output/mailnotifiche.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"
#include "workorders/lumo03panel_p.h"
#include "workorders/pubblicazioneordine.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTreeWidget>

using namespace lumo03panel;

namespace {

// build gives each index from 0 to 24 exactly one caption, in no numeric order, so the vector
// needs 25 slots.
constexpr int kFieldCaptions = 25;

} // namespace

// The panel is a child QObject of its frame, so it is destroyed with the frame. The neighbours
// hooks are set before build and connectHandlers, so no handler can run before they exist.
Lumo03Panel::Lumo03Panel(QFrame* frame, const Workspace& workspace)
    : QObject(frame), picCampi(frame), m_workspace(workspace) {
    // Each hook forwards to the free function of the same name; the leading :: reaches that
    // function and not a member with the same name.
    neighbours.cartellaOrdine = [](const QString& anno, const QString& numero) {
        return ::cartellaOrdine(anno, numero);
    };
    neighbours.annotazioniDelFile = [](const QString& path, bool bodyOnly) {
        return ::annotazioniDelFile(path, bodyOnly);
    };
    neighbours.pubblicaOrdineLavoro = [](bool nonAprire, const QString& numero, const QString& anno,
                                         const QString& note, const QString& documentazione) {
        return ::pubblicaOrdineLavoro(nonAprire, numero, anno, note, documentazione);
    };
    // Captures this: the order passed to renderOrderIntoFolder is taken from ordineDaStampare when
    // the hook is called, not when the panel is built.
    neighbours.renderOrderIntoFolder = [this] { return ::renderOrderIntoFolder(ordineDaStampare()); };
    neighbours.inviaMailChiusuraLumo03 = [](const QString& numero) { inviaMailChiusuraLumo03(numero); };
    // Throws when the date could not be read: closing waits for it.
    // The closing check takes an empty date as the back office gives it.
    neighbours.leggiDataFatturazione = [] { return ::leggiDataFatturazione(true); };
    // The order matters: the controls must exist before installFieldInput puts key rules and leave
    // checks on them and before connectHandlers connects their signals.
    build();
    installFieldInput();
    connectHandlers();
}

Lumo03Panel::~Lumo03Panel() {
    // The leave checks call the panel: they go with it, whatever happens to
    // the controls afterwards.
    for (const QPointer<QObject>& filter : m_leaveChecks)
        delete filter.data();
}

// --- Layout ---

void Lumo03Panel::build() {
    QWidget* p = picCampi;
    // Sized before the caption lambda writes by index; an index of kFieldCaptions or more would
    // fall outside the vector.
    lblFieldLumo03.resize(kFieldCaptions);
    // Keeps each caption at its index so later code can retitle it, for example caption 10 for the
    // amount and caption 15 for the closing date.
    auto caption = [this](int index, const QString& text, QWidget* parent, int x, int y) {
        lblFieldLumo03[index] =
            makeFieldCaption(QStringLiteral("lblFieldLumo03(%1)").arg(index), text, parent, x, y);
        return lblFieldLumo03[index];
    };
    auto pane = [](const QString& name, QWidget* parent, int x, int y, int w, int h) {
        return makePane(name, parent, twipsRect(x, y, w, h));
    };

    // First row: the order, its opening, the customer's contact and the requester.
    caption(0, QStringLiteral("N° Ordine"), p, 120, 120);
    txtIDManualeLumo03 = makeTextBox(QStringLiteral("txtIDManualeLumo03"), p, 120, 360, 1215);
    // An empty tag means no order was read; chiaveOrdine returns this tag and setChiaveOrdine
    // replaces it.
    setControlTag(txtIDManualeLumo03, QString());
    imgCercaLumo03 = makeCommandImage(QStringLiteral("imgCercaLumo03"), p, 1380, 315,
                                      commandIcon(QStyle::SP_FileDialogContentsView));
    caption(1, QStringLiteral("Data Apertura"), p, 1920, 120);
    txtDataAperturaLumo03 = makeTextBox(QStringLiteral("txtDataAperturaLumo03"), p, 1920, 360, 1200);
    caption(2, QStringLiteral("Referente"), p, 3480, 120);
    txtClienteRichiedenteLumo03 =
        makeTextBox(QStringLiteral("txtClienteRichiedenteLumo03"), p, 3480, 360, 2640);
    lblBarraOperatore =
        makeLabel(QStringLiteral("lblBarraOperatore"), QStringLiteral("/"), p, 6180, 405, textBoxFont());
    // This geometry replaces the size makeLabel gave. The label is then wide enough for a slash
    // and a programmer's name, which cmbProgrammatoreLumo03_Click and mostraReferente write.
    lblBarraOperatore->setGeometry(twipsRect(6180, 405, 1680, 285));
    // Never typed into; it only shows text set in code.
    lblBarraOperatore->setEnabled(false);
    caption(3, QStringLiteral("Rilevatore"), p, 7920, 120);
    cmbRichiedenteLumo03 = makeCombo(QStringLiteral("cmbRichiedenteLumo03"), p, 7920, 360, 3240);

    // The texts: description, internal notes and the order's documents.
    caption(4, QStringLiteral("Descrizione Richiesta"), p, 120, 780);
    txtDescrizioneLumo03 =
        makeMultiLineBox(QStringLiteral("txtDescrizioneLumo03"), p, twipsRect(120, 1020, 6600, 1335));
    caption(18, QStringLiteral("Annotazioni Interne"), p, 6900, 780);
    txtNoteLumo03 = makeMultiLineBox(QStringLiteral("txtNoteLumo03"), p, twipsRect(6900, 1020, 3780, 1335));
    imgEspandiNoteLumo03 = makeCommandImage(QStringLiteral("imgEspandiNoteLumo03"), p, 10770, 1020,
                                            commandIcon(QStyle::SP_FileDialogDetailedView));
    imgAllegaDocumentazioneLumo03 = makeCommandImage(QStringLiteral("imgAllegaDocumentazioneLumo03"), p, 6900,
                                                     2400, commandIcon(QStyle::SP_FileLinkIcon));
    imgAllegaDocumentazioneLumo03->setToolTip(QStringLiteral("Allega documento"));
    imgSfogliaAllegatiLumo03 = makeCommandImage(QStringLiteral("imgSfogliaAllegatiLumo03"), p, 7380, 2400,
                                                commandIcon(QStyle::SP_DirOpenIcon));
    imgSfogliaAllegatiLumo03->setToolTip(QStringLiteral("Sfoglia allegati"));
    imgScannerLumo03 = makeCommandImage(QStringLiteral("imgScannerLumo03"), p, 7860, 2400,
                                        commandIcon(QStyle::SP_DriveCDIcon));
    imgScannerLumo03->setToolTip(QStringLiteral("Scansione documento"));
    // Hidden when no scanner is available; abilita also keeps it disabled in that case.
    imgScannerLumo03->setVisible(gScannerDisponibile);
    imgPrerequisitiLumo03 = makeCommandImage(QStringLiteral("imgPrerequisitiLumo03"), p, 8340, 2400,
                                             commandIcon(QStyle::SP_FileDialogListView));
    imgPrerequisitiLumo03->setToolTip(QStringLiteral("Programmi interessati e Prerequisiti"));
    imgIstruzioniSpedizioneLumo03 = makeCommandImage(QStringLiteral("imgIstruzioniSpedizioneLumo03"), p, 8820,
                                                     2400, commandIcon(QStyle::SP_ArrowForward));
    imgIstruzioniSpedizioneLumo03->setToolTip(QStringLiteral("Istruzioni per la spedizione"));

    // Dates, billing mode, module and documentation.
    caption(19, QStringLiteral("Data Consegna"), p, 120, 2880);
    txtDataConsegnaLumo03 = makeTextBox(QStringLiteral("txtDataConsegnaLumo03"), p, 120, 3120, 1200);
    caption(20, QStringLiteral("Data Fine Programmazione"), p, 1680, 2880);
    txtDataFineProgrammazioneLumo03 =
        makeTextBox(QStringLiteral("txtDataFineProgrammazioneLumo03"), p, 1680, 3120, 1200);
    picDestinazioneLumo03 = pane(QStringLiteral("picDestinazioneLumo03"), p, 4440, 2880, 2520, 600);
    // The tag of the billing pane holds the customer's contract. cmbDestinazioniLumo03_Click shows
    // it, from its second character on, when billing mode F is chosen.
    setControlTag(picDestinazioneLumo03, QString());
    caption(5, QStringLiteral("Modalità Fatturazione"), picDestinazioneLumo03, 0, 0);
    cmbDestinazioniLumo03 =
        makeCombo(QStringLiteral("cmbDestinazioniLumo03"), picDestinazioneLumo03, 0, 240, 2400);
    // The module and documentation combos are as wide as their longest
    // entries; the documentation kind sits beside the worked hours below.
    caption(6, QStringLiteral("Modulo"), p, 7080, 2880);
    cmbModuloLumo03 = makeCombo(QStringLiteral("cmbModuloLumo03"), p, 7080, 3120, 3060);
    caption(7, QStringLiteral("Docum."), p, 6480, 5040);
    cmbDocumentazioneLumo03 = makeCombo(QStringLiteral("cmbDocumentazioneLumo03"), p, 6480, 5280, 3180);
    imgDocumentazione = makeCommandImage(QStringLiteral("imgDocumentazione"), p, 9750, 5235,
                                         commandIcon(QStyle::SP_FileDialogInfoView));

    // Hours and amount (each shown by the billing mode), tester and programmer.
    picOreProgrammazionePreviste =
        pane(QStringLiteral("picOreProgrammazionePreviste"), p, 120, 3600, 3000, 600);
    caption(8, QStringLiteral("Ore Programmazione Previste"), picOreProgrammazionePreviste, 0, 0);
    txtOreProgrammazionePrevisteLumo03 = makeTextBox(QStringLiteral("txtOreProgrammazionePrevisteLumo03"),
                                                     picOreProgrammazionePreviste, 0, 240, 900);
    picOreDaFatturare = pane(QStringLiteral("picOreDaFatturare"), p, 3240, 3600, 1800, 600);
    caption(9, QStringLiteral("Ore da Fatturare"), picOreDaFatturare, 0, 0);
    txtOreDaFatturareLumo03 =
        makeTextBox(QStringLiteral("txtOreDaFatturareLumo03"), picOreDaFatturare, 0, 240, 900);
    picImportoDaFatturare = pane(QStringLiteral("picImportoDaFatturare"), p, 5160, 3600, 2160, 600);
    caption(10, QStringLiteral("Importo da Fatturare"), picImportoDaFatturare, 0, 0);
    txtImportoDaFatturareLumo03 =
        makeTextBox(QStringLiteral("txtImportoDaFatturareLumo03"), picImportoDaFatturare, 0, 240, 1500);
    // All three start hidden; cmbDestinazioniLumo03_Click shows the ones the chosen billing mode
    // asks for.
    for (QFrame* f : {picOreProgrammazionePreviste, picOreDaFatturare, picImportoDaFatturare})
        f->hide();
    caption(11, QStringLiteral("Test"), p, 7440, 3600);
    cmbTesterLumo03 = makeCombo(QStringLiteral("cmbTesterLumo03"), p, 7440, 3840, 1920);
    caption(12, QStringLiteral("Operatore"), p, 9480, 3600);
    cmbProgrammatoreLumo03 = makeCombo(QStringLiteral("cmbProgrammatoreLumo03"), p, 9480, 3840, 1800);

    // Assignment, progress and the date the progress asks for (one place).
    caption(13, QStringLiteral("Data Assegnazione"), p, 120, 4320);
    txtDataAssegnataLumo03 = makeTextBox(QStringLiteral("txtDataAssegnataLumo03"), p, 120, 4560, 1200);
    caption(14, QStringLiteral("Avanzamento"), p, 2040, 4320);
    cmbAvanzamentoLumo03 = makeCombo(QStringLiteral("cmbAvanzamentoLumo03"), p, 2040, 4560, 2940);
    // The closing, offer and acceptance panes share the same rectangle at 5160, 4320;
    // cmbAvanzamentoLumo03_Click shows the one the chosen progress state asks for.
    picDataChiusuraLumo03 = pane(QStringLiteral("picDataChiusuraLumo03"), p, 5160, 4320, 1920, 600);
    caption(15, QStringLiteral("Data Chiusura"), picDataChiusuraLumo03, 0, 0);
    txtDataChiusuraLumo03 =
        makeTextBox(QStringLiteral("txtDataChiusuraLumo03"), picDataChiusuraLumo03, 0, 240, 1200);
    picDataOffertaLumo03 = pane(QStringLiteral("picDataOffertaLumo03"), p, 5160, 4320, 1920, 600);
    caption(16, QStringLiteral("Data Offerta"), picDataOffertaLumo03, 0, 0);
    txtDataOffertaLumo03 =
        makeTextBox(QStringLiteral("txtDataOffertaLumo03"), picDataOffertaLumo03, 0, 240, 1200);
    picDataAccettazioneLumo03 = pane(QStringLiteral("picDataAccettazioneLumo03"), p, 5160, 4320, 1920, 600);
    caption(17, QStringLiteral("Data Accettazione"), picDataAccettazioneLumo03, 0, 0);
    txtDataAccettazioneLumo03 =
        makeTextBox(QStringLiteral("txtDataAccettazioneLumo03"), picDataAccettazioneLumo03, 0, 240, 1200);
    for (QFrame* f : {picDataChiusuraLumo03, picDataOffertaLumo03, picDataAccettazioneLumo03})
        f->hide();
    picChangeProgetto = pane(QStringLiteral("picChangeProgetto"), p, 7200, 4320, 2700, 600);
    caption(24, QStringLiteral("Assegna a Progetto"), picChangeProgetto, 0, 120);
    imgChangeProjectLumo03 = makeCommandImage(QStringLiteral("imgChangeProjectLumo03"), picChangeProgetto,
                                              2100, 105, commandIcon(QStyle::SP_BrowserReload));
    picChangeProgetto->hide();

    // Hours booked on the order.
    lstViewHeadConsuntivoLumo03 =
        makeHoursList(QStringLiteral("lstViewHeadConsuntivoLumo03"), p, twipsRect(120, 5040, 4800, 285));
    lstConsuntivoLumo03 =
        makeHoursList(QStringLiteral("lstConsuntivoLumo03"), p, twipsRect(120, 5325, 4800, 1395));
    caption(21, QStringLiteral("Ore Lavorate"), p, 5100, 5040);
    txtOreLavorate = makeTextBox(QStringLiteral("txtOreLavorate"), p, 5100, 5280, 1200);
    // Never editable: abilita leaves this box out of the controls it enables.
    txtOreLavorate->setEnabled(false);

    // Below the visible part: time band and department travel with the order.
    caption(22, QStringLiteral("Fascia Assegnata"), p, 120, 7080);
    cmbFasciaAssegnataLumo03 = makeCombo(QStringLiteral("cmbFasciaAssegnataLumo03"), p, 120, 7320, 2000);
    cmbFasciaAssegnataLumo03->addItems({QStringLiteral("Mattino"), QStringLiteral("Pomeriggio")});
    // No band and no department is chosen until an order sets one.
    cmbFasciaAssegnataLumo03->setCurrentIndex(-1);
    caption(23, QStringLiteral("Reparto"), p, 2280, 7080);
    cmbRepartoLumo03 = makeCombo(QStringLiteral("cmbRepartoLumo03"), p, 2280, 7320, 3180);
    cmbRepartoLumo03->addItems(
        {QStringLiteral("P Programmazione Normale"), QStringLiteral("S Programmazione Speciale")});
    cmbRepartoLumo03->setCurrentIndex(-1);

    // The command column.
    const char* captions[] = {"Pulisci Maschera",    "Conferma Ordine e continua",
                              "  Ordine   on line ", "Annulla Ordine",
                              "Crea Nuovo Mandato",  "Conferma e pulisci maschera"};
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_DialogResetButton,   QStyle::SP_DialogApplyButton,
                                               QStyle::SP_DriveNetIcon,        QStyle::SP_DialogCancelButton,
                                               QStyle::SP_FileDialogNewFolder, QStyle::SP_DialogSaveButton};
    // Six commands, one every 1080 twips, with each caption 420 twips below its image; command 3,
    // for example, sits at 120 + 3 × 1080 = 3360, its caption at 3780.
    for (int i = 0; i < 6; ++i) {
        const int top = 120 + i * 1080;
        imgCmdLumo03.append(makeCommandImage(QStringLiteral("imgCmdLumo03(%1)").arg(i), p, 11880, top,
                                             commandIcon(pictures[i])));
        lblBottoniLumo03.append(makeButtonCaption(QStringLiteral("lblBottoniLumo03(%1)").arg(i),
                                                  QString::fromUtf8(captions[i]), p, 11460, top + 420, 1260,
                                                  600));
    }
    // Command 3 starts hidden, though abilita still enables or disables its image with the others.
    imgCmdLumo03[3]->hide();
    lblBottoniLumo03[3]->hide();
}

void Lumo03Panel::installFieldInput() {
    // These five date boxes get the Data key rule; the offer and acceptance boxes only get the
    // length limit below.
    for (QLineEdit* box : {txtDataAperturaLumo03, txtDataAssegnataLumo03, txtDataConsegnaLumo03,
                           txtDataFineProgrammazioneLumo03, txtDataChiusuraLumo03})
        installKeyFilter(box, KeyRule::Data);
    for (QLineEdit* box :
         {txtOreProgrammazionePrevisteLumo03, txtOreDaFatturareLumo03, txtImportoDaFatturareLumo03})
        installKeyFilter(box, KeyRule::Numero);
    installKeyFilter(txtDescrizioneLumo03, KeyRule::Pipe);
    installKeyFilter(txtNoteLumo03, KeyRule::Pipe);

    // The order number is at most 12 characters, typed or pasted; each date box, including offer
    // and acceptance, at most 10.
    setTypedMaxLength(txtIDManualeLumo03, 12);
    for (QLineEdit* box :
         {txtDataAperturaLumo03, txtDataConsegnaLumo03, txtDataFineProgrammazioneLumo03,
          txtDataAssegnataLumo03, txtDataChiusuraLumo03, txtDataOffertaLumo03, txtDataAccettazioneLumo03})
        setTypedMaxLength(box, 10);
    // Never more than its column holds.
    setTypedMaxLength(txtClienteRichiedenteLumo03,
                      lunghezzaCampo(QStringLiteral("lumo03"), QStringLiteral("clienteRichiedente"), 50));
    // Up to three characters for either count of hours, so 999 is the largest whole value that
    // fits.
    setTypedMaxLength(txtOreProgrammazionePrevisteLumo03, 3);
    setTypedMaxLength(txtOreDaFatturareLumo03, 3);
    setTypedMaxLength(txtImportoDaFatturareLumo03, 12);

    // The lists chosen by typing their first letters; Delete empties them.
    for (QComboBox* c : {cmbRichiedenteLumo03, cmbProgrammatoreLumo03, cmbModuloLumo03})
        installTypeAhead(c);
    // The lookup given for the billing list never changes the index it is passed, so typing in
    // this box picks nothing.
    installTypeAhead(cmbDestinazioniLumo03, [](QComboBox*, int&) {});
    // Leaving the module box empties its tag. The check is kept in m_leaveChecks, so the
    // destructor deletes it with the panel.
    m_leaveChecks << installLeaveCheck(cmbModuloLumo03,
                                       [this] { setControlTag(cmbModuloLumo03, QString()); });

    // The order number: Enter moves on, and leaving the box finds the order.
    installEnterAsTab(txtIDManualeLumo03);
    installKeyFilter(txtIDManualeLumo03, KeyRule::Numero);
    // Leaving the number box looks up the order through eseguiProtetto, so a failure is shown to
    // the user instead of escaping the leave check.
    m_leaveChecks << installLeaveCheck(txtIDManualeLumo03,
                                       [this] { eseguiProtetto([this] { executeCercaLumo03(); }); });
    // Moving to the hours list finds nothing.
    lstConsuntivoLumo03->setProperty(kNoLeaveCheckProperty, true);
}

void Lumo03Panel::connectHandlers() {
    // The panel tells its own reads where it makes them; any failure that
    // still reaches a handler (from a window it opened, or no read at all) is
    // shown there, never left to the event loop or to the log alone.
    auto rule = [this](QComboBox* c, void (Lumo03Panel::*handler)()) {
        // currentIndexChanged fires on any change of index, whether the user or code makes it. It
        // does not fire when the index stays the same, which is why clearDisplayLumo03 calls the
        // billing rule itself.
        connect(c, &QComboBox::currentIndexChanged, this, protetto(this, handler));
    };
    rule(cmbAvanzamentoLumo03, &Lumo03Panel::cmbAvanzamentoLumo03_Click);
    rule(cmbDestinazioniLumo03, &Lumo03Panel::cmbDestinazioniLumo03_Click);
    rule(cmbDocumentazioneLumo03, &Lumo03Panel::cmbDocumentazioneLumo03_Click);
    rule(cmbRichiedenteLumo03, &Lumo03Panel::cmbRichiedenteLumo03_Click);
    rule(cmbProgrammatoreLumo03, &Lumo03Panel::cmbProgrammatoreLumo03_Click);

    // i is captured by value, so each image passes its own index to imgCmdLumo03_Click.
    for (int i = 0; i < imgCmdLumo03.size(); ++i)
        connect(imgCmdLumo03[i], &CommandImage::clicked, this,
                [this, i] { eseguiProtetto([&] { imgCmdLumo03_Click(i); }); });
    connect(imgCercaLumo03, &CommandImage::clicked, this, protetto(this, &Lumo03Panel::imgCercaLumo03_Click));
    connect(imgChangeProjectLumo03, &CommandImage::clicked, this,
            protetto(this, &Lumo03Panel::imgChangeProjectLumo03_Click));
    connect(lstConsuntivoLumo03, &QTreeWidget::itemDoubleClicked, this,
            protetto(this, &Lumo03Panel::lstConsuntivoLumo03_DblClick));
    // Each named as the user knows it: its tool tip, else the box it serves.
    // `salva`: the command stores into the order's folder (an annotation, a
    // document, a scan), so it acts only on the order the panel read.
    const struct {
        CommandImage* image;
        // The name passed to impedisceComando when it refuses the command.
        const char* nome;
        void (Lumo03Panel::*handler)();
        bool salva;
    } documenti[] = {
        {imgEspandiNoteLumo03, "Annotazioni Interne", &Lumo03Panel::imgEspandiNoteLumo03_Click, true},
        {imgDocumentazione, "Documentazione", &Lumo03Panel::imgDocumentazione_Click, false},
        {imgAllegaDocumentazioneLumo03, "Allega documento", &Lumo03Panel::imgAllegaDocumentazioneLumo03_Click,
         true},
        {imgSfogliaAllegatiLumo03, "Sfoglia allegati", &Lumo03Panel::imgSfogliaAllegatiLumo03_Click, false},
        {imgPrerequisitiLumo03, "Programmi interessati e Prerequisiti",
         &Lumo03Panel::imgPrerequisitiLumo03_Click, false},
        {imgIstruzioniSpedizioneLumo03, "Istruzioni per la spedizione",
         &Lumo03Panel::imgIstruzioniSpedizioneLumo03_Click, false},
        {imgScannerLumo03, "Scansione documento", &Lumo03Panel::imgScannerLumo03_Click, true}};
    // An order not read whole has no documents, prerequisites or shipping
    // instructions to show: empty ones would stand for the stored ones, and
    // what they change would be saved with the order. Each command is refused
    // as not run; nothing was being saved.
    for (const auto& d : documenti)
        connect(d.image, &CommandImage::clicked, this,
                [this, nome = QString::fromUtf8(d.nome), handler = d.handler, salva = d.salva] {
                    // A saving command on an order not read stops at the first test, and
                    // impedisceComando is not consulted. Any other command runs only if
                    // impedisceComando, given its name, lets it through.
                    eseguiProtetto([&] {
                        if ((salva && !ordineLetto()) || m_caricamentoIncompleto.impedisceComando(nome))
                            return;
                        (this->*handler)();
                    });
                });
}

// --- Clear, enable, disable ---

void Lumo03Panel::clearDisplayLumo03() {
    // A cleared panel proposes today as the opening date.
    step([&] { txtDataAperturaLumo03->setText(oggiGGMMAA()); });
    step([&] {
        for (QLineEdit* box : {txtDataAssegnataLumo03, txtDataChiusuraLumo03, txtDataConsegnaLumo03,
                               txtDataFineProgrammazioneLumo03, txtClienteRichiedenteLumo03,
                               txtOreProgrammazionePrevisteLumo03, txtOreDaFatturareLumo03,
                               txtImportoDaFatturareLumo03, txtOreLavorate})
            box->clear();
        lblBarraOperatore->clear();
        txtDescrizioneLumo03->clear();
        txtNoteLumo03->clear();
    });
    step([&] {
        for (QComboBox* c :
             {cmbDestinazioniLumo03, cmbRepartoLumo03, cmbDocumentazioneLumo03, cmbRichiedenteLumo03,
              cmbProgrammatoreLumo03, cmbModuloLumo03, cmbFasciaAssegnataLumo03})
            scegli(c, -1);
        // The codes kept for users the lists no longer offer are dropped. richiedenteDaSalvare,
        // programmatoreDaSalvare and testerDaSalvare then find nothing from an earlier order.
        for (QComboBox* c :
             {cmbDestinazioniLumo03, cmbRichiedenteLumo03, cmbProgrammatoreLumo03, cmbTesterLumo03})
            togliCodiceMemorizzato(c);
        // Holds the stored tester text whose name testerDaSalvare takes; it goes with the tester's
        // stored code.
        m_testMemorizzato.clear();
        // Progress goes back to its first entry, or to no choice when the list is empty.
        scegli(cmbAvanzamentoLumo03, cmbAvanzamentoLumo03->count() > 0 ? 0 : -1);
        scegli(cmbTesterLumo03, -1);
    });
    // A billing list refilled without a choice has not run its rule: the
    // hours and the amount go as for no billing mode.
    step([&] { cmbDestinazioniLumo03_Click(); });
    step([&] {
        // Commands 1 and 5 are enabled again whatever the last order left them as.
        for (int i : {1, 5}) {
            imgCmdLumo03[i]->setEnabled(true);
            lblBottoniLumo03[i]->setEnabled(true);
        }
    });
    step([&] {
        for (QLineEdit* box : {txtDataChiusuraLumo03, txtDataAccettazioneLumo03, txtDataOffertaLumo03})
            box->clear();
        // The offer and acceptance dates read with the last order are forgotten along with their
        // boxes.
        m_dataAccettazioneLetta.clear();
        m_dataOffertaLetta.clear();
        for (QFrame* f :
             {picDataChiusuraLumo03, picDataAccettazioneLumo03, picDataOffertaLumo03, picChangeProgetto})
            f->hide();
    });
    // Prerequisites and shipping instructions return to default-constructed values, so the next
    // order does not carry the last one's.
    PrerequisitiLumo03 = CPrerequisitiLumo03();
    IstruzioniSpedizioniLumo03 = CIstruzioniSpedizioneLumo03();
    // Hidden after the documentation list was cleared: with no kind chosen,
    // cmbDocumentazioneLumo03_Click would have shown it.
    imgDocumentazione->hide();
    testoDocumentazioneODL.clear();
    m_documentazioneNonLetta.azzera();
    // No order: the lists are laid out empty, with no statement to run.
    step([&] { loadLVOreOperatoriLumo03(lstConsuntivoLumo03, lstViewHeadConsuntivoLumo03, QString()); });
}

namespace {

// Enables or disables the editable controls together. The notes box stays disabled and the
// attachments browser enabled either way. The scanner is enabled only when turning on and a
// scanner is available.
void abilita(const Lumo03Panel& p, bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{p.txtDataAperturaLumo03,
                                                      p.txtDataFineProgrammazioneLumo03,
                                                      p.txtDataAssegnataLumo03,
                                                      p.txtDataChiusuraLumo03,
                                                      p.txtDataConsegnaLumo03,
                                                      p.txtDataAccettazioneLumo03,
                                                      p.txtDataOffertaLumo03,
                                                      p.txtClienteRichiedenteLumo03,
                                                      p.txtDescrizioneLumo03,
                                                      p.txtOreProgrammazionePrevisteLumo03,
                                                      p.txtOreDaFatturareLumo03,
                                                      p.txtImportoDaFatturareLumo03,
                                                      p.cmbDestinazioniLumo03,
                                                      p.cmbRepartoLumo03,
                                                      p.cmbDocumentazioneLumo03,
                                                      p.cmbRichiedenteLumo03,
                                                      p.cmbProgrammatoreLumo03,
                                                      p.cmbFasciaAssegnataLumo03,
                                                      p.cmbAvanzamentoLumo03,
                                                      p.cmbModuloLumo03,
                                                      p.cmbTesterLumo03,
                                                      p.imgCmdLumo03[1],
                                                      p.lblBottoniLumo03[1],
                                                      p.imgCmdLumo03[5],
                                                      p.lblBottoniLumo03[5],
                                                      p.imgCmdLumo03[3],
                                                      p.imgCmdLumo03[4],
                                                      p.imgEspandiNoteLumo03,
                                                      p.imgAllegaDocumentazioneLumo03,
                                                      p.imgPrerequisitiLumo03,
                                                      p.imgIstruzioniSpedizioneLumo03})
        w->setEnabled(on);
    // Notes are added only through the shared annotations.
    p.txtNoteLumo03->setEnabled(false);
    // Attachments can be browsed even on a disabled panel.
    p.imgSfogliaAllegatiLumo03->setEnabled(true);
    p.imgScannerLumo03->setEnabled(on && gScannerDisponibile);
}

} // namespace

void Lumo03Panel::enableLumo03() {
    step([&] { abilita(*this, true); });
}

void Lumo03Panel::disableLumo03() {
    step([&] { abilita(*this, false); });
}

// --- The rules of the lists ---

void Lumo03Panel::cmbAvanzamentoLumo03_Click() {
    // The master-list code of the chosen state; C, X, 3 and 4 each show a date pane, and any other
    // code hides all three.
    const QString codice = codiceStato();
    // A date the stored order holds for the state chosen; "" when the order
    // is not stored in that state.
    // Nothing when the order could not be read: today is then no stand-in
    // for a stored date, the box stays empty for the user (told once).
    auto dataMemorizzata = [&](const QString& colonna) -> std::optional<QString> {
        QString data;
        const qint32 numero = wholeNumber(txtIDManualeLumo03->text(), Whole::Cut);
        try {
            RecordSet rs = selectLumo03(-1, numero, false);
            // Only a single matching row gives a date; no row or several rows leave it empty.
            if (rs.recordCount() == 1) {
                rs.moveFirst();
                // The stored date counts only if the stored state equals the state now chosen;
                // otherwise data stays empty.
                if (rs.field(QStringLiteral("Stato")).toString() == codice)
                    data = ggmmaa(rs.field(colonna).toDate());
            }
            rs.close();
        } catch (const VelmaroError& e) {
            // The message names the order number; nullopt tells proponi to leave the box as it is.
            mostraLetturaFallita(QStringLiteral("le date dell'ordine ") + QString::number(numero), e);
            return std::nullopt;
        } catch (const std::exception& e) {
            // Not read either: told, and no date is proposed as stored.
            logErrore();
            mostraErrore(e);
            return std::nullopt;
        }
        return data;
    };
    // Only a stored number brings a date; a new order leaves the box to the user.
    auto proponi = [&](QLineEdit* box, const QString& colonna) {
        // A box that already has text, or a panel with no order number, reads nothing and keeps
        // its text.
        if (!box->text().isEmpty() || txtIDManualeLumo03->text().isEmpty())
            return;
        const std::optional<QString> data = dataMemorizzata(colonna);
        if (!data)
            return;
        box->setText(*data);
        // An empty result, whether from a different stored state or from no stored date, becomes
        // today. An order stored in state 6 switched to C, for example, proposes today as its
        // closing date.
        if (box->text().trimmed().isEmpty())
            box->setText(oggiGGMMAA());
    };
    // Hiding a pane also clears its box, so a date belonging to a state no longer chosen is not
    // kept.
    auto nascondi = [](QLineEdit* box, QFrame* pic) {
        box->clear();
        pic->hide();
    };

    // C and X share the closing pane; X retitles caption 15 as the cancellation date.
    if (codice == QLatin1String("C") || codice == QLatin1String("X")) {
        proponi(txtDataChiusuraLumo03, QStringLiteral("DataStato"));
        picDataChiusuraLumo03->show();
        lblFieldLumo03[15]->setText(codice == QLatin1String("X") ? QStringLiteral("Data Annullamento")
                                                                 : QStringLiteral("Data Chiusura"));
    } else if (codice == QLatin1String("3")) {
        nascondi(txtDataChiusuraLumo03, picDataChiusuraLumo03);
        nascondi(txtDataAccettazioneLumo03, picDataAccettazioneLumo03);
        proponi(txtDataOffertaLumo03, QStringLiteral("DataOfferta"));
        picDataOffertaLumo03->show();
    } else if (codice == QLatin1String("4")) {
        nascondi(txtDataChiusuraLumo03, picDataChiusuraLumo03);
        nascondi(txtDataOffertaLumo03, picDataOffertaLumo03);
        proponi(txtDataAccettazioneLumo03, QStringLiteral("DataAccettazione"));
        picDataAccettazioneLumo03->show();
    } else {
        nascondi(txtDataOffertaLumo03, picDataOffertaLumo03);
        nascondi(txtDataChiusuraLumo03, picDataChiusuraLumo03);
        nascondi(txtDataAccettazioneLumo03, picDataAccettazioneLumo03);
    }
}

void Lumo03Panel::cmbDestinazioniLumo03_Click() {
    auto nascondi = [](QLineEdit* box, QFrame* pic) {
        box->clear();
        pic->hide();
    };
    // Caption 10 names the amount box; it reads Forfait Previsto only for modes P and S.
    QLabel* importo = lblFieldLumo03[10];
    // No mode chosen: all three panes are hidden and their boxes cleared. clearDisplayLumo03 calls
    // this rule to reach that state.
    if (cmbDestinazioniLumo03->currentIndex() < 0) {
        importo->setText(QStringLiteral("Importo da Fatturare"));
        nascondi(txtOreDaFatturareLumo03, picOreDaFatturare);
        nascondi(txtImportoDaFatturareLumo03, picImportoDaFatturare);
        nascondi(txtOreProgrammazionePrevisteLumo03, picOreProgrammazionePreviste);
        return;
    }
    // The mode is the first letter of the chosen item's text.
    const QString codice = cmbDestinazioniLumo03->currentText().left(1);
    // P and S show the flat amount and the planned hours; the hours to bill are hidden and
    // cleared.
    if (codice == QLatin1String("P") || codice == QLatin1String("S")) {
        importo->setText(QStringLiteral("Forfait Previsto"));
        nascondi(txtOreDaFatturareLumo03, picOreDaFatturare);
        picImportoDaFatturare->show();
        picOreProgrammazionePreviste->show();
    } else if (codice == QLatin1String("I") || codice == QLatin1String("G")) {
        nascondi(txtOreDaFatturareLumo03, picOreDaFatturare);
        nascondi(txtImportoDaFatturareLumo03, picImportoDaFatturare);
        picOreProgrammazionePreviste->show();
    } else {
        importo->setText(QStringLiteral("Importo da Fatturare"));
        picOreDaFatturare->show();
        picImportoDaFatturare->show();
        picOreProgrammazionePreviste->show();
        // A billable new order in its first state is up for evaluation.
        if (chiaveOrdine().trimmed().isEmpty() && cmbAvanzamentoLumo03->currentIndex() >= 0 &&
            cmbAvanzamentoLumo03->currentData().toInt() == 1) {
            // Any other letter, F included, shows all three panes. The progress item's data is a
            // 1-based position in gAvanzamentiLumo03, so data 1 is its first entry. Only a new
            // order, one with an empty key, in that first state moves to the state with code 2,
            // and only when the master list has it.
            const int valutazione = getIndiceAvanzamentoLumo03(gAvanzamentiLumo03, QStringLiteral("2"));
            if (valutazione >= 0)
                scegli(cmbAvanzamentoLumo03, valutazione);
        }
        const QString contratto = controlTag(picDestinazioneLumo03);
        // Shown on every change to F, including changes made in code. With a tag of KABC, for
        // example, the message names contract ABC.
        if (codice == QLatin1String("F") && contratto.size() >= 2)
            showMessage(QStringLiteral("Il cliente ha il contratto ") + contratto.mid(1) +
                            QStringLiteral(" ") + QStringLiteral("attivo"),
                        kTitoloVelmaro, MsgIcon::Information);
    }
}

void Lumo03Panel::cmbDocumentazioneLumo03_Click() {
    const QString codice = cmbDocumentazioneLumo03->currentIndex() < 0
                               ? QString()
                               : cmbDocumentazioneLumo03->currentText().left(1);
    // The documentation button is hidden only for kinds * and N. With no kind chosen the code is
    // empty, so the button shows.
    imgDocumentazione->setVisible(codice != QLatin1String("*") && codice != QLatin1String("N"));
}

void Lumo03Panel::cmbRichiedenteLumo03_Click() {
    const COperatore* r = richiedente();
    // Only a new order follows the requester: the programmer with the requester's code is chosen.
    // A stored order keeps its programmer.
    if (!chiaveOrdine().isEmpty() || !r)
        return;
    scegli(cmbProgrammatoreLumo03, getIndiceOperatore(gProgrammatori, r->Codice));
}

void Lumo03Panel::cmbProgrammatoreLumo03_Click() {
    const COperatore* p = programmatoreScelto();
    const QString r = codiceRichiedente();
    if (!p || r.isEmpty())
        return;
    // For any requester but the hot line the slash label is emptied. For the hot line the
    // programmer's name is added only when it differs from the contact, ignoring case and outer
    // spaces: a contact of abc and a programmer ABC leave the label empty.
    if (r != kRichiedenteHotLine) {
        lblBarraOperatore->clear();
        return;
    }
    // The hot line's orders name the programmer beside the customer's contact.
    if (p->nome.toLower().trimmed() != txtClienteRichiedenteLumo03->text().toLower().trimmed())
        lblBarraOperatore->setText(QStringLiteral("/") + p->nome);
    else
        lblBarraOperatore->clear();
}

// --- Helpers ---

QString Lumo03Panel::chiaveOrdine() const {
    return controlTag(txtIDManualeLumo03);
}

void Lumo03Panel::setChiaveOrdine(const QString& chiave) {
    numeroNuovoOrdine.libera();
    setControlTag(txtIDManualeLumo03, chiave);
    // An empty key forgets the read value. Otherwise the number after the key's first character is
    // marked as read: key K42 marks 42.
    if (chiave.isEmpty())
        forgetRead(txtIDManualeLumo03);
    else
        markRead(txtIDManualeLumo03, QString::number(wholeNumber(chiave.mid(1), Whole::Cut)));
}

QString Lumo03Panel::idProgetto() const {
    // Empty when the workspace has no project box.
    return m_workspace.txtIdprogetto ? m_workspace.txtIdprogetto->text() : QString();
}

qint32 Lumo03Panel::idProgettoNumero() const {
    return wholeNumber(idProgetto(), Whole::Cut);
}

namespace {

const COperatore* scelto(const QComboBox* c, const KeyedList<COperatore>& lista) {
    if (c->currentIndex() < 0)
        return nullptr;
    // The item data is a 1-based position in the master list, not the combo's index. Data outside
    // 1 to count, or no choice at all, gives null.
    const int posizione = c->currentData().toInt();
    if (posizione < 1 || posizione > lista.count())
        return nullptr;
    return &lista.item(posizione);
}

} // namespace

const COperatore* Lumo03Panel::richiedente() const {
    return scelto(cmbRichiedenteLumo03, gRichiedentiOdl);
}

const COperatore* Lumo03Panel::programmatoreScelto() const {
    return scelto(cmbProgrammatoreLumo03, gProgrammatori);
}

const COperatore* Lumo03Panel::tester() const {
    return scelto(cmbTesterLumo03, gOperatoriTest);
}

QString Lumo03Panel::codiceRichiedente() const {
    // Falls back to the stored code when the list no longer offers the requester; empty when
    // neither exists.
    const std::optional<COperatore> r = richiedenteDaSalvare();
    return r ? r->Codice : QString();
}

namespace {

// A stored user a list no longer offers, by its stored code alone.
std::optional<COperatore> memorizzato(const QComboBox* c) {
    const QString codice = codiceMemorizzatoScelto(c);
    if (codice.isEmpty())
        return std::nullopt;
    // Only the code is known; the other three fields stay empty.
    return COperatore{codice, QString(), QString(), QString()};
}

std::optional<COperatore> copia(const COperatore* o) {
    return o ? std::optional<COperatore>(*o) : std::nullopt;
}

} // namespace

std::optional<COperatore> Lumo03Panel::richiedenteDaSalvare() const {
    if (const COperatore* r = richiedente())
        return *r;
    return memorizzato(cmbRichiedenteLumo03);
}

std::optional<COperatore> Lumo03Panel::programmatoreDaSalvare(bool conTipo) const {
    if (const COperatore* p = programmatoreOrdine())
        return *p;
    // With conTipo, the name and Tipo come from getOperatoreByCodice. When it finds no user, only
    // the stored code is returned.
    std::optional<COperatore> p = memorizzato(cmbProgrammatoreLumo03);
    if (!p || !conTipo)
        return p;
    // The stored code stays; name and company type as the master lists read them.
    if (const std::optional<COperatore> utente = getOperatoreByCodice(p->Codice)) {
        p->nome = utente->nome;
        p->Tipo = utente->Tipo;
    }
    return p;
}

std::optional<COperatore> Lumo03Panel::testerDaSalvare() const {
    // A tester chosen in the list is copied whole; otherwise the stored code gets the stored text
    // after its first three characters as its name, so SI ABC gives ABC.
    std::optional<COperatore> t = copia(tester());
    if (t)
        return t;
    t = memorizzato(cmbTesterLumo03);
    // The save writes "SI " and the name: the stored text again.
    if (t)
        t->nome = m_testMemorizzato.mid(3);
    return t;
}

QString Lumo03Panel::codiceStato() const {
    if (cmbAvanzamentoLumo03->currentIndex() < 0)
        return QString();
    // The same 1-based scheme as scelto: no choice, or a position outside the master list, gives
    // an empty code.
    const int posizione = cmbAvanzamentoLumo03->currentData().toInt();
    if (posizione < 1 || posizione > gAvanzamentiLumo03.count())
        return QString();
    return gAvanzamentiLumo03.item(posizione).codiceDitta;
}

const COperatore* Lumo03Panel::programmatoreOrdine() const {
    if (const COperatore* p = programmatoreScelto())
        return p;
    const QString chiave = chiaveOrdine();
    const COperatore* r = richiedente();
    // With no programmer chosen, a new order or one whose key starts with R takes the requester as
    // its programmer, but only when gProgrammatori lists the requester's code.
    if ((chiave.isEmpty() || chiave.startsWith(QLatin1Char('R'))) && r && gProgrammatori.contains(r->Codice))
        return &gProgrammatori.item(r->Codice);
    return nullptr;
}

QString Lumo03Panel::clienteRichiedenteSalvato() const {
    QString referente = txtClienteRichiedenteLumo03->text().trimmed();
    const QString barra = lblBarraOperatore->text().trimmed();
    // For the hot line the slash label is appended unless it is empty or a bare slash. A contact
    // ABC with label /XYZ is saved as ABC/XYZ.
    if (codiceRichiedente() == kRichiedenteHotLine && !barra.isEmpty() && barra != QLatin1String("/"))
        referente += barra;
    return referente;
}

void Lumo03Panel::selezionaDocumentazione(const QString& codice) {
    // Only the kinds P, T and N are taken, each by its code wherever the
    // master table lists it.
    int indice = -1;
    if (codice == QLatin1String("P") || codice == QLatin1String("T") || codice == QLatin1String("N")) {
        for (int i = 0; i < cmbDocumentazioneLumo03->count(); ++i) {
            // Matched on the first space-separated word of the item text, so an item starting with
            // "P " matches P. Any other code, or a kind the list lacks, leaves no choice.
            if (cmbDocumentazioneLumo03->itemText(i).section(QLatin1Char(' '), 0, 0) == codice) {
                indice = i;
                break;
            }
        }
    }
    scegli(cmbDocumentazioneLumo03, indice);
}

void Lumo03Panel::mostraReferente(const QString& referente) {
    const QStringList parti = referente.split(QLatin1Char('/'));
    // Splits at each slash: ABC/XYZ puts ABC in the box and /XYZ in the label. A text with no
    // slash fills only the box and empties the label.
    if (parti.size() >= 2) {
        txtClienteRichiedenteLumo03->setText(parti.at(0));
        lblBarraOperatore->setText(QStringLiteral("/") + parti.at(1));
    } else {
        txtClienteRichiedenteLumo03->setText(referente);
        lblBarraOperatore->clear();
    }
}
