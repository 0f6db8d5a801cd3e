// The technician time sheet: its controls, entry points, the loading of a
// request and of an intervention, the handlers, and the save and deletion
// (whose rules are in salvamandatolumoxl.cpp).
#include "timesheets/frmmandatolumoxl.h"
#include "common/errorlog.h"

#include "backoffice/callframe.h"
#include "backoffice/richieste.h"
#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "common/textchecks.h"
#include "db/masterlists.h"
#include "db/recordqueries.h"
#include "forms/esitocancellazione.h"
#include "forms/fieldwidgets.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/combofill.h"
#include "lists/combos.h"
#include "lists/contracts.h"
#include "lists/lookups.h"
#include "platform/busycursor.h"
#include "platform/hostinfo.h"
#include "timesheets/timesheetsupport.h"
#include "timesheets/timesheetwidgets.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;
using namespace timesheets;
namespace mx = mandatolumoxl;

namespace {

// Returns the field as text and throws VelmaroError 94 when it is null, so a null column is never
// shown as an empty box. Every call below sits inside its own step call.
QString richiesto(const Field& f) {
    if (f.isNull())
        throw VelmaroError(94, u"Invalid use of Null"_s);
    return f.toString();
}

} // namespace

// The controls are built before the signals are connected, because collegaEventi connects to the
// widget pointers that creaControlli sets. The size {13050, 8160} is the same pair later given to
// makeShiftBar.
frmMandatoLumoXL::frmMandatoLumoXL(QWidget* parent)
    : DialogFrame(u"frmMandatoLumoXL"_s, u"RAPPORTO TECNICO"_s, {13050, 8160}, parent) {
    creaControlli();
    collegaEventi();
}

