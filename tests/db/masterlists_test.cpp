/*
 * Tests the master-list loaders and the single-row lookups against the test database. SetUp
 * empties six tables so each test sees only the rows it inserts through user() or raw INSERTs.
 * keysOf turns a loaded list into its keys in list order, and the tests compare those keys and the
 * trimmed fields of the returned items. The lookups are also given inputs that carry quotes or SQL
 * fragments, to check that such text is matched as a whole value.
 */
#include "db/masterlists.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

// Lists are indexed from 1 to count(), so the keys come out in list order. An empty list gives an
// empty QStringList.
QStringList keysOf(const auto& list) {
    QStringList keys;
    for (int i = 1; i <= list.count(); ++i)
        keys << list.keyAt(i);
    return keys;
}

// Each test fills the tables it reads.
class MasterListsTest : public DatabaseTest<false> {
  protected:
    void SetUp() override {
        // Deleting from every table a loader reads keeps rows from earlier tests out of the
        // expected keys.
        for (const char* table : {"nomiutenti", "nomiditte", "tipologiaprogetto", "avanzamentolumo03",
                                  "tipodocumentazione", "progetti"})
            conn().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    }
    void user(const QString& code, const QString& name, const QString& company, const QString& idPc,
              const QString& extraColumns = QString(), const QString& extraValues = QString()) {
        // A null QString becomes SQL NULL. Any other value is wrapped in single quotes with no
        // escaping, so the values passed here contain no quotes.
        const auto lit = [](const QString& v) { return v.isNull() ? QStringLiteral("NULL") : "'" + v + "'"; };
        // The extra columns and values gain their leading comma only when given. For example, ZZ
        // below becomes "(codice_utente, utente, SOCIETA, IDPC, operatoreTest) VALUES ('ZZ',
        // 'Zeno', 'C', 'PC01', 'X')".
        conn().execute(
            QStringLiteral("INSERT INTO nomiutenti (codice_utente, utente, SOCIETA, IDPC%1) VALUES "
                           "(%2, %3, %4, %5%6)")
                .arg(extraColumns.isEmpty() ? QString() : ", " + extraColumns, lit(code), lit(name),
                     lit(company), lit(idPc), extraValues.isEmpty() ? QString() : ", " + extraValues));
    }
};

TEST_F(MasterListsTest, OperatorsAreActiveUsersByNameWithTheRoleFilter) {
    user(QStringLiteral("ZZ"), QStringLiteral("Zeno"), QStringLiteral("C"), QStringLiteral("PC01"),
         QStringLiteral("operatoreTest"), QStringLiteral("'X'"));
    user(QStringLiteral("AA"), QStringLiteral(" Alba "), QStringLiteral("T"), QString());
    user(QStringLiteral("OFF"), QStringLiteral("Bruno"), QStringLiteral("C"), QStringLiteral("PC02"),
         QStringLiteral("utenteNonAttivo, operatoreTest"), QStringLiteral("'X', 'X'"));
    user(QStringLiteral("MM"), QStringLiteral("Marta"), QStringLiteral("C"), QStringLiteral(" PC03 "),
         QStringLiteral("cmbprogrammatori"), QStringLiteral("'X'"));

    // OFF is marked utenteNonAttivo and is left out. The rest are ordered by trimmed name (Alba,
    // Marta, Zeno), which gives AA, MM, ZZ.
    const auto all = loadOperatori(QStringLiteral("ALL"), QString());
    EXPECT_EQ(keysOf(all), (QStringList{QStringLiteral("AA"), QStringLiteral("MM"), QStringLiteral("ZZ")}));
    EXPECT_EQ(all.item(1).nome, QStringLiteral("Alba"));
    EXPECT_EQ(all.item(1).Tipo, QStringLiteral("T"));
    EXPECT_EQ(all.item(1).idPc, QString()); // no workstation
    // The lookup by the lower-case key "mm" still finds MM, and its " PC03 " comes back trimmed.
    EXPECT_EQ(all.item(QStringLiteral("mm")).idPc, QStringLiteral("PC03"));
    // An unknown role adds no condition; a company filter does.
    EXPECT_EQ(keysOf(loadOperatori(QStringLiteral("ALL"), QStringLiteral("XX"))), keysOf(all));
    // Role C keeps only company type C, so AA, of type T, drops out.
    EXPECT_EQ(keysOf(loadOperatori(QStringLiteral("C"), QStringLiteral("XX"))),
              (QStringList{QStringLiteral("MM"), QStringLiteral("ZZ")}));
    // The XP filter keeps users whose cmbprogrammatori is X, which here is only MM.
    EXPECT_EQ(keysOf(loadOperatori(QStringLiteral("ALL"), QStringLiteral("XP"))),
              QStringList{QStringLiteral("MM")});
    // FAKE_SI and FAKE_NO come first, then the active users flagged operatoreTest. OFF is flagged
    // too but is not active.
    EXPECT_EQ(keysOf(loadOperatori(QStringLiteral("ALL"), QStringLiteral("OT"))),
              (QStringList{QStringLiteral("FAKE_SI"), QStringLiteral("FAKE_NO"), QStringLiteral("ZZ")}));
    const auto testers = loadOperatori(QStringLiteral("ALL"), QStringLiteral("OT"));
    EXPECT_EQ(testers.item(1).nome, QStringLiteral("SI"));
    EXPECT_EQ(testers.item(2).nome, QStringLiteral("NO"));
    // The pseudo-users carry the names SI and NO and no company type.
    EXPECT_EQ(testers.item(2).Tipo, QString());
}

