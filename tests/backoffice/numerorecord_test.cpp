#include "backoffice/numerorecord.h"

#include <gtest/gtest.h>

namespace {

TEST(NumeroRecordTest, AsksOnceAndKeepsTheNumberUntilLetGo) {
    NumeroRecord kept;
    int asked = 0;
    const auto numerazione = [&]() -> std::optional<qint64> { return 2400 + ++asked; };
    EXPECT_EQ(kept.ottieni(numerazione), 2401);
    EXPECT_EQ(kept.ottieni(numerazione), 2401); // a retry
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(kept.assegnato());
    kept.libera();
    EXPECT_FALSE(kept.assegnato());
    EXPECT_EQ(kept.numero(), 0);
    EXPECT_EQ(kept.ottieni(numerazione), 2402);
}

TEST(NumeroRecordTest, AFailedNumberingKeepsNothing) {
    NumeroRecord kept;
    EXPECT_EQ(kept.ottieni([] { return std::optional<qint64>(); }), std::nullopt);
    EXPECT_FALSE(kept.assegnato());
    EXPECT_EQ(kept.ottieni([] { return std::optional<qint64>(7); }), 7);
}

} // namespace
