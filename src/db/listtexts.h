#pragma once

#include "db/recordset.h"

#include <QDate>
#include <QString>
#include <QVector>

// How the loaders turn database values into cell texts.

// A date in the workstation's short-date form; "" for null or a non-date.
QString listDateText(const Field& field);

// The same for a whole fill: the workstation's pattern is asked and read once,
// then each date is written without the general formatter (which parses the
// pattern on every call).
class ListDates {
  public:
    ListDates();
    QString text(const Field& field) const;
    QString text(const QDate& date) const;
    QString text(int year, int month, int day) const;

  private:
    enum class Part { Day, Day2, Month, Month2, Year2, Year4, Literal };
    struct Piece {
        Part part;
        QChar literal;
    };
    QString m_pattern;
    QVector<Piece> m_pieces; // empty: the pattern needs the general formatter
};

// The value trimmed; "" for null.
QString listTrimmedText(const Field& field);
// The number with at least n digits (Format "00000" for n = 5): 42 gives 00042.
QString zeroPadded(qint64 number, int digits = 1);
// The position of a result column, found once per fill; throws VelmaroError
// when the result has no such column.
int fieldColumn(const RecordSet& rs, const QString& name);