TEST_F(MasterListsTest, TestersWithoutTestersAreTheTwoPseudoUsers) {
    // With nomiutenti empty, the tester list still holds the two pseudo-users.
    EXPECT_EQ(keysOf(loadOperatori(QStringLiteral("ALL"), QStringLiteral("OT"))),
              (QStringList{QStringLiteral("FAKE_SI"), QStringLiteral("FAKE_NO")}));
}

TEST_F(MasterListsTest, AUserWithoutCompanyTypeEndsTheLoading) {
    user(QStringLiteral("A1"), QStringLiteral("Anna"), QStringLiteral("C"), QString());
    user(QStringLiteral("B1"), QStringLiteral("Bice"), QString(), QString());
    user(QStringLiteral("C1"), QStringLiteral("Carla"), QStringLiteral("C"), QString());
    // Ordered by name, Bice comes second and has a null SOCIETA, so loading stops there and Carla
    // is never reached.
    EXPECT_EQ(keysOf(loadOperatori(QStringLiteral("ALL"), QString())), QStringList{QStringLiteral("A1")});
}

TEST_F(MasterListsTest, PairListsKeepTheirOrder) {
    conn().execute(QStringLiteral("INSERT INTO nomiditte VALUES ('600', ' Velmaro '), ('012', 'Rossi')"));
    conn().execute(QStringLiteral(
        "INSERT INTO avanzamentolumo03 (avanzamentoLumo03, descrizioneAvanzamentoLumo03, sequenza) VALUES "
        "('6', 'In coda', 2), ('A', 'Aperto', 1), ('C', NULL, 3), ('Z', 'Dopo', 4)"));
    conn().execute(
        QStringLiteral("INSERT INTO tipodocumentazione (codice, descrizione, sequenza, nonAttivo) VALUES "
                       "('T', 'Tecnica', 2, NULL), ('P', 'Manuale', 1, NULL), ('V', 'Vecchia', 0, 'X')"));
    const auto ditte = loadDitte();
    // Companies are ordered by key, so 012 precedes 600, and the name " Velmaro " is trimmed.
    EXPECT_EQ(keysOf(ditte), (QStringList{QStringLiteral("012"), QStringLiteral("600")}));
    EXPECT_EQ(ditte.item(QStringLiteral("600")).nomeDitta, QStringLiteral("Velmaro"));
    // A null description ends the loading there.
    EXPECT_EQ(keysOf(loadAvanzamentiLumo03()), (QStringList{QStringLiteral("A"), QStringLiteral("6")}));
    const auto docs = loadTipiDocumentazione();
    // V is marked nonAttivo and is excluded. P (sequenza 1) comes before T (2).
    EXPECT_EQ(keysOf(docs), (QStringList{QStringLiteral("P"), QStringLiteral("T")}));
    EXPECT_EQ(docs.item(1).Descrizione(), QStringLiteral("Manuale"));
}

