// The consultant time sheet's procedures and handlers: loading an entry, the
// defaults, the hour sections and totals, the field checks, the deletion and
// the searches.
#include "common/errorlog.h"
#include "timesheets/frmmandatoattivita.h"

#include "backoffice/attivita.h"
#include "backoffice/mandaticonsulenti.h"
#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "db/mandatiattivita.h"
#include "db/masterlists.h"
#include "db/recordqueries.h"
#include "db/rigaattesa.h"
#include "forms/esitocancellazione.h"
#include "forms/fieldwidgets.h"
#include "forms/frmtext.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/combos.h"
#include "lists/lookups.h"
#include "lists/recordlists.h"
#include "lists/riempimento.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"
#include "timesheets/timesheetsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace timesheets;
namespace ma = mandatoattivita;

namespace {

const QString kTutteNascoste = u"N|N|N|N"_s;
const QString kNessunaSezione = u"N|N"_s;

// The parts of a flag text; an empty text has none (every section shows).
QStringList partiFlag(const QString& flags) {
    return flags.isEmpty() ? QStringList() : flags.split(u'|');
}

// Hours of a field as the totals count them: decimal hours, h:mm as hours
// and minutes.
double oreCampo(const QString& testo) {
    const QString t = testo.trimmed();
    return readNumber(t.contains(u':') ? convertiOraInCentesimi(t) : t);
}

QString testoNumero(const Field& f) {
    return f.isNull() ? QString() : numberWrittenBack(f.toString());
}

QString richiesto(const Field& f) {
    if (f.isNull())
        throw VelmaroError(94, u"Invalid use of Null"_s);
    return f.toString();
}

} // namespace

void frmMandatoAttivita::collegaEventi() {
    connect(imgEsci, &CommandImage::clicked, this, protetto(this, &frmMandatoAttivita::esci));
    closeButtonClicks(imgEsci);
    connect(imgNuovoMandato, &CommandImage::clicked, this, protetto(this, &frmMandatoAttivita::nuovoMandato));
    connect(imgAggiornaMandato, &CommandImage::clicked, this,
            protetto(this, &frmMandatoAttivita::imgAggiornaMandato_Click));
    connect(imgCancellaMandato, &CommandImage::clicked, this,
            protetto(this, &frmMandatoAttivita::cancellaMandato));
    connect(imgEspandiNotaMandato, &CommandImage::clicked, this,
            protetto(this, &frmMandatoAttivita::imgEspandiNotaMandato_Click));
    connect(imgCercaAttivitaProgetto, &CommandImage::clicked, this,
            protetto(this, &frmMandatoAttivita::imgCercaAttivitaProgetto_Click));
    connect(imgCercaMandatiOperatore, &CommandImage::clicked, this,
            protetto(this, &frmMandatoAttivita::imgCercaMandatiOperatore_Click));
    connect(imgCercaProgetto, &CommandImage::clicked, this,
            protetto(this, &frmMandatoAttivita::imgCercaProgetto_Click));
    connect(cmbProgetti, &QComboBox::currentIndexChanged, this,
            protetto(this, &frmMandatoAttivita::cmbProgetti_Click));
    connect(cmbOperatori, &QComboBox::currentIndexChanged, this,
            protetto(this, &frmMandatoAttivita::cmbOperatori_Click));
    connect(cmbOperatori, &QComboBox::activated, this,
            protetto(this, &frmMandatoAttivita::cmbOperatori_Activated));
    connect(cmbStatoAttivita, &QComboBox::currentIndexChanged, this,
            protetto(this, &frmMandatoAttivita::cmbStatoAttivita_Click));
    connect(lstTitoloAttivita, &QListWidget::itemSelectionChanged, this,
            protetto(this, &frmMandatoAttivita::lstTitoloAttivita_Click));

    installLeaveCheck(cmbOperatori, [this] { setControlTag(cmbOperatori, QString()); });
    installLeaveCheck(txtMandato, protetto(this, &frmMandatoAttivita::txtMandato_Validate));
    installLeaveCheck(txtIdLumo03, protetto(this, &frmMandatoAttivita::txtIdLumo03_Validate));
    installLeaveCheck(txtKMIniziali, [this] { calcolaKmPercorsi(); });
    installLeaveCheck(txtKMFinali, [this] { calcolaKmPercorsi(); });
    m_mezzo.collega(txtMezzo, cmbOperatori, u"il consulente"_s);
    installLeaveCheck(txtMezzo, [this] { m_mezzo.verificaUscita(); });
    for (QLineEdit* ore : {txtOreContratto, txtOreExtraContratto, txtOrePerse})
        installLeaveCheck(ore, [this] { calcolaTotaliOre(); });
}

// --- Loading, defaults, new entry, exit ---

