#include "workorders/salvalumo03.h"

#include "backoffice/callframe.h"
#include "backoffice/numerazione.h"
#include "backoffice/ordini.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/messagetitles.h"
#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "common/textchecks.h"
#include "db/columnlimits.h"
#include "db/lumo03queries.h"
#include "db/recordqueries.h"
#include "db/rigaattesa.h"
#include "db/sqlbuilders.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace salvalumo03 {

namespace {

const QString kNonAggiornato = u"LUMO03 NON AGGIORNATO"_s;
const QString kNonAnnullato = u"LUMO03 NON ANNULLATO"_s;
// What the order's save says after a failure, by how far it got. The back
// office's line names the number and how to finish it: the panel keeps the
// order, and the number typed back shows it as booked.
RigheSalvataggio righe(const QString& ordine) {
    return {u"L'ordine "_s + ordine +
                u" è già stato inviato al gestionale: il database non è stato modificato. Per completarlo, "
                u"ripetere il salvataggio (anche dopo aver lasciato l'ordine: digitare "_s +
                ordine + u" in \"N° Ordine\" e salvare)."_s,
            u"L'ordine "_s + ordine + u" è stato salvato."_s};
}

const QString kGiaAnnullato =
    u"L'ordine è già stato annullato nel gestionale: il database non è stato modificato. "
    u"Ripetere l'annullamento per completarlo."_s;

// The save's error when the order has no programmer: nothing may reach the
// back office without one.
VelmaroError senzaProgrammatore() {
    return VelmaroError(91, u"Operatore dell'ordine non specificato"_s);
}

// A ddmmyy date as dd/mm/yyyy; "" for an empty box.
QString data(const QString& box) {
    return convertiDataGGMMAA(box.trimmed());
}

QString testoTest(const std::optional<COperatore>& t) {
    if (!t)
        return QString();
    if (t->Codice == kFakeTesterSi)
        return u"SI"_s;
    if (t->Codice == kFakeTesterNo)
        return u"NO"_s;
    return u"SI "_s + t->nome;
}

// The documentation text as the back office gets it and the database keeps
// it: without carriage returns, unless there is nothing to send.
QString documentazioneDaInviare(const QString& testo) {
    if (testo.trimmed().isEmpty())
        return testo;
    QString t = testo;
    t.remove(QLatin1Char('\r'));
    return t;
}

// A new order's number: the kept one, else one from the back office, kept
// from now on, unless the database already holds an order under it. None
// after a failure, which has been shown.
std::optional<qint64> numeroNuovoOrdine(NumeroRecord& kept) {
    NumeroRecord::Libero libero;
    try {
        libero = kept.ottieniLibero(
            []() -> std::optional<qint64> {
                bool irraggiungibile = false;
                const qint32 numero = getUltimoNumeroOdl(&irraggiungibile);
                if (irraggiungibile) {
                    showConnectionError();
                    showBackofficeError(kNonAggiornato);
                    return std::nullopt;
                }
                if (numero == -1)
                    return std::nullopt;
                // No order is ever saved under a number below 1.
                if (numero < 1) {
                    showBackofficeError(u"ERRORE COBOL"_s);
                    showBackofficeError(kNonAggiornato);
                    return std::nullopt;
                }
                return numero;
            },
            [](qint64 n) { return esisteLumo03(qint32(n)); });
    } catch (const VelmaroError& e) {
        mostraErrore(e, u"L'ordine non è stato inviato al gestionale: nessun dato è stato salvato."_s);
        return std::nullopt;
    }
    if (libero.giaPresente > 0)
        showBackofficeError(u"Il gestionale ha dato il numero "_s + QString::number(libero.giaPresente) +
                            u", già usato da un ordine nel database: l'ordine non è stato salvato."_s);
    return libero.numero;
}

// Everything the save sends and writes, read once from the panel's values.
struct Ordine {
    qint64 numeroProgetto = 0;
    Lumo03Letti letti; // the numbers and dates, as the checks read them
    QString progetto;
    QString ordine;
    QString ditta;
    bool inserire = false;
    QString note;
    QString descrizione;
    QString stato;
    QString codiceRichiedente;
    QString codiceProgrammatore;
    QString test;
    qint16 posizione = 0;
};

// Keeps the order the back office took and the database did not, with what
// was booked: its key says whether the database row is still to be inserted
// ("R": a new order, or one whose row went meanwhile, senzaRiga) or updated
// ("L"), and the queue rule reads the state it was booked from. A stored
// order's row holds its older values: what is kept is the change. An order
// kept already keeps its first name.
void tieniSospeso(const CampiLumo03& c, const Ordine& o, bool nuovo, bool senzaRiga) {
    CampiLumo03 prenotato = c;
    prenotato.valori.chiaveOrdine = (o.inserire || senzaRiga ? u"R"_s : u"L"_s) + o.ordine;
    if (nuovo)
        prenotato.oldStatoAvanzamento.clear();
    // As its row would hold them.
    const auto cifra = [](const QString& testo) { return Decimal::parse(testo).value_or(Decimal()); };
    CifreRegistrazione cifre;
    cifre.progetto = o.progetto;
    cifre.ordine = cifre.numero = o.ordine;
    cifre.codici = {{Codice::destinazione, c.valori.codiceDestinazione}, {Codice::stato, o.stato}};
    cifre.valori = {{Cifra::oreProgrammazionePreviste, cifra(oreDatabase(o.letti.oreProgrammazionePreviste))},
                    {Cifra::oreDaFatturare, cifra(oreDatabase(o.letti.oreDaFatturare))},
                    {Cifra::importo, cifra(importoDatabase(o.letti.importo))}};
    registrazioniSospese().tieni(
        GenereRegistrazione::Ordine, o.ordine,
        {.numero = o.ordine,
         .modifica = !(o.inserire || senzaRiga),
         .percorso = u", digitare "_s + o.ordine + u" in \"N° Ordine\" degli ordini di lavoro e salvare."_s},
        prenotato, cifre);
}

TracciatoLumo03 tracciato(const CampiLumo03& c, const Ordine& o) {
    const Lumo03Values& v = c.valori;
    TracciatoLumo03 t;
    t.idProgetto = o.progetto;
    t.idLumo03 = o.ordine;
    t.ditta = o.ditta;
    t.oreProgrammazionePreviste = oreBackOffice(o.letti.oreProgrammazionePreviste);
    t.oreDaFatturare = oreBackOffice(o.letti.oreDaFatturare);
    t.importo = formattaDecimaleVirgola(importoRegionale(o.letti.importo), u"000000000.00"_s);
    t.codiceDestinazione = v.codiceDestinazione;
    t.modulo = c.codiceModulo;
    t.descrizione = o.descrizione;
    t.richiedente = o.codiceRichiedente;
    t.programmatore = o.codiceProgrammatore;
    t.codiceReparto = c.codiceReparto;
    t.codiceStatoLumo03 = o.stato;
    t.clienteRichiedente = c.referente;
    t.codiceDocumentazione = v.codiceDocumentazione;
    t.dataApertura = o.letti.dataApertura;
    t.dataChiusura = o.letti.dataChiusura;
    return t;
}

Lumo03Fields campiDatabase(const CampiLumo03& c, const Ordine& o) {
    const Lumo03Values& v = c.valori;
    Lumo03Fields f;
    f.idProgetto = o.progetto;
    f.idLumo03 = o.ordine;
    f.dataApertura = o.letti.dataApertura;
    f.richiedente = o.codiceRichiedente;
    f.clienteRichiedente = c.referente;
    f.destinazione = v.codiceDestinazione;
    f.oreProgrammazionePreviste = oreDatabase(o.letti.oreProgrammazionePreviste);
    f.oreDaFatturare = oreDatabase(o.letti.oreDaFatturare);
    f.importo = importoDatabase(o.letti.importo);
    f.reparto = c.codiceReparto;
    f.documentazione = v.codiceDocumentazione;
    f.modulo = c.codiceModulo;
    f.programmatore = o.codiceProgrammatore;
    f.dataAssegnata = o.letti.dataAssegnata;
    f.fasciaAssegnata = c.codiceFascia;
    f.stato = o.stato;
    f.dataStato = o.letti.dataChiusura;
    f.dataAccettazione = o.letti.dataAccettazione;
    f.dataOfferta = o.letti.dataOfferta;
    f.dataConsegna = o.letti.dataConsegna;
    f.dataFineProgrammazione = o.letti.dataFineProgrammazione;
    f.test = o.test;
    f.prioritaOperatore = o.posizione;
    f.Prerequisiti = c.prerequisiti.Prerequisiti;
    f.ProgrammiInteressati = c.prerequisiti.ProgrammiInteressati;
    f.TipoSpedizione = c.istruzioni.Tipologia;
    f.DataSpedizione = convertiDataGGMMAA(c.istruzioni.DataSpedizione);
    f.DataConcordata = convertiDataGGMMAA(c.istruzioni.DataConcordata);
    f.ChiAvvisaIlCliente = c.istruzioni.ChiAvvisaIlCliente;
    f.operatoreTest = c.tester ? c.tester->Codice : QString();
    return f;
}

// The first text its column cannot hold, said; true when every one fits.
bool testiAmmessi(const CampiLumo03& c, const Ordine& o, EsitoLumo03& esito) {
    std::optional<QString> problema = verificaColonne({
        {u"Referente"_s, u"lumo03"_s, u"clienteRichiedente"_s, c.referente},
        {u"Descrizione Richiesta"_s, u"lumo03"_s, u"descrizione"_s, o.descrizione},
        {u"Annotazioni Interne"_s, u"lumo03"_s, u"note"_s, o.note},
        {u"Test"_s, u"lumo03"_s, u"test"_s, o.test},
        {u"Programmi interessati"_s, u"lumo03"_s, u"ProgrammiInteressati"_s,
         c.prerequisiti.ProgrammiInteressati},
        {u"Prerequisiti"_s, u"lumo03"_s, u"Prerequisiti"_s, c.prerequisiti.Prerequisiti},
        {u"Chi avvisa il Cliente"_s, u"lumo03"_s, u"ChiAvvisaIlCliente"_s, c.istruzioni.ChiAvvisaIlCliente},
        {u"Documentazione"_s, u"documentazionelumo03"_s, u"documentazione"_s,
         documentazioneDaInviare(c.valori.testoDocumentazioneODL)},
    });
    // The description travels in its first 360 characters only.
    if (!problema)
        problema = verificaRecordTrasferimento(
            {{u"Referente"_s, c.referente}, {u"Descrizione Richiesta"_s, o.descrizione.left(360)}});
    if (!problema)
        return true;
    mostraAttenzione(*problema);
    static_cast<EsitoSalvataggio&>(esito) = EsitoSalvataggio::rifiutato(*problema);
    return false;
}

void fallito(EsitoLumo03& esito, const QString& messaggio = QString()) {
    esito.stato = EsitoSalvataggio::Stato::Fallito;
    esito.messaggio = messaggio;
}

// From the project's row to the booked and written order; the steps after
// the database are the caller's.
void salvaOrdine(const CampiLumo03& c, NumeroRecord& numero, const Vicini& vicini,
                 FunzioneGestionale cobFunction, EsitoLumo03& esito, Ordine& o) {
    const Lumo03Values& v = c.valori;
    esito.stato = EsitoSalvataggio::Stato::Rifiutato;
    if (c.idProgetto.trimmed().isEmpty())
        return;
    o.letti = leggiLumo03(v);
    std::optional<Lumo03Failure> regola;
    try {
        regola = verifyFieldsLumo03(v, o.letti, vicini.leggiDataFatturazione);
    } catch (const VelmaroError& e) {
        // The closing date is checked against a date that was not read:
        // the order is not closed on a guess.
        fallito(esito, mostraLetturaFallita(u"la data di fatturazione"_s, e));
        return;
    }
    if (regola) {
        showMessage(regola->message, regola->title, regola->icon);
        esito.messaggio = regola->message;
        return;
    }

    o.numeroProgetto = wholeNumber(c.idProgetto, Whole::Cut);
    try {
        RecordSet rs = selectProgetto(o.numeroProgetto);
        if (rs.recordCount() == 0)
            return;
        rs.moveFirst();
        o.ditta = rs.field(u"ditta"_s).toString();
        rs.close();
    } catch (const VelmaroError& e) {
        // The company goes into the booking: without it nothing is sent.
        logErrore();
        fallito(esito, mostraSalvataggioFallito(e, Avanzamento::Niente));
        return;
    }

    const QString chiave = v.chiaveOrdine;
    const bool nuovo = chiave.isEmpty();
    o.inserire = nuovo || chiave.startsWith(QLatin1Char('R'));
    o.progetto = QString::number(o.numeroProgetto);
    o.ordine = nuovo ? QString() : QString::number(wholeNumber(chiave.mid(1), Whole::Cut));
    o.note = trimSpaces(c.note);
    o.descrizione = trimSpaces(c.descrizione);
    o.stato = v.codiceStato;
    o.codiceRichiedente = c.richiedente ? c.richiedente->Codice.trimmed() : QString();
    o.test = testoTest(c.tester);

    // An order whose annulment the back office took and the database did not
    // is annulled there: saved in another state, the database would keep it
    // active. The annulment is finished first.
    if (!nuovo && o.stato != u"X"_s &&
        cancellazioniInviate(GenereCancellazione::AnnullamentoOrdine).inviata(o.ordine)) {
        esito.messaggio = u"L'ordine "_s + o.ordine +
                          u" è già stato annullato nel gestionale: nessun dato è stato salvato. Ripetere "
                          u"l'annullamento per completarlo."_s;
        logLine(u"Salvataggio non eseguito, ordine già annullato nel gestionale: "_s + o.ordine);
        mostraAttenzione(esito.messaggio);
        return;
    }

    if (!c.programmatore) {
        mostraErrore(senzaProgrammatore());
        esito.messaggio = senzaProgrammatore().description();
        return;
    }
    o.codiceProgrammatore = c.programmatore->Codice.trimmed();
    try {
        // An order entering (or, for other company types, leaving) a queue
        // goes behind the programmer's orders already there.
        o.posizione = posizioneCoda(c.programmatore->Tipo, nuovo ? QString() : c.oldStatoAvanzamento, o.stato,
                                    [&] { return getMaxPrioritaOperatore(o.codiceProgrammatore, o.stato); });
        // Nothing leaves the panel that the database would refuse.
        if (!testiAmmessi(c, o, esito))
            return;
    } catch (const VelmaroError& e) {
        mostraSalvataggioFallito(e, Avanzamento::Niente);
        fallito(esito, e.description());
        return;
    }

    if (nuovo) {
        const std::optional<qint64> n = numeroNuovoOrdine(numero);
        if (!n) {
            fallito(esito);
            return;
        }
        o.ordine = QString::number(*n);
    }
    if (!inviaLumo03(tracciato(c, o), cobFunction)) {
        fallito(esito);
        return;
    }

    // The back office holds the order now: its rows, documentation and
    // history are written together or not at all.
    const QString documentazione = documentazioneDaInviare(v.testoDocumentazioneODL);
    // A stored order whose row went meanwhile is nowhere in the database.
    bool senzaRiga = false;
    if (const std::optional<QString> detto = eseguiPasso(Avanzamento::SoloGestionale, righe(o.ordine), [&] {
            try {
                salvaLumo03(
                    o.inserire, campiDatabase(c, o), o.note, o.descrizione, documentazione,
                    FlussoLumo03{o.letti.dataApertura, o.letti.dataChiusura, o.stato, o.codiceProgrammatore});
            } catch (const VelmaroError& e) {
                senzaRiga = e.number() == kErroreRigaAssente;
                throw;
            }
        })) {
        static_cast<EsitoSalvataggio&>(esito) =
            EsitoSalvataggio::fallitoDopo(Avanzamento::SoloGestionale, o.ordine, *detto);
        tieniSospeso(c, o, nuovo, senzaRiga);
        return;
    }
    registrazioniSospese().completata(GenereRegistrazione::Ordine, o.ordine);
    esito.stato = EsitoSalvataggio::Stato::Salvato;
    esito.numero = o.ordine;
    esito.inserito = o.inserire;
    esito.testoDocumentazioneODL = documentazione;
}

} // namespace

