#include "workspace/salvalumoxl.h"

#include "backoffice/callframe.h"
#include "backoffice/numerazione.h"
#include "backoffice/richieste.h"
#include "common/error.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/messagetitles.h"
#include "common/numbers.h"
#include "common/numerodigitato.h"
#include "common/registrazionisospese.h"
#include "common/textchecks.h"
#include "db/columnlimits.h"
#include "db/lumoxldb.h"
#include "db/mandatilumoxl.h"
#include "db/recordqueries.h"
#include "db/rigaattesa.h"
#include "platform/messagebox.h"
#include "workspace/lumoxlregole.h"

#include <exception>
#include <limits>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace lumoxl {

namespace {

// What the request's save says after a failure, by how far it got: the back
// office alone holds it, named with the route that finishes it. A stored
// request is finished from the panel that still shows what was booked; one
// the database holds under another project only from that project, which
// its number typed again chooses (a save from here would book it again
// under this one and find no row again).
RigheSalvataggio righe(const QString& idLumoXL, bool nuova, bool altrove) {
    const QString digitare = u"digitare "_s + idLumoXL + u" in \"N° Richiesta\", premere Invio e salvare"_s;
    const QString percorso =
        altrove ? digitare
        : nuova ? u"ripetere il salvataggio (anche dopo aver chiuso la finestra: "_s + digitare + u")"_s
                : u"ripetere il salvataggio"_s;
    return {
        u"La richiesta "_s + idLumoXL +
            u" è già stata inviata al gestionale: il database non è stato modificato. Per completarla, "_s +
            percorso + u"."_s,
        {}};
}

CampiVerifica campiVerifica(const DatiPannelloLumoXL& d) {
    CampiVerifica c;
    c.dataApertura = d.dataApertura;
    c.richiedenteScelto = d.richiedenteScelto;
    c.clienteRichiedente = trimSpaces(d.clienteRichiedente);
    c.causale = d.causale;
    c.conferma = trimSpaces(d.conferma);
    c.tariffaScelta = d.tariffaScelta;
    c.importoAlternativo = d.importoAlternativo;
    c.descrizione = trimSpaces(d.descrizione);
    c.dataAssegnata = d.dataAssegnata;
    c.descrizioneProdotto = trimSpaces(d.descrizioneProdotto);
    c.statoScelto = d.statoScelto;
    c.dataChiusura = d.dataChiusura;
    c.costoEsterno = d.costoEsterno;
    c.importoFattura = d.importoFattura;
    c.orePreviste = d.orePreviste;
    return c;
}

// The project number, the reason, the amounts and the hours of the panel,
// each read once; the checks and the values of the save work on these.
struct Letti {
    double progetto = 0;
    std::optional<CCausale> causale;
    double importoFattura = 0, costoEsterno = 0, costoMateriale = 0, valoreMateriale = 0;
    double importoAlternativo = 0, forfaitPrevisto = 0;
    double ore = 0, orePreviste = 0; // decimal hours
};

Letti leggi(const DatiPannelloLumoXL& d) {
    Letti l;
    l.progetto = readNumber(d.idProgetto.trimmed());
    l.causale = causaleLetta(d.causale);
    l.importoFattura = readNumber(d.importoFattura.trimmed());
    l.costoEsterno = readNumber(d.costoEsterno.trimmed());
    l.costoMateriale = readNumber(d.costoMateriale.trimmed());
    l.valoreMateriale = readNumber(d.valoreMateriale.trimmed());
    l.importoAlternativo = readNumber(d.importoAlternativo.trimmed());
    l.forfaitPrevisto = readNumber(d.forfaitPrevisto.trimmed());
    l.ore = valoreOre(d.ore);
    l.orePreviste = valoreOre(d.orePreviste);
    return l;
}

// The values once, as the back office and the database take them; the
// request number is filled in by the save.
ValoriLumoXL valori(const DatiPannelloLumoXL& d, const Letti& l) {
    ValoriLumoXL v;
    v.idProgetto = QString::number(wholeNumber(l.progetto, Whole::CutUnlimited));
    v.note = trimSpaces(d.note);
    v.descrizione = trimSpaces(d.descrizione);
    v.descrizioneProdotto = trimSpaces(d.descrizioneProdotto);
    v.clienteRichiedente = trimSpaces(d.clienteRichiedente);
    v.riferimentoChiamataCliente = trimSpaces(d.riferimentoChiamataCliente);
    v.dataApertura = convertiDataGGMMAA(d.dataApertura);
    v.dataAssegnata = convertiDataGGMMAA(d.dataAssegnata);
    v.dataChiusura = convertiDataGGMMAA(d.dataChiusura);
    v.richiedente = d.richiedente;
    v.tecnico = d.tecnico;
    leggiCausale(l.causale, v);
    v.tipoTariffa = d.tipoTariffa;
    v.fasciaAssegnata = d.fasciaAssegnata;
    v.stato = d.stato;
    v.conferma.setTag(d.confermaTag.trimmed());
    v.importoFattura = mascheraImporto(l.importoFattura);
    v.costoEsterno = mascheraImporto(l.costoEsterno);
    v.costoMateriale = mascheraImporto(l.costoMateriale);
    v.valoreMateriale = mascheraImporto(l.valoreMateriale);
    v.costoInterno = mascheraImporto(0.0);
    v.ore = mascheraOre(l.ore);
    // Written back as loaded: a stored request's Null stays Null.
    v.flagSospeso = d.flagSospeso;
    if (d.chiave.startsWith(u'L')) {
        v.oreNull = d.ore.trimmed().isEmpty();
        v.importoFatturaNull = d.importoFattura.trimmed().isEmpty();
        v.costoEsternoNull = d.costoEsterno.trimmed().isEmpty();
        v.costoMaterialeNull = d.costoMateriale.trimmed().isEmpty();
        v.valoreMaterialeNull = d.valoreMateriale.trimmed().isEmpty();
    }
    v.importoAlternativo = mascheraImporto(0.0);
    v.orePreviste = mascheraOre(0.0);
    v.forfaitPrevisto = mascheraImporto(0.0);
    if (v.tipoTariffa == u"F"_s || v.tipoTariffa == u"H"_s)
        v.importoAlternativo = mascheraImporto(l.importoAlternativo);
    if (v.tipoTariffa == u"P"_s) {
        v.orePreviste = mascheraOre(l.orePreviste);
        v.forfaitPrevisto = mascheraImporto(l.forfaitPrevisto);
    }
    return v;
}

// Every text the row receives, against its column.
std::optional<QString> verificaColonneLumoXL(const ValoriLumoXL& v) {
    const QString t = u"lumoxl"_s;
    return verificaColonne({
        {u"Referente"_s, t, u"clienteRichiedente"_s, v.clienteRichiedente},
        {u"Riferimento del Cliente"_s, t, u"riferimentoChiamataCliente"_s, v.riferimentoChiamataCliente},
        {u"Descrizione Richiesta"_s, t, u"descrizione"_s, v.descrizione},
        {u"Descrizione Hardware"_s, t, u"descrizioneProdotto"_s, v.descrizioneProdotto},
        {u"Annotazioni Interne"_s, t, u"note"_s, v.note},
        {u"Causale"_s, t, u"causale"_s, v.codiceCausale},
        {u"Causale"_s, t, u"descrizioneSezioneContratto"_s, v.descrizioneCausale},
        {u"Responsabile"_s, t, u"richiedente"_s, v.richiedente},
        {u"Tecnico"_s, t, u"tecnico"_s, v.tecnico},
        {u"Modalità Fatturazione"_s, t, u"tipoTariffa"_s, v.tipoTariffa},
        {u"Conferma"_s, t, u"ConfermaSerie"_s, v.conferma.serie},
        {u"Conferma"_s, t, u"ConfermaAnno"_s, v.conferma.anno},
    });
}

// The typed texts of the request's transfer record, against its line.
std::optional<QString> verificaRecordLumoXL(const ValoriLumoXL& v) {
    return verificaRecordTrasferimento({{u"Referente"_s, v.clienteRichiedente},
                                        {u"Riferimento del Cliente"_s, v.riferimentoChiamataCliente},
                                        {u"Descrizione Richiesta"_s, v.descrizione},
                                        {u"Descrizione Hardware"_s, v.descrizioneProdotto}});
}

// The statement that was to change the request's row found none.
bool rigaAssente(const std::exception& e) {
    const auto* errore = dynamic_cast<const VelmaroError*>(&e);
    return errore && errore->number() == kErroreRigaAssente;
}

// The project the database holds the request under, "" under none; a read
// that fails counts it under its own project (logged), so nothing is kept
// as missing over a row.
QString progettoNelDatabase(const QString& idLumoXL, const QString& proprio) {
    try {
        return progettoLumoXL(idLumoXL).value_or(QString());
    } catch (...) {
        logErrore();
        return proprio;
    }
}

// Keeps the request the back office took and the database did not, as the
// panel booked it: one with no row under its key "R" (its save inserts the
// row), a stored one's change under "L" (its save updates the row), named
// as the change. Its figures are as its row would hold them: an empty text
// is Null.
void tieniSospesa(const DatiPannelloLumoXL& dati, const LumoXLFields& campi, bool senzaRiga) {
    const QString numero = campi.idLumoXL;
    DatiPannelloLumoXL sospesa = dati;
    sospesa.chiave = (senzaRiga ? u"R"_s : u"L"_s) + numero;
    CifreRegistrazione cifre;
    cifre.progetto = campi.idProgetto;
    cifre.richiesta = cifre.numero = numero;
    cifre.codici.insert(Codice::tipoTariffa, campi.tipoTariffa);
    for (const auto& [colonna, testo] : {std::pair{Cifra::orePreviste, campi.orePreviste},
                                         std::pair{Cifra::forfaitPrevisto, campi.forfaitPrevisto}})
        if (!testo.isEmpty())
            cifre.valori.insert(colonna, cifraColonna(readNumber(testo)));
    registrazioniSospese().tieni(GenereRegistrazione::Richiesta, numero,
                                 {.numero = numero,
                                  .modifica = !senzaRiga,
                                  .percorso = u", aprire \"Attività\", digitare "_s + numero +
                                              u" in \"N° Richiesta\" della scheda \"Assistenza Tecnica\", "
                                              "premere Invio e salvare."_s},
                                 sospesa, cifre);
}

// The company of the project; a failure to read it is the user's to know.
QString dittaProgetto(qint32 idProgetto) {
    RecordSet rigaProgetto = selectProgetto(idProgetto);
    rigaProgetto.moveFirst();
    const Field campoDitta = rigaProgetto.field(u"ditta"_s);
    // Nothing may go to the back office for a project without a customer.
    if (campoDitta.isNull() || campoDitta.toString().trimmed().isEmpty())
        throw VelmaroError(94, u"Invalid use of Null"_s);
    const QString ditta = campoDitta.toString();
    rigaProgetto.close();
    return ditta;
}

} // namespace

