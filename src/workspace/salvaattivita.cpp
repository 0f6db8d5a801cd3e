#include "workspace/salvaattivita.h"

#include "backoffice/callframe.h"
#include "backoffice/numerazione.h"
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
#include "db/attivitadb.h"
#include "db/columnlimits.h"
#include "db/progettiqueries.h"
#include "db/rigaattesa.h"
#include "orders/mandatochiamata.h"
#include "platform/messagebox.h"

#include <cmath>
#include <exception>
#include <utility>

namespace workspace {

namespace {

const QString kContext = QStringLiteral("Attività");
const QString kNonAggiornata = QStringLiteral("ATTIVITA NON AGGIORNATA");
const QString kZero = QStringLiteral("00:00:00");
const QString kCancellazioneRifiutata = QStringLiteral(
    "Il database ha rifiutato la cancellazione: l'attività non è stata cancellata né dal database "
    "né dal gestionale. Ripetere la cancellazione per completarla.");
const QString kCancellataSoloNelGestionale =
    QStringLiteral("L'attività è già stata cancellata dal gestionale ma non dal database: ripetere la "
                   "cancellazione per completarla.");

// The value with at least intDigits digits before the point and two after it
// ("00.00" and "000000000.00" masks).
QString mask(double value, int intDigits) {
    QString text = QString::number(std::fabs(value), 'f', 2);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < intDigits)
        text.prepend(QString(intDigits - point, QLatin1Char('0')));
    return value < 0 ? QLatin1Char('-') + text : text;
}

QString codiceTipoAttivita(const QString& tipo) {
    const QString text = tipo.toUpper();
    if (text == QLatin1String("CONSULENZA"))
        return QStringLiteral("A");
    if (text == QLatin1String("COMMERCIALE"))
        return QStringLiteral("C");
    if (text == QLatin1String("PROVA"))
        return QStringLiteral("P");
    if (text == QLatin1String("SVILUPPO"))
        return QStringLiteral("S");
    if (text == QLatin1String("TECNICA"))
        return QStringLiteral("T");
    return QString();
}

QString flagGestionale(const QString& extra) {
    if (extra == QLatin1String("G") || extra == QLatin1String("P"))
        return QStringLiteral("N");
    if (extra == QLatin1String("F"))
        return QStringLiteral("S");
    if (extra == QLatin1String("R"))
        return QStringLiteral("R");
    return QString();
}

QString primoCarattere(const QString& scelta) {
    return scelta.trimmed().left(1);
}

bool hotLine(const CampiAttivita& c) {
    return c.genere == GenereAttivita::HotLine;
}

// A new number of the project's activities from the back office; none after
// a failure, which has been shown.
std::optional<qint64> nuovoNumeroAttivita(const QString& progetto) {
    bool irraggiungibile = false;
    const qint32 numero =
        getUltimoNumeroAttivita(progetto.rightJustified(4, QLatin1Char('0')), &irraggiungibile);
    if (numero == -1) {
        // The bridge is silent about an unreachable server; the user is not left guessing.
        if (irraggiungibile) {
            showConnectionError();
            showBackofficeError(kNonAggiornata);
        }
        return std::nullopt;
    }
    if (numero < 1) {
        // An activity numbered 0 or below would clash with another record.
        showBackofficeError(QStringLiteral("ERRORE COBOL"));
        showBackofficeError(kNonAggiornata);
        return std::nullopt;
    }
    return numero;
}

EsitoAttivita fallito(EsitoAttivita e, const QString& messaggio) {
    e.esito = EsitoSalvataggio::fallito(messaggio);
    return e;
}

} // namespace

