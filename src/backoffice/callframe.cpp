/*
 * Runs calls to the back-office program over a CSOCKET channel and holds their shared helpers.
 * runInlineCall sends a command line and returns its reply lines; runInquiry and
 * leggiDalGestionale add a line-count check, the first returning nothing and the second throwing.
 * runTransferFileCall writes a record file to the transfer folder, uploads it to /usr/tmp/, runs
 * the program and removes the file. runFilelessCommand runs a command and sorts its one-line
 * answer into an EsitoComando. Each run refuses unchecked parameters before it connects, and it
 * shares s_connessioneRegistrata with showConnectionError so that a failed connection is logged
 * once.
 */
#include "backoffice/callframe.h"

#include "backoffice/backofficesettings.h"
#include "backoffice/csocket.h"
#include "backoffice/transferfields.h"
#include "common/cp1252.h"
#include "common/plainfile.h"
#include "common/session.h"
#include "platform/busycursor.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Empty texts are skipped, so a call that has no log text leaves no line.
void logLine(const QString& text) {
    if (!text.isEmpty())
        gLog.AddToLog(text, {gIdPc});
}

// A refused value is not written to the log: it may hold anything.
void logRefusal(const QString& program, const QString& function) {
    gLog.AddToLog(QStringLiteral("Parametri non validi: Programma=") + program +
                      QStringLiteral(" Funzione=") + function + QStringLiteral(" non eseguito"),
                  {gIdPc});
}

// The function is the first comma field, e.g. "FORF" from "FORF,/usr/tmp/x.txt".
QString functionOf(const QString& parameters) {
    return parameters.section(QLatin1Char(','), 0, 0);
}

// The reply values are numbered from 1 to RetCount.
QStringList replyLines(const CSOCKET& sock) {
    QStringList lines;
    for (qint32 i = 1; i <= sock.RetCount(); ++i)
        lines << sock.retValues(i);
    return lines;
}

// Set when a call frame has just logged that it could not connect, so that
// showConnectionError, which usually follows, does not log it twice.
bool s_connessioneRegistrata = false;

// The log line of a connection that failed, written after the call's
// "Scedulo" line when it has one, so the log never reads as a command that
// went.
void logConnessioneFallita() {
    logLine(QStringLiteral("Errore Connessione SOCKET ") + gBackofficeSettings.host + QLatin1Char(':') +
            QString::number(gBackofficeSettings.port));
    s_connessioneRegistrata = true;
}

// An empty message shows no box, so a call can leave any of its messages empty.
void showIfAny(const QString& text) {
    if (!text.isEmpty())
        showBackofficeError(text);
}

// The value written with the mask's digit places, rounded half away from zero
// on its decimal digits (as the amounts are typed), point as separator.
QString applyMask(double value, const QString& mask) {
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const QString intMask = point < 0 ? mask : mask.left(point);
    const QString decMask = point < 0 ? QString() : mask.mid(point + 1);
    // The digit places are the '0's of the mask on each side of its point; decimals are capped at
    // nine, so plain always keeps a later decimal to round on.
    const int intDigits = static_cast<int>(intMask.count(QLatin1Char('0')));
    const int decDigits = std::min(9, static_cast<int>(decMask.count(QLatin1Char('0'))));

    // Ten decimals first, so that 12.345 held as 12.3449999... still rounds up.
    const QString plain = QString::number(std::abs(value), 'f', 10);
    QString intPart = plain.section(QLatin1Char('.'), 0, 0);
    QString frac = plain.section(QLatin1Char('.'), 1, 1);
    // kept holds the digits without the point: 12.345 with mask "0.00" gives plain
    // "12.3450000000", kept "1234" and '5' as the first dropped digit.
    QString kept = intPart + frac.left(decDigits);
    // Rounding looks only at the first dropped digit, so "1234" becomes "1235" and the result is
    // "12.35".
    if (frac.at(decDigits) >= QLatin1Char('5')) {
        // Add one unit in the last kept place.
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[i] == QLatin1Char('9')) {
                kept[i] = QLatin1Char('0');
            } else {
                kept[i] = QChar(kept[i].unicode() + 1);
                break;
            }
        }
        // A carry through all nines adds a digit: 9.995 with "0.00" goes from "999" to "1000",
        // giving "10.00".
        if (i < 0)
            kept.prepend(QLatin1Char('1'));
    }
    intPart = kept.left(kept.size() - decDigits);
    frac = kept.right(decDigits);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    // When the mask has no '0' before the point, a zero integer part is dropped: 0.5 with mask
    // ".00" gives ".50".
    if (intDigits == 0 && intPart == QLatin1String("0"))
        intPart.clear();
    // This only pads: an integer part wider than the mask stays whole, e.g. 123 with "0" gives
    // "123".
    intPart = intPart.rightJustified(intDigits, QLatin1Char('0'));
    // A value that rounds to zero gets no minus: -0.001 with "0.00" gives "0.00".
    const bool zero = !kept.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString text = (value < 0 && !zero ? QStringLiteral("-") : QString()) + intPart;
    if (decDigits > 0)
        text += QLatin1Char('.') + frac;
    return text;
}

} // namespace