// Builds four panes and a command column, placed in twips through twipsRect. Most groups follow
// one pattern: a pane, a caption at (60, 45), and a box or combo at (60, 285) that is 120 narrower
// than its pane. The field rules (key filters, lengths, Enter as Tab) are added at the end, once
// every box exists.
void frmMandatoLumoXL::creaControlli() {

    // The request.
    picAttivita = makePane(u"picAttivita"_s, this, twipsRect(0, 0, 12015, 1380));
    // The pointer g is reused for each group's pane; only the boxes and combos are kept as
    // members.
    QFrame* g = makePane(u"picIdLumoXL"_s, picAttivita, twipsRect(60, 60, 1320, kAltezzaGruppo));
    makeLabel(u"lblIdLumoXL"_s, u"N° Attività"_s, g, 60, 45, buttonLabelFont());
    txtIdLumoXL = makeTextBox(u"txtIdLumoXL"_s, g, 60, 285, 1200);
    // The tag of the request box holds the project id of the request that was read; empty means no
    // request is loaded. caricaLumoXL, lasciaRichiesta, eventFilter and the delete command all
    // rely on this.
    setControlTag(txtIdLumoXL, QString());

    g = makePane(u"picDitta"_s, picAttivita, twipsRect(1440, 60, 4200, kAltezzaGruppo));
    makeLabel(u"lblDitta"_s, u"Cliente"_s, g, 60, 45, buttonLabelFont());
    txtDitta = makeTextBox(u"txtDitta"_s, g, 60, 285, 4080);
    // Display only: caricaLumoXL fills it with the project's company code followed by the company
    // name.
    txtDitta->setEnabled(false);
    // Hidden holder of the request's technician code, which resetCampiMandatoLumoXL and
    // caricaLumoXL pass to scegliTecnico.
    txtOperatoreLumoXL = makeTextBox(u"txtOperatoreLumoXL"_s, g, 60, 285, 600);
    txtOperatoreLumoXL->hide();

    g = makePane(u"picDescrizioneLumoXL"_s, picAttivita, twipsRect(5700, 60, 6255, 1260));
    makeLabel(u"lblDescrizioneLumoXL"_s, u"Descrizione attività"_s, g, 60, 45, buttonLabelFont());
    txtDescrizioneLumoXL = makeMultiLineBox(u"txtDescrizioneLumoXL"_s, g, twipsRect(60, 285, 5580, 915));
    txtDescrizioneLumoXL->setEnabled(false);
    imgEspandDescrizioneAttivita = makeCommandImage(u"imgEspandDescrizioneAttivita"_s, g, 5700, 285,
                                                    commandIcon(QStyle::SP_FileDialogDetailedView));

    // The intervention.
    picMandato = makePane(u"picMandato"_s, this, twipsRect(0, 1410, 12015, 3840));
    QWidget* p = picMandato;
    g = makePane(u"picProgressivo"_s, p, twipsRect(60, 60, 1500, kAltezzaGruppo));
    makeLabel(u"lblProgressivo"_s, u"N° Intervento"_s, g, 60, 45, buttonLabelFont());
    // Lists the request's intervention numbers. A change of its index drives cmbProgressivo_Click,
    // which loads the chosen intervention or sets up a new one when nothing is chosen.
    cmbProgressivo = makeCombo(u"cmbProgressivo"_s, g, 60, 285, 1380);

    g = makePane(u"picDataMandato"_s, p, twipsRect(1620, 60, 1500, kAltezzaGruppo));
    makeLabel(u"lblDataMandato"_s, u"Data Intervento"_s, g, 60, 45, buttonLabelFont());
    txtDataMandato = makeTextBox(u"txtDataMandato"_s, g, 60, 285, 1380);

    g = makePane(u"picOperatori"_s, p, twipsRect(3180, 60, 3300, kAltezzaGruppo));
    makeLabel(u"lblOperatori"_s, u"Tecnico"_s, g, 60, 45, buttonLabelFont());
    cmbOperatori = makeCombo(u"cmbOperatori"_s, g, 60, 285, 3180);

    g = makePane(u"picOre"_s, p, twipsRect(6540, 60, 1500, kAltezzaGruppo));
    makeLabel(u"lblOre"_s, u"Ore Intervento"_s, g, 60, 45, buttonLabelFont());
    txtOre = makeTextBox(u"txtOre"_s, g, 60, 285, 1380);

    g = makePane(u"picDescrizione"_s, p, twipsRect(60, 810, 5940, 1500));
    makeLabel(u"lblDescrizione"_s, u"Descrizione per Fatturazione"_s, g, 60, 45, buttonLabelFont());
    txtDescrizione = makeMultiLineBox(u"txtDescrizione"_s, g, twipsRect(60, 285, 5820, 1155));
    // Tab moves to the next control instead of being typed into the text.
    txtDescrizione->setTabChangesFocus(true);

    g = makePane(u"picNote"_s, p, twipsRect(6060, 810, 5895, 1500));
    makeLabel(u"lblNote"_s, u"Annotazioni Interne"_s, g, 60, 45, buttonLabelFont());
    txtNote = makeMultiLineBox(u"txtNote"_s, g, twipsRect(60, 285, 5220, 1155));
    txtNote->setTabChangesFocus(true);
    imgEspandiNotaLumoXL = makeCommandImage(u"imgEspandiNotaLumoXL"_s, g, 5385, 285,
                                            commandIcon(QStyle::SP_FileDialogDetailedView));

    g = makePane(u"picPartenza"_s, p, twipsRect(60, 2370, 4200, kAltezzaGruppo));
    makeLabel(u"lblPartenza"_s, u"Partenza"_s, g, 60, 45, buttonLabelFont());
    cmbPartenze = makeCombo(u"cmbPartenze"_s, g, 60, 285, 4080);

    g = makePane(u"picMezzo"_s, p, twipsRect(4320, 2370, 2700, kAltezzaGruppo));
    makeLabel(u"lblMezzo"_s, u"Mezzo"_s, g, 60, 45, buttonLabelFont());
    txtMezzo = makeTextBox(u"txtMezzo"_s, g, 60, 285, 2580);

    g = makePane(u"picKMIniziali"_s, p, twipsRect(7080, 2370, 1600, kAltezzaGruppo));
    makeLabel(u"lblKMIniziali"_s, u"KM. Iniziali"_s, g, 60, 45, buttonLabelFont());
    txtKMIniziali = makeTextBox(u"txtKMIniziali"_s, g, 60, 285, 1480);

    g = makePane(u"picKMFinali"_s, p, twipsRect(8740, 2370, 1600, kAltezzaGruppo));
    makeLabel(u"lblKMFinali"_s, u"KM. Finali"_s, g, 60, 45, buttonLabelFont());
    txtKMFinali = makeTextBox(u"txtKMFinali"_s, g, 60, 285, 1480);

    g = makePane(u"picKMPercorsi"_s, p, twipsRect(10400, 2370, 1555, kAltezzaGruppo));
    makeLabel(u"lblKMPercorsi"_s, u"KM. Percorsi"_s, g, 60, 45, buttonLabelFont());
    txtKMPercorsi = makeTextBox(u"txtKMPercorsi"_s, g, 60, 285, 1435);
    // Display only: calcolaKmPercorsi and caricaMandatoLumoXL compute it from the two readings.
    txtKMPercorsi->setEnabled(false);

    g = makePane(u"picCostoEsterno"_s, p, twipsRect(60, 3090, 3900, kAltezzaGruppo));
    makeLabel(u"lblCostoEsterno"_s, u"Costo riparazione fornitore esterno"_s, g, 60, 45, buttonLabelFont());
    txtCostoEsterno = makeTextBox(u"txtCostoEsterno"_s, g, 60, 285, 1800);

    g = makePane(u"picCostoMateriale"_s, p, twipsRect(4020, 3090, 2000, kAltezzaGruppo));
    makeLabel(u"lblCostoMateriale"_s, u"Costo Materiale"_s, g, 60, 45, buttonLabelFont());
    txtCostoMateriale = makeTextBox(u"txtCostoMateriale"_s, g, 60, 285, 1800);

    g = makePane(u"picCostoSostituzioni"_s, p, twipsRect(6080, 3090, 2000, kAltezzaGruppo));
    makeLabel(u"lblCostoSostituzioni"_s, u"Costo Sostituzioni"_s, g, 60, 45, buttonLabelFont());
    txtCostoSostituzioni = makeTextBox(u"txtCostoSostituzioni"_s, g, 60, 285, 1800);

    // The request's state after the intervention.
    picSaldo = makePane(u"picSaldo"_s, this, twipsRect(0, 5280, 2400, 2820));
    makeLabel(u"lblConsuntivoAttivita"_s, u"Consuntivo Attività"_s, picSaldo, 60, 45, titleLabelFont());
    g = makePane(u"picFlagSospeso"_s, picSaldo, twipsRect(60, 420, 2280, kAltezzaGruppo));
    makeLabel(u"lblFlagSospeso"_s, u"Stato Attività"_s, g, 60, 45, buttonLabelFont());
    cmbFlagSospeso = makeCombo(u"cmbFlagSospeso"_s, g, 60, 285, 2160);
    // The first letter is the code: index 0 is S (suspended), index 1 is N (closed).
    // cmbFlagSospeso_Click and abilitaCampiMandatoLumoXL test the text for N, and the silent save
    // maps A to 0 and C to 1.
    cmbFlagSospeso->addItems({u"S Sospesa"_s, u"N Chiusa"_s});
    cmbFlagSospeso->setCurrentIndex(-1);

    // Totals and billing.
    picTotali = makePane(u"picTotali"_s, this, twipsRect(2430, 5280, 9585, 2820));
    // Builds one total group from the box name: mid(3) drops the three-letter prefix. For example,
    // "txtTotaleOre" gives the pane "picTotaleOre" and the caption "lblTotaleOre", with a box 120
    // narrower than the given width.
    auto totale = [this](const QString& nome, const QString& testo, int x, int y, int larghezza) {
        QFrame* t = makePane(u"pic"_s + nome.mid(3), picTotali, twipsRect(x, y, larghezza, kAltezzaGruppo));
        makeLabel(u"lbl"_s + nome.mid(3), testo, t, 60, 45, buttonLabelFont());
        return makeTextBox(nome, t, 60, 285, larghezza - 120);
    };
    g = makePane(u"picDirittoChiamata"_s, picTotali, twipsRect(60, 60, 1380, kAltezzaGruppo));
    makeLabel(u"lblDirittoChiamata"_s, u"Diritto Chiamata"_s, g, 60, 45, buttonLabelFont());
    cmbDirittoChiamata = makeCombo(u"cmbDirittoChiamata"_s, g, 60, 285, 1000);
    // Only enabled while the request is marked closed; see cmbFlagSospeso_Click.
    cmbDirittoChiamata->addItems({u"S"_s, u"N"_s});
    cmbDirittoChiamata->setCurrentIndex(-1);
    txtTotaleOre = totale(u"txtTotaleOre"_s, u"Totale Ore"_s, 1470, 60, 1140);
    txtTotaleCostoEsterno =
        totale(u"txtTotaleCostoEsterno"_s, u"Totale costo riparazione fornitore esterno"_s, 2670, 60, 3360);
    txtTotaleCostoMateriale =
        totale(u"txtTotaleCostoMateriale"_s, u"Totale Costo Materiale"_s, 6090, 60, 1860);
    txtTotaleCostoSostituzioni =
        totale(u"txtTotaleCostoSostituzioni"_s, u"Totale Sostituzioni"_s, 8010, 60, 1545);
    txtImportoCalcolato = totale(u"txtImportoCalcolato"_s, u"Importo Calcolato"_s, 60, 810, 2000);
    txtImportoDaFatturare = totale(u"txtImportoDaFatturare"_s, u"Importo da Fatturare"_s, 2120, 810, 2000);
    txtCausaleContrattoLumoXL = totale(u"txtCausaleContrattoLumoXL"_s, u"Causale"_s, 4180, 810, 5345);
    // Every total box is display only except txtImportoDaFatturare, which the user may edit and
    // which the save rules may overwrite.
    for (QLineEdit* box : {txtTotaleOre, txtTotaleCostoEsterno, txtTotaleCostoMateriale,
                           txtTotaleCostoSostituzioni, txtImportoCalcolato, txtCausaleContrattoLumoXL})
        box->setEnabled(false);

    g = makePane(u"picTipoTariffa"_s, picTotali, twipsRect(60, 1560, 3300, kAltezzaGruppo));
    makeLabel(u"lblTipoTariffa"_s, u"Modalità Fatturazione"_s, g, 60, 45, buttonLabelFont());
    cmbTipoTariffa = makeCombo(u"cmbTipoTariffa"_s, g, 60, 285, 3180);
    // The first letter is the tariff code read by campi, calcolaTotaliLumoXL and
    // mostraInterventoPrenotato. H and F also show the agreed-amount box.
    cmbTipoTariffa->addItems({u"S Standard"_s, u"X Specialistico"_s, u"H Orario Concordato"_s,
                              u"F Forfait Concordato"_s, u"G Garanzia"_s, u"C Pacchetto ore"_s});
    cmbTipoTariffa->setCurrentIndex(-1);
    g = makePane(u"picImportoAlternativo"_s, picTotali, twipsRect(3420, 1560, 2000, kAltezzaGruppo));
    lblImportoAlternativo =
        makeLabel(u"lblImportoAlternativo"_s, u"Costo Orario Conc."_s, g, 60, 45, buttonLabelFont());
    txtImportoAlternativo = makeTextBox(u"txtImportoAlternativo"_s, g, 60, 285, 1880);
    // Hidden until cmbTipoTariffa_Click sees H or F.
    lblImportoAlternativo->hide();
    txtImportoAlternativo->hide();

    // The command column.
    picBottoniAttivita = makeButtonColumn(twipsRect(12015, 0, 1035, 8160), u"picBottoniAttivita"_s);
    // The commands stand in one column, 1080 twips apart.
    imgEsci = addCaptionedCommand(u"imgEsci"_s, 315, 120, QStyle::SP_DialogCloseButton, u"Esci"_s);
    imgNuovoMandato =
        addCaptionedCommand(u"imgNuovoMandato"_s, 315, 1080, QStyle::SP_FileIcon, u"Nuovo Intervento"_s);
    imgAggiornaMandato = addCaptionedCommand(u"imgAggiornaMandato"_s, 315, 2160, QStyle::SP_DialogSaveButton,
                                             u"Aggiorna Intervento"_s);
    imgCancellaMandato = addCaptionedCommand(u"imgCancellaMandato"_s, 315, 3240, QStyle::SP_TrashIcon,
                                             u"Cancella Intervento"_s);
    imgModificaAttivita = addCaptionedCommand(u"imgModificaAttivita"_s, 315, 4320,
                                              QStyle::SP_FileDialogContentsView, u"Modifica Attività"_s);

    // The arrows: upper half the previous intervention, lower half the next.
    imgBackNext = new QLabel(picBottoniAttivita);
    imgBackNext->setObjectName(u"imgBackNext"_s);
    imgBackNext->setGeometry(twipsRect(225, 5520, 585, 1020));
    imgBackNext->setFrameShape(QFrame::Box);
    auto* frecce = new QLabel(imgBackNext);
    frecce->setGeometry(0, 0, imgBackNext->width(), imgBackNext->height());
    frecce->setAlignment(Qt::AlignCenter);
    frecce->setText(u"▲\n\n▼"_s);
    lblBackMandato = new CommandImage(u"lblBackMandato"_s, picBottoniAttivita);
    lblBackMandato->setGeometry(twipsRect(225, 5520, 585, 510));
    lblBackMandato->setText(u"-"_s);
    lblNextMandato = new CommandImage(u"lblNextMandato"_s, picBottoniAttivita);
    lblNextMandato->setGeometry(twipsRect(225, 6030, 585, 510));
    lblNextMandato->setText(u"+"_s);

    // The four data panes are registered with the shift bar, with a shift of one third of the
    // request pane's width.
    makeShiftBar(8160, 13050);
    setShiftedPanes({picAttivita, picMandato, picSaldo, picTotali}, picAttivita->width() / 3);
    setTopOn800x600(TopOn800x600::WorkArea);

    // What can be typed (and pasted) in each field.
    installKeyFilter(txtIdLumoXL, KeyRule::Numero);
    // Request numbers take up to 5 digits, and the date box up to 10 characters.
    setTypedMaxLength(txtIdLumoXL, 5);
    installKeyFilter(txtDataMandato, KeyRule::Data);
    setTypedMaxLength(txtDataMandato, 10);
    installKeyFilter(txtOre, KeyRule::NumeroConSeparatore);
    setTypedMaxLength(txtOre, 5);
    // The vehicle length comes from lunghezzaCampo for the mezzo column of mandato_lumoxl, not
    // from a fixed number.
    setTypedMaxLength(txtMezzo, lunghezzaCampo(u"mandato_lumoxl"_s, u"mezzo"_s));
    // Both odometer readings are whole numbers of up to 15 digits.
    for (QLineEdit* km : {txtKMIniziali, txtKMFinali}) {
        installKeyFilter(km, KeyRule::Numero);
        setTypedMaxLength(km, 15);
    }
    for (QLineEdit* importo :
         {txtCostoEsterno, txtCostoMateriale, txtCostoSostituzioni, txtImportoDaFatturare}) {
        installKeyFilter(importo, KeyRule::Numero);
        setTypedMaxLength(importo, 12);
    }
    // The agreed amount gets a length limit here but no Numero key rule, unlike the four amount
    // boxes above it.
    setTypedMaxLength(txtImportoAlternativo, 12);
    // In these numeric boxes Enter moves focus the way Tab does.
    for (QWidget* numero :
         std::initializer_list<QWidget*>{txtIdLumoXL, txtOre, txtKMIniziali, txtKMFinali, txtCostoEsterno,
                                         txtCostoMateriale, txtCostoSostituzioni, txtImportoDaFatturare})
        installEnterAsTab(numero);
    installKeyFilter(txtMezzo, KeyRule::Maiuscolo);
    installKeyFilter(txtDescrizione, KeyRule::Pipe);
    setTypedMaxLength(txtDescrizione, kMaxDescrizione);
    installKeyFilter(txtNote, KeyRule::Pipe);
    // The technician combo selects as the user types. Delete clears the departure choice.
    installTypeAhead(cmbOperatori);
    installClearOnDelete(cmbPartenze);
    // Backspace, Tab and line feed drop the loaded request: Tab never
    // reaches a key handler, so the box is watched here.
    txtIdLumoXL->installEventFilter(this);
}