namespace {

// How the workspace shows a kept activity again once it was left: the
// project, then the search beside the panel's number, which offers the
// activities kept as booked, or, where that search is hidden, the title
// picker, which shows the activity of the title as booked.
QString percorso(const QString& progetto, GenereAttivita genere, bool titoliScelti, const QString& titolo) {
    const QString scelta = QStringLiteral("scegliere il progetto ") + progetto + QStringLiteral(", ");
    if (genere == GenereAttivita::HotLine)
        return scelta +
               QStringLiteral("cercare la chiamata con la ricerca accanto a \"N° Hot Line\" e salvare");
    if (titoliScelti)
        return scelta + QStringLiteral("scegliere il titolo \"") + titolo +
               QStringLiteral("\" dall'elenco dei titoli e salvare");
    return scelta + QStringLiteral("cercare l'attività con la ricerca accanto a \"N° Consulenze\" e salvare");
}

// The record the back office holds as booked and the database does not is
// kept, with what was booked, until a save writes its row: a new one, or a
// change of a stored one (nelDatabase), named as the change. One already
// kept keeps the name it was first kept under.
void tieniSospesa(const EsitoAttivita& e, const CampiAttivita& c, const ValoriAttivita& v, bool nelDatabase) {
    const QString chiave = chiaveAttivita(e.progetto, e.attivita);
    AttivitaSospesa sospesa{c, nelDatabase};
    sospesa.campi.idAttivita = e.attivita;
    // As its row would hold them: an empty text is Null.
    CifreRegistrazione cifre;
    cifre.progetto = e.progetto;
    cifre.attivita = cifre.numero = e.attivita;
    cifre.codici = {{Codice::hotLine, hotLine(c) ? QStringLiteral("X") : QString()},
                    {Codice::extraFatturazione, v.extraFatturazione}};
    for (const auto& [colonna, testo] :
         {std::pair{Cifra::orePreviste, v.orePreviste}, std::pair{Cifra::forfaitPrevisto, v.forfaitPrevisto}})
        if (!testo.isEmpty())
            cifre.valori.insert(colonna, cifraColonna(readNumber(testo)));
    registrazioniSospese().tieni(GenereRegistrazione::Attivita, chiave,
                                 {.numero = chiave,
                                  .modifica = nelDatabase,
                                  .percorso = QStringLiteral(", aprire \"Attività\", ") +
                                              percorso(e.progetto, c.genere, c.titoliScelti, v.titolo) +
                                              QLatin1Char('.')},
                                 sospesa, cifre);
}

} // namespace

// What the activity's save says after a failure, by how far it got.
RigheSalvataggio righeAttivita(const QString& progetto, const QString& attivita, GenereAttivita genere,
                               bool nuova, bool titoliScelti, const QString& titolo) {
    const QString dopo = nuova ? QStringLiteral(" (anche dopo aver chiuso la finestra: ") +
                                     percorso(progetto, genere, titoliScelti, titolo) + QLatin1Char(')')
                               : QString();
    return {QStringLiteral("L'attività ") + progetto + QLatin1Char('/') + attivita +
                QStringLiteral(" è già stata inviata al gestionale: il database non è stato modificato. Per "
                               "completarla, ripetere il salvataggio") +
                dopo + QLatin1Char('.'),
            QStringLiteral("L'attività ") + progetto + QLatin1Char('/') + attivita +
                QStringLiteral(" è stata salvata.")};
}

QString chiaveAttivita(const QString& progetto, const QString& attivita) {
    return progetto + QLatin1Char('/') + attivita;
}

QList<qint32> attivitaSospese(const QString& progetto, GenereAttivita genere) {
    QList<qint32> numeri;
    for (const QString& chiave : registrazioniSospese().chiavi(GenereRegistrazione::Attivita)) {
        if (chiave.section(QLatin1Char('/'), 0, 0) != progetto)
            continue;
        const std::optional<AttivitaSospesa> sospesa =
            registrazioniSospese().valori<AttivitaSospesa>(GenereRegistrazione::Attivita, chiave);
        if (sospesa && sospesa->campi.genere == genere)
            numeri << chiave.section(QLatin1Char('/'), 1).toInt();
    }
    return numeri;
}