EsitoLumo03 salva(const CampiLumo03& c, NumeroRecord& numero, const Vicini& vicini,
                  FunzioneGestionale cobFunction) {
    EsitoLumo03 esito;
    esito.testoDocumentazioneODL = c.valori.testoDocumentazioneODL;
    Ordine o;
    try {
        salvaOrdine(c, numero, vicini, cobFunction, esito, o);
    } catch (const VelmaroError& e) {
        // The steps after the booking catch their own failures: nothing is
        // stored.
        mostraSalvataggioFallito(e, Avanzamento::Niente);
        fallito(esito, e.description());
    } catch (const std::exception& e) {
        mostraSalvataggioFallito(e, Avanzamento::Niente);
        fallito(esito, QString::fromLocal8Bit(e.what()));
    }
    if (!esito.salvato())
        return esito;

    // The order is stored in both: what follows only reports, and a step
    // that did not go says so, with the way to finish it.
    const std::optional<QString> seguito = eseguiPasso(Avanzamento::Entrambi, righe(o.ordine), [&] {
        if (!inviaForfaitLumo03(o.progetto))
            mostraAttenzione(
                u"L'ordine "_s + o.ordine + u" è stato salvato, ma i totali a forfait del progetto "_s +
                o.progetto +
                u" non sono stati inviati al gestionale. Salvare di nuovo l'ordine per inviarli."_s);
        QString inviata = esito.testoDocumentazioneODL;
        bool irraggiungibile = false;
        if (!inviaDocumentazioneODL(o.progetto, o.ordine, inviata, &irraggiungibile))
            mostraAttenzione(u"L'ordine "_s + o.ordine +
                             u" è stato salvato, ma la documentazione non è stata inviata al gestionale"_s +
                             (irraggiungibile ? u": il gestionale non è raggiungibile"_s : QString()) +
                             u". Salvare di nuovo l'ordine per inviarla."_s);
        if (o.inserire)
            mostraAttenzione(u"CREATO LUMO03 "_s + o.ordine);
        const bool pubblicato = vicini.pubblicaOrdineLavoro(true, o.ordine, o.letti.dataApertura.mid(6, 4),
                                                            o.note, esito.testoDocumentazioneODL);
        if (o.stato == u"C"_s || o.stato == u"X"_s)
            vicini.inviaMailChiusuraLumo03(o.ordine);
        if (pubblicato)
            esito.statusElab = StatoElaborazione::Completato;
    });
    if (seguito) {
        esito.stato = EsitoSalvataggio::Stato::SeguitoFallito;
        esito.messaggio = *seguito;
    }
    return esito;
}

