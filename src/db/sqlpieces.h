#pragma once

#include <QString>

// Pieces of the SET lists the statement builders join. Each returns the piece
// for a given value, or emptyPiece when the value is exactly the empty text.
namespace sqlpieces {

// col='<escaped text>'<end>
QString text(const QString& col, const QString& value, const QString& end, const QString& emptyPiece);
// col=<number with the comma turned into a point><end>; the value must be a number.
QString number(const QString& col, const QString& value, const QString& end, const QString& emptyPiece);
// col='yyyy-mm-dd'<end> from a dd/mm/yyyy text; the value must be a date.
QString date(const QString& col, const QString& value, const QString& end, const QString& emptyPiece);
// col=<value><end>: a record number, bare and unchanged; must be a whole number.
QString recordNumber(const QString& col, const QString& value, const QString& end, const QString& emptyPiece);

// dd/mm/yyyy -> yyyy-mm-dd; throws VelmaroError(kErrTypeMismatch) for anything else.
QString isoDate(const QString& value, const QString& what);
// "1500,50" -> "1500.50"; throws when the result is not wholly a number.
QString sqlNumber(const QString& value, const QString& what);
// "00:15" (hours and minutes, seconds optional) -> "00:15:00"; throws otherwise.
QString duration(const QString& value, const QString& what);

} // namespace sqlpieces
