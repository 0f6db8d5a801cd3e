/*
 * Builds and sends the calls of TRB372.int that carry activities: whole records with Var or Del,
 * project forfait totals, state changes, and the read of a project's activities. Each send is a
 * TransferFileCall whose record file is named after the project and activity numbers. Its
 * parameters are the function followed by the file's server path, and runTransferFileCall writes,
 * uploads and runs it. A call is marked checked only when the numbers that name its file are whole
 * numbers, so other values are refused before they leave. aggiornaStatoAttivita sends first and
 * writes table attivita only once the back office has taken the state.
 */
#include "backoffice/attivita.h"

#include "backoffice/callframe.h"
#include "backoffice/cancellazione.h"
#include "backoffice/transferfields.h"
#include "common/error.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "db/backofficequeries.h"
#include "db/recordqueries.h"
#include "platform/busycursor.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"

#include <QDate>

namespace {

const QString kProgram = QStringLiteral("TRB372.int");
const QString kNonAggiornata = QStringLiteral("ATTIVITA NON AGGIORNATA");

// The log line of a transfer-file call, e.g. for FORF and attivita_forf_12.txt: "Scedulo
// Programma=TRB372.int Funzione=FORF FileParametri=/usr/tmp/attivita_forf_12.txt".
QString logText(const QString& funzione, const QString& fileName) {
    return testoScedulo(QStringLiteral("TRB372.int"), funzione, QStringLiteral(" FileParametri=/usr/tmp/")) +
           fileName;
}

// A transfer-file call of TRB372.int whose reply must be empty.
TransferFileCall chiamata(const QString& funzione, const QString& fileName, const QString& line1,
                          const QString& line2, const QString& notUpdated, bool checked,
                          bool reportConnectFailure = false) {
    TransferFileCall call;
    call.program = kProgram;
    call.fileName = fileName;
    call.line1 = line1;
    call.line2 = line2;
    // Function, comma, server path, e.g. "FORF,/usr/tmp/attivita_forf_12.txt"; the path matches
    // the one runTransferFileCall uploads to, /usr/tmp/ under the same file name.
    call.parameters = funzione + QStringLiteral(",/usr/tmp/") + fileName;
    call.logText = logText(funzione, fileName);
    // Left false, runTransferFileCall refuses the call before any file is written.
    call.parametersChecked = checked;
    call.notUpdatedMessage = notUpdated;
    call.reportConnectFailure = reportConnectFailure;
    return call;
}

// Builds and runs the call in one step, passing every argument through unchanged.
bool sendFile(const QString& funzione, const QString& fileName, const QString& line1, const QString& line2,
              const QString& notUpdated, bool checked, bool reportConnectFailure = false) {
    return runTransferFileCall(
        chiamata(funzione, fileName, line1, line2, notUpdated, checked, reportConnectFailure));
}

// The activity's transfer file with function Var or Del.
TransferFileCall chiamataAttivita(const AttivitaTrasferimento& a, FunzioneGestionale funzione,
                                  bool segnalaConnessione) {
    // E.g. project 12 and activity 3 give "attivita_12_3.txt".
    const QString fileName =
        QStringLiteral("attivita_") + a.progetto + QLatin1Char('_') + a.attivita + QStringLiteral(".txt");
    // Blank or empty optional fields go out as one space, so no field is empty between its
    // separators.
    const QString blank = QStringLiteral(" ");
    // This field order, not the struct's member order, is what the record carries: the description
    // comes seventh, after the delivery date.
    const QString line1 = transferRecord({a.progetto, a.attivita, a.operatore, a.responsabile,
                                          valoreSeVuoto(a.tipoAttivita, blank), a.dataConsegna, a.descrizione,
                                          a.stato, a.dataStato, valoreSeVuoto(a.extraFatturazione, blank),
                                          valoreSeVuoto(a.tipo, blank)});
    // The numbers name the file and the function goes on the command line.
    const bool checked = isWholeNumber(a.progetto) && isWholeNumber(a.attivita) &&
                         (funzione == FunzioneGestionale::Var || funzione == FunzioneGestionale::Del);
    // The same not-updated message and connection flag serve both Var and Del.
    return chiamata(testo(funzione), fileName, line1,
                    QStringLiteral("progetto|attivita|operatore|responsabile|tipoattivita|dataconsegna|"
                                   "descrizione|stato|datastato|extraFatturazione|"),
                    kNonAggiornata, checked, segnalaConnessione);
}

// A database sum as the workstation writes a number: its own decimal
// separator, no thousands separator, no trailing zeros; "0" when empty.
QString sumText(QString text) {
    // An empty sum, as when no activity counts, is zero.
    if (text.isEmpty())
        return QStringLiteral("0");
    // Zeros are trimmed only after a point, so "100" stays whole while "12.500" becomes "12.5" and
    // "3.000" becomes "3".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // Trimming that leaves no digit, such as "-" from "-.0", also gives zero.
    if (text.isEmpty() || text == QLatin1String("-"))
        return QStringLiteral("0");
    // E.g. "12.5" goes out as "12,5" on a workstation whose separator is a comma.
    return text.replace(QLatin1Char('.'), hostInfo().decimalSeparator());
}

// A corrected sum, written as the workstation writes a number.
QString sumText(const SommeCorrette& somme, Cifra colonna) {
    // The column's value passes through its text form, so the rules above apply to it.
    return sumText(somme.valore(colonna).toString());
}

} // namespace

