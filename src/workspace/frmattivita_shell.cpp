// The workspace as a whole: opening, the project list, tabs, the layout
// shift of small screens, the project commands and closing.

#include "workspace/frmattivita.h"

#include "common/letture.h"
#include "common/numbers.h"
#include "db/masterlists.h"
#include "db/recordqueries.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/combofill.h"
#include "lists/combos.h"
#include "lists/modulelistviews.h"
#include "lists/recordlists.h"
#include "lists/riempimento.h"
#include "output/stampalumo03.h"
#include "workorders/lumo03panel.h"
#include "workspace/attivitapanel.h"
#include "workspace/frmattivita_p.h"
#include "workspace/lumoxlpanel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

using namespace workspace;

namespace {

// Contexts of the log lines: kContextIn while the window opens, kContext for later actions such as
// changing tab.
const QString kContextIn = QStringLiteral("IN -> Attività");
const QString kContext = QStringLiteral("Attività");

// The panel each tab shows.
constexpr int kPanelOfTab[5] = {0, 3, 2, 1, 4};

// The entry of the project list chosen when the list drops down: choosing it
// again changes no index, yet it is a choice, which shows the project again.
class SceltaRipetuta final : public QObject {
  public:
    // The filter watches the popup's container, the view's parent, whose Show marks each
    // drop-down. The combo owns the filter as its QObject parent.
    explicit SceltaRipetuta(QComboBox* combo) : QObject(combo), m_combo(combo) {
        combo->view()->parentWidget()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            m_allApertura = m_combo->currentIndex();
        return QObject::eventFilter(watched, event);
    }
    // Another entry chosen, by the user or the program.
    void cambiata() { m_allApertura = -2; }
    // True for the choice of the entry that was chosen when the list dropped down.
    bool ripetuta(int index) { return std::exchange(m_allApertura, -2) == index; }

  private:
    QComboBox* m_combo;
    int m_allApertura = -2;
};

} // namespace

void frmAttivita::connectHandlers() {
    // Every handler tells its reads' failures; one that still leaves it is
    // shown rather than leave the event.
    auto* sceltaRipetuta = new SceltaRipetuta(cmbProgetti);
    // For a new entry, currentIndexChanged comes before activated and clears the record, so the
    // following activated gets false and the project loads once.
    connect(cmbProgetti, &QComboBox::currentIndexChanged, this, [this, sceltaRipetuta] {
        sceltaRipetuta->cambiata();
        eseguiProtetto([&] { cmbProgetti_Click(); });
    });
    // Loads again only when the entry chosen is the one already selected, which fires no
    // currentIndexChanged.
    connect(cmbProgetti, &QComboBox::activated, this, [this, sceltaRipetuta](int index) {
        if (sceltaRipetuta->ripetuta(index))
            eseguiProtetto([&] { cmbProgetti_Click(); });
    });
    connect(imgCercaProgetto, &CommandImage::clicked, this,
            [this] { eseguiProtetto([&] { imgCercaProgetto_Click(); }); });
    connect(imgEsci, &CommandImage::clicked, this, [this] { eseguiProtetto([&] { imgEsci_Click(); }); });
    closeButtonClicks(imgEsci);
    // Each tab label passes its own index to lblTab_Click.
    for (int i = 0; i < lblTab.size(); ++i)
        connect(lblTab[i], &CommandLabel::clicked, this,
                [this, i] { eseguiProtetto([&] { lblTab_Click(i); }); });
    for (int i = 0; i < imgCmdProgetto.size(); ++i)
        connect(imgCmdProgetto[i], &CommandImage::clicked, this,
                [this, i] { eseguiProtetto([&] { imgCmdProgetto_Click(i); }); });

    // The activity panels wire their own commands; printing is the window's.
    connect(panelConsulenza->imgStampaAttivita, &CommandImage::clicked, this,
            [this] { eseguiProtetto([&] { executeStampaAttivita(); }); });
    connect(panelHotLine->imgStampaAttivita, &CommandImage::clicked, this,
            [this] { eseguiProtetto([&] { executeStampaAttivitaHotLine(); }); });

    // Title picker.
    for (const bool hotLine : {false, true}) {
        AttivitaPanel* pannello = hotLine ? panelHotLine : panelConsulenza;
        connect(pannello->imgSelectDescrizione, &CommandImage::clicked, this, [this, hotLine] {
            eseguiProtetto([&] {
                // The tag "V" marks the title list as shown, so the same button shows it or hides
                // it.
                if (controlTag(lstTitoloAttivita) != QLatin1String("V"))
                    displayElencoTitoliAttivita(hotLine);
                else
                    hideElencoTitoliAttivita();
            });
        });
    }
    connect(lstTitoloAttivita, &QListWidget::itemSelectionChanged, this,
            [this] { eseguiProtetto([&] { lstTitoloAttivita_Click(); }); });

    // Modules panel.
    connect(imgVisualizzaTuttiModuli, &CommandImage::clicked, this, [this] { executeSelezionaModuli(); });
    connect(imgAggiornaModuli, &CommandImage::clicked, this, [this] {
        // The project id is cut to a whole number and written back as text, e.g. " 42" becomes
        // "42".
        executeAggiornaModuli(QString::number(wholeNumber(txtIdprogetto->text(), Whole::CutUnlimited)));
    });
    connect(imgCancellaModuli, &CommandImage::clicked, this, [this] {
        executeCancellaModuli(QString::number(wholeNumber(txtIdprogetto->text(), Whole::CutUnlimited)));
    });
    connect(lstModuliProgetto, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lstModuliProgetto_ItemClick(item); });
}

