#include "common/numbers.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace {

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