void frmMandatoAttivita::caricaMandato(qint32 mandato) {
    if (mandato < 0)
        return;
    // The back office holds it and the database does not (or not as booked).
    if (const std::optional<ma::CampiMandato> prenotato = ma::mandatoSospeso(mandato)) {
        mostraMandatoSospeso(mandato, *prenotato);
        return;
    }
    RecordSet rs;
    bool trovato = false;
    try {
        rs = selectMandatoAttivita(QString(), u"0"_s, QString::number(mandato));
        trovato = rs.recordCount() == 1;
    } catch (const VelmaroError& e) {
        // Not read is not "not found": no new entry under a stored number.
        mandatoNonLetto(mandato, e);
        return;
    }
    // An entry with its own vehicle shows it: the operator's car is not needed.
    bool mezzoProprio = false;
    step([&] {
        if (trovato) {
            rs.moveFirst();
            mezzoProprio = !rs.field(u"mezzo"_s).isNull();
        }
    });
    step([&] { resetCampiMandato(!mezzoProprio); });

    if (!trovato) {
        // A new number: the back office says whether it may be used.
        step([&] {
            if (numeroLibero(mandato)) {
                m_numeroAccettato = mandato;
                markRead(txtMandato, txtMandato->text());
                abilitaCampiMandato();
            } else {
                disabilitaCampiMandato();
            }
        });
        rs.close();
        return;
    }
    rs.moveFirst();
    auto campo = [&rs](const char* nome) { return rs.field(QString::fromLatin1(nome)); };
    // The entry as stored, whatever its boxes show later.
    step([&] {
        const auto intero = [&](const char* nome) {
            const Field f = campo(nome);
            return f.isNull() ? 0 : readNumber(f.toString());
        };
        const Field data = campo("data");
        const bool suOrdine = intero("idLumo03") > 0;
        m_mandatoLetto = ma::MandatoDaCancellare{
            .operatore = richiesto(campo("operatore")).trimmed(),
            .mandato = QString::number(mandato),
            .idProgetto = intero("idProgetto") > 0
                              ? QString::number(wholeNumber(intero("idProgetto"), Whole::HalfEvenOrOverflow))
                              : QString(),
            .idAttivita = !suOrdine && intero("idAttivita") >= 1
                              ? QString::number(wholeNumber(intero("idAttivita"), Whole::HalfEvenOrOverflow))
                              : QString(),
            .data = data.isNull() ? QString() : data.toDate().toString(u"dd/MM/yyyy"_s)};
    });

    step([&] { txtDataMandato->setText(ggmmaa(campo("data").toDate())); });
    step([&] { showLongText(txtDescrizione, richiesto(campo("descrizione"))); });
    step([&] { showLongText(txtNote, richiesto(campo("note"))); });
    step([&] { txtKMFinali->setText(numberWrittenBack(richiesto(campo("kmFinali")))); });
    step([&] { txtKMIniziali->setText(numberWrittenBack(richiesto(campo("kmIniziali")))); });
    step([&] {
        txtKMPercorsi->clear();
        const double percorsi =
            readNumber(richiesto(campo("kmFinali"))) - readNumber(richiesto(campo("kmIniziali")));
        if (percorsi > 0)
            txtKMPercorsi->setText(QString::number(wholeNumber(percorsi, Whole::HalfEvenOrOverflow)));
    });
    step([&] { scegliOperatore(richiesto(campo("operatore"))); });
    step([&] {
        cmbPartenze->setCurrentIndex(getIndicePartenza(gDitte, richiesto(campo("partenza")).trimmed()));
    });
    step([&] {
        cmbProgetti->setCurrentIndex(
            getIndiceDaItemData(cmbProgetti, richiesto(campo("idProgetto")).toLongLong()));
    });
    // Hours: a hot-line entry shows the call's duration.
    if (ma::isNumeroHotLine(mandato)) {
        lblCronoHL->show();
        step([&] {
            const QString durata = richiesto(campo("durataHL")).left(5);
            const Field contratto = campo("oreContratto");
            if (!contratto.isNull() && contratto.toDouble() > 0)
                txtOreContratto->setText(durata);
            const Field perse = campo("orePerse");
            if (!perse.isNull() && perse.toDouble() > 0)
                txtOrePerse->setText(durata);
            txtOreExtraContratto->clear();
        });
    } else {
        step([&] { txtOreContratto->setText(formattaOreDecimali(richiesto(campo("oreContratto")))); });
        step([&] {
            txtOreExtraContratto->setText(formattaOreDecimali(richiesto(campo("oreExtraContratto"))));
        });
        step([&] { txtOrePerse->setText(formattaOreDecimali(richiesto(campo("orePerse")))); });
    }
    step([&] { cmbFlagTrasferta->setCurrentIndex(getIndiceSiNo(richiesto(campo("flagTrasferta")))); });
    step(
        [&] { cmbDirittoChiamata->setCurrentIndex(getIndiceSiNo(richiesto(campo("flagDirittoChiamata")))); });
    step([&] {
        txtIdattivita->clear();
        txtIdLumo03->setText(testoNumero(campo("idLumo03")));
        markRead(txtIdLumo03, txtIdLumo03->text());
    });
    step([&] {
        if (txtIdLumo03->text().isEmpty()) {
            txtIdattivita->setText(numberWrittenBack(richiesto(campo("idAttivita"))));
            caricaInfoAttivita();
        } else {
            // Booked on a work order: lost hours only.
            impostaTipiOre(u"N|N|N|Y"_s, kNessunaSezione);
            calcolaTotaliOre();
        }
    });
    step([&] { loadComboCausaliMandato(cmbCausale, richiesto(campo("causale"))); });
    step([&] {
        const Field mezzo = campo("mezzo");
        if (mezzo.isNull())
            mostraMezzoOperatore(richiesto(campo("operatore")));
        else
            m_mezzo.mostra(mezzo.toString());
    });
    step([&] { abilitaCampiMandato(); });
    rs.close();
    markRead(txtMandato, txtMandato->text());
    m_operatoreLetto = codiceOperatoreScelto();
}