// Runs the record call built by chiamataAttivita; true when the back office accepted it.
bool inviaAttivita(const AttivitaTrasferimento& a, FunzioneGestionale funzione, bool segnalaConnessione) {
    return runTransferFileCall(chiamataAttivita(a, funzione, segnalaConnessione));
}

// Always function Del, with connection failures left silent; the command's outcome comes back for
// the caller to judge.
EsitoComando cancellaAttivitaGestionale(const AttivitaTrasferimento& a) {
    return runTransferFileCommand(chiamataAttivita(a, FunzioneGestionale::Del, false));
}

bool inviaAttivita(const QString& progetto, const QString& attivita, const QString& descrizione,
                   const QString& operatore, const QString& responsabile, const QString& tipoAttivita,
                   const QString& dataConsegna, const QString& stato, const QString& dataStato,
                   const QString& extraFatturazione, const QString& tipo, FunzioneGestionale funzione) {
    // The arguments fill AttivitaTrasferimento in member order, and a connection failure stays
    // silent.
    return inviaAttivita({progetto, attivita, descrizione, operatore, responsabile, tipoAttivita,
                          dataConsegna, stato, dataStato, extraFatturazione, tipo},
                         funzione);
}

bool inviaForfaitAttivita(const QString& progetto, bool segnalaConnessione) {
    const QString fileName = QStringLiteral("attivita_forf_") + progetto + QStringLiteral(".txt");
    // An unchecked project still goes through sendFile, so runTransferFileCall logs the refusal,
    // shows notUpdated and returns false.
    const QString line2 = QStringLiteral("progetto|forfait|ore|");
    const QString notUpdated = QStringLiteral("FORFAIT ATTIVITA NON AGGIORNATO");
    // The project number goes bare into the statement and names the file.
    if (!isWholeNumber(progetto))
        return sendFile(QStringLiteral("FORF"), fileName, QString(), line2, notUpdated, false,
                        segnalaConnessione);

    // Both totals stay "0" when no sums come back.
    QString forfait = QStringLiteral("0");
    QString ore = QStringLiteral("0");
    // A database error shows its message and nothing is sent.
    try {
        BusyCursor busy;
        // An activity whose deletion the back office took aside counts no
        // more.
        const std::optional<SommeCorrette> somme =
            sommeForfaitAttivita(progetto, [](const CifreRegistrazione& c) {
                // Runs once for each booked figure; the key is project/activity, e.g. "12/3".
                return !cancellazioniInviate(GenereCancellazione::Attivita)
                            .inviata(c.progetto + QLatin1Char('/') + c.attivita);
            });
        if (somme) {
            forfait = sumText(*somme, Cifra::forfaitPrevisto);
            ore = sumText(*somme, Cifra::orePreviste);
        }
    } catch (const VelmaroError& e) {
        showUnexpectedError(e);
        return false;
    }
    // No "|" after the last total.
    const QString line1 = transferField(progetto) + QLatin1Char('|') + transferField(forfait) +
                          QLatin1Char('|') + transferField(ore);
    // Checked now, because the project has passed isWholeNumber above.
    return sendFile(QStringLiteral("FORF"), fileName, line1, line2, notUpdated, true, segnalaConnessione);
}

