// The programmer time sheet: its controls, entry points, procedures and
// handlers. The rules and the saves themselves are in salvamandatolumo03.cpp.
#include "timesheets/frmmandatolumo03.h"

#include "backoffice/mandatitecnici.h"
#include "backoffice/ordini.h"
#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "db/masterlists.h"
#include "db/recordqueries.h"
#include "db/rigaattesa.h"
#include "db/rigamandato.h"
#include "forms/esitocancellazione.h"
#include "forms/fieldwidgets.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/combos.h"
#include "orders/documentiordine.h"
#include "platform/busycursor.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"
#include "timesheets/timesheetsupport.h"
#include "timesheets/timesheetwidgets.h"
#include "workorders/pubblicazioneordine.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace timesheets;
namespace ml = mandatolumo03;

namespace {

const QString kNonDematerializzato = u"NON_DEMATERIALIZZATO"_s;

// The whole-number value of a box's number.
qint32 valoreIntero(const QString& testo) {
    return wholeNumber(testo, Whole::HalfEvenOrOverflow);
}

QString testoNumero(const Field& f) {
    return f.isNull() ? QString() : numberWrittenBack(f.toString());
}

// The four-digit opening year of an order row, "" when the date is Null.
QString annoApertura(const RecordSet& rs) {
    int anno = 0, mese = 0, giorno = 0;
    if (!rs.field(u"DataApertura"_s).toYmd(&anno, &mese, &giorno))
        return QString();
    return QString::number(anno).rightJustified(4, u'0');
}

// The order's page, fetched through the report server's wait window.
bool pubblicaPagina(bool nonAprire, const QString& numero, const QString& anno, const QString& note,
                    const QString& documentazione) {
    return pubblicaOrdineLavoro(nonAprire, numero, anno, note, documentazione);
}

} // namespace

frmMandatoLumo03::frmMandatoLumo03(QWidget* parent)
    : DialogFrame(u"frmMandatoLumo03"_s, u"RAPPORTO PROGRAMMATORE"_s, {13995, 6120}, parent) {
    creaControlli();
    collegaEventi();
}