// --- Opening ---

void frmAttivita::execute(const QString& strIdprogetto, const QString& strIdLumoXL,
                          const QString& strIdLumo03) {
    // Lists first, then the controls, then an empty modules list, and last the mode set by the
    // arguments.
    logLine(QStringLiteral("Load combo"), kContextIn);
    step([&] { loadComboOperatori(panelConsulenza->cmbOperatori, gOperatoriAttivita); });
    step([&] { loadComboOperatori(panelConsulenza->cmbResponsabili, gResponsabiliProgetti); });
    step([&] { loadComboOperatori(panelHotLine->cmbOperatori, gOperatoriAttivita); });
    step([&] { loadComboOperatori(panelHotLine->cmbResponsabili, gResponsabiliProgetti); });
    step([&] { loadComboOperatori(cmbRichiedenti, gResponsabiliLumoXL); });
    step([&] { loadComboOperatori(cmbTecnici, gTecnici); });
    step([&] { loadComboOperatori(cmbRichiedenteLumo03, gRichiedentiOdl); });
    step([&] { loadComboOperatori(cmbProgrammatoreLumo03, gProgrammatori); });
    step([&] { loadComboOperatori(cmbTesterLumo03, gOperatoriTest); });
    step([&] { loadComboAvanzamentoLumo03(cmbAvanzamentoLumo03, gAvanzamentiLumo03); });
    step([&] { loadComboDocumentazione(cmbDocumentazioneLumo03, gTipiDocumentazione); });
    step([&] { loadComboModuli(cmbModuloLumo03); });
    logLine(QStringLiteral("FIne Load combo"), kContextIn);

    step([&] {
        panelConsulenza->imgCercaAttivitaProgetto->show();
        panelConsulenza->imgSelectDescrizione->hide();
        panelHotLine->imgSelectDescrizione->hide();
        imgScannerLumo03->setVisible(gScannerDisponibile);
    });
    // -1 is passed as the project id, since none is chosen yet.
    step([&] { riempiModuliProgetto(lstModuliProgetto, lstHeadModuli, -1); });
    logLine(QStringLiteral("Caricata lista moduli"), kContextIn);

    // The panels tell their reads' failures; one that still leaves them is
    // shown, and the window opens with what was shown.
    eseguiProtetto([&] {
        // A request id wins over a work-order id; with neither, the window opens with no project
        // and every panel disabled.
        if (!strIdLumoXL.isEmpty()) {
            step([&] { panelConsulenza->enableAttivita(); });
            step([&] { enableLumoXL(); });
            step([&] { panelHotLine->enableAttivita(); });
            step([&] { disableLumo03(); });
            step([&] { caricaElencoProgetti(strIdprogetto); });
            step([&] { txtIdManualeLumoXL->setText(strIdLumoXL); });
            step([&] { executeCercaLumoXL(); });
            step([&] { abilitaTabAssistenzaTecnica(); });
        } else if (!strIdLumo03.isEmpty()) {
            step([&] { panelConsulenza->enableAttivita(); });
            step([&] { panelHotLine->enableAttivita(); });
            step([&] { enableLumo03(); });
            step([&] { disableLumoXL(); });
            step([&] { caricaElencoProgetti(strIdprogetto); });
            step([&] { txtIDManualeLumo03->setText(strIdLumo03); });
            step([&] { executeCercaLumo03(); });
            step([&] { abilitaTabLumo03(); });
        } else {
            step([&] { caricaElencoProgetti(QString()); });
            step([&] { panelConsulenza->clearDisplayAttivita(); });
            step([&] { clearDisplayLumoXL(); });
            step([&] { clearDisplayLumo03(); });
            step([&] { panelHotLine->clearDisplayAttivita(); });
            step([&] { panelConsulenza->disableAttivita(); });
            step([&] { disableLumoXL(); });
            step([&] { disableLumo03(); });
            step([&] { panelHotLine->disableAttivita(); });
            step([&] { abilitaTabConsulenza(); });
        }
    });
    logLine(QStringLiteral("PARTE FINALE"), kContextIn);

    // From here a failing step is remembered and logged before the window shows.
    QString pending;
    // Only VelmaroError and std::exception are caught, and a later failure overwrites the message
    // of an earlier one, so only the last is logged.
    const auto remember = [&](auto&& s) {
        try {
            s();
        } catch (const VelmaroError& e) {
            pending = e.description();
        } catch (const std::exception& e) {
            pending = QString::fromLocal8Bit(e.what());
        }
    };
    // Each runs even when the one before it failed.
    remember([&] { showShiftBarOn800x600(); });
    remember([&] { hideElencoTitoliAttivita(); });
    remember([&] { verificaDiritti(); });
    if (!pending.isEmpty())
        logLine(QStringLiteral("ERRORE PRIMA SHOW") + pending, kContextIn);

    // Cleared so a failure before the window shows is not logged again after it.
    pending.clear();
    // While it is up, this is the workspace the other windows reach.
    struct Aperta {
        QPointer<frmAttivita> precedente = s_aperta;
        explicit Aperta(frmAttivita* w) { s_aperta = w; }
        ~Aperta() { s_aperta = precedente; }
    } aperta(this);
    // exec blocks until the window closes.
    remember([&] { exec(); });
    if (!pending.isEmpty())
        logLine(QStringLiteral("ERRORE DOPO SHOW") + pending, kContextIn);
}

