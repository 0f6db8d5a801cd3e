/*
 * Hands mail to external programs. The user's composer gets the subject, body and recipients as
 * arguments, and a sendmail-style command gets a whole RFC 5322 message on its standard input.
 * ProcessMailService::send first refuses any recipient that isPlainMailAddress rejects, then picks
 * the route by whether a command is given; outcomeOf turns a finished process into a MailResult.
 * composeRfc5322Message builds the text from headerSubject and quotedPrintableLine.
 */
#include "platform/mail.h"
#include "platform/seam.h"

#include "platform/hostinfo.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// What the program said first on its error output, for the failure box.
QString firstErrorLine(QProcess& process) {
    // Splits on runs of CR and LF and returns the first line that has text, trimmed; empty output
    // gives an empty string.
    const QString text = QString::fromLocal8Bit(process.readAllStandardError());
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    return QString();
}

MailResult outcomeOf(QProcess& process) {
    // A crash has no usable exit code, so it is reported as kMailErrNoAnswer; a nonzero exit code
    // becomes the failure number itself.
    if (process.exitStatus() == QProcess::CrashExit)
        return {kMailErrNoAnswer, firstErrorLine(process)};
    if (process.exitCode() != 0)
        return {process.exitCode(), firstErrorLine(process)};
    return {};
}

// RFC 2047 encoded words, never splitting a character.
QByteArray encodedWords(const QString& text) {
    // 52 characters of base64: with "Subject: " in front a line stays under 78.
    constexpr int kMaxBytesPerWord = 39;
    QList<QByteArray> words;
    QByteArray chunk;
    const auto flush = [&] {
        if (!chunk.isEmpty())
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        int len = 1;
        // A surrogate pair counts as one character, so its four UTF-8 bytes never straddle two
        // words; a lone surrogate is taken by itself.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            len = 2;
        const QByteArray bytes = text.mid(i, len).toUtf8();
        // Example: 13 three-byte characters fill 39 bytes, so the 14th starts a new word.
        if (chunk.size() + bytes.size() > kMaxBytesPerWord)
            flush();
        chunk += bytes;
        i += len - 1;
    }
    flush();
    // Words are joined by CR LF and a blank, which folds the header so that each continuation line
    // starts with whitespace.
    return words.join("\r\n ");
}

QByteArray headerSubject(const QString& subject) {
    const QString clean = mailHeaderSubject(subject);
    // Plain means at most 70 characters, all printable ASCII; an accented letter or a longer
    // subject sends it to encodedWords.
    bool plain = clean.size() <= 70;
    for (const QChar c : clean)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            plain = false;
    // A plain subject that looks like an encoded word is encoded too, so a
    // reader cannot mistake it for one.
    if (plain && !clean.contains(QLatin1String("=?")))
        return clean.toLatin1();
    return encodedWords(clean);
}

QByteArray quotedPrintableLine(const QByteArray& line) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    int length = 0;
    for (int i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line.at(i));
        const bool last = i == line.size() - 1;
        QByteArray token;
        // A blank or tab is kept literally only when it is not the line's last byte. The "=" sign
        // and every byte outside 33..126 become =XX, so the UTF-8 of "é" is written as =C3=A9.
        if ((b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last))
            token = QByteArray(1, static_cast<char>(b));
        else
            token = QByteArray("=") + hex[b >> 4] + hex[b & 0x0f];
        // A soft break, "=" then CR LF, goes in before any token that would take the line past 75
        // characters, so an =XX token is never split.
        if (length + token.size() > 75) {
            out += "=\r\n";
            length = 0;
        }
        out += token;
        length += static_cast<int>(token.size());
    }
    return out;
}

} // namespace

bool isPlainMailAddress(const QString& address) {
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')))
        return false;
    static const QString forbidden = QStringLiteral("\"'`<>(),;:\\[]");
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            forbidden.contains(c))
            return false;
    }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // The single "@" needs text on both sides: "a@b" passes, while "@b", "a@" and "a@b@c" do not.
    return at > 0 && at == address.lastIndexOf(QLatin1Char('@')) && at < address.size() - 1;
}

QString mailHeaderSubject(const QString& subject) {
    QString s = subject;
    const auto isBreak = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    // Breaks at the ends are dropped rather than made blanks, so "\r\nA\nB\r\n" becomes "A B" with
    // no blank at either end.
    while (!s.isEmpty() && isBreak(s.front()))
        s.remove(0, 1);
    while (!s.isEmpty() && isBreak(s.back()))
        s.chop(1);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    s.replace(lineBreak, QStringLiteral(" "));
    return s;
}

QByteArray composeRfc5322Message(const MailMessage& message, const QDateTime& date) {
    QByteArray out;
    out += "To: " + message.recipients.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    out += "Subject: " + headerSubject(message.subject) + "\r\n";
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n";
    out += "\r\n";
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // Every body line is ended with CR LF whatever its original line end; an empty body still
    // gives one empty line.
    const QStringList lines = message.body.split(lineBreak);
    for (const QString& line : lines)
        out += quotedPrintableLine(line.toUtf8()) + "\r\n";
    return out;
}

ProcessMailService::ProcessMailService(QString composer) : m_composer(std::move(composer)) {}

MailResult ProcessMailService::send(const MailMessage& message, const QStringList& command) {
    // Addresses become program arguments and header text: only plain ones pass.
    if (message.recipients.isEmpty())
        return {kMailErrBadAddress, kMailBadAddressText};
    for (const QString& address : message.recipients)
        if (!isPlainMailAddress(address))
            return {kMailErrBadAddress, kMailBadAddressText};

    if (command.isEmpty()) {
        const QStringList arguments =
            QStringList{QStringLiteral("--subject"), mailHeaderSubject(message.subject),
                        QStringLiteral("--body"), message.body} +
            message.recipients;
        // The composer lives on the heap because it may still be running when send returns; in
        // that case it deletes itself once it finishes.
        auto* composer = new QProcess;
        composer->start(m_composer, arguments);
        if (!composer->waitForStarted()) {
            delete composer;
            return {kMailErrCannotStart, kMailCannotStartText};
        }
        if (!composer->waitForFinished(composerWaitMs)) {
            // Some clients keep the launcher until their window closes: the
            // message is in front of the user, leave it running.
            QObject::connect(composer, &QProcess::finished, composer, &QObject::deleteLater);
            return {};
        }
        const MailResult result = outcomeOf(*composer);
        delete composer;
        return result;
    }

    QProcess process;
    process.start(command.first(), command.mid(1));
    if (!process.waitForStarted())
        return {kMailErrCannotStart, kMailCannotStartText};
    process.write(composeRfc5322Message(message, hostInfo().now()));
    // Closing the channel marks the end of input for a command that reads the message from
    // standard input.
    process.closeWriteChannel();
    if (!process.waitForFinished(commandTimeoutMs)) {
        // A command still running after commandTimeoutMs is killed and waited for, so that its
        // error output can be read; when it said nothing the description is "Timeout".
        process.kill();
        process.waitForFinished();
        const QString said = firstErrorLine(process);
        return {kMailErrNoAnswer, said.isEmpty() ? QStringLiteral("Timeout") : said};
    }
    return outcomeOf(process);
}

MailService& mailService() {
    return Seam<MailService, ProcessMailService>::current();
}

void setMailService(MailService* service) {
    Seam<MailService, ProcessMailService>::setOverride(service);
}