void frmMandatoLumo03::creaControlli() {

    picMandatoAttivita = makePane(u"picMandatoAttivita"_s, this, twipsRect(0, 0, 12975, 6120));
    picMandatoAttivita->setAutoFillBackground(false);
    QWidget* p = picMandatoAttivita;

    QFrame* g = makePane(u"picProgrammatore"_s, p, twipsRect(60, 60, 3300, kAltezzaGruppo));
    makeLabel(u"lblProgrammatore"_s, u"Programmatore"_s, g, 60, 45, buttonLabelFont());
    cmbProgrammatori = makeCombo(u"cmbProgrammatori"_s, g, 60, 285, 3180);

    g = makePane(u"picMandato"_s, p, twipsRect(3420, 60, 2160, kAltezzaGruppo));
    makeLabel(u"lblMandato"_s, u"Archivio Mandato"_s, g, 60, 45, buttonLabelFont());
    txtMandato = makeTextBox(u"txtMandato"_s, g, 60, 285, 1500);
    imgCercaMandatiLumo03 = makeCommandImage(u"imgCercaMandatiLumo03"_s, g, 1650, 250,
                                             commandIcon(QStyle::SP_FileDialogContentsView));

    g = makePane(u"picDataMandato"_s, p, twipsRect(5640, 60, 1500, kAltezzaGruppo));
    makeLabel(u"lblDataMandato"_s, u"Data Intervento"_s, g, 60, 45, buttonLabelFont());
    txtDataMandato = makeTextBox(u"txtDataMandato"_s, g, 60, 285, 1380);

    g = makePane(u"picLumo03"_s, p, twipsRect(7200, 60, 2100, kAltezzaGruppo));
    makeLabel(u"lblLumo03"_s, u"Archivio Ordini di Lavoro"_s, g, 60, 45, buttonLabelFont());
    txtLumo03 = makeTextBox(u"txtLumo03"_s, g, 60, 285, 1980);

    g = makePane(u"picOreLavorate"_s, p, twipsRect(9360, 60, 1500, kAltezzaGruppo));
    makeLabel(u"lblOreLavorate"_s, u"Ore Lavorate"_s, g, 60, 45, buttonLabelFont());
    txtOreLavorate = makeTextBox(u"txtOreLavorate"_s, g, 60, 285, 1380);

    // The order's booked hours, beside the entry.
    g = makePane(u"picConsuntivoOrdine"_s, p, twipsRect(10920, 60, 1995, 2070));
    QLabel* titolo =
        makeLabel(u"lblConsuntivoOrdine"_s, u"Consuntivo Ordine di Lavoro"_s, g, 60, 45, titleLabelFont());
    titolo->setWordWrap(true);
    titolo->setGeometry(twipsRect(60, 45, 1875, 720));
    makeLabel(u"lblTotaleOreLavorate"_s, u"Totale Ore Lavorate"_s, g, 60, 900, buttonLabelFont());
    txtTotaleOreLavorate = makeTextBox(u"txtTotaleOreLavorate"_s, g, 60, 1140, 1875);
    txtTotaleOreLavorate->setEnabled(false);

    g = makePane(u"picDescrizioneOrdine"_s, p, twipsRect(60, 810, 10800, 1320));
    makeLabel(u"lblDescrizioneOrdine"_s, u"Descrizione Ordine"_s, g, 60, 45, buttonLabelFont());
    txtDescrizioneOrdine = makeMultiLineBox(u"txtDescrizioneOrdine"_s, g, twipsRect(60, 285, 10680, 975));
    txtDescrizioneOrdine->setTabChangesFocus(true);
    txtDescrizioneOrdine->setEnabled(false);

    g = makePane(u"picDescrizione"_s, p, twipsRect(60, 2190, 6300, 2400));
    makeLabel(u"lblDescrizione"_s, u"Descrizione Intervento"_s, g, 60, 45, buttonLabelFont());
    txtDescrizione = makeMultiLineBox(u"txtDescrizione"_s, g, twipsRect(60, 285, 6180, 2055));
    txtDescrizione->setTabChangesFocus(true);

    g = makePane(u"picNote"_s, p, twipsRect(6420, 2190, 6495, 2400));
    makeLabel(u"lblNote"_s, u"Annotazioni Intervento"_s, g, 60, 45, buttonLabelFont());
    txtNote = makeMultiLineBox(u"txtNote"_s, g, twipsRect(60, 285, 5880, 2055));
    txtNote->setTabChangesFocus(true);
    txtNote->setEnabled(false);
    imgEspandiNotaMandato = makeCommandImage(u"imgEspandiNotaMandato"_s, g, 6000, 285,
                                             commandIcon(QStyle::SP_FileDialogDetailedView));

    // Travel.
    g = makePane(u"picPartenza"_s, p, twipsRect(60, 4650, 4200, kAltezzaGruppo));
    makeLabel(u"lblPartenza"_s, u"Partenza"_s, g, 60, 45, buttonLabelFont());
    cmbPartenze = makeCombo(u"cmbPartenze"_s, g, 60, 285, 4080);

    g = makePane(u"picMezzo"_s, p, twipsRect(4320, 4650, 2940, kAltezzaGruppo));
    makeLabel(u"lblMezzo"_s, u"Mezzo"_s, g, 60, 45, buttonLabelFont());
    txtMezzo = makeTextBox(u"txtMezzo"_s, g, 60, 285, 2820);

    g = makePane(u"picKMIniziali"_s, p, twipsRect(7320, 4650, 1800, kAltezzaGruppo));
    makeLabel(u"lblKMIniziali"_s, u"KM. Iniziali"_s, g, 60, 45, buttonLabelFont());
    txtKMIniziali = makeTextBox(u"txtKMIniziali"_s, g, 60, 285, 1680);

    g = makePane(u"picKMFinali"_s, p, twipsRect(9180, 4650, 1800, kAltezzaGruppo));
    makeLabel(u"lblKMFinali"_s, u"KM. Finali"_s, g, 60, 45, buttonLabelFont());
    txtKMFinali = makeTextBox(u"txtKMFinali"_s, g, 60, 285, 1680);

    g = makePane(u"picKMPercorsi"_s, p, twipsRect(11040, 4650, 1875, kAltezzaGruppo));
    makeLabel(u"lblKMPercorsi"_s, u"KM. Percorsi"_s, g, 60, 45, buttonLabelFont());
    txtKMPercorsi = makeTextBox(u"txtKMPercorsi"_s, g, 60, 285, 1755);
    txtKMPercorsi->setEnabled(false);

    // Refuses, once, an order without document folder after its box is left.
    tmrValidate = new QTimer(p);
    tmrValidate->setObjectName(u"tmrValidate"_s);
    tmrValidate->setInterval(100);
    tmrValidate->setSingleShot(true);

    // The command column.
    picBottoniAttivita = makeButtonColumn(twipsRect(12975, 0, 1020, 6120), u"picBottoniAttivita"_s);
    imgEsci = addCaptionedCommand(u"imgEsci"_s, 315, 120, QStyle::SP_DialogCloseButton, u"Esci"_s);
    imgNuovoMandato =
        addCaptionedCommand(u"imgNuovoMandato"_s, 315, 1080, QStyle::SP_FileIcon, u"Nuovo Mandato"_s);
    imgAggiornaMandato = addCaptionedCommand(u"imgAggiornaMandato"_s, 315, 2160, QStyle::SP_DialogSaveButton,
                                             u"Aggiorna Mandato"_s);
    imgCancellaMandato =
        addCaptionedCommand(u"imgCancellaMandato"_s, 315, 3240, QStyle::SP_TrashIcon, u"Cancella Mandato"_s);

    makeShiftBar(6120, 13995);
    setShiftedPanes({picMandatoAttivita}, picMandatoAttivita->width() / 3);

    // What can be typed (and pasted) in each field.
    installKeyFilter(txtMandato, KeyRule::Numero);
    installKeyFilter(txtLumo03, KeyRule::NumeroConSeparatore);
    setTypedMaxLength(txtLumo03, 5);
    installKeyFilter(txtDataMandato, KeyRule::Data);
    setTypedMaxLength(txtDataMandato, 10);
    installKeyFilter(txtOreLavorate, KeyRule::NumeroConSeparatore);
    setTypedMaxLength(txtOreLavorate, 5);
    setTypedMaxLength(txtMezzo, lunghezzaCampo(u"mandato_lumo03"_s, u"mezzo"_s));
    for (QLineEdit* km : {txtKMIniziali, txtKMFinali}) {
        installKeyFilter(km, KeyRule::Numero);
        setTypedMaxLength(km, 15);
    }
    for (QLineEdit* numero : {txtMandato, txtLumo03, txtOreLavorate, txtKMIniziali, txtKMFinali})
        installEnterAsTab(numero);
    installKeyFilter(txtDescrizione, KeyRule::Pipe);
    setTypedMaxLength(txtDescrizione, kMaxDescrizione);
    setTypedMaxLength(txtDescrizioneOrdine, kMaxDescrizione);
    installKeyFilter(txtMezzo, KeyRule::Maiuscolo);
    installTypeAhead(cmbProgrammatori);
    installClearOnDelete(cmbPartenze);
}