// Wires the commands and combos to their handlers, mostly through protetto. The save command is
// connected through a plain lambda because executeAggiornaMandato runs its own eseguiProtetto and
// returns a result.
void frmMandatoLumoXL::collegaEventi() {
    connect(imgEsci, &CommandImage::clicked, this, protetto(this, &frmMandatoLumoXL::chiudi));
    closeButtonClicks(imgEsci);
    connect(imgNuovoMandato, &CommandImage::clicked, this,
            protetto(this, &frmMandatoLumoXL::executeNewMandato));
    connect(imgAggiornaMandato, &CommandImage::clicked, this, [this] { executeAggiornaMandato(); });
    connect(imgCancellaMandato, &CommandImage::clicked, this,
            protetto(this, &frmMandatoLumoXL::executeCancellaMandato));
    connect(imgModificaAttivita, &CommandImage::clicked, this,
            protetto(this, &frmMandatoLumoXL::imgModificaAttivita_Click));
    connect(imgEspandDescrizioneAttivita, &CommandImage::clicked, this,
            protetto(this, &frmMandatoLumoXL::imgEspandDescrizioneAttivita_Click));
    connect(imgEspandiNotaLumoXL, &CommandImage::clicked, this,
            protetto(this, &frmMandatoLumoXL::imgEspandiNotaLumoXL_Click));
    connect(lblBackMandato, &CommandImage::clicked, this,
            protetto(this, &frmMandatoLumoXL::mostraMandatoLumoXLPrecedente));
    connect(lblNextMandato, &CommandImage::clicked, this,
            protetto(this, &frmMandatoLumoXL::mostraMandatoLumoXLSuccessivo));
    // currentIndexChanged also fires on setCurrentIndex calls made in code, which is why the
    // loaders below block this combo's signals while refilling it.
    connect(cmbProgressivo, &QComboBox::currentIndexChanged, this,
            protetto(this, &frmMandatoLumoXL::cmbProgressivo_Click));
    connect(cmbFlagSospeso, &QComboBox::currentIndexChanged, this,
            protetto(this, &frmMandatoLumoXL::cmbFlagSospeso_Click));
    connect(cmbOperatori, &QComboBox::currentIndexChanged, this,
            protetto(this, &frmMandatoLumoXL::cmbOperatori_Click));
    // activated fires only on a user choice, even when the same technician is picked again. This
    // lets the user retry a car read that failed.
    connect(cmbOperatori, &QComboBox::activated, this,
            protetto(this, &frmMandatoLumoXL::cmbOperatori_Activated));
    connect(cmbTipoTariffa, &QComboBox::currentIndexChanged, this,
            protetto(this, &frmMandatoLumoXL::cmbTipoTariffa_Click));
    // As with the technicians: picking the same tariff again retries a tariff cost that failed.
    connect(cmbTipoTariffa, &QComboBox::activated, this,
            protetto(this, &frmMandatoLumoXL::cmbTipoTariffa_Activated));

    // Leaving the technician combo empties its control tag.
    installLeaveCheck(cmbOperatori, [this] { setControlTag(cmbOperatori, QString()); });
    // Leaving the request box loads the number typed, through validateIdLumoXlInserito.
    installLeaveCheck(txtIdLumoXL, protetto(this, &frmMandatoLumoXL::validateIdLumoXlInserito));
    // textEdited fires only on user edits, so the setText calls that restore the read number do
    // not come back here.
    connect(txtIdLumoXL, &QLineEdit::textEdited, this,
            protetto(this, &frmMandatoLumoXL::richiestaModificata));
    // Each odometer reading recomputes the distance when its box is left.
    installLeaveCheck(txtKMIniziali, [this] { calcolaKmPercorsi(); });
    installLeaveCheck(txtKMFinali, [this] { calcolaKmPercorsi(); });
    // m_mezzo ties the vehicle box to the technician combo; leaving the box lets it check what was
    // typed.
    m_mezzo.collega(txtMezzo, cmbOperatori, u"il tecnico"_s);
    installLeaveCheck(txtMezzo, [this] { m_mezzo.verificaUscita(); });
    // Leaving any hours or amount box recomputes the totals.
    for (QLineEdit* box :
         {txtOre, txtCostoEsterno, txtCostoMateriale, txtCostoSostituzioni, txtImportoAlternativo})
        installLeaveCheck(box, protetto(this, &frmMandatoLumoXL::calcolaTotaliLumoXL));
}

// Watches key presses in the request box, and only there. Backspace, Tab, Backtab and line feed
// drop a loaded request, but only after the user agrees to leave an intervention the back office
// alone holds. When the user refuses, returning true swallows the key.
bool frmMandatoLumoXL::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtIdLumoXL && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab are mapped to one code, so both are handled alike.
        const int code =
            key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ? kKeyTab : keyCodeOf(key);
        // Tab and line feed with the kept intervention's request still in
        // the box leave nothing: it stays shown.
        const bool restaSospeso = code != kKeyBackspace && interventoSospesoMostrato() &&
                                  txtIdLumoXL->text() == numberRead(txtIdLumoXL);
        if ((code == kKeyBackspace || code == kKeyTab || code == kKeyLineFeed) &&
            !controlTag(txtIdLumoXL).isEmpty() && !restaSospeso) {
            // No keeps the request and its intervention: the key is dropped.
            bool lascia = true;
            // lascia starts true, so the key passes on if the code below throws before
            // lasciaInterventoSospeso answers.
            eseguiProtetto([&] {
                // Captured before asking, because a yes empties m_sospeso and
                // interventoSospesoMostrato would then be false.
                const bool sospeso = interventoSospesoMostrato();
                lascia = lasciaInterventoSospeso();
                if (!lascia)
                    return;
                // After a yes the key still reaches the box, so Backspace also deletes its
                // character.
                lasciaRichiesta();
                if (sospeso)
                    svuotaInterventoLasciato();
            });
            if (!lascia)
                return true;
        }
    }
    return DialogFrame::eventFilter(watched, event);
}

// --- Entry points ---

void frmMandatoLumoXL::preparazioneComune() {
    m_prezzoCNF.clear();
    {
        BusyCursor busy;
        step([&] { loadComboOperatori(cmbOperatori, gTecnici); });
        step([&] { loadComboPartenze(cmbPartenze, gDitte); });
    }
    // Removes the "-" and "+" captions that creaControlli set on the arrow halves.
    lblNextMandato->clear();
    lblBackMandato->clear();
    disabilitaCampiMandatoLumoXL();
    showShiftBarOn800x600();
}

// Opens the sheet from the menu as a modal dialog, with no request loaded.
void frmMandatoLumoXL::execute() {
    eseguiProtetto([&] {
        preparazioneComune();
        m_modo = mx::kModoMenu;
        exec();
    });
}

