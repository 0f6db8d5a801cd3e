#include "projects/salvaprogetto.h"

#include "backoffice/callframe.h"
#include "backoffice/numerazione.h"
#include "backoffice/progettimoduli.h"
#include "backoffice/valoreconferma.h"
#include "common/error.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/messagetitles.h"
#include "common/numbers.h"
#include "common/numerodigitato.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "common/textchecks.h"
#include "common/valuerecords.h"
#include "db/columnlimits.h"
#include "db/progettiqueries.h"
#include "db/recordqueries.h"
#include "db/rigaattesa.h"
#include "platform/messagebox.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace progetti {

namespace {

const QString kNonAggiornato = u"PROGETTO NON AGGIORNATO"_s;

// Confirmation parts of the transfer file: a number padded to five digits,
// any other text as it is.
QString fiveDigits(const QString& text) {
    return isWholeNumber(text) ? u"%1"_s.arg(text.toLongLong(), 5, 10, QLatin1Char('0')) : text;
}

QString errorText(const VelmaroError& e) {
    return QString::number(e.number()) + u" - "_s + e.description();
}

void logError(const VelmaroError& e) {
    logLine(u"ERRORE "_s + errorText(e));
}

// A failure before the rows' transaction: nothing is stored.
EsitoSalvataggio inatteso(const VelmaroError& e) {
    logError(e);
    mostraSalvataggioFallito(e, Avanzamento::Niente);
    return EsitoSalvataggio::fallito(errorText(e));
}

// The message of the first check that fails; none when the window may be
// saved.
std::optional<QString> verificaCampiProgetto(const CampiProgetto& c) {
    const QString tipo = c.tipologia.value_or(QString());
    if (!c.tipologia)
        return u"Specificare la tipologia del progetto."_s;
    if (c.descrizione.trimmed().isEmpty())
        return u"Specificare una descrizione per il progetto."_s;
    if (!c.gestore)
        return u"Selezionare il gestore relativo al progetto."_s;
    if (!c.commerciale)
        return u"Selezionare il commerciale relativo al progetto."_s;
    if (!c.ditta)
        return u"Selezionare la ditta relativa al progetto."_s;
    // A stored project without a request date keeps its empty box.
    const QString richiesta = c.dataRichiesta.trimmed();
    if (!verificaData(richiesta) && !(richiesta.isEmpty() && c.dataRichiestaAssente))
        return u"Data richiesta non valida."_s;
    if (tipo != u"T"_s && tipo != u"D"_s && !verificaData(c.dataConsegna.trimmed()))
        return u"Data consegna non valida."_s;
    if (tipo == u"P"_s && c.referente.trimmed().isEmpty())
        return u"Specificare un referente per il progetto."_s;
    if (!verificaData(c.dataStato.trimmed()))
        return u"Data stato non valida."_s;
    const QString accettazione = c.dataAccettazione.trimmed();
    if (!accettazione.isEmpty() && !verificaData(accettazione))
        return u"Data accettazione non valida."_s;
    if (!c.stato)
        return u"Selezionare la stato del progetto."_s;
    const qsizetype point = c.budget.indexOf(QLatin1Char('.'));
    if (point >= 0 && c.budget.size() - point - 1 > 2)
        return u"Per il budget del progetto max 2 decimali."_s;
    if (!controlloTotaliPreventivo(c.totaleRiepilogo, c.conferma))
        return u"Importo totale della colonna '"_s + u"PREZZOVENDITA"_s +
               u"' discosta da quello della conferma"_s;
    return std::nullopt;
}

// The confirmed prices and hours of the summary and the confirmation's value
// from the back office. A cell that does not read as a number, or a value too
// large, stops the save.
ValoriConfermaProgetto valoriConferma(const QList<RigaRiepilogo>& righe, const CConferma& conferma) {
    const auto whole = [](const QString& text) -> qint32 {
        const std::optional<double> value = readRegional(text);
        if (!value)
            throw VelmaroError(13, u"Type mismatch"_s);
        return static_cast<qint32>(wholeNumber(*value, Whole::HalfEvenOrOverflow));
    };
    ValoriConfermaProgetto v;
    for (const RigaRiepilogo& r : righe) {
        if (r.chiave == u"PROGRAMMAZIONE"_s) {
            v.valoreConfermaODL = whole(r.prezzo);
            v.oreConfermaODL = whole(r.ore);
        } else if (r.chiave == u"CONSULENZE"_s) {
            v.valoreConfermaCONS = whole(r.prezzo);
            v.oreConfermaCONS = whole(r.ore);
        } else if (r.chiave == u"ASSISTENZATECNICA"_s) {
            v.valoreConfermaATC = whole(r.prezzo);
            v.oreConfermaATC = whole(r.ore);
        } else if (r.chiave == u"MODULI"_s) {
            v.valoreConfermaMODL = whole(r.prezzo);
        } else if (r.chiave == u"ALTRI"_s) {
            v.valoreConfermaALTR = whole(r.prezzo);
        }
    }
    v.valoreConferma = static_cast<qint32>(
        wholeNumber(leggiValoreConferma(conferma.serie, conferma.anno, conferma.Numero, conferma.dettaglio),
                    Whole::HalfEvenOrOverflow));
    return v;
}

bool confermaCollegata(const CConferma& conferma) {
    return conferma.Numero != u"0"_s && !conferma.anno.isEmpty() && !conferma.serie.isEmpty();
}

// The steps of a save, from the checks to the database; exceptions before the
// booking reach salvaProgetto's trap.
// A confirmation value that could not be read stops the save before anything
// is numbered or sent: it is neither compared nor stored as 0. An unreachable
// back office is told as on every save.
EsitoSalvataggio valoreNonLetto(const QString& conferma, const VelmaroError& e) {
    if (e.number() == kErroreGestionaleIrraggiungibile) {
        showConnectionError();
        showBackofficeError(kNonAggiornato);
        return EsitoSalvataggio::fallito(u"Errore Connessione SOCKET"_s);
    }
    CConferma c;
    c.setTag(conferma.trimmed());
    const QString testata = c.getDisplayTestata().trimmed();
    QString testo = mostraLetturaFallita(
        u"il valore della conferma"_s + (testata.isEmpty() ? QString() : u" "_s + testata), e);
    showBackofficeError(kNonAggiornato);
    if (testo.isEmpty())
        testo = e.description();
    return EsitoSalvataggio::fallito(testo + u"\r\n"_s + kNonAggiornato);
}

EsitoSalvataggio salva(const CampiProgetto& c, NumeroRecord& kept) {
    std::optional<QString> regola;
    try {
        regola = verificaCampiProgetto(c);
    } catch (const VelmaroError& e) {
        if (!letturaGestionaleFallita(e))
            throw;
        return valoreNonLetto(c.conferma, e);
    }
    if (const std::optional<QString> messaggio = regola) {
        mostraAttenzione(*messaggio);
        return EsitoSalvataggio::rifiutato(*messaggio);
    }

    qint32 numero = kept.assegnato() ? qint32(kept.numero()) : wholeNumber(c.numero, Whole::HalfEven);
    // Without a number shown or kept, the back office gives one.
    const bool daNumerare = !kept.assegnato() && c.numero.trimmed().isEmpty();
    const ProgettoMemorizzato memorizzato = leggiProgettoMemorizzato(numero);
    const bool nuovo = !memorizzato.trovato;
    // A stored project whose row another program deleted since the window
    // read it is not booked again from the boxes (a kept one is finished).
    if (c.memorizzato) {
        const QString chiave = QString::number(numero);
        const VerificaNumero verifica =
            verificaNumeroDigitato({GenereRegistrazione::Progetto, chiave, u"Il progetto "_s + chiave,
                                    u"il progetto "_s + chiave, [&] { return memorizzato.trovato; }});
        if (verifica.esito)
            return *verifica.esito;
    }
    const QString ditta = c.ditta->trimmed();
    const QString tipo = c.tipologia->trimmed();

    // One project of type D per company, also when a stored project becomes one.
    if (tipo == u"D"_s && (nuovo || memorizzato.tipologia != u"D"_s || memorizzato.ditta != ditta) &&
        esisteProgettoDittaTipoD(ditta)) {
        const QString testo = u"Per la ditta "_s + ditta + u" esiste già un progetto ATTIVITA VARIE."_s;
        showMessage(testo, kTitoloVelmaro, MsgIcon::Information);
        return EsitoSalvataggio::rifiutato(testo);
    }

    const QString note = c.note.trimmed();
    const QString descrizione = c.descrizione.trimmed();
    const QString dataRichiesta = convertiDataGGMMAA(c.dataRichiesta.trimmed());
    const QString dataConsegna = convertiDataGGMMAA(c.dataConsegna.trimmed());
    const QString dataStato = convertiDataGGMMAA(c.dataStato.trimmed());
    const QString dataAccettazione = convertiDataGGMMAA(c.dataAccettazione.trimmed());
    const double budgetValue = halfEven(readNumber(c.budget.trimmed()));
    const QString budget =
        std::fabs(budgetValue) < 1e15 ? QString::number(static_cast<qint64>(budgetValue)) : u"0"_s;
    const QString priorita = c.priorita.trimmed();
    const QString referente = c.referente.trimmed();
    const QString gestore = c.gestore->trimmed();
    const QString commerciale = c.commerciale->trimmed();
    const QString stato = c.stato->trimmed();
    CConferma conferma;
    conferma.setTag(c.conferma.trimmed());
    conferma.riga.clear();

    // Nothing goes to the back office that the database cannot then store.
    const QString tabella = u"progetti"_s;
    if (const std::optional<QString> messaggio =
            verificaColonne({{u"Descrizione"_s, tabella, u"descrizione"_s, descrizione},
                             {u"Note"_s, tabella, u"note"_s, note},
                             {u"Referente"_s, tabella, u"referente"_s, referente},
                             {u"Priorità"_s, tabella, u"priorita"_s, priorita},
                             {u"Conferma"_s, tabella, u"confermaSerie"_s, conferma.serie},
                             {u"Conferma"_s, tabella, u"confermaAnno"_s, conferma.anno}})) {
        mostraAttenzione(*messaggio);
        return EsitoSalvataggio::rifiutato(*messaggio);
    }
    if (const std::optional<QString> messaggio = verificaRecordTrasferimento(
            {{u"Referente"_s, referente}, {u"Priorità"_s, priorita}, {u"Descrizione"_s, descrizione}})) {
        mostraAttenzione(*messaggio);
        return EsitoSalvataggio::rifiutato(*messaggio);
    }

    // The summary's figures and the confirmation's value are read before
    // anything is booked: a figure that cannot be stored stops the save here.
    std::optional<ValoriConfermaProgetto> valori;
    try {
        if (confermaCollegata(conferma))
            valori = valoriConferma(c.righe, conferma);
    } catch (const VelmaroError& e) {
        if (!letturaGestionaleFallita(e))
            throw;
        return valoreNonLetto(c.conferma, e);
    }

    if (daNumerare) {
        bool irraggiungibile = false;
        bool zero = false;
        const NumeroRecord::Libero libero = kept.ottieniLibero(
            [&]() -> std::optional<qint64> {
                const qint32 n = getUltimoNumeroProgetto(&irraggiungibile);
                zero = n == 0;
                if (n < 1)
                    return std::nullopt;
                return n;
            },
            [](qint64 n) { return leggiProgettoMemorizzato(qint32(n)).trovato; });
        const std::optional<qint64>& dato = libero.numero;
        if (libero.giaPresente > 0) {
            const QString testo =
                u"Il gestionale ha dato il numero "_s + QString::number(libero.giaPresente) +
                u", già usato da un progetto nel database: il progetto non è stato salvato."_s;
            showBackofficeError(testo);
            return EsitoSalvataggio::fallito(testo);
        }
        if (irraggiungibile) {
            showConnectionError();
            showBackofficeError(kNonAggiornato);
            return EsitoSalvataggio::fallito(u"Errore Connessione SOCKET"_s);
        }
        // A failed numbering has shown why; a number 0 is refused here.
        if (!dato) {
            if (zero) {
                showBackofficeError(u"ERRORE COBOL"_s);
                showBackofficeError(kNonAggiornato);
            }
            return EsitoSalvataggio::fallito(u"ERRORE COBOL"_s);
        }
        numero = qint32(*dato);
    }
    // No project is ever saved under a number below 1.
    if (numero < 1) {
        showBackofficeError(u"ERRORE COBOL"_s);
        showBackofficeError(kNonAggiornato);
        return EsitoSalvataggio::fallito(u"ERRORE COBOL"_s);
    }
    const QString n = QString::number(numero);

    // The back office first; a number it already holds is updated there.
    if (!inviaVariazioneProgetto(n, descrizione, gestore, commerciale, ditta, referente, dataRichiesta,
                                 dataConsegna, stato, dataStato, priorita, budget, conferma.serie,
                                 maskTwoDigits(conferma.anno), fiveDigits(conferma.Numero),
                                 fiveDigits(conferma.dettaglio), fiveDigits(conferma.riga)))
        return EsitoSalvataggio::fallito(kNonAggiornato);

    // The back office holds the project now: the rows are written together
    // or not at all.
    try {
        inTransazione([&] {
            if (daNumerare || nuovo)
                inserisciProgetto(n);
            aggiornaProgetto({.idProgetto = n,
                              .TipologiaProgetto = tipo,
                              .gestore = gestore,
                              .commerciale = commerciale,
                              .ditta = ditta,
                              .referente = referente,
                              .dataRichiesta = dataRichiesta,
                              .dataConsegna = dataConsegna,
                              .dataAccettazione = dataAccettazione,
                              .stato = stato,
                              .dataStato = dataStato,
                              .priorita = priorita,
                              .budget = budget,
                              .confermaSerie = conferma.serie,
                              .confermaAnno = conferma.anno,
                              .confermaNumero = conferma.Numero,
                              .confermaDettaglio = conferma.dettaglio,
                              .confermaRiga = conferma.riga});
            aggiornaNoteProgetto(n, note);
            aggiornaDescrizioneProgetto(n, descrizione);
            if (valori)
                salvaValoriConferma(n, *valori);
        });
    } catch (const std::exception& e) {
        logLine(u"ERRORE "_s + numeroEDescrizione(e));
        const QString detto = mostraSalvataggioFallito(e, Avanzamento::SoloGestionale, righeProgetto(n));
        // Kept as booked, under its number, until a save writes its rows. A
        // stored project's row holds its older values: what is kept is the
        // change; one whose row went meanwhile has none, and its save inserts
        // it. A project kept already keeps its first name.
        const auto* errore = dynamic_cast<const VelmaroError*>(&e);
        const bool senzaRiga = errore && errore->number() == kErroreRigaAssente;
        CampiProgetto prenotato = c;
        prenotato.numero = n;
        registrazioniSospese().tieni(
            GenereRegistrazione::Progetto, n,
            {.numero = n,
             .modifica = !(daNumerare || nuovo || senzaRiga),
             .percorso = u", digitare "_s + n + u" in \"N° Korven\" di un nuovo progetto e salvare."_s},
            prenotato, std::nullopt); // no total counts a project
        return EsitoSalvataggio::fallitoDopo(Avanzamento::SoloGestionale, n, detto);
    }
    registrazioniSospese().completata(GenereRegistrazione::Progetto, n);
    return EsitoSalvataggio::fatto(n);
}

} // namespace