EsitoSalvataggio salvaLumoXL(const DatiPannelloLumoXL& dati, FunzioneGestionale cobFunction,
                             NumeroRecord& numero) {
    try {
        const QString progetto = dati.idProgetto.trimmed();
        if (progetto.isEmpty())
            return EsitoSalvataggio::rifiutato(QString());
        Letti l = leggi(dati);
        if (!verifyFieldsLumoXL(campiVerifica(dati), l.causale))
            return EsitoSalvataggio::rifiutato(QString());

        // The row's sums of the request's interventions; with one kept as
        // booked in the back office alone, each kept one counts once, as
        // booked.
        bool sospesi = false;
        if (dati.chiave.startsWith(u'L')) {
            const qint64 numero = wholeNumber(dati.chiave.mid(1), Whole::CutUnlimited);
            if (numero >= 1 && numero <= std::numeric_limits<qint32>::max()) {
                const std::pair<double*, Cifra> sommati[] = {{&l.costoEsterno, Cifra::costoEsterno},
                                                             {&l.costoMateriale, Cifra::costoMateriale},
                                                             {&l.valoreMateriale, Cifra::valoreMateriale},
                                                             {&l.ore, Cifra::ore}};
                CifreRegistrazione somme;
                for (const auto& [valore, colonna] : sommati)
                    somme.valori.insert(colonna, Decimal::fromDouble(*valore).value_or(Decimal()));
                const SommeCorrette corrette = interventiCorretti(static_cast<qint32>(numero), -1, somme);
                // As read when nothing kept counts in them. Else the
                // interventions' own sums: the row's may count a kept one
                // already (written by a later intervention's save).
                if (corrette.cambiata()) {
                    const SommeInterventiLumoXL interventi =
                        sommeAltriInterventiConSospesi(static_cast<qint32>(numero), -1);
                    l.costoEsterno = interventi.costoEsterno;
                    l.costoMateriale = interventi.costoMateriale;
                    l.valoreMateriale = interventi.valoreMateriale;
                    l.ore = interventi.ore;
                }
                sospesi = corrette.sospese;
            }
        }

        ValoriLumoXL v = valori(dati, l);
        if (sospesi)
            v.costoEsternoNull = v.costoMaterialeNull = v.valoreMaterialeNull = v.oreNull = false;
        std::optional<QString> fuori = verificaColonneLumoXL(v);
        if (!fuori)
            fuori = verificaRecordLumoXL(v);
        if (fuori) {
            mostraAttenzione(*fuori);
            return EsitoSalvataggio::rifiutato(*fuori);
        }

        // The record takes the project number whole, the company's read
        // within 32 bits.
        const QString ditta = dittaProgetto(wholeNumber(l.progetto, Whole::Cut));

        // A stored request keeps its number; a new one takes the number kept
        // for it, or one from the back office, kept from now on.
        const QString chiave = dati.chiave;
        const bool nuova = !chiave.startsWith(u'L');
        // Built before the number is asked for or anything is sent (a new
        // request under a stand-in number): a value the row cannot take stops
        // the save while the back office knows nothing of it.
        v.idLumoXL = nuova ? u"0"_s : QString::number(wholeNumber(chiave.mid(1), Whole::CutUnlimited));
        sqlUpdateLumoXL(campiLumoXL(v));

        if (nuova) {
            if (chiave.startsWith(u'R')) {
                // Under the number the back office gave it, a request is
                // finished only while it is kept as booked there: one whose
                // deletion the back office took is not booked again.
                const QString dato = QString::number(wholeNumber(chiave.mid(1), Whole::CutUnlimited));
                const VerificaNumero verifica =
                    verificaNumeroDigitato({GenereRegistrazione::Richiesta, dato, u"La richiesta "_s + dato,
                                            u"la richiesta "_s + dato, [&] { return esisteLumoXL(dato); }});
                if (verifica.esito)
                    return *verifica.esito;
            }
            if (chiave.startsWith(u'R') && !numero.assegnato()) {
                const qint64 proposto = static_cast<qint64>(readNumber(chiave.mid(1)));
                if (proposto >= 1)
                    numero.assegna(proposto);
            }
            bool irraggiungibile = false;
            const NumeroRecord::Libero libero = numero.ottieniLibero(
                [&]() -> std::optional<qint64> {
                    const qint32 dato = getUltimoNumeroLumoXL(ditta, &irraggiungibile);
                    // A failed numbering has said why; 0 is no number either.
                    if (dato == 0) {
                        showBackofficeError(u"ERRORE COBOL"_s);
                        showBackofficeError(u"LUMOXL NON AGGIORNATO"_s);
                    }
                    if (dato < 1)
                        return std::nullopt;
                    return dato;
                },
                [](qint64 n) { return esisteLumoXL(QString::number(n)); });
            if (libero.giaPresente > 0) {
                const QString gia = u"Il numero "_s + QString::number(libero.giaPresente) +
                                    u" dato dal gestionale è già di una richiesta del database: la richiesta "
                                    "non è stata registrata."_s;
                showBackofficeError(gia);
                showBackofficeError(u"LUMOXL NON AGGIORNATO"_s);
                return EsitoSalvataggio::fallito(gia);
            }
            const std::optional<qint64>& n = libero.numero;
            if (!n) {
                if (irraggiungibile) {
                    // The numbering is silent about an unreachable server.
                    showConnectionError();
                    showBackofficeError(u"LUMOXL NON AGGIORNATO"_s);
                    return EsitoSalvataggio::fallito(u"Errore Connessione SOCKET"_s);
                }
                return EsitoSalvataggio::fallito(u"LUMOXL NON AGGIORNATO"_s);
            }
            v.idLumoXL = QString::number(*n);
        }

        QStringList sezioni;
        for (const char* sezione : {"A1", "A2", "B1", "B2"})
            sezioni << getSezioneContrattoValida(QString::fromLatin1(sezione), ditta, v.dataApertura);

        const LumoXLFields campi = campiLumoXL(v);

        if (!inviaLumoXL(cobFunction, ditta, trasferimentoLumoXL(v, sezioni)))
            return EsitoSalvataggio::fallito(u"LUMOXL NON AGGIORNATO"_s);

        // A stored request whose row went meanwhile, and is nowhere in the
        // database now, is one the back office alone holds, as a new one;
        // one moved to another project is still a change of a stored row.
        bool senzaRiga = nuova;
        bool altrove = false;
        std::optional<QString> detto;
        try {
            scriviLumoXL(campi, nuova, v.note, v.descrizione, v.descrizioneProdotto);
        } catch (const std::exception& e) {
            if (!nuova && rigaAssente(e)) {
                const QString progetto = progettoNelDatabase(v.idLumoXL, v.idProgetto);
                senzaRiga = progetto.isEmpty();
                altrove = !senzaRiga && !stessoNumero(progetto, v.idProgetto);
            }
            detto = mostraSalvataggioFallito(e, Avanzamento::SoloGestionale,
                                             righe(v.idLumoXL, senzaRiga, altrove));
        }
        if (detto) {
            // Every change the database did not take is kept as booked until
            // a save writes it.
            tieniSospesa(dati, campi, senzaRiga);
            return EsitoSalvataggio::fallitoDopo(Avanzamento::SoloGestionale, v.idLumoXL, *detto);
        }
        registrazioniSospese().completata(GenereRegistrazione::Richiesta, v.idLumoXL);
        if (nuova)
            mostraAttenzione(u"CREATO LUMOXL "_s + v.idLumoXL);
        return EsitoSalvataggio::fatto(v.idLumoXL);
    } catch (const std::exception& e) {
        // Only what comes before the booking throws: nothing is stored.
        return EsitoSalvataggio::fallito(mostraSalvataggioFallito(e, Avanzamento::Niente));
    }
}