// Opens the sheet on a given request, loaded just as if it had been typed and the box left. Then
// it chooses the given technician. New, Modify Activity and Delete are locked, and a successful
// save closes the dialog because of kModoExt.
void frmMandatoLumoXL::executeInserimentoMandatoExt(const QString& parIdTecnico,
                                                    const QString& parIdMandato) {
    eseguiProtetto([&] {
        preparazioneComune();
        txtIdLumoXL->setText(parIdMandato);
        // m_modo is set only after this load, so read failures here are handled with the mode left
        // from before.
        validateIdLumoXlInserito();
        step([&] { scegliTecnico(parIdTecnico); });
        for (QWidget* w :
             std::initializer_list<QWidget*>{imgNuovoMandato, imgModificaAttivita, imgCancellaMandato})
            w->setEnabled(false);
        m_modo = mx::kModoExt;
        exec();
    });
}

// Updates the last intervention of a request without showing the dialog, since exec is never
// called. It reads the request, sets the new state and save date, and saves. It returns false at
// the first read that failed, after reporting it as the save's failure. The parProgetto argument
// is not used.
bool frmMandatoLumoXL::executeAggiornaMandatoSilent(const QString& /*parProgetto*/, const QString& parLumoXL,
                                                    const QString& parNuovoStato, const QString& parData) {
    return eseguiSalvataggio(
        [&] {
            // Known from the start: a read that fails is then told once, as
            // the save's failure.
            m_modo = mx::kModoSilent;
            {
                BusyCursor busy;
                loadComboOperatori(cmbOperatori, gTecnici);
                loadComboPartenze(cmbPartenze, gDitte);
            }
            txtIdLumoXL->setText(parLumoXL);
            // Only a request number may reach the database and the back office.
            if (!isWholeNumber(parLumoXL.trimmed()))
                return false;
            // The number is taken as typed, not as marked read by caricaLumoXL.
            caricaLumoXL(wholeNumber(parLumoXL, Whole::Cut));
            // A read that failed stops here: no second wait on a held lock.
            if (m_erroreRichiesta) {
                mostraErroreSalvataggio(*m_erroreRichiesta);
                return false;
            }
            // The technician's car not read ends it as well: the booking
            // writes a vehicle back, and the wait is told once, here.
            if (m_mezzo.errore()) {
                mostraErroreSalvataggio(*m_mezzo.errore());
                return false;
            }
            // Example with 3 interventions: at index 2 the index cannot change, so no signal would
            // fire and the intervention is loaded directly. At any other index, setting index 2
            // fires cmbProgressivo_Click, which loads it.
            if (cmbProgressivo->count() > 0) {
                if (cmbProgressivo->currentIndex() == cmbProgressivo->count() - 1)
                    caricaMandatoLumoXL(wholeNumber(txtIdLumoXL->text(), Whole::Cut),
                                        wholeNumber(cmbProgressivo->currentText(), Whole::Cut));
                else
                    cmbProgressivo->setCurrentIndex(cmbProgressivo->count() - 1);
            } else {
                // A request with no interventions gets a new, empty one.
                resetCampiMandatoLumoXL();
            }
            if (m_erroreIntervento) {
                mostraErroreSalvataggio(*m_erroreIntervento);
                return false;
            }
            calcolaTotaliLumoXL();
            // The tariff's cost not read ends it too: the save would wait
            // for it again.
            if (m_erroreTariffa) {
                mostraErroreSalvataggio(*m_erroreTariffa);
                return false;
            }
            // Any state other than A or C keeps the flag that was loaded.
            if (parNuovoStato == u"A"_s)
                cmbFlagSospeso->setCurrentIndex(0);
            else if (parNuovoStato == u"C"_s)
                cmbFlagSospeso->setCurrentIndex(1);
            // Passed to the save rules through campi().
            m_dataNuovoStato = parData;
            return executeAggiornaMandato();
        },
        // The booking itself tells what it stored.
        false);
}

// --- Loading a request and an intervention ---

void frmMandatoLumoXL::caricaLumoXL(qint32 n) {
    if (n < 0)
        return;
    // The previous request's tag, technician and price are dropped before anything is read.
    setControlTag(txtIdLumoXL, QString());
    txtOperatoreLumoXL->clear();
    m_prezzoCNF.clear();
    m_richiestaNonLetta.azzera();
    m_erroreRichiesta.reset();
    step([&] { resetCampiLumoXL(); });
    // The request read: the save, the deletion and the intervention list go
    // by it, never by a number typed over it.
    markRead(txtIdLumoXL, txtIdLumoXL->text());
    // Used to name the request in messages about a failed read.
    const QString richiesta = u"la richiesta "_s + QString::number(n);

    QString importoFattura;
    bool solaLettura = false;
    step([&] {
        RecordSet rs;
        try {
            rs = selectLumoXLById(n);
        } catch (const VelmaroError& e) {
            letturaFallita(richiesta, e, m_erroreRichiesta);
            m_richiestaNonLetta.segna(richiesta);
            return;
        }
        // A request that is not found leaves the tag empty, so the customer, interventions and
        // technician below are skipped.
        if (rs.recordCount() == 0) {
            rs.close();
            return;
        }
        rs.moveFirst();
        auto campo = [&rs](const char* nome) { return rs.field(QString::fromLatin1(nome)); };
        // The tag takes the request's project id; later phases and the save read the project from
        // it.
        step([&] { setControlTag(txtIdLumoXL, numberWrittenBack(richiesto(campo("idProgetto")))); });
        step([&] { txtDescrizioneLumoXL->setPlainText(richiesto(campo("descrizione"))); });
        step([&] { txtOperatoreLumoXL->setText(richiesto(campo("tecnico"))); });
        // A tariff no longer offered stays as stored.
        step([&] {
            const QString tariffa = richiesto(campo("tipoTariffa"));
            scegliCodiceMemorizzato(cmbTipoTariffa, getIndiceTipoTariffa(cmbTipoTariffa, tariffa), tariffa);
        });
        step([&] {
            txtImportoAlternativo->setText(numberWrittenBack(richiesto(campo("importoAlternativo"))));
        });
        step([&] { txtCausaleContrattoLumoXL->setText(getDescrizioneCausaleContratto(rs)); });
        step([&] { importoFattura = numberWrittenBack(richiesto(campo("importoFattura"))); });
        step([&] {
            // An unrecognised flag (index -1) keeps the previous value in m_flagRichiesta, which
            // nuovoIntervento copies into each new intervention.
            const int flag = getIndiceSiNo(richiesto(campo("flagSospeso")).trimmed());
            cmbFlagSospeso->setCurrentIndex(flag);
            if (flag >= 0)
                m_flagRichiesta = flag;
        });
        // A request marked X under recuperato is shown read-only: the fields are locked at the end
        // whatever its billing state.
        step([&] { solaLettura = richiesto(campo("recuperato")).trimmed() == u"X"_s; });
        rs.close();
    });

    if (m_erroreRichiesta) {
        disabilitaCampiMandatoLumoXL();
        return;
    }
    // Only a request with a project has a customer and interventions to list.
    const QString progetto = controlTag(txtIdLumoXL);
    if (!progetto.isEmpty()) {
        step([&] {
            // The customer is only shown: the silent save shows nothing.
            if (m_modo == mx::kModoSilent)
                return;
            RecordSet rs;
            try {
                rs = selectProgetto(wholeNumber(progetto, Whole::Cut));
            } catch (const VelmaroError& e) {
                // Shown only: the customer stays blank, said why.
                std::optional<VelmaroError> detto;
                // detto is thrown away: a customer that cannot be read is reported but does not
                // block saving.
                letturaFallita(u"il cliente del progetto "_s + progetto.trimmed(), e, detto);
                return;
            }
            if (rs.recordCount() > 0) {
                rs.moveFirst();
                const QString ditta = richiesto(rs.field(u"ditta"_s));
                // Shows the company code followed by its name from gDitte.
                txtDitta->setText(ditta + u" "_s + gDitte.item(ditta.trimmed()).nomeDitta);
            }
            rs.close();
        });
        step([&] {
            // The list is filled without showing its first entry on the way.
            const QSignalBlocker quiet(cmbProgressivo);
            try {
                loadComboProgressivi(cmbProgressivo, QString::number(n), u"####"_s);
                // The interventions the back office alone holds are listed
                // too, to be finished.
                for (const qint32 sospeso : mx::interventiSospesi(n)) {
                    const QString numero = QString::number(sospeso);
                    if (cmbProgressivo->findText(numero) >= 0)
                        continue;
                    int i = 0;
                    while (i < cmbProgressivo->count() && cmbProgressivo->itemText(i).toInt() < sospeso)
                        ++i;
                    cmbProgressivo->insertItem(i, numero);
                }
            } catch (const VelmaroError& e) {
                // Without its interventions a new one would take a number in use.
                m_richiestaNonLetta.segna(u"gli interventi della richiesta "_s + QString::number(n));
                letturaFallita(m_richiestaNonLetta.cosa(), e, m_erroreRichiesta);
            }
            // Cleared while signals are still blocked, so nothing is loaded here; the billing
            // phase chooses what to show.
            cmbProgressivo->setCurrentIndex(-1);
        });
        if (m_erroreRichiesta) {
            disabilitaCampiMandatoLumoXL();
            return;
        }
        // Choosing the request's technician fires cmbOperatori_Click, which reads that
        // technician's car.
        step([&] { scegliTecnico(txtOperatoreLumoXL->text()); });
        // The invoice amount read in the first phase is shown only once the project and its
        // interventions are known.
        txtImportoDaFatturare->setText(importoFattura);
    }

    QString standard;
    QString specialistico;
    // Billing counts as closed unless the back office answers S; a failed read stays at N.
    QString risposta = u"N"_s;
    step([&] {
        try {
            risposta = leggiFatturazioneLumoXL(QString::number(n), standard, specialistico, m_prezzoCNF);
        } catch (const VelmaroError& e) {
            // Locked for a reason the user reads; no price taken as none.
            m_richiestaNonLetta.segna(u"lo stato di fatturazione della richiesta "_s + QString::number(n));
            letturaFallita(m_richiestaNonLetta.cosa(), e, m_erroreRichiesta);
            risposta = u"N"_s;
        }
    });
    // S opens the fields for a new intervention. Otherwise the fields stay locked and the last
    // intervention is shown. For example, with 3 interventions, index 2 is set and
    // cmbProgressivo_Click loads it.
    if (risposta == u"S"_s) {
        abilitaCampiMandatoLumoXL();
        // If the index is already -1, Qt emits no change here, and the intervention part stays as
        // resetCampiLumoXL left it.
        cmbProgressivo->setCurrentIndex(-1);
    } else {
        disabilitaCampiMandatoLumoXL();
        if (cmbProgressivo->count() > 0)
            cmbProgressivo->setCurrentIndex(cmbProgressivo->count() - 1);
    }
    if (solaLettura)
        disabilitaCampiMandatoLumoXL();
}

