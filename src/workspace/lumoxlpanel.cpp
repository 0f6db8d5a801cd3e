// The request panel: its fields and where they stand (twips), the key rules
// of its boxes, and the display, checks, save, finder, deletion and pickers
// of technical-assistance requests.

#include "workspace/lumoxlpanel.h"

#include "backoffice/callframe.h"
#include "backoffice/conferme.h"
#include "backoffice/richieste.h"
#include "common/errorbox.h"
#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "db/columnlimits.h"
#include "db/lumoxldb.h"
#include "db/recordqueries.h"
#include "forms/esitocancellazione.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/combofill.h"
#include "lists/combos.h"
#include "lists/contracts.h"
#include "lists/lookups.h"
#include "workspace/attivitavalori.h"
#include "workspace/frmattivita_p.h"
#include "workspace/lumoxlregole.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QVariantMap>
#include <optional>

using namespace workspace;

namespace {

// A strip holding one captioned box, shown or hidden as a whole.
QFrame* strip(const QString& name, QWidget* parent, int x, int y, int width, const QString& caption,
              const QString& labelName, QLabel** label, const QString& boxName, QLineEdit** box) {
    // Each strip is 600 twips high: its caption at the top and, 240 twips down, a box as wide as
    // the strip.
    QFrame* pane = makePane(name, parent, twipsRect(x, y, width, 600));
    QLabel* l = makeFieldCaption(labelName, caption, pane, 0, 0);
    // Callers that do not need the caption later pass nullptr and keep none.
    if (label)
        *label = l;
    *box = makeTextBox(boxName, pane, 0, 240, width);
    return pane;
}

QString codiceUtente(const KeyedList<COperatore>& utenti, const QComboBox* combo) {
    // The code of the user chosen in the combo, without surrounding spaces.
    return codiceOperatoreScelto(utenti, combo).trimmed();
}

} // namespace

// The panel is a child of its frame, so it goes with the frame; the widgets must exist before key
// rules and handlers are attached to them, hence the order of the three calls.
LumoXLPanel::LumoXLPanel(QFrame* frame, LumoXLWorkspace workspace)
    : QObject(frame), picCampi(frame), m_workspace(std::move(workspace)) {
    build();
    installFieldInput();
    connectHandlers();
}

