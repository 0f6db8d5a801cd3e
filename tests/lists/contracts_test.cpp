/*
 * Tests how assistance reasons are built from a company's contracts on a given day. The tests
 * cover four functions: `loadCausaliAssistenza` for the reason list and its list widget,
 * `getContrattiValidi` for choosing contract rows, `isContrattoValido` for one row's date range,
 * and `getDescrizioneCausaleContratto` for the reason text of a stored request. `ContractsDb`
 * seeds contracts and their sections once per suite, on top of the rows `ListsDb` provides, and
 * every test reads those shared rows. Reason lists are turned into strings and sorted before they
 * are compared, because the rows of one contract come back in database order.
 */
#include "common/error.h"
#include "db/dtvelmaroenv.h"
#include "db/listqueries.h"
#include "lists/contracts.h"
#include "lists/listview.h"
#include "listsfixture.h"

#include <gtest/gtest.h>

namespace {

// Adds contracts for companies 802 to 809 to the suite database. The company code is the number
// before the first slash of `nrContratto`, and `sezioneC1` is the contract's C1 flag.
class ContractsDb : public ListsDb {
  protected:
    // Runs once for the whole suite, after the base suite setup, so every test in it sees the same
    // contract rows and must leave them unchanged.
    static void SetUpTestSuite() {
        ListsDb::SetUpTestSuite();
        // Contract 99 shares prefix 802 but has a different middle part, and the 802 cases expect
        // it to have no effect on their reasons.
        conn().execute(
            "INSERT INTO contratto (idContratto, nrContratto, dataContratto, dataArchiviazione, sezioneC1) "
            "VALUES "
            // 802: valid 2024-01-01 to 2024-06-30; a newer one starts only in 2025.
            "(21, '802/ATC/1', '2024-01-01', '2024-06-30', 1), (22, '802/ATC/2', '2025-01-01', NULL, 1), "
            // 803: two valid contracts with A2; the newer one's amounts are zero.
            "(31, '803/ATC/OLD', '2023-01-01', NULL, 1), (32, '803/ATC/NEW', '2024-01-01', NULL, 1), "
            // 804: the newer contract has no A2 row at all.
            "(41, '804/ATC/OLD', '2023-01-01', NULL, 0), (42, '804/ATC/NEW', '2024-01-01', NULL, 0), "
            // 805: only the older contract covers C1.
            "(51, '805/ATC/OLD', '2023-01-01', NULL, 1), (52, '805/ATC/NEW', '2024-01-01', NULL, 0), "
            // 806: only the following period's amount; 807: several brands, a hot-line kind.
            "(61, '806/ATC/1', '2024-01-01', NULL, 0), (71, '807/ATC/1', '2024-01-01', NULL, 1), "
            // 808: a contract that never starts; 809: a row without its section.
            "(81, '808/ATC/1', NULL, NULL, 1), (91, '809/ATC/1', '2024-01-01', NULL, NULL), "
            // Not assistance contracts of 802.
            "(99, '802/XYZ/1', '2024-01-01', NULL, 1)");
        // Each section row ties a contract id to a section code, brand, type, optional contract
        // kind and two amounts. Contract 41's padded strings must come out trimmed, as in
        // "A2DellT150 ... Dell T150 [X]". Contract 71 repeats its HP ML350 D row with a different
        // amount, and contract 91 has one row with a Null section.
        conn().execute(
            "INSERT INTO sezionicontratto (idContratto, sezione, marca, tipo, tipoContratto, "
            "importoContratto, "
            "ImportoPeriodoSuccessivo) VALUES "
            "(21, 'A1', 'HP', 'ML350', NULL, 100, NULL), (22, 'A1', 'HP', 'Nuovo', NULL, 100, NULL), "
            "(31, 'A2', 'HP', 'Vecchio', NULL, 100, NULL), (32, 'A2', 'HP', 'Zero', NULL, 0, NULL), "
            "(41, 'A2', ' Dell ', ' T150 ', ' X ', 100, NULL), (42, 'B1', 'Cisco', NULL, NULL, 50, NULL), "
            "(61, 'A1', 'HP', 'ML350', NULL, NULL, 10), "
            "(71, 'A1', 'HP', 'ML350', 'D', 100, NULL), (71, 'A1', 'Dell', 'T150', NULL, 100, NULL), "
            "(71, 'A1', 'HP', 'ML350', 'D', 200, NULL), (71, 'B2', NULL, NULL, NULL, 30, NULL), "
            "(81, 'A1', 'HP', 'ML350', NULL, 100, NULL), (91, 'A1', 'HP', 'ML350', NULL, 100, NULL), "
            "(91, NULL, 'HP', 'ML350', NULL, 100, NULL), (99, 'A1', 'HP', 'ML350', NULL, 100, NULL)");
    }