EsitoAnnullamento annulla(const CampiAnnullamento& c, const Vicini& vicini) {
    EsitoAnnullamento esito;
    esito.stato = EsitoSalvataggio::Stato::Rifiutato;
    eseguiProtetto([&] {
        if (readNumber(c.numero) < 1 || readNumber(c.chiaveOrdine.mid(1)) < 1)
            return;
        const qint32 progetto = wholeNumber(c.idProgetto, Whole::Cut);
        // The order the panel read: its key's number, never a number typed
        // over it (the panel reads that first).
        const qint32 ordine = wholeNumber(readNumber(c.chiaveOrdine.mid(1)), Whole::Cut);
        const QString n = QString::number(ordine);
        // Only an order the database holds as the back office does is
        // annulled: one the database lacks ("R") would leave a history row
        // without its order, and a kept one, typed back, would bring its
        // booked state back over the annulment. Finished first, it is
        // annulled as any other. An annulment the back office took already
        // is finished whatever the key: the save sends the user here, and
        // the database, which lacks the order, has no row to annul.
        RegistrazioniSospese& sospese = registrazioniSospese();
        const bool annullamentoInviato =
            cancellazioniInviate(GenereCancellazione::AnnullamentoOrdine).inviata(n);
        if ((c.chiaveOrdine.startsWith(QLatin1Char('R')) && !annullamentoInviato) ||
            sospese.contiene(GenereRegistrazione::Ordine, n)) {
            QString nome = sospese.nome(GenereRegistrazione::Ordine, n);
            if (nome.isEmpty())
                nome = u"L'ordine "_s + n;
            esito.messaggio =
                nome +
                u" è nel gestionale ma non nel database: l'ordine non è stato annullato. Per "
                u"annullarlo, digitare "_s +
                n + u" in \"N° Ordine\" degli ordini di lavoro, salvarlo e ripetere l'annullamento."_s;
            mostraAttenzione(esito.messaggio);
            return;
        }
        if (!c.programmatore) {
            mostraErrore(senzaProgrammatore());
            esito.messaggio = senzaProgrammatore().description();
            return;
        }
        if (progetto == 0 || ordine == 0)
            return;
        // The annulment date is checked before the back office is told: an
        // empty box takes today.
        QString dataChiusura = c.dataChiusura;
        if (dataChiusura.isEmpty()) {
            dataChiusura = oggiGGMMAA();
            esito.dataChiusura = dataChiusura;
        } else if (!verificaData(dataChiusura)) {
            esito.messaggio = u"Data Chiusura non valida."_s;
            mostraAttenzione(esito.messaggio);
            return;
        }

        esito.stato = EsitoSalvataggio::Stato::Fallito;
        const QString chiusura = data(dataChiusura);
        // Its stored opening date; none when the database holds the order nowhere.
        std::optional<QDate> apertura;
        esito.cancellazione = cancella(
            {.genere = GenereCancellazione::AnnullamentoOrdine,
             .chiave = n,
             .gestionale =
                 [&](bool) {
                     return inviaAnnullamentoLumo03(
                         QString::number(ordine).rightJustified(5, QLatin1Char('0')));
                 },
             // The state and its history row together, or neither.
             .database =
                 [&] {
                     apertura = annullaLumo03(ordine, progetto, chiusura, c.programmatore->Codice.trimmed());
                 },
             .nonCancellato = kNonAnnullato,
             .soloGestionale = kGiaAnnullato});
        if (!esito.cancellazione.cancellato) {
            esito.messaggio = esito.cancellazione.messaggioDatabase;
            return;
        }
        esito.stato = EsitoSalvataggio::Stato::Salvato;
        esito.numero = n;
        // An order another program removed from the database is annulled in
        // the back office and gone from the database: no page to publish
        // from a row, no requester to mail.
        if (!apertura) {
            logLine(u"Ordine "_s + n + u" annullato nel gestionale, assente nel database"_s);
            esito.pulisci = true;
            return;
        }
        vicini.pubblicaOrdineLavoro(true, n, apertura->isValid() ? apertura->toString(u"yyyy"_s) : QString(),
                                    QString(), QString());
        esito.pulisci = true;
        vicini.inviaMailChiusuraLumo03(n);
    });
    return esito;
}

} // namespace salvalumo03
