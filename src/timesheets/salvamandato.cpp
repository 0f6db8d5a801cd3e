#include "timesheets/salvamandato.h"

#include "backoffice/attivita.h"
#include "backoffice/mandaticonsulenti.h"
#include "backoffice/numerazione.h"
#include "common/chilometraggio.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/numerodigitato.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "db/backofficequeries.h"
#include "db/mandatiattivita.h"
#include "db/masterlists.h"
#include "db/recordqueries.h"
#include "db/rigamandato.h"
#include "db/sqlquote.h"
#include "platform/messagebox.h"
#include "timesheets/timesheetsupport.h"

#include <QDate>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace timesheets;

namespace mandatoattivita {

namespace {

const QString kCrLf = u"\r\n"_s;
const QString kNonRaggiungibile = u"Il gestionale non è raggiungibile: nessun dato è stato salvato."_s;
// How a consulting activity is reopened by hand: its change of state from the
// project's list of consulting activities, which books the entry that sends it.
const QString kCambioStato =
    u"in \"Attività\" scegliere il progetto e nella scheda \"Consulenza\" aprire l'elenco delle "
    u"consulenze (ricerca accanto a \"N° Consulenze\"), fare doppio clic sullo stato dell'attività e "
    u"confermare \"A Aperto\" in \"CAMBIO STATO ATTIVITÀ\"."_s;
const QString kRiaprirla = u": per riaprirla, "_s + kCambioStato;

QString giaInviato(const QString& mandato) {
    return u"Il mandato "_s + mandato +
           u" è già stato inviato al gestionale: il database non è stato modificato."_s;
}

// How an entry the back office holds and the database does not is finished
// from anywhere: its number typed in the sheet opened from the menu, whose
// save writes the row (after "Per completarlo").
QString percorsoSospeso(const QString& mandato) {
    return u", digitare "_s + mandato + u" in \"N° Mandato\" del \"Rapporto consulente\" e salvare."_s;
}

// Where the save was made: the sheet opened from the menu, the sheet opened
// by another window, or a booking with no window shown.
enum class Dove { Menu, Finestra, Silenziosa };

Dove dove(const QString& modo) {
    if (modo == kModoMenu)
        return Dove::Menu;
    return modo == kModoExt ? Dove::Finestra : Dove::Silenziosa;
}

// What the entry's save says after a failure, by how far it got; the back
// office alone says how to finish the entry from where it was saved.
RigheSalvataggio righe(const QString& mandato, Dove da) {
    QString soloGestionale = giaInviato(mandato) + u" "_s;
    if (da == Dove::Silenziosa)
        soloGestionale += u"Per completarlo"_s + percorsoSospeso(mandato);
    else
        // A sheet another window opened does not take a typed number: the
        // menu's sheet does.
        soloGestionale += u"Per completarlo, ripetere il salvataggio (anche dopo aver chiuso la finestra: "
                          u"digitare "_s +
                          mandato + u" in \"N° Mandato\""_s +
                          (da == Dove::Finestra ? u" del \"Rapporto consulente\""_s : QString()) +
                          u" e salvare)."_s;
    return {soloGestionale, u"Il mandato "_s + mandato + u" è stato salvato."_s};
}

// The entry booked and not written, kept with what was booked until a save
// writes it, and with the hours the totals count it with (f: as booked).
// modifica: the database holds the entry with its older values, so what is
// kept is the change. One kept already keeps its first name.
void tieniSospeso(const CampiMandato& prenotato, const MandatoAttivitaFields& f, bool modifica) {
    // The hours as the database stores them: a decimal comma is a point there.
    const auto ore = [](QString testo) { return cifraColonna(readNumber(testo.replace(u',', u'.'))); };
    CifreRegistrazione cifre;
    cifre.progetto = f.idProgetto;
    cifre.attivita = f.idAttivita;
    cifre.ordine = f.idLumo03;
    cifre.operatore = f.operatore;
    cifre.numero = prenotato.mandato;
    cifre.valori = {{Cifra::oreContratto, ore(f.oreContratto)},
                    {Cifra::oreExtraContratto, ore(f.oreExtraContratto)},
                    {Cifra::orePerse, ore(f.orePerse)}};
    registrazioniSospese().tieni(
        GenereRegistrazione::MandatoConsulente, prenotato.mandato,
        {.numero = prenotato.mandato, .modifica = modifica, .percorso = percorsoSospeso(prenotato.mandato)},
        prenotato, cifre);
}

// A hot-line activity: exactly one row, flagged "X".
bool isAttivitaHotLine(qint64 idProgetto, double idAttivita) {
    RecordSet rs = selectAttivita(wholeNumber(double(idProgetto), Whole::HalfEvenOrOverflow),
                                  wholeNumber(idAttivita, Whole::HalfEvenOrOverflow), u"ALL"_s);
    bool hotLine = false;
    if (rs.recordCount() == 1) {
        rs.moveFirst();
        const Field f = rs.field(u"hotLine"_s);
        hotLine = !f.isNull() && f.toString() == u"X"_s;
    }
    rs.close();
    return hotLine;
}

// An hours box read once: as decimal hours ("h:mm" is hours and minutes,
// 1:30 is 1.50) and, for a hot-line entry, as a duration h:mm only.
struct Ore {
    QString testo;     // trimmed
    QString centesimi; // the h:mm as decimal hours; "" without ":"
    QString decimali;  // the decimal hours as text
    double valore = 0;
    double valoreHL = 0;
};

Ore leggiOre(const QString& box) {
    Ore o;
    o.testo = box.trimmed();
    o.centesimi = convertiOraInCentesimi(o.testo);
    o.decimali = o.testo.contains(u':') ? o.centesimi : o.testo;
    o.valore = readNumber(o.decimali);
    o.valoreHL = readNumber(o.centesimi);
    return o;
}

QString mascheraOre(const Ore& ore, bool hotLine) {
    return maschera(hotLine ? ore.valoreHL : ore.valore, 2, 2);
}

// The numbers, dates and hours of the fields, each read once; the checks
// and the booking work on these. A whole number that does not fit is made
// only where it is used: it is an error of the save there.
struct Letti {
    QString data; // the entry's date, dd/mm/yyyy
    QDate giorno;
    double attivita = 0;
    double lumo03 = 0;
    Ore oreContratto, oreExtraContratto, orePerse;
    double kmIniziali = 0;
    double kmFinali = 0;
};

Letti leggi(const CampiMandato& c) {
    Letti v;
    v.data = convertiDataGGMMAA(c.dataMandato);
    v.giorno = QDate::fromString(v.data, u"dd/MM/yyyy"_s);
    v.attivita = readNumber(c.idAttivita);
    v.lumo03 = readNumber(c.idLumo03);
    v.oreContratto = leggiOre(c.oreContratto);
    v.oreExtraContratto = leggiOre(c.oreExtraContratto);
    v.orePerse = leggiOre(c.orePerse);
    v.kmIniziali = readNumber(c.kmIniziali.trimmed());
    v.kmFinali = readNumber(c.kmFinali.trimmed());
    return v;
}

// Decimal hours in quarters; "h:mm" is checked as the decimal hours it
// stands for (1:20 is no quarter).
bool verificaOre(const Ore& ore, bool hotLine, const QString& durataNonValida,
                 const QString& numeroNonValido) {
    if (ore.testo.isEmpty())
        return true;
    if (hotLine)
        return verificaOraHHMM(ore.testo) || rifiuta(durataNonValida);
    return ore.valore <= 0 || verificaQuartiOra(ore.decimali) || rifiuta(numeroNonValido);
}

// The billing date as the back office gives it; anything that is no date is
// an unexpected error, as for any other conversion.
QDate dataFatturazione(const QString& testo) {
    const QString t = testo.trimmed();
    for (const QString& format : {u"dd/MM/yyyy"_s, u"d/M/yyyy"_s, u"d/M/yy"_s}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid())
            return d.year() < 1930 && format == u"d/M/yy"_s ? d.addYears(100) : d;
    }
    throw VelmaroError(kErrTypeMismatch, u"Tipo non corrispondente"_s);
}

bool primaDellaFatturazione(const CampiMandato& c, const Letti& v) {
    return dataFatturazione(c.dataFatturazione).daysTo(v.giorno) < 0;
}

// The exempt miscellaneous activities of project 600.
bool esenteDataFatturazione(const CampiMandato& c) {
    const QString a = c.idAttivita.trimmed();
    return c.idProgetto && *c.idProgetto == 600 && (a == u"91"_s || a == u"33"_s);
}

bool soloTestiPerFatturazione(const CampiMandato& c, const Letti& v, bool conEsenzione) {
    if (conEsenzione && esenteDataFatturazione(c))
        return false;
    if (!primaDellaFatturazione(c, v))
        return false;
    mostraAttenzione(u"Data del mandato precedente data fatturazione."_s + kCrLf +
                     u"Saranno variate solo la descrizione e le note."_s);
    return true;
}

QString numeroPositivo(double v) {
    return v > 0 ? QString::number(wholeNumber(v, Whole::HalfEvenOrOverflow)) : QString();
}

// What goes to the back office and to the database, read once.
struct Valori {
    MandatoAttivitaFields campi;
    QString note;
    QString descrizione;
    QString stato;
    QString dataStato;
};

Valori leggiValori(const CampiMandato& c, const Letti& l, const QString& numero, bool hotLine) {
    Valori v;
    MandatoAttivitaFields& f = v.campi;
    f.mandato = numero;
    f.anno = u"0"_s;
    f.operatore = c.operatore;
    f.data = l.data;
    f.idProgetto = QString::number(*c.idProgetto);
    f.idAttivita = numeroPositivo(l.attivita);
    f.causale = c.causale.left(1);
    f.oreContratto = mascheraOre(l.oreContratto, hotLine);
    f.oreExtraContratto = mascheraOre(l.oreExtraContratto, hotLine);
    f.orePerse = mascheraOre(l.orePerse, hotLine);
    if (hotLine) {
        // The duration is the last field that holds one.
        for (const Ore* ore : {&l.oreContratto, &l.oreExtraContratto, &l.orePerse}) {
            if (!ore->centesimi.isEmpty())
                f.durataHL = ore->testo;
        }
    }
    f.flagTrasferta = c.flagTrasferta.left(1);
    f.flagDirittoChiamata = c.flagDirittoChiamata.left(1);
    f.idLumo03 = numeroPositivo(l.lumo03);
    f.partenza = c.partenza;
    f.mezzo = validaMezzo(c.mezzo);
    f.kmIniziali = maschera(l.kmIniziali, 9, 2);
    f.kmFinali = maschera(l.kmFinali, 9, 2);
    v.note = c.note.trimmed();
    v.descrizione = c.descrizione.trimmed();
    v.stato = c.statoAttivita.left(1);
    if (v.stato == u"C"_s)
        v.dataStato = convertiDataGGMMAA(c.dataChiusuraAttivita);
    else if (c.modo == kModoExtAtt)
        v.dataStato = l.data;
    return v;
}

bool prenota(const Valori& v) {
    const MandatoAttivitaFields& f = v.campi;
    return trasferisciMandatoAttivita(f.mandato, f.operatore, f.data, f.idProgetto, f.idAttivita, f.causale,
                                      f.oreContratto, f.oreExtraContratto, f.orePerse, v.descrizione,
                                      f.flagDirittoChiamata, f.flagTrasferta, f.idLumo03);
}

// The database part of a save; the back office already holds the entry. A
// failure leaves the database as it was and says so: what the user was told.
// nuovo: the key row was created. rigaAttesa: the database held the entry
// when the save began, so its row gone is a failure, not a new entry.
// altroOperatore, where asked: the operator the database holds the entry
// under when its row was not under the one saving ("" otherwise).
std::optional<QString> scrivi(const Valori& v, bool soloTesti, bool rigaAttesa, bool& nuovo,
                              const RigheSalvataggio& righe, QString* altroOperatore = nullptr) {
    if (altroOperatore)
        altroOperatore->clear();
    try {
        nuovo = salvaMandatoAttivita(v.campi, soloTesti, v.note, v.descrizione, rigaAttesa);
        return std::nullopt;
    } catch (const std::exception& e) {
        logLine(u"Mandato "_s + v.campi.mandato + u" non scritto nel database: "_s + numeroEDescrizione(e));
        const QString detto = mostraSalvataggioFallito(e, Avanzamento::SoloGestionale, righe);
        if (altroOperatore)
            *altroOperatore = operatoreAltrove(e, u"mandato_attivita"_s, v.campi.mandato, v.campi.operatore);
        return detto;
    }
}

// The outcome's state, for a result that carries more.
void segna(EsitoMandato& esito, const EsitoSalvataggio& stato) {
    static_cast<EsitoSalvataggio&>(esito) = stato;
}

void creato(const QString& numero) {
    mostraAttenzione(u"CREATO MANDATO "_s + numero);
}

// The activity's new state, sent after its entry is in both stores. A failure
// says what was done, what was not and the retry that finishes it: a closing
// is sent again by saving the entry closed, any other change by the change of
// state once more. False when the state is not in both stores (told).
bool aggiornaStatoDopoMandato(const QString& numero, const Valori& v) {
    const MandatoAttivitaFields& f = v.campi;
    if (readNumber(f.idAttivita) == 0 || readNumber(f.idProgetto) == 0 || v.stato.isEmpty())
        return true;
    const QString attivita = f.idProgetto + u"/"_s + f.idAttivita;
    const QString finire = v.stato == u"C"_s
                               ? u"Per completarlo aprire il mandato "_s + numero +
                                     u" e salvarlo di nuovo con lo stato \"C Chiuso\"."_s
                               : u"Per completarlo ripetere il cambio di stato: "_s + kCambioStato;
    EsitoStatoAttivita esito;
    aggiornaStatoAttivita(f.idProgetto, f.idAttivita, f.operatore, v.stato, v.dataStato, &esito);
    if (!esito.inviato) {
        logLine(u"Mandato "_s + numero + u" salvato, stato dell'attività "_s + attivita + u" non inviato"_s);
        showMessage(u"Il mandato "_s + numero + u" è stato salvato, ma lo stato dell'attività "_s + attivita +
                        u" non è stato aggiornato, né nel gestionale né nel database."_s + kCrLf + finire,
                    kTitoloVelmaro, MsgIcon::Exclamation);
        return false;
    }
    if (esito.errore) {
        logLine(u"Mandato "_s + numero + u" salvato, stato dell'attività "_s + attivita +
                u" non scritto nel database: "_s + numeroEDescrizione(*esito.errore));
        showMessage(u"Il mandato "_s + numero + u" è stato salvato e lo stato dell'attività "_s + attivita +
                        u" è stato inviato al gestionale, ma non è stato scritto nel database: "_s +
                        motivoLettura(*esito.errore) + kCrLf + finire,
                    kTitoloVelmaro, MsgIcon::Exclamation);
        return false;
    }
    return true;
}

} // namespace