// Fills the intervention pane. A booking the back office alone holds comes first and keeps its key
// in m_sospeso, for example "120/3". Otherwise the database row is read. Negative numbers leave
// the pane untouched.
void frmMandatoLumoXL::caricaMandatoLumoXL(qint32 richiesta, qint32 progressivo) {
    if (richiesta < 0 || progressivo < 0)
        return;
    step([&] { resetCampiMandatoLumoXL(); });
    // One the back office alone holds is shown as booked, to be finished.
    if (const std::optional<mx::CampiIntervento> prenotato = mx::interventoSospeso(richiesta, progressivo)) {
        step([&] { mostraInterventoPrenotato(*prenotato); });
        m_sospeso = QString::number(richiesta) + u"/"_s + QString::number(progressivo);
        // The kept number is the one the save reuses for this intervention.
        m_numero.assegna(progressivo);
        step([&] { calcolaTotaliLumoXL(); });
        return;
    }
    step([&] {
        RecordSet rs;
        try {
            rs = selectMandatoLumoXL(richiesta, progressivo);
        } catch (const VelmaroError& e) {
            // Not read is not "not found": no new intervention under its number.
            m_interventoNonLetto.segna(u"il mandato "_s + QString::number(richiesta) + u"/"_s +
                                       QString::number(progressivo));
            letturaFallita(m_interventoNonLetto.cosa(), e, m_erroreIntervento);
            disabilitaCampiMandatoLumoXL();
            return;
        }
        // No row: the pane stays as reset, with today's date.
        if (rs.recordCount() == 0) {
            rs.close();
            return;
        }
        rs.moveFirst();
        auto campo = [&rs](const char* nome) { return rs.field(QString::fromLatin1(nome)); };
        auto numero = [&](const char* nome) { return numberWrittenBack(richiesto(campo(nome))); };
        step([&] {
            const Field ore = campo("ore");
            // Hours may be null and then show blank; every other column goes through richiesto.
            txtOre->setText(ore.isNull() ? QString() : formattaOreDecimali(ore.toString()));
        });
        step([&] { txtDataMandato->setText(ggmmaa(campo("data").toDate())); });
        step([&] { showLongText(txtDescrizione, richiesto(campo("descrizione"))); });
        step([&] { txtKMFinali->setText(numero("kmFinali")); });
        step([&] { txtKMIniziali->setText(numero("kmIniziali")); });
        step([&] { showLongText(txtNote, richiesto(campo("note"))); });
        step([&] {
            txtKMPercorsi->clear();
            // Example: finals 1250 and initials 1200 give 50. Reversed readings give a negative
            // distance and leave the box blank.
            const double percorsi =
                readNumber(richiesto(campo("kmFinali"))) - readNumber(richiesto(campo("kmIniziali")));
            if (percorsi > 0)
                txtKMPercorsi->setText(QString::number(wholeNumber(percorsi, Whole::HalfEvenOrOverflow)));
        });
        step([&] { txtCostoMateriale->setText(numero("costoMateriale")); });
        step([&] { txtCostoSostituzioni->setText(numero("valoreMateriale")); });
        step([&] { txtCostoEsterno->setText(numero("costoEsterno")); });
        step([&] { cmbFlagSospeso->setCurrentIndex(getIndiceSiNo(richiesto(campo("flagSospeso")))); });
        // A technician no longer active is shown by the code stored.
        step([&] {
            const QString operatore = richiesto(campo("operatore"));
            scegliCodiceMemorizzato(cmbOperatori, getIndiceOperatore(gTecnici, operatore), operatore);
        });
        step([&] {
            cmbPartenze->setCurrentIndex(getIndicePartenza(gDitte, richiesto(campo("partenza")).trimmed()));
        });
        step([&] {
            cmbDirittoChiamata->setCurrentIndex(getIndiceSiNo(richiesto(campo("flagDirittoChiamata"))));
        });
        step([&] { m_mezzo.mostra(richiesto(campo("mezzo"))); });
        rs.close();
    });
    // Totals are recomputed only when the intervention was read.
    if (!m_erroreIntervento)
        step([&] { calcolaTotaliLumoXL(); });
}

// --- Resets, enabling ---

void frmMandatoLumoXL::resetCampiMandatoLumoXL() {
    // Cleared or another intervention loaded: a kept number belongs to none now.
    m_numero.libera();
    m_sospeso.clear();
    m_interventoNonLetto.azzera();
    m_erroreIntervento.reset();
    for (QLineEdit* box : {txtCostoEsterno, txtKMFinali, txtKMIniziali, txtKMPercorsi, txtCostoMateriale,
                           txtOre, txtCostoSostituzioni})
        box->clear();
    clearLongText(txtDescrizione);
    clearLongText(txtNote);
    txtDataMandato->setText(oggiGGMMAA());
    // "PROPRIO" until the technician is chosen; a car of the same technician
    // that could not be read stays blank.
    if (!(m_mezzo.nonLetto() && m_mezzo.operatoreNonLetto() == txtOperatoreLumoXL->text().trimmed()))
        m_mezzo.mostra(u"PROPRIO"_s);
    // setCurrentIndex(0) emits nothing when 0 is already chosen, so the click handler is called
    // directly to set the call-fee combo.
    cmbFlagSospeso->setCurrentIndex(0);
    cmbFlagSospeso_Click();
    // Cleared first, so choosing the request's technician changes the index and its car is read.
    cmbOperatori->setCurrentIndex(-1);
    step([&] { scegliTecnico(txtOperatoreLumoXL->text()); });
    cmbPartenze->setCurrentIndex(-1);
    cmbDirittoChiamata->setCurrentIndex(-1);
}

// A new intervention starts with the request's own flag when one was read, for example N (closed)
// for a closed request.
void frmMandatoLumoXL::nuovoIntervento() {
    resetCampiMandatoLumoXL();
    if (!m_flagRichiesta)
        return;
    cmbFlagSospeso->setCurrentIndex(*m_flagRichiesta);
    cmbFlagSospeso_Click();
}

// Clears the whole sheet below the request box, including the request's flag, errors and totals.
// The box text and the list entries stay.
void frmMandatoLumoXL::resetCampiLumoXL() {
    m_flagRichiesta.reset();
    resetCampiMandatoLumoXL();
    m_richiestaNonLetta.azzera();
    m_erroreRichiesta.reset();
    m_erroreTotali.reset();
    txtDescrizioneLumoXL->clear();
    for (QLineEdit* box : {txtDitta, txtImportoAlternativo, txtImportoCalcolato, txtImportoDaFatturare,
                           txtTotaleOre, txtTotaleCostoEsterno, txtTotaleCostoMateriale,
                           txtTotaleCostoSostituzioni, txtCausaleContrattoLumoXL})
        box->clear();
    {
        // The list keeps its entries; losing the choice empties the
        // intervention part, as the reset above already did.
        const QSignalBlocker quiet(cmbProgressivo);
        cmbProgressivo->setCurrentIndex(-1);
    }
    cmbDirittoChiamata->setCurrentIndex(-1);
    // Clearing the tariff fires cmbTipoTariffa_Click, which hides and empties the agreed amount.
    // The stored code that scegliCodiceMemorizzato may have placed on this combo is then removed.
    cmbTipoTariffa->setCurrentIndex(-1);
    togliCodiceMemorizzato(cmbTipoTariffa);
    update();
}