void LumoXLPanel::build() {
    QFrame* p = picCampi;

    makeFieldCaption(QStringLiteral("lblNumeroLumoXL"), QStringLiteral("N° Richiesta"), p, 120, 120);
    txtIdManualeLumoXL = makeTextBox(QStringLiteral("txtIdManualeLumoXL"), p, 120, 360, 1215);
    // No request is held at the start: the number box's key is empty and no read number is
    // remembered.
    segnaRichiesta(QString());
    imgCercaLumoXL = makeCommandImage(QStringLiteral("imgCercaLumoXL"), p, 1395, 315,
                                      commandIcon(QStyle::SP_FileDialogContentsView));
    makeFieldCaption(QStringLiteral("lblDataAperturaLumoXL"), QStringLiteral("Data Apertura"), p, 1920, 120);
    txtDataApertura = makeTextBox(QStringLiteral("txtDataApertura"), p, 1920, 360, 1215);
    makeFieldCaption(QStringLiteral("lblClienteRichiedente"), QStringLiteral("Referente"), p, 3360, 120);
    txtClienteRichiedente = makeTextBox(QStringLiteral("txtClienteRichiedente"), p, 3360, 360, 2880);
    makeFieldCaption(QStringLiteral("lblRifChiamataCliente"), QStringLiteral("Riferimento del Cliente"), p,
                     6360, 120);
    txtRifChiamataCliente = makeTextBox(QStringLiteral("txtRifChiamataCliente"), p, 6360, 360, 2640);
    makeFieldCaption(QStringLiteral("lblStatoLumoXl"), QStringLiteral("Stato"), p, 9120, 120);
    cmbStatoLumoXl = makeCombo(QStringLiteral("cmbStatoLumoXl"), p, 9120, 360, 1680);
    cmbStatoLumoXl->addItems(
        {QStringLiteral("A Aperto"), QStringLiteral("C Chiuso"), QStringLiteral("L Lavoro")});
    // Index -1: no state chosen until a request is shown or the panel is cleared.
    cmbStatoLumoXl->setCurrentIndex(-1);
    // The state changes through the technicians' time sheets only.
    cmbStatoLumoXl->setEnabled(false);
    makeFieldCaption(QStringLiteral("lblDataChiusuraLumoXL"), QStringLiteral("Data Chiusura"), p, 10905, 120);
    txtDataChiusuraLumoXL = makeTextBox(QStringLiteral("txtDataChiusuraLumoXL"), p, 10905, 360, 1215);

    makeFieldCaption(QStringLiteral("lblDescrizioneLumoXL"), QStringLiteral("Descrizione Richiesta"), p, 120,
                     840);
    txtDescrizioneLumoXL =
        makeMultiLineBox(QStringLiteral("txtDescrizioneLumoXL"), p, twipsRect(120, 1080, 8415, 960));
    makeFieldCaption(QStringLiteral("lblDescrizioneProdotto"), QStringLiteral("Descrizione Hardware"), p, 120,
                     2160);
    txtDescrizioneProdotto = makeTextBox(QStringLiteral("txtDescrizioneProdotto"), p, 120, 2400, 8415);
    makeFieldCaption(QStringLiteral("lblNoteLumoXL"), QStringLiteral("Annotazioni Interne"), p, 120, 2880);
    txtNoteLumoXL = makeMultiLineBox(QStringLiteral("txtNoteLumoXL"), p, twipsRect(120, 3120, 8415, 1200));
    imgEspandiNoteLumoXL = makeCommandImage(QStringLiteral("imgEspandiNoteLumoXL"), p, 8595, 3120,
                                            commandIcon(QStyle::SP_FileDialogDetailedView));
    // Both long texts wrap at the box's width, so no horizontal scroll bar is needed.
    for (QPlainTextEdit* box : {txtDescrizioneLumoXL, txtNoteLumoXL}) {
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    makeFieldCaption(QStringLiteral("lblCausaleSezioneContratto"), QStringLiteral("Causale"), p, 9120, 840);
    txtCausaleSezioneContratto =
        makeTextBox(QStringLiteral("txtCausaleSezioneContratto"), p, 9120, 1080, 3000);
    // Filled only by the reason picker and the display.
    txtCausaleSezioneContratto->setEnabled(false);
    imgSelectCausale = makeCommandImage(QStringLiteral("imgSelectCausale"), p, 12180, 1035,
                                        commandIcon(QStyle::SP_ArrowDown));

    makeFieldCaption(QStringLiteral("lblTipoTariffa"), QStringLiteral("Modalità Fatturazione"), p, 9120,
                     1560);
    cmbTipoTariffa = makeCombo(QStringLiteral("cmbTipoTariffa"), p, 9120, 1800, 3450);
    // The agreed amount and the planned flat amount share one place.
    picImportoAlternativo =
        strip(QStringLiteral("picImportoAlternativo"), p, 9120, 2160, 1680,
              QStringLiteral("Costo Orario Concordato"), QStringLiteral("lblImportoAlternativo"),
              &lblImportoAlternativo, QStringLiteral("txtImportoAlternativo"), &txtImportoAlternativo);
    picForfaitPrevistoLumoXL =
        strip(QStringLiteral("picForfaitPrevistoLumoXL"), p, 9120, 2160, 1680,
              QStringLiteral("Forfait Previsto"), QStringLiteral("lblForfaitPrevistoLumoXL"), nullptr,
              QStringLiteral("txtForfaitPrevistoLumoXL"), &txtForfaitPrevistoLumoXL);
    picOrePrevisteLumoXL = strip(QStringLiteral("picOrePrevisteLumoXL"), p, 10905, 2160, 1665,
                                 QStringLiteral("Ore Previste"), QStringLiteral("lblOrePrevisteLumoXL"),
                                 nullptr, QStringLiteral("txtOrePrevisteLumoXL"), &txtOrePrevisteLumoXL);
    // Hidden until the tariff rule in cmbTipoTariffa_Click shows the strips the chosen tariff
    // needs.
    for (QFrame* f : {picImportoAlternativo, picForfaitPrevistoLumoXL, picOrePrevisteLumoXL})
        f->hide();

    makeFieldCaption(QStringLiteral("lblConferma"), QStringLiteral("Conferma"), p, 9120, 2880);
    txtConferma = makeTextBox(QStringLiteral("txtConferma"), p, 9120, 3120, 3000);
    QFont bold = txtConferma->font();
    bold.setBold(true);
    txtConferma->setFont(bold);
    // An empty tag means no confirmation; the tag, not the text shown, is what datiPannello and
    // the confirmation picker read.
    setControlTag(txtConferma, QString());
    imgCercaConferme = makeCommandImage(QStringLiteral("imgCercaConferme"), p, 12180, 3075,
                                        commandIcon(QStyle::SP_FileDialogContentsView));

    makeFieldCaption(QStringLiteral("lblRichiedenti"), QStringLiteral("Responsabile"), p, 120, 4440);
    cmbRichiedenti = makeCombo(QStringLiteral("cmbRichiedenti"), p, 120, 4680, 3000);
    makeFieldCaption(QStringLiteral("lblTecnici"), QStringLiteral("Tecnico"), p, 3240, 4440);
    cmbTecnici = makeCombo(QStringLiteral("cmbTecnici"), p, 3240, 4680, 3000);
    makeFieldCaption(QStringLiteral("lblDataAssegnataLumoXL"), QStringLiteral("Data Assegnazione"), p, 6360,
                     4440);
    txtDataAssegnataLumoXL = makeTextBox(QStringLiteral("txtDataAssegnataLumoXL"), p, 6360, 4680, 1215);
    makeFieldCaption(QStringLiteral("lblFasciaAssegnataLumoXL"), QStringLiteral("Fascia Assegnata"), p, 8280,
                     4440);
    cmbFasciaAssegnataLumoXL = makeCombo(QStringLiteral("cmbFasciaAssegnataLumoXL"), p, 8280, 4680, 1800);
    cmbFasciaAssegnataLumoXL->addItems({QStringLiteral("Mattino"), QStringLiteral("Pomeriggio")});
    cmbFasciaAssegnataLumoXL->setCurrentIndex(-1);

    // The hidden carriers.
    txtOre = makeTextBox(QStringLiteral("txtOre"), p, 120, 6000, 1215);
    txtImportoFattura = makeTextBox(QStringLiteral("txtImportoFattura"), p, 1440, 6000, 1215);
    txtValoreMateriale = makeTextBox(QStringLiteral("txtValoreMateriale"), p, 2760, 6000, 1215);
    txtCostoMateriale = makeTextBox(QStringLiteral("txtCostoMateriale"), p, 4080, 6000, 1215);
    txtCostoEsterno = makeTextBox(QStringLiteral("txtCostoEsterno"), p, 5400, 6000, 1215);
    for (QLineEdit* box : {txtOre, txtImportoFattura, txtValoreMateriale, txtCostoMateriale, txtCostoEsterno})
        box->hide();

    const QString captions = QStringLiteral("lblBottoniAttivita");
    imgNuovoLumoXL = makeCaptionedCommand(QStringLiteral("imgNuovoLumoXL"), p, 6360, 5400,
                                          commandIcon(QStyle::SP_FileIcon), QStringLiteral("Nuova Richiesta"),
                                          captions, lblBottoniAttivita, 5);
    imgAggiornaLumoXL = makeCaptionedCommand(
        QStringLiteral("imgAggiornaLumoXL"), p, 7620, 5400, commandIcon(QStyle::SP_DialogSaveButton),
        QStringLiteral("Aggiorna Richiesta"), captions, lblBottoniAttivita, 6);
    imgStampaLumoXL = makeCaptionedCommand(
        QStringLiteral("imgStampaLumoXL"), p, 8880, 5400, commandIcon(QStyle::SP_FileDialogDetailedView),
        QStringLiteral("Stampa Richiesta"), captions, lblBottoniAttivita, 7);
    imgCancellaLumoXL = makeCaptionedCommand(
        QStringLiteral("imgCancellaLumoXL"), p, 10140, 5400, commandIcon(QStyle::SP_TrashIcon),
        QStringLiteral("Cancella Richiesta"), captions, lblBottoniAttivita, 8);
    imgNuovoMandatoLumoXL = makeCaptionedCommand(
        QStringLiteral("imgNuovoMandatoLumoXL"), p, 11400, 5400, commandIcon(QStyle::SP_FileDialogNewFolder),
        QStringLiteral("Crea Nuovo Mandato"), captions, lblBottoniAttivita, 10);
}

void LumoXLPanel::installFieldInput() {
    // Leaving either operator combo empties its tag.
    for (QComboBox* c : {cmbRichiedenti, cmbTecnici}) {
        installTypeAhead(c);
        installLeaveCheck(c, [c] { setControlTag(c, QString()); });
    }
    // Delete empties the tariff, with the tariff rule for no tariff.
    installTypeAhead(cmbTipoTariffa, [](QComboBox*, int&) {});

    // Ten characters is the length of a dd/mm/yyyy date, such as 01/02/2024.
    for (QLineEdit* box : {txtDataApertura, txtDataAssegnataLumoXL, txtDataChiusuraLumoXL}) {
        installKeyFilter(box, KeyRule::Data);
        setTypedMaxLength(box, 10);
    }
    installKeyFilter(txtOrePrevisteLumoXL, KeyRule::NumeroConSeparatore);
    setTypedMaxLength(txtOrePrevisteLumoXL, 5);
    installKeyFilter(txtOre, KeyRule::NumeroConSeparatore);
    for (QLineEdit* box : {txtForfaitPrevistoLumoXL, txtImportoAlternativo, txtCostoEsterno,
                           txtCostoMateriale, txtValoreMateriale, txtImportoFattura})
        installKeyFilter(box, KeyRule::Numero);
    setTypedMaxLength(txtForfaitPrevistoLumoXL, 12);
    setTypedMaxLength(txtImportoAlternativo, 12);
    for (QPlainTextEdit* box : {txtDescrizioneLumoXL, txtNoteLumoXL})
        installKeyFilter(box, KeyRule::Pipe);
    setTypedMaxLength(txtDescrizioneLumoXL, 255);
    installKeyFilter(txtDescrizioneProdotto, KeyRule::Pipe);
    // Typing stops where the column stops, and never later than the panel's own limit.
    const QString tabella = QStringLiteral("lumoxl");
    setTypedMaxLength(txtDescrizioneProdotto,
                      lunghezzaCampo(tabella, QStringLiteral("descrizioneProdotto"), 255));
    setTypedMaxLength(txtClienteRichiedente,
                      lunghezzaCampo(tabella, QStringLiteral("clienteRichiedente"), 50));
    setTypedMaxLength(txtRifChiamataCliente,
                      lunghezzaCampo(tabella, QStringLiteral("riferimentoChiamataCliente"), 50));

    // The confirmation comes from its picker only; Delete takes it away.
    installKeyFilter(txtConferma, KeyRule::SoloTab);
    setTypedMaxLength(txtConferma, 50);
    installClearOnDelete(txtConferma);

    // The request number: Enter moves on, and leaving the box finds the request.
    installEnterAsTab(txtIdManualeLumoXL);
    installKeyFilter(txtIdManualeLumoXL, KeyRule::Numero);
    setTypedMaxLength(txtIdManualeLumoXL, 12);
    // The box loses the focus also while the window is taken down, after
    // the panel has gone.
    const QPointer<LumoXLPanel> panel(this);
    // The request is looked up each time the number box is left, through eseguiProtetto so a
    // failure is shown rather than thrown out of the focus change.
    installLeaveCheck(txtIdManualeLumoXL, [panel] {
        if (panel)
            eseguiProtetto([&] { panel->executeCercaLumoXL(); });
    });
}

void LumoXLPanel::connectHandlers() {
    // The tariff rule runs on every index change, also those made in code by clearing, display and
    // the confirmation picker.
    connect(cmbTipoTariffa, &QComboBox::currentIndexChanged, this, [this] { cmbTipoTariffa_Click(); });
    // Each command tells its reads' failures; one that still leaves it is
    // shown rather than leave the click.
    const auto comando = [this](CommandImage* image, const std::function<void()>& handler) {
        // The handler is copied into the connection, so it outlives the lambda that built it.
        connect(image, &CommandImage::clicked, this, [handler] { eseguiProtetto(handler); });
    };
    comando(imgNuovoLumoXL, [this] { executeNuovoLumoXL(); });
    comando(imgAggiornaLumoXL, [this] { executeAggiornaLumoXL(FunzioneGestionale::Var); });
    comando(imgStampaLumoXL, [this] { executeAggiornaLumoXL(FunzioneGestionale::Stp); });
    comando(imgCancellaLumoXL, [this] { executeCancellaLumoXL(); });
    comando(imgCercaLumoXL, [this] { imgCercaLumoXL_Click(); });
    comando(imgCercaConferme, [this] { selezionaConfermaLumoXL(); });
    comando(imgSelectCausale, [this] { imgSelectCausale_Click(); });
    comando(imgEspandiNoteLumoXL, [this] { imgEspandiNoteLumoXL_Click(); });
    comando(imgNuovoMandatoLumoXL, [this] { imgNuovoMandatoLumoXL_Click(); });
}

void LumoXLPanel::caricaElenchi() {
    // The two lists fill in separate steps, so one that cannot be read leaves the other usable.
    step([&] { loadComboOperatori(cmbRichiedenti, gResponsabiliLumoXL); });
    step([&] { loadComboOperatori(cmbTecnici, gTecnici); });
}

// --- Clearing, enabling, the tariff rule ---

void LumoXLPanel::clearDisplayLumoXL() {
    // A cleared panel opens a request dated today.
    txtDataApertura->setText(oggiGGMMAA());
    for (QLineEdit* box :
         {txtDataAssegnataLumoXL, txtDataChiusuraLumoXL, txtConferma, txtClienteRichiedente, txtCostoEsterno,
          txtCostoMateriale, txtDescrizioneProdotto, txtImportoFattura, txtImportoAlternativo, txtOre,
          txtRifChiamataCliente, txtValoreMateriale, txtCausaleSezioneContratto})
        box->clear();
    setControlTag(txtConferma, QString());
    clearLongText(txtDescrizioneLumoXL);
    clearLongText(txtNoteLumoXL);
    cmbFasciaAssegnataLumoXL->setCurrentIndex(-1);
    cmbRichiedenti->setCurrentIndex(-1);
    cmbTecnici->setCurrentIndex(-1);
    // Index 0 is the first state added, "A Aperto", so a new request starts open.
    cmbStatoLumoXl->setCurrentIndex(0);
    cmbTipoTariffa->setCurrentIndex(-1);
    // A code shown for a user no longer in the lists is dropped with the choice, so it cannot
    // reach the next save.
    for (QComboBox* combo : {cmbRichiedenti, cmbTecnici, cmbTipoTariffa})
        togliCodiceMemorizzato(combo);
    // The flag came from the row read, so it must not carry over to another request.
    m_flagSospeso.clear();
    for (QFrame* f : {picImportoAlternativo, picForfaitPrevistoLumoXL, picOrePrevisteLumoXL})
        f->hide();
}

namespace {

// The widgets the back office's answer locks and unlocks. The number box, the finder, the new,
// save and print commands, the reason picker, the state and the planned figures are not among
// them.
QVector<QWidget*> bloccati(const LumoXLPanel& p) {
    return {p.txtDataApertura,
            p.txtDataAssegnataLumoXL,
            p.txtDataChiusuraLumoXL,
            p.txtConferma,
            p.txtClienteRichiedente,
            p.txtCostoEsterno,
            p.txtCostoMateriale,
            p.txtDescrizioneLumoXL,
            p.txtDescrizioneProdotto,
            p.txtImportoFattura,
            p.txtImportoAlternativo,
            p.txtNoteLumoXL,
            p.txtOre,
            p.txtRifChiamataCliente,
            p.txtValoreMateriale,
            p.cmbFasciaAssegnataLumoXL,
            p.cmbRichiedenti,
            p.cmbTecnici,
            p.cmbTipoTariffa,
            p.imgEspandiNoteLumoXL,
            p.imgCercaConferme,
            p.imgCancellaLumoXL,
            p.imgNuovoMandatoLumoXL};
}

} // namespace

void LumoXLPanel::enableLumoXL() {
    for (QWidget* w : bloccati(*this))
        w->setEnabled(true);
    // These two stay as disableLumoXL leaves them, so only enabling turns them on.
    imgSelectCausale->setEnabled(true);
    imgAggiornaLumoXL->setEnabled(true);
    picCampi->update();
}

void LumoXLPanel::disableLumoXL() {
    // The back office judges a save of a locked request: saving, printing and
    // the reason stay usable.
    for (QWidget* w : bloccati(*this))
        w->setEnabled(false);
    picCampi->update();
}

void LumoXLPanel::cmbTipoTariffa_Click() {
    // A tariff and an order confirmation exclude each other.
    if (cmbTipoTariffa->currentIndex() >= 0) {
        txtConferma->clear();
        setControlTag(txtConferma, QString());
    }
    const QString codice =
        cmbTipoTariffa->currentIndex() < 0 ? QStringLiteral(" ") : codiceSelezionato(cmbTipoTariffa);
    if (codice == QLatin1String("H") || codice == QLatin1String("F")) {
        // H asks for an agreed hourly cost, F for an agreed flat amount; both use the one strip,
        // with its caption resized to the new text.
        lblImportoAlternativo->setText(codice == QLatin1String("H") ? QStringLiteral("Costo orario conc.")
                                                                    : QStringLiteral("Forfait concordato"));
        lblImportoAlternativo->adjustSize();
        picImportoAlternativo->show();
        picForfaitPrevistoLumoXL->hide();
        picOrePrevisteLumoXL->hide();
        txtForfaitPrevistoLumoXL->clear();
        txtOrePrevisteLumoXL->clear();
    } else if (codice == QLatin1String("P")) {
        txtImportoAlternativo->clear();
        picImportoAlternativo->hide();
        picForfaitPrevistoLumoXL->show();
        picOrePrevisteLumoXL->show();
    } else {
        txtImportoAlternativo->clear();
        txtForfaitPrevistoLumoXL->clear();
        txtOrePrevisteLumoXL->clear();
        picImportoAlternativo->hide();
        picForfaitPrevistoLumoXL->hide();
        picOrePrevisteLumoXL->hide();
    }
}

// --- Showing a stored request ---

void LumoXLPanel::displayRichiestaLumoXL(qint32 idProgetto, qint32 idLumoXL) {
    // A negative number leaves the panel as it was.
    if (idProgetto < 0 || idLumoXL < 0)
        return;
    // Whatever was booked or marked unread belongs to the previous request, so both are dropped
    // before anything is read.
    m_numero.libera();
    m_nonLetta.azzera();
    step([&] { clearDisplayLumoXL(); });
    const QString richiesta = QStringLiteral("la richiesta ") + QString::number(idLumoXL);
    bool recuperato = false;
    bool letta = true;
    // The whole read is one step; the failure of a single field inside is caught by that field's
    // own step.
    step([&] {
        RecordSet rs;
        try {
            rs = selectLumoXL(idProgetto, idLumoXL, true);
        } catch (const VelmaroError& e) {
            // A failed read marks the request unread, which blocks saving it until it is shown
            // whole.
            letta = false;
            letturaFallita(richiesta, e, true);
            return;
        }
        // No row: the panel stays cleared, dated today, and the back office is still asked below.
        if (rs.recordCount() == 0)
            return;
        rs.moveFirst();
        const auto field = [&](const char* name) { return rs.field(QString::fromLatin1(name)); };
        // testoData turns each stored date into the text of its box.
        step([&] { txtDataApertura->setText(testoData(field("dataApertura"))); });
        step([&] { txtDataAssegnataLumoXL->setText(testoData(field("dataAssegnata"))); });
        step([&] { txtDataChiusuraLumoXL->setText(testoData(field("dataChiusura"))); });
        const auto testo = [&](QLineEdit* box, const char* name) {
            step([&] {
                const Field f = field(name);
                if (!f.isNull())
                    box->setText(f.toString());
            });
        };
        testo(txtClienteRichiedente, "clienteRichiedente");
        testo(txtRifChiamataCliente, "riferimentoChiamataCliente");
        testo(txtDescrizioneProdotto, "descrizioneProdotto");
        step([&] {
            if (!field("descrizione").isNull())
                showLongText(txtDescrizioneLumoXL, field("descrizione").toString());
        });
        step([&] {
            if (!field("note").isNull())
                showLongText(txtNoteLumoXL, field("note").toString());
        });
        const auto numero = [&](QLineEdit* box, const char* name) {
            step([&] {
                const Field f = field(name);
                if (!f.isNull())
                    box->setText(testoNumero(f));
            });
        };
        numero(txtImportoAlternativo, "importoAlternativo");
        numero(txtOre, "ore");
        numero(txtImportoFattura, "importoFattura");
        numero(txtCostoEsterno, "costoEsterno");
        numero(txtCostoMateriale, "costoMateriale");
        numero(txtValoreMateriale, "valoreMateriale");
        // A shown request is keyed "L" and its number: request 42 gives the key "L42", and the
        // number remembered as read is "42".
        segnaRichiesta(QStringLiteral("L") + QString::number(idLumoXL));
        step([&] {
            QStringList parti;
            for (const char* name :
                 {"ConfermaSerie", "ConfermaAnno", "ConfermaNumero", "ConfermaDettaglio", "ConfermaRiga"})
                parti << field(name).toString().trimmed();
            // Five empty parts join to "----", the four dashes alone, which means the row has no
            // confirmation.
            if (parti.join(QLatin1Char('-')) == QLatin1String("----"))
                return;
            CConferma conferma;
            conferma.serie = parti[0];
            conferma.anno = parti[1];
            conferma.Numero = parti[2];
            conferma.dettaglio = parti[3];
            conferma.riga = parti[4];
            // The tag holds the five parts, and is what later marks the request as having a
            // confirmation.
            txtConferma->setText(conferma.getDisplay());
            setControlTag(txtConferma, conferma.getTag());
        });
        step([&] {
            txtCausaleSezioneContratto->setText(getDescrizioneCausaleContratto(rs));
            txtCausaleSezioneContratto->setCursorPosition(0);
        });
        step([&] {
            if (!field("fasciaAssegnata").isNull())
                cmbFasciaAssegnataLumoXL->setCurrentIndex(
                    getIndiceFasciaAssegnata(field("fasciaAssegnata").toString()));
        });
        // A user no longer in the lists is shown by the code stored.
        step([&] {
            if (!field("richiedente").isNull())
                scegliCodiceMemorizzato(
                    cmbRichiedenti, getIndiceOperatore(gResponsabiliLumoXL, field("richiedente").toString()),
                    field("richiedente").toString());
        });
        step([&] {
            if (!field("tecnico").isNull())
                scegliCodiceMemorizzato(cmbTecnici, getIndiceOperatore(gTecnici, field("tecnico").toString()),
                                        field("tecnico").toString());
        });
        step([&] {
            if (!field("stato").isNull())
                cmbStatoLumoXl->setCurrentIndex(getIndiceStatoAttivita(field("stato").toString()));
        });
        // The tariff last: its rule empties what does not belong to it.
        step([&] {
            if (field("tipoTariffa").isNull())
                return;
            // A tariff the project's type no longer offers stays as stored,
            // unless the request shows its order confirmation instead.
            const int indice = getIndiceTipoTariffa(cmbTipoTariffa, field("tipoTariffa").toString());
            // The confirmation's tag is set in the step above, so that step must stay before this
            // one for the stored tariff to be dropped when the request has a confirmation.
            scegliCodiceMemorizzato(cmbTipoTariffa, indice,
                                    controlTag(txtConferma).isEmpty() ? field("tipoTariffa").toString()
                                                                      : QString());
            // Choosing the tariff runs the tariff rule, which empties the planned figures, so they
            // are read only after it, and only for P.
            if (codiceSelezionato(cmbTipoTariffa) == QLatin1String("P")) {
                numero(txtOrePrevisteLumoXL, "orePreviste");
                numero(txtForfaitPrevistoLumoXL, "forfaitPrevisto");
            }
        });
        // Set by the technicians' time sheets, never shown here.
        step([&] {
            if (!field("flagSospeso").isNull())
                m_flagSospeso = field("flagSospeso").toString();
        });
        step([&] {
            // Only the text X counts as recovered; null or any other value does not.
            recuperato =
                !field("recuperato").isNull() && field("recuperato").toString() == QLatin1String("X");
        });
        rs.close();
    });
    // After a failed read the date set by clearing and the open state set by clearing are taken
    // away again.
    if (!letta) {
        // Nothing of it is shown, and no field is offered as if it were.
        txtDataApertura->clear();
        cmbStatoLumoXl->setCurrentIndex(-1);
        step([&] { disableLumoXL(); });
        return;
    }
    // The back office says whether the request may still be changed. When it
    // cannot be asked the request is shown as it would be if it could not be
    // changed, and the user is told why; the back office judges a save as it
    // does for a locked request.
    step([&] {
        QString standard;
        QString specialistico;
        QString conferma;
        QString risposta;
        try {
            // The three texts passed in are not used here; only the answer decides.
            risposta = leggiFatturazioneLumoXL(QString::number(idLumoXL), standard, specialistico, conferma);
        } catch (const VelmaroError& e) {
            disableLumoXL();
            letturaFallita(QStringLiteral("se ") + richiesta +
                               QStringLiteral(" è ancora modificabile (i suoi campi restano bloccati)"),
                           e, false);
            return;
        }
        // Only the answer S unlocks the fields; any other answer locks them.
        if (risposta == QLatin1String("S"))
            enableLumoXL();
        else
            disableLumoXL();
    });
    // A recovered request stays locked whatever the back office answered.
    if (recuperato)
        step([&] { disableLumoXL(); });
    // A request whose deletion was sent is no longer known to the back office,
    // which then locks it: the deletion stays at hand to be finished.
    if (lumoxl::cancellazioneInviata(QString::number(idLumoXL)))
        imgCancellaLumoXL->setEnabled(true);
}

// --- Saving ---

lumoxl::DatiPannelloLumoXL LumoXLPanel::datiPannello() const {
    // Every value is taken as shown, without checks; for each combo it records separately whether
    // anything is chosen, next to its code.
    lumoxl::DatiPannelloLumoXL d;
    d.idProgetto = m_workspace.idProgetto();
    // The key: empty for none, "L" and the number for a stored request, "R" and the number for one
    // held only by the back office.
    d.chiave = controlTag(txtIdManualeLumoXL);
    d.dataApertura = txtDataApertura->text();
    d.dataAssegnata = txtDataAssegnataLumoXL->text();
    d.dataChiusura = txtDataChiusuraLumoXL->text();
    d.richiedenteScelto = cmbRichiedenti->currentIndex() >= 0;
    d.richiedente = codiceUtente(gResponsabiliLumoXL, cmbRichiedenti);
    d.tecnico = codiceUtente(gTecnici, cmbTecnici);
    d.clienteRichiedente = txtClienteRichiedente->text();
    d.riferimentoChiamataCliente = txtRifChiamataCliente->text();
    d.causale = txtCausaleSezioneContratto->text();
    d.conferma = txtConferma->text();
    d.confermaTag = controlTag(txtConferma);
    d.tariffaScelta = cmbTipoTariffa->currentIndex() >= 0;
    d.tipoTariffa = codiceSelezionato(cmbTipoTariffa);
    d.fasciaAssegnata = codiceSelezionato(cmbFasciaAssegnataLumoXL);
    d.statoScelto = cmbStatoLumoXl->currentIndex() >= 0;
    d.stato = codiceSelezionato(cmbStatoLumoXl);
    d.importoAlternativo = txtImportoAlternativo->text();
    d.forfaitPrevisto = txtForfaitPrevistoLumoXL->text();
    d.orePreviste = txtOrePrevisteLumoXL->text();
    d.descrizione = longText(txtDescrizioneLumoXL);
    d.descrizioneProdotto = txtDescrizioneProdotto->text();
    d.note = longText(txtNoteLumoXL);
    d.ore = txtOre->text();
    d.importoFattura = txtImportoFattura->text();
    d.costoEsterno = txtCostoEsterno->text();
    d.costoMateriale = txtCostoMateriale->text();
    d.valoreMateriale = txtValoreMateriale->text();
    d.flagSospeso = m_flagSospeso;
    return d;
}

QString LumoXLPanel::dittaProgetto() const {
    // Exactly one row of the project gives its customer; none or more gives an empty text. A read
    // failure goes to the caller.
    RecordSet rs = selectProgetto(wholeNumber(m_workspace.idProgetto(), Whole::Cut));
    if (rs.recordCount() != 1)
        return QString();
    rs.moveFirst();
    const Field ditta = rs.field(QStringLiteral("ditta"));
    return ditta.isNull() ? QString() : ditta.toString();
}

void LumoXLPanel::letturaFallita(const QString& cosa, const VelmaroError& e, bool dellaRichiesta) {
    // Always told; only a failure of the request itself marks it unread, which
    // executeAggiornaLumoXL checks before saving.
    mostraLetturaFallita(cosa, e);
    if (dellaRichiesta)
        m_nonLetta.segna(cosa);
}

// The key's first letter is its kind, so the read number is the rest: "R57" remembers "57".
void LumoXLPanel::segnaRichiesta(const QString& chiave) {
    setControlTag(txtIdManualeLumoXL, chiave);
    if (chiave.isEmpty())
        forgetRead(txtIdManualeLumoXL);
    else
        markRead(txtIdManualeLumoXL, chiave.mid(1));
}

void LumoXLPanel::lasciaRichiesta() {
    // Drops the booked number, the unread mark, the typed number and the key, so no request is
    // held.
    m_numero.libera();
    m_nonLetta.azzera();
    txtIdManualeLumoXL->clear();
    segnaRichiesta(QString());
}

void LumoXLPanel::executeAggiornaLumoXL(FunzioneGestionale cobFunction) {
    // Nothing is saved unless readBeforeCommand allows it for the number box.
    if (!readBeforeCommand(txtIdManualeLumoXL))
        return;
    // Either the request or the project left unread stops the save; the project check runs only
    // when the workspace gives one.
    if (m_nonLetta.impedisceSalvataggio() ||
        (m_workspace.progettoNonLetto && m_workspace.progettoNonLetto().impedisceSalvataggio()))
        return;
    lumoxl::DatiPannelloLumoXL dati;
    // A chosen user that cannot be read would be saved as none.
    if (eseguiPasso(Avanzamento::Niente, {}, [&] { dati = datiPannello(); }))
        return;
    // m_numero is passed so the save can use a number already booked for this request.
    const EsitoSalvataggio esito = lumoxl::salvaLumoXL(dati, cobFunction, m_numero);
    if (esito.salvato()) {
        // A saved request leaves the panel empty, holding no request.
        m_numero.libera();
        clearDisplayLumoXL();
        txtIdManualeLumoXL->clear();
        segnaRichiesta(QString());
        return;
    }
    // The back office holds a request the database does not (a new one, or
    // one whose row went meanwhile), kept as booked: the panel shows its
    // number, and saving again books under it and inserts its row.
    if (esito.stato != EsitoSalvataggio::Stato::SoloGestionale)
        return;
    // Only a new request, keyed "R", gets its number shown and held here.
    if (const std::optional<lumoxl::DatiPannelloLumoXL> sospesa =
            lumoxl::richiestaSospesa(esito.numero.toLongLong());
        sospesa && sospesa->chiave.startsWith(QLatin1Char('R'))) {
        segnaRichiesta(sospesa->chiave);
        txtIdManualeLumoXL->setText(esito.numero);
    }
}

// --- Finding, starting and deleting requests ---

bool LumoXLPanel::lasciaRegistrazione() const {
    const QString chiave = controlTag(txtIdManualeLumoXL);
    // No key: nothing is held, so the panel may move on without asking.
    if (chiave.isEmpty())
        return true;
    // The number without its kind letter identifies the booking to ask about.
    return lasciaRegistrazioneSospesa(GenereRegistrazione::Richiesta, chiave.mid(1));
}

void LumoXLPanel::mostraSospesa(const lumoxl::DatiPannelloLumoXL& d) {
    // The key without its letter: "R57" gives "57".
    const QString numero = d.chiave.mid(1);
    segnaRichiesta(d.chiave);
    txtIdManualeLumoXL->setText(numero);
    step([&] { txtDataApertura->setText(d.dataApertura); });
    step([&] { txtDataAssegnataLumoXL->setText(d.dataAssegnata); });
    step([&] { txtDataChiusuraLumoXL->setText(d.dataChiusura); });
    step([&] { txtClienteRichiedente->setText(d.clienteRichiedente); });
    step([&] { txtRifChiamataCliente->setText(d.riferimentoChiamataCliente); });
    step([&] { showLongText(txtDescrizioneLumoXL, d.descrizione); });
    step([&] { txtDescrizioneProdotto->setText(d.descrizioneProdotto); });
    step([&] { showLongText(txtNoteLumoXL, d.note); });
    step([&] {
        txtCausaleSezioneContratto->setText(d.causale);
        txtCausaleSezioneContratto->setCursorPosition(0);
    });
    // A user no longer in the lists shows the code booked.
    step([&] {
        scegliCodiceMemorizzato(
            cmbRichiedenti,
            d.richiedente.isEmpty() ? -1 : getIndiceOperatore(gResponsabiliLumoXL, d.richiedente),
            d.richiedente);
    });
    step([&] {
        scegliCodiceMemorizzato(
            cmbTecnici, d.tecnico.isEmpty() ? -1 : getIndiceOperatore(gTecnici, d.tecnico), d.tecnico);
    });
    step([&] {
        cmbFasciaAssegnataLumoXL->setCurrentIndex(
            d.fasciaAssegnata.isEmpty() ? -1 : getIndiceFasciaAssegnata(d.fasciaAssegnata));
    });
    // A change of a stored request shows what the panel does not change
    // (its state, and the figures and flag the technicians' time sheets
    // keep) as the row holds them now: its save writes them back.
    const bool modifica = d.chiave.startsWith(QLatin1Char('L'));
    // A new request shows the state it was booked with, or none.
    if (!modifica)
        step([&] { cmbStatoLumoXl->setCurrentIndex(d.statoScelto ? getIndiceStatoAttivita(d.stato) : -1); });
    // The tariff before what it shows and the confirmation it excludes.
    step([&] {
        const int indice = d.tariffaScelta ? getIndiceTipoTariffa(cmbTipoTariffa, d.tipoTariffa) : -1;
        // Choosing the tariff runs the tariff rule, which empties the planned figures and can take
        // the confirmation away, so those are set after it.
        scegliCodiceMemorizzato(cmbTipoTariffa, indice, d.tariffaScelta ? d.tipoTariffa : QString());
    });
    step([&] { txtImportoAlternativo->setText(d.importoAlternativo); });
    step([&] { txtForfaitPrevistoLumoXL->setText(d.forfaitPrevisto); });
    step([&] { txtOrePrevisteLumoXL->setText(d.orePreviste); });
    // None booked takes away the one the row had.
    step([&] {
        txtConferma->setText(d.confermaTag.isEmpty() ? QString() : d.conferma);
        setControlTag(txtConferma, d.confermaTag);
    });
    // A change stops here: the hidden figures and the flag keep the values displayRichiestaLumoXL
    // read from the row, and no number is booked again.
    if (modifica)
        return;
    // The hidden carriers as booked.
    txtOre->setText(d.ore);
    txtImportoFattura->setText(d.importoFattura);
    txtCostoEsterno->setText(d.costoEsterno);
    txtCostoMateriale->setText(d.costoMateriale);
    txtValoreMateriale->setText(d.valoreMateriale);
    m_flagSospeso = d.flagSospeso;
    // It is booked again under its number, and its row inserted.
    m_numero.assegna(numero.toLongLong());
}

void LumoXLPanel::executeNuovoLumoXL() {
    // When the user keeps the record held, the panel stays as it is.
    if (!lasciaRegistrazione())
        return;
    lasciaRichiesta();
    step([&] { clearDisplayLumoXL(); });
    step([&] { enableLumoXL(); });
}

void LumoXLPanel::executeCercaLumoXL() {
    // What was typed is kept, so it can be shown again at the end.
    const QString digitato = txtIdManualeLumoXL->text();
    // Only a whole number is a request's number; any other text finds none.
    const std::optional<qint32> numero = lumoxl::numeroRichiestaDigitato(digitato);
    // Another request typed over one the back office holds and the database
    // does not: the user says whether to leave it; No puts its number back.
    const QString tenuta = controlTag(txtIdManualeLumoXL).mid(1);
    // Holding "R57", typing 60, or text that is no number, asks the user; typing 57 again asks
    // nothing.
    if (!tenuta.isEmpty() && (!numero || QString::number(*numero) != tenuta) && !lasciaRegistrazione()) {
        txtIdManualeLumoXL->setText(tenuta);
        return;
    }
    // From here no request is held, nothing is booked and nothing is marked unread, until the
    // lookup says otherwise.
    segnaRichiesta(QString());
    m_numero.libera();
    m_nonLetta.azzera();
    bool trovata = false;
    // No row: a request the back office holds and the database does not is
    // shown as it was booked, in its project.
    std::optional<lumoxl::DatiPannelloLumoXL> sospesa;
    if (numero)
        step([&] {
            RecordSet rs;
            try {
                rs = selectLumoXL(-1, *numero, false);
            } catch (const VelmaroError& e) {
                // Not "no such request": the number stays, and nothing is
                // saved under it until the request is shown whole.
                letturaFallita(QStringLiteral("la richiesta ") + QString::number(*numero), e, true);
                return;
            }
            // Exactly one row counts as found; none, or more than one, looks for a request held
            // only by the back office.
            trovata = rs.recordCount() == 1;
            if (!trovata) {
                sospesa = lumoxl::richiestaSospesa(*numero);
                if (!sospesa)
                    return;
                // The panel moves to the project the request was booked under.
                m_workspace.scegliProgetto(wholeNumber(sospesa->idProgetto, Whole::Cut));
                // A project left as it was (the user kept another panel's record) shows none of it.
                if (wholeNumber(m_workspace.idProgetto(), Whole::Cut) !=
                    wholeNumber(sospesa->idProgetto, Whole::Cut))
                    sospesa.reset();
                return;
            }
            rs.moveFirst();
            const qint32 progetto = rs.field(QStringLiteral("idProgetto")).toInt();
            rs.close();
            // The found request's project becomes the workspace's, before it is shown.
            m_workspace.scegliProgetto(progetto);
        });
    // Unlocked and cleared first; a shown request is then locked again by the back office's
    // answer.
    step([&] { enableLumoXL(); });
    step([&] { clearDisplayLumoXL(); });
    // A request that could not be read is shown with nothing in it and locked.
    if (m_nonLetta.segnato()) {
        txtDataApertura->clear();
        cmbStatoLumoXl->setCurrentIndex(-1);
        step([&] { disableLumoXL(); });
    } else if (trovata) {
        // The project as the workspace holds it after the change above.
        const qint32 progetto = wholeNumber(m_workspace.idProgetto(), Whole::Cut);
        step([&] { displayRichiestaLumoXL(progetto, *numero); });
        // A change the back office took and the database did not is shown
        // as booked, over its row. Booked under another project than the
        // one the row is under now (moved meanwhile), it is the stored
        // request's.
        sospesa = lumoxl::richiestaSospesa(*numero);
        // The booked change is shown only when it is a change, the row read whole, the display
        // took the same number, and the booking is under that project.
        if (sospesa && sospesa->chiave.startsWith(QLatin1Char('L')) && !m_nonLetta.segnato() &&
            controlTag(txtIdManualeLumoXL) == QStringLiteral("L") + QString::number(*numero) &&
            wholeNumber(sospesa->idProgetto, Whole::Cut) == progetto)
            mostraSospesa(*sospesa);
    } else if (sospesa)
        mostraSospesa(*sospesa);
    else
        showMessage(QStringLiteral("Richiesta assistenza tecnica inesistente."), kTitoloVelmaro,
                    MsgIcon::Critical);
    // The number of a request that could not be read stays in view; one
    // found in another project is shown again after that project's load.
    if (controlTag(txtIdManualeLumoXL).isEmpty() && !m_nonLetta.segnato())
        txtIdManualeLumoXL->clear();
    else if (txtIdManualeLumoXL->text().isEmpty())
        txtIdManualeLumoXL->setText(digitato);
}

void LumoXLPanel::executeCancellaLumoXL() {
    if (!readBeforeCommand(txtIdManualeLumoXL))
        return;
    // Both the typed number and the one read must be at least 1.
    if (readNumber(txtIdManualeLumoXL->text()) < 1 || readNumber(numberRead(txtIdManualeLumoXL)) < 1)
        return;
    eseguiProtetto([&] {
        const QString p = QString::number(wholeNumber(m_workspace.idProgetto(), Whole::CutUnlimited));
        // The request read, never a number typed since.
        const QString r = QString::number(wholeNumber(numberRead(txtIdManualeLumoXL), Whole::CutUnlimited));
        // A zero project or request number stops the deletion.
        if (p == QLatin1String("0") || r == QLatin1String("0"))
            return;
        // Interventions are never deleted with their request.
        int interventi = 0;
        try {
            interventi = contaInterventiLumoXL(r);
        } catch (const VelmaroError& e) {
            // A lock wait on the count is told as the read it is.
            if (!mostraAttesaComeLettura(QStringLiteral("gli interventi della richiesta ") + r, e))
                throw;
            return;
        }
        // A count of 0 or 1 goes on to the question; more than one stops after the message.
        if (interventi > 1) {
            showMessage(QStringLiteral("LUMOXL con Mandati. La cancellazione non verrà effettuata."),
                        kTitoloAttenzione, MsgIcon::None, MsgButtons::YesNo);
            return;
        }
        // The default answer is Yes; anything else keeps the request.
        if (showMessage(QStringLiteral("Confermi cancellazione lumoxl selezionato?"), kTitoloAttenzione,
                        MsgIcon::None, MsgButtons::YesNo, MsgAnswer::Yes) != MsgAnswer::Yes)
            return;
        const EsitoCancellazione esito = lumoxl::cancellaRichiesta(p, r);
        mostraCancellazione(esito);
        if (!esito.cancellato)
            return;
        // In neither store now: nothing is left to finish.
        registrazioniSospese().completata(GenereRegistrazione::Richiesta, r);
        m_numero.libera();
        clearDisplayLumoXL();
        txtIdManualeLumoXL->clear();
        segnaRichiesta(QString());
    });
}

void LumoXLPanel::imgCercaLumoXL_Click() {
    // Without a project there is nothing to pick from.
    if (wholeNumber(m_workspace.idProgetto(), Whole::Cut) <= 0)
        return;
    const QString numero = entrySelezionaLumoXL.open(m_workspace.idProgetto(), QString()).value;
    // Only a positive number is looked up, as if typed into the box.
    if (readNumber(numero) > 0) {
        txtIdManualeLumoXL->setText(numero);
        executeCercaLumoXL();
    }
}

// --- Pickers ---

void LumoXLPanel::imgSelectCausale_Click() {
    if (wholeNumber(m_workspace.idProgetto(), Whole::Cut) <= 0)
        return;
    // A project no longer stored offers no sections.
    const std::optional<QString> ditta = dittaDelProgetto(m_workspace.idProgetto());
    if (!ditta)
        return;
    // A valid opening date is converted for the section list; otherwise "-1" asks it for no date
    // check.
    const QString data = verificaData(txtDataApertura->text()) ? convertiDataGGMMAA(txtDataApertura->text())
                                                               : QStringLiteral("-1");
    const Chosen<CCausale> scelta = entrySezioniContrattoSeleziona.open(*ditta, data);
    if (!scelta.chosen)
        return;
    const CCausale& causale = scelta.value;
    // The reason shows its code, its description and whether it comes with a contract: only the
    // flag SI gives "(Con Contratto)", any other value "(Senza Contratto)".
    txtCausaleSezioneContratto->setText(
        causale.codiceCausale + QLatin1Char(' ') + causale.descrizioneCausale +
        (causale.flagYN == QLatin1String("SI") ? QStringLiteral(" (Con Contratto)")
                                               : QStringLiteral(" (Senza Contratto)")));
    // The cursor at 0 keeps the start of a long reason in view.
    txtCausaleSezioneContratto->setCursorPosition(0);
}

void LumoXLPanel::selezionaConfermaLumoXL() {
    eseguiProtetto([&] {
        // Without a project chosen in the workspace nothing is offered.
        if (m_workspace.idProgetto().trimmed().isEmpty() || !m_workspace.progettoScelto())
            return;
        QString ditta;
        try {
            ditta = dittaProgetto();
        } catch (const VelmaroError& e) {
            mostraLetturaFallita(QStringLiteral("il progetto ") + m_workspace.idProgetto().trimmed(), e);
            return;
        }
        // A project without a customer offers no list.
        if (ditta.isEmpty())
            return;
        // The list is not offered when it could not be read: its choice would
        // replace the request's confirmation.
        KeyedList<CConferma> conferme;
        try {
            conferme = leggiConfermeDitta(ditta);
        } catch (const VelmaroError& e) {
            mostraLetturaFallita(QStringLiteral("le conferme d'ordine della ditta ") + ditta, e);
            return;
        }
        std::optional<CConferma> corrente;
        // The held confirmation is rebuilt from its tag and passed as the current one; without a
        // tag none is passed.
        if (!controlTag(txtConferma).isEmpty()) {
            CConferma c;
            c.setTag(controlTag(txtConferma));
            corrente = c;
        }
        const auto scelta = entryListaConferme.open(conferme, corrente, false);
        // Closing the list without a choice, or choosing none, empties the confirmation.
        if (!scelta.chosen || !scelta.value) {
            txtConferma->clear();
            setControlTag(txtConferma, QString());
            return;
        }
        const CConferma conferma = *scelta.value;
        txtConferma->setText(conferma.getDisplay());
        setControlTag(txtConferma, conferma.getTag());
        // Index -1 hides the tariff strips and empties their figures, and leaves the confirmation
        // just set, since the tariff rule clears it only for a chosen tariff.
        cmbTipoTariffa->setCurrentIndex(-1);
    });
}

void LumoXLPanel::imgEspandiNoteLumoXL_Click() {
    // The notes are edited in a larger window; only a confirmed text replaces them.
    const Chosen<QString> testo = entryText.open(longText(txtNoteLumoXL));
    if (testo.chosen)
        txtNoteLumoXL->setPlainText(testo.value);
}

void LumoXLPanel::imgNuovoMandatoLumoXL_Click() {
    // The intervention is booked on the request the panel read.
    if (!readBeforeCommand(txtIdManualeLumoXL))
        return;
    // The number read, never one typed since, names the request.
    const qint32 richiesta = wholeNumber(numberRead(txtIdManualeLumoXL), Whole::Cut);
    if (richiesta <= 0 || wholeNumber(m_workspace.idProgetto(), Whole::Cut) <= 0)
        return;
    // A technician must be chosen; the mandate is opened for that operator's code.
    if (cmbTecnici->currentIndex() < 0) {
        showMessage(QStringLiteral("Specificare l'operatore del mandato"), kTitoloVelmaro,
                    MsgIcon::Information);
        return;
    }
    const QString tecnico = codiceOperatoreScelto(gTecnici, cmbTecnici);
    entryInserimentoMandatoLumoXL.open(tecnico, QString::number(richiesta));
}