void frmMandatoAttivita::mostraMandatoSospeso(qint32 mandato, const ma::CampiMandato& p) {
    const bool mezzoProprio = !p.mezzo.trimmed().isEmpty();
    step([&] { resetCampiMandato(!mezzoProprio); });
    step([&] { txtDataMandato->setText(p.dataMandato); });
    step([&] { showLongText(txtDescrizione, p.descrizione); });
    step([&] { showLongText(txtNote, p.note); });
    step([&] {
        txtKMIniziali->setText(p.kmIniziali.trimmed());
        txtKMFinali->setText(p.kmFinali.trimmed());
        calcolaKmPercorsi();
    });
    step([&] { scegliOperatore(p.operatore); });
    step([&] { cmbPartenze->setCurrentIndex(getIndicePartenza(gDitte, p.partenza)); });
    step([&] {
        cmbProgetti->setCurrentIndex(p.idProgetto ? getIndiceDaItemData(cmbProgetti, *p.idProgetto) : -1);
    });
    if (ma::isNumeroHotLine(mandato))
        lblCronoHL->show();
    const std::pair<QLineEdit*, QString> ore[] = {{txtOreContratto, p.oreContratto},
                                                  {txtOreExtraContratto, p.oreExtraContratto},
                                                  {txtOrePerse, p.orePerse}};
    for (const auto& [box, testo] : ore)
        box->setText(testo);
    step([&] { cmbFlagTrasferta->setCurrentIndex(getIndiceSiNo(p.flagTrasferta)); });
    step([&] { cmbDirittoChiamata->setCurrentIndex(getIndiceSiNo(p.flagDirittoChiamata)); });
    step([&] {
        txtIdattivita->clear();
        txtIdLumo03->setText(p.idLumo03.trimmed());
        markRead(txtIdLumo03, txtIdLumo03->text());
    });
    step([&] {
        if (txtIdLumo03->text().isEmpty()) {
            txtIdattivita->setText(p.idAttivita.trimmed());
            caricaInfoAttivita();
        } else {
            impostaTipiOre(u"N|N|N|Y"_s, kNessunaSezione);
            calcolaTotaliOre();
        }
    });
    // The hours as booked, also in a section the activity no longer shows.
    bool oreCambiate = false;
    for (const auto& [box, testo] : ore) {
        if (box->text() != testo) {
            box->setText(testo);
            oreCambiate = true;
        }
    }
    if (oreCambiate)
        step([&] { calcolaTotaliOre(); });
    // The state as booked: the save sends it again.
    step([&] {
        scegliStato(p.statoAttivita.left(1));
        if (p.statoAttivita.startsWith(u'C'))
            txtDataChiusuraAttivita->setText(p.dataChiusuraAttivita);
    });
    step([&] { loadComboCausaliMandato(cmbCausale, p.causale.left(1)); });
    step([&] {
        if (mezzoProprio)
            m_mezzo.mostra(p.mezzo);
        else
            mostraMezzoOperatore(p.operatore);
    });
    step([&] { abilitaCampiMandato(); });
    txtMandato->setText(QString::number(mandato));
    markRead(txtMandato, txtMandato->text());
    m_operatoreLetto = codiceOperatoreScelto();
    m_numero.assegna(mandato);
}

bool frmMandatoAttivita::lasciaMandatoSospeso() {
    return !m_numero.assegnato() || lasciaRegistrazioneSospesa(GenereRegistrazione::MandatoConsulente,
                                                               QString::number(m_numero.numero()));
}

void frmMandatoAttivita::mandatoNonLetto(qint32 mandato, const VelmaroError& e) {
    step([&] { resetCampiMandato(); });
    disabilitaCampiMandato();
    m_mandatoNonLetto.segna(u"il mandato "_s + QString::number(mandato));
    // Read and marked as not read whole: the save refuses it, naming the
    // route that shows it again.
    markRead(txtMandato, txtMandato->text());
    mostraLetturaFallita(m_mandatoNonLetto.cosa(), e);
}

void frmMandatoAttivita::resetCampiMandato(bool conMezzo) {
    // Cleared or another entry loaded: a kept number belongs to no entry now,
    // nor a number accepted for a new one.
    m_numero.libera();
    m_numeroAccettato.reset();
    forgetRead(txtMandato);
    m_operatoreLetto.reset();
    m_mandatoLetto.reset();
    m_mandatoNonLetto.azzera();
    m_ordineNonLetto.azzera();
    m_statoNonLetto.azzera();
    sbloccaOre();
    // Shown only beside a hot-line entry's duration.
    lblCronoHL->hide();
    step([&] { txtDataMandato->setText(oggiGGMMAA()); });
    step([&] {
        clearLongText(txtDescrizione);
        txtKMFinali->clear();
        txtKMIniziali->clear();
        txtKMPercorsi->clear();
        txtIdLumo03->clear();
        forgetRead(txtIdLumo03);
    });
    step([&] {
        if (conMezzo && !m_mezzo.proprioSenzaOperatore(cmbOperatori->currentIndex() >= 0))
            mostraMezzoOperatore(codiceOperatoreScelto());
    });
    step([&] {
        clearLongText(txtNote);
        txtOreContratto->clear();
        txtOreExtraContratto->clear();
        txtOrePerse->clear();
    });
    step([&] {
        cmbFlagTrasferta->setCurrentIndex(-1);
        cmbDirittoChiamata->setCurrentIndex(-1);
        cmbPartenze->setCurrentIndex(-1);
        cmbCausale->setCurrentIndex(cmbCausale->count() > 0 ? 0 : -1);
    });
    step([&] {
        txtIdattivita->clear();
        cmbProgetti->setCurrentIndex(-1);
    });
    step([&] {
        impostaTipiOre(kTutteNascoste, kNessunaSezione);
        calcolaTotaliOre();
    });
}

void frmMandatoAttivita::nuovoMandato() {
    if (!lasciaMandatoSospeso())
        return;
    step([&] { cmbOperatori->setCurrentIndex(-1); });
    step([&] { txtMandato->clear(); });
    step([&] { resetCampiMandato(); });
    step([&] { abilitaCampiMandato(); });
    step([&] { cmbOperatori->setFocus(); });
}

void frmMandatoAttivita::esci() {
    if (!lasciaMandatoSospeso())
        return;
    chiudi();
}

void frmMandatoAttivita::chiudi() {
    if (isVisible())
        closeWith(Accepted);
}

// --- Hour sections, totals, the chosen activity ---

