/*
 * Field is a view on one cell of a RecordSet. It keeps a pointer to the cell's bytes and parses
 * them on demand into text, numbers, dates or a variant. A Field is therefore usable only while
 * its RecordSet still holds its rows, and close() clears them. setColumns builds a lowercase name
 * index, and both field() overloads resolve a column and then read the current row. Unknown
 * columns throw VelmaroError 3265 and a missing current row throws 3021.
 */
#include "db/recordset.h"

#include "common/error.h"

QString Field::toString() const {
    if (!m_raw)
        return QString();
    // Binary bytes are decoded as Latin-1 so that each byte maps to exactly one character; every
    // other type is read as UTF-8.
    if (m_type == FieldType::Binary)
        return QString::fromLatin1(*m_raw);
    return QString::fromUtf8(*m_raw);
}

qint64 Field::toLongLong() const {
    if (!m_raw)
        return 0;
    bool ok = false;
    const qint64 v = m_raw->trimmed().toLongLong(&ok);
    if (ok)
        return v;
    return static_cast<qint64>(toDouble());
}

double Field::toDouble() const {
    if (!m_raw)
        return 0.0;
    bool ok = false;
    const double v = m_raw->trimmed().toDouble(&ok);
    // A value that does not parse gives 0.0, which callers cannot tell apart from a stored zero.
    return ok ? v : 0.0;
}

bool Field::toYmd(int* year, int* month, int* day) const {
    // Checking for at least ten bytes makes indices 0 to 9 safe to read below.
    if (!m_raw || m_raw->size() < 10)
        return false;
    // "yyyy-mm-dd" read digit by digit: list fills read thousands of dates.
    const char* p = m_raw->constData();
    const auto digits = [p](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return -1;
            value = value * 10 + (p[i] - '0');
        }
        return value;
    };
    // Only the separators and digits are checked, not the ranges: "yyyy-13-40" still gives true
    // here with month 13 and day 40.
    if (p[4] != '-' || p[7] != '-')
        return false;
    *year = digits(0, 4);
    *month = digits(5, 2);
    *day = digits(8, 2);
    // The digits lambda returns -1 for any non-digit, so a single bad character makes the result
    // false.
    return *year >= 0 && *month >= 0 && *day >= 0;
}

QDate Field::toDate() const {
    int y = 0, m = 0, d = 0;
    // QDate itself rejects numbers out of range, so a month of 13 passes toYmd but still ends as
    // an invalid date.
    return toYmd(&y, &m, &d) ? QDate(y, m, d) : QDate();
}

QDateTime Field::toDateTime() const {
    if (!m_raw)
        return QDateTime();
    const QString s = QString::fromLatin1(*m_raw);
    // The first 19 characters "yyyy-MM-dd HH:mm:ss" are used, so any fractional seconds are cut
    // off; a shorter value is read as a date at midnight.
    if (s.size() >= 19)
        return QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDate d = toDate();
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QVariant Field::value() const {
    if (!m_raw)
        return QVariant();
    // Decimal, Time and Text fall through to text, so a decimal keeps its exact digits instead of
    // becoming a double.
    switch (m_type) {
    case FieldType::Integer:
        return QVariant(toLongLong());
    case FieldType::Float:
        return QVariant(toDouble());
    case FieldType::Date:
        return QVariant(toDate());
    case FieldType::DateTime:
        return QVariant(toDateTime());
    case FieldType::Binary:
        return QVariant(*m_raw);
    case FieldType::Decimal:
    case FieldType::Time:
    case FieldType::Text:
        break;
    }
    return QVariant(toString());
}

void RecordSet::setColumns(const QStringList& names, const QVector<FieldType>& types) {
    m_names = names;
    m_types = types;
    m_index.clear();
    // Keys are lowercased here and in hasField and field, so lookups by name ignore case.
    for (int i = 0; i < names.size(); ++i) {
        const QString key = names.at(i).toLower();
        // With two columns of one name the first wins, as by-name lookup did.
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}

Field RecordSet::field(const QString& name) const {
    const auto it = m_index.constFind(name.toLower());
    if (it == m_index.constEnd())
        throw VelmaroError(3265, QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                "requested name or ordinal: %1")
                                     .arg(name));
    return field(it.value());
}

Field RecordSet::field(int column) const {
    if (column < 0 || column >= m_names.size())
        throw VelmaroError(3265, QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                "requested name or ordinal: %1")
                                     .arg(column));
    // The position is out of range on an empty set or after moveNext has gone past the last row.
    if (m_pos < 0 || m_pos >= m_rows.size())
        throw VelmaroError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                                "deleted. Requested operation requires a current record."));
    const auto& cell = m_rows.at(m_pos).at(column);
    // The Field borrows a pointer into m_rows; an empty optional (SQL null) becomes a null
    // pointer, which isNull reports.
    return Field(cell ? &*cell : nullptr, m_types.at(column), m_names.at(column));
}