namespace {

// The numbers of the fields, each read once; the checks and the values of
// the save work on these.
struct Letti {
    double orePreviste = 0; // decimal hours; h:mm is hours and minutes
    double forfaitPrevisto = 0;
};

Letti leggi(const CampiAttivita& c) {
    Letti l;
    l.orePreviste = readNumber(orePrevisteDecimali(c.orePreviste.trimmed()));
    l.forfaitPrevisto = readNumber(c.forfaitPrevisto.trimmed());
    return l;
}

ValoriAttivita valori(const CampiAttivita& c, const Letti& l) {
    ValoriAttivita v;
    v.note = c.note.trimmed();
    v.titolo = c.titolo.trimmed();
    v.tipo = codiceTipoAttivita(c.tipo);
    v.dataConsegna = convertiDataGGMMAA(c.dataConsegna);
    v.dataStato = convertiDataGGMMAA(c.dataStato);
    v.dataAssegnata = convertiDataGGMMAA(c.dataAssegnata);
    v.operatore = c.operatore.trimmed();
    v.responsabile = c.responsabile.trimmed();
    v.stato = primoCarattere(c.stato);
    v.extraFatturazione = primoCarattere(c.extraFatturazione);
    v.flagFatturazione = flagGestionale(v.extraFatturazione);
    if (v.extraFatturazione == QLatin1String("P")) {
        v.orePreviste = mask(l.orePreviste, 2);
        v.forfaitPrevisto = mask(l.forfaitPrevisto, 9);
    }
    v.fascia = c.fascia.left(1);
    return v;
}

// The dates, the quarters and the duration are checked on their texts: it
// is their form that is wrong.
std::optional<QString> verifyFieldsAttivita(const CampiAttivita& c, const Letti& l) {
    const bool hl = hotLine(c);
    if (c.titolo.trimmed().isEmpty())
        return QStringLiteral("Specificare una descrizione per l'attività.");
    if (c.tipo.isEmpty())
        return QStringLiteral("Selezionare il tipo di attività.");
    if (!verificaData(c.dataStato))
        return QStringLiteral("Data stato non valida.");
    if (hl && !verificaData(c.dataMandatino))
        return QStringLiteral("Data mandatino non valida.");
    if (!c.dataAssegnata.isEmpty() && !verificaData(c.dataAssegnata))
        return QStringLiteral("Data assegnata non valida.");
    if (c.stato.isEmpty())
        return hl ? QStringLiteral("Selezionare lo stato del progetto.")
                  : QStringLiteral("Selezionare la stato del progetto.");
    if (c.extraFatturazione.isEmpty())
        return QStringLiteral("Specificare extra fatturazione dell'attività.");
    if (primoCarattere(c.extraFatturazione) == QLatin1String("P") &&
        !previsioneValida(l.orePreviste, l.forfaitPrevisto))
        return QStringLiteral("Specificare le ore previste o il Forfait Previsto.");
    const bool oreValide = verificaQuartiOra(orePrevisteDecimali(c.orePreviste));
    if (!hl) {
        if (!oreValide)
            return QStringLiteral("Numero ore previste inserito non valido (NN o NN.25 o NN.50 o NN.75).");
        if (!verificaData(c.dataConsegna))
            return QStringLiteral("Data consegna non valida.");
        return std::nullopt;
    }
    if (!verificaData(c.dataConsegna))
        return QStringLiteral("Data consegna non valida.");
    if (!oreValide)
        return QStringLiteral("Numero ore previste non valido (NN o NN.25 o NN.50 o NN.75).");
    const QString durataNonValida = QStringLiteral("Durata intervento non valida (hh:mm).");
    if (!verificaOraHHMM(c.durataDigitata))
        return durataNonValida;
    // A closed call needs a duration.
    if (primoCarattere(c.stato) == QLatin1String("C") &&
        (c.durataDigitata.isEmpty() || c.durataDigitata == QLatin1String("00:00")) && c.cronometro == kZero)
        return durataNonValida;
    return std::nullopt;
}

} // namespace

