#pragma once

#include <QString>

// Quoting and checking of values that go into statement texts.

// The text as a single-quoted MySQL string literal: backslash, quote,
// backtick, LF, tab, CR and backspace escaped. Never fails.
QString sqlQuoteString(const QString& text);

// The inside of that literal (no enclosing quotes), for builders that write
// the quotes themselves.
QString sqlEscapeString(const QString& text);

// True when the text is wholly a whole number: an optional sign and digits,
// nothing else (no blanks).
bool isSqlInteger(const QString& text);

// True when the text is wholly a decimal number written with a point:
// an optional sign, digits, at most one point.
bool isSqlNumber(const QString& text);

// Error number for a value that should be a number (or a date) and is not.
inline constexpr long kErrTypeMismatch = 13;

// The text unchanged when it is wholly a whole number; otherwise throws
// VelmaroError(kErrTypeMismatch) naming what the value is for.
QString requireSqlInteger(const QString& text, const QString& what);