    // "id flag description [kind]" of every reason, in collection order.
    static QStringList reasons(const QString& ditta, const QString& data) {
        KeyedList<CCausale> causali;
        // Loads without a list widget and unsorted, so only the collected reasons are checked.
        loadCausaliAssistenza(nullptr, ditta, false, causali, data);
        QStringList out;
        for (const CCausale& c : causali) {
            // For example, a covered A1 section on an HP ML350 row gives "A1HPML350 SI Assistenza
            // Operativa Server HP ML350".
            QString line = c.idCausale + " " + c.flagYN + " " + c.descrizioneCausale;
            if (!c.TipoContratto.isEmpty())
                line += " [" + c.TipoContratto + "]";
            // The reason code must be the first two characters of the id; "A1HPML350" gives "A1".
            EXPECT_EQ(c.codiceCausale, c.idCausale.left(2));
            out << line;
        }
        return out;
    }
};

// A section with no contract row is listed under its bare two-letter id with flag NO.
const QString kA1No = "A1 NO Assistenza Operativa Server";
const QString kA2No = "A2 NO Assistenza Hardware Server";
const QString kB1No = "B1 NO Assistenza Rete";
const QString kB2No = "B2 NO Assistenza Periferiche";
const QString kC1No = "C1 NO Assistenza Office-Mail";
// C1 reasons never carry a brand; only the flag changes with the contract's `sezioneC1`.
const QString kC1Si = "C1 SI Assistenza Office-Mail";

// On 802 the contract covers 2024-01-01 to 2024-06-30 inclusive, so "300624", which is 30/06/2024,
// still gives SI. Empty or unparsable days give every section NO. On 803 the newest valid contract
// is the one taken, so its zero A2 amount gives NO even though the older one has 100.
TEST_F(ContractsDb, ReasonsOfACompanyOnADay) {
    const struct {
        const char* name;
        const char* ditta;
        const char* data;
        QStringList expected;
    } cases[] = {
        {"no contract at all", "801", "01/03/2024", {kA1No, kA2No, kB1No, kB2No, kC1No}},
        {"first day",
         "802",
         "01/01/2024",
         {"A1HPML350 SI Assistenza Operativa Server HP ML350", kA2No, kB1No, kB2No, kC1Si}},
        {"archive day, six digits",
         "802",
         "300624",
         {"A1HPML350 SI Assistenza Operativa Server HP ML350", kA2No, kB1No, kB2No, kC1Si}},
        {"day after the archive day", "802", "01/07/2024", {kA1No, kA2No, kB1No, kB2No, kC1No}},
        {"day before the start", "802", "31/12/2023", {kA1No, kA2No, kB1No, kB2No, kC1No}},
        {"empty day", "802", "", {kA1No, kA2No, kB1No, kB2No, kC1No}},
        {"day that is no date", "802", "xx/yy/zz", {kA1No, kA2No, kB1No, kB2No, kC1No}},
        {"newest valid contract has zero amounts", "803", "01/03/2024", {kA1No, kA2No, kB1No, kB2No, kC1Si}},
        {"newer contract without the section",
         "804",
         "01/03/2024",
         {kA1No, "A2DellT150 SI Assistenza Hardware Server Dell T150 [X]", "B1Cisco SI Assistenza Rete Cisco",
          kB2No, kC1No}},
        {"before the newer contract starts",
         "804",
         "01/03/2023",
         {kA1No, "A2DellT150 SI Assistenza Hardware Server Dell T150 [X]", kB1No, kB2No, kC1No}},
        {"C1 only on the older contract", "805", "01/03/2024", {kA1No, kA2No, kB1No, kB2No, kC1No}},
        {"only the following period's amount",
         "806",
         "01/03/2024",
         {"A1HPML350 SI Assistenza Operativa Server HP ML350", kA2No, kB1No, kB2No, kC1No}},
        {"brands and a duplicate",
         "807",
         "01/03/2024",
         {"A1HPML350 SI Assistenza Operativa Server HP ML350 [D]",
          "A1DellT150 SI Assistenza Operativa Server Dell T150", kA2No, kB1No, "B2 SI Assistenza Periferiche",
          kC1Si}},
        {"contract that never starts", "808", "01/03/2024", {kA1No, kA2No, kB1No, kB2No, kC1No}},
        // The marker takes the first contract's rows untested: zero amounts and all.
        {"marker, newest first",
         "803",
         "-1",
         {kA1No, "A2HPZero SI Assistenza Hardware Server HP Zero", kB1No, kB2No, kC1Si}},
        {"marker, no C1 flag on the first", "805", "-1", {kA1No, kA2No, kB1No, kB2No, kC1Si}},
        // A taken row without its C1 flag fails that section only.
        {"contract without C1 flag",
         "809",
         "01/03/2024",
         {"A1HPML350 SI Assistenza Operativa Server HP ML350", kA2No, kB1No, kB2No}},
        {"blank company", "  ", "01/03/2024", {}},
    };
    // Each case reloads from the same shared rows; `SCOPED_TRACE` names the failing case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of one contract and day come in the database's order.
        QStringList got = reasons(c.ditta, c.data);
        QStringList expected = c.expected;
        // Both lists are sorted, so only which reasons appear is compared, not their order.
        got.sort();
        expected.sort();
        EXPECT_EQ(got, expected);
    }
}

