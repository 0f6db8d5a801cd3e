#pragma once

#include <QString>

// The text read as a number the way the fields read it: leading blanks
// skipped, an optional sign, digits with at most one "." as the decimal point,
// stopping at the first other character (blanks between digits are skipped);
// no digits give 0.
double readNumber(const QString& text);
// The text read as a number (readNumber) and written back without leading
// zeros: "00123" gives "123", "" gives "0".
QString numberWrittenBack(const QString& text);
// The number rounded to a whole number and written with at least two digits
// (the "00" mask): 5 gives 05, 123 gives 123.
QString formatTwoDigits(double value);
// The "00" mask on a text: a text that is a number (blanks around it allowed)
// goes through formatTwoDigits, any other text stays as it is.
QString maskTwoDigits(const QString& text);
