/*
 * Keeps a number as a qint64 count of ten-thousandths and works out every intermediate product in
 * __int128, so only the final result is range-checked. Parsing, multiplication and rounding share
 * divideHalfEven. A result outside qint64 throws through overflow(), except in parse and
 * fromDouble, which give none instead.
 */
#include "common/decimal.h"

#include "common/error.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void overflow() {
    throw VelmaroError(6, QStringLiteral("Overflow"));
}

// n / d rounded to the nearest whole number, halves to even (d > 0).
__int128 divideHalfEven(__int128 n, __int128 d) {
    // C++ division truncates toward zero, so a negative remainder is raised by d to make the tie
    // test the same on both sides: -15/10 gives q -1 and r -5, then q -2 and r 5, and the tie
    // stays on the even -2.
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) {
        --q;
        r += d;
    }
    // Now n = q * d + r with 0 <= r < d.
    if (2 * r > d || (2 * r == d && (q % 2 != 0)))
        ++q;
    return q;
}

qint64 checked(__int128 units) {
    if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
        overflow();
    return static_cast<qint64>(units);
}

} // namespace

Decimal Decimal::fromWhole(qint64 value) {
    return Decimal(checked(static_cast<__int128>(value) * kScale));
}

std::optional<Decimal> Decimal::parse(const QString& text, QChar separator) {
    int i = 0;
    bool negative = false;
    // A lone sign or separator reads no digit and gives none; "5." and ".5" are accepted.
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    __int128 digits = 0;
    int scale = 0; // decimals read
    bool inDecimals = false;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == separator && !inDecimals) {
            inDecimals = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        anyDigit = true;
        digits = digits * 10 + (c.unicode() - '0');
        if (inDecimals)
            ++scale;
        // More digits than any value in range can have.
        if (digits > (static_cast<__int128>(1) << 100))
            return std::nullopt;
    }
    if (!anyDigit)
        return std::nullopt;
    // Scales to four places: "1.5" reads digits 15 with scale 1, and three multiplications by ten
    // give 15000. "1.23456" gives 123456 divided by 10, which is 12345.6 and rounds to 12346, that
    // is 1.2346.
    __int128 units = digits;
    if (scale <= kPlaces) {
        for (int s = scale; s < kPlaces; ++s)
            units *= 10;
    } else {
        __int128 divisor = 1;
        for (int s = kPlaces; s < scale; ++s)
            divisor *= 10;
        units = divideHalfEven(units, divisor);
    }
    if (negative)
        units = -units;
    if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return Decimal(static_cast<qint64>(units));
}

std::optional<Decimal> Decimal::fromDouble(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // The shortest text that reads back as the same double, so 0.3 stays 0.3
    // and is not taken for 0.299999999999999988898.
    return parse(QString::number(value, 'f', QLocale::FloatingPointShortest));
}

Decimal Decimal::operator+(Decimal other) const {
    qint64 out = 0;
    if (__builtin_add_overflow(m_units, other.m_units, &out))
        overflow();
    return Decimal(out);
}

Decimal Decimal::operator-(Decimal other) const {
    qint64 out = 0;
    if (__builtin_sub_overflow(m_units, other.m_units, &out))
        overflow();
    return Decimal(out);
}

Decimal Decimal::operator-() const {
    // Negating the smallest value overflows and throws, just as subtracting it from zero does.
    return Decimal() - *this;
}

Decimal Decimal::operator*(Decimal other) const {
    // The product of two unit counts carries eight decimals, so one division by kScale brings it
    // back to four: 1.5 * 2.5 is 15000 * 25000 = 375000000, then 37500, that is 3.75.
    return Decimal(checked(divideHalfEven(static_cast<__int128>(m_units) * other.m_units, kScale)));
}

Decimal Decimal::operator*(qint64 factor) const {
    return Decimal(checked(static_cast<__int128>(m_units) * factor));
}

Decimal Decimal::roundedToWhole() const {
    // Rounds the unit count to whole units, then scales back: 2.5 is 25000 and gives 2 (even), so
    // 20000; 3.5 gives 4.
    return Decimal(checked(divideHalfEven(m_units, kScale) * kScale));
}

double Decimal::toDouble() const {
    return toString().toDouble();
}

QString Decimal::toString(QChar separator) const {
    const __int128 units = m_units;
    // Widened to __int128 before negating, so the smallest qint64 still has a magnitude.
    const unsigned long long magnitude = static_cast<unsigned long long>(units < 0 ? -units : units);
    QString text = QString::number(magnitude / kScale);
    QString decimals = QString::number(magnitude % kScale).rightJustified(kPlaces, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (!decimals.isEmpty())
        text += separator + decimals;
    if (m_units < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}