void showBackofficeError(const QString& text) {
    showMessage(text, kBackofficeErrorTitle, MsgIcon::Critical);
}

// Logs the failed connection unless a call frame has just done so, then clears the flag for the
// next call.
void showConnectionError() {
    if (!s_connessioneRegistrata)
        logConnessioneFallita();
    s_connessioneRegistrata = false;
    showBackofficeError(QStringLiteral("Errore Connessione SOCKET"));
}

// Shows e.g. "57 - Errore di I/O sul dispositivo: ..." in the back-office box.
void showUnexpectedError(const VelmaroError& error) {
    showBackofficeError(QString::number(error.number()) + QStringLiteral(" - ") + error.description());
}

InlineReply runInlineCall(const InlineCall& call) {
    InlineReply reply;
    BusyCursor busy;
    // The caller's message is used when it has one; otherwise e.g. "ERRORE PROGRAMMA COBOL
    // FUNZIONE 'KORVEN'".
    const QString runFailure =
        call.runFailureMessage.isEmpty()
            ? QStringLiteral("ERRORE PROGRAMMA COBOL FUNZIONE '") + call.function + QLatin1Char('\'')
            : call.runFailureMessage;
    // Unchecked parameters never reach the socket: they are logged without their values, shown as
    // a run failure and marked kSockLineRefused.
    if (!call.parametersChecked) {
        logRefusal(call.program, call.function);
        showBackofficeError(runFailure);
        reply.outcome = InlineReply::Outcome::RunFailed;
        reply.errSocket = kSockLineRefused;
        return reply;
    }
    // Cleared before connecting, so that only this call's failure counts for showConnectionError.
    s_connessioneRegistrata = false;
    logLine(call.logText);

    CSOCKET sock;
    sock.Connect(gBackofficeSettings.host, gBackofficeSettings.port);
    if (sock.ERRSOCKET != 0) {
        // A failed connection is logged only when the call logged its command, and it is shown by
        // no one here: the caller decides.
        if (!call.logText.isEmpty())
            logConnessioneFallita();
        reply.outcome = InlineReply::Outcome::ConnectFailed;
        reply.errSocket = sock.ERRSOCKET;
        return reply;
    }
    // A failed run shows its message and keeps the socket's error code for the caller.
    if (!sock.SENDCOBRUN(call.program, call.parameters)) {
        reply.errSocket = sock.ERRSOCKET;
        showBackofficeError(runFailure);
        sock.Disconnect();
        reply.outcome = InlineReply::Outcome::RunFailed;
        return reply;
    }
    sock.Disconnect();
    reply.outcome = InlineReply::Outcome::Replied;
    // The reply lines are read from sock after Disconnect.
    reply.lines = replyLines(sock);
    return reply;
}

