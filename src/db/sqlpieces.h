#pragma once

#include <QString>
#include <initializer_list>
#include <optional>

// The SET lists of the statement builders: each builder is its list of
// columns, and setList joins them.
namespace sqlpieces {

struct Col {
    enum Kind {
        Text,        // col='<escaped text>'<end>
        Number,      // col=<number with the comma turned into a point><end>; must be a number
        Date,        // col='yyyy-mm-dd'<end> from a dd/mm/yyyy text; must be a date
        RecordNumber // col=<value><end>, bare and unchanged; must be a whole number
    };
    Kind kind;
    QString name;
    QString value;
    QString end;
    // What follows "col=" when the value is exactly the empty text ("Null,");
    // none: the column is left out.
    std::optional<QString> whenEmpty;
};

// The pieces of the columns, in order. Throws VelmaroError(kErrTypeMismatch)
// for a value that is not of its column's kind.
QString setList(std::initializer_list<Col> columns);

// dd/mm/yyyy -> yyyy-mm-dd; throws VelmaroError(kErrTypeMismatch) for anything else.
QString isoDate(const QString& value, const QString& what);
// "1500,50" -> "1500.50"; throws when the result is not wholly a number.
QString sqlNumber(const QString& value, const QString& what);
// "00:15" (hours and minutes, seconds optional) -> "00:15:00"; throws otherwise.
QString duration(const QString& value, const QString& what);

} // namespace sqlpieces
