// The workspace window's controls and where they stand (twips, as drawn).

#include "workspace/frmattivita.h"

#include "forms/fieldwidgets.h"
#include "lists/combos.h"
#include "workorders/lumo03panel.h"
#include "workspace/attivitapanel.h"
#include "workspace/lumoxlpanel.h"
#include "workspace/salvaattivita.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTreeWidget>

namespace {

// Window size in twips.
constexpr int kWindowWidth = 13845;
constexpr int kWindowHeight = 8040;
// The panels start 30 twips under the tab strip: 765 + 375 = 1140, then 1170. 1170 + 6840 = 8010,
// which fits inside the 8040-twip window.
constexpr int kPanelTop = 1170;
constexpr int kPanelHeight = 6840;

} // namespace

using workspace::GenereAttivita;

frmAttivita::frmAttivita(QWidget* parent)
    : DialogFrame(QStringLiteral("frmAttivita"), QStringLiteral("ATTIVITA"), {kWindowWidth, kWindowHeight},
                  parent) {
    // buildWindow must run first. It creates picCampi, txtIdprogetto and lstTitoloAttivita, and
    // sizes the caption arrays that the later builders index into. The field input and the
    // handlers are installed last, after every panel exists.
    buildWindow();
    panelConsulenza = buildPannelloAttivita(0);
    buildModuli();
    buildLumo03();
    buildLumoXL();
    // The hot-line panel goes in picCampi[4]. Its captions start at slot 14 of lblFieldAttivita
    // and slot 11 of lblBottoniAttivita, so they do not overwrite the consulting panel's.
    panelHotLine = buildPannelloAttivita(4);
    installFieldInput();
    connectHandlers();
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
    // Caption order matches the tab indices that lblTab_Click receives.
    const char* captions[] = {"Consulenza", "Assistenza Tecnica", "Ordini di Lavoro", "Moduli", "Hot Line"};
    for (int i = 0; i < 5; ++i) {
        auto* tab = new CommandLabel(QStringLiteral("lblTab(%1)").arg(i), picTabs);
        tab->setText(QString::fromUtf8(captions[i]));
        // Tabs are 2400 twips wide and step by 2520. Tab 4 starts at 120 + 4 × 2520 = 10200 and
        // ends at 12600, inside the 12795-twip strip.
        tab->setGeometry(twipsRect(120 + i * 2520, 45, 2400, 285));
        tab->setAlignment(Qt::AlignCenter);
        QFont bold = titleLabelFont();
        tab->setFont(bold);
        // Without autofill the label would not paint the band colour set below.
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
        // Panel 0 is 30 twips narrower than the other four.
        const int width = i == 0 ? 12705 : 12735;
        QFrame* panel = makePane(QStringLiteral("picCampi(%1)").arg(i), this,
                                 twipsRect(0, kPanelTop, width, kPanelHeight));
        // Every panel starts hidden; showing one is left to the tab handling.
        panel->hide();
        picCampi.append(panel);
    }

    // The command column.
    picBottoniProgetto =
        makeButtonColumn(twipsRect(12840, 0, 975, kWindowHeight), QStringLiteral("picBottoniProgetto"));
    // The exit command sits at the top of the column, with its caption 450 twips under it at 570.
    imgEsci = addCommand(QStringLiteral("imgEsci"), 240, 120, commandIcon(QStyle::SP_DialogCloseButton));
    lblBtnEsci = addCommandCaption(QStringLiteral("lblBtnEsci"), QStringLiteral("Esci"), 570);
    const char* commands[] = {"Nuovo Progetto", "Modifica Progetto", "Stampa Progetto",
                              "Situazione Contrattuale"};
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton,
                                               QStyle::SP_DialogSaveButton, QStyle::SP_FileDialogInfoView};
    for (int i = 0; i < 4; ++i) {
        // The commands step by 1080 twips from 1200, each caption 450 below its command. Command 3
        // lands at 1200 + 3 × 1080 = 4440, with its caption at 4890.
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
    // The shift is a quarter of panel 0's width in pixels, taken after the geometry above is set.
    // For example, a width of 848 px shifts by 212.
    setShiftedPanes(shifted, qRound(picCampi[0]->width() / 4.0));
    setTopOn800x600(TopOn800x600::ScreenEdge);

    // The preset titles, kept out of view until a picker shows them.
    lstTitoloAttivita =
        makeListBox(QStringLiteral("lstTitoloAttivita"), this, twipsRect(0, 9000, 8775, 1950));
    // An empty tag marks the list as not shown; displayElencoTitoliAttivita sets "V".
    setControlTag(lstTitoloAttivita, QString());

    // The caption arrays the panels fill.
    lblFieldAttivita.resize(28);
    lblBottoniAttivita.resize(15);
}