bool isNumeroHotLine(qint64 numero) {
    return numero > 999999 && numero <= 1999999;
}

std::optional<CampiMandato> mandatoSospeso(qint64 numero) {
    return registrazioniSospese().valori<CampiMandato>(GenereRegistrazione::MandatoConsulente,
                                                       QString::number(numero));
}

SommeOreMandati sommeOreAltriMandati(const QString& idProgetto, const QString& idAttivita,
                                     const QString& idLumo03, const QString& escluso) {
    const SommeCorrette somme = sommeOreMandati(idProgetto, idAttivita, idLumo03, escluso);
    return {somme.valore(Cifra::oreContratto).toDouble(), somme.valore(Cifra::oreExtraContratto).toDouble(),
            somme.valore(Cifra::orePerse).toDouble()};
}

namespace {

bool verifica(const CampiMandato& c, const Letti& v) {
    if (!verificaData(c.dataMandato))
        return rifiuta(u"Data mandato non valida."_s);
    if (c.operatore.isEmpty())
        return rifiuta(kOperatoreMancante);
    if (!c.idProgetto)
        return rifiuta(u"Selezionare il Progetto."_s);
    if (!(v.attivita > 0) && c.idLumo03.trimmed().isEmpty())
        return rifiuta(u"Selezionare l'Attivita o specificare un LUMO03."_s);
    if (c.causale.isEmpty())
        return rifiuta(u"Selezionare la Causale."_s);
    const bool hotLine = isAttivitaHotLine(*c.idProgetto, v.attivita);
    if (!verificaOre(v.oreContratto, hotLine, kDurataContratto,
                     u"Specificato numero ore contratto non valido (NN o NN.25 o NN.50 o NN.75)."_s))
        return false;
    if (!verificaOre(v.oreExtraContratto, hotLine,
                     u"Specificata durata ore extra contratto non valida (hh:mm)."_s,
                     u"Specificato numero ore extra contratto non valido (NN o NN.25 o NN.50 o NN.75)."_s))
        return false;
    if (!verificaOre(v.orePerse, hotLine, kDurataGaranzia,
                     u"Specificato numero ore garanzia non valido (NN o NN.25 o NN.50 o NN.75)."_s))
        return false;
    if (c.descrizione.trimmed().isEmpty())
        return rifiuta(kDescrizioneMancante);
    if (c.statoAttivita.isEmpty())
        return rifiuta(u"Specificare lo stato dell'attività."_s);
    if (c.statoAttivita.startsWith(u'C') && !verificaData(c.dataChiusuraAttivita))
        return rifiuta(u"Data chiusura attività non valida."_s);
    return verificaChilometraggio(c.kmIniziali, c.kmFinali);
}

} // namespace