EsitoAttivita salvaAttivitaPanel(const CampiAttivita& c, FunzioneGestionale cobFunction,
                                 NumeroRecord& numero) {
    EsitoAttivita e;
    const bool hl = hotLine(c);
    try {
        if (c.idProgetto.trimmed().isEmpty()) {
            e.esito = EsitoSalvataggio::rifiutato(QString());
            return e;
        }
        if (c.erroreLettura)
            return fallito(e, mostraSalvataggioFallito(*c.erroreLettura, Avanzamento::Niente));
        const Letti l = leggi(c);
        // The call's duration: the stopwatch, unless one is typed.
        if (hl && c.cronometro != kZero) {
            e.durataDisplay = arrotondaOraAlMinuto(c.cronometro);
            e.durataDecimalizzata = convertiOraInCentesimi(c.cronometro);
        }
        if (const std::optional<QString> regola = verifyFieldsAttivita(c, l)) {
            mostraAttenzione(*regola);
            e.esito = EsitoSalvataggio::rifiutato(*regola);
            return e;
        }
        if (hl && !c.durataDigitata.isEmpty()) {
            e.durataDisplay = c.durataDigitata;
            e.durataDecimalizzata = convertiOraInCentesimi(c.durataDigitata);
        }
        // The call's time entry is booked right after the call: a value it
        // would refuse must stop the call too, before anything is sent.
        e.prenotaMandato = hl && c.conMandato && e.durataDisplay != QLatin1String("00:00");
        // The values of the save, read once for the checks and the booking.
        e.valori = valori(c, l);
        const ValoriAttivita& v = e.valori;
        if (e.prenotaMandato) {
            const std::optional<QString> regola = mandatoattivita::verificaMandatoChiamata(
                {.operatore = v.operatore,
                 .dataMandato = c.dataMandatino,
                 .durata = e.durataDisplay,
                 .garanzia = v.extraFatturazione == QLatin1String("G"),
                 .descrizione = v.note});
            if (regola) {
                mostraAttenzione(*regola);
                e.esito = EsitoSalvataggio::rifiutato(*regola);
                return e;
            }
        }

        const qint64 progetto = wholeNumber(c.idProgetto, Whole::CutUnlimited);
        e.progetto = QString::number(progetto);
        e.attivita = QString::number(wholeNumber(c.idAttivita, Whole::CutUnlimited));
        logLine((hl ? QStringLiteral("Aggiorno Attività HotLine Progetto=")
                    : QStringLiteral("Aggiorno Attività Progetto=")) +
                    e.progetto + QStringLiteral(" Attivita=") + e.attivita,
                kContext);

        // What the database cannot store is never sent.
        QList<ValoreColonna> colonne = {{QStringLiteral("Titolo Attività"), QStringLiteral("attivita"),
                                         QStringLiteral("descrizione"), v.titolo},
                                        {QStringLiteral("Descrizione Attività"), QStringLiteral("attivita"),
                                         QStringLiteral("note"), v.note}};
        // The note is also the description of the call's time entry.
        if (e.prenotaMandato)
            colonne.append({QStringLiteral("Descrizione per Fatturazione"),
                            QStringLiteral("mandato_attivita"), QStringLiteral("descrizione"), v.note});
        std::optional<QString> colonna = verificaColonne(colonne);
        if (!colonna)
            colonna = verificaRecordTrasferimento({{QStringLiteral("Titolo Attività"), v.titolo}});
        if (colonna) {
            mostraAttenzione(*colonna);
            e.esito = EsitoSalvataggio::rifiutato(*colonna);
            return e;
        }
        // An activity the back office holds as booked and the database does
        // not is finished under its number, never booked anew: a new one's
        // row is inserted, a change's older row updated.
        const std::optional<AttivitaSospesa> sospesa =
            c.idAttivita.trimmed().isEmpty()
                ? std::nullopt
                : registrazioniSospese().valori<AttivitaSospesa>(GenereRegistrazione::Attivita,
                                                                 chiaveAttivita(e.progetto, e.attivita));
        // Any other number shown is a stored record's: one the database no
        // longer holds (its deletion went through in the back office) is not
        // booked again.
        if (!c.idAttivita.trimmed().isEmpty() && !sospesa) {
            const QString chiave = chiaveAttivita(e.progetto, e.attivita);
            const VerificaNumero verifica = verificaNumeroDigitato(
                {GenereRegistrazione::Attivita, chiave, QStringLiteral("L'attività ") + chiave,
                 QStringLiteral("l'attività ") + chiave, [&] {
                     return esisteAttivita(static_cast<qint32>(progetto),
                                           static_cast<qint32>(e.attivita.toLongLong()));
                 }});
            if (verifica.esito) {
                e.esito = *verifica.esito;
                return e;
            }
        }
        // The time entry of the call's last save may be booked already.
        if (e.prenotaMandato && c.mandatoIncerto &&
            !mandatoattivita::confermaNuovaRegistrazione(QStringLiteral("dell'attività ") + e.attivita))
            e.prenotaMandato = false;

        e.nuova = c.idAttivita.trimmed().isEmpty() || (sospesa && !sospesa->nelDatabase);
        if (e.nuova && !c.idAttivita.trimmed().isEmpty() && !numero.assegnato())
            numero.assegna(e.attivita.toLongLong());
        if (e.nuova) {
            // The number kept from an earlier attempt names the same record.
            const NumeroRecord::Libero libero = numero.ottieniLibero(
                [&] { return nuovoNumeroAttivita(e.progetto); },
                [&](qint64 n) {
                    return esisteAttivita(static_cast<qint32>(progetto), static_cast<qint32>(n));
                });
            if (libero.giaPresente > 0) {
                const QString gia = QStringLiteral("Il numero ") + QString::number(libero.giaPresente) +
                                    QStringLiteral(" dato dal gestionale è già di un'attività del database: "
                                                   "l'attività non è stata registrata.");
                showBackofficeError(gia);
                showBackofficeError(kNonAggiornata);
                return fallito(e, gia);
            }
            if (!libero.numero)
                return fallito(e, kNonAggiornata);
            e.attivita = QString::number(*libero.numero);
        }

        if (!inviaAttivita(
                trasferimento(e.progetto, e.attivita, v, hl ? QStringLiteral("H") : QStringLiteral("C")),
                cobFunction, true))
            return fallito(e, kNonAggiornata);

        // A stored one whose row went meanwhile is nowhere in the database
        // now: the back office alone holds it, as a new one.
        bool senzaRiga = e.nuova;
        std::optional<QString> detto;
        try {
            salvaAttivita(campiAttivita(e.progetto, e.attivita, v), e.nuova, hl, v.note, v.titolo);
        } catch (const std::exception& err) {
            const auto* errore = dynamic_cast<const VelmaroError*>(&err);
            if (errore && errore->number() == kErroreRigaAssente)
                senzaRiga = true;
            detto = mostraSalvataggioFallito(
                err, Avanzamento::SoloGestionale,
                righeAttivita(e.progetto, e.attivita, c.genere, senzaRiga, c.titoliScelti, v.titolo));
        }
        if (detto) {
            e.esito = EsitoSalvataggio::fallitoDopo(Avanzamento::SoloGestionale, e.attivita, *detto);
            // A stored one is still in the database with its older values:
            // kept as the change the back office holds.
            tieniSospesa(e, c, v, !senzaRiga);
            return e;
        }

        e.esito = EsitoSalvataggio::fatto(e.attivita);
        registrazioniSospese().completata(GenereRegistrazione::Attivita,
                                          chiaveAttivita(e.progetto, e.attivita));
        if (!hl) {
            logLine(QStringLiteral("Fine Aggiornamento Attivita Progetto=") + e.progetto +
                        QStringLiteral(" Attivita=") + e.attivita,
                    kContext);
            // The activity is in both stores; only the project's totals are
            // missing, and saving it again sends them.
            if (const std::optional<QString> detto =
                    eseguiPasso(Avanzamento::Entrambi, righeAttivita(e.progetto, e.attivita), [&] {
                        if (!inviaForfaitAttivita(e.progetto, true))
                            mostraAttenzione(
                                QStringLiteral("L'attività ") + e.progetto + QLatin1Char('/') + e.attivita +
                                QStringLiteral(" è stata salvata, ma i totali a forfait del progetto non "
                                               "sono stati inviati al gestionale. Per inviarli, mostrare "
                                               "di nuovo l'attività e salvarla."));
                    }))
                e.esito = EsitoSalvataggio::fallitoDopo(Avanzamento::Entrambi, e.attivita, *detto);
        }
        if (e.nuova)
            mostraAttenzione(
                (hl ? QStringLiteral("CREATA ATTIVITÀ HOTLINE ") : QStringLiteral("CREATA ATTIVITÀ ")) +
                e.attivita);
        return e;
    } catch (const std::exception& err) {
        // Only what comes before the booking throws: nothing is stored.
        return fallito(e, mostraSalvataggioFallito(err, Avanzamento::Niente));
    }
}