// abilitato starts false, so a failed read takes the right away as a "no" does. The new-project
// command is disabled and the open button is relabelled to view.
void frmAttivita::verificaDiritti() {
    bool abilitato = false;
    try {
        abilitato = verificaAbilitazionePc(gIdPc.trimmed(), QStringLiteral("APERTURAPROGETTI"));
    } catch (const VelmaroError& e) {
        // Not read is not "no right": told, and no project is offered for a change.
        mostraLetturaFallita(QStringLiteral("i diritti della postazione ") + gIdPc.trimmed(), e);
    }
    if (!abilitato) {
        imgCmdProgetto[0]->setEnabled(false);
        lblBottoniProgetto[0]->setEnabled(false);
        lblBottoniProgetto[1]->setText(QStringLiteral("Visualizza Progetto"));
    }
}

// Null when no workspace is running exec, or when the one set has been destroyed.
frmAttivita* frmAttivita::aperta() {
    return s_aperta.data();
}

QString frmAttivita::operatoreScelto() const {
    const QComboBox* cmbOperatori = panelConsulenza->cmbOperatori;
    // The item data is a 1-based position in gOperatoriAttivita. With no selection it is taken as
    // 0, which gives "" like any position out of range.
    const int posizione = cmbOperatori->currentIndex() < 0 ? 0 : cmbOperatori->currentData().toInt();
    if (posizione < 1 || posizione > gOperatoriAttivita.count())
        return QString();
    return gOperatoriAttivita.item(posizione).Codice.trimmed();
}