void frmMandatoLumo03::collegaEventi() {
    connect(imgEsci, &CommandImage::clicked, this, protetto(this, &frmMandatoLumo03::imgEsci_Click));
    closeButtonClicks(imgEsci);
    connect(imgNuovoMandato, &CommandImage::clicked, this,
            protetto(this, &frmMandatoLumo03::executeNewMandato));
    connect(imgAggiornaMandato, &CommandImage::clicked, this,
            protetto(this, &frmMandatoLumo03::imgAggiornaMandato_Click));
    connect(imgCancellaMandato, &CommandImage::clicked, this,
            protetto(this, &frmMandatoLumo03::executeCancellaMandato));
    connect(imgCercaMandatiLumo03, &CommandImage::clicked, this,
            protetto(this, &frmMandatoLumo03::imgCercaMandatiLumo03_Click));
    connect(imgEspandiNotaMandato, &CommandImage::clicked, this,
            protetto(this, &frmMandatoLumo03::imgEspandiNotaMandato_Click));
    connect(cmbProgrammatori, &QComboBox::currentIndexChanged, this,
            protetto(this, &frmMandatoLumo03::cmbProgrammatori_Click));
    connect(cmbProgrammatori, &QComboBox::activated, this,
            protetto(this, &frmMandatoLumo03::cmbProgrammatori_Activated));
    connect(tmrValidate, &QTimer::timeout, this, protetto(this, &frmMandatoLumo03::tmrValidate_Timer));

    installLeaveCheck(cmbProgrammatori, [this] { setControlTag(cmbProgrammatori, QString()); });
    installLeaveCheck(txtMandato, protetto(this, &frmMandatoLumo03::txtMandato_Validate));
    installLeaveCheck(txtLumo03, protetto(this, &frmMandatoLumo03::txtLumo03_Validate));
    installLeaveCheck(txtOreLavorate, [this] {
        if (!m_totaleNonLetto)
            calcolaTotaleOreLavorate();
    });
    m_mezzo.collega(txtMezzo, cmbProgrammatori, u"il programmatore"_s);
    installLeaveCheck(txtMezzo, [this] { m_mezzo.verificaUscita(); });
    installLeaveCheck(txtKMIniziali, [this] { calcolaKmPercorsi(); });
    installLeaveCheck(txtKMFinali, [this] { calcolaKmPercorsi(); });
}

// --- Entry points ---

void frmMandatoLumo03::preparazioneComune() {
    BusyCursor busy;
    {
        // Filling is not choosing.
        const QSignalBlocker quiet(cmbProgrammatori);
        loadComboOperatori(cmbProgrammatori, gProgrammatori);
        cmbProgrammatori->setCurrentIndex(-1);
    }
    loadComboPartenze(cmbPartenze, gDitte);
    cmbPartenze->setCurrentIndex(-1);
    txtDescrizioneOrdine->clear();
}

void frmMandatoLumo03::blocca(bool ancheCancella) {
    m_bloccati = {cmbProgrammatori, txtLumo03, txtMandato, imgNuovoMandato, imgCercaMandatiLumo03};
    if (ancheCancella)
        m_bloccati << imgCancellaMandato;
    for (QWidget* w : m_bloccati)
        w->setEnabled(false);
}

void frmMandatoLumo03::execute() {
    eseguiProtetto([&] {
        preparazioneComune();
        disabilitaCampiMandatoLumo03();
        step([&] { showShiftBarOn800x600(); });
        m_modo = ml::kModoMenu;
        exec();
    });
}

void frmMandatoLumo03::executeInserimentoMandatoExt(const QString& parIdLumo03,
                                                    const QString& parIdOperatore) {
    eseguiProtetto([&] {
        step([&] { preparazioneComune(); });
        step([&] { scegliProgrammatore(parIdOperatore); });
        step([&] {
            txtLumo03->setText(parIdLumo03.trimmed());
            markRead(txtLumo03, txtLumo03->text());
        });
        step([&] { displayDatiLumo03(parIdLumo03); });
        step([&] { calcolaTotaleOreLavorate(); });
        step([&] { blocca(true); });
        step([&] { showShiftBarOn800x600(); });
        m_modo = ml::kModoExt;
        exec();
    });
}

bool frmMandatoLumo03::executeModificaMandatoExt(const QString& parIdOperatore, const QString& parIdMandato) {
    eseguiProtetto([&] {
        step([&] { preparazioneComune(); });
        step([&] { scegliProgrammatore(parIdOperatore); });
        step([&] { txtMandato->setText(parIdMandato.trimmed()); });
        step([&] { blocca(false); });
        step([&] { caricaMandatoLumo03(parIdOperatore, 0, valoreIntero(parIdMandato)); });
        step([&] { showShiftBarOn800x600(); });
        m_modo = ml::kModoExt;
        exec();
    });
    return m_ordineNonLetto.segnato();
}

// --- Loading, the order, defaults ---

bool frmMandatoLumo03::displayDatiLumo03(const QString& parIdLumo03) {
    m_ordineNonLetto.azzera();
    step([&] {
        txtDescrizioneOrdine->clear();
        clearLongText(txtNote);
    });
    // Only a whole order number is looked up.
    const std::optional<qint32> ordine = ml::ordineIntero(parIdLumo03);
    if (!ordine)
        return true;
    RecordSet rs;
    try {
        // The order under its one project (-1 when no single project holds
        // it: nothing is shown then). Either read failing is told once.
        const qint32 progetto = getIdProgettoDaLumo03(*ordine);
        rs = selectLumo03(progetto, *ordine, true);
    } catch (const VelmaroError& e) {
        ordineNonLetto(*ordine, e);
        return false;
    }
    mostraOrdine(rs, *ordine);
    rs.close();
    return true;
}