bool verifyFieldsMandato(const CampiMandato& c) {
    return verifica(c, leggi(c));
}

bool verificaColonneMandato(const CampiMandato& c) {
    const QString tabella = u"mandato_attivita"_s;
    return colonneAmmesse(
               {{u"Descrizione per Fatturazione"_s, tabella, u"descrizione"_s, c.descrizione.trimmed()},
                {u"Annotazioni Intervento"_s, tabella, u"note"_s, c.note.trimmed()},
                {u"Mezzo"_s, tabella, u"mezzo"_s, validaMezzo(c.mezzo)}}) &&
           recordAmmesso({{u"Descrizione per Fatturazione"_s, c.descrizione.trimmed()}});
}

EsitoMandato executeAggiornaMandato(const CampiMandato& c, NumeroRecord& numeroTenuto) {
    EsitoMandato esito;
    // The database part and the state after it tell their own failures.
    eseguiSalvataggio([&] {
        const Letti l = leggi(c);
        if (!verifica(c, l) || !verificaColonneMandato(c)) {
            segna(esito, EsitoSalvataggio::rifiutato(QString()));
            return;
        }
        qint64 numero = wholeNumber(c.mandato.trimmed(), Whole::HalfEvenOrOverflow);
        // A typed number names the entry the database holds, the one kept as
        // booked, or a new one the back office accepted; any other (never
        // issued, or deleted) is refused before anything is sent. Whether the
        // database held it says whether a failure below keeps a change.
        bool modifica = false;
        if (numero != 0) {
            const QString testo = QString::number(numero);
            const VerificaNumero verifica = verificaNumeroDigitato(
                {GenereRegistrazione::MandatoConsulente, testo, u"Il mandato "_s + testo,
                 u"il mandato "_s + testo, [&] { return esisteMandatoAttivita(testo); }, c.nuovoAccettato});
            if (verifica.esito) {
                segna(esito, *verifica.esito);
                return;
            }
            modifica = verifica.nelDatabase;
        }
        const bool soloTesti = soloTestiPerFatturazione(c, l, true);

        if (numero == 0 && numeroTenuto.assegnato() && mandatoSospeso(numeroTenuto.numero())) {
            // The entry kept as booked that the window shows, its number box
            // emptied: its own number, also when the database holds the entry
            // with its older values.
            numero = numeroTenuto.numero();
        } else if (numero == 0) {
            bool irraggiungibile = false;
            // A number that already has an entry would overwrite it.
            const std::optional<qint64> dato =
                numeroTenuto
                    .ottieniLibero(
                        [&]() -> std::optional<qint64> {
                            const qint64 n = getUltimoNumeroMandatoNA(&irraggiungibile);
                            if (n < 1)
                                return std::nullopt;
                            return n;
                        },
                        [&](qint64 n) {
                            // A number that could not be checked is not kept.
                            try {
                                return esisteMandatoAttivita(QString::number(n));
                            } catch (...) {
                                numeroTenuto.libera();
                                throw;
                            }
                        })
                    .numero;
            if (!dato) {
                // Why, when the back office could not be reached at all.
                showMessage(u"Ultimo mandato non disponibile da KORVEN."_s +
                                (irraggiungibile ? kCrLf + kNonRaggiungibile : QString()),
                            kTitoloVelmaro, MsgIcon::Information);
                return;
            }
            numero = *dato;
        }
        const QString testoNumero = QString::number(numero);
        // An entry the back office holds and the database does not: a
        // hot-line call's entry booked from the workspace is finished here
        // too, and a change of state booked silently still sends its state.
        const std::optional<CampiMandato> sospeso = mandatoSospeso(numero);
        if (c.modo == kModoMenu && isNumeroHotLine(numero) && !sospeso) {
            const QString regola =
                u"Attività di HOTLINE: impossibilie creare o modificare direttamente i mandati"_s + kCrLf +
                u"relativi ad una attività di HOTLINE"_s;
            showMessage(regola, kTitoloVelmaro, MsgIcon::Information);
            segna(esito, EsitoSalvataggio::rifiutato(regola));
            return;
        }
        CampiMandato prenotato = c;
        prenotato.mandato = testoNumero;
        if (sospeso && sospeso->modo == kModoExtAtt)
            prenotato.modo = kModoExtAtt;

        const RigheSalvataggio righeMandato = righe(testoNumero, dove(c.modo));
        const Valori v = leggiValori(prenotato, l, testoNumero, isNumeroHotLine(numero));
        if (!prenota(v))
            return;
        bool nuovo = false;
        QString altroOperatore;
        if (const std::optional<QString> detto =
                scrivi(v, soloTesti, modifica, nuovo, righeMandato, &altroOperatore)) {
            if (!altroOperatore.isEmpty()) {
                // Another program moved the entry to another consultant: no
                // save under this one can write it. Nothing is kept (a change
                // kept before neither): shown again under its consultant, its
                // save books it as the database holds it, both stores agreeing.
                registrazioniSospese().completata(GenereRegistrazione::MandatoConsulente, testoNumero);
                segna(esito, EsitoSalvataggio::fallitoDopo(Avanzamento::SoloGestionale, testoNumero, *detto));
                return;
            }
            // Kept again, it was or was not in the database as first kept.
            prenotato.nelDatabase = sospeso ? sospeso->nelDatabase : modifica;
            tieniSospeso(prenotato, v.campi, modifica);
            segna(esito, EsitoSalvataggio::fallitoDopo(Avanzamento::SoloGestionale, testoNumero, *detto));
            return;
        }
        registrazioniSospese().completata(GenereRegistrazione::MandatoConsulente, testoNumero);
        if (nuovo && c.modo != kModoExtAtt)
            creato(testoNumero);
        segna(esito, EsitoSalvataggio::fatto(testoNumero));
        if (!soloTesti && (prenotato.modo == kModoExtAtt || v.stato == u"C"_s)) {
            bool aggiornato = true;
            const std::optional<QString> errore = eseguiPasso(Avanzamento::Entrambi, righeMandato, [&] {
                aggiornato = aggiornaStatoDopoMandato(testoNumero, v);
            });
            if (errore || !aggiornato)
                segna(esito, EsitoSalvataggio::fallitoDopo(Avanzamento::Entrambi, testoNumero,
                                                           errore.value_or(QString())));
        }
    });
    return esito;
}