std::optional<QStringList> runInquiry(const InlineCall& call, qsizetype minLines, qsizetype maxLines) {
    const InlineReply reply = runInlineCall(call);
    // A failed call has already shown its message, except for a connection failure, which stays
    // silent here as well.
    if (reply.outcome != InlineReply::Outcome::Replied)
        return std::nullopt;
    // A reply with too few or too many lines counts as a program error.
    if (reply.lines.size() < minLines || reply.lines.size() > maxLines) {
        showBackofficeError(QStringLiteral("ERRORE COBOL"));
        return std::nullopt;
    }
    return reply.lines;
}

QStringList leggiDalGestionale(const InlineCall& call, qsizetype minLines, qsizetype maxLines) {
    const InlineReply reply = runInlineCall(call);
    switch (reply.outcome) {
    // The only outcome that throws with no message shown; kErroreGestionaleIrraggiungibile lets
    // the caller tell it apart.
    case InlineReply::Outcome::ConnectFailed:
        throw VelmaroError(kErroreGestionaleIrraggiungibile, QStringLiteral("Errore Connessione SOCKET ") +
                                                                 gBackofficeSettings.host + QLatin1Char(':') +
                                                                 QString::number(gBackofficeSettings.port));
    // kErroreGiaSegnalato marks that runInlineCall has already shown the message.
    case InlineReply::Outcome::RunFailed:
        throw VelmaroError(kErroreGiaSegnalato, call.program + QStringLiteral(" non eseguito"));
    case InlineReply::Outcome::Replied:
        break;
    }
    // The same line-count rule as runInquiry, but the failure is thrown.
    if (reply.lines.size() < minLines || reply.lines.size() > maxLines) {
        showBackofficeError(QStringLiteral("ERRORE COBOL"));
        throw VelmaroError(kErroreGiaSegnalato, call.program + QStringLiteral(": risposta di ") +
                                                    QString::number(reply.lines.size()) +
                                                    QStringLiteral(" righe"));
    }
    return reply.lines;
}

bool runTransferFileCall(const TransferFileCall& call) {
    bool result = false;
    BusyCursor busy;
    const QString localPath = transferFolder() + QLatin1Char('/') + call.fileName;
    const QString serverPath = QStringLiteral("/usr/tmp/") + call.fileName;
    bool fileTouched = false;
    std::unique_ptr<CSOCKET> sock;
    // Reset first, so it is true only for a run whose answer this call lost.
    if (call.answerLost)
        *call.answerLost = false;
    try {
        // Refused before any file is written: unchecked parameters, or a file name isPlainFileName
        // rejects. sock and fileTouched stay unset, so the cleanup below does nothing.
        if (!call.parametersChecked || !isPlainFileName(call.fileName)) {
            logRefusal(call.program, functionOf(call.parameters));
            showIfAny(call.runFailureMessage);
            showIfAny(call.notUpdatedMessage);
            return false;
        }
        // Set before the write, so a half-written file from a failed write is removed too.
        fileTouched = true;
        writeTransferFile(localPath, call.line1, call.line2, call.replaceLineBreaks);
        // BeforeConnect logs the command even if the server then cannot be reached; AfterUpload
        // logs it only once the file is on the server.
        if (call.logAt == TransferFileCall::LogAt::BeforeConnect)
            logLine(call.logText);

        sock = std::make_unique<CSOCKET>();
        s_connessioneRegistrata = false;
        sock->Connect(gBackofficeSettings.host, gBackofficeSettings.port);
        // A failed connection is silent unless reportConnectFailure is set; the result stays false
        // either way.
        if (sock->ERRSOCKET != 0) {
            if (call.logAt == TransferFileCall::LogAt::BeforeConnect && !call.logText.isEmpty())
                logConnessioneFallita();
            if (call.reportConnectFailure) {
                showConnectionError();
                showIfAny(call.notUpdatedMessage);
            }
        } else if (!sock->SNDFILE(localPath, serverPath, true)) {
            showIfAny(call.uploadFailureMessage);
            showIfAny(call.notUpdatedMessage);
        } else {
            if (call.logAt == TransferFileCall::LogAt::AfterUpload)
                logLine(call.logText);
            // When the caller asks about a lost answer, a run failure other than a refused line
            // only sets the flag and shows nothing; otherwise the messages are shown.
            if (!sock->SENDCOBRUN(call.program, call.parameters)) {
                if (call.answerLost && sock->ERRSOCKET != kSockLineRefused) {
                    *call.answerLost = true;
                } else {
                    showIfAny(call.runFailureMessage);
                    showIfAny(call.notUpdatedMessage);
                }
            } else {
                sock->Disconnect();
                const QStringList lines = replyLines(*sock);
                // A caller's judge decides; without one, only an empty reply means accepted, and
                // the first line of any other reply is shown.
                if (call.judgeReply) {
                    result = call.judgeReply(lines);
                } else if (lines.isEmpty()) {
                    result = true;
                } else {
                    showBackofficeError(QStringLiteral("Errore Cobol ") + lines.first());
                    showIfAny(call.notUpdatedMessage);
                }
            }
        }
    } catch (const VelmaroError& e) {
        showUnexpectedError(e);
        result = false;
    } catch (const std::exception& e) {
        showUnexpectedError(VelmaroError(0, QString::fromLocal8Bit(e.what())));
        result = false;
    }
    // Also after an unexpected error: the channel is closed and no record file
    // is left behind in the transfer folder.
    if (sock)
        sock->Disconnect();
    // Removed on every path once the write was attempted, success included.
    if (fileTouched)
        QFile::remove(localPath);
    return result;
}