EsitoCancellazione cancellaRichiesta(const QString& idProgetto, const QString& idLumoXL) {
    // A new request kept as booked in the back office alone has no row: its
    // save never wrote one. Once the back office has deleted it, it is gone,
    // and a database that refuses the delete leaves nothing behind.
    const std::optional<DatiPannelloLumoXL> sospesa = richiestaSospesa(idLumoXL.toLongLong());
    const bool senzaRiga = sospesa && sospesa->chiave.startsWith(u'R');
    EsitoCancellazione esito = cancella(
        {.genere = GenereCancellazione::Richiesta,
         .chiave = idLumoXL,
         .gestionale =
             [&](bool giaInviata) {
                 return inviaCancellazioneLumoXL(idLumoXL.rightJustified(5, QLatin1Char('0')), giaInviata);
             },
         .database =
             [&] {
                 try {
                     cancellaLumoXL(idProgetto, idLumoXL);
                 } catch (...) {
                     if (!senzaRiga)
                         throw;
                     logErrore();
                 }
             },
         .nonCancellato = QStringLiteral("LUMOXL NON CANCELLATO"),
         .soloGestionale = QStringLiteral(
             "La richiesta è già stata cancellata dal gestionale ma non dal database: ripetere la "
             "cancellazione per completarla.")});
    // Gone from the back office: a request kept as booked there alone is no
    // longer there to finish, whatever the database did.
    if (esito.nelGestionale())
        registrazioniSospese().completata(GenereRegistrazione::Richiesta, idLumoXL);
    // The database holds it under another project (the only row missing
    // that is a failure): a retry from here finds no row again, so the
    // line names the route that shows it in its project.
    if (esito.nelGestionale() && esito.erroreDatabase && esito.erroreDatabase->number() == kErroreRigaAssente)
        esito.messaggioDatabase =
            u"La richiesta è già stata cancellata dal gestionale ma non dal database: per completarla, digitare "_s +
            idLumoXL + u" in \"N° Richiesta\", premere Invio e ripetere la cancellazione."_s;
    return esito;
}

std::optional<DatiPannelloLumoXL> richiestaSospesa(qint64 idLumoXL) {
    return registrazioniSospese().valori<DatiPannelloLumoXL>(GenereRegistrazione::Richiesta,
                                                             QString::number(idLumoXL));
}

bool cancellazioneInviata(const QString& idLumoXL) {
    return cancellazioniInviate(GenereCancellazione::Richiesta).inviata(idLumoXL);
}

} // namespace lumoxl