EsitoMandato executeAggiornaMandatoHL(const CampiMandato& c) {
    EsitoMandato esito;
    // What fails after the booking is told by the step that failed.
    eseguiSalvataggio([&] {
        const Letti l = leggi(c);
        // The travel fields are not booked here: only the texts are checked.
        if (!verifica(c, l) || !colonneAmmesse({{u"Descrizione per Fatturazione"_s, u"mandato_attivita"_s,
                                                 u"descrizione"_s, c.descrizione.trimmed()},
                                                {u"Annotazioni Intervento"_s, u"mandato_attivita"_s,
                                                 u"note"_s, c.note.trimmed()}})) {
            segna(esito, EsitoSalvataggio::rifiutato(QString()));
            return;
        }
        const bool soloTesti = soloTestiPerFatturazione(c, l, false);

        Valori v = leggiValori(c, l, QString(), true);
        MandatoAttivitaFields& f = v.campi;
        const double attivita = l.attivita;
        f.idAttivita =
            attivita != 0 ? QString::number(wholeNumber(attivita, Whole::HalfEvenOrOverflow)) : QString();
        // A call booked from the workspace has no travel.
        f.partenza.clear();
        f.mezzo = u"PROPRIO"_s;
        f.kmIniziali = maschera(0, 9, 2);
        f.kmFinali = maschera(0, 9, 2);

        QString numero;
        RispostaIncerta incerta;
        const bool prenotato =
            trasferisciNuovoMandatoHL(numero, f.operatore, f.data, f.idProgetto, f.idAttivita, f.causale,
                                      f.oreContratto, f.oreExtraContratto, f.orePerse, v.descrizione,
                                      f.flagDirittoChiamata, f.flagTrasferta, f.idLumo03, &incerta);
        if (incerta.forseRegistrato()) {
            // The number never arrived readable: the call's next save must
            // not book a second entry blindly.
            esito.prenotato = true;
            showMessage(testoForseRegistrato(incerta.rigaIllegibile) + kCrLf +
                            u"Controllare i mandati dell'attività "_s + f.idAttivita + u" del progetto "_s +
                            f.idProgetto + u" prima di salvarla di nuovo."_s,
                        kTitoloVelmaro, MsgIcon::Critical);
            return;
        }
        if (!prenotato || readNumber(numero) == 0)
            return;
        esito.prenotato = true;
        esito.numero = numero;
        f.mandato = numero;
        // What was booked, as the sheet shows it: the entry is finished there.
        CampiMandato prenotatoHL = c;
        prenotatoHL.mandato = numero;
        prenotatoHL.idAttivita = f.idAttivita;
        prenotatoHL.partenza.clear();
        prenotatoHL.mezzo = f.mezzo;
        prenotatoHL.kmIniziali.clear();
        prenotatoHL.kmFinali.clear();
        const RigheSalvataggio righeMandato = righe(numero, Dove::Silenziosa);
        const auto soloGestionale = [&](const QString& detto) {
            tieniSospeso(prenotatoHL, f, false);
            segna(esito, EsitoSalvataggio::fallitoDopo(Avanzamento::SoloGestionale, numero, detto));
        };
        // The number is the back office's; an entry the database already
        // holds under it is another one and is never written over.
        bool occupato = false;
        if (const std::optional<QString> detto = eseguiPasso(
                Avanzamento::SoloGestionale, righeMandato, [&] { occupato = esisteMandatoAttivita(numero); }))
            return soloGestionale(*detto);
        if (occupato) {
            // No save finishes it: the sheet shows the entry the database
            // holds under that number, which a save would write over.
            logLine(u"Mandato "_s + numero + u" non scritto nel database: numero già presente"_s);
            const QString detto = u"Il numero di mandato "_s + numero +
                                  u" dato dal gestionale è già presente nel database."_s + kCrLf +
                                  giaInviato(numero);
            showMessage(detto, kTitoloVelmaro, MsgIcon::Critical);
            segna(esito, EsitoSalvataggio::fallitoDopo(Avanzamento::SoloGestionale, numero, detto));
            return;
        }
        bool nuovo = false;
        if (const std::optional<QString> detto = scrivi(v, soloTesti, false, nuovo, righeMandato))
            return soloGestionale(*detto);
        creato(numero);
        segna(esito, EsitoSalvataggio::fatto(numero));
        if (!soloTesti && v.stato == u"C"_s) {
            // A zero project or activity sends nothing and fails nothing.
            const bool daInviare = readNumber(f.idAttivita) != 0 && readNumber(f.idProgetto) != 0;
            bool aggiornato = true;
            const std::optional<QString> errore = eseguiPasso(Avanzamento::Entrambi, righeMandato, [&] {
                aggiornato =
                    aggiornaStatoAttivita(f.idProgetto, f.idAttivita, f.operatore, u"C"_s, v.dataStato) ||
                    !daInviare;
            });
            if (errore || !aggiornato)
                segna(esito, EsitoSalvataggio::fallitoDopo(Avanzamento::Entrambi, numero,
                                                           errore.value_or(QString())));
        }
    });
    return esito;
}

