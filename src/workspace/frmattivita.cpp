// The workspace window's controls and where they stand (twips, as drawn).

#include "workspace/frmattivita.h"

#include "forms/fieldwidgets.h"
#include "lists/combos.h"
#include "workorders/lumo03panel.h"
#include "workspace/lumoxlpanel.h"
#include "workspace/salvaattivita.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr int kWindowWidth = 13845;
constexpr int kWindowHeight = 8040;
constexpr int kPanelTop = 1170;
constexpr int kPanelHeight = 6840;

} // namespace

using workspace::GenereAttivita;

frmAttivita::frmAttivita(QWidget* parent)
    : DialogFrame(QStringLiteral("frmAttivita"), QStringLiteral("ATTIVITA"), {kWindowWidth, kWindowHeight},
                  parent) {
    buildWindow();
    buildPannelloAttivita(GenereAttivita::Consulenza);
    buildModuli();
    buildLumo03();
    buildLumoXL();
    buildPannelloAttivita(GenereAttivita::HotLine);
    installFieldInput();
    connectHandlers();
    // The fields that follow a list's choice start as its empty choice says.
    cmbExtraFatturazione_Click();
    cmbExtraFatturazioneHotLine_Click();
    cmbStato_Click();
    cmbStatoHotLine_Click();
}

frmAttivita::~frmAttivita() = default;

void frmAttivita::buildWindow() {
    // The project list across the top.
    picProgetto = makePane(QStringLiteral("picProgetto"), this, twipsRect(0, 0, 12795, 735));
    lblProgettiEsistenti = makeFieldCaption(QStringLiteral("lblProgettiEsistenti"),
                                            QStringLiteral("Archivio Progetti"), picProgetto, 120, 60);
    cmbProgetti = makeCombo(QStringLiteral("cmbProgetti"), picProgetto, 120, 300, 11700);
    imgCercaProgetto = makeCommandImage(QStringLiteral("imgCercaProgetto"), picProgetto, 12000, 200,
                                        commandIcon(QStyle::SP_FileDialogContentsView));
    // The loaded project's id: every panel reads it, the user never sees it.
    picIdProgetto = makePane(QStringLiteral("picIdProgetto"), picProgetto, twipsRect(9000, 0, 2400, 700));
    makeFieldCaption(QStringLiteral("lblIdProgetto"), QStringLiteral("Id Progetto"), picIdProgetto, 60, 30);
    txtIdprogetto = makeTextBox(QStringLiteral("txtIdprogetto"), picIdProgetto, 60, 300, 1500);
    txtIdprogetto->setEnabled(false);
    picIdProgetto->hide();

    // The tabs.
    picTabs = makePane(QStringLiteral("picTabs"), this, twipsRect(0, 765, 12795, 375));
    const char* captions[] = {"Consulenza", "Assistenza Tecnica", "Ordini di Lavoro", "Moduli", "Hot Line"};
    for (int i = 0; i < 5; ++i) {
        auto* tab = new CommandLabel(QStringLiteral("lblTab(%1)").arg(i), picTabs);
        tab->setText(QString::fromUtf8(captions[i]));
        tab->setGeometry(twipsRect(120 + i * 2520, 45, 2400, 285));
        tab->setAlignment(Qt::AlignCenter);
        QFont bold = titleLabelFont();
        tab->setFont(bold);
        tab->setAutoFillBackground(true);
        QPalette p = tab->palette();
        p.setColor(QPalette::Window, kBandColour);
        p.setColor(QPalette::WindowText, palette().color(QPalette::Dark));
        tab->setPalette(p);
        tab->setCursor(Qt::PointingHandCursor);
        lblTab.append(tab);
    }

    // The five panels, one place under the tabs.
    for (int i = 0; i < 5; ++i) {
        const int width = i == 0 ? 12705 : 12735;
        QFrame* panel = makePane(QStringLiteral("picCampi(%1)").arg(i), this,
                                 twipsRect(0, kPanelTop, width, kPanelHeight));
        panel->hide();
        picCampi.append(panel);
    }

    // The command column.
    picBottoniProgetto =
        makeButtonColumn(twipsRect(12840, 0, 975, kWindowHeight), QStringLiteral("picBottoniProgetto"));
    imgEsci = addCommand(QStringLiteral("imgEsci"), 240, 120, commandIcon(QStyle::SP_DialogCloseButton));
    lblBtnEsci = addCommandCaption(QStringLiteral("lblBtnEsci"), QStringLiteral("Esci"), 570);
    const char* commands[] = {"Nuovo Progetto", "Modifica Progetto", "Stampa Progetto",
                              "Situazione Contrattuale"};
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton,
                                               QStyle::SP_DialogSaveButton, QStyle::SP_FileDialogInfoView};
    for (int i = 0; i < 4; ++i) {
        const int top = 1200 + i * 1080;
        imgCmdProgetto.append(
            addCommand(QStringLiteral("imgCmdProgetto(%1)").arg(i), 240, top, commandIcon(pictures[i])));
        lblBottoniProgetto.append(addCommandCaption(QStringLiteral("lblBottoniProgetto(%1)").arg(i),
                                                    QString::fromUtf8(commands[i]), top + 450));
    }

    // The bar that shifts the layout on 800 x 600 screens: a quarter of the
    // panels' width brings their right part and the command column into view.
    // The taller window of such a screen starts at its top edge.
    makeShiftBar(8040, 13815);
    QList<QWidget*> shifted{picTabs, picProgetto};
    for (QFrame* panel : std::as_const(picCampi))
        shifted << panel;
    setShiftedPanes(shifted, qRound(picCampi[0]->width() / 4.0));
    setTopOn800x600(TopOn800x600::ScreenEdge);

    // The preset titles, kept out of view until a picker shows them.
    lstTitoloAttivita =
        makeListBox(QStringLiteral("lstTitoloAttivita"), this, twipsRect(0, 9000, 8775, 1950));
    setControlTag(lstTitoloAttivita, QString());
}

