// The workspace window's controls and where they stand (twips, as drawn).

#include "workspace/frmattivita.h"

#include "lists/combos.h"
#include "workorders/lumo03panel.h"
#include "workspace/lumoxlpanel.h"
#include "workspace/workspacewidgets.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr int kWindowWidth = 13845;
constexpr int kWindowHeight = 8040;
constexpr int kPanelTop = 1170;
constexpr int kPanelHeight = 6840;

QIcon icon(QWidget* w, QStyle::StandardPixmap which) {
    return w->style()->standardIcon(which);
}

// A panel's command: the image and its caption under it.
CommandImage* panelButton(QWidget* parent, const QString& name, int x, int y, const QIcon& image,
                          const QString& labelName, const QString& caption, QVector<QLabel*>& labels,
                          int labelIndex) {
    CommandImage* img = makeCommandImage(name, parent, x, y, image);
    QLabel* lbl = makeButtonCaption(labelName.arg(labelIndex), caption, parent, x - 420, y + 450, 1230);
    if (labels.size() <= labelIndex)
        labels.resize(labelIndex + 1);
    labels[labelIndex] = lbl;
    return img;
}

} // namespace

frmAttivita::frmAttivita(QWidget* parent)
    : FixedDialog(QStringLiteral("frmAttivita"), QStringLiteral("ATTIVITA"), {kWindowWidth, kWindowHeight},
                  parent) {
    buildWindow();
    buildConsulenza();
    buildModuli();
    buildLumo03();
    buildLumoXL();
    buildHotLine();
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
    lblProgettiEsistenti =
        makeLabel(QStringLiteral("lblProgettiEsistenti"), QStringLiteral("Archivio Progetti"), picProgetto,
                  120, 60, smallBoldLabelFont());
    cmbProgetti = makeCombo(QStringLiteral("cmbProgetti"), picProgetto, 120, 300, 11700);
    imgCercaProgetto = makeCommandImage(QStringLiteral("imgCercaProgetto"), picProgetto, 12000, 200,
                                        icon(this, QStyle::SP_FileDialogContentsView));
    // The loaded project's id: every panel reads it, the user never sees it.
    picIdProgetto = makePane(QStringLiteral("picIdProgetto"), picProgetto, twipsRect(9000, 0, 2400, 700));
    makeLabel(QStringLiteral("lblIdProgetto"), QStringLiteral("Id Progetto"), picIdProgetto, 60, 30,
              smallBoldLabelFont());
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
        p.setColor(QPalette::Window, kTabBackground);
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
        makePane(QStringLiteral("picBottoniProgetto"), this, twipsRect(12840, 0, 975, kWindowHeight));
    imgEsci = makeCommandImage(QStringLiteral("imgEsci"), picBottoniProgetto, 240, 120,
                               icon(this, QStyle::SP_DialogCloseButton));
    lblBtnEsci = makeButtonCaption(QStringLiteral("lblBtnEsci"), QStringLiteral("Esci"), picBottoniProgetto,
                                   0, 570, 975);
    const char* commands[] = {"Nuovo Progetto", "Modifica Progetto", "Stampa Progetto",
                              "Situazione Contrattuale"};
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton,
                                               QStyle::SP_DialogSaveButton, QStyle::SP_FileDialogInfoView};
    for (int i = 0; i < 4; ++i) {
        const int top = 1200 + i * 1080;
        imgCmdProgetto.append(makeCommandImage(QStringLiteral("imgCmdProgetto(%1)").arg(i),
                                               picBottoniProgetto, 240, top, icon(this, pictures[i])));
        lblBottoniProgetto.append(makeButtonCaption(QStringLiteral("lblBottoniProgetto(%1)").arg(i),
                                                    QString::fromUtf8(commands[i]), picBottoniProgetto, 0,
                                                    top + 450, 975));
    }

    // The bar that shifts the layout on 800 x 600 screens.
    hScrollShiftForm = new QScrollBar(Qt::Horizontal, this);
    hScrollShiftForm->setObjectName(QStringLiteral("hScrollShiftForm"));
    hScrollShiftForm->setGeometry(twipsRect(0, 8040, 13815, 255));
    hScrollShiftForm->setRange(0, 1);
    hScrollShiftForm->setPageStep(1);
    hScrollShiftForm->hide();

    // The preset titles, kept out of view until a picker shows them.
    lstTitoloAttivita = new QListWidget(this);
    lstTitoloAttivita->setObjectName(QStringLiteral("lstTitoloAttivita"));
    lstTitoloAttivita->setFont(textBoxFont());
    lstTitoloAttivita->setGeometry(twipsRect(0, 9000, 8775, 1950));
    setControlTag(lstTitoloAttivita, QString());
}

