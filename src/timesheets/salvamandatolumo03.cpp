#include "timesheets/salvamandatolumo03.h"

#include "backoffice/mandatitecnici.h"
#include "common/chilometraggio.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/numerodigitato.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "common/textchecks.h"
#include "db/mandatilumo03.h"
#include "db/rigaattesa.h"
#include "db/rigamandato.h"
#include "orders/documentiordine.h"
#include "platform/messagebox.h"
#include "timesheets/salvamandato.h"
#include "timesheets/timesheetsupport.h"

#include <limits>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace timesheets;

namespace mandatolumo03 {

namespace {

const QString kCrLf = u"\r\n"_s;

// The sentence of an entry the back office took and the database did not.
QString giaInviato(const QString& mandato) {
    return u"Il mandato "_s + mandato +
           u" è già stato inviato al gestionale: il database non è stato modificato."_s;
}

// How to finish it: the number typed back into "Archivio Mandato", which
// the sheet opened from a work order keeps locked; the main window's sheet
// takes it there.
QString comeCompletare(const QString& mandato, const QString& modo) {
    const QString dove = modo == kModoExt ? u"\"Archivio Mandato\" del \"Rapporto programmatore\""_s
                                          : u"\"Archivio Mandato\""_s;
    return u"Per completarlo, ripetere il salvataggio (anche dopo aver chiuso la finestra: digitare "_s +
           mandato + u" in "_s + dove + u" e salvare)."_s;
}

// What the entry's save says after a failure, by how far it got.
RigheSalvataggio righe(const QString& mandato, const QString& modo) {
    return {giaInviato(mandato) + u" "_s + comeCompletare(mandato, modo),
            u"Il mandato "_s + mandato + u" è stato salvato."_s};
}

// The back office holds the entry, the database does not, with no failure
// to tell: logged, and said with the line of righeMandato. Gives the text
// shown.
QString databaseNonModificato(const QString& mandato, const QString& motivo,
                              const RigheSalvataggio& righeMandato) {
    logLine(u"Mandato "_s + mandato + u" non scritto nel database: "_s + motivo);
    const QString testo = rigaAvanzamento(Avanzamento::SoloGestionale, righeMandato);
    showMessage(testo, kTitoloVelmaro, MsgIcon::Critical);
    return testo;
}

// Kept until a save writes its row: what was booked, under its number. An
// entry already kept keeps the name it was first kept under; a change of an
// entry the database holds with its older values is named as the change.
void tieniSospeso(const CampiMandatoLumo03& prenotato, const MandatoLumo03Fields& f, bool modifica) {
    const QString& mandato = f.mandato;
    const QString chiave = chiaveSospesa(prenotato.operatore, mandato);
    CampiMandatoLumo03 valori = prenotato;
    valori.mandato = mandato;
    // The hours as the database stores them: a decimal comma is a point there.
    const auto ore = [](QString testo) { return cifraColonna(readNumber(testo.replace(u',', u'.'))); };
    CifreRegistrazione cifre;
    cifre.ordine = f.idLumo03;
    cifre.operatore = f.operatore;
    cifre.numero = mandato;
    cifre.valori = {{Cifra::oreLavorate, ore(f.oreLavorate)}};
    registrazioniSospese().tieni(
        GenereRegistrazione::MandatoProgrammatore, chiave,
        {.numero = mandato,
         .modifica = modifica,
         .percorso = u", digitare "_s + mandato +
                     u" in \"Archivio Mandato\" del \"Rapporto programmatore\" e salvare."_s},
        std::move(valori), cifre);
}

// The database part of a save; the back office already holds the entry.
// What the user was told when the database did not take it. A row that is
// not there for an entry kept as booked (sospeso) is inserted; inserito says
// whether the row is new, senzaRiga that an existing entry's row was not there,
// altroOperatore the programmer the database holds it under instead.
std::optional<QString> scrivi(const MandatoLumo03Fields& campi, bool nuovo, bool sospeso, const QString& modo,
                              const QString& note, const QString& descrizione, bool& inserito,
                              bool& senzaRiga, QString& altroOperatore) {
    altroOperatore.clear();
    try {
        inserito = nuovo;
        senzaRiga = false;
        if (salvaMandatoLumo03(campi, nuovo, note, descrizione))
            return std::nullopt;
        senzaRiga = true;
        if (sospeso && salvaMandatoLumo03(campi, true, note, descrizione)) {
            inserito = true;
            return std::nullopt;
        }
        // Told as every other kind tells a row that is nowhere.
        throw VelmaroError::istruzione(kErroreRigaAssente, mandatoInesistente(campi.mandato));
    } catch (const std::exception& e) {
        logLine(u"Mandato "_s + campi.mandato + u" non scritto nel database: "_s + numeroEDescrizione(e));
        const QString detto =
            mostraSalvataggioFallito(e, Avanzamento::SoloGestionale, righe(campi.mandato, modo));
        if (!senzaRiga)
            altroOperatore = operatoreAltrove(e, u"mandato_lumo03"_s, campi.mandato, campi.operatore);
        return detto;
    }
}

} // namespace

QString chiaveSospesa(const QString& operatore, const QString& numero) {
    return operatore + u"/"_s + numero;
}

std::optional<qint32> ordineIntero(const QString& testo) {
    const QString t = testo.trimmed();
    if (!isWholeNumber(t))
        return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(n);
}

namespace {

// The numbers and the date of the fields, each read once; the checks and the
// booking work on these.
struct Letti {
    double ordineLetto = 0;       // the order box read as a number
    std::optional<qint32> ordine; // none unless wholly a whole number
    QString oreDecimali;
    double ore = 0;
    QString data; // dd/mm/yyyy
    double kmIniziali = 0;
    double kmFinali = 0;
};

Letti leggi(const CampiMandatoLumo03& c) {
    Letti v;
    v.ordineLetto = readNumber(c.idLumo03);
    v.ordine = ordineIntero(c.idLumo03);
    v.oreDecimali = oreDecimali(c.oreLavorate);
    v.ore = readNumber(v.oreDecimali);
    v.data = convertiDataGGMMAA(c.dataMandato);
    v.kmIniziali = readNumber(c.kmIniziali.trimmed());
    v.kmFinali = readNumber(c.kmFinali.trimmed());
    return v;
}

bool verifica(const CampiMandatoLumo03& c, const Letti& v) {
    if (v.ore <= 0)
        return rifiuta(u"Inserire le ore lavorate."_s);
    if (!verificaQuartiOra(v.oreDecimali))
        return rifiuta(u"Numero ore inserito non valido (NN o NN.25 o NN.50 o NN.75)."_s);
    if (v.ore > 99)
        return rifiuta(u"Per compatibilità con il vecchio gestionale"_s + kCrLf +
                       u"il numero massimo di ore inseribili è 99"_s);
    if (v.ordineLetto < 1 || !v.ordine)
        return rifiuta(u"Specificare l'ordine di lavoro per il mandato."_s);
    return verificaChilometraggio(c.kmIniziali, c.kmFinali);
}

} // namespace

std::optional<double> oreSospeseSullOrdine(const QString& operatore, const QString& numero, qint32 ordine) {
    CifreRegistrazione voce;
    voce.operatore = operatore;
    voce.numero = numero;
    // The entry comes first, as booked when it is kept.
    const CifreRegistrazione c =
        cifreContate(GenereRegistrazione::MandatoProgrammatore, {voce}, [](const CifreRegistrazione&) {
            return true;
        }).first();
    if (!c.sospesa)
        return std::nullopt;
    return ordineIntero(c.ordine) == ordine ? c.valori.value(Cifra::oreLavorate).toDouble() : 0.0;
}

bool verifyFieldsMandato(const CampiMandatoLumo03& c) {
    return verifica(c, leggi(c));
}

bool verificaColonneMandato(const CampiMandatoLumo03& c) {
    const QString tabella = u"mandato_lumo03"_s;
    return colonneAmmesse({{u"Descrizione Intervento"_s, tabella, u"descrizione"_s, c.descrizione.trimmed()},
                           {u"Annotazioni Intervento"_s, tabella, u"note"_s, c.note.trimmed()},
                           {u"Mezzo"_s, tabella, u"mezzo"_s, validaMezzo(c.mezzo)}}) &&
           recordAmmesso({{u"Descrizione Intervento"_s, c.descrizione.trimmed()}});
}

EsitoMandato executeAggiornaMandato(const CampiMandatoLumo03& c, NumeroRecord& numeroTenuto,
                                    const PubblicaOrdine& pubblicaOrdineLavoro) {
    EsitoMandato esito;
    // The database part tells its own failure, the page's publication after
    // it too.
    eseguiSalvataggio([&] {
        const Letti v = leggi(c);
        if (c.operatore.isEmpty() || v.ordineLetto == 0)
            return;
        if (!verifica(c, v) || !verificaColonneMandato(c)) {
            esito = EsitoSalvataggio::rifiutato(QString());
            return;
        }
        const qint32 ordine = *v.ordine;
        const qint32 typed = wholeNumber(c.mandato, Whole::HalfEvenOrOverflow);
        // No typed number: a new entry, unless an earlier try already got
        // its number from the back office; it is booked under that one.
        const bool nuovo = typed < 1;
        const bool numerato = !nuovo || numeroTenuto.assegnato();
        const QString numero = !nuovo                     ? QString::number(typed)
                               : numeroTenuto.assegnato() ? QString::number(numeroTenuto.numero())
                                                          : u" "_s;
        // A typed number names an entry the program keeps or the database
        // holds: any other would be booked outside the back office's numbering.
        bool nelDatabase = false;
        if (!nuovo) {
            const QString testo = QString::number(typed);
            const VerificaNumero verifica = verificaNumeroDigitato(
                {GenereRegistrazione::MandatoProgrammatore, chiaveSospesa(c.operatore, testo),
                 u"Il mandato "_s + testo, u"il mandato "_s + c.operatore + u"/"_s + testo,
                 [&] { return esisteMandatoLumo03(c.operatore, typed); }});
            if (verifica.esito) {
                esito = *verifica.esito;
                return;
            }
            nelDatabase = verifica.nelDatabase;
        }
        const double ore = v.ore;
        const QString& data = v.data;
        const QString descrizione = c.descrizione.trimmed();
        // An earlier try lost its answer: the entry may be booked already.
        if (!numerato && numeroTenuto.forseRegistrato() &&
            !mandatoattivita::confermaNuovaRegistrazione(QString()))
            return;

        QString oreGestionale = maschera(ore, 2, 2);
        oreGestionale.replace(u'.', u',');
        InvioLumo03 invio;
        const QString n = inviaMandatoLumo03(c.operatore, numero, QString::number(ordine), oreGestionale,
                                             descrizione, data, u"ORE"_s, numerato ? nullptr : &invio);
        if (n == u"0"_s) {
            if (!invio.numeroLetto.isEmpty()) {
                numeroTenuto.assegna(invio.numeroLetto.toLongLong());
            } else if (invio.rispostaPersa || !invio.rigaIllegibile.isEmpty()) {
                // The number, if any, never arrived: a blind retry would book
                // a second entry.
                numeroTenuto.segnaForseRegistrato();
                showMessage(mandatoattivita::testoForseRegistrato(invio.rigaIllegibile) + kCrLf +
                                u"Controllare i mandati dell'ordine "_s + QString::number(ordine) +
                                u" prima di salvarlo di nuovo."_s,
                            kTitoloVelmaro, MsgIcon::Critical);
            }
            return;
        }
        if (nuovo && !numeroTenuto.assegnato())
            numeroTenuto.assegna(n.toLongLong());
        // A change booked under another number would leave two entries
        // apart: the database keeps the one it has. The entry is named as
        // saved; no route finishes it from here.
        if (numerato && n != numero) {
            esito = EsitoSalvataggio::fallitoDopo(
                Avanzamento::SoloGestionale, n,
                databaseNonModificato(numero, u"il gestionale ha risposto con il numero "_s + n,
                                      {giaInviato(numero), QString()}));
            return;
        }

        MandatoLumo03Fields f;
        f.mandato = n;
        f.anno = u"0"_s;
        f.operatore = c.operatore;
        f.data = data;
        f.idLumo03 = QString::number(ordine);
        f.oreLavorate = maschera(ore, 2, 2);
        f.partenza = c.partenza;
        f.mezzo = validaMezzo(c.mezzo);
        f.kmIniziali = maschera(v.kmIniziali, 9, 2);
        f.kmFinali = maschera(v.kmFinali, 9, 2);
        const QString chiave = chiaveSospesa(c.operatore, n);
        const bool sospeso =
            registrazioniSospese().contiene(GenereRegistrazione::MandatoProgrammatore, chiave);
        bool inserito = false;
        bool senzaRiga = false;
        QString altroOperatore;
        if (const std::optional<QString> detto = scrivi(f, nuovo, sospeso, c.modo, c.note.trimmed(),
                                                        descrizione, inserito, senzaRiga, altroOperatore)) {
            if (!altroOperatore.isEmpty()) {
                // Another program moved the entry to another programmer: no
                // save under this one can write it. Nothing is kept (a change
                // kept before neither): shown again under its programmer, its
                // save books it as the database holds it, both stores agreeing.
                registrazioniSospese().completata(GenereRegistrazione::MandatoProgrammatore, chiave);
                esito = EsitoSalvataggio::fallitoDopo(Avanzamento::SoloGestionale, n, *detto);
                return;
            }
            // Kept again, it was or was not in the database as first kept.
            CampiMandatoLumo03 prenotato = c;
            const std::optional<CampiMandatoLumo03> tenuto =
                registrazioniSospese().valori<CampiMandatoLumo03>(GenereRegistrazione::MandatoProgrammatore,
                                                                  chiave);
            prenotato.nelDatabase = (tenuto ? tenuto->nelDatabase : nelDatabase) && !senzaRiga;
            tieniSospeso(prenotato, f, nelDatabase && !senzaRiga);
            esito = EsitoSalvataggio::fallitoDopo(Avanzamento::SoloGestionale, n, *detto);
            return;
        }
        registrazioniSospese().completata(GenereRegistrazione::MandatoProgrammatore, chiave);
        if (inserito)
            mostraAttenzione(u"CREATO MANDATO "_s + n);
        esito = EsitoSalvataggio::fatto(n);
        // The entry is in both stores: a page not published says so.
        bool pubblicata = true;
        const std::optional<QString> errore = eseguiPasso(Avanzamento::Entrambi, righe(n, c.modo), [&] {
            pubblicata = ripubblicaOrdine(ordine, pubblicaOrdineLavoro,
                                          rigaAvanzamento(Avanzamento::Entrambi, righe(n, c.modo)));
        });
        if (errore || !pubblicata)
            esito = EsitoSalvataggio::fallitoDopo(Avanzamento::Entrambi, n, errore.value_or(QString()));
    });
    return esito;
}

EsitoCancellazione eliminaMandato(const QString& operatore, qint32 mandato) {
    const QString numero = QString::number(mandato);
    const QString chiave = chiaveSospesa(operatore, numero);
    const std::optional<CampiMandatoLumo03> tenuto =
        registrazioniSospese().valori<CampiMandatoLumo03>(GenereRegistrazione::MandatoProgrammatore, chiave);
    const bool senzaRiga = tenuto && !tenuto->nelDatabase;
    const EsitoCancellazione esito =
        cancella({.genere = GenereCancellazione::MandatoProgrammatore,
                  // The back office deletes by the number alone, whoever
                  // holds it: a deletion it took is known under the number,
                  // also once the entry is shown again under the programmer
                  // the database holds it for.
                  .chiave = numero,
                  .nome = u"Mandato "_s + numero,
                  .gestionale =
                      [&](bool giaInviata) {
                          return cancellaMandatoLumo03(numero.rightJustified(6, u'0'), giaInviata);
                      },
                  .database =
                      [&] {
                          try {
                              eliminaMandatoLumo03(operatore, numero);
                          } catch (const std::exception& e) {
                              // Kept and never in the database: nothing is
                              // left to delete there.
                              if (!senzaRiga)
                                  throw;
                              logLine(u"Mandato "_s + numero + u" non cancellato dal database: "_s +
                                      numeroEDescrizione(e));
                          }
                      },
                  .nonCancellato = kMandatoNonCancellato,
                  .soloGestionale = kCancellatoNelGestionale});
    // Gone from the back office: nothing is left there to finish.
    if (esito.nelGestionale())
        registrazioniSospese().completata(GenereRegistrazione::MandatoProgrammatore, chiave);
    return esito;
}

QString cartellaOrdineLumo03(qint32 ordine) {
    const std::optional<QString> anno = annoAperturaLumo03(ordine);
    if (!anno)
        return QString();
    return cartellaOrdine(*anno, QString::number(ordine));
}

bool ripubblicaOrdine(qint32 ordine, const PubblicaOrdine& pubblicaOrdineLavoro, const QString& dopo) {
    std::optional<QString> anno;
    try {
        step([&] { anno = annoAperturaLumo03(ordine); });
    } catch (const VelmaroError& e) {
        // The entry is done; only its order's page is left as it was.
        const QString cosa =
            u"l'ordine "_s + QString::number(ordine) + u" per pubblicarne di nuovo la pagina"_s;
        if (dopo.isEmpty() || e.number() == kErroreGiaSegnalato) {
            mostraLetturaFallita(cosa, e);
            return false;
        }
        registraLetturaFallita(cosa, e);
        showMessage(testoLetturaFallita(cosa, e) + kCrLf + dopo, kTitoloVelmaro, MsgIcon::Exclamation);
        return false;
    }
    if (anno)
        pubblicaOrdineLavoro(true, QString::number(ordine), *anno, QString(), QString());
    return true;
}

} // namespace mandatolumo03
