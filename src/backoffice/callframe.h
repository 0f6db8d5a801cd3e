#pragma once

#include "backoffice/transferfields.h"
#include "common/cancellazioniinviate.h"
#include "common/error.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/textchecks.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <optional>

// The three ways the program calls a back-office program, each on a fresh
// channel to the server of gBackofficeSettings, with the hourglass shown, one
// log line (tag gIdPc) and the messages of the back-office failures (critical
// icon, title "ERRORE"):
//  - the inline call: parameters on the command line, reply lines read back;
//  - the transfer-file call: a record file uploaded to /usr/tmp/ first;
//  - the file-less command: answered by one confirmation line.
// The exchanges of each back-office program fill these in and parse the reply.
//
// The parameters reach a shell command line on the server. Every exchange
// builds them from values it has checked (isWholeNumber, isCode, ...) and sets
// parametersChecked to false when a value does not pass: the call then takes
// its run-failure path without connecting. The channel refuses shell-special
// characters on its own as well.

inline const QString kBackofficeErrorTitle = QStringLiteral("ERRORE");

// A back-office failure message: critical icon, title "ERRORE".
void showBackofficeError(const QString& text);
// An unreachable server: "Errore Connessione SOCKET" (critical, "ERRORE"),
// and a log line naming the server, so the failure is also in the log.
void showConnectionError();
// The error path of the transfer-file call and the file-less command:
// "<number> - <description>", critical icon, title "ERRORE".
void showUnexpectedError(const VelmaroError& error);

// --- Inline call ---

struct InlineCall {
    QString program;    // program file name, e.g. "TRB371.int"
    QString function;   // function code, named by the run-failure message
    QString parameters; // the text after the program on the command line, e.g. "ULT,"
    QString logText;    // appended before connecting; empty: no log line
    bool parametersChecked = true;
    // Empty: "ERRORE PROGRAMMA COBOL FUNZIONE '<function>'".
    QString runFailureMessage;
};

struct InlineReply {
    enum class Outcome {
        ConnectFailed, // nothing shown; errSocket holds the failing value
        RunFailed,     // the run-failure message has been shown
        Replied,       // lines holds the reply (possibly none)
    };
    Outcome outcome = Outcome::ConnectFailed;
    QStringList lines;
    qint32 errSocket = 0;
};

// Connects, runs, disconnects; the caller judges the lines (the common
// messages: "ERRORE COBOL" for no line, "ERRORE COBOL " + line 1 for a line of
// the wrong shape).
InlineReply runInlineCall(const InlineCall& call);

// runInlineCall for an inquiry that needs minLines to maxLines reply lines:
// the lines; none after a failed connect or run, or after the message
// "ERRORE COBOL" for a reply with another count of lines.
std::optional<QStringList> runInquiry(const InlineCall& call, qsizetype minLines = 1,
                                      qsizetype maxLines = std::numeric_limits<qsizetype>::max());

// The same for a read whose failure the caller must tell (a read that fails
// is never "nothing found"): the lines, or a VelmaroError, kErroreGestionale-
// Irraggiungibile when the server could not be reached (shown by nobody yet,
// logged) or kErroreGiaSegnalato after a failed run or a reply with another
// count of lines (both already shown). Pass the error to mostraLetturaFallita
// (common/letture.h), which tells each once.
QStringList leggiDalGestionale(const InlineCall& call, qsizetype minLines = 1,
                               qsizetype maxLines = std::numeric_limits<qsizetype>::max());

// --- Transfer-file call ---

