/*
 * Checks whole-number rounding from numbers and from text, and the writing and reading of numbers
 * with the workstation's decimal separator. Halves go to the even neighbour. Text rounded past the
 * 32-bit range yields 0 or throws VelmaroError 6 "Overflow", depending on the Whole mode passed.
 * FakeHostInfo supplies the separator, so the test switches it between "," and "." on the same
 * values. Whatever the writer produces, the reader parses back to the same double.
 */
#include "common/error.h"
#include "common/numbers.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace {

// Rounding halves to the even number, whatever rounding mode is in force.
TEST(WholeNumbers, HalfEvenRoundsHalvesToTheEvenNumber) {
    // The mode is saved to be put back at the end. FE_UPWARD would send 2.5 to 3 with a
    // mode-following rounding such as std::nearbyint, so any reliance on the mode would show.
    const int mode = std::fegetround();
    std::fesetround(FE_UPWARD);
    const struct {
        double value;
        double rounded;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4, 2}, {2.6, 3}, {-2.4, -2}, {0.5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(halfEven(c.value), c.rounded) << c.value;
    std::fesetround(mode);
}

// A text made whole by rounding: beyond 32 bits gives 0 or the overflow
// error, as the caller chose.
TEST(WholeNumbers, RoundingGivesZeroOrOverflowBeyond32Bits) {
    const struct {
        const char* input;
        qint64 value;
        bool overflow;
    } cases[] = {
        {"2.5", 2, false},
        {"3.5", 4, false},
        {"-2.5", -2, false},
        {" 12.9x", 13, false},
        {"", 0, false},
        {"abc", 0, false},
        {"2147483647", 2147483647, false},
        {"2147483647.4", 2147483647, false},
        {"2147483647.5", 0, true},
        {"-2147483648.5", -2147483647 - 1, false},
        {"2147483648", 0, true},
        {"-2147483649", 0, true},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.input);
        // In HalfEven mode an overflow quietly yields 0.
        EXPECT_EQ(wholeNumber(text, Whole::HalfEven), c.value) << c.input;
        if (c.overflow) {
            try {
                // Must throw; reaching the next line records a failure.
                wholeNumber(text, Whole::HalfEvenOrOverflow);
                ADD_FAILURE() << c.input;
            } catch (const VelmaroError& e) {
                EXPECT_EQ(e.number(), 6);
                EXPECT_EQ(e.description(), QStringLiteral("Overflow"));
            }
        } else {
            EXPECT_EQ(wholeNumber(text, Whole::HalfEvenOrOverflow), c.value) << c.input;
        }
    }
}

TEST(RegionalNumbers, WriterGivesPlainTextInTheWorkstationFormat) {
    FakeHostInfo host;
    const struct {
        double value;
        const char* comma;
        const char* point;
    } cases[] = {
        {7.5, "7,5", "7.5"},
        {-500, "-500", "-500"},
        {1234567, "1234567", "1234567"},
        {0.1 + 0.2, "0,3", "0.3"},
        {800.0, "800", "800"},
        {-0.0, "0", "0"},
        {0.05, "0,05", "0.05"},
        {123456789.25, "123456789,25", "123456789.25"},
        {1e16, "10000000000000000", "10000000000000000"},
    };
    for (const auto& c : cases) {
        host.decimal = QStringLiteral(",");
        EXPECT_EQ(writeRegional(c.value).toStdString(), c.comma);
        host.decimal = QStringLiteral(".");
        EXPECT_EQ(writeRegional(c.value).toStdString(), c.point);
    }
}

TEST(RegionalNumbers, ReaderTakesTheWorkstationSeparatorAndRefusesOtherText) {
    FakeHostInfo host;
    host.decimal = QStringLiteral(",");
    // Spaces around the number are accepted. Empty text, or text following the number, gives no
    // value at all rather than 0.
    EXPECT_EQ(readRegional(QStringLiteral(" 7,5 ")), 7.5);
    EXPECT_EQ(readRegional(QStringLiteral("-500")), -500.0);
    EXPECT_FALSE(readRegional(QStringLiteral("")).has_value());
    EXPECT_FALSE(readRegional(QStringLiteral("7,5 ore")).has_value());
    host.decimal = QStringLiteral(".");
    EXPECT_EQ(readRegional(QStringLiteral("7.5")), 7.5);
    EXPECT_FALSE(readRegional(QStringLiteral("abc")).has_value());
    // What the writer gives, the reader takes back.
    for (const QString& sep : {QStringLiteral(","), QStringLiteral(".")}) {
        host.decimal = sep;
        for (double v : {7.5, -500.0, 1234567.0, 0.3, 123456789.25})
            EXPECT_EQ(readRegional(writeRegional(v)), v) << v;
    }
}

} // namespace