void frmMandatoAttivita::impostaTipiOre(const QString& flagsOre, const QString& flagsSezioni) {
    const QStringList ore = partiFlag(flagsOre);
    const QStringList sezioni = partiFlag(flagsSezioni);
    // A missing part shows its section.
    auto oraSi = [&](int i) { return i >= ore.size() || ore.at(i).trimmed() == u"Y"_s; };
    auto sezioneSi = [&](int i) { return i >= sezioni.size() || sezioni.at(i) == u"Y"_s; };

    step([&] {
        picTrasfertaCons->setVisible(oraSi(0));
        if (!oraSi(0))
            cmbFlagTrasferta->setCurrentIndex(-1);
    });
    const struct {
        QWidget* label;
        QLineEdit* box;
        QWidget* totaleLabel;
        QWidget* totale;
    } sezioniOre[] = {
        {lblOreContratto, txtOreContratto, lblTotaleOreSuContratto, txtTotaleOreSuContratto},
        {lblOreExtraContratto, txtOreExtraContratto, lblTotaleOreExtraContratto, txtTotaleOreExtraContratto},
        {lblOrePerse, txtOrePerse, lblTotaleOrePerse, txtTotaleOrePerse},
    };
    for (int i = 0; i < 3; ++i) {
        step([&] {
            const bool si = oraSi(i + 1);
            const auto& s = sezioniOre[i];
            for (QWidget* w : {s.label, static_cast<QWidget*>(s.box), s.totaleLabel, s.totale})
                w->setVisible(si);
            if (!si)
                s.box->clear();
        });
    }
    step([&] {
        picDirittoChiamata->setVisible(sezioneSi(0));
        if (!sezioneSi(0))
            cmbDirittoChiamata->setCurrentIndex(-1);
    });
    step([&] {
        picStatoAttivita->setVisible(sezioneSi(1));
        if (!sezioneSi(1))
            cmbStatoAttivita->setCurrentIndex(0);
    });
}

void frmMandatoAttivita::calcolaTotaliOre() {
    QLineEdit* const totali[] = {txtTotaleOreSuContratto, txtTotaleOreExtraContratto, txtTotaleOrePerse};
    const std::optional<qint64> progetto = progettoScelto();
    if (!progetto || (readNumber(txtIdattivita->text()) == 0 && readNumber(txtIdLumo03->text()) == 0)) {
        for (QLineEdit* t : totali)
            t->clear();
        return;
    }
    QString attivita;
    QString ordine;
    QString mandato;
    try {
        attivita = QString::number(wholeNumber(txtIdattivita->text(), Whole::HalfEvenOrOverflow));
        ordine = QString::number(wholeNumber(txtIdLumo03->text(), Whole::HalfEvenOrOverflow));
        mandato = QString::number(wholeNumber(txtMandato->text(), Whole::HalfEvenOrOverflow));
    } catch (...) {
        logErrore();
        for (QLineEdit* t : totali)
            t->setText(u"0"_s);
        return;
    }
    // The number box emptied on an entry held under its number: still that entry.
    if (mandato == u"0"_s && m_numero.assegnato())
        mandato = QString::number(m_numero.numero());
    SommeOreMandati somme;
    try {
        somme = ma::sommeOreAltriMandati(QString::number(*progetto), attivita, ordine, mandato);
    } catch (const VelmaroError& e) {
        // A sum not read is no 0.
        for (QLineEdit* t : totali)
            t->clear();
        const QString cosa =
            u"i totali delle ore "_s +
            (ordine != u"0"_s ? u"dell'ordine "_s + ordine
                              : u"dell'attività "_s + QString::number(*progetto) + u"/"_s + attivita);
        if (m_silenzioso)
            registraLetturaFallita(cosa, e);
        else
            mostraLetturaFallita(cosa, e);
        return;
    }
    txtTotaleOreSuContratto->setText(writeRegional(somme.oreContratto + oreCampo(txtOreContratto->text())));
    txtTotaleOreExtraContratto->setText(
        writeRegional(somme.oreExtraContratto + oreCampo(txtOreExtraContratto->text())));
    txtTotaleOrePerse->setText(writeRegional(somme.orePerse + oreCampo(txtOrePerse->text())));
}

bool frmMandatoAttivita::caricaInfoAttivita() {
    m_statoNonLetto.azzera();
    const std::optional<qint64> progetto = progettoScelto();
    if (!(readNumber(txtIdattivita->text()) > 0) || !progetto) {
        impostaTipiOre(kTutteNascoste, kNessunaSezione);
        cmbStatoAttivita->setCurrentIndex(0);
        return true;
    }
    const QString p = QString::number(*progetto);
    const QString a = txtIdattivita->text().trimmed();
    step([&] {
        txtIdLumo03->clear();
        forgetRead(txtIdLumo03);
    });
    step([&] { mostraTipiOre(p, a); });
    const QString cosa = u"lo stato dell'attività "_s + p + u"/"_s + a;
    // A state not read is no state: none is shown as "A Aperto", and the
    // first failure ends the load (the totals are not asked either).
    const auto nonLetto = [&](const VelmaroError& e) {
        cmbStatoAttivita->setCurrentIndex(-1);
        txtDataChiusuraAttivita->clear();
        for (QLineEdit* t : {txtTotaleOreSuContratto, txtTotaleOreExtraContratto, txtTotaleOrePerse})
            t->clear();
        // The silent bookings set the state themselves, and stop on it.
        if (!m_silenzioso)
            m_statoNonLetto.segna(cosa);
        mostraLetturaFallita(cosa, e);
        return false;
    };
    QString stato;
    try {
        stato = getStatoAttivita(p, a);
    } catch (const VelmaroError& e) {
        return nonLetto(e);
    }
    step([&] { scegliStato(stato); });
    // Choosing the state has shown or hidden the date; this replaces its text.
    QString dataStato;
    const bool chiusa =
        cmbStatoAttivita->currentText().startsWith(u'C') && cmbStatoAttivita->currentIndex() >= 0;
    if (chiusa) {
        try {
            dataStato = getDataStatoAttivita(p, a);
        } catch (const VelmaroError& e) {
            return nonLetto(e);
        }
    }
    step([&] { txtDataChiusuraAttivita->setText(chiusa ? ddmmyyDaData(dataStato) : QString()); });
    step([&] { calcolaTotaliOre(); });
    return true;
}

