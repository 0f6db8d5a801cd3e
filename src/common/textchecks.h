#pragma once

#include <QRegularExpression>
#include <QString>
#include <optional>

// Checks of whole values: each one holds for the entire text, so a trailing
// line feed, carriage return, tab or NUL never slips through.

// True when the text is wholly a whole number: digits only, or with
// Sign::Allowed an optional leading "+" or "-" before them. No blanks.
enum class Sign { NotAllowed, Allowed };
bool isWholeNumber(const QString& text, Sign sign = Sign::NotAllowed);

// A record's number as typed: digits only, blanks around them allowed, from 1
// to the largest 32-bit number; none for any other text.
std::optional<qint32> numeroPositivo(const QString& text);

// A pattern that must match the entire text (written without anchors: "$"
// would also accept a final line feed).
QRegularExpression wholePattern(const QString& pattern);
// True when the whole-text pattern matches.
inline bool matchesWhole(const QRegularExpression& whole, const QString& text) {
    return whole.match(text).hasMatch();
}

// The text without its leading and trailing blanks (code 32) only: tabs and
// line breaks at either end stay.
QString trimSpaces(const QString& text);
// The same for the trailing blanks only.
QString trimTrailingSpaces(const QString& text);
// Leading and trailing blanks and tabs, as the profile functions drop them
// around keys, values and section names; line breaks stay.
QString trimSpacesAndTabs(const QString& text);