// Opens the intervention fields and commands for editing. The call fee is enabled only while the
// flag reads N, as in cmbFlagSospeso_Click.
void frmMandatoLumoXL::abilitaCampiMandatoLumoXL() {
    // The distance travelled is computed from the two readings: its box
    // stays display-only.
    for (QWidget* w : std::initializer_list<QWidget*>{txtCostoEsterno,
                                                      txtCostoMateriale,
                                                      txtCostoSostituzioni,
                                                      txtDataMandato,
                                                      txtImportoAlternativo,
                                                      txtImportoDaFatturare,
                                                      txtKMFinali,
                                                      txtKMIniziali,
                                                      txtMezzo,
                                                      txtNote,
                                                      txtOre,
                                                      txtDescrizione,
                                                      cmbFlagSospeso,
                                                      cmbOperatori,
                                                      cmbPartenze,
                                                      cmbProgressivo,
                                                      cmbTipoTariffa,
                                                      imgEspandiNotaLumoXL,
                                                      imgNuovoMandato,
                                                      imgModificaAttivita,
                                                      imgAggiornaMandato})
        w->setEnabled(true);
    cmbDirittoChiamata->setEnabled(cmbFlagSospeso->currentIndex() >= 0 &&
                                   cmbFlagSospeso->currentText().startsWith(u'N'));
    update();
}

// Locks the intervention fields and commands; the data they show stays.
void frmMandatoLumoXL::disabilitaCampiMandatoLumoXL() {
    for (QWidget* w : std::initializer_list<QWidget*>{txtCostoEsterno,
                                                      txtCostoMateriale,
                                                      txtCostoSostituzioni,
                                                      txtDataMandato,
                                                      txtImportoAlternativo,
                                                      txtImportoDaFatturare,
                                                      txtKMFinali,
                                                      txtKMIniziali,
                                                      txtKMPercorsi,
                                                      txtMezzo,
                                                      txtNote,
                                                      txtOre,
                                                      cmbFlagSospeso,
                                                      cmbOperatori,
                                                      cmbPartenze,
                                                      cmbProgressivo,
                                                      cmbTipoTariffa,
                                                      cmbDirittoChiamata,
                                                      imgEspandiNotaLumoXL,
                                                      imgNuovoMandato,
                                                      imgModificaAttivita})
        w->setEnabled(false);
}

// Forgets the loaded request: the read number, tag, flag, errors, customer, technician and price.
// The box keeps its text and the fields are locked, but the intervention data is left in the
// boxes.
void frmMandatoLumoXL::lasciaRichiesta() {
    forgetRead(txtIdLumoXL);
    m_flagRichiesta.reset();
    m_richiestaNonLetta.azzera();
    m_erroreRichiesta.reset();
    setControlTag(txtIdLumoXL, QString());
    txtDitta->clear();
    txtOperatoreLumoXL->clear();
    m_prezzoCNF.clear();
    disabilitaCampiMandatoLumoXL();
}

// Example: "1200" and "1250" give 50. The readings are cut to whole numbers first, and equal or
// falling readings leave the box blank.
void frmMandatoLumoXL::calcolaKmPercorsi() {
    const qint64 iniziali = static_cast<qint64>(readNumber(txtKMIniziali->text()));
    const qint64 finali = static_cast<qint64>(readNumber(txtKMFinali->text()));
    if (finali > iniziali)
        txtKMPercorsi->setText(QString::number(finali - iniziali));
    else
        txtKMPercorsi->clear();
}

// --- Totals, stepping, the request box ---

void frmMandatoLumoXL::letturaFallita(const QString& cosa, const VelmaroError& e,
                                      std::optional<VelmaroError>& err) {
    err = e;
    if (m_modo == mx::kModoSilent)
        registraLetturaFallita(cosa, e);
    else
        mostraLetturaFallita(cosa, e);
}

// A failure already reported says nothing more. An unreachable back office shows the connection
// error and a not-updated notice. Anything else is shown as a failed save.
void frmMandatoLumoXL::mostraErroreSalvataggio(const VelmaroError& e) {
    if (e.number() == kErroreGiaSegnalato)
        return;
    if (e.number() == kErroreGestionaleIrraggiungibile) {
        showConnectionError();
        showBackofficeError(u"MANDATO NON AGGIORNATO"_s);
        return;
    }
    mostraSalvataggioFallito(e, Avanzamento::Niente);
}

// Fills the five computed totals from the screen through mx::leggiTotali, or blanks them. A tariff
// whose cost could not be read is remembered in m_tariffaNonLetta so the failure is reported once.
void frmMandatoLumoXL::calcolaTotaliLumoXL() {
    const auto svuota = [this] {
        for (QLineEdit* box : {txtTotaleOre, txtTotaleCostoEsterno, txtTotaleCostoMateriale,
                               txtTotaleCostoSostituzioni, txtImportoCalcolato})
            box->clear();
    };
    // A request not read whole has no totals: its failure was told, and the
    // first failure ends the load.
    if (m_erroreRichiesta) {
        svuota();
        return;
    }
    const mx::CampiIntervento c = campi();
    const QString tariffa = c.tipoTariffa.left(1);
    // A tariff whose cost was told as not read is not asked again, the
    // amount left blank, until the tariff is chosen again.
    const bool conImporto = m_tariffaNonLetta.isEmpty() || m_tariffaNonLetta != tariffa;
    mx::Totali t;
    // The previous tariff error is cleared only when the cost is asked for again.
    if (conImporto)
        m_erroreTariffa.reset();
    try {
        // On success a previous failure of the totals is forgotten.
        t = mx::leggiTotali(c, conImporto);
        m_erroreTotali.reset();
    } catch (const VelmaroError& e) {
        // Totals not read are no figures: blank, and told.
        svuota();
        letturaFallita(u"i totali della richiesta "_s + numberRead(txtIdLumoXL).trimmed(), e, m_erroreTotali);
        return;
    }
    txtTotaleOre->setText(t.ore);
    txtTotaleCostoEsterno->setText(t.costoEsterno);
    txtTotaleCostoMateriale->setText(t.costoMateriale);
    txtTotaleCostoSostituzioni->setText(t.costoSostituzioni);
    txtImportoCalcolato->setText(t.importoCalcolato);
    // The amount is blank: said why, once. It is no value of the save.
    if (t.erroreTariffa) {
        m_tariffaNonLetta = tariffa;
        m_erroreTariffa = *t.erroreTariffa;
        if (m_modo == mx::kModoSilent)
            registraLetturaFallita(t.tariffaNonLetta, *t.erroreTariffa);
        else
            mostraLetturaFallita(t.tariffaNonLetta, *t.erroreTariffa);
    }
}

// Moves to the next listed intervention; from no choice (-1) it goes to the first, and at the last
// it stays.
void frmMandatoLumoXL::mostraMandatoLumoXLSuccessivo() {
    const int i = cmbProgressivo->currentIndex();
    if (i + 1 < cmbProgressivo->count())
        cmbProgressivo->setCurrentIndex(i + 1);
}

// Moves to the previous intervention; at the first, or with none chosen, it stays.
void frmMandatoLumoXL::mostraMandatoLumoXLPrecedente() {
    const int i = cmbProgressivo->currentIndex();
    if (i > 0)
        cmbProgressivo->setCurrentIndex(i - 1);
}

// Runs when the request box is left and when a command asks for the request to be loaded again.
void frmMandatoLumoXL::validateIdLumoXlInserito() {
    // Leaving the box loads the request again: an intervention the back
    // office alone holds is left only on the user's yes; No shows its
    // request again. With its request's number still there it stays shown.
    if (interventoSospesoMostrato()) {
        if (txtIdLumoXL->text() == numberRead(txtIdLumoXL))
            return;
        if (!lasciaInterventoSospeso()) {
            txtIdLumoXL->setText(numberRead(txtIdLumoXL));
            return;
        }
    }
    const QString testo = txtIdLumoXL->text().trimmed();
    // Text that is not a request number reaches neither the database nor
    // the back office.
    const qint32 n = isWholeNumber(testo) ? wholeNumber(testo, Whole::Cut) : 0;
    // A request typed starts a new entry: the car told as not read is read
    // again.
    m_mezzo.nuovoMandato();
    // The read mark is dropped before clearing, so commands do not act on the previous request.
    if (n <= 0) {
        forgetRead(txtIdLumoXL);
        resetCampiLumoXL();
        return;
    }
    caricaLumoXL(n);
    // Totals follow the load; calcolaTotaliLumoXL blanks them itself when the request read failed.
    calcolaTotaliLumoXL();
}