std::optional<QString> frmAttivita::ordineMostrato() const {
    // Only a tag starting with "L" holds an order: "L123" gives the number read back from "123";
    // any other tag gives none.
    const QString chiave = controlTag(txtIDManualeLumo03);
    if (!chiave.startsWith(QLatin1Char('L')))
        return std::nullopt;
    return numberWrittenBack(chiave.mid(1));
}

void frmAttivita::mostraAttivita(qint32 idProgetto, qint32 idAttivita) {
    // The id is written to the field first, so the panel shows it alongside the record it
    // displays.
    panelConsulenza->txtIdattivita->setText(QString::number(idAttivita));
    panelConsulenza->displayAttivita(idProgetto, idAttivita);
}

// --- The project ---

void frmAttivita::cmbProgetti_Click() {
    // Loading a project clears the panels: a record they hold that only the
    // back office has is left only on the user's yes; No keeps the project.
    if (!lasciaPannelli()) {
        // The list shows again the project the panels show.
        const QSignalBlocker quiet(cmbProgetti);
        // The blocker keeps this reset from raising currentIndexChanged and re-entering this
        // handler. An empty id field selects nothing (-1).
        cmbProgetti->setCurrentIndex(
            txtIdprogetto->text().trimmed().isEmpty()
                ? -1
                : getIndiceDaItemData(cmbProgetti, wholeNumber(txtIdprogetto->text(), Whole::Cut)));
        return;
    }
    // With no selection, the project is cleared and every panel is disabled, modules included.
    if (cmbProgetti->currentIndex() < 0) {
        step([&] { clearDisplayProgetto(); });
        step([&] { panelConsulenza->disableAttivita(); });
        step([&] { disableLumoXL(); });
        step([&] { disableLumo03(); });
        step([&] { disableModuli(); });
        step([&] { panelHotLine->disableAttivita(); });
        return;
    }
    step([&] { panelConsulenza->enableAttivita(); });
    step([&] { enableLumoXL(); });
    step([&] { enableLumo03(); });
    step([&] { enableModuli(); });
    step([&] { panelHotLine->enableAttivita(); });
    // The item data holds the project id.
    step([&] { loadProgetto(static_cast<qint32>(cmbProgetti->currentData().toLongLong())); });
    // After the project loads, the work-order panel is set up for a new order.
    step([&] { executeNuovoLumo03(); });
}

// The pickers and description fields go back to the state execute sets, so the next project starts
// with no picker shown.
void frmAttivita::clearDisplayProgetto() {
    txtIdprogetto->clear();
    panelConsulenza->txtIdattivita->clear();
    panelHotLine->txtIdattivita->clear();
    panelConsulenza->imgCercaAttivitaProgetto->show();
    panelConsulenza->imgSelectDescrizione->hide();
    panelHotLine->imgSelectDescrizione->hide();
    panelConsulenza->txtDescrizioneAttivita->setEnabled(true);
    panelHotLine->txtDescrizioneAttivita->setEnabled(true);
    riempiModuliProgetto(lstModuliProgetto, lstHeadModuli, -1);
    panelConsulenza->clearDisplayAttivita();
    clearDisplayLumoXL();
    // The request read is the project's: none is left for a command to act on.
    lumoXL->lasciaRichiesta();
    clearDisplayLumo03();
    panelHotLine->clearDisplayAttivita();
    // Nothing of the records shown passes into a new one of another project.
    panelConsulenza->lasciaProgetto();
    panelHotLine->lasciaProgetto();
}

// --- Tabs ---

void frmAttivita::lblTab_Click(int index) {
    // Indexes outside the labels are ignored.
    if (index < 0 || index >= lblTab.size())
        return;
    logLine(lblTab[index]->text().toUpper(), kContext);
    step([&] { hideElencoTitoliAttivita(); });
    // Tab numbers run in label order; kPanelOfTab turns them into panel numbers.
    switch (index) {
    case 0:
        abilitaTabConsulenza();
        break;
    case 1:
        abilitaTabAssistenzaTecnica();
        break;
    case 2:
        abilitaTabLumo03();
        break;
    case 3:
        abilitaTabModuli();
        break;
    case 4:
        abilitaTabHotLine();
        break;
    }
}

