/*
 * Checks the SQL text helpers: how string values are quoted and escaped, and the whole-number and
 * decimal checks that decide whether a text may go into a statement unquoted. The quoting cases
 * share one table, so sqlQuoteString must always equal the output of sqlEscapeString wrapped in
 * single quotes. requireSqlInteger must return a valid text unchanged, and must throw VelmaroError
 * with kErrTypeMismatch when the text is not a whole number.
 */
#include "common/error.h"
#include "db/sqlquote.h"

#include <gtest/gtest.h>

namespace {

// A null QString quotes to an empty literal of two single quotes. Each listed control character
// turns into a backslash and its letter.
TEST(SqlQuoteString, EscapesEachSpecialCharacterOnce) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QString(), QStringLiteral("''")},
        {QStringLiteral("plain text"), QStringLiteral("'plain text'")},
        {QStringLiteral("D'Angelo"), QStringLiteral("'D\\'Angelo'")},
        {QStringLiteral("C:\\dir\\"), QStringLiteral("'C:\\\\dir\\\\'")},
        {QStringLiteral("a`b"), QStringLiteral("'a\\`b'")},
        {QStringLiteral("one\r\ntwo"), QStringLiteral("'one\\r\\ntwo'")},
        {QStringLiteral("tab\there"), QStringLiteral("'tab\\there'")},
        {QStringLiteral("bs\bx"), QStringLiteral("'bs\\bx'")},
        // The backslash goes first: the ones added for a quote stay single.
        {QStringLiteral("\\'"), QStringLiteral("'\\\\\\''")},
        // Double quotes, NUL and the rest pass unchanged.
        {QStringLiteral("\"città\" €"), QStringLiteral("'\"città\" €'")},
        {QString(QChar(0)), QStringLiteral("'") + QChar(0) + QStringLiteral("'")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sqlQuoteString(c.in), c.out) << c.in.toStdString();
        EXPECT_EQ(QLatin1Char('\'') + sqlEscapeString(c.in) + QLatin1Char('\''), c.out);
    }
}

TEST(SqlValueChecks, WholeNumbersAndDecimals) {
    for (const char* yes : {"0", "12", "-1", "+7", "0012"})
        EXPECT_TRUE(isSqlInteger(QString::fromLatin1(yes))) << yes;
    // Only an optional sign followed by digits passes, so leading zeros are fine. A leading space,
    // a bare sign, a decimal point, hex and an exponent all fail.
    for (const char* no : {"", "-", "12abc", "1 OR 1=1", " 12", "1.5", "1,5", "0x10", "1e3"})
        EXPECT_FALSE(isSqlInteger(QString::fromLatin1(no))) << no;
    // A decimal point may stand at either end but needs a digit beside it. A comma, a second point
    // and an exponent fail.
    for (const char* yes : {"0", "1500.50", "-3.25", ".5", "5.", "000001500.50"})
        EXPECT_TRUE(isSqlNumber(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"", ".", "1.2.3", "1,5", "1 OR 1=1", "12;DROP TABLE x", "1e5"})
        EXPECT_FALSE(isSqlNumber(QString::fromLatin1(no))) << no;
}

TEST(SqlValueChecks, RequireIntegerRefusesWithTypeMismatch) {
    EXPECT_EQ(requireSqlInteger(QStringLiteral("42"), QStringLiteral("id")), QStringLiteral("42"));
    try {
        requireSqlInteger(QStringLiteral("1 OR 1=1"), QStringLiteral("idProgetto"));
        FAIL() << "no error";
    } catch (const VelmaroError& e) {
        EXPECT_EQ(e.number(), kErrTypeMismatch);
        // The description must name the field passed in, so the message shows which value was
        // refused.
        EXPECT_TRUE(e.description().contains(QStringLiteral("idProgetto")));
    }
}

} // namespace
