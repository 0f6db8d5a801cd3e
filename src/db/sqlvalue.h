#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <variant>

// A value bound to a statement parameter: passed to the server as a plain
// value, never spliced into the statement text.
class SqlValue {
  public:
    enum class Kind { Null, Text, Int, Decimal, Date, DateTime };

    SqlValue() = default;
    static SqlValue null() { return SqlValue(); }
    static SqlValue text(const QString& v) { return SqlValue(Kind::Text, v); }
    static SqlValue integer(qint32 v) { return SqlValue(Kind::Int, v); }
    // A decimal given as text with a point ("1234.50"): crosses unchanged, no
    // binary floating point on the way.
    static SqlValue decimal(const QString& v) { return SqlValue(Kind::Decimal, v); }
    static SqlValue date(const QDate& v) { return v.isValid() ? SqlValue(Kind::Date, v) : SqlValue(); }
    static SqlValue dateTime(const QDateTime& v) {
        return v.isValid() ? SqlValue(Kind::DateTime, v) : SqlValue();
    }

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    QString toText() const;
    qint32 toInt() const { return m_kind == Kind::Int ? std::get<qint32>(m_value) : 0; }

  private:
    template <typename T> SqlValue(Kind k, T v) : m_kind(k), m_value(std::move(v)) {}
    Kind m_kind = Kind::Null;
    std::variant<std::monostate, QString, qint32, QDate, QDateTime> m_value;
};