void frmAttivita::buildConsulenza() {
    QFrame* p = picCampi[0];
    lblFieldAttivita.resize(28);
    lblBottoniAttivita.resize(15);
    auto caption = [&](int index, const QString& text, QWidget* parent, int x, int y) {
        lblFieldAttivita[index] =
            makeFieldCaption(QStringLiteral("lblFieldAttivita(%1)").arg(index), text, parent, x, y);
    };

    caption(0, QStringLiteral("N° Consulenze"), p, 120, 120);
    txtIdattivita = makeTextBox(QStringLiteral("txtIdattivita"), p, 120, 360, 1215);
    txtIdattivita->setEnabled(false);
    imgCercaAttivitaProgetto = makeCommandImage(QStringLiteral("imgCercaAttivitaProgetto"), p, 1395, 315,
                                                icon(this, QStyle::SP_FileDialogContentsView));
    caption(1, QStringLiteral("Data Apertura"), p, 1920, 120);
    txtDataStato = makeTextBox(QStringLiteral("txtDataStato"), p, 1920, 360, 1215);

    picDescrizioneAttivita =
        makePane(QStringLiteral("picDescrizioneAttivita"), p, twipsRect(3360, 120, 9225, 600));
    caption(2, QStringLiteral("Titolo Attività"), picDescrizioneAttivita, 0, 0);
    txtDescrizioneAttivita =
        makeTextBox(QStringLiteral("txtDescrizioneAttivita"), picDescrizioneAttivita, 0, 240, 8775);
    imgSelectDescrizione = makeCommandImage(QStringLiteral("imgSelectDescrizione"), picDescrizioneAttivita,
                                            8820, 195, icon(this, QStyle::SP_ArrowDown));

    caption(3, QStringLiteral("Descrizione Attività"), p, 120, 840);
    txtNote = makeMultiLineBox(QStringLiteral("txtNote"), p, twipsRect(120, 1080, 8415, 1800));
    imgEspandiNotaAttivita = makeCommandImage(QStringLiteral("imgEspandiNotaAttivita"), p, 8595, 1080,
                                              icon(this, QStyle::SP_FileDialogDetailedView));

    caption(4, QStringLiteral("Tipo Attività"), p, 9120, 840);
    cmbTipoAttivita = makeCombo(QStringLiteral("cmbTipoAttivita"), p, 9120, 1080, 3465);
    caption(5, QStringLiteral("Modalità Fatturazione"), p, 9120, 1440);
    cmbExtraFatturazione = makeCombo(QStringLiteral("cmbExtraFatturazione"), p, 9120, 1680, 3465);
    picOrePreviste = makePane(QStringLiteral("picOrePreviste"), p, twipsRect(9120, 2040, 1680, 600));
    caption(6, QStringLiteral("Ore Previste"), picOrePreviste, 0, 0);
    txtOrePreviste = makeTextBox(QStringLiteral("txtOrePreviste"), picOrePreviste, 0, 240, 1215);
    picForfaitPrevisto = makePane(QStringLiteral("picForfaitPrevisto"), p, twipsRect(10905, 2040, 1680, 600));
    caption(7, QStringLiteral("Forfait Previsto"), picForfaitPrevisto, 0, 0);
    txtForfaitPrevisto = makeTextBox(QStringLiteral("txtForfaitPrevisto"), picForfaitPrevisto, 0, 240, 1680);

    caption(8, QStringLiteral("Responsabile"), p, 120, 3000);
    cmbResponsabili = makeCombo(QStringLiteral("cmbResponsabili"), p, 120, 3240, 3000);
    caption(9, QStringLiteral("Operatore"), p, 3240, 3000);
    cmbOperatori = makeCombo(QStringLiteral("cmbOperatori"), p, 3240, 3240, 3000);
    caption(10, QStringLiteral("Stato"), p, 6360, 3000);
    cmbStato = makeCombo(QStringLiteral("cmbStato"), p, 6360, 3240, 2175);
    cmbStato->addItems({QStringLiteral("A Aperto"), QStringLiteral("C Chiuso")});
    cmbStato->setCurrentIndex(-1);
    // The state comes from the time sheets: shown and saved, never chosen here.
    cmbStato->setEnabled(false);

    caption(11, QStringLiteral("Data Assegnazione"), p, 120, 3720);
    txtDataAssegnataAttivita = makeTextBox(QStringLiteral("txtDataAssegnataAttivita"), p, 120, 3960, 1215);
    caption(12, QStringLiteral("Fascia Assegnata"), p, 1920, 3720);
    cmbFasciaAssegnataAttivita = makeCombo(QStringLiteral("cmbFasciaAssegnataAttivita"), p, 1920, 3960, 1800);
    cmbFasciaAssegnataAttivita->addItems({QStringLiteral("Mattino"), QStringLiteral("Pomeriggio")});
    cmbFasciaAssegnataAttivita->setCurrentIndex(-1);
    caption(13, QStringLiteral("Data Consegna"), p, 3840, 3720);
    txtDataConsegna = makeTextBox(QStringLiteral("txtDataConsegna"), p, 3840, 3960, 1215);

    cmbTipoAttivita->addItems({QStringLiteral("Consulenza"), QStringLiteral("Commerciale"),
                               QStringLiteral("Prova"), QStringLiteral("Sviluppo"),
                               QStringLiteral("Tecnica")});
    cmbTipoAttivita->setCurrentIndex(-1);

    lstViewHeadConsuntivoAttivita =
        makeHoursList(QStringLiteral("lstViewHeadConsuntivoAttivita"), p, twipsRect(120, 4440, 5400, 285));
    lstConsuntivoAttivita =
        makeHoursList(QStringLiteral("lstConsuntivoAttivita"), p, twipsRect(120, 4725, 5400, 1935));

    imgNuovaAttivita = panelButton(p, QStringLiteral("imgNuovaAttivita"), 6360, 4560,
                                   icon(this, QStyle::SP_FileIcon), QStringLiteral("lblBottoniAttivita(%1)"),
                                   QStringLiteral("Nuova Attività"), lblBottoniAttivita, 0);
    imgAggiornaAttivita = panelButton(
        p, QStringLiteral("imgAggiornaAttivita"), 7620, 4560, icon(this, QStyle::SP_DialogSaveButton),
        QStringLiteral("lblBottoniAttivita(%1)"), QStringLiteral("Aggiorna Attività"), lblBottoniAttivita, 1);
    imgStampaAttivita = panelButton(
        p, QStringLiteral("imgStampaAttivita"), 8880, 4560, icon(this, QStyle::SP_FileDialogDetailedView),
        QStringLiteral("lblBottoniAttivita(%1)"), QStringLiteral("Stampa Attivtà"), lblBottoniAttivita, 2);
    imgCancellaAttivita = panelButton(
        p, QStringLiteral("imgCancellaAttivita"), 10140, 4560, icon(this, QStyle::SP_TrashIcon),
        QStringLiteral("lblBottoniAttivita(%1)"), QStringLiteral("Cancella Attività"), lblBottoniAttivita, 3);
    imgNuovoMandatoAttivita =
        panelButton(p, QStringLiteral("imgNuovoMandatoAttivita"), 11400, 4560,
                    icon(this, QStyle::SP_FileDialogNewFolder), QStringLiteral("lblBottoniAttivita(%1)"),
                    QStringLiteral("Crea Nuovo Mandato"), lblBottoniAttivita, 4);
}

