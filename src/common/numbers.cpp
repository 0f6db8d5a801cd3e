#include "common/numbers.h"

#include <cmath>

double readNumber(const QString& text) {
    QString digits;
    bool seenPoint = false;
    bool seenAny = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            continue;
        if (!seenAny && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            digits += c;
            seenAny = true;
            continue;
        }
        seenAny = true;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            digits += c;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0.0;
}

QString numberWrittenBack(const QString& text) {
    const double value = readNumber(text);
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    return QString::number(value, 'g', 15);
}

QString formatTwoDigits(double value) {
    const double rounded = std::round(value);
    const qint64 whole = static_cast<qint64>(rounded);
    const QString digits = QString::number(whole < 0 ? -whole : whole).rightJustified(2, QLatin1Char('0'));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

QString maskTwoDigits(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? formatTwoDigits(value) : text;
}
