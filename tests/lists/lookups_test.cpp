/*
 * Checks the combo lookups that read the demo database: tariff types, one tariff with its cost,
 * time-sheet reasons, and the intervention numbers of a request. LookupsDb adds a tariff with no
 * description or cost and two numbers for request 502. It also records every currentIndexChanged
 * of its combo, so a test can tell a fill, which must emit nothing, from a selection, which emits
 * once. Each read-failure case closes the connection and reconnects afterwards, so later tests
 * still have a database.
 */
#include "common/error.h"
#include "db/dtvelmaroenv.h"
#include "lists/lookups.h"
#include "listsfixture.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Item texts, in combo order.
QStringList entries(const QComboBox& combo) {
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}

class LookupsDb : public ListsDb {
  protected:
    static void SetUpTestSuite() {
        ListsDb::SetUpTestSuite();
        // Tariff N has ordine 10, so it sorts last. With no description or cost it shows as "N ="
        // and reads back with a cost of 0.
        conn().execute("INSERT INTO tipitariffa (codice, descrizione, costo, tipologia, ordine) VALUES "
                       "('N', NULL, NULL, 'Q', 10)");
        // Numbers 5 and 2 join the number 1 that request 502 already has, so the progressivi combo
        // later lists 1, 2 and 5.
        conn().execute("INSERT INTO mandato_lumoxl (Serie, idLumoXL, progressivo) VALUES ('X', 502, 5), "
                       "('X', 502, 2)");
    }

    void SetUp() override {
        ListsDb::SetUp();
        QObject::connect(&combo, &QComboBox::currentIndexChanged, [this](int i) { choices << i; });
    }

    QComboBox combo;
    QList<int> choices;
};

TEST_F(LookupsDb, TariffCombo) {
    // An empty type lists every tariff and selects none.
    loadComboTipiTariffa(&combo, "");
    EXPECT_EQ(entries(combo),
              (QStringList{"S =Tariffa standard", "X =Tariffa fuori orario", "H =Costo orario concordato",
                           "F =Forfait concordato", "P =A carico progetto", "G =Garanzia",
                           "C =Contratto di assistenza", "N ="}));
    EXPECT_EQ(combo.currentIndex(), -1);
    // A type filters the tariffs: 6 of the 8 remain, and the project-borne one is not among them.
    loadComboTipiTariffa(&combo, "T");
    EXPECT_EQ(entries(combo).size(), 6);
    EXPECT_FALSE(entries(combo).contains("P =A carico progetto"));
    // LIKE wildcards, a quote and a backslash match no tariff, rather than matching all of them or
    // breaking the statement.
    for (const char* none : {"%", "_", "T'", "\\"}) {
        loadComboTipiTariffa(&combo, none);
        EXPECT_EQ(combo.count(), 0) << none;
    }
    EXPECT_TRUE(choices.isEmpty());
    // Tariffs that cannot be read are no empty list: the window tells it.
    DtVelmaroEnv::instance().LumoConn.close();
    EXPECT_THROW(loadComboTipiTariffa(&combo, ""), VelmaroError);
    // Reconnect before asserting, so a failed check cannot leave the rest of the suite without a
    // connection.
    TestDatabase::connect(databaseName());
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(choices.isEmpty());

    QComboBox filled;
    filled.addItems({"S =Tariffa standard", "X =Tariffa fuori orario", "S =Seconda"});
    // The code at the start of each entry is matched. With S listed twice, the last index, 2, is
    // returned. Matching is exact and case-sensitive, so s, SX and an empty code give -1.
    EXPECT_EQ(getIndiceTipoTariffa(&filled, "S"), 2);
    EXPECT_EQ(getIndiceTipoTariffa(&filled, "X"), 1);
    for (const char* none : {"", "Q", "SX", "s"})
        EXPECT_EQ(getIndiceTipoTariffa(&filled, none), -1) << none;
}

TEST_F(LookupsDb, OneTariffWithItsCost) {
    const auto s = getTipoTariffa("S");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->Codice(), QStringLiteral("S"));
    EXPECT_EQ(s->Descrizione(), QStringLiteral("Tariffa standard"));
    EXPECT_EQ(s->Costo(), 55.0);
    const auto n = getTipoTariffa("N");
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(n->Descrizione(), QString());
    EXPECT_EQ(n->Costo(), 0.0);
    EXPECT_FALSE(getTipoTariffa("Q").has_value());
    // The injection text finds nothing, and the quote does not end the value early.
    EXPECT_FALSE(getTipoTariffa("S' OR '1'='1").has_value());
    // A tariff that cannot be read is no tariff: its failure goes to the caller.
    DtVelmaroEnv::instance().LumoConn.close();
    EXPECT_THROW(getTipoTariffa("S"), VelmaroError);
    TestDatabase::connect(databaseName());
}

TEST_F(LookupsDb, TimeSheetReasonsOfferStornoToItsOperators) {
    // PC07 and PC03 are the demo's storno operators. The match is case-sensitive, and an empty id
    // is no operator.
    EXPECT_TRUE(isOperatoreStorno("PC07"));
    EXPECT_TRUE(isOperatoreStorno("PC03"));
    EXPECT_FALSE(isOperatoreStorno("pc07"));
    EXPECT_FALSE(isOperatoreStorno("PC04"));
    EXPECT_FALSE(isOperatoreStorno(""));

    gIdPc = "PC07";
    // A storno operator is offered the S reason as well, and loading with S selects it, which
    // emits once with index 2.
    loadComboCausaliMandato(&combo, "S");
    EXPECT_EQ(entries(combo), (QStringList{"F Formazione", "I Installazione", "S Storno"}));
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(choices, (QList<int>{2}));

    gIdPc = "PC04";
    const struct {
        const char* code;
        int index;
    } cases[] = {{"F", 0}, {"I", 1}, {"S", -1}, {"####", -1}, {"f", -1}, {"", -1}};
    for (const auto& c : cases) {
        loadComboCausaliMandato(&combo, c.code);
        EXPECT_EQ(combo.count(), 2);
        EXPECT_EQ(combo.currentIndex(), c.index) << c.code;
    }
}

TEST_F(LookupsDb, InterventionNumbersOfARequest) {
    // The selected number is trimmed before matching, so " 2 " selects 2; the test sorts the
    // entries because their order is not checked.
    loadComboProgressivi(&combo, "502", " 2 ");
    QStringList numbers = entries(combo);
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"1", "2", "5"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("2"));
    EXPECT_EQ(choices.size(), 1);

    // Non-numeric, empty or unlisted numbers leave all three entries and select nothing.
    for (const char* none : {"####", "", "9"}) {
        loadComboProgressivi(&combo, "502", none);
        EXPECT_EQ(combo.count(), 3);
        EXPECT_EQ(combo.currentIndex(), -1) << none;
    }
    loadComboProgressivi(&combo, "503", "####");
    EXPECT_EQ(combo.count(), 0);
    // A request id carrying SQL, or one too large for a 32-bit int, lists nothing.
    loadComboProgressivi(&combo, "502 OR 1=1", "1");
    EXPECT_EQ(combo.count(), 0);
    loadComboProgressivi(&combo, "99999999999", "1");
    EXPECT_EQ(combo.count(), 0);

    DtVelmaroEnv::instance().LumoConn.close();
    EXPECT_THROW(loadComboProgressivi(&combo, "502", "1"), VelmaroError);
    TestDatabase::connect(databaseName());
    EXPECT_EQ(combo.count(), 0);
}

} // namespace
