#include "db/listtexts.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace {

// The fill's date writer gives what the general formatter gives, for every
// short-date pattern a workstation may have.
TEST(ListDatesTest, WritesDatesAsTheWorkstationPattern) {
    FakeHostInfo host;
    const QDate dates[] = {QDate(2024, 3, 5), QDate(1999, 12, 31), QDate(2005, 1, 9), QDate(12, 1, 1)};
    for (const char* pattern : {"dd/MM/yyyy", "d/M/yy", "yyyy-MM-dd", "dd.MM.yy", "M/d/yyyy", "MMM d, yyyy",
                                "dd/MM/yyyy 'x'", "ddd dd/MM"}) {
        host.datePattern = QString::fromLatin1(pattern);
        const ListDates writer;
        for (const QDate& d : dates)
            EXPECT_EQ(writer.text(d), d.toString(host.datePattern))
                << pattern << " " << d.toString().toStdString();
        EXPECT_EQ(writer.text(QDate()), QString());
    }
}

} // namespace