QString frmMandatoLumo03::rimedioOrdine() const {
    return rimedioSeAperto(txtLumo03,
                           u"Digitare di nuovo il numero dell'ordine e ripetere il salvataggio."_s);
}

void frmMandatoLumo03::ordineNonLetto(qint32 ordine, const VelmaroError& e) {
    // A description and note not read are not blank ones: told, and the
    // entry is not saved until the order is shown again whole.
    step([&] {
        txtDescrizioneOrdine->clear();
        clearLongText(txtNote);
    });
    m_ordineNonLetto.segna(u"l'ordine "_s + QString::number(ordine));
    // Read and marked as not read whole: the save refuses it, naming the
    // route that shows it again.
    markRead(txtLumo03, txtLumo03->text());
    mostraLetturaFallita(m_ordineNonLetto.cosa(), e);
}

void frmMandatoLumo03::mostraOrdine(RecordSet& rs, qint32 ordine) {
    m_ordineNonLetto.azzera();
    QString descrizione;
    QString annotazione;
    step([&] {
        if (rs.recordCount() != 1)
            return;
        rs.moveFirst();
        const Field d = rs.field(u"descrizione"_s);
        descrizione = d.isNull() ? QString() : d.toString().trimmed();
        const QString numero = QString::number(ordine);
        QString cartella;
        step([&] { cartella = cartellaOrdine(annoApertura(rs), numero); });
        const Field n = rs.field(u"note"_s);
        annotazione = notaOrdineMostrata(cartella, numero, n.isNull() ? QString() : n.toString());
    });
    step([&] { txtDescrizioneOrdine->setPlainText(descrizione); });
    step([&] { showLongText(txtNote, annotazione); });
}

void frmMandatoLumo03::caricaMandatoLumo03(const QString& codice, qint32 /*anno*/, qint32 mandato) {
    if (codice.size() != 2 || mandato < 0)
        return;
    // Booked and not in the database (or not as booked): shown as booked, so
    // that its save writes the row.
    if (const std::optional<ml::CampiMandatoLumo03> prenotato =
            registrazioniSospese().valori<ml::CampiMandatoLumo03>(
                GenereRegistrazione::MandatoProgrammatore,
                ml::chiaveSospesa(codice, QString::number(mandato)))) {
        mostraSospeso(*prenotato, mandato);
        return;
    }
    RecordSet rs;
    bool trovato = false;
    // The programmer the database holds the number under, when not this one.
    QString altro;
    try {
        rs = selectMandatoLumo03(codice, 0, mandato);
        trovato = rs.recordCount() > 0;
        if (!trovato)
            altro = operatoreDelMandato(u"mandato_lumo03"_s, QString::number(mandato));
    } catch (const VelmaroError& e) {
        // Not read is not "not found": no new entry under a stored number.
        step([&] { resetCampiMandatoLumo03(); });
        disabilitaCampiMandatoLumo03();
        m_nonLetto.segna(u"il mandato "_s + codice + u"/"_s + QString::number(mandato));
        // Read and marked as not read whole: the save refuses it, naming the
        // route that shows it again.
        markRead(txtMandato, txtMandato->text());
        mostraLetturaFallita(m_nonLetto.cosa(), e);
        return;
    }
    if (!altro.isEmpty() && altro != codice) {
        // Another programmer's entry (the back office numbers them across
        // programmers): shown under its own, as the consultant's sheet does;
        // under an operator the list does not hold, told where it is.
        rs.close();
        if (const int indice = getIndiceOperatore(gProgrammatori, altro); indice >= 0) {
            {
                const QSignalBlocker quiet(cmbProgrammatori);
                cmbProgrammatori->setCurrentIndex(indice);
            }
            caricaMandatoLumo03(altro, 0, mandato);
            return;
        }
        step([&] { resetCampiMandatoLumo03(); });
        txtMandato->clear();
        markRead(txtMandato, QString());
        showMessage(mandatoSottoOperatore(QString::number(mandato), altro), kTitoloVelmaro,
                    MsgIcon::Information);
        return;
    }
    if (trovato)
        rs.moveFirst();
    auto campo = [&rs](const char* nome) { return rs.field(QString::fromLatin1(nome)); };
    // An entry with its own vehicle shows it: the programmer's car is not needed.
    bool mezzoProprio = false;
    step([&] { mezzoProprio = trovato && !campo("mezzo").isNull(); });
    step([&] { resetCampiMandatoLumo03(!mezzoProprio); });
    markRead(txtMandato, txtMandato->text());
    if (!trovato) {
        m_senzaMandato = true;
        return;
    }
    step([&] {
        const Field ore = campo("oreLavorate");
        txtOreLavorate->setText(ore.isNull() ? QString() : formattaOreDecimali(ore.toString()));
    });
    step([&] {
        const Field data = campo("data");
        if (!data.isNull())
            txtDataMandato->setText(ggmmaa(data.toDate()));
    });
    step([&] {
        const Field d = campo("descrizione");
        if (!d.isNull())
            showLongText(txtDescrizione, d.toString());
    });
    step([&] {
        const Field partenza = campo("partenza");
        if (!partenza.isNull())
            cmbPartenze->setCurrentIndex(getIndicePartenza(gDitte, partenza.toString()));
    });
    step([&] {
        if (!campo("kmFinali").isNull())
            txtKMFinali->setText(testoNumero(campo("kmFinali")));
    });
    step([&] {
        if (!campo("kmIniziali").isNull())
            txtKMIniziali->setText(testoNumero(campo("kmIniziali")));
    });
    step([&] {
        txtKMPercorsi->clear();
        const Field fine = campo("kmFinali");
        const Field inizio = campo("kmIniziali");
        if (fine.isNull() || inizio.isNull())
            return;
        const double percorsi = fine.toDouble() - inizio.toDouble();
        if (percorsi > 0)
            txtKMPercorsi->setText(QString::number(wholeNumber(percorsi, Whole::HalfEvenOrOverflow)));
    });
    step([&] {
        const Field mezzo = campo("mezzo");
        if (mezzo.isNull())
            mostraMezzoProgrammatore(codice);
        else
            m_mezzo.mostra(mezzo.toString());
    });
    step([&] {
        if (!campo("idLumo03").isNull())
            txtLumo03->setText(testoNumero(campo("idLumo03")));
        markRead(txtLumo03, txtLumo03->text());
    });
    step([&] {
        const Field ordine = campo("idLumo03");
        m_ordineLetto = ordine.isNull() ? std::nullopt : ml::ordineIntero(ordine.toString());
    });
    // The hours stored for the entry in the boxes, as just read.
    std::optional<double> salvate;
    step([&] {
        if (rs.recordCount() == 1 && codiceProgrammatore() == codice &&
            valoreIntero(txtMandato->text()) == mandato) {
            const Field ore = campo("oreLavorate");
            salvate = ore.isNull() ? 0.0 : ore.toDouble();
        }
    });
    rs.close();
    step([&] { displayDatiLumo03(QString::number(valoreIntero(txtLumo03->text()))); });
    step([&] { calcolaTotaleOreLavorate(salvate); });
}