void frmMandatoAttivita::mostraMezzoOperatore(const QString& operatore, bool sceltoDiNuovo) {
    const std::optional<VelmaroError> errore =
        sceltoDiNuovo ? m_mezzo.rileggi(operatore) : m_mezzo.leggi(operatore);
    if (!errore)
        return;
    if (m_silenzioso)
        registraLetturaFallita(m_mezzo.cosa(), *errore);
    else
        mostraLetturaFallita(m_mezzo.cosa(), *errore);
}

QString frmMandatoAttivita::rimedioAttivita() const {
    return rimedioSeAperto(imgCercaAttivitaProgetto,
                           u"Scegliere di nuovo l'attività con la ricerca delle attività del progetto e "
                           u"ripetere il salvataggio."_s);
}

QString frmMandatoAttivita::rimedioMandato() const {
    // Opened by another window, the sheet lost with the entry not read what
    // that window gave it (the activity of a new entry), which it cannot
    // choose again: only opening it again shows the entry whole.
    if (m_modo == ma::kModoExt)
        return rimedioRiaprireFoglio();
    return rimedioSeAperto(txtMandato,
                           u"Digitare di nuovo il numero del mandato e ripetere il salvataggio."_s);
}

void frmMandatoAttivita::mostraTipiOre(const QString& progetto, const QString& attivita) {
    sbloccaOre();
    QString flags;
    try {
        flags = leggiTipiOreMandato(progetto, attivita);
    } catch (const VelmaroError& e) {
        if (m_silenzioso) {
            // The silent bookings set their hours themselves; the booking
            // tells an unreachable back office on its own.
            registraLetturaFallita(
                u"ore ammesse sull'attività "_s + progetto.trimmed() + u"/"_s + attivita.trimmed(), e);
            impostaTipiOre(QString(), u"Y|Y"_s);
            return;
        }
        // No section shown as allowed, none hidden as refused: the boxes stay
        // as they are, locked.
        m_tipiOreNonLetti.segna(u"le ore ammesse sull'attività "_s + progetto.trimmed() + u"/"_s +
                                attivita.trimmed());
        impostaTipiOre(QString(), u"Y|Y"_s);
        bloccaOreNonLette();
        mostraLetturaFallita(m_tipiOreNonLetti.cosa(), e);
        return;
    }
    impostaTipiOre(flags, u"Y|Y"_s);
}

void frmMandatoAttivita::sbloccaOre() {
    if (!m_tipiOreNonLetti.segnato())
        return;
    m_tipiOreNonLetti.azzera();
    // As the other fields of the entry.
    for (QWidget* w : std::initializer_list<QWidget*>{txtOreContratto, txtOreExtraContratto, txtOrePerse,
                                                      cmbFlagTrasferta})
        w->setEnabled(txtDataMandato->isEnabled());
}

void frmMandatoAttivita::bloccaOreNonLette() {
    if (!m_tipiOreNonLetti.segnato())
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{txtOreContratto, txtOreExtraContratto, txtOrePerse,
                                                      cmbFlagTrasferta})
        w->setEnabled(false);
}

bool frmMandatoAttivita::numeroLibero(qint32 mandato) {
    const QString numero = QString::number(mandato).rightJustified(6, u'0');
    try {
        return leggiNumeroMandatoLibero(numero);
    } catch (const VelmaroError& e) {
        mostraLetturaFallita(u"la disponibilità del numero di mandato "_s + numero, e);
        return false;
    }
}

void frmMandatoAttivita::abilitaCampiMandato() {
    for (QWidget* w : std::initializer_list<QWidget*>{txtDataMandato,     txtDescrizione,
                                                      txtKMFinali,        txtKMIniziali,
                                                      txtMezzo,           txtNote,
                                                      txtOreContratto,    txtOreExtraContratto,
                                                      txtOrePerse,        txtIdLumo03,
                                                      cmbFlagTrasferta,   cmbDirittoChiamata,
                                                      cmbPartenze,        cmbCausale,
                                                      cmbProgetti,        imgCercaMandatiOperatore,
                                                      imgCercaProgetto,   imgEspandiNotaMandato,
                                                      imgCancellaMandato, imgAggiornaMandato})
        w->setEnabled(true);
    bloccaOreNonLette();
    update();
}

void frmMandatoAttivita::disabilitaCampiMandato() {
    for (QWidget* w : std::initializer_list<QWidget*>{txtDataMandato,     txtDescrizione,
                                                      txtKMFinali,        txtKMIniziali,
                                                      txtMezzo,           txtNote,
                                                      txtOreContratto,    txtOreExtraContratto,
                                                      txtOrePerse,        txtIdLumo03,
                                                      cmbFlagTrasferta,   cmbDirittoChiamata,
                                                      cmbPartenze,        cmbCausale,
                                                      cmbProgetti,        imgCercaMandatiOperatore,
                                                      imgCercaProgetto,   imgEspandiNotaMandato,
                                                      imgCancellaMandato, imgAggiornaMandato})
        w->setEnabled(false);
}

// --- Handlers of the combos, the note and the save ---

void frmMandatoAttivita::cmbProgetti_Click() {
    txtIdattivita->clear();
    impostaTipiOre(kTutteNascoste, kNessunaSezione);
    cmbStatoAttivita->setCurrentIndex(0);
}

void frmMandatoAttivita::cmbOperatori_Click() {
    // Another consultant over an entry the database or the back office holds
    // under the one it was read with: the entry is left as every leave does
    // (one kept as booked only after a yes; No chooses its consultant again)
    // and forgotten, so a number left in the box is a typed one, read before
    // any command acts on it. The reset shows the chosen consultant's car.
    if (!m_operatoreLetto || cmbOperatori->currentIndex() < 0 || codiceOperatoreScelto() == *m_operatoreLetto)
        return;
    if (!lasciaMandatoSospeso()) {
        const QSignalBlocker quiet(cmbOperatori);
        scegliOperatore(*m_operatoreLetto);
        return;
    }
    resetCampiMandato();
}

