// Whole-value checks hold for the entire text: a trailing line feed, carriage
// return, tab or NUL never passes.
#include "common/textchecks.h"

#include <gtest/gtest.h>

namespace {

// Each tail, including a plain space and the two-character CRLF, is added after or before a valid
// value and must make the check fail.
const QString kTails[] = {QStringLiteral("\n"), QStringLiteral("\r"),   QStringLiteral("\t"),
                          QString(QChar(0)),    QStringLiteral("\r\n"), QStringLiteral(" ")};

// Plain accepts only ASCII digits, leading zeros included. Sign::Allowed adds one leading + or -,
// never alone or doubled. Empty text, decimals, exponents, spaces and Arabic-Indic digits fail
// both ways.
TEST(TextChecks, WholeNumbers) {
    const struct {
        const char* text;
        bool plain;
        bool signedOk;
    } cases[] = {
        {"0", true, true},     {"123", true, true},   {"0042", true, true},  {"-1", false, true},
        {"+7", false, true},   {"", false, false},    {"-", false, false},   {"1.5", false, false},
        {" 1", false, false},  {"1 ", false, false},  {"1e3", false, false}, {"١٢", false, false},
        {"12a", false, false}, {"--1", false, false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(isWholeNumber(text), c.plain) << c.text;
        EXPECT_EQ(isWholeNumber(text, Sign::Allowed), c.signedOk) << c.text;
    }
}

TEST(TextChecks, NothingMayTrailAValue) {
    // matchesWhole must reject "AB12\n", which a bare ^...$ would accept because $ also matches
    // before a final newline.
    const QRegularExpression code = wholePattern(QStringLiteral("[A-Za-z0-9]+"));
    for (const QString& tail : kTails) {
        EXPECT_FALSE(isWholeNumber(QStringLiteral("123") + tail)) << tail.toStdString();
        EXPECT_FALSE(isWholeNumber(QStringLiteral("-123") + tail, Sign::Allowed)) << tail.toStdString();
        EXPECT_FALSE(matchesWhole(code, QStringLiteral("AB12") + tail)) << tail.toStdString();
        EXPECT_FALSE(matchesWhole(code, tail + QStringLiteral("AB12"))) << tail.toStdString();
    }
    EXPECT_TRUE(matchesWhole(code, QStringLiteral("AB12")));
}

TEST(TextChecks, AlternativesAreAnchoredAsAWhole) {
    // Without grouping, "a|b" anchored naively would accept "a" followed by anything.
    const QRegularExpression either = wholePattern(QStringLiteral("ab|cd"));
    EXPECT_TRUE(matchesWhole(either, QStringLiteral("ab")));
    EXPECT_TRUE(matchesWhole(either, QStringLiteral("cd")));
    // "abcd" fails because the anchors bind the whole alternation, not only its first and last
    // branch.
    EXPECT_FALSE(matchesWhole(either, QStringLiteral("abcd")));
    EXPECT_FALSE(matchesWhole(either, QStringLiteral("ab\n")));
}

// trimSpaces strips only ' ' at both ends, trimTrailingSpaces only at the end, and
// trimSpacesAndTabs also strips tabs. None of them strips CR, LF or the multi-byte character in
// the last case.
TEST(TextChecks, BlankTrimmers) {
    const struct {
        const char* text;
        const char* spaces;
        const char* trailing;
        const char* spacesAndTabs;
    } cases[] = {
        {"  a b  ", "a b", "  a b", "a b"},
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"\t a \t", "\t a \t", "\t a \t", "a"},
        {" \r\nnota\r\n ", "\r\nnota\r\n", " \r\nnota\r\n", "\r\nnota\r\n"},
        {"\xc2\xa0x\xc2\xa0", "\xc2\xa0x\xc2\xa0", "\xc2\xa0x\xc2\xa0", "\xc2\xa0x\xc2\xa0"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(trimSpaces(text), QString::fromUtf8(c.spaces)) << c.text;
        EXPECT_EQ(trimTrailingSpaces(text), QString::fromUtf8(c.trailing)) << c.text;
        EXPECT_EQ(trimSpacesAndTabs(text), QString::fromUtf8(c.spacesAndTabs)) << c.text;
    }
}

} // namespace