// Empties the sheet after a save or deletion, including the intervention list with its signal
// blocked so nothing is loaded. The fields are then opened, ready for the next entry.
void frmMandatoLumoXL::resetDisplay() {
    txtIdLumoXL->clear();
    forgetRead(txtIdLumoXL);
    setControlTag(txtIdLumoXL, QString());
    txtDitta->clear();
    txtOperatoreLumoXL->clear();
    {
        const QSignalBlocker quiet(cmbProgressivo);
        cmbProgressivo->clear();
    }
    resetCampiLumoXL();
    abilitaCampiMandatoLumoXL();
}

// Opens the activity editor on the project in the tag and the number in the box.
void frmMandatoLumoXL::executeModificaAttivita() {
    entryAttivita.open(controlTag(txtIdLumoXL), txtIdLumoXL->text(), QString());
}

// setCurrentIndex(-1) fires cmbProgressivo_Click only when an intervention was chosen. The direct
// nuovoIntervento covers the case where none was, and starts a fresh entry either way.
void frmMandatoLumoXL::executeNewMandato() {
    if (!lasciaInterventoSospeso())
        return;
    cmbProgressivo->setCurrentIndex(-1);
    nuovoIntervento();
}

// --- Save and deletion ---

bool frmMandatoLumoXL::verifyFieldsMandato() {
    std::optional<QString> importo;
    const bool ok = mx::verifyFieldsMandato(campi(), &importo);
    if (importo)
        txtImportoDaFatturare->setText(*importo);
    return ok;
}

// Saves the shown intervention after a chain of gates: a read request number, no unread request or
// intervention, an acceptable car, and no totals read that waited on a lock. Each refusal returns
// false before mx::executeAggiornaMandato runs. After a success the sheet is cleared, and the
// external and silent modes close.
bool frmMandatoLumoXL::executeAggiornaMandato() {
    return eseguiProtetto(
        [&] {
            if (!readBeforeCommand(txtIdLumoXL))
                return false;
            // The request is checked before the intervention; the first one marked unread stops
            // the save.
            for (const auto& [stato, errore] : {std::pair{m_richiestaNonLetta, m_erroreRichiesta},
                                                std::pair{m_interventoNonLetto, m_erroreIntervento}}) {
                if (!stato.segnato())
                    continue;
                // In silent mode the stored error is reported as the save's failure; otherwise the
                // marked state explains the refusal to the user.
                if (m_modo == mx::kModoSilent && errore)
                    mostraErroreSalvataggio(*errore);
                else
                    stato.impedisceSalvataggio();
                return false;
            }
            // A car not read is saved only when the user typed a vehicle.
            if (m_mezzo.nonLetto()) {
                if (m_modo == mx::kModoSilent && m_mezzo.errore()) {
                    mostraErroreSalvataggio(*m_mezzo.errore());
                    return false;
                }
                if (m_mezzo.impedisceSalvataggio())
                    return false;
            }
            // The totals' read has just waited on a held lock: the save's own
            // read would wait again. Said as the save's failure; the next
            // save reads them again.
            if (m_erroreTotali && attesaBlocco(*m_erroreTotali)) {
                const VelmaroError errore = *m_erroreTotali;
                m_erroreTotali.reset();
                mostraSalvataggioFallito(errore, Avanzamento::Niente);
                return false;
            }
            // The kept number is passed so the rules can reuse it.
            const mx::EsitoIntervento esito = mx::executeAggiornaMandato(campi(), m_numero);
            if (esito.importoDaFatturare)
                txtImportoDaFatturare->setText(*esito.importoDaFatturare);
            // A booking stored only in the back office stays shown and held, so it can be finished
            // later.
            if (esito.stato == EsitoSalvataggio::Stato::SoloGestionale)
                tieniInterventoSospeso(esito.numero);
            if (!esito.salvato())
                return false;
            m_numero.libera();
            resetDisplay();
            // chiudi does nothing for the silent save, which never showed the dialog.
            if (m_modo == mx::kModoExt || m_modo == mx::kModoSilent)
                chiudi();
            return true;
        },
        false);
}

// Deletes the chosen intervention of the request that was read. It needs a chosen entry, a read
// number and a project tag, and stops quietly when any is missing. The screen is cleared only when
// the deletion succeeded.
void frmMandatoLumoXL::executeCancellaMandato() {
    if (!readBeforeCommand(txtIdLumoXL))
        return;
    if (cmbProgressivo->currentIndex() < 0 || numberRead(txtIdLumoXL).trimmed().isEmpty() ||
        controlTag(txtIdLumoXL).trimmed().isEmpty())
        return;
    const EsitoCancellazione esito = mx::executeCancellaMandato(
        controlTag(txtIdLumoXL), numberRead(txtIdLumoXL), cmbProgressivo->currentText());
    mostraCancellazione(esito);
    if (esito.cancellato)
        resetDisplay();
}

// --- Handlers ---

void frmMandatoLumoXL::cmbProgressivo_Click() {
    // Another choice leaves the intervention the back office alone holds
    // only on the user's yes; No chooses it again.
    if (!m_sospeso.isEmpty()) {
        // Example: m_sospeso "120/3" gives "3", so reselecting 3 keeps the booking shown without
        // asking.
        const QString numero = m_sospeso.section(u'/', 1);
        if (cmbProgressivo->currentText() == numero && cmbProgressivo->currentIndex() >= 0)
            return;
        if (!lasciaInterventoSospeso()) {
            // The list is set back with signals blocked so this handler does not run again.
            const QSignalBlocker quiet(cmbProgressivo);
            cmbProgressivo->setCurrentIndex(cmbProgressivo->findText(numero));
            return;
        }
    }
    // No intervention chosen is a new one. The list may say so again after
    // its entries were replaced with its signals held.
    if (cmbProgressivo->currentIndex() < 0)
        nuovoIntervento();
    else
        caricaMandatoLumoXL(wholeNumber(numberRead(txtIdLumoXL), Whole::Cut),
                            wholeNumber(cmbProgressivo->currentText(), Whole::Cut));
}

// Closing the request (N) allows the call fee. Suspending it (S) locks the fee and drops its
// choice. With no flag chosen nothing changes.
void frmMandatoLumoXL::cmbFlagSospeso_Click() {
    if (cmbFlagSospeso->currentIndex() < 0)
        return;
    if (cmbFlagSospeso->currentText().startsWith(u'N')) {
        cmbDirittoChiamata->setEnabled(true);
    } else {
        cmbDirittoChiamata->setEnabled(false);
        cmbDirittoChiamata->setCurrentIndex(-1);
    }
}

// Reads the car of the chosen technician; clearing the choice reads nothing.
void frmMandatoLumoXL::cmbOperatori_Click() {
    const QString codice = codiceTecnicoScelto();
    if (cmbOperatori->currentIndex() >= 0)
        mostraMezzoTecnico(codice, false);
}

void frmMandatoLumoXL::cmbOperatori_Activated() {
    // The technician chosen again reads the car that could not be read.
    if (m_mezzo.nonLetto() && cmbOperatori->currentIndex() >= 0)
        mostraMezzoTecnico(codiceTecnicoScelto(), true);
}

// Reads the technician's car into m_mezzo, or reads it again when the user picked the same
// technician. A failure is reported with a local optional; m_mezzo keeps its own error, which the
// save checks.
void frmMandatoLumoXL::mostraMezzoTecnico(const QString& codice, bool sceltoDiNuovo) {
    std::optional<VelmaroError> errore = sceltoDiNuovo ? m_mezzo.rileggi(codice) : m_mezzo.leggi(codice);
    if (!errore)
        return;
    std::optional<VelmaroError> detto;
    letturaFallita(m_mezzo.cosa(), *errore, detto);
}

// H and F show the agreed amount under their own caption. Any other tariff, or none, hides the box
// and empties it so no amount is left behind.
void frmMandatoLumoXL::cmbTipoTariffa_Click() {
    const QString codice =
        cmbTipoTariffa->currentIndex() >= 0 ? cmbTipoTariffa->currentText().left(1) : QString();
    if (codice == u"H"_s || codice == u"F"_s) {
        lblImportoAlternativo->setText(codice == u"H"_s ? u"Costo orario conc."_s : u"Forfait concordato"_s);
        lblImportoAlternativo->show();
        txtImportoAlternativo->show();
    } else {
        lblImportoAlternativo->hide();
        txtImportoAlternativo->hide();
        txtImportoAlternativo->clear();
    }
}

// Clearing the mark makes calcolaTotaliLumoXL ask for the tariff cost again.
void frmMandatoLumoXL::cmbTipoTariffa_Activated() {
    // The tariff chosen again reads the cost that could not be read.
    if (m_tariffaNonLetta.isEmpty())
        return;
    m_tariffaNonLetta.clear();
    calcolaTotaliLumoXL();
}

// Opens the request's description only when both the project and the typed number are present.
void frmMandatoLumoXL::imgEspandDescrizioneAttivita_Click() {
    const QString progetto = controlTag(txtIdLumoXL).trimmed();
    const QString richiesta = txtIdLumoXL->text().trimmed();
    if (progetto.isEmpty() || richiesta.isEmpty())
        return;
    entryDescrAssTecnica.open(wholeNumber(progetto, Whole::Cut), wholeNumber(richiesta, Whole::Cut));
}

