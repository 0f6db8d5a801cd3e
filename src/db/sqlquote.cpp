/*
 * Escapes text for single-quoted string literals and checks that texts are plain numbers before
 * they are written bare. sqlQuoteString wraps the output of sqlEscapeString in quotes, and
 * requireSqlInteger builds on isSqlInteger but throws where it returns false.
 */
#include "db/sqlquote.h"

#include "common/textchecks.h"

#include "common/error.h"

QString sqlEscapeString(const QString& text) {
    // One pass from left to right gives the same result as replacing each
    // character in turn with the backslash first: nothing added is rescanned.
    QString out;
    // The 8 extra characters leave room for a few escapes before the string has to grow.
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\'':
            out += QLatin1String("\\'");
            break;
        case '`':
            out += QLatin1String("\\`");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString sqlQuoteString(const QString& text) {
    return QLatin1Char('\'') + sqlEscapeString(text) + QLatin1Char('\'');
}

bool isSqlInteger(const QString& text) {
    return isWholeNumber(text, Sign::Allowed);
}

// Accepts an optional sign, digits and at most one point anywhere, with at least one digit: "-.5"
// and "5." pass, while "", "+", "." and "1e3" fail.
bool isSqlNumber(const QString& text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

QString requireSqlInteger(const QString& text, const QString& what) {
    if (!isSqlInteger(text))
        throw VelmaroError(
            kErrTypeMismatch,
            QStringLiteral("Tipo non corrispondente: %1 non è un numero intero ('%2')").arg(what, text));
    return text;
}