bool controlloTotaliPreventivo(const QString& totale, const QString& conferma) {
    try {
        const double somma = readRegional(totale).value_or(0);
        CConferma c;
        c.setTag(conferma.trimmed());
        return somma == leggiValoreConferma(c.serie, c.anno, c.Numero, c.dettaglio);
    } catch (const VelmaroError& e) {
        // A value that could not be read is no difference: the caller tells it.
        if (letturaGestionaleFallita(e))
            throw;
        logErrore();
        return false;
    } catch (...) {
        logErrore();
        return false;
    }
}

RigheSalvataggio righeProgetto(const QString& progetto) {
    return {u"Il progetto "_s + progetto +
                u" è stato inviato al gestionale ma non è stato salvato. Per completarlo, ripetere il "
                u"salvataggio (anche dopo aver chiuso la finestra: digitare "_s +
                progetto + u" in \"N° Korven\" di un nuovo progetto e salvare)."_s,
            u"Il progetto "_s + progetto + u" è stato salvato."_s};
}

EsitoSalvataggio salvaProgetto(const CampiProgetto& campi, NumeroRecord& kept) {
    try {
        return salva(campi, kept);
    } catch (const VelmaroError& e) {
        return inatteso(e);
    } catch (const std::exception& e) {
        return inatteso(VelmaroError(0, QString::fromLocal8Bit(e.what())));
    }
}

} // namespace progetti