// The consulting panel and its hot-line twin: one set of controls, named and
// placed by the kind. The hot line adds the call's duration; its state can be
// chosen, while the consulting state comes from the time sheets.
void frmAttivita::buildPannelloAttivita(GenereAttivita genere) {
    const bool hl = genere == GenereAttivita::HotLine;
    QFrame* p = picCampi[hl ? 4 : 0];
    if (!hl) {
        lblFieldAttivita.resize(28);
        lblBottoniAttivita.resize(15);
    }
    const int base = hl ? 14 : 0; // first caption of the panel
    auto caption = [&](int index, const QString& text, QWidget* parent, int x, int y) {
        lblFieldAttivita[base + index] =
            makeFieldCaption(QStringLiteral("lblFieldAttivita(%1)").arg(base + index), text, parent, x, y);
    };
    auto name = [hl](const char* consulenza, const char* hotLine) {
        return QString::fromLatin1(hl ? hotLine : consulenza);
    };
    const QStringList tipi = {QStringLiteral("Consulenza"), QStringLiteral("Commerciale"),
                              QStringLiteral("Prova"), QStringLiteral("Sviluppo"), QStringLiteral("Tecnica")};

    caption(0, hl ? QStringLiteral("N° Hot Line") : QStringLiteral("N° Consulenze"), p, 120, 120);
    QLineEdit*& numero = hl ? txtIdAttivitaHotLine : txtIdattivita;
    numero = makeTextBox(name("txtIdattivita", "txtIdAttivitaHotLine"), p, 120, 360, 1215);
    numero->setEnabled(false);
    (hl ? imgCercaAttivitaProgettoHotline : imgCercaAttivitaProgetto) =
        makeCommandImage(name("imgCercaAttivitaProgetto", "imgCercaAttivitaProgettoHotline"), p, 1395, 315,
                         commandIcon(QStyle::SP_FileDialogContentsView));
    caption(1, hl ? QStringLiteral("Data Chiusura") : QStringLiteral("Data Apertura"), p, 1920, 120);
    (hl ? txtDataStatoHotLine : txtDataStato) =
        makeTextBox(name("txtDataStato", "txtDataStatoHotLine"), p, 1920, 360, 1215);

    QFrame*& strip = hl ? picDescrizioneAttivitaHotLine : picDescrizioneAttivita;
    strip = makePane(name("picDescrizioneAttivita", "picDescrizioneAttivitaHotLine"), p,
                     twipsRect(3360, 120, 9225, 600));
    caption(2, QStringLiteral("Titolo Attività"), strip, 0, 0);
    (hl ? txtDescrizioneAttivitaHotline : txtDescrizioneAttivita) =
        makeTextBox(name("txtDescrizioneAttivita", "txtDescrizioneAttivitaHotline"), strip, 0, 240, 8775);
    (hl ? imgSelectDescrizioneHotLine : imgSelectDescrizione) =
        makeCommandImage(name("imgSelectDescrizione", "imgSelectDescrizioneHotLine"), strip, 8820, 195,
                         commandIcon(QStyle::SP_ArrowDown));

    caption(3, QStringLiteral("Descrizione Attività"), p, 120, 840);
    (hl ? txtNoteHotLine : txtNote) =
        makeMultiLineBox(name("txtNote", "txtNoteHotLine"), p, twipsRect(120, 1080, 8415, 1800));
    (hl ? imgEspandiNoteAttivitaHotLine : imgEspandiNotaAttivita) =
        makeCommandImage(name("imgEspandiNotaAttivita", "imgEspandiNoteAttivitaHotLine"), p, 8595, 1080,
                         commandIcon(QStyle::SP_FileDialogDetailedView));

    caption(4, QStringLiteral("Tipo Attività"), p, 9120, 840);
    QComboBox*& tipo = hl ? cmbTipoAttivitaHotLine : cmbTipoAttivita;
    tipo = makeCombo(name("cmbTipoAttivita", "cmbTipoAttivitaHotLine"), p, 9120, 1080, 3465);
    tipo->addItems(tipi);
    tipo->setCurrentIndex(-1);
    caption(5, QStringLiteral("Modalità Fatturazione"), p, 9120, 1440);
    (hl ? cmbExtraFatturazioneHotLine : cmbExtraFatturazione) =
        makeCombo(name("cmbExtraFatturazione", "cmbExtraFatturazioneHotLine"), p, 9120, 1680, 3465);
    QFrame*& picOre = hl ? picOrePrevisteHotLine : picOrePreviste;
    picOre = makePane(name("picOrePreviste", "picOrePrevisteHotLine"), p, twipsRect(9120, 2040, 1680, 600));
    caption(6, QStringLiteral("Ore Previste"), picOre, 0, 0);
    (hl ? txtOrePrevisteHotLine : txtOrePreviste) =
        makeTextBox(name("txtOrePreviste", "txtOrePrevisteHotLine"), picOre, 0, 240, 1215);
    QFrame*& picForfait = hl ? picForfaitPrevistoHotLine : picForfaitPrevisto;
    picForfait = makePane(name("picForfaitPrevisto", "picForfaitPrevistoHotLine"), p,
                          twipsRect(10905, 2040, 1680, 600));
    caption(7, QStringLiteral("Forfait Previsto"), picForfait, 0, 0);
    (hl ? txtForfaitPrevistoHotLine : txtForfaitPrevisto) =
        makeTextBox(name("txtForfaitPrevisto", "txtForfaitPrevistoHotLine"), picForfait, 0, 240, 1680);

    caption(8, QStringLiteral("Responsabile"), p, 120, 3000);
    (hl ? cmbResponsabiliHotLine : cmbResponsabili) =
        makeCombo(name("cmbResponsabili", "cmbResponsabiliHotLine"), p, 120, 3240, 3000);
    caption(9, QStringLiteral("Operatore"), p, 3240, 3000);
    (hl ? cmbOperatoriHotLine : cmbOperatori) =
        makeCombo(name("cmbOperatori", "cmbOperatoriHotLine"), p, 3240, 3240, 3000);
    caption(10, QStringLiteral("Stato"), p, 6360, 3000);
    QComboBox*& stato = hl ? cmbStatoHotLine : cmbStato;
    stato = makeCombo(name("cmbStato", "cmbStatoHotLine"), p, 6360, 3240, 2175);
    stato->addItems({QStringLiteral("A Aperto"), QStringLiteral("C Chiuso")});
    stato->setCurrentIndex(-1);
    // The consulting state comes from the time sheets: shown and saved, never chosen here.
    if (!hl)
        stato->setEnabled(false);

    caption(11, QStringLiteral("Data Assegnazione"), p, 120, 3720);
    (hl ? txtDataAssegnataHotLine : txtDataAssegnataAttivita) =
        makeTextBox(name("txtDataAssegnataAttivita", "txtDataAssegnataHotLine"), p, 120, 3960, 1215);
    caption(12, QStringLiteral("Fascia Assegnata"), p, 1920, 3720);
    QComboBox*& fascia = hl ? cmbFasciaAssegnataHotLine : cmbFasciaAssegnataAttivita;
    fascia = makeCombo(name("cmbFasciaAssegnataAttivita", "cmbFasciaAssegnataHotLine"), p, 1920, 3960, 1800);
    fascia->addItems({QStringLiteral("Mattino"), QStringLiteral("Pomeriggio")});
    fascia->setCurrentIndex(-1);
    caption(13, QStringLiteral("Data Consegna"), p, 3840, 3720);
    (hl ? txtDataConsegnaHotLine : txtDataConsegna) =
        makeTextBox(name("txtDataConsegna", "txtDataConsegnaHotLine"), p, 3840, 3960, 1215);

    if (hl) {
        // The call's duration: the stopwatch, or the time typed.
        QFrame* crono = makePane(QStringLiteral("picCronoHL"), p, twipsRect(8700, 2760, 3885, 735));
        crono->setFrameShape(QFrame::Box);
        makeFieldCaption(QStringLiteral("lblDurataHL"), QStringLiteral("Durata:"), crono, 120, 90);
        lblCronoHL = new QLabel(QStringLiteral("00:00:00"), crono);
        lblCronoHL->setObjectName(QStringLiteral("lblCronoHL"));
        lblCronoHL->setFont(titleLabelFont());
        lblCronoHL->setGeometry(twipsRect(1080, 45, 1800, 300));
        txtCronoManuale = makeTextBox(QStringLiteral("txtCronoManuale"), crono, 120, 375, 855);
        makeFieldCaption(QStringLiteral("lblCronoManuale"), QStringLiteral("(hh:mm)"), crono, 1080, 420);
        makeFieldCaption(QStringLiteral("lblDataMandatinoHotline"),
                         QStringLiteral("Il mandatino verrà inserito in data"), p, 8700, 3600);
        txtDataMandatinoHotline = makeTextBox(QStringLiteral("txtDataMandatinoHotline"), p, 8700, 3840, 1215);
        contaMinuti = new QTimer(this);
        contaMinuti->setObjectName(QStringLiteral("contaMinuti"));
        contaMinuti->setInterval(1000);
        setControlTag(contaMinuti, QStringLiteral("00:00:00"));
    }

    (hl ? lstViewHeadConsuntivoHotLine : lstViewHeadConsuntivoAttivita) =
        makeHoursList(name("lstViewHeadConsuntivoAttivita", "lstViewHeadConsuntivoHotLine"), p,
                      twipsRect(120, 4440, 5400, 285));
    (hl ? lstConsuntivoHotLine : lstConsuntivoAttivita) = makeHoursList(
        name("lstConsuntivoAttivita", "lstConsuntivoHotLine"), p, twipsRect(120, 4725, 5400, 1935));

    // The commands in a row; the hot line has no time-sheet button and starts one place later.
    struct Comando {
        CommandImage** image;
        const char* consulenza;
        const char* hotLine;
        QStyle::StandardPixmap picture;
        const char* caption;
    };
    const Comando comandi[] = {
        {hl ? &imgNuovaAttivitaHotLine : &imgNuovaAttivita, "imgNuovaAttivita", "imgNuovaAttivitaHotLine",
         QStyle::SP_FileIcon, "Nuova Attività"},
        {hl ? &imgAggiornaAttivitaHotLine : &imgAggiornaAttivita, "imgAggiornaAttivita",
         "imgAggiornaAttivitaHotLine", QStyle::SP_DialogSaveButton, "Aggiorna Attività"},
        {hl ? &imgStampaAttivitaHotLine : &imgStampaAttivita, "imgStampaAttivita", "imgStampaAttivitaHotLine",
         QStyle::SP_FileDialogDetailedView, "Stampa Attivtà"},
        {hl ? &imgCancellaAttivitaHotLine : &imgCancellaAttivita, "imgCancellaAttivita",
         "imgCancellaAttivitaHotLine", QStyle::SP_TrashIcon, "Cancella Attività"},
        {&imgNuovoMandatoAttivita, "imgNuovoMandatoAttivita", nullptr, QStyle::SP_FileDialogNewFolder,
         "Crea Nuovo Mandato"},
    };
    const int primo = hl ? 1 : 0;
    const int etichette = hl ? 11 : 0;
    for (int i = 0; i < 5; ++i) {
        const Comando& c = comandi[i];
        if (hl && !c.hotLine)
            continue;
        *c.image =
            makeCaptionedCommand(name(c.consulenza, c.hotLine), p, 6360 + (i + primo) * 1260, 4560,
                                 commandIcon(c.picture), QString::fromUtf8(c.caption),
                                 QStringLiteral("lblBottoniAttivita"), lblBottoniAttivita, etichette + i);
    }
}

