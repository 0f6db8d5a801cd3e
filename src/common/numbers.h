#pragma once

#include <QString>
#include <optional>

// The text read as a number the way the fields read it: leading blanks
// skipped, an optional sign, digits with at most one "." as the decimal point,
// stopping at the first other character (blanks between digits are skipped);
// no digits give 0.
double readNumber(const QString& text);
// The text read as a number (readNumber) and written back without leading
// zeros: "00123" gives "123", "" gives "0".
QString numberWrittenBack(const QString& text);
// The text read as a number (readNumber) cut to a whole number: "12.9" gives
// 12; 0 when that does not fit 32 bits.
qint32 wholeValue(const QString& text);
// The same as text, without the 32-bit limit ("" and text that is no number
// give "0").
QString wholeText(const QString& text);
// The number rounded to a whole number and written with at least two digits
// (the "00" mask): 5 gives 05, 123 gives 123.
QString formatTwoDigits(double value);
// The "00" mask on a text: a text that is a number (blanks around it allowed)
// goes through formatTwoDigits, any other text stays as it is.
QString maskTwoDigits(const QString& text);

// Regional numbers: the workstation's decimal separator (host info), never a
// hard-coded locale.

// The text (blanks around it allowed) read as a number in the workstation's
// format (decimal comma or point); none when it is not wholly a number.
std::optional<double> readRegional(const QString& text);
// The number as plain decimal text in the workstation's format: its decimal
// separator, no thousands separator, no trailing zeros, at most 15
// significant digits ("7,5", "-500", "1234567").
QString writeRegional(double value);
