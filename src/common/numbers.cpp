/*
 * Reads and writes numbers for the fields. readNumber parses text leniently, wholeNumber and
 * numberWrittenBack build on it, and maskTwoDigits uses a plain parse to give masked texts.
 * halfEven supplies the ties-to-even rounding that two of the Whole modes use. readRegional and
 * writeRegional follow the workstation's decimal separator, which is asked of the host info on
 * every call: a comma picks the Italian locale, anything else the C locale.
 */
#include "common/numbers.h"

#include "common/error.h"
#include "platform/hostinfo.h"

#include <QLocale>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

double readNumber(const QString& text) {
    QString digits;
    bool seenPoint = false;
    bool seenAny = false;
    // Blanks are dropped wherever they stand, so "1 2" reads as 12. A sign counts only before any
    // other character, so "--5" keeps just "-" and gives 0. A second point stops the scan:
    // "12.5.3" reads as 12.5.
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

double halfEven(double value) {
    // nearbyint follows the current rounding mode, so the mode is set to nearest for the call and
    // then restored for the caller.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(mode);
    return r;
}

qint64 wholeNumber(double value, Whole how) {
    constexpr double kMin32 = std::numeric_limits<qint32>::min();
    constexpr double kMax32 = std::numeric_limits<qint32>::max();
    switch (how) {
    case Whole::Cut:
        // The range is checked before the cast because converting a non-finite or out-of-range
        // double to an integer is undefined; 3e9 gives 0.
        return !std::isfinite(value) || value > kMax32 || value < kMin32 ? 0 : static_cast<qint32>(value);
    case Whole::CutUnlimited:
        // Beyond 64 bits nothing sensible is left to hand on.
        return std::isfinite(value) && std::fabs(value) < 9.2e18 ? static_cast<qint64>(value) : 0;
    case Whole::HalfEven:
    case Whole::HalfEvenOrOverflow: {
        const double rounded = halfEven(value);
        if (std::isfinite(rounded) && rounded <= kMax32 && rounded >= kMin32)
            return static_cast<qint32>(rounded);
        if (how == Whole::HalfEvenOrOverflow)
            throw VelmaroError(6, QStringLiteral("Overflow"));
        return 0;
    }
    }
    return 0;
}

qint64 wholeNumber(const QString& text, Whole how) {
    return wholeNumber(readNumber(text), how);
}

QString numberWrittenBack(const QString& text) {
    const double value = readNumber(text);
    // Whole values below 1e15 are written as integers, so "2.0" gives "2". Others use 15
    // significant digits, so "2.50" gives "2.5".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    return QString::number(value, 'g', 15);
}

QString formatTwoDigits(double value) {
    const double rounded = std::round(value);
    const qint64 whole = static_cast<qint64>(rounded);
    // The sign is added after padding, so -5 gives "-05" rather than "-5".
    const QString digits = QString::number(whole < 0 ? -whole : whole).rightJustified(2, QLatin1Char('0'));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

QString maskTwoDigits(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? formatTwoDigits(value) : text;
}

namespace {

bool commaIsDecimal() {
    return hostInfo().decimalSeparator() == QLatin1String(",");
}

} // namespace

std::optional<double> readRegional(const QString& text) {
    const QLocale locale = commaIsDecimal() ? QLocale(QLocale::Italian, QLocale::Italy) : QLocale::c();
    bool ok = false;
    const double v = locale.toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString writeRegional(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    // Fixed notation with 15 significant digits: sums of two-decimal values
    // come out as they were meant (0.1 + 0.2 gives 0.3), never in exponent form.
    const double magnitude = std::fabs(value);
    // The count of integer digits sets the decimals: 1234.5 has 4, which leaves 11 decimals for 15
    // significant digits.
    int intDigits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    const int decimals = std::max(0, 15 - intDigits);
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative value such as -1e-20 trims to "-0", which is written as plain 0.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    if (commaIsDecimal())
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}