void frmAttivita::buildModuli() {
    QFrame* p = picCampi[1];
    lstHeadModuli = makeHoursList(QStringLiteral("lstHeadModuli"), p, twipsRect(120, 120, 11055, 285));
    lstModuliProgetto =
        makeHoursList(QStringLiteral("lstModuliProgetto"), p, twipsRect(120, 405, 11055, 6300));
    const QString captions = QStringLiteral("lblBottoniMouli");
    imgVisualizzaTuttiModuli = makeCaptionedCommand(
        QStringLiteral("imgVisualizzaTuttiModuli"), p, 11820, 120, commandIcon(QStyle::SP_FileDialogListView),
        QStringLiteral("Visualizza tutti"), captions, lblBottoniMouli, 0);
    imgAggiornaModuli = makeCaptionedCommand(QStringLiteral("imgAggiornaModuli"), p, 11820, 1200,
                                             commandIcon(QStyle::SP_DialogSaveButton),
                                             QStringLiteral("Aggiorna Moduli"), captions, lblBottoniMouli, 1);
    imgCancellaModuli = makeCaptionedCommand(QStringLiteral("imgCancellaModuli"), p, 11820, 2280,
                                             commandIcon(QStyle::SP_TrashIcon),
                                             QStringLiteral("Cancella Moduli"), captions, lblBottoniMouli, 2);
    for (QLabel* l : lblBottoniMouli)
        l->setGeometry(twipsRect(11500, l->y() * kTwipsPerPixel, 1230, 420));
}