// tab indexes kPanelOfTab unchecked, so it must be 0 to 4; tab 1 shows picCampi[3]. Each label and
// panel is set in its own step, so one failure leaves the others updated.
void frmAttivita::showTab(int tab) {
    for (int i = 0; i < lblTab.size(); ++i) {
        step([&] {
            QPalette p = lblTab[i]->palette();
            p.setColor(QPalette::WindowText, i == tab ? kLabelColour : palette().color(QPalette::Dark));
            lblTab[i]->setPalette(p);
        });
    }
    for (int i = 0; i < picCampi.size(); ++i)
        step([&] { picCampi[i]->setVisible(i == kPanelOfTab[tab]); });
}

void frmAttivita::abilitaTabConsulenza() {
    showTab(0);
    step([&] { panelHotLine->resetContaMinuti(); });
    update();
}

void frmAttivita::abilitaTabAssistenzaTecnica() {
    showTab(1);
    update();
}

void frmAttivita::abilitaTabLumo03() {
    showTab(2);
    step([&] { panelHotLine->resetContaMinuti(); });
    update();
}

void frmAttivita::abilitaTabModuli() {
    showTab(3);
    step([&] { panelHotLine->resetContaMinuti(); });
    update();
}

// The minutes of the hot-line count only while a project is shown.
void frmAttivita::abilitaTabHotLine() {
    showTab(4);
    step([&] {
        if (!txtIdprogetto->text().trimmed().isEmpty())
            panelHotLine->startContaMinuti();
        else
            panelHotLine->resetContaMinuti();
    });
    update();
}

// --- Project commands ---

void frmAttivita::imgCmdProgetto_Click(int index) {
    // Index 0 opens a new project, 1 opens the shown one, 2 prints it, and 3 shows its contract's
    // sections.
    switch (index) {
    case 0:
        // The workspace is cleared after the new project.
        if (!lasciaPannelli())
            return;
        entryProgetti.open(QString());
        clearDisplayProgetto();
        // No project shown, so no order either: its number goes with the rest.
        panelLumo03->lasciaOrdine();
        caricaElencoProgetti(QStringLiteral("####"));
        break;
    case 1:
        // readNumber above 0 means an empty or zero id opens nothing.
        if (readNumber(txtIdprogetto->text()) > 0)
            entryProgetti.open(txtIdprogetto->text());
        break;
    case 2:
        executeStampaProgetto();
        break;
    case 3:
        if (readNumber(txtIdprogetto->text()) > 0) {
            // No company means the project is no longer stored or the read failed and was told;
            // nothing opens. Otherwise the sections open for today's date, e.g. "05/03/2024".
            const std::optional<QString> ditta = dittaDelProgetto(txtIdprogetto->text());
            if (!ditta)
                return;
            entrySezioniContrattoVisualizza.open(
                *ditta, hostInfo().now().date().toString(QStringLiteral("dd/MM/yyyy")));
        }
        break;
    default:
        break;
    }
}

void frmAttivita::imgCercaProgetto_Click() {
    // Only a positive number reloads the list with it chosen; otherwise the hot-line minute count
    // is reset.
    const QString scelto = entryCercaProgetti.open().value;
    if (readNumber(scelto) > 0)
        caricaElencoProgetti(scelto);
    else
        panelHotLine->resetContaMinuti();
}

void frmAttivita::visualizzaSituazioneContrattuale(const QString& /*parDitta*/) {}

// --- Closing ---

void frmAttivita::imgEsci_Click() {
    // Esci and the window's cross alike.
    if (!lasciaPannelli())
        return;
    executeChiudi();
}

// && stops at the first panel that is not left, so the later panels are not asked. The order is
// consulting, request, hot line, then work order.
bool frmAttivita::lasciaPannelli() {
    return panelConsulenza->lasciaRegistrazione() && lumoXL->lasciaRegistrazione() &&
           panelHotLine->lasciaRegistrazione() && panelLumo03->lasciaRecordSospeso();
}

void frmAttivita::executeChiudi() {
    // The unload steps run before the dialog closes with Accepted.
    Form_QueryUnload();
    closeWith(Accepted);
}

void frmAttivita::Form_QueryUnload() {
    // What fails is shown, and the rest still runs: the window closes after it.
    eseguiProtetto([&] { panelHotLine->stopContaMinuti(); });
    eseguiProtetto([&] { entryReportUnload.open(); });
}