void frmMandatoAttivita::cmbOperatori_Activated() {
    // The operator chosen again reads the car that could not be read.
    if (m_mezzo.nonLetto() && cmbOperatori->currentIndex() >= 0)
        mostraMezzoOperatore(codiceOperatoreScelto(), true);
}

void frmMandatoAttivita::cmbStatoAttivita_Click() {
    if (cmbStatoAttivita->currentIndex() >= 0 && cmbStatoAttivita->currentText().startsWith(u'C')) {
        picDataChiusuraAttivita->show();
        if (txtDataChiusuraAttivita->text().trimmed().isEmpty())
            txtDataChiusuraAttivita->setText(txtDataMandato->text());
    } else {
        picDataChiusuraAttivita->hide();
        txtDataChiusuraAttivita->clear();
    }
}

void frmMandatoAttivita::imgEspandiNotaMandato_Click() {
    frmText editor(this);
    txtNote->setPlainText(editor.getText(txtNote->toPlainText()));
}

void frmMandatoAttivita::imgAggiornaMandato_Click() {
    executeAggiornaMandato();
}

bool frmMandatoAttivita::verifyFieldsMandato() {
    return eseguiProtetto([&] { return ma::verifyFieldsMandato(campi()); }, false);
}

bool frmMandatoAttivita::comandoSuiLetti() {
    return readBeforeCommand(txtMandato) && readBeforeCommand(txtIdLumo03);
}

bool frmMandatoAttivita::executeAggiornaMandato() {
    if (!comandoSuiLetti())
        return false;
    if (m_progettiNonLetti.impedisceSalvataggio() || m_mandatoNonLetto.impedisceSalvataggio() ||
        m_tipiOreNonLetti.impedisceSalvataggio() || m_ordineNonLetto.impedisceSalvataggio() ||
        m_statoNonLetto.impedisceSalvataggio() || m_mezzo.impedisceSalvataggio())
        return false;
    if (!dataFatturazionePerSalvare())
        return false;
    const ma::EsitoMandato esito = ma::executeAggiornaMandato(campi(), m_numero);
    if (esito.stato == EsitoSalvataggio::Stato::SoloGestionale && !esito.numero.isEmpty() &&
        !ma::mandatoSospeso(wholeNumber(esito.numero, Whole::HalfEvenOrOverflow))) {
        // Not kept: the database holds the entry under another consultant.
        // Shown again as it holds it, a save books it so, both stores agreeing.
        step([&] { caricaMandato(wholeNumber(esito.numero, Whole::HalfEvenOrOverflow)); });
        return false;
    }
    if (esito.stato == EsitoSalvataggio::Stato::SoloGestionale && !esito.numero.isEmpty()) {
        // The back office holds it under its number: shown, and held for the
        // retry that writes the row. No longer a free number: once no store
        // holds it, it is not booked again from here.
        txtMandato->setText(esito.numero);
        markRead(txtMandato, esito.numero);
        m_operatoreLetto = codiceOperatoreScelto();
        m_numero.assegna(wholeNumber(esito.numero, Whole::HalfEvenOrOverflow));
        m_numeroAccettato.reset();
    }
    if (!esito.salvato())
        return false;
    m_numero.libera();
    // Ready for the next entry of the same consultant, whose car is read
    // again; or done, and a sheet that closes reads no car (a silent booking
    // has logged the failure already).
    const bool prossimo = m_modo == ma::kModoMenu;
    step([&] {
        const QString operatore = codiceOperatoreScelto();
        txtMandato->clear();
        scegliOperatore(operatore);
        if (prossimo)
            m_mezzo.nuovoMandato();
        resetCampiMandato(prossimo);
    });
    if (prossimo)
        step([&] { caricaMandato(0); });
    else
        chiudi();
    return true;
}

ma::EsitoMandato frmMandatoAttivita::eseguiSalvataggioHL() {
    // A billing date that could not be read is told, not compared as a date.
    if (!dataFatturazionePerSalvare())
        return {};
    return ma::executeAggiornaMandatoHL(campi());
}

// --- Field checks ---

void frmMandatoAttivita::txtMandato_Validate() {
    const double valore = readNumber(txtMandato->text());
    // No number: the entry shown stays, to be saved as a new one (or as the
    // one held under its number).
    if (valore <= 0) {
        markRead(txtMandato, txtMandato->text());
        return;
    }
    // The entry held as booked in the back office alone: its own number
    // leaves it as it is, another one only after the user's yes.
    if (m_numero.assegnato() && ma::mandatoSospeso(m_numero.numero())) {
        if (valore == double(m_numero.numero())) {
            markRead(txtMandato, txtMandato->text());
            return;
        }
        if (!lasciaMandatoSospeso()) {
            txtMandato->setText(QString::number(m_numero.numero()));
            markRead(txtMandato, txtMandato->text());
            return;
        }
    }
    // Another entry, or the same shown again: the car told as not read is
    // read again.
    m_mezzo.nuovoMandato();
    step([&] {
        const qint32 numero = wholeNumber(valore, Whole::HalfEvenOrOverflow);
        // Held as booked in the back office alone: shown as booked.
        if (m_modo != ma::kModoExt || ma::mandatoSospeso(numero)) {
            caricaMandato(numero);
            return;
        }
        bool esiste = false;
        try {
            esiste = esisteMandatoAttivita(QString::number(numero));
        } catch (const VelmaroError& e) {
            mandatoNonLetto(numero, e);
            return;
        }
        if (esiste) {
            caricaMandato(numero);
            showMessage(u"Mandato esistente"_s, kTitoloVelmaro, MsgIcon::None, MsgButtons::Ok);
        } else if (!numeroLibero(numero)) {
            txtMandato->clear();
            forgetRead(txtMandato);
        } else {
            m_numeroAccettato = numero;
            markRead(txtMandato, txtMandato->text());
        }
    });
}