// The consulting or hot-line panel in the frame of its tab, its captions in
// the window's arrays.
AttivitaPanel* frmAttivita::buildPannelloAttivita(int tab) {
    // The context lambda captures this, so it reads m_progettoNonLetto when it is called, not as
    // it stood during construction.
    auto* panel =
        new AttivitaPanel(tab == 4 ? GenereAttivita::HotLine : GenereAttivita::Consulenza, picCampi[tab],
                          {txtIdprogetto, lstTitoloAttivita, [this] { return m_progettoNonLetto; }});
    for (int i = 0; i < panel->lblFieldAttivita.size(); ++i) {
        // Only non-null slots are copied. Panels that share the arrays fill separate slots and
        // never clear each other's.
        if (panel->lblFieldAttivita[i])
            lblFieldAttivita[i] = panel->lblFieldAttivita[i];
    }
    for (int i = 0; i < panel->lblBottoniAttivita.size(); ++i) {
        if (panel->lblBottoniAttivita[i])
            lblBottoniAttivita[i] = panel->lblBottoniAttivita[i];
    }
    return panel;
}

void frmAttivita::buildModuli() {
    QFrame* p = picCampi[1];
    // The header row is 285 twips tall, so the body list starts right under it at 120 + 285 = 405.
    lstHeadModuli = makeHoursList(QStringLiteral("lstHeadModuli"), p, twipsRect(120, 120, 11055, 285));
    lstModuliProgetto =
        makeHoursList(QStringLiteral("lstModuliProgetto"), p, twipsRect(120, 405, 11055, 6300));
    // Every command's caption goes into lblBottoniMouli under this name, at slots 0 to 2.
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
    // The window keeps these pointers; the controls stay children of the panel's frame.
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
    // Each callback reads or changes the window when it is called: the id box's text, whether a
    // project is chosen, choosing a project by its id, and the not-read state.
    lumoXL = new LumoXLPanel(picCampi[3],
                             {[this] { return txtIdprogetto->text(); },
                              [this] { return cmbProgetti->currentIndex() >= 0; },
                              [this](qint32 idProgetto) {
                                  // Finds the project list's row whose item data equals idProgetto
                                  // and selects it.
                                  cmbProgetti->setCurrentIndex(getIndiceDaItemData(cmbProgetti, idProgetto));
                              },
                              [this] { return m_progettoNonLetto; }});
    txtIdManualeLumoXL = lumoXL->txtIdManualeLumoXL;
    cmbRichiedenti = lumoXL->cmbRichiedenti;
    cmbTecnici = lumoXL->cmbTecnici;
    cmbTipoTariffa = lumoXL->cmbTipoTariffa;
    imgNuovoMandatoLumoXL = lumoXL->imgNuovoMandatoLumoXL;
    // Copies only the caption slots the request panel filled, slot 10 by the header, without
    // clearing the others.
    for (int i = 0; i < lumoXL->lblBottoniAttivita.size(); ++i) {
        if (lumoXL->lblBottoniAttivita[i])
            lblBottoniAttivita[i] = lumoXL->lblBottoniAttivita[i];
    }
}