// The note is replaced only when the editor reports a choice.
void frmMandatoLumoXL::imgEspandiNotaLumoXL_Click() {
    const Chosen<QString> r = entryText.open(txtNote->toPlainText());
    if (r.chosen)
        txtNote->setPlainText(r.value);
}

// Needs the request to be read and any held booking to be left first. After editing, the request
// is loaded again from the box.
void frmMandatoLumoXL::imgModificaAttivita_Click() {
    // The request is loaded again afterwards, its intervention cleared.
    if (!readBeforeCommand(txtIdLumoXL) || !lasciaInterventoSospeso())
        return;
    executeModificaAttivita();
    validateIdLumoXlInserito();
}

// Closes only a shown dialog, and only after any held booking is left. The silent save, never
// shown, stops at the visibility test.
void frmMandatoLumoXL::chiudi() {
    if (!isVisible() || !lasciaInterventoSospeso())
        return;
    closeWith(Accepted);
}

// A booking counts as shown only while its key is set and the registry of held entries still holds
// it.
bool frmMandatoLumoXL::interventoSospesoMostrato() const {
    return !m_sospeso.isEmpty() &&
           registrazioniSospese().contiene(GenereRegistrazione::MandatoTecnico, m_sospeso);
}

// Runs on each user edit of the request box while a held booking is shown.
void frmMandatoLumoXL::richiestaModificata() {
    // Another number in the box leaves the intervention the back office
    // alone holds only on the user's yes, which drops its request as
    // Backspace does; No gives the box its request's number back.
    if (!interventoSospesoMostrato() || txtIdLumoXL->text() == numberRead(txtIdLumoXL))
        return;
    if (!lasciaInterventoSospeso()) {
        txtIdLumoXL->setText(numberRead(txtIdLumoXL));
        return;
    }
    lasciaRichiesta();
    svuotaInterventoLasciato();
}

// Called after a held booking is left, to empty its locked boxes.
void frmMandatoLumoXL::svuotaInterventoLasciato() {
    // The locked boxes would still show what was booked, as if it were
    // there to finish from here.
    resetCampiLumoXL();
}

// Returns true when nothing is held. Otherwise it asks the user through
// lasciaRegistrazioneSospesa, and on a yes forgets the key so later checks pass.
bool frmMandatoLumoXL::lasciaInterventoSospeso() {
    if (m_sospeso.isEmpty())
        return true;
    if (!lasciaRegistrazioneSospesa(GenereRegistrazione::MandatoTecnico, m_sospeso))
        return false;
    m_sospeso.clear();
    return true;
}

// Keeps a booking the back office alone stored as the shown intervention. Its key is built from
// the read request number and the returned number, and it is kept only if the registry holds it.
// The number is listed in numeric order and chosen with signals blocked, so the shown fields are
// not reloaded.
void frmMandatoLumoXL::tieniInterventoSospeso(const QString& numero) {
    const QString chiave = mx::chiaveIntervento(numberRead(txtIdLumoXL), numero);
    if (chiave.isEmpty() || !registrazioniSospese().contiene(GenereRegistrazione::MandatoTecnico, chiave))
        return;
    m_sospeso = chiave;
    m_numero.assegna(numero.toLongLong());
    const QSignalBlocker quiet(cmbProgressivo);
    int i = cmbProgressivo->findText(numero);
    if (i < 0) {
        i = 0;
        while (i < cmbProgressivo->count() && cmbProgressivo->itemText(i).toInt() < numero.toInt())
            ++i;
        cmbProgressivo->insertItem(i, numero);
    }
    cmbProgressivo->setCurrentIndex(i);
}

// Shows a booking held by the back office. Combos are matched by their stored text, and the tariff
// by its first letter.
void frmMandatoLumoXL::mostraInterventoPrenotato(const mx::CampiIntervento& p) {
    txtDataMandato->setText(p.dataMandato);
    // The technician first: choosing one shows its car, the booked vehicle
    // goes over it.
    step([&] {
        scegliCodiceMemorizzato(cmbOperatori, getIndiceOperatore(gTecnici, p.operatore), p.operatore);
    });
    m_mezzo.mostra(p.mezzo);
    txtOre->setText(p.ore);
    showLongText(txtDescrizione, p.descrizione);
    showLongText(txtNote, p.note);
    txtCostoEsterno->setText(p.costoEsterno);
    txtCostoMateriale->setText(p.costoMateriale);
    txtCostoSostituzioni->setText(p.costoSostituzioni);
    // findText gives -1 for a text the combo lacks, which leaves the flag unchosen; the click
    // handler then changes nothing.
    cmbFlagSospeso->setCurrentIndex(cmbFlagSospeso->findText(p.flagSospeso));
    cmbFlagSospeso_Click();
    cmbDirittoChiamata->setCurrentIndex(cmbDirittoChiamata->findText(p.dirittoChiamata));
    step([&] { cmbPartenze->setCurrentIndex(getIndicePartenza(gDitte, p.partenza)); });
    txtKMIniziali->setText(p.kmIniziali);
    txtKMFinali->setText(p.kmFinali);
    // The distance is computed from the two booked readings rather than stored.
    calcolaKmPercorsi();
    // The request's billing as booked with it.
    const QString tariffa = p.tipoTariffa.left(1);
    scegliCodiceMemorizzato(cmbTipoTariffa, getIndiceTipoTariffa(cmbTipoTariffa, tariffa), tariffa);
    txtImportoAlternativo->setText(p.importoAlternativo);
    txtImportoDaFatturare->setText(p.importoDaFatturare);
}

// --- The fields as the rules read them ---

QString frmMandatoLumoXL::codiceTecnicoScelto() const {
    if (cmbOperatori->currentIndex() < 0)
        return QString();
    try {
        return codiceOperatoreScelto(gTecnici, cmbOperatori);
    } catch (const VelmaroError&) {
        return QString();
    }
}

// Entries 0 and 1 are taken as their trimmed text. Later entries give the company code found in
// gDitte through the item data, and no choice gives empty.
QString frmMandatoLumoXL::partenzaScelta() const {
    const int partenza = cmbPartenze->currentIndex();
    if (partenza == 0 || partenza == 1)
        return cmbPartenze->currentText().trimmed();
    // A company the list cannot name stops the save: it is never saved as
    // no departure.
    if (partenza > 1)
        return gDitte.item(cmbPartenze->currentData().toInt()).codiceDitta;
    return QString();
}

// Chooses the technician by code; an empty stored code is passed, unlike the loaders, which pass
// the code they read.
void frmMandatoLumoXL::scegliTecnico(const QString& codice) {
    scegliCodiceMemorizzato(cmbOperatori, getIndiceOperatore(gTecnici, codice), QString());
}

// Takes a snapshot of the screen for the rules in mandatolumoxl: texts as typed, and combos as
// their text or empty when nothing is chosen. It also copies the mode, the price read with the
// billing state, and the date of the new state.
mx::CampiIntervento frmMandatoLumoXL::campi() const {
    auto scelta = [](const QComboBox* combo) {
        return combo->currentIndex() >= 0 ? combo->currentText() : QString();
    };
    mx::CampiIntervento c;
    c.modo = m_modo;
    // The request read: a number typed over it and not yet read is no
    // request of the intervention shown.
    c.idLumoXL = numberRead(txtIdLumoXL);
    c.idProgetto = controlTag(txtIdLumoXL);
    c.progressivo = scelta(cmbProgressivo);
    c.dataMandato = txtDataMandato->text();
    c.operatore = codiceTecnicoScelto();
    c.ore = txtOre->text();
    c.descrizione = longText(txtDescrizione);
    c.note = longText(txtNote);
    c.costoEsterno = txtCostoEsterno->text();
    c.costoMateriale = txtCostoMateriale->text();
    c.costoSostituzioni = txtCostoSostituzioni->text();
    c.flagSospeso = scelta(cmbFlagSospeso);
    c.partenza = partenzaScelta();
    c.mezzo = txtMezzo->text();
    c.kmIniziali = txtKMIniziali->text();
    c.kmFinali = txtKMFinali->text();
    c.causaleContratto = txtCausaleContrattoLumoXL->text();
    c.tipoTariffa = scelta(cmbTipoTariffa);
    c.importoAlternativo = txtImportoAlternativo->text();
    c.dirittoChiamata = scelta(cmbDirittoChiamata);
    c.importoDaFatturare = txtImportoDaFatturare->text();
    c.totaleOre = txtTotaleOre->text();
    c.totaleCostoEsterno = txtTotaleCostoEsterno->text();
    c.totaleCostoMateriale = txtTotaleCostoMateriale->text();
    c.totaleCostoSostituzioni = txtTotaleCostoSostituzioni->text();
    c.prezzoCNF = m_prezzoCNF;
    c.dataNuovoStato = m_dataNuovoStato;
    return c;
}