EsitoCancellazione eliminaAttivita(const CampiAttivita& c) {
    EsitoCancellazione esito;
    const bool hl = hotLine(c);
    QString p;
    QString a;
    ValoriAttivita v;
    try {
        if (c.idProgetto.trimmed().isEmpty())
            return esito;
        if (c.erroreLettura) {
            mostraErrore(*c.erroreLettura);
            return esito;
        }
        v = valori(c, leggi(c));
        p = QString::number(wholeNumber(c.idProgetto, Whole::CutUnlimited));
        a = QString::number(wholeNumber(c.idAttivita, Whole::CutUnlimited));
    } catch (const VelmaroError& err) {
        mostraErrore(err);
        return esito;
    } catch (const std::exception& err) {
        mostraErrore(err);
        return esito;
    }
    // The row is deleted first and kept only once the back office has
    // deleted the record too (the forfait totals, summed without it, go
    // before the commit).
    const EsitoCancellazione fatta =
        cancella({.genere = GenereCancellazione::Attivita,
                  .chiave = p + QLatin1Char('/') + a,
                  .gestionale =
                      [&](bool) {
                          logLine((hl ? QStringLiteral("Aggiorno Attività HotLine Progetto=")
                                      : QStringLiteral("Aggiorno Attività Progetto=")) +
                                      p + QStringLiteral(" Attivita=") + a,
                                  kContext);
                          return cancellaAttivitaGestionale(
                              trasferimento(p, a, v, hl ? QStringLiteral("H") : QStringLiteral("C")));
                      },
                  .databaseAttorno =
                      [&](const std::function<bool()>& gestionale) {
                          return cancellaAttivita(p, a, [&] {
                              if (!gestionale())
                                  return false;
                              if (!hl) {
                                  logLine(QStringLiteral("Fine Aggiornamento Attivita Progetto=") + p +
                                              QStringLiteral(" Attivita=") + a,
                                          kContext);
                                  inviaForfaitAttivita(p);
                              }
                              return true;
                          });
                      },
                  .nonCancellato = kNonAggiornata,
                  .soloGestionale = kCancellataSoloNelGestionale,
                  .rifiutataDalDatabase = kCancellazioneRifiutata});
    // Gone from the back office: an activity kept as booked there alone is no
    // longer there to finish, whatever the database did.
    if (fatta.nelGestionale())
        registrazioniSospese().completata(GenereRegistrazione::Attivita, chiaveAttivita(p, a));
    return fatta;
}