void frmMandatoLumo03::mostraSospeso(const ml::CampiMandatoLumo03& prenotato, qint32 mandato) {
    // The vehicle booked, as its row would hold it: not the programmer's car.
    step([&] { resetCampiMandatoLumo03(false); });
    step([&] { txtOreLavorate->setText(prenotato.oreLavorate); });
    step([&] { txtDataMandato->setText(prenotato.dataMandato); });
    step([&] { showLongText(txtDescrizione, prenotato.descrizione); });
    step([&] {
        if (!prenotato.partenza.isEmpty())
            cmbPartenze->setCurrentIndex(getIndicePartenza(gDitte, prenotato.partenza));
    });
    step([&] {
        txtKMIniziali->setText(prenotato.kmIniziali);
        txtKMFinali->setText(prenotato.kmFinali);
        calcolaKmPercorsi();
    });
    step([&] { m_mezzo.mostra(validaMezzo(prenotato.mezzo)); });
    step([&] {
        txtLumo03->setText(prenotato.idLumo03);
        markRead(txtLumo03, txtLumo03->text());
    });
    m_ordineLetto = ml::ordineIntero(prenotato.idLumo03);
    txtMandato->setText(QString::number(mandato));
    markRead(txtMandato, txtMandato->text());
    m_numero.assegna(mandato);
    m_sospeso = ml::chiaveSospesa(prenotato.operatore, QString::number(mandato));
    step([&] { displayDatiLumo03(prenotato.idLumo03); });
    step([&] { calcolaTotaleOreLavorate(); });
}

void frmMandatoLumo03::tieniSospeso(const QString& mandato) {
    const QString chiave = ml::chiaveSospesa(codiceProgrammatore(), mandato);
    const std::optional<ml::CampiMandatoLumo03> prenotato =
        registrazioniSospese().valori<ml::CampiMandatoLumo03>(GenereRegistrazione::MandatoProgrammatore,
                                                              chiave);
    if (!prenotato)
        return;
    m_ordineLetto = ml::ordineIntero(prenotato->idLumo03);
    txtMandato->setText(mandato);
    markRead(txtMandato, mandato);
    m_numero.assegna(mandato.toLongLong());
    m_sospeso = chiave;
    m_senzaMandato = false;
}

bool frmMandatoLumo03::lasciaSospeso() {
    return lasciaRegistrazioneSospesa(GenereRegistrazione::MandatoProgrammatore, m_sospeso);
}

QString frmMandatoLumo03::numeroSospeso() const {
    return m_sospeso.isEmpty() ? QString() : QString::number(m_numero.numero());
}

void frmMandatoLumo03::resetCampiMandatoLumo03(bool conMezzo) {
    // Cleared or another entry loaded: a kept number belongs to no entry now.
    m_numero.libera();
    m_sospeso.clear();
    forgetRead(txtMandato);
    m_senzaMandato = false;
    m_ordineLetto.reset();
    m_nonLetto.azzera();
    m_ordineNonLetto.azzera();
    m_totaleNonLetto = false;
    step([&] {
        if (txtDataMandato->text().trimmed().isEmpty())
            txtDataMandato->setText(oggiGGMMAA());
    });
    step([&] {
        for (QPlainTextEdit* box : {txtDescrizione, txtNote})
            box->clear();
        for (QLineEdit* box :
             {txtTotaleOreLavorate, txtKMFinali, txtKMIniziali, txtKMPercorsi, txtOreLavorate})
            box->clear();
        cmbPartenze->setCurrentIndex(-1);
    });
    step([&] {
        if (conMezzo && !m_mezzo.proprioSenzaOperatore(cmbProgrammatori->currentIndex() >= 0))
            mostraMezzoProgrammatore(codiceProgrammatore());
    });
    step([&] { pulisciOrdine(); });
}

void frmMandatoLumo03::pulisciOrdine() {
    txtLumo03->clear();
    forgetRead(txtLumo03);
    txtDescrizioneOrdine->clear();
}