void frmMandatoAttivita::txtIdLumo03_Validate() {
    m_ordineNonLetto.azzera();
    // Accepted once found and its project shown, or once marked as not read
    // (the save refuses it then); never when refused.
    forgetRead(txtIdLumo03);
    if (txtIdLumo03->text().trimmed().isEmpty()) {
        markRead(txtIdLumo03, txtIdLumo03->text());
        return;
    }
    const qint32 numero = wholeNumber(txtIdLumo03->text(), Whole::HalfEvenOrOverflow);
    const QString ordine = u"l'ordine "_s + QString::number(numero);
    RecordSet rs;
    try {
        rs = selectLumo03(-1, numero, false);
    } catch (const VelmaroError& e) {
        // Not read is not "Inesistente": told, and no entry is saved on it.
        m_ordineNonLetto.segna(ordine);
        markRead(txtIdLumo03, txtIdLumo03->text());
        mostraLetturaFallita(ordine, e);
        return;
    }
    qint64 progetto = 0;
    step([&] {
        if (rs.recordCount() == 1) {
            rs.moveFirst();
            if (rs.field(u"idLumo03"_s).toLongLong() == numero)
                progetto = rs.field(u"idProgetto"_s).toLongLong();
        }
    });
    rs.close();
    if (progetto > 0) {
        // An entry is booked on an activity or on a work order, never both.
        txtIdattivita->clear();
        if (!riempiOMostra(u"i progetti"_s,
                           [&] { loadComboProgetti(cmbProgetti, QString::number(progetto)); })) {
            // The order's project is not shown: not saved on another one.
            m_ordineNonLetto.segna(u"il progetto dell'ordine "_s + QString::number(numero));
            markRead(txtIdLumo03, txtIdLumo03->text());
            return;
        }
        m_progettiNonLetti.azzera();
        impostaTipiOre(u"N|N|N|Y"_s, kNessunaSezione);
        markRead(txtIdLumo03, txtIdLumo03->text());
    } else {
        showMessage(u"LUMO03 Inesistente"_s, kTitoloVelmaro, MsgIcon::Information);
    }
}

void frmMandatoAttivita::calcolaKmPercorsi() {
    try {
        const qint32 inizio = wholeNumber(txtKMIniziali->text(), Whole::HalfEvenOrOverflow);
        const qint32 fine = wholeNumber(txtKMFinali->text(), Whole::HalfEvenOrOverflow);
        if (fine > inizio)
            txtKMPercorsi->setText(QString::number(qint64(fine) - inizio));
        else
            txtKMPercorsi->clear();
    } catch (const VelmaroError&) {
        txtKMPercorsi->clear();
    }
}

// --- Deletion ---

void frmMandatoAttivita::cancellaMandato() {
    if (!comandoSuiLetti())
        return;
    const std::optional<qint64> progetto = progettoScelto();
    if (cmbOperatori->currentIndex() < 0 || txtMandato->text().trimmed().isEmpty() || !progetto)
        return;
    if (!(readNumber(txtIdattivita->text()) >= 1) && readNumber(txtIdLumo03->text()) == 0)
        return;
    try {
        // The entry as it was read (one kept as booked, as the deletion keeps
        // it): the activity chosen or the date typed since then are not the
        // entry's. A number the database does not hold has no activity to
        // reopen.
        ma::MandatoDaCancellare m{.operatore = codiceOperatoreScelto(),
                                  .mandato = txtMandato->text(),
                                  .idProgetto = QString::number(*progetto),
                                  .idAttivita = QString(),
                                  .data = QString()};
        if (m_mandatoLetto) {
            m = *m_mandatoLetto;
            m.mandato = txtMandato->text();
        }
        if (showMessage(u"Confermi cancellazione del Mandato selezionato?"_s, kTitoloAttenzione,
                        MsgIcon::None, MsgButtons::YesNo, MsgAnswer::Yes) == MsgAnswer::Yes) {
            const EsitoCancellazione esito = ma::cancellaMandato(m);
            // Gone from the back office: its number is no longer held for a
            // retry (a save with the box emptied takes a number of its own).
            if (esito.nelGestionale())
                m_numero.libera();
            mostraCancellazione(esito);
            if (esito.erroreDatabase) {
                // Held under another consultant: shown again as the database
                // holds it, so that the deletion repeated acts on that row.
                if (esito.erroreDatabase->number() == kErroreRigaAssente)
                    step([&] { caricaMandato(wholeNumber(m.mandato, Whole::HalfEvenOrOverflow)); });
                return;
            }
            if (esito.cancellato) {
                cmbOperatori->setCurrentIndex(-1);
                txtMandato->clear();
                resetCampiMandato();
                step([&] { cmbOperatori->setFocus(); });
            }
        }
    } catch (const VelmaroError& e) {
        mostraErrore(e);
        return;
    }
    // An entry still held as booked in the back office alone is left only
    // after the user's yes.
    if (m_modo == ma::kModoExt && lasciaMandatoSospeso())
        chiudi();
}

// --- Searches and the activity titles ---

void frmMandatoAttivita::hideElencoTitoliAttivita() {
    const QSignalBlocker quiet(lstTitoloAttivita);
    lstTitoloAttivita->move(-width(), -height());
    lstTitoloAttivita->clearSelection();
    lstTitoloAttivita->clear();
}

void frmMandatoAttivita::displayElencoTitoliAttivita(bool flgHotLine) {
    {
        const QSignalBlocker quiet(lstTitoloAttivita);
        loadListaTitoliAttivita(lstTitoloAttivita, flgHotLine);
        lstTitoloAttivita->clearSelection();
    }
    // Right under the activity strip, from its number box; the list is wider
    // than the strip's room before the commands, so one that would run over
    // them (or past the window) ends where the strip ends instead.
    const QPoint pannello = picAttivita->mapTo(this, QPoint(0, 0));
    int x = pannello.x() + txtIdattivita->x();
    const int comandi = picBottoniAttivita->mapTo(this, QPoint(0, 0)).x();
    const int limite = comandi > x ? std::min(comandi, width()) : width();
    if (x + lstTitoloAttivita->width() > limite)
        x = std::max(0, std::min(pannello.x() + picAttivita->width(), limite) - lstTitoloAttivita->width());
    lstTitoloAttivita->move(x, pannello.y() + txtIdattivita->y() + picAttivita->height());
    lstTitoloAttivita->raise();
    lstTitoloAttivita->show();
}

