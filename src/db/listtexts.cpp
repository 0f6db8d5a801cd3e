/*
 * Turns database fields into cell texts: dates in the workstation's short-date pattern, trimmed
 * texts, zero-padded numbers, and result column positions by name. ListDates splits the pattern
 * into pieces once in its constructor, then writes each date from those pieces, handing any
 * pattern or date it cannot write itself to QDate::toString.
 */
#include "db/listtexts.h"

#include "common/error.h"
#include "platform/hostinfo.h"

ListDates::ListDates() : m_pattern(hostInfo().shortDatePattern()) {
    // d, dd, M, MM, yy, yyyy and other characters taken as they are; any
    // other letter (month names, quotes...) leaves it to QDate::toString.
    for (qsizetype i = 0; i < m_pattern.size();) {
        const QChar c = m_pattern.at(i);
        qsizetype n = 1;
        while (i + n < m_pattern.size() && m_pattern.at(i + n) == c)
            ++n;
        Part part = Part::Literal;
        if (c == QLatin1Char('d') && n <= 2)
            part = n == 1 ? Part::Day : Part::Day2;
        else if (c == QLatin1Char('M') && n <= 2)
            part = n == 1 ? Part::Month : Part::Month2;
        else if (c == QLatin1Char('y') && (n == 2 || n == 4))
            part = n == 2 ? Part::Year2 : Part::Year4;
        else if (c.isLetter() || c == QLatin1Char('\'') || c == QLatin1Char('\\')) {
            // Runs such as ddd, MMM or yyy, any other letter, quotes and backslashes empty the
            // pieces, which sends every later call to QDate::toString.
            m_pieces.clear();
            return;
        }
        if (part == Part::Literal) {
            // A literal run is stored one piece per character, so "--" writes two dashes.
            for (qsizetype k = 0; k < n; ++k)
                m_pieces.append({Part::Literal, c});
        } else {
            m_pieces.append({part, QChar()});
        }
        i += n;
    }
}

QString ListDates::text(const QDate& date) const {
    if (!date.isValid())
        return QString();
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    return text(y, m, d);
}

QString ListDates::text(int year, int month, int day) const {
    // Years outside 1000..9999 and impossible dates also go to the general formatter, so Year4
    // always has four digits to write.
    if (m_pieces.isEmpty() || year < 1000 || year > 9999 || !QDate::isValid(year, month, day))
        return QDate(year, month, day).toString(m_pattern);
    QChar out[32];
    int n = 0;
    const auto two = [&](int v) {
        out[n++] = QLatin1Char(char('0' + v / 10));
        out[n++] = QLatin1Char(char('0' + v % 10));
    };
    const auto one = [&](int v) {
        if (v >= 10)
            out[n++] = QLatin1Char(char('0' + v / 10));
        out[n++] = QLatin1Char(char('0' + v % 10));
    };
    // For d/MM/yyyy and year 2024, month 3, day 5 the pieces write 5, /, 03, /, 20, 24, giving
    // 5/03/2024.
    for (const Piece& p : m_pieces) {
        // Each piece writes at most four characters, so stopping once more than 24 are written
        // keeps the 32-slot buffer from overflowing.
        if (n > 24)
            return QDate(year, month, day).toString(m_pattern);
        switch (p.part) {
        case Part::Day:
            one(day);
            break;
        case Part::Day2:
            two(day);
            break;
        case Part::Month:
            one(month);
            break;
        case Part::Month2:
            two(month);
            break;
        case Part::Year2:
            two(year % 100);
            break;
        case Part::Year4:
            two(year / 100);
            two(year % 100);
            break;
        case Part::Literal:
            out[n++] = p.literal;
            break;
        }
    }
    return QString(out, n);
}

QString ListDates::text(const Field& field) const {
    if (field.isNull())
        return QString();
    if (field.type() == FieldType::DateTime)
        return text(field.toDateTime().date());
    int y = 0, m = 0, d = 0;
    // Other field types are read through toYmd; a field it cannot read as a date gives "" rather
    // than an error.
    return field.toYmd(&y, &m, &d) ? text(y, m, d) : QString();
}

QString listDateText(const Field& field) {
    // Builds a new ListDates, and so asks for the pattern again, on every call.
    return ListDates().text(field);
}

QString listTrimmedText(const Field& field) {
    return field.isNull() ? QString() : field.toString().trimmed();
}

QString zeroPadded(qint64 number, int digits) {
    // Written digit by digit: fills write one or two numbers per row.
    QChar reversed[24];
    int n = 0;
    // The magnitude is taken in unsigned arithmetic so the smallest qint64 does not overflow when
    // negated.
    quint64 a = number < 0 ? 0 - static_cast<quint64>(number) : static_cast<quint64>(number);
    do {
        reversed[n++] = QLatin1Char(char('0' + a % 10));
        a /= 10;
    } while (a > 0);
    // Padding counts digits only and stops at 20; the minus is added after it, so -7 with 3 digits
    // gives -007 and 42 with 5 gives 00042.
    while (n < digits && n < 20)
        reversed[n++] = QLatin1Char('0');
    if (number < 0)
        reversed[n++] = QLatin1Char('-');
    QString text(n, Qt::Uninitialized);
    QChar* out = text.data();
    for (int k = 0; k < n; ++k)
        out[k] = reversed[n - 1 - k];
    return text;
}

int fieldColumn(const RecordSet& rs, const QString& name) {
    const QStringList& names = rs.fieldNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw VelmaroError(3265, QStringLiteral("Item cannot be found in the collection corresponding to the "
                                            "requested name or ordinal: ") +
                                 name);
}
