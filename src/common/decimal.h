#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

// An exact decimal number with four decimal places, for the hours and
// amounts that get added up: figures read from the database (exact decimal
// texts) and list cells stay exact, where binary doubles would drift
// (0.1 + 0.2 giving 0.30000000000000004). Arithmetic that leaves the range
// (about 9.2e14) throws VelmaroError 6 "Overflow".
class Decimal {
  public:
    static constexpr int kPlaces = 4;

    constexpr Decimal() = default;
    static Decimal fromWhole(qint64 value);
    // An optional sign, digits and at most one decimal separator, nothing
    // else (no blanks, no grouping); a separator needs a digit on one side.
    // Decimals beyond four are rounded, halves to even. None for any other
    // text or a number out of range.
    static std::optional<Decimal> parse(const QString& text, QChar separator = QLatin1Char('.'));
    // The double rounded to four decimals; none when it is not finite or is
    // out of range.
    static std::optional<Decimal> fromDouble(double value);

    Decimal operator+(Decimal other) const;
    Decimal operator-(Decimal other) const;
    // The product rounded to four decimals, halves to even.
    Decimal operator*(Decimal other) const;
    Decimal operator*(qint64 factor) const;
    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal operator-() const;

    // Rounded to a whole number, halves to the even neighbour.
    Decimal roundedToWhole() const;
    bool isNegative() const { return m_units < 0; }
    bool isZero() const { return m_units == 0; }
    double toDouble() const;
    // Plain text: a minus when negative, the digits, then the separator and
    // the decimals without trailing zeros ("412.5", "-240", "0").
    QString toString(QChar separator = QLatin1Char('.')) const;

    auto operator<=>(const Decimal&) const = default;

  private:
    static constexpr qint64 kScale = 10000;
    explicit constexpr Decimal(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};
