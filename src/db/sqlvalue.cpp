/*
 * Turns a bound value back into text: Null gives an empty string, text and decimals come back as
 * stored, and dates appear in ISO form.
 */
#include "db/sqlvalue.h"

QString SqlValue::toText() const {
    switch (m_kind) {
    case Kind::Null:
        return QString();
    case Kind::Text:
    case Kind::Decimal:
        return std::get<QString>(m_value);
    case Kind::Int:
        return QString::number(std::get<qint32>(m_value));
    case Kind::Date:
        return std::get<QDate>(m_value).toString(QStringLiteral("yyyy-MM-dd"));
    case Kind::DateTime:
        return std::get<QDateTime>(m_value).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return QString();
}
