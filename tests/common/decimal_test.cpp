/*
 * Tests Decimal, an exact decimal number kept to four places. Parsing rejects blanks, thousands
 * separators, the separator that was not asked for, a second separator and values too large to
 * hold. Written text drops trailing zeros. Arithmetic stays exact, whole rounding sends halves to
 * even, and overflow throws VelmaroError.
 */
#include "common/decimal.h"
#include "common/error.h"

#include <gtest/gtest.h>

namespace {

// value() throws if the literal does not parse, so a bad test literal fails loudly.
Decimal d(const char* text) {
    return Decimal::parse(QString::fromLatin1(text)).value();
}

TEST(Decimal, ParsesAndWritesPlainText) {
    // Digits past the fourth place are rounded, with the half going to the even digit: 0.12345
    // gives 0.1234 and 0.12355 gives 0.1236.
    const struct {
        const char* text;
        QChar separator;
        const char* written; // nullptr: not a number
    } cases[] = {
        {"1234.50", '.', "1234.5"},
        {"-240", '.', "-240"},
        {"412,5", ',', "412.5"},
        {"0.00", '.', "0"},
        {"+3", '.', "3"},
        {".5", '.', "0.5"},
        {"7.", '.', "7"},
        {"0.12345", '.', "0.1234"},
        {"0.12355", '.', "0.1236"},
        {"", '.', nullptr},
        {".", '.', nullptr},
        {"-", '.', nullptr},
        {"1 000", '.', nullptr},
        {"1.700,5", ',', nullptr},
        {"12,5", '.', nullptr},
        {"1.2.3", '.', nullptr},
        {"12a", '.', nullptr},
        {" 12", '.', nullptr},
        {"99999999999999999999", '.', nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<Decimal> v = Decimal::parse(QString::fromLatin1(c.text), c.separator);
        if (!c.written) {
            EXPECT_FALSE(v.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->toString(), QString::fromLatin1(c.written)) << c.text;
    }
    EXPECT_EQ(d("-0.5").toString(QLatin1Char(',')), QStringLiteral("-0,5"));
}

TEST(Decimal, SumsStayExact) {
    EXPECT_EQ((d("0.1") + d("0.2")).toString(), QStringLiteral("0.3"));
    EXPECT_EQ(d("0.1") + d("0.2"), d("0.3"));
    EXPECT_EQ((d("0.3") * 30).toString(), QStringLiteral("9"));
    EXPECT_EQ((d("2.5") - d("3")).toString(), QStringLiteral("-0.5"));
    EXPECT_EQ((d("12.5") * d("0.333")).toString(), QStringLiteral("4.1625"));
    // fromDouble rounds the double to four places, so 0.1+0.2 gives exactly 0.3. A double out of
    // range, such as 1e300, gives no value.
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2)->toString(), QStringLiteral("0.3"));
    EXPECT_EQ(Decimal::fromDouble(-240.0)->toString(), QStringLiteral("-240"));
    EXPECT_FALSE(Decimal::fromDouble(1e300).has_value());
    EXPECT_TRUE(d("-1") < Decimal());
}

// A half goes to the even whole on both sides of zero: 10.5 gives 10, 11.5 gives 12, -3.5 gives
// -4. -0.4 is written "0", not "-0".
TEST(Decimal, RoundsHalvesToEven) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"10.5", "10"},  {"11.5", "12"}, {"20.5", "20"}, {"2.4999", "2"},
                 {"2.5001", "3"}, {"-2.5", "-2"}, {"-3.5", "-4"}, {"-0.4", "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(d(c.in).roundedToWhole().toString(), QString::fromLatin1(c.out)) << c.in;
}

// 9e14 plus 9e14 is past the range Decimal holds. The sum throws VelmaroError number 6, and
// multiplying by 100 throws too.
TEST(Decimal, OverflowIsAnError) {
    const Decimal big = d("900000000000000");
    try {
        (void)(big + big);
        FAIL() << "no error";
    } catch (const VelmaroError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_THROW((void)(big * 100), VelmaroError);
}

} // namespace
