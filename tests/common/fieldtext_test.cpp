// Dates, hours and numbers as the data-entry windows check and convert them.
#include "common/fieldtext.h"
#include "common/numbers.h"
#include "support/fakes.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

struct TruthCase {
    const char* input;
    bool expected;
};

// Runs convert on each Latin-1 input and compares the result with the expected text, printing the
// input on failure; N is taken from the array.
template <std::size_t N> void expectTexts(QString (*convert)(const QString&), const TextCase (&cases)[N]) {
    for (const auto& c : cases)
        EXPECT_EQ(convert(QString::fromLatin1(c.input)), QString::fromLatin1(c.expected)) << c.input;
}

// The same as expectTexts, for checks that return a bool.
template <std::size_t N> void expectTruths(bool (*check)(const QString&), const TruthCase (&cases)[N]) {
    for (const auto& c : cases)
        EXPECT_EQ(check(QString::fromLatin1(c.input)), c.expected) << c.input;
}

} // namespace

// readNumber skips leading spaces, ignores spaces between digits ("1 2 3" gives 123) and stops at
// the first character that cannot continue the number: a comma, a colon, a second dot or a letter.
// Empty text, or text with no leading number, gives 0.
TEST(Conversions, ReadNumberTakesTheLeadingNumber) {
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("")), 0);
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("  12")), 12);
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("7.25")), 7.25);
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("7,3")), 7);
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("8:30")), 8);
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("1 2 3")), 123);
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("1.2.3")), 1.2);
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("-5km")), -5);
    EXPECT_DOUBLE_EQ(readNumber(QStringLiteral("ab")), 0);
}

// The leading number is written back without leading zeros or trailing fractional zeros, and empty
// text becomes "0".
TEST(Conversions, NumberWrittenBack) {
    const TextCase cases[] = {
        {"00123", "123"}, {"", "0"}, {" 1 2", "12"}, {"12x", "12"}, {"1.50", "1.5"}, {"-007", "-7"},
    };
    expectTexts(numberWrittenBack, cases);
}

// A box's whole number: cut towards zero, 0 beyond 32 bits for the value;
// the text has no such limit.
TEST(Conversions, WholeNumberCutAndUnlimited) {
    const struct {
        const char* input;
        qint32 value;
        const char* text;
    } cases[] = {
        {"12.9", 12, "12"},
        {"-7.5", -7, "-7"},
        {"", 0, "0"},
        {"abc", 0, "0"},
        {" 0042x", 42, "42"},
        {"2147483647", 2147483647, "2147483647"},
        {"2147483648", 0, "2147483648"},
        {"-2147483648", -2147483647 - 1, "-2147483648"},
        {"-2147483649", 0, "-2147483649"},
    };
    // Cut gives 0 for any value outside 32 bits, so 2147483648 gives 0 while -2147483648 is kept.
    // CutUnlimited keeps the whole value however large it is.
    for (const auto& c : cases) {
        EXPECT_EQ(wholeNumber(QString::fromLatin1(c.input), Whole::Cut), c.value) << c.input;
        EXPECT_EQ(QString::number(wholeNumber(QString::fromLatin1(c.input), Whole::CutUnlimited)),
                  QString::fromLatin1(c.text))
            << c.input;
    }
}

// A one-digit number is padded to two digits and 9.6 rounds to 10. Text that is not a number, such
// as "AB" or "inf", comes back as it is, and so does a value that already has two or more digits.
TEST(Conversions, MaskTwoDigits) {
    const TextCase cases[] = {
        {"9", "09"},   {" 9", "09"}, {"09", "09"}, {"2009", "2009"},
        {"9.6", "10"}, {"AB", "AB"}, {"", ""},     {"inf", "inf"},
    };
    expectTexts(maskTwoDigits, cases);
}

// Six characters ggmmaa become gg/mm/yyyy. Years 90 to 99 go to 19xx and 00 to 89 to 20xx, so 89
// gives 2089 and 90 gives 1990. Any other length gives an empty string, and the characters
// themselves are not checked ("ab0307").
TEST(Conversions, ConvertiDataGGMMAA) {
    const TextCase cases[] = {
        {"150307", "15/03/2007"}, {"010190", "01/01/1990"},
        {"311289", "31/12/2089"}, {"150389", "15/03/2089"},
        {"150390", "15/03/1990"}, {"290200", "29/02/2000"},
        {"010199", "01/01/1999"}, {"15032", ""},
        {"1503077", ""},          {"", ""},
        {"ab0307", "ab/03/2007"},
    };
    expectTexts(convertiDataGGMMAA, cases);
}

// oggiGGMMAA reads the fake clock, and ggmmaa of an invalid QDate gives an empty string.
TEST(Conversions, DatesAsTheBoxesHoldThem) {
    FakeHostInfo host;
    host.clock = QDateTime(QDate(2026, 3, 5), QTime(23, 59));
    EXPECT_EQ(oggiGGMMAA(), QStringLiteral("050326"));
    EXPECT_EQ(ggmmaa(QDate(1999, 12, 31)), QStringLiteral("311299"));
    EXPECT_EQ(ggmmaa(QDate()), QString());
}

// True only for exactly six digits that form a real date under the same century rule. 290200 and
// 290296 are leap days; 290290 is not, because it falls in 1990.
TEST(Conversions, VerificaData) {
    const TruthCase cases[] = {
        {"150307", true},  {"290208", true},  {"290200", true},   {"290296", true}, {"290207", false},
        {"290290", false}, {"310207", false}, {"310299", false},  {"311207", true}, {"310407", false},
        {"000107", false}, {"011307", false}, {"1502007", false}, {"15027", false}, {"", false},
        {"ab0307", false}, {"15/307", false},
    };
    expectTruths(verificaData, cases);
}

