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
// The number rounded to the nearest whole number, halves to the even one
// (2.5 gives 2, 3.5 gives 4), whatever the floating-point rounding mode.
double halfEven(double value);

// How a number becomes whole, and what a number that does not fit gives.
enum class Whole {
    // Cut towards zero ("12.9" gives 12); 0 when the number itself lies
    // beyond 32 bits.
    Cut,
    // Cut towards zero with no 32-bit limit (ids handed on as text).
    CutUnlimited,
    // Rounded half to even ("2.5" gives 2); 0 when that lies beyond 32 bits.
    HalfEven,
    // Rounded half to even; VelmaroError 6 "Overflow" when that lies beyond
    // 32 bits.
    HalfEvenOrOverflow,
};
// The whole number a text stands for: the text read as a number
// (readNumber) made whole the way `how` names; text that is no number gives 0.
qint64 wholeNumber(const QString& text, Whole how);
// The same for a number already read.
qint64 wholeNumber(double value, Whole how);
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