TEST_F(ContractsDb, ReasonsListColoursAndOrder) {
    KeyedList<CCausale> causali;
    // A stale entry goes in first, to show that loading replaces the collection rather than adding
    // to it.
    causali.add(CCausale(), "stale");
    // Loads company 807 sorted, into the fixture's list widget.
    loadCausaliAssistenza(&list, "807", true, causali, "01/03/2024");
    EXPECT_FALSE(causali.contains("stale"));
    EXPECT_EQ(list.columnCount(), 4);
    EXPECT_EQ(list.headerItem()->text(3), QStringLiteral("ASSISTENZA"));
    EXPECT_EQ(list.columnWidth(1), 550);
    // Covered rows first.
    QStringList keys;
    for (QTreeWidgetItem* row : listRows(&list))
        keys << listRowKey(row) + " " + row->text(2);
    // Sorted mode puts the four covered rows first and the uncovered ones after them.
    EXPECT_EQ(keys.mid(0, 4).filter("Con Contratto").size(), 4);
    EXPECT_EQ(keys.mid(4), (QStringList{"A2 Senza Contratto", "B1 Senza Contratto"}));
    keys.sort();
    // Company 807 gives six reasons: its duplicate HP ML350 D rows produce a single A1HPML350
    // entry.
    EXPECT_EQ(keys, (QStringList{"A1DellT150 Con Contratto", "A1HPML350 Con Contratto", "A2 Senza Contratto",
                                 "B1 Senza Contratto", "B2 Con Contratto", "C1 Con Contratto"}));

    // Only the row whose contract kind is D shows the hot-line text in column 3, and all four of
    // its cells are green (0, 128, 0).
    QTreeWidgetItem* hotLine = findListRow(&list, "A1HPML350");
    EXPECT_EQ(rowTexts(hotLine, 4), (QStringList{"A1", "Assistenza Operativa Server HP ML350",
                                                 "Con Contratto", "HOT LINE 0000 000000"}));
    EXPECT_EQ(listRowTag(hotLine), QStringLiteral("A1HPML350"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(hotLine->foreground(i).color(), QColor(0, 128, 0));
    // Covered rows without a kind leave column 3 empty and set no foreground colour at all.
    for (const char* key : {"A1DellT150", "B2", "C1"}) {
        QTreeWidgetItem* row = findListRow(&list, key);
        EXPECT_EQ(row->text(3), QString());
        EXPECT_FALSE(row->data(0, Qt::ForegroundRole).isValid()) << key;
    }
    // Uncovered rows are red (255, 0, 0) in every column.
    QTreeWidgetItem* uncovered = findListRow(&list, "A2");
    EXPECT_EQ(uncovered->text(2), QStringLiteral("Senza Contratto"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(uncovered->foreground(i).color(), QColor(255, 0, 0));
    EXPECT_EQ(selectedListRow(&list), nullptr);

    // Unsorted: collection order; an empty company leaves the headers only.
    loadCausaliAssistenza(&list, "807", false, causali, "01/03/2024");
    // Unsorted, rows follow collection order, which places A2 third, after the two A1 rows.
    EXPECT_EQ(listRowKey(list.topLevelItem(2)), QStringLiteral("A2"));
    EXPECT_EQ(causali.count(), 6);
    // A blank company keeps the four headers but clears both the rows and the collection.
    loadCausaliAssistenza(&list, "", true, causali, "01/03/2024");
    EXPECT_EQ(list.columnCount(), 4);
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_TRUE(causali.isEmpty());

    // Sections that cannot be read: no reason listed before stays, nor one
    // of a section read.
    loadCausaliAssistenza(&list, "807", true, causali, "01/03/2024");
    ASSERT_EQ(list.topLevelItemCount(), 6);
    // Closing the shared connection makes the next load fail. The load must throw `VelmaroError`
    // and leave neither earlier rows nor partly read reasons behind.
    DtVelmaroEnv::instance().LumoConn.close();
    EXPECT_THROW(loadCausaliAssistenza(&list, "807", true, causali, "01/03/2024"), VelmaroError);
    // Reconnects so the later tests in the suite can reach the database again.
    TestDatabase::connect(databaseName());
    EXPECT_EQ(list.columnCount(), 4);
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_TRUE(causali.isEmpty());
}

TEST_F(ContractsDb, ContractChoiceHandsFailuresToTheCaller) {
    // An empty query, or a statement that returns no result set, gives no value instead of
    // throwing.
    EXPECT_FALSE(getContrattiValidi("", "01/03/2024", false).has_value());
    EXPECT_FALSE(getContrattiValidi("SET @nothing = 1", "01/03/2024", false).has_value());
    EXPECT_THROW(getContrattiValidi("SELECT * FROM no_such_table", "01/03/2024", false), VelmaroError);
    // The section is Null in a row taken.
    const QString nullSection =
        "SELECT contratto.nrContratto, contratto.dataContratto, contratto.dataArchiviazione, "
        "sezionicontratto.sezione, sezionicontratto.marca, sezionicontratto.tipo, "
        "sezionicontratto.tipoContratto, sezionicontratto.ImportoPeriodoSuccessivo, "
        "sezionicontratto.importoContratto FROM contratto INNER JOIN sezionicontratto ON "
        "contratto.idContratto = sezionicontratto.idContratto WHERE contratto.idContratto = 91 "
        "ORDER BY sezionicontratto.sezione";
    // A taken row whose section is Null makes the whole choice throw.
    EXPECT_THROW(getContrattiValidi(nullSection, "01/03/2024", false), VelmaroError);
    // Contract 809's Null C1 flag also throws when the C1 flag is requested.
    EXPECT_THROW(getContrattiValidi(queryContrattiC1("809"), "01/03/2024", true), VelmaroError);

    // All three A1 rows of 807/ATC/1 come back, the duplicate included, and the date is read back
    // as dd/MM/yyyy.
    const auto a1 = getContrattiValidi(queryContrattiSezione("807", "A1"), "01/03/2024", false);
    ASSERT_TRUE(a1.has_value());
    ASSERT_EQ(a1->size(), 3);
    EXPECT_EQ(a1->at(0).Numero(), QStringLiteral("807/ATC/1"));
    EXPECT_EQ(a1->at(0).DataContratto(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(a1->at(0).Sezione(), QStringLiteral("A1"));
    const auto c1 = getContrattiValidi(queryContrattiC1("807"), "01/03/2024", true);
    ASSERT_EQ(c1->size(), 1);
    // A stored C1 flag of 1 is read back as -1.
    EXPECT_EQ(c1->at(0).SezioneC1(), -1);
    // The "-1" marker with no contracts gives an empty list rather than no value.
    EXPECT_TRUE(getContrattiValidi(queryContrattiSezione("801", "A1"), "-1", false)->isEmpty());
}

TEST_F(ContractsDb, ValidityOfOneRow) {
    // Contracts come newest first, so one `moveNext` lands on 802/ATC/1, which runs from
    // 2024-01-01 to 2024-06-30.
    RecordSet rs = openListQuery(queryContrattiC1("802"));
    // Newest first: 802/ATC/2 (2025-), then 802/ATC/1 (2024-01-01 to 2024-06-30).
    rs.moveFirst();
    rs.moveNext();
    // Days are accepted as d/M/yyyy, with or without leading zeros, or as ddMMyy. Both range ends
    // are inclusive. Impossible dates such as 31/02/2024, and any other shape, count as invalid.
    const struct {
        const char* day;
        bool valid;
    } cases[] = {{"01/01/2024", true}, {"1/1/2024", true}, {"30/06/2024", true},  {"010124", true},
                 {"300624", true},     {"010724", false},  {"31/12/2023", false}, {"01/07/2024", false},
                 {"", false},          {"2024", false},    {"31/02/2024", false}, {"a/b/c", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isContrattoValido(rs, c.day), c.valid) << c.day;
    // Contract 808 has a Null start date, so it is never valid.
    RecordSet never = openListQuery(queryContrattiC1("808"));
    never.moveFirst();
    EXPECT_FALSE(isContrattoValido(never, "01/03/2024"));
}

TEST_F(ContractsDb, ReasonTextOfAStoredRequest) {
    // The new rows test the edge cases. Row 901 has a Null reason and 903 a Null flag, and both
    // give "". Row 904 has a Null description and also gives "". Row 902 has a padded reason and
    // description, which are trimmed, and its flag 'X' gives "Senza Contratto".
    conn().execute(
        "INSERT INTO lumoxl (idProgetto, idLumoXL, causale, flagContratto, descrizioneSezioneContratto) "
        "VALUES (2403, 901, NULL, 'S', 'x'), (2403, 902, ' C1 ', 'X', ' Assistenza Office-Mail '), "
        "(2403, 903, 'A1', NULL, 'x'), (2403, 904, 'A1', 'S', NULL)");
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {501, "A1 Assistenza Operativa Server Dell PowerEdge T150 (Con Contratto)"},
        {503, "B2 Assistenza Periferiche (Senza Contratto)"},
        {901, ""},
        {902, "C1 Assistenza Office-Mail (Senza Contratto)"},
        {903, ""},
        {904, ""},
    };
    // Rows 501 and 503 come from the base fixture and show the covered and uncovered forms of the
    // text.
    for (const auto& c : cases) {
        RecordSet rs = openListQuery("SELECT * FROM lumoxl WHERE idLumoXL=" + QString::number(c.id));
        rs.moveFirst();
        EXPECT_EQ(getDescrizioneCausaleContratto(rs).toStdString(), c.text) << c.id;
    }
    // A row without those columns gives "".
    RecordSet other = openListQuery("SELECT idLumoXL FROM lumoxl WHERE idLumoXL=501");
    other.moveFirst();
    EXPECT_EQ(getDescrizioneCausaleContratto(other), QString());
}

} // namespace