struct TransferFileCall {
    QString program;
    // Name of the file in the transfer folder and under /usr/tmp/ on the server;
    // a plain file name (letters, digits, "_", "-", ".").
    QString fileName;
    QString line1;                 // the record, each field followed by "|"
    std::optional<QString> line2;  // the field names; none for a few layouts
    bool replaceLineBreaks = true; // CR and LF in line 1 become blanks
    QString parameters;            // the whole parameter text, ending "/usr/tmp/" + fileName
    QString logText;
    enum class LogAt { BeforeConnect, AfterUpload } logAt = LogAt::BeforeConnect;
    bool parametersChecked = true;
    // A failed connection is silent unless this is set: "Errore Connessione
    // SOCKET", then the not-updated message.
    bool reportConnectFailure = false;
    // Set (when given) to whether the run went to the server but its answer
    // never came whole (cut off or late): the back office may have booked the
    // record. The run-failure messages are then left to the caller.
    bool* answerLost = nullptr;
    QString uploadFailureMessage = QStringLiteral("Trasferimento in Errore");
    QString runFailureMessage = QStringLiteral("Errore Cobol");
    QString notUpdatedMessage; // e.g. "PROGETTO NON AGGIORNATO"
    // Judges the reply lines of a run that ended normally and shows its own
    // messages; may throw VelmaroError for the error path. Unset: accepted
    // when there is no line, else "Errore Cobol " + line 1 and the
    // not-updated message.
    std::function<bool(const QStringList& lines)> judgeReply;
};

// True when the back office accepted the file. The local file is deleted at
// the end in every case, the error path included.
bool runTransferFileCall(const TransferFileCall& call);
// The same, telling how it ended: Confermato (accepted), Irraggiungibile (no
// connection), Interrotto (the run went out and its answer did not come back
// whole), Rifiutato (anything else: nothing run, or a refusal).
EsitoComando runTransferFileCommand(const TransferFileCall& call);

// --- File-less command ---

struct FilelessCommand {
    QString program;
    QString parameters; // e.g. "DEL,00567"
    QString logText;
    enum class LogAt { BeforeConnect, AfterConnect } logAt = LogAt::BeforeConnect;
    bool parametersChecked = true;
    QString confirmation;      // the one reply line that means done, e.g. "DEL OK"
    QString notDeletedMessage; // e.g. "LUMOXL NON CANCELLATO"
    // When given, this reply line (compared after trimming) is done too, and
    // shows nothing: the record is no longer there, for a deletion the caller
    // has sent before.
    QString absentReply;
};

// Runs the command and tells how it ended: Confermato (the confirmation
// line), Assente (the absent reply), Rifiutato (exactly one other line, or
// parameters that were never sent), Irraggiungibile (no connection, which
// shows nothing: the caller tells it) or Interrotto (the command went out and
// its answer did not come back whole: the back office may have carried it
// out).
EsitoComando runFilelessCommand(const FilelessCommand& command);

// --- Transfer files ---

// <program folder>/trasferimento, created by start-up.
QString transferFolder();
// Creates (or empties) the file and writes line 1 and, when given, line 2, in
// Windows-1252 with CR LF line ends. Throws VelmaroError when the file cannot
// be written or line 1 is longer than 32,767 characters.
void writeTransferFile(const QString& path, const QString& line1, const std::optional<QString>& line2,
                       bool replaceLineBreaks = true);

// --- Field helpers ---

// The value read as a number in the workstation's format and written with the
// mask ("0" digit places, "." the decimal point), then every "." made ",":
// ("12,5", "000000000.00") gives "000000012,50"; an empty value gives the mask
// itself with a comma.
QString formattaDecimaleVirgola(const QString& valore, const QString& maschera);
// The value unchanged unless it is empty or all blanks (" "), then the default.
QString valoreSeVuoto(const QString& valore, const QString& predefinito);

// The log text of a back-office call: "Scedulo Programma=<program>
// Funzione=<function>" followed by the parameters as the exchange logs them
// (tail, e.g. " Parametri=" + number).
QString testoScedulo(const QString& program, const QString& function, const QString& tail);

// --- Checks and reading of replies (numbers are read with readNumber, common/numbers.h) ---

// Letters and digits only, 1 to maxLength characters.
bool isCode(const QString& text, int maxLength);
// A transfer-file name: letters, digits, "_", "-", "." and not starting with ".".
bool isPlainFileName(const QString& text);