void frmMandatoLumo03::abilitaCampiMandatoLumo03() {
    for (QWidget* w : std::initializer_list<QWidget*>{txtMandato, txtDataMandato, txtDescrizione, txtLumo03,
                                                      cmbPartenze, txtKMIniziali, txtKMFinali, txtMezzo,
                                                      txtOreLavorate, imgCercaMandatiLumo03})
        w->setEnabled(!m_bloccati.contains(w));
    txtNote->setEnabled(false);
}

void frmMandatoLumo03::disabilitaCampiMandatoLumo03() {
    for (QWidget* w : std::initializer_list<QWidget*>{txtMandato, txtDataMandato, txtDescrizione, txtLumo03,
                                                      cmbPartenze, txtKMIniziali, txtKMFinali, txtMezzo,
                                                      txtOreLavorate, imgCercaMandatiLumo03})
        w->setEnabled(false);
    txtNote->setEnabled(false);
}

void frmMandatoLumo03::calcolaTotaleOreLavorate(std::optional<double> oreSalvate) {
    m_totaleNonLetto = false;
    const std::optional<qint32> ordine = ml::ordineIntero(txtLumo03->text());
    if (readNumber(txtLumo03->text()) == 0 || !ordine) {
        txtTotaleOreLavorate->clear();
        return;
    }
    QString ore;
    try {
        ore = leggiOreLavorateLumo03(QString::number(*ordine));
    } catch (const VelmaroError& e) {
        // Hours not read are no 0: the total stays blank.
        txtTotaleOreLavorate->clear();
        m_totaleNonLetto = true;
        mostraLetturaFallita(u"le ore lavorate sull'ordine "_s + QString::number(*ordine), e);
        return;
    }
    double salvate = 0;
    bool salvateLette = true;
    step([&] {
        if (cmbProgrammatori->currentIndex() < 0)
            return;
        if (oreSalvate) {
            salvate = *oreSalvate;
            return;
        }
        const qint32 numero = valoreIntero(txtMandato->text());
        // An entry kept as booked counts in the back office's hours as booked:
        // the database's hours, or their absence, would count it twice or not
        // at all.
        if (const std::optional<double> tenute =
                ml::oreSospeseSullOrdine(codiceProgrammatore(), QString::number(numero), *ordine)) {
            salvate = *tenute;
            return;
        }
        RecordSet rs;
        try {
            rs = selectMandatoLumo03(codiceProgrammatore(), 0, numero);
        } catch (const VelmaroError& e) {
            salvateLette = false;
            // A new entry has no number yet: it is named by its order.
            const QString mandato = txtMandato->text().trimmed();
            mostraLetturaFallita(mandato.isEmpty()
                                     ? u"le ore del nuovo mandato sull'ordine "_s + QString::number(*ordine)
                                     : u"le ore del mandato "_s + mandato,
                                 e);
            return;
        }
        if (rs.recordCount() == 1) {
            rs.moveFirst();
            const Field f = rs.field(u"oreLavorate"_s);
            if (!f.isNull())
                salvate = f.toDouble();
        }
        rs.close();
    });
    if (!salvateLette) {
        txtTotaleOreLavorate->clear();
        m_totaleNonLetto = true;
        return;
    }
    step([&] {
        const double prenotate = readNumber(ore);
        const double totale = prenotate == 0 ? 0 : valoreOre(txtOreLavorate->text()) + prenotate - salvate;
        txtTotaleOreLavorate->setText(QString::number(totale, 'g', 15));
    });
}

void frmMandatoLumo03::calcolaKmPercorsi() {
    try {
        const qint32 inizio = valoreIntero(txtKMIniziali->text());
        const qint32 fine = valoreIntero(txtKMFinali->text());
        if (fine > inizio)
            txtKMPercorsi->setText(QString::number(qint64(fine) - inizio));
        else
            txtKMPercorsi->clear();
    } catch (const VelmaroError&) {
        txtKMPercorsi->clear();
    }
}

void frmMandatoLumo03::esci() {
    if (isVisible())
        closeWith(Accepted);
}

// --- Handlers ---

void frmMandatoLumo03::imgEsci_Click() {
    if (lasciaSospeso())
        esci();
}

void frmMandatoLumo03::cmbProgrammatori_Click() {
    // Another programmer clears the entry: one kept as booked is left only
    // after a yes; a no chooses its programmer again.
    if (!m_sospeso.isEmpty() && !lasciaSospeso()) {
        const QSignalBlocker quiet(cmbProgrammatori);
        scegliProgrammatore(m_sospeso.section(u'/', 0, 0));
        return;
    }
    // The reset shows the chosen programmer's car already.
    resetCampiMandatoLumo03();
    if (cmbProgrammatori->currentIndex() < 0) {
        disabilitaCampiMandatoLumo03();
        return;
    }
    abilitaCampiMandatoLumo03();
}

void frmMandatoLumo03::cmbProgrammatori_Activated() {
    // The programmer chosen again reads the car that could not be read.
    if (m_mezzo.nonLetto() && cmbProgrammatori->currentIndex() >= 0)
        mostraMezzoProgrammatore(codiceProgrammatore(), true);
}

void frmMandatoLumo03::mostraMezzoProgrammatore(const QString& codice, bool sceltoDiNuovo) {
    if (const std::optional<VelmaroError> errore =
            sceltoDiNuovo ? m_mezzo.rileggi(codice) : m_mezzo.leggi(codice))
        mostraLetturaFallita(m_mezzo.cosa(), *errore);
}

