#include "backoffice/numerorecord.h"
#include "common/error.h"

#include <QList>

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

namespace {

// A new number the database already holds is let go and said; a kept number
// is checked again, and one that cannot be checked stays kept.
TEST(NumeroRecordTest, ANumberTheDatabaseHoldsIsLetGo) {
    NumeroRecord kept;
    int asked = 0;
    const auto numerazione = [&]() -> std::optional<qint64> { return 2400 + ++asked; };
    QList<qint64> presenti{2401};
    const auto presente = [&](qint64 n) { return presenti.contains(n); };

    NumeroRecord::Libero l = kept.ottieniLibero(numerazione, presente);
    EXPECT_EQ(l.numero, std::nullopt);
    EXPECT_EQ(l.giaPresente, 2401);
    EXPECT_FALSE(kept.assegnato());

    l = kept.ottieniLibero(numerazione, presente);
    EXPECT_EQ(l.numero, 2402);
    EXPECT_EQ(l.giaPresente, 0);
    EXPECT_EQ(kept.numero(), 2402);

    // Another record took the kept number meanwhile.
    presenti << 2402;
    l = kept.ottieniLibero(numerazione, presente);
    EXPECT_EQ(l.giaPresente, 2402);
    EXPECT_FALSE(kept.assegnato());

    EXPECT_THROW(kept.ottieniLibero(numerazione, [](qint64) -> bool { throw VelmaroError(1205, "held"); }),
                 VelmaroError);
    EXPECT_EQ(kept.numero(), 2403);
    EXPECT_EQ(asked, 3);

    // No number given: nothing checked, nothing said.
    NumeroRecord vuoto;
    bool chiesto = false;
    l = vuoto.ottieniLibero([] { return std::optional<qint64>(); }, [&](qint64) { return chiesto = true; });
    EXPECT_EQ(l.numero, std::nullopt);
    EXPECT_EQ(l.giaPresente, 0);
    EXPECT_FALSE(chiesto);
}

} // namespace