AttivitaTrasferimento trasferimento(const QString& progetto, const QString& attivita, const ValoriAttivita& v,
                                    const QString& tipo) {
    AttivitaTrasferimento t;
    t.progetto = progetto;
    t.attivita = attivita;
    t.descrizione = v.titolo;
    t.operatore = v.operatore;
    t.responsabile = v.responsabile;
    t.tipoAttivita = v.tipo;
    t.dataConsegna = v.dataConsegna;
    t.stato = v.stato;
    t.dataStato = v.dataStato;
    t.extraFatturazione = v.flagFatturazione;
    t.tipo = tipo;
    return t;
}

AttivitaFields campiAttivita(const QString& progetto, const QString& attivita, const ValoriAttivita& v) {
    return AttivitaFields{.idProgetto = progetto,
                          .idAttivita = attivita,
                          .operatore = v.operatore,
                          .responsabile = v.responsabile,
                          .tipoAttivita = v.tipo,
                          .dataConsegna = v.dataConsegna,
                          .stato = v.stato,
                          .dataStato = v.dataStato,
                          .extraFatturazione = v.extraFatturazione,
                          .dataAssegnata = v.dataAssegnata,
                          .fasciaAssegnata = v.fascia,
                          .orePreviste = v.orePreviste,
                          .forfaitPrevisto = v.forfaitPrevisto};
}

QString orePrevisteDecimali(const QString& ore) {
    if (ore.contains(QLatin1Char(':')))
        return convertiOraInCentesimi(ore.trimmed());
    return ore;
}

bool previsioneValida(double ore, double forfait) {
    return !((ore == 0 && forfait == 0) || (ore > 0 && forfait > 0));
}

} // namespace workspace