void frmMandatoAttivita::imgCercaAttivitaProgetto_Click() {
    hideElencoTitoliAttivita();
    bool hotLine = false;
    if (const std::optional<qint64> progetto = progettoScelto()) {
        bool elencoTitoli = false;
        RecordSet rs;
        try {
            rs = selectProgetto(wholeNumber(double(*progetto), Whole::HalfEvenOrOverflow));
        } catch (const VelmaroError& e) {
            // How its activities are chosen is not known: none is offered.
            mostraLetturaFallita(u"il progetto "_s + QString::number(*progetto), e);
            return;
        }
        if (rs.recordCount() == 1) {
            rs.moveFirst();
            const Field tipo = rs.field(u"TipologiaProgetto"_s);
            const Field ditta = rs.field(u"ditta"_s);
            elencoTitoli = !tipo.isNull() && !ditta.isNull() && tipo.toString().trimmed() == u"D"_s &&
                           ditta.toString().trimmed() == u"600"_s;
        }
        rs.close();
        txtIdattivita->clear();
        if (elencoTitoli) {
            riempiOMostra(u"i titoli delle attività"_s, [&] { displayElencoTitoliAttivita(false); });
        } else {
            const QString scelta =
                entrySelezionaAttivita.open(QString::number(*progetto), QString(), u"ALL"_s).value;
            if (readNumber(scelta) > 0) {
                txtIdattivita->setText(scelta);
                RecordSet attivita;
                try {
                    attivita = selectAttivita(wholeNumber(double(*progetto), Whole::HalfEvenOrOverflow),
                                              wholeNumber(scelta, Whole::HalfEvenOrOverflow), u"ALL"_s);
                } catch (const VelmaroError& e) {
                    // Whether it is a hot-line activity is not known: it is
                    // not chosen.
                    mostraLetturaFallita(u"l'attività "_s + QString::number(*progetto) + u"/"_s +
                                             QString::number(wholeNumber(scelta, Whole::HalfEvenOrOverflow)),
                                         e);
                    txtIdattivita->clear();
                    caricaInfoAttivita();
                    return;
                }
                clearLongText(txtDescrizione);
                if (attivita.recordCount() > 0) {
                    attivita.moveFirst();
                    const Field note = attivita.field(u"note"_s);
                    showLongText(txtDescrizione, note.isNull() ? QString() : note.toString().trimmed());
                    const Field flag = attivita.field(u"hotLine"_s);
                    hotLine = !flag.isNull() && flag.toString() == u"X"_s;
                }
            }
        }
    }
    caricaInfoAttivita();
    if (hotLine && m_modo != ma::kModoExt) {
        showMessage(u"Attivita' HOTLINE: Non è consentita alcuna operazione sui mandati relativi ad una "
                    u"attività HOTLINE"_s,
                    kTitoloVelmaro, MsgIcon::Exclamation);
        resetCampiMandato();
        disabilitaCampiMandato();
    }
}

void frmMandatoAttivita::lstTitoloAttivita_Click() {
    const QList<QListWidgetItem*> scelti = lstTitoloAttivita->selectedItems();
    if (scelti.isEmpty())
        return;
    const std::optional<qint64> progetto = progettoScelto();
    if (!progetto)
        return;
    const QString titolo = scelti.first()->text();
    qint64 numero = 0;
    RecordSet rs;
    try {
        rs = findAttivitaByDescrizione(wholeNumber(double(*progetto), Whole::HalfEvenOrOverflow), titolo);
    } catch (const VelmaroError& e) {
        // Not read is not "no such activity": told, none chosen.
        txtIdattivita->clear();
        hideElencoTitoliAttivita();
        mostraLetturaFallita(u"l'attività \""_s + titolo + u"\" del progetto "_s + QString::number(*progetto),
                             e);
        return;
    }
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        numero = rs.field(u"idAttivita"_s).toLongLong();
    }
    rs.close();
    if (numero > 0)
        txtIdattivita->setText(QString::number(numero));
    else
        txtIdattivita->clear();
    hideElencoTitoliAttivita();
    if (numero > 0)
        caricaInfoAttivita();
}

void frmMandatoAttivita::imgCercaMandatiOperatore_Click() {
    if (m_modo == ma::kModoExt || cmbOperatori->currentIndex() < 0)
        return;
    const QString scelta = entryMandatoOperatore.open(codiceOperatoreScelto(), QString(), QString()).value;
    // Another entry (or none) in place of the one held as booked in the back
    // office alone: only after the user's yes.
    if (m_numero.assegnato() &&
        (readNumber(scelta) <= 0 || readNumber(scelta) != double(m_numero.numero())) &&
        !lasciaMandatoSospeso())
        return;
    if (readNumber(scelta) <= 0) {
        txtMandato->clear();
        forgetRead(txtMandato);
        return;
    }
    txtMandato->setText(scelta.trimmed());
    m_mezzo.nuovoMandato();
    if (cmbOperatori->currentIndex() >= 0 && m_modo != ma::kModoExt)
        caricaMandato(wholeNumber(scelta, Whole::HalfEvenOrOverflow));
}

void frmMandatoAttivita::imgCercaProgetto_Click() {
    const QString scelta = entryCercaProgetti.open().value;
    if (readNumber(scelta) > 0 &&
        riempiOMostra(u"i progetti"_s, [&] { loadComboProgetti(cmbProgetti, numberWrittenBack(scelta)); }))
        m_progettiNonLetti.azzera();
}
