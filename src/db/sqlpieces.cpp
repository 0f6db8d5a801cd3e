/*
 * Checks and converts the values that statement builders write into SET lists, and joins a list of
 * Col entries into one text. Each converter either returns the value in the form the statement
 * needs or throws VelmaroError(kErrTypeMismatch) through refuse, naming the column and the form
 * expected.
 */
#include "db/sqlpieces.h"

#include "common/error.h"
#include "db/sqlquote.h"

#include <QDate>
#include <QStringList>

namespace sqlpieces {

namespace {
[[noreturn]] void refuse(const QString& what, const QString& value, const QString& expected) {
    throw VelmaroError(
        kErrTypeMismatch,
        QStringLiteral("Tipo non corrispondente: %1 non è %2 ('%3')").arg(what, expected, value));
}
} // namespace

QString isoDate(const QString& value, const QString& what) {
    // The format takes one- or two-digit day and month and a four-digit year; any other text, or a
    // day the month does not have, gives an invalid QDate and is refused.
    const QDate d = QDate::fromString(value, QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        refuse(what, value, QStringLiteral("una data gg/mm/aaaa"));
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString sqlNumber(const QString& value, const QString& what) {
    QString n = value;
    // A decimal comma becomes a point before the check, so "1500,50" passes as 1500.50; a text
    // with both a comma and a point ends with two points and is refused.
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!isSqlNumber(n))
        refuse(what, value, QStringLiteral("un numero"));
    return n;
}

QString duration(const QString& value, const QString& what) {
    const QStringList parts = value.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        refuse(what, value, QStringLiteral("una durata hh:mm"));
    QStringList out;
    for (int i = 0; i < 3; ++i) {
        const QString p = i < parts.size() ? parts[i].trimmed() : QStringLiteral("0");
        bool ok = false;
        const int n = p.toInt(&ok);
        // Hours may be 0 to 99, minutes and seconds 0 to 59, each part a whole number after
        // trimming; a missing seconds part counts as 0. Example: "2:30" gives "02:30:00", "1:75"
        // throws.
        if (!ok || !isSqlInteger(p) || n < 0 || (i > 0 && n > 59) || n > 99)
            refuse(what, value, QStringLiteral("una durata hh:mm"));
        out << QString::number(n).rightJustified(2, QLatin1Char('0'));
    }
    return out.join(QLatin1Char(':'));
}

QString setList(std::initializer_list<Col> columns) {
    QString out;
    for (const Col& c : columns) {
        // An empty value is never checked, so no converter throws for it: it becomes whenEmpty or
        // drops out of the list.
        if (c.value.isEmpty()) {
            if (c.whenEmpty)
                out += c.name + QLatin1Char('=') + *c.whenEmpty;
            continue;
        }
        switch (c.kind) {
        case Col::Text:
            out += c.name + QStringLiteral("='") + sqlEscapeString(c.value) + QLatin1Char('\'') + c.end;
            break;
        case Col::Number:
            out += c.name + QLatin1Char('=') + sqlNumber(c.value, c.name) + c.end;
            break;
        case Col::Date:
            out += c.name + QStringLiteral("='") + isoDate(c.value, c.name) + QLatin1Char('\'') + c.end;
            break;
        case Col::RecordNumber:
            out += c.name + QLatin1Char('=') + requireSqlInteger(c.value, c.name) + c.end;
            break;
        }
    }
    return out;
}

} // namespace sqlpieces