namespace {

// Reopens the activity of a deleted entry in both stores: "" when done, else
// what was not done, naming the store that did not take it, and the change of
// state that finishes it. An unreachable back office is told by the command
// itself, as on a save. An open activity keeps its state, its dates and its
// operator: the entry's would write over them.
QString riapriAttivita(const QString& numero, const MandatoDaCancellare& m) {
    const QString attivita = m.idProgetto + u"/"_s + m.idAttivita;
    const QString cancellato = u"Il mandato "_s + numero +
                               u" è stato cancellato dal gestionale e dal database, ma "
                               u"l'attività "_s +
                               attivita;
    QString stato;
    try {
        stato = getStatoAttivita(m.idProgetto, m.idAttivita);
    } catch (const VelmaroError& e) {
        logLine(u"Mandato "_s + numero + u" cancellato, stato dell'attività "_s + attivita +
                u" non letto: "_s + numeroEDescrizione(e));
        QString motivo = motivoLettura(e);
        if (motivo.endsWith(u'.'))
            motivo.chop(1);
        return cancellato + u" non è stata riaperta: non è stato possibile leggerne lo stato ("_s + motivo +
               u"); se non è aperta, per riaprirla, "_s + kCambioStato;
    }
    if (stato == u"A"_s)
        return QString();
    EsitoStatoAttivita esito;
    aggiornaStatoAttivita(m.idProgetto, m.idAttivita, m.operatore, u"A"_s, m.data, &esito);
    if (!esito.inviato)
        return cancellato + u" non è stata riaperta, né nel gestionale né nel database"_s + kRiaprirla;
    if (esito.errore) {
        logLine(u"Mandato "_s + numero + u" cancellato, stato dell'attività "_s + attivita +
                u" non scritto nel database: "_s + numeroEDescrizione(*esito.errore));
        QString motivo = motivoLettura(*esito.errore);
        if (motivo.endsWith(u'.'))
            motivo.chop(1);
        return cancellato + u" è stata riaperta nel gestionale e non nel database ("_s + motivo + u")"_s +
               kRiaprirla;
    }
    return QString();
}

// A kept entry as its deletion takes it.
MandatoDaCancellare mandatoDaCancellare(const CampiMandato& c) {
    const double ordine = readNumber(c.idLumo03);
    const double attivita = readNumber(c.idAttivita);
    return {.operatore = c.operatore,
            .mandato = c.mandato,
            .idProgetto = c.idProgetto ? QString::number(*c.idProgetto) : QString(),
            .idAttivita = ordine == 0 && attivita >= 1
                              ? QString::number(wholeNumber(attivita, Whole::HalfEvenOrOverflow))
                              : QString(),
            .data = convertiDataGGMMAA(c.dataMandato)};
}

} // namespace