void frmAttivita::buildLumo03() {
    // The work-order panel builds its own controls in its frame; the window
    // keeps the ones it fills and reads itself.
    panelLumo03 = new Lumo03Panel(picCampi[2], {txtIdprogetto, cmbProgetti});
    txtIDManualeLumo03 = panelLumo03->txtIDManualeLumo03;
    picDestinazioneLumo03 = panelLumo03->picDestinazioneLumo03;
    cmbDestinazioniLumo03 = panelLumo03->cmbDestinazioniLumo03;
    cmbRichiedenteLumo03 = panelLumo03->cmbRichiedenteLumo03;
    cmbProgrammatoreLumo03 = panelLumo03->cmbProgrammatoreLumo03;
    cmbTesterLumo03 = panelLumo03->cmbTesterLumo03;
    cmbAvanzamentoLumo03 = panelLumo03->cmbAvanzamentoLumo03;
    cmbDocumentazioneLumo03 = panelLumo03->cmbDocumentazioneLumo03;
    cmbModuloLumo03 = panelLumo03->cmbModuloLumo03;
    imgScannerLumo03 = panelLumo03->imgScannerLumo03;
}

void frmAttivita::buildLumoXL() {
    lumoXL = new LumoXLPanel(picCampi[3],
                             {[this] { return txtIdprogetto->text(); },
                              [this] { return cmbProgetti->currentIndex() >= 0; },
                              [this](qint32 idProgetto) {
                                  cmbProgetti->setCurrentIndex(getIndiceDaItemData(cmbProgetti, idProgetto));
                              }});
    txtIdManualeLumoXL = lumoXL->txtIdManualeLumoXL;
    cmbRichiedenti = lumoXL->cmbRichiedenti;
    cmbTecnici = lumoXL->cmbTecnici;
    cmbTipoTariffa = lumoXL->cmbTipoTariffa;
    imgNuovoMandatoLumoXL = lumoXL->imgNuovoMandatoLumoXL;
    for (int i = 0; i < lumoXL->lblBottoniAttivita.size(); ++i) {
        if (lumoXL->lblBottoniAttivita[i])
            lblBottoniAttivita[i] = lumoXL->lblBottoniAttivita[i];
    }
}