void frmMandatoLumo03::txtMandato_Validate() {
    // Another number over an entry kept as booked: left only after a yes; a
    // no puts its number back.
    const QString sospeso = numeroSospeso();
    if (!sospeso.isEmpty() && ml::ordineIntero(txtMandato->text()) != sospeso.toInt() && !lasciaSospeso()) {
        txtMandato->setText(sospeso);
        markRead(txtMandato, sospeso);
        return;
    }
    // Another entry, or the same shown again: the car told as not read is
    // read again.
    m_mezzo.nuovoMandato();
    step([&] {
        if (cmbProgrammatori->currentIndex() >= 0 && readNumber(txtMandato->text()) > 0) {
            caricaMandatoLumo03(codiceProgrammatore(), 0, valoreIntero(txtMandato->text()));
        } else {
            resetCampiMandatoLumo03();
            // No number: a new entry, read as such.
            markRead(txtMandato, txtMandato->text());
        }
    });
}

void frmMandatoLumo03::txtLumo03_Validate() {
    qint32 trovato = 0;
    RecordSet rs;
    // Accepted once found with its folder, or once marked as not read (the
    // save refuses it then); never when refused.
    forgetRead(txtLumo03);
    // A text that is no whole number names no order.
    if (const std::optional<qint32> ordine = ml::ordineIntero(txtLumo03->text())) {
        try {
            rs = selectLumo03(-1, *ordine, false);
        } catch (const VelmaroError& e) {
            // Not read is not "no such order": the number stays, told.
            ordineNonLetto(*ordine, e);
            return;
        }
        if (rs.recordCount() == 1) {
            rs.moveFirst();
            trovato = rs.field(u"idLumo03"_s).toInt();
            const QString cartella = cartellaOrdine(annoApertura(rs), QString::number(trovato));
            if (cartella.isEmpty() || !QDir(cartella).exists()) {
                // Refused once this check has ended.
                m_tagValidate = kNonDematerializzato;
                tmrValidate->start();
                rs.close();
                return;
            }
        }
    }
    if (trovato != 0) {
        // The order's row just read: it is not read again.
        step([&] {
            txtDescrizioneOrdine->clear();
            clearLongText(txtNote);
        });
        mostraOrdine(rs, trovato);
        rs.close();
        markRead(txtLumo03, txtLumo03->text());
    } else {
        m_ordineNonLetto.azzera();
        txtDescrizioneOrdine->clear();
        txtLumo03->clear();
        // An entry kept as booked keeps its number in the box.
        if (m_sospeso.isEmpty()) {
            txtMandato->clear();
            forgetRead(txtMandato);
        }
        clearLongText(txtDescrizione);
    }
    calcolaTotaleOreLavorate();
}

void frmMandatoLumo03::tmrValidate_Timer() {
    tmrValidate->stop();
    const QString tag = m_tagValidate;
    m_tagValidate.clear();
    if (tag != kNonDematerializzato)
        return;
    // The refused window closes: no field's leave check runs any more.
    if (QWidget* campo = focusWidget())
        campo->clearFocus();
    disabilitaCampiMandatoLumo03();
    showMessage(u"L'ordine selezionato non risulta Dematerializato."_s + u"\r\n"_s +
                    u"Occorre confermare l'ordine dalla maschera "_s + u"\r\n"_s +
                    u"Attivita/Ordine di lavoro."_s,
                kTitoloVelmaro, MsgIcon::None, MsgButtons::Ok);
    esci();
}

void frmMandatoLumo03::imgCercaMandatiLumo03_Click() {
    if (cmbProgrammatori->currentIndex() < 0)
        return;
    const QString codice = codiceProgrammatore();
    const QString scelta = entryMandatoProgrammatore.open(codice, QString()).value;
    const QString sospeso = numeroSospeso();
    if (!sospeso.isEmpty() && ml::ordineIntero(scelta) != sospeso.toInt() && !lasciaSospeso())
        return;
    m_mezzo.nuovoMandato();
    if (readNumber(scelta) > 0) {
        txtMandato->setText(scelta.trimmed());
        caricaMandatoLumo03(codice, 0, valoreIntero(scelta));
    } else {
        txtMandato->clear();
        resetCampiMandatoLumo03();
    }
}

void frmMandatoLumo03::imgEspandiNotaMandato_Click() {
    // The annotation is stored for the order accepted, never for one typed.
    if (!readBeforeCommand(txtLumo03))
        return;
    if (cmbProgrammatori->currentIndex() < 0 || readNumber(txtLumo03->text()) == 0)
        return;
    if (!verifyFieldsMandato())
        return;
    const std::optional<qint32> ordine = ml::ordineIntero(txtLumo03->text());
    if (!ordine)
        return;
    QString cartella;
    try {
        cartella = ml::cartellaOrdineLumo03(*ordine);
    } catch (const VelmaroError& e) {
        if (!e.istruzioneFallita())
            throw;
        // The order's folder is not known: no annotation is opened.
        mostraLetturaFallita(u"l'ordine "_s + QString::number(*ordine), e);
        return;
    }
    if (cartella.isEmpty() || !QDir(cartella).exists())
        return;
    const QString numero = QString::number(*ordine);
    // Left without a new annotation, the note box keeps the order's note,
    // which the entry's save stores.
    if (entryAnnotazioneCondivisa.open(fileAnnotazioni(cartella, numero)).chosen)
        showLongText(txtNote, notaOrdineMostrata(cartella, numero, longText(txtNote)));
}

void frmMandatoLumo03::imgAggiornaMandato_Click() {
    // Stopped to read a typed number: the focus stays where it is.
    if (!comandoSuiLetti())
        return;
    executeAggiornaMandato();
    if (isVisible())
        step([&] { txtLumo03->setFocus(); });
}

