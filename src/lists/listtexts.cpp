/*
 * Turns database fields into the texts the list loaders put in cells, and finds result columns by
 * name. Null fields give empty text. fieldColumn compares names without regard to case and throws
 * VelmaroError 3265 when no column matches.
 */
#include "lists/listtexts.h"

#include "common/error.h"
#include "platform/hostinfo.h"

QString listDateText(const Field& field) {
    if (field.isNull())
        return QString();
    const QDate date = field.type() == FieldType::DateTime ? field.toDateTime().date() : field.toDate();
    if (!date.isValid())
        return QString();
    return date.toString(hostInfo().shortDatePattern());
}

QString listTrimmedText(const Field& field) {
    return field.isNull() ? QString() : field.toString().trimmed();
}

// The sign goes before the padding: -42 with 5 digits gives -00042, not 000-42.
QString zeroPadded(qint64 number, int digits) {
    const QString text =
        QString::number(number < 0 ? -number : number).rightJustified(digits, QLatin1Char('0'));
    return number < 0 ? QLatin1Char('-') + text : text;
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