TEST_F(MasterListsTest, ProjectTypesComeInTheDatabasesOrder) {
    conn().execute(
        QStringLiteral("INSERT INTO tipologiaprogetto (tipologiaProgetto, descrizioneTipologiaProgetto) "
                       "VALUES ('T', 'Tecnici'), ('D', 'Varie')"));
    const auto types = loadTipologieProgetto();
    // The expected order comes from a plain SELECT with no ORDER BY, so the loader has to keep
    // whatever order the database returns.
    const auto rs = conn().query(QStringLiteral("SELECT * from tipologiaprogetto "));
    QStringList order;
    auto copy = rs;
    for (copy.moveFirst(); !copy.eof(); copy.moveNext())
        order << copy.field(QStringLiteral("tipologiaProgetto")).toString();
    EXPECT_EQ(keysOf(types), order);
    EXPECT_EQ(types.count(), 2);
}

TEST_F(MasterListsTest, AMissingTableGoesToTheCaller) {
    // Renaming the table makes the loader's query fail. EXPECT_THROW does not abort the test, so
    // the rename back on the following line still runs.
    conn().execute(QStringLiteral("RENAME TABLE tipodocumentazione TO tipodocumentazione_x"));
    EXPECT_THROW(loadTipiDocumentazione(), VelmaroError);
    conn().execute(QStringLiteral("RENAME TABLE tipodocumentazione_x TO tipodocumentazione"));
}

TEST_F(MasterListsTest, WorkstationLookups) {
    user(QStringLiteral("U1"), QStringLiteral("Uno"), QStringLiteral("C"), QStringLiteral("PC01"),
         QStringLiteral("APERTURAPROGETTI, UTENTIREPORTBRIO, NOMEREPORT"),
         QStringLiteral("'X', 'X', '  vendite  '"));
    user(QStringLiteral("U2"), QStringLiteral("Due"), QStringLiteral("C"), QStringLiteral("PC02"),
         QStringLiteral("APERTURAPROGETTI"), QStringLiteral("'x'"));
    user(QStringLiteral("U3"), QStringLiteral("Tre"), QStringLiteral("C"), QStringLiteral("PC03"));
    // A shared workstation, one of its users not active.
    user(QStringLiteral("U4"), QStringLiteral("Quattro"), QStringLiteral("C"), QStringLiteral("PC04"),
         QStringLiteral("APERTURAPROGETTI"), QStringLiteral("'X'"));
    user(QStringLiteral("U5"), QStringLiteral("Cinque"), QStringLiteral("C"), QStringLiteral("PC04"),
         QStringLiteral("utenteNonAttivo, APERTURAPROGETTI"), QStringLiteral("'X', 'X'"));

    const QString v = QStringLiteral("VERIFICA"), a = QStringLiteral("APERTURAPROGETTI");
    // PC01 has APERTURAPROGETTI set to X, and VERIFICA is granted for PC01 and PC02.
    EXPECT_TRUE(verificaAbilitazionePc(QStringLiteral("PC01"), v));
    EXPECT_TRUE(verificaAbilitazionePc(QStringLiteral("PC01"), a));
    EXPECT_FALSE(verificaAbilitazionePc(QStringLiteral("PC01"), QStringLiteral("ALTRO")));
    EXPECT_TRUE(verificaAbilitazionePc(QStringLiteral("PC02"), v));
    // Only an upper-case X grants the right. The lower-case x on PC02 does not.
    EXPECT_FALSE(verificaAbilitazionePc(QStringLiteral("PC02"), a)); // small x
    EXPECT_FALSE(verificaAbilitazionePc(QStringLiteral("PC03"), a)); // null
    // PC04 is shared with an inactive user, and both VERIFICA and APERTURAPROGETTI come back
    // false.
    EXPECT_FALSE(verificaAbilitazionePc(QStringLiteral("PC04"), v));
    EXPECT_FALSE(verificaAbilitazionePc(QStringLiteral("PC04"), a));
    EXPECT_FALSE(verificaAbilitazionePc(QStringLiteral("PC09"), v));
    // A quote in the name stays inside the text it is compared with.
    EXPECT_FALSE(verificaAbilitazionePc(QStringLiteral("x' OR IDPC='PC01"), v));

    // The report name comes back untrimmed, spaces included. A null column or an unknown
    // workstation gives an empty string.
    EXPECT_EQ(getNomeReportBrio(QStringLiteral("PC01")), QStringLiteral("  vendite  "));
    EXPECT_EQ(getNomeReportBrio(QStringLiteral("PC03")), QString());
    EXPECT_EQ(getNomeReportBrio(QStringLiteral("PC09")), QString());
    // The embedded OR clause matches nothing, so no report name leaks out.
    EXPECT_EQ(getNomeReportBrio(QStringLiteral("x' OR UTENTIREPORTBRIO='X' OR '1'='")), QString());
}

