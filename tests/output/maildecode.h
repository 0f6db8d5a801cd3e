/*
 * Turns a raw message written by the mail transport back into headers and a body for the tests to
 * compare. parseMail cuts the text at the first blank line, joins folded header lines, decodes
 * UTF-8 base64 encoded words in each value, and decodes the body as quoted-printable UTF-8.
 * decodeEncodedWords and decodeQuotedPrintable are the two steps it uses.
 */
#pragma once

// Reading back the RFC 5322 messages the mail transport writes.

#include <QByteArray>
#include <QMap>
#include <QRegularExpression>
#include <QString>

struct ParsedMail {
    QMap<QString, QString> headers; // unfolded, encoded words decoded
    QString body;                   // quoted-printable decoded, UTF-8
    QByteArray raw;
};

inline QString decodeEncodedWords(const QString& value) {
    // Only UTF-8 words in base64 form are matched; any other encoded word is left as plain text.
    static const QRegularExpression word(R"(=\?UTF-8\?B\?([^?]*)\?=)");
    QString out;
    qsizetype last = 0;
    bool previousWasWord = false;
    auto it = word.globalMatch(value);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString between = value.mid(last, m.capturedStart() - last);
        // Blanks between two encoded words are not part of the text.
        if (!(previousWasWord && between.trimmed().isEmpty()))
            out += between;
        out += QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1()));
        last = m.capturedEnd();
        previousWasWord = true;
    }
    out += value.mid(last);
    return out;
}

// "=XY" becomes the byte with hex value XY, and "=" followed by CR LF is dropped as a soft break,
// which puts the cut lines back together.
inline QByteArray decodeQuotedPrintable(const QByteArray& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != '=') {
            out += text.at(i);
        } else if (text.mid(i + 1, 2) == "\r\n") {
            i += 2; // soft line break
        } else {
            out += static_cast<char>(text.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
    }
    return out;
}

inline ParsedMail parseMail(const QByteArray& raw) {
    ParsedMail mail;
    mail.raw = raw;
    const qsizetype split = raw.indexOf("\r\n\r\n");
    QString headerText = QString::fromLatin1(raw.left(split));
    // A CR LF followed by a blank is a folded line, so it is joined back into one line before the
    // header is split into lines.
    headerText.replace(QStringLiteral("\r\n "), QStringLiteral(" "));
    for (const QString& line : headerText.split(QStringLiteral("\r\n"))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // The value starts two characters after the colon, which takes for granted one blank after
        // the colon, as the transport writes it.
        mail.headers.insert(line.left(colon), decodeEncodedWords(line.mid(colon + 2)));
    }
    mail.body = QString::fromUtf8(decodeQuotedPrintable(raw.mid(split + 4)));
    return mail;
}