// --- Printing ---

void frmAttivita::executeStampaProgetto() {
    // The second argument tells whether a project is selected in the list.
    entryStampaProgetto.open(txtIdprogetto->text(), cmbProgetti->currentIndex() >= 0);
}

void frmAttivita::executeStampaAttivita() {
    const QLineEdit* txtIdattivita = panelConsulenza->txtIdattivita;
    // Prints only when both the project and the activity read as non-zero numbers.
    if (readNumber(txtIdprogetto->text()) != 0 && readNumber(txtIdattivita->text()) != 0)
        entryStampaAttivita.open(QString::number(wholeNumber(txtIdprogetto->text(), Whole::CutUnlimited)),
                                 QString::number(wholeNumber(txtIdattivita->text(), Whole::CutUnlimited)));
}

void frmAttivita::executeStampaAttivitaHotLine() {
    const QLineEdit* txtIdAttivitaHotLine = panelHotLine->txtIdattivita;
    if (readNumber(txtIdprogetto->text()) != 0 && readNumber(txtIdAttivitaHotLine->text()) != 0)
        entryStampaAttivitaHotLine.open(
            QString::number(wholeNumber(txtIdprogetto->text(), Whole::CutUnlimited)),
            QString::number(wholeNumber(txtIdAttivitaHotLine->text(), Whole::CutUnlimited)));
}

// The work-order sheet and pages read the order the panel shows.
void frmAttivita::executeStampaLumo03() {
    ::executeStampaLumo03(panelLumo03->ordineDaStampare());
}

void frmAttivita::executeStampaLumo03ReportManager(bool silentMode) {
    ::executeStampaLumo03ReportManager(panelLumo03->ordineDaStampare(), silentMode);
}

// --- Modules panel: enabling ---

void frmAttivita::enableModuli() {
    // Only the view-all and update commands are switched here; imgCancellaModuli is not.
    imgVisualizzaTuttiModuli->setEnabled(true);
    imgAggiornaModuli->setEnabled(true);
}

void frmAttivita::disableModuli() {
    imgVisualizzaTuttiModuli->setEnabled(false);
    imgAggiornaModuli->setEnabled(false);
}

// --- Request panel (workspace/lumoxlpanel.h) ---

void frmAttivita::clearDisplayLumoXL() {
    // These forward to the request panel; enable and disable also repaint the window.
    lumoXL->clearDisplayLumoXL();
}

void frmAttivita::enableLumoXL() {
    lumoXL->enableLumoXL();
    update();
}

void frmAttivita::disableLumoXL() {
    lumoXL->disableLumoXL();
    update();
}

void frmAttivita::executeCercaLumoXL() {
    lumoXL->executeCercaLumoXL();
}

void frmAttivita::executeCancellaLumoXL() {
    lumoXL->executeCancellaLumoXL();
}

// --- Work-order panel: what the rest of the window needs of it ---

void frmAttivita::clearDisplayLumo03() {
    // These forward to the work-order panel.
    panelLumo03->clearDisplayLumo03();
}

void frmAttivita::enableLumo03() {
    panelLumo03->enableLumo03();
}

void frmAttivita::disableLumo03() {
    panelLumo03->disableLumo03();
}

void frmAttivita::executeNuovoLumo03() {
    panelLumo03->executeNuovoLumo03();
}

void frmAttivita::executeCercaLumo03() {
    panelLumo03->executeCercaLumo03();
}

void frmAttivita::displayLumo03(qint32 idProgetto, qint32 idLumo03) {
    panelLumo03->displayLumo03(idProgetto, idLumo03);
}

void frmAttivita::executeAggiornaLumo03(FunzioneGestionale cobFunction,
                                        salvalumo03::StatoElaborazione& statusElab) {
    panelLumo03->executeAggiornaLumo03(cobFunction, statusElab);
}

void frmAttivita::executeCancellaLumo03() {
    panelLumo03->executeCancellaLumo03();
}

void frmAttivita::caricaElencoProgetti(const QString& scelto) {
    // riempiOMostra tells a failed fill under the label "l'elenco dei progetti".
    riempiOMostra(QStringLiteral("l'elenco dei progetti"), [&] { loadComboProgetti(cmbProgetti, scelto); });
}
