#include "common/textchecks.h"

bool isWholeNumber(const QString& text, Sign sign) {
    qsizetype i = 0;
    if (sign == Sign::Allowed && i < text.size() &&
        (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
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

QString trimSpaces(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

std::optional<qint32> numeroPositivo(const QString& text) {
    const QString t = text.trimmed();
    if (!isWholeNumber(t))
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 1 || n > 2147483647)
        return std::nullopt;
    return static_cast<qint32>(n);
}
