#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

// The kind of a result column, as far as callers care.
enum class FieldType { Text, Integer, Decimal, Float, Date, DateTime, Time, Binary };

// One value of the current row.
class Field {
  public:
    Field() = default;
    Field(const QByteArray* raw, FieldType type, QString name)
        : m_raw(raw), m_type(type), m_name(std::move(name)) {}

    const QString& name() const { return m_name; }
    FieldType type() const { return m_type; }
    bool isNull() const { return m_raw == nullptr; }
    // The value as text: "" for null; decimals keep their exact digits
    // ("1234.50"); dates as the server gives them ("yyyy-mm-dd").
    QString toString() const;
    qint64 toLongLong() const;
    int toInt() const { return static_cast<int>(toLongLong()); }
    double toDouble() const;
    // Invalid for null or for anything that is not a date.
    QDate toDate() const;
    // The year, month and day of a date value ("yyyy-mm-dd..."), without
    // making a QDate; false for null or anything else.
    bool toYmd(int* year, int* month, int* day) const;
    // The value's bytes as the server sent them (UTF-8 text, digits for
    // numbers); empty for null.
    QByteArrayView bytes() const { return m_raw ? QByteArrayView(*m_raw) : QByteArrayView(); }
    QDateTime toDateTime() const;
    // The value as a typed variant (null gives an invalid QVariant).
    QVariant value() const;

  private:
    const QByteArray* m_raw = nullptr;
    FieldType m_type = FieldType::Text;
    QString m_name;
};

// A result set fetched whole: the row count is known on opening, the cursor
// can go back to the first row, fields are found by name whatever their case.
class RecordSet {
  public:
    RecordSet() = default;

    int recordCount() const { return m_rows.size(); }
    bool eof() const { return m_pos >= m_rows.size(); }
    bool bof() const { return m_pos < 0 || m_rows.isEmpty(); }
    void moveFirst() { m_pos = 0; }
    void moveNext() {
        if (m_pos < m_rows.size())
            ++m_pos;
    }
    void moveLast() { m_pos = m_rows.isEmpty() ? 0 : m_rows.size() - 1; }
    int position() const { return m_pos; }

    int fieldCount() const { return m_names.size(); }
    const QStringList& fieldNames() const { return m_names; }
    bool hasField(const QString& name) const { return m_index.contains(name.toLower()); }
    // Field of the current row; throws VelmaroError for an unknown name or
    // when there is no current row.
    Field field(const QString& name) const;
    Field field(int column) const;
    Field operator[](const QString& name) const { return field(name); }

    void close() {
        m_rows.clear();
        m_pos = 0;
    }

    // Filled by the connection.
    void setColumns(const QStringList& names, const QVector<FieldType>& types);
    void appendRow(QVector<std::optional<QByteArray>> row) { m_rows.append(std::move(row)); }

  private:
    QStringList m_names;
    QVector<FieldType> m_types;
    QHash<QString, int> m_index;
    QVector<QVector<std::optional<QByteArray>>> m_rows;
    int m_pos = 0;
};