// --- Saving, deleting, a new entry ---

bool frmMandatoLumo03::verifyFieldsMandato() {
    return eseguiProtetto([&] { return ml::verifyFieldsMandato(campi()); }, false);
}

bool frmMandatoLumo03::comandoSuiLetti() {
    return readBeforeCommand(txtMandato) && readBeforeCommand(txtLumo03);
}

void frmMandatoLumo03::executeAggiornaMandato() {
    if (!comandoSuiLetti())
        return;
    if (m_nonLetto.impedisceSalvataggio() || m_ordineNonLetto.impedisceSalvataggio() ||
        m_mezzo.impedisceSalvataggio())
        return;
    const ml::EsitoMandato esito = ml::executeAggiornaMandato(campi(), m_numero, pubblicaPagina);
    if (!esito.salvato()) {
        if (esito.stato == EsitoSalvataggio::Stato::SoloGestionale) {
            tieniSospeso(esito.numero);
            // Not kept under its own number: the database holds the entry
            // under another programmer. Shown again as it holds it, a save
            // books it so, both stores agreeing.
            const std::optional<qint32> numero = ml::ordineIntero(esito.numero);
            if (m_sospeso.isEmpty() && numero && ml::ordineIntero(txtMandato->text()) == numero)
                step([&] { caricaMandatoLumo03(codiceProgrammatore(), 0, *numero); });
        }
        return;
    }
    m_numero.libera();
    // The next entry of the same programmer reads the car again.
    m_mezzo.nuovoMandato();
    step([&] {
        txtMandato->clear();
        resetCampiMandatoLumo03();
    });
    if (m_modo == ml::kModoExt)
        esci();
}

void frmMandatoLumo03::executeCancellaMandato() {
    if (!comandoSuiLetti())
        return;
    if (cmbProgrammatori->currentIndex() < 0)
        return;
    qint32 numero = 0;
    try {
        numero = valoreIntero(txtMandato->text());
    } catch (const VelmaroError&) {
        return;
    }
    // A number read as no entry of the programmer (another's, say, read
    // after the programmer changed) has nothing of its own to delete: the
    // back office, numbering across programmers, would delete the other's.
    if (numero < 1 || m_senzaMandato)
        return;
    const QString operatore = codiceProgrammatore();
    // The entry's own order as stored: another order typed in the box since
    // is not the one its deletion changes.
    const std::optional<qint32> ordine = m_ordineLetto;
    bool ripubblica = true;
    try {
        if (showMessage(u"Confermi cancellazione del Mandato selezionato?"_s, kTitoloAttenzione,
                        MsgIcon::None, MsgButtons::YesNo, MsgAnswer::Yes) == MsgAnswer::Yes) {
            const EsitoCancellazione esito = ml::eliminaMandato(operatore, numero);
            mostraCancellazione(esito);
            if (esito.erroreDatabase) {
                // Held under another programmer: shown again as the database
                // holds it, so that the deletion repeated acts on that row.
                if (esito.erroreDatabase->number() == kErroreRigaAssente)
                    step([&] { caricaMandatoLumo03(operatore, 0, numero); });
                return;
            }
            // A deletion that changed nothing leaves the page as it is.
            ripubblica = esito.cancellato;
            if (esito.cancellato) {
                step([&] {
                    txtMandato->clear();
                    resetCampiMandatoLumo03();
                });
                step([&] { cmbProgrammatori->setFocus(); });
            }
        }
    } catch (const VelmaroError& e) {
        mostraErrore(e);
        return;
    }
    // After the deletion, and after the user's no: the order's page is
    // published again.
    if (ripubblica && ordine && *ordine != 0)
        step([&] { ml::ripubblicaOrdine(*ordine, pubblicaPagina); });
    if (m_modo == ml::kModoExt)
        esci();
}

void frmMandatoLumo03::executeNewMandato() {
    if (!lasciaSospeso())
        return;
    m_mezzo.nuovoMandato();
    step([&] {
        txtMandato->clear();
        resetCampiMandatoLumo03();
    });
}

// --- The fields as the save reads them ---

QString frmMandatoLumo03::codiceProgrammatore() const {
    if (cmbProgrammatori->currentIndex() < 0)
        return QString();
    try {
        return gProgrammatori.item(cmbProgrammatori->currentData().toInt()).Codice;
    } catch (const VelmaroError&) {
        return QString();
    }
}

void frmMandatoLumo03::scegliProgrammatore(const QString& codice) {
    cmbProgrammatori->setCurrentIndex(getIndiceOperatore(gProgrammatori, codice));
}

ml::CampiMandatoLumo03 frmMandatoLumo03::campi() const {
    ml::CampiMandatoLumo03 c;
    c.operatore = codiceProgrammatore();
    c.mandato = txtMandato->text();
    c.dataMandato = txtDataMandato->text();
    c.idLumo03 = txtLumo03->text();
    c.oreLavorate = txtOreLavorate->text();
    c.descrizione = longText(txtDescrizione);
    c.note = longText(txtNote);
    // The first two departures are places; the others a company's code.
    const int partenza = cmbPartenze->currentIndex();
    if (partenza == 0 || partenza == 1) {
        c.partenza = cmbPartenze->currentText().trimmed();
    } else if (partenza > 1) {
        // A company the list cannot name stops the save: it is never saved
        // as no departure.
        c.partenza = gDitte.item(cmbPartenze->currentData().toInt()).codiceDitta;
    }
    c.mezzo = txtMezzo->text();
    c.kmIniziali = txtKMIniziali->text();
    c.kmFinali = txtKMFinali->text();
    c.modo = m_modo;
    return c;
}