bool inviaStatoAttivita(const QString& progetto, const QString& attivita, const QString& operatore,
                        const QString& stato, const QString& dataStato) {
    // E.g. "stattivita_12_3.txt"; reportConnectFailure is always true here, so an unreachable
    // server is shown.
    const QString fileName =
        QStringLiteral("stattivita_") + progetto + QLatin1Char('_') + attivita + QStringLiteral(".txt");
    const bool checked = isWholeNumber(progetto) && isWholeNumber(attivita);
    return sendFile(
        QStringLiteral("VARS"), fileName, transferRecord({progetto, attivita, operatore, stato, dataStato}),
        QStringLiteral("progetto|attivita|operatore|stato|datastato|"), kNonAggiornata, checked, true);
}

bool aggiornaStatoAttivita(const QString& progetto, const QString& attivita, const QString& operatore,
                           const QString& stato, const QString& dataStato, EsitoStatoAttivita* esito) {
    // Without a caller's esito, a local one keeps the same bookkeeping.
    EsitoStatoAttivita proprio;
    EsitoStatoAttivita& e = esito ? *esito : proprio;
    // Reset first, so a caller's esito never keeps flags from an earlier call.
    e = EsitoStatoAttivita();
    // A zero project or activity number, or an empty state, stops the call before anything is
    // sent.
    if (readNumber(attivita) == 0 || readNumber(progetto) == 0 || stato.isEmpty())
        return false;
    try {
        // A thrown error is shown here and leaves inviato false, so nothing is logged or written.
        e.inviato = inviaStatoAttivita(progetto, attivita, operatore, stato, dataStato);
    } catch (const VelmaroError& err) {
        mostraErrore(err);
    }
    if (!e.inviato)
        return false;
    // Logged only once the back office has the state, so the log never records a change it
    // refused.
    gLog.AddToLog(QStringLiteral("Aggiorna stato attivita ") + attivita + QStringLiteral(" Stato=") + stato,
                  {gIdPc});
    try {
        // scritto is set only when the write returns; a failure keeps its error for below.
        scriviStatoAttivita(progetto, attivita, operatore, stato, dataStato);
        e.scritto = true;
    } catch (const VelmaroError& err) {
        e.errore = err;
    }
    // With an esito, the caller tells the failure; without one it is logged and shown here, naming
    // the activity as e.g. "12/3".
    if (e.errore && !esito) {
        const QString numero = progetto + QLatin1Char('/') + attivita;
        logLine(QStringLiteral("Stato dell'attività ") + numero +
                QStringLiteral(" non scritto nel database: ") + QString::number(e.errore->number()) +
                QStringLiteral(" - ") + e.errore->description());
        mostraErrore(*e.errore, QStringLiteral("Lo stato dell'attività ") + numero +
                                    QStringLiteral(" è stato inviato al gestionale, ma non è stato scritto "
                                                   "nel database."));
    }
    // False as well when the send worked but the write failed; esito tells the two cases apart.
    return e.scritto;
}

QStringList leggiAttivitaGestionale(const QString& progetto) {
    // An inline call with no file: the project number goes on the command line, e.g. "KORVEN,12".
    InlineCall call;
    call.program = kProgram;
    call.function = QStringLiteral("KORVEN");
    call.parameters = QStringLiteral("KORVEN,") + progetto;
    call.logText =
        testoScedulo(QStringLiteral("TRB372.int"), QStringLiteral("KORVEN"), QStringLiteral(" Parametri=")) +
        progetto;
    // A project that is not a whole number is refused by runInlineCall before it connects.
    call.parametersChecked = isWholeNumber(progetto);

    // Failures of the call itself throw from leggiDalGestionale and pass on to the caller.
    const QStringList lines = leggiDalGestionale(call);
    const QString marker = QStringLiteral("@ATTIVITA|");
    QStringList records;
    // A single line without the marker rejects the whole reply, and no records are returned.
    for (const QString& line : lines) {
        if (!line.startsWith(marker, Qt::CaseSensitive)) {
            // The whole of line 1 is shown, whichever line failed.
            showBackofficeError(QStringLiteral("ERRORE COBOL ") + lines.first());
            throw VelmaroError(kErroreGiaSegnalato, QStringLiteral("ERRORE COBOL ") + lines.first());
        }
        // The marker is cut off, leaving the fields: "@ATTIVITA|12|3|..." becomes "12|3|...".
        records << line.mid(marker.size());
    }
    return records;
}