EsitoCancellazione cancellaMandato(const MandatoDaCancellare& daCancellare) {
    const QString numero = daCancellare.mandato.trimmed();
    bool intero = false;
    const qlonglong n = numero.toLongLong(&intero);
    const std::optional<CampiMandato> tenuto = intero ? mandatoSospeso(n) : std::nullopt;
    const bool senzaRiga = tenuto && !tenuto->nelDatabase;
    // One kept as booked is deleted as it was booked.
    MandatoDaCancellare m = daCancellare;
    if (tenuto) {
        m = mandatoDaCancellare(*tenuto);
        m.mandato = daCancellare.mandato;
    }
    const EsitoCancellazione esito = cancella(
        {.genere = GenereCancellazione::MandatoConsulente,
         // The back office deletes by the number alone, whoever holds it: a
         // deletion it took is known under the number, also once the entry
         // is shown again under the operator the database holds it for.
         .chiave = numero,
         .nome = u"Mandato "_s + numero,
         .gestionale = [&](bool giaInviata) { return cancellaMandatoAttivita(m.mandato, giaInviata); },
         .database =
             [&] {
                 try {
                     eliminaMandatoAttivita(m.operatore, m.mandato);
                 } catch (const std::exception& e) {
                     // Kept and never in the database: nothing is left to
                     // delete there.
                     if (!senzaRiga)
                         throw;
                     logLine(u"Mandato "_s + numero + u" non cancellato dal database: "_s +
                             numeroEDescrizione(e));
                 }
             },
         .seguito = [&]() -> QString {
             // An entry on a work order (or stored with no project) has no
             // activity to reopen.
             if (m.idAttivita.isEmpty() || m.idProgetto.isEmpty())
                 return QString();
             return riapriAttivita(numero, m);
         },
         .nonCancellato = kMandatoNonCancellato,
         .soloGestionale = kCancellatoNelGestionale});
    // Gone from the back office: an entry kept as booked there alone has
    // nothing left to finish, whatever the database did.
    if (esito.nelGestionale() && intero)
        registrazioniSospese().completata(GenereRegistrazione::MandatoConsulente, QString::number(n));
    return esito;
}

} // namespace mandatoattivita
