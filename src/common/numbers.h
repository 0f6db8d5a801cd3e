#pragma once

#include <QString>

// The text read as a number the way the fields read it: leading blanks
// skipped, an optional sign, digits with at most one "." as the decimal point,
// stopping at the first other character (blanks between digits are skipped);
// no digits give 0.
double readNumber(const QString& text);
// The number rounded to a whole number and written with at least two digits
// (the "00" mask): 5 gives 05, 123 gives 123.
QString formatTwoDigits(double value);