void frmAttivita::buildModuli() {
    QFrame* p = picCampi[1];
    lstHeadModuli = makeHoursList(QStringLiteral("lstHeadModuli"), p, twipsRect(120, 120, 11055, 285));
    lstModuliProgetto =
        makeHoursList(QStringLiteral("lstModuliProgetto"), p, twipsRect(120, 405, 11055, 6300));
    imgVisualizzaTuttiModuli = panelButton(
        p, QStringLiteral("imgVisualizzaTuttiModuli"), 11820, 120, icon(this, QStyle::SP_FileDialogListView),
        QStringLiteral("lblBottoniMouli(%1)"), QStringLiteral("Visualizza tutti"), lblBottoniMouli, 0);
    imgAggiornaModuli = panelButton(
        p, QStringLiteral("imgAggiornaModuli"), 11820, 1200, icon(this, QStyle::SP_DialogSaveButton),
        QStringLiteral("lblBottoniMouli(%1)"), QStringLiteral("Aggiorna Moduli"), lblBottoniMouli, 1);
    imgCancellaModuli = panelButton(p, QStringLiteral("imgCancellaModuli"), 11820, 2280,
                                    icon(this, QStyle::SP_TrashIcon), QStringLiteral("lblBottoniMouli(%1)"),
                                    QStringLiteral("Cancella Moduli"), lblBottoniMouli, 2);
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

void frmAttivita::buildHotLine() {
    QFrame* p = picCampi[4];
    auto caption = [&](int index, const QString& text, QWidget* parent, int x, int y) {
        lblFieldAttivita[index] =
            makeFieldCaption(QStringLiteral("lblFieldAttivita(%1)").arg(index), text, parent, x, y);
    };

    caption(14, QStringLiteral("N° Hot Line"), p, 120, 120);
    txtIdAttivitaHotLine = makeTextBox(QStringLiteral("txtIdAttivitaHotLine"), p, 120, 360, 1215);
    txtIdAttivitaHotLine->setEnabled(false);
    imgCercaAttivitaProgettoHotline =
        makeCommandImage(QStringLiteral("imgCercaAttivitaProgettoHotline"), p, 1395, 315,
                         icon(this, QStyle::SP_FileDialogContentsView));
    caption(15, QStringLiteral("Data Chiusura"), p, 1920, 120);
    txtDataStatoHotLine = makeTextBox(QStringLiteral("txtDataStatoHotLine"), p, 1920, 360, 1215);

    picDescrizioneAttivitaHotLine =
        makePane(QStringLiteral("picDescrizioneAttivitaHotLine"), p, twipsRect(3360, 120, 9225, 600));
    caption(16, QStringLiteral("Titolo Attività"), picDescrizioneAttivitaHotLine, 0, 0);
    txtDescrizioneAttivitaHotline = makeTextBox(QStringLiteral("txtDescrizioneAttivitaHotline"),
                                                picDescrizioneAttivitaHotLine, 0, 240, 8775);
    imgSelectDescrizioneHotLine =
        makeCommandImage(QStringLiteral("imgSelectDescrizioneHotLine"), picDescrizioneAttivitaHotLine, 8820,
                         195, icon(this, QStyle::SP_ArrowDown));

    caption(17, QStringLiteral("Descrizione Attività"), p, 120, 840);
    txtNoteHotLine = makeMultiLineBox(QStringLiteral("txtNoteHotLine"), p, twipsRect(120, 1080, 8415, 1800));
    imgEspandiNoteAttivitaHotLine = makeCommandImage(QStringLiteral("imgEspandiNoteAttivitaHotLine"), p, 8595,
                                                     1080, icon(this, QStyle::SP_FileDialogDetailedView));

    caption(18, QStringLiteral("Tipo Attività"), p, 9120, 840);
    cmbTipoAttivitaHotLine = makeCombo(QStringLiteral("cmbTipoAttivitaHotLine"), p, 9120, 1080, 3465);
    cmbTipoAttivitaHotLine->addItems({QStringLiteral("Consulenza"), QStringLiteral("Commerciale"),
                                      QStringLiteral("Prova"), QStringLiteral("Sviluppo"),
                                      QStringLiteral("Tecnica")});
    cmbTipoAttivitaHotLine->setCurrentIndex(-1);
    caption(19, QStringLiteral("Modalità Fatturazione"), p, 9120, 1440);
    cmbExtraFatturazioneHotLine =
        makeCombo(QStringLiteral("cmbExtraFatturazioneHotLine"), p, 9120, 1680, 3465);
    picOrePrevisteHotLine =
        makePane(QStringLiteral("picOrePrevisteHotLine"), p, twipsRect(9120, 2040, 1680, 600));
    caption(20, QStringLiteral("Ore Previste"), picOrePrevisteHotLine, 0, 0);
    txtOrePrevisteHotLine =
        makeTextBox(QStringLiteral("txtOrePrevisteHotLine"), picOrePrevisteHotLine, 0, 240, 1215);
    picForfaitPrevistoHotLine =
        makePane(QStringLiteral("picForfaitPrevistoHotLine"), p, twipsRect(10905, 2040, 1680, 600));
    caption(21, QStringLiteral("Forfait Previsto"), picForfaitPrevistoHotLine, 0, 0);
    txtForfaitPrevistoHotLine =
        makeTextBox(QStringLiteral("txtForfaitPrevistoHotLine"), picForfaitPrevistoHotLine, 0, 240, 1680);

    caption(22, QStringLiteral("Responsabile"), p, 120, 3000);
    cmbResponsabiliHotLine = makeCombo(QStringLiteral("cmbResponsabiliHotLine"), p, 120, 3240, 3000);
    caption(23, QStringLiteral("Operatore"), p, 3240, 3000);
    cmbOperatoriHotLine = makeCombo(QStringLiteral("cmbOperatoriHotLine"), p, 3240, 3240, 3000);
    caption(24, QStringLiteral("Stato"), p, 6360, 3000);
    cmbStatoHotLine = makeCombo(QStringLiteral("cmbStatoHotLine"), p, 6360, 3240, 2175);
    cmbStatoHotLine->addItems({QStringLiteral("A Aperto"), QStringLiteral("C Chiuso")});
    cmbStatoHotLine->setCurrentIndex(-1);

    caption(25, QStringLiteral("Data Assegnazione"), p, 120, 3720);
    txtDataAssegnataHotLine = makeTextBox(QStringLiteral("txtDataAssegnataHotLine"), p, 120, 3960, 1215);
    caption(26, QStringLiteral("Fascia Assegnata"), p, 1920, 3720);
    cmbFasciaAssegnataHotLine = makeCombo(QStringLiteral("cmbFasciaAssegnataHotLine"), p, 1920, 3960, 1800);
    cmbFasciaAssegnataHotLine->addItems({QStringLiteral("Mattino"), QStringLiteral("Pomeriggio")});
    cmbFasciaAssegnataHotLine->setCurrentIndex(-1);
    caption(27, QStringLiteral("Data Consegna"), p, 3840, 3720);
    txtDataConsegnaHotLine = makeTextBox(QStringLiteral("txtDataConsegnaHotLine"), p, 3840, 3960, 1215);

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

    lstViewHeadConsuntivoHotLine =
        makeHoursList(QStringLiteral("lstViewHeadConsuntivoHotLine"), p, twipsRect(120, 4440, 5400, 285));
    lstConsuntivoHotLine =
        makeHoursList(QStringLiteral("lstConsuntivoHotLine"), p, twipsRect(120, 4725, 5400, 1935));

    imgNuovaAttivitaHotLine = panelButton(
        p, QStringLiteral("imgNuovaAttivitaHotLine"), 7620, 4560, icon(this, QStyle::SP_FileIcon),
        QStringLiteral("lblBottoniAttivita(%1)"), QStringLiteral("Nuova Attività"), lblBottoniAttivita, 11);
    imgAggiornaAttivitaHotLine =
        panelButton(p, QStringLiteral("imgAggiornaAttivitaHotLine"), 8880, 4560,
                    icon(this, QStyle::SP_DialogSaveButton), QStringLiteral("lblBottoniAttivita(%1)"),
                    QStringLiteral("Aggiorna Attività"), lblBottoniAttivita, 12);
    imgStampaAttivitaHotLine =
        panelButton(p, QStringLiteral("imgStampaAttivitaHotLine"), 10140, 4560,
                    icon(this, QStyle::SP_FileDialogDetailedView), QStringLiteral("lblBottoniAttivita(%1)"),
                    QStringLiteral("Stampa Attivtà"), lblBottoniAttivita, 13);
    imgCancellaAttivitaHotLine =
        panelButton(p, QStringLiteral("imgCancellaAttivitaHotLine"), 11400, 4560,
                    icon(this, QStyle::SP_TrashIcon), QStringLiteral("lblBottoniAttivita(%1)"),
                    QStringLiteral("Cancella Attività"), lblBottoniAttivita, 14);
}