TEST_F(MasterListsTest, UserLookups) {
    user(QStringLiteral("U1"), QStringLiteral(" Uno "), QStringLiteral("C"), QStringLiteral("PC01"));
    user(QStringLiteral("U2"), QStringLiteral("Due"), QStringLiteral("C"), QString(),
         QStringLiteral("utenteNonAttivo"), QStringLiteral("'X'"));

    // The code is trimmed before the lookup and the name after it. An inactive user is still
    // found, and an unknown code gives an empty string.
    EXPECT_EQ(getNomeUtente(QStringLiteral(" U1 ")), QStringLiteral("Uno"));
    EXPECT_EQ(getNomeUtente(QStringLiteral("U2")), QStringLiteral("Due"));
    EXPECT_EQ(getNomeUtente(QStringLiteral("NONE")), QString());

    // selectUtente hands the caller the raw record set, positioned by moveFirst, and the caller
    // closes it.
    auto rs = selectUtente(QStringLiteral("U1"));
    ASSERT_EQ(rs.recordCount(), 1);
    rs.moveFirst();
    EXPECT_EQ(rs.field(QStringLiteral("IDPC")).toString(), QStringLiteral("PC01"));
    rs.close();

    // One user read as the master lists read their users: trimmed, with the
    // company type, active or not.
    user(QStringLiteral("U4"), QStringLiteral("Quattro"), QStringLiteral("P "), QStringLiteral(" PC04 "));
    // getOperatoreByCodice trims each field, keeps inactive users, and returns no value for an
    // unknown code.
    const auto u1 = getOperatoreByCodice(QStringLiteral("U1"));
    ASSERT_TRUE(u1.has_value());
    EXPECT_EQ(u1->Codice, QStringLiteral("U1"));
    EXPECT_EQ(u1->nome, QStringLiteral("Uno"));
    EXPECT_EQ(u1->Tipo, QStringLiteral("C"));
    EXPECT_EQ(u1->idPc, QStringLiteral("PC01"));
    const auto u2 = getOperatoreByCodice(QStringLiteral("U2"));
    ASSERT_TRUE(u2.has_value());
    EXPECT_EQ(u2->idPc, QString());
    const auto u4 = getOperatoreByCodice(QStringLiteral("U4"));
    ASSERT_TRUE(u4.has_value());
    EXPECT_EQ(u4->Tipo, QStringLiteral("P"));
    EXPECT_EQ(u4->idPc, QStringLiteral("PC04"));
    const auto u4InLista = loadOperatori(QStringLiteral("ALL"), QString()).item(QStringLiteral("U4"));
    // U4's record from the single lookup matches, field by field, the one loadOperatori builds for
    // the same user.
    EXPECT_EQ(std::tie(u4InLista.Codice, u4InLista.nome, u4InLista.Tipo, u4InLista.idPc),
              std::tie(u4->Codice, u4->nome, u4->Tipo, u4->idPc));
    EXPECT_FALSE(getOperatoreByCodice(QStringLiteral("NONE")).has_value());

    // A user without a name cannot be made a record of: the caller hears of it.
    user(QStringLiteral("U3"), QString(), QStringLiteral("C"), QStringLiteral("PC03"));
    // A null name throws VelmaroError instead of giving an empty record.
    EXPECT_THROW(getOperatoreByCodice(QStringLiteral("U3")), VelmaroError);
}

TEST_F(MasterListsTest, ProjectOfCompany600) {
    conn().execute(
        QStringLiteral("INSERT INTO progetti (idProgetto, ditta) VALUES (1, '600'), (2, '012'), (3, NULL)"));
    // Only a project whose ditta is '600' counts, and the id is trimmed first. A NULL ditta, an
    // unknown id, a blank id and "1 OR 1=1" all give false.
    EXPECT_TRUE(isProgettoDitta600(QStringLiteral("1")));
    EXPECT_TRUE(isProgettoDitta600(QStringLiteral(" 1 ")));
    EXPECT_FALSE(isProgettoDitta600(QStringLiteral("2")));
    EXPECT_FALSE(isProgettoDitta600(QStringLiteral("3")));
    EXPECT_FALSE(isProgettoDitta600(QStringLiteral("4")));
    EXPECT_FALSE(isProgettoDitta600(QStringLiteral("  ")));
    EXPECT_FALSE(isProgettoDitta600(QStringLiteral("1 OR 1=1")));
}

} // namespace
