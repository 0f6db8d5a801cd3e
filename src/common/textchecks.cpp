/*
 * Whole-text checks and trims. Each helper looks at every character, so no trailing control
 * character passes. numeroPositivo builds on isWholeNumber, and the three trims share trimmedOf
 * with a different blank test or set of ends.
 */
#include "common/textchecks.h"

bool isWholeNumber(const QString& text, Sign sign) {
    qsizetype i = 0;
    if (sign == Sign::Allowed && i < text.size() &&
        (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    // An empty text, or a lone sign such as "+", is not a number.
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    }
    return true;
}

QRegularExpression wholePattern(const QString& pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

namespace {

enum class Ends { Both, Trailing };

// The text without the characters that blank() names at the given ends.
template <class Blank> QString trimmedOf(const QString& text, Ends ends, Blank blank) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (ends == Ends::Both && start < end && blank(text.at(start)))
        ++start;
    // This runs for both ends. For Trailing, start stays 0, so "  a  " gives "  a". An all-blank
    // text gives "" either way.
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool isSpace(QChar c) {
    return c == QLatin1Char(' ');
}

bool isSpaceOrTab(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QString trimSpaces(const QString& text) {
    return trimmedOf(text, Ends::Both, isSpace);
}

QString trimTrailingSpaces(const QString& text) {
    return trimmedOf(text, Ends::Trailing, isSpace);
}

QString trimSpacesAndTabs(const QString& text) {
    return trimmedOf(text, Ends::Both, isSpaceOrTab);
}

std::optional<qint32> numeroPositivo(const QString& text) {
    const QString t = text.trimmed();
    // Any whitespace is trimmed first, then only digits are accepted, so "+5" is refused while "
    // 0042 " gives 42.
    if (!isWholeNumber(t))
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // A digit string too long for 64 bits fails the conversion. "0" and "2147483648" fall outside
    // the range.
    if (!ok || n < 1 || n > 2147483647)
        return std::nullopt;
    return static_cast<qint32>(n);
}