bool runFilelessCommand(const FilelessCommand& command) {
    BusyCursor busy;
    CSOCKET sock;
    // Until an answer is read whole, the back office may have done it.
    EsitoComando esito = EsitoComando::Interrotto;
    // Reset so that connectFailed is true only when this call could not connect.
    if (command.connectFailed)
        *command.connectFailed = false;
    try {
        // Refused before connecting: outcome Rifiutato, and false is returned before the final
        // bookkeeping.
        if (!command.parametersChecked) {
            logRefusal(command.program, functionOf(command.parameters));
            showBackofficeError(QStringLiteral("Errore Cobol"));
            showIfAny(command.notDeletedMessage);
            if (command.esito)
                *command.esito = EsitoComando::Rifiutato;
            return false;
        }
        if (command.logAt == FilelessCommand::LogAt::BeforeConnect)
            logLine(command.logText);
        s_connessioneRegistrata = false;
        sock.Connect(gBackofficeSettings.host, gBackofficeSettings.port);
        // Written before the outcome is known, so the caller learns about the connection even if a
        // later step throws.
        if (command.connectFailed)
            *command.connectFailed = sock.ERRSOCKET != 0;
        if (sock.ERRSOCKET != 0) {
            if (command.logAt == FilelessCommand::LogAt::BeforeConnect && !command.logText.isEmpty())
                logConnessioneFallita();
            // An unreachable server is silent here; the caller tells it.
            esito = EsitoComando::Irraggiungibile;
        } else {
            if (command.logAt == FilelessCommand::LogAt::AfterConnect)
                logLine(command.logText);
            if (!sock.SENDCOBRUN(command.program, command.parameters)) {
                // A line the channel refuses never leaves the program.
                if (sock.ERRSOCKET == kSockLineRefused)
                    esito = EsitoComando::Rifiutato;
                // Any other send failure leaves the outcome Interrotto, as the command may have
                // run; a message is shown in both cases.
                showBackofficeError(QStringLiteral("Errore Cobol"));
                showIfAny(command.notDeletedMessage);
            } else {
                sock.Disconnect();
                const QStringList lines = replyLines(sock);
                // Only a reply of exactly one line is judged, and on its trimmed text.
                const QString line = lines.size() == 1 ? lines.first().trimmed() : QString();
                if (lines.size() == 1 && line == command.confirmation) {
                    esito = EsitoComando::Confermato;
                } else if (lines.size() == 1 && !command.absentReply.isEmpty() &&
                           line == command.absentReply) {
                    // absentReply counts only when the command sets one; an empty one never
                    // matches.
                    esito = EsitoComando::Assente;
                } else if (lines.size() == 1) {
                    esito = EsitoComando::Rifiutato;
                    showBackofficeError(QStringLiteral("Errore Cobol ") + lines.first());
                    showIfAny(command.notDeletedMessage);
                } else {
                    // No line, or several lines, leave the outcome Interrotto.
                    showBackofficeError(QStringLiteral("Errore Cobol: non specificato. "));
                    showIfAny(command.notDeletedMessage);
                }
            }
        }
    } catch (const VelmaroError& e) {
        showUnexpectedError(e);
        esito = EsitoComando::Interrotto;
    }
    sock.Disconnect();
    if (command.esito)
        *command.esito = esito;
    // The outcome goes to the caller's esito before gestionaleFatto turns it into the boolean.
    return gestionaleFatto(esito);
}