// Empty text is allowed. The value read must be a whole or quarter hour. "7,3" and "8:30" pass
// because reading stops at the comma or colon and leaves 7 or 8. Written decimals must be 5, 00,
// 25, 50 or 75, so "7.250" fails even though its value is a quarter.
TEST(Conversions, VerificaQuartiOra) {
    const TruthCase cases[] = {
        {"7.5", true},  {"7.25", true},   {"7.75", true}, {"7", true},     {"8:30", true},   {"7.00", true},
        {"0", true},    {"0.3", false},   {"", true},     {"7,3", true},   {"7,30", true},   {"7.05", false},
        {"7.3", false}, {"7.250", false}, {"7.1", false}, {"12.50", true}, {"12.49", false},
    };
    expectTruths(verificaQuartiOra, cases);
}

// Passes when empty, or when five characters are split by one colon into two all-digit parts with
// minutes below 60. Hours have no upper bound, and "123:4" passes under the same five-character
// rule.
TEST(Conversions, VerificaOraHHMM) {
    const TruthCase cases[] = {
        {"", true},
        {"08:30", true},
        {"99:59", true},
        {"00:00", true},
        {"8:30", false},
        {"08.30", false},
        {"08:60", false},
        {"0830", false},
        {"08:300", false},
        {"0:8:3", false},
        // Either part that is not digits is no time: it would book 0 hours.
        {"ab:cd", false},
        {"08:ab", false},
        {"ab:30", false},
        {" 8:30", false},
        {"-1:30", false},
        {"1234:", false},
        {":1234", false},
        {"08: 5", false},
        {"123:4", true},
    };
    expectTruths(verificaOraHHMM, cases);
}

// A comma becomes a dot, whole hours are padded to two digits and the fraction is written with two
// digits ("123.4" gives "123.40").
TEST(Conversions, FormattaOreDecimali) {
    const TextCase cases[] = {
        {"8", "08.00"},    {"0", "00.00"},     {"8,5", "08.50"},   {"8.5", "08.50"},    {"7.25", "07.25"},
        {"7,25", "07.25"}, {"10.05", "10.05"}, {"10,05", "10.05"}, {"123.4", "123.40"}, {"8.", "08.0"},
        {"8,0", "08.00"},  {"12", "12.00"},    {"", ""},
    };
    expectTexts(formattaOreDecimali, cases);
}

TEST(Conversions, ConvertiOraInCentesimi) {
    const TextCase cases[] = {
        {"08:15", "08.25"},
        {"8:30", "8.50"},
        {"00:00:20", "00.02"},
        {"00:44:31", "00.75"},
        {"01:59:45", "02.00"},
        {"00:00:00", "00.00"},
        {"00:44:30", "00.73"},
        {"01:00:01", "01.02"},
        {"02:59", "02.98"},
        {"0800", ""},
        {"", ""},
        {"10:00:31", "10.02"},
    };
    expectTexts(convertiOraInCentesimi, cases);
}

// The hours of a box as the checks and the sums see them: trimmed, and h:mm
// read as hours and minutes.
TEST(Conversions, HoursOfABox) {
    struct Case {
        const char* testo;
        const char* decimali;
        double valore;
    };
    const Case cases[] = {
        {"7:30", "7.50", 7.5},
        {" 1:45 ", "1.75", 1.75},
        {"08:15", "08.25", 8.25},
        {"0:20", "0.33", 0.33},
        {"2.25", "2.25", 2.25},
        {" 3 ", "3", 3},
        {"", "", 0},
        {"   ", "", 0},
        {"ore", "ore", 0},
        {"1:59:40", "02.00", 2},
        {"10", "10", 10},
    };
    // The text is trimmed first. h:mm becomes decimal hours, so 0:20 gives "0.33" and the value
    // 0.33. Text without a colon comes back trimmed and unchanged, and valoreOre of text that is
    // not a number is 0.
    for (const Case& c : cases) {
        const QString testo = QString::fromLatin1(c.testo);
        EXPECT_EQ(oreDecimali(testo), QString::fromLatin1(c.decimali)) << c.testo;
        EXPECT_DOUBLE_EQ(valoreOre(testo), c.valore) << c.testo;
    }
}

// 01:14:31 rounds up to 01:15 and 01:14:30 stays at 01:14. 00:00:10 and 01:00:01 both go up a
// minute, and 09:59:31 carries over into the hour, giving 10:00.
TEST(Conversions, ArrotondaOraAlMinuto) {
    const TextCase cases[] = {
        {"01:14:31", "01:15"}, {"00:00:10", "00:01"}, {"02:59:40", "03:00"}, {"01:14:30", "01:14"},
        {"00:00:00", "00:00"}, {"01:00:01", "01:01"}, {"09:59:31", "10:00"},
    };
    expectTexts(arrotondaOraAlMinuto, cases);
}

// The vehicle text is trimmed, and blank or null text becomes "PROPRIO".
TEST(Conversions, ValidaMezzo) {
    EXPECT_EQ(validaMezzo(QStringLiteral("  FIAT PUNTO ")), QStringLiteral("FIAT PUNTO"));
    EXPECT_EQ(validaMezzo(QStringLiteral("   ")), QStringLiteral("PROPRIO"));
    EXPECT_EQ(validaMezzo(QString()), QStringLiteral("PROPRIO"));
}