QString transferFolder() {
    return hostInfo().programFolder() + QStringLiteral("/trasferimento");
}

void writeTransferFile(const QString& path, const QString& line1, const std::optional<QString>& line2,
                       bool replaceLineBreaks) {
    // A record line longer than kMaxRigaRecord throws error 6 before anything is written.
    if (line1.size() > kMaxRigaRecord)
        throw VelmaroError(6, QStringLiteral("Overflow"));
    QString record = line1;
    // Line breaks in line1 become blanks so the record stays one line; line2 is never changed.
    if (replaceLineBreaks) {
        record.replace(QLatin1Char('\r'), QLatin1Char(' '));
        record.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    // Each line is encoded as CP1252 and ends with CR LF.
    QByteArray bytes = toCp1252(record) + "\r\n";
    if (line2)
        bytes += toCp1252(*line2) + "\r\n";
    // Each write failure gets its own error number: 75 when the file cannot be opened, 57 when it
    // cannot be written.
    switch (writeWholeFile(path, bytes)) {
    case FileWrite::Written:
        return;
    case FileWrite::NotOpened:
        throw VelmaroError(75, QStringLiteral("Errore di accesso al percorso/file: ") + path);
    case FileWrite::NotWritten:
        throw VelmaroError(57, QStringLiteral("Errore di I/O sul dispositivo: ") + path);
    }
}

QString formattaDecimaleVirgola(const QString& valore, const QString& maschera) {
    QString text;
    const QString value = valore.trimmed();
    if (!value.isEmpty()) {
        // Text that is not a number is left as it is, as the mask cannot apply.
        const std::optional<double> number = readRegional(value);
        text = number ? applyMask(*number, maschera) : value;
    }
    // An empty value shows the mask itself, e.g. "0.00" gives "0,00".
    if (text.isEmpty())
        text = maschera;
    // Every point becomes a comma, e.g. 3.1 with mask "000.00" gives "003.10", then "003,10".
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString testoScedulo(const QString& program, const QString& function, const QString& tail) {
    // E.g. "Scedulo Programma=TRB372.int Funzione=KORVEN Parametri=", followed by the project
    // number.
    return QStringLiteral("Scedulo Programma=") + program + QStringLiteral(" Funzione=") + function + tail;
}

QString valoreSeVuoto(const QString& valore, const QString& predefinito) {
    // Only blanks make a value empty: a line break in it stays, to become a
    // blank of its own in the record line like any other.
    for (const QChar c : valore) {
        if (c != QLatin1Char(' '))
            return valore;
    }
    // An empty value gets the default too.
    return predefinito;
}

bool isCode(const QString& text, int maxLength) {
    // 1 to maxLength ASCII letters or digits; the pattern is compiled only once.
    static const QRegularExpression re = wholePattern(QStringLiteral("[A-Za-z0-9]+"));
    return !text.isEmpty() && text.size() <= maxLength && matchesWhole(re, text);
}

bool isPlainFileName(const QString& text) {
    // A first character other than '.' rules out ".", ".." and names starting with a dot, and no
    // slash can appear at all.
    static const QRegularExpression re = wholePattern(QStringLiteral("[A-Za-z0-9_-][A-Za-z0-9_.-]*"));
    return matchesWhole(re, text);
}
