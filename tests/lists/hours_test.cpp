/*
 * Tests the lists of hours per operator and of time sheets, plus the helpers that format
 * hundredths of an hour as text. `HoursDb` seeds time-sheet rows for activities and work orders
 * once per suite, and gives each test a separate heading widget whose column widths the loaders
 * follow. Changes kept in the shared `registrazioniSospese` store must replace the stored hours of
 * the sheets they name, even when their activity or order row has been deleted. A closed
 * connection must reach the caller as `VelmaroError`, with the list left empty.
 */
#include "common/error.h"
#include "common/registrazionisospese.h"
#include "db/dtvelmaroenv.h"
#include "lists/hours.h"
#include "lists/listview.h"
#include "listsfixture.h"

#include <gtest/gtest.h>

namespace {

// Fixture whose `heading` widget is passed to the loaders next to the fixture's data list.
class HoursDb : public ListsDb {
  protected:
    static void SetUpTestSuite() {
        ListsDb::SetUpTestSuite();
        // For activity 2402/1, MR's 0.10 and 0.20 must add up to exactly 00.30. PS's contract,
        // extra and lost hours add up to 2.00+0.50+0.25 = 2.75. AA and ZZ are expected to be left
        // out of the list. SB's numbers sit at each end of the hot-line range 1000000 to 1999999.
        conn().execute(
            "INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, idAttivita, "
            "oreContratto, "
            "oreExtraContratto, orePerse) VALUES "
            // Activity 2402/1: tenths that must add up exactly, Null hours, an inactive user, codes without a
            // user.
            "('MR', 0, 105, '2024-06-04', 2402, 1, 0.10, NULL, NULL), ('MR', 0, 106, NULL, 2402, 1, 0.20, "
            "NULL, "
            "NULL), ('PS', 0, 107, '2024-06-05', 2402, 1, 2.00, 0.50, 0.25), ('AA', 0, 108, NULL, 2402, 1, "
            "1, 0, 0), "
            "('ZZ', 0, 109, NULL, 2402, 1, 1, 0, 0), "
            // Sara Bruno's sheets at the ends of the hot-line range.
            "('SB', 0, 999999, '2024-07-01', 2405, 9, 1.00, 0.50, 0), ('SB', 0, 1000000, '2024-07-02', 2405, "
            "9, "
            "0.25, NULL, NULL), ('SB', 0, 1999999, NULL, 2405, 9, 2.00, 0.75, NULL), ('SB', 3, 2000000, "
            "'2024-07-04', 2405, 9, 1.50, 0, 0), ('SB', 0, 5, NULL, 2405, 9, NULL, NULL, NULL)");
        // For work order 10001, SB's 0.10 and 0.20 are expected as "0,3" and AV's Null hours as
        // "0". LB's year-1 row is counted too, which is why year 1 still adds to LB's total.
        conn().execute(
            "INSERT INTO mandato_lumo03 (operatore, anno, mandato, data, idLumo03, oreLavorate) VALUES "
            "('AA', 0, 2005, NULL, 10001, 1.00), ('PS', 0, 2006, NULL, 10001, 1.00), "
            "('SB', 0, 2007, NULL, 10001, 0.10), ('SB', 0, 2008, NULL, 10001, 0.20), "
            "('AV', 0, 2009, '2024-03-21', 10001, NULL), ('LB', 1, 2010, NULL, 10001, 2.00)");
    }

    // The 620 and 380 column widths checked later add up to this 1000 width.
    void SetUp() override {
        ListsDb::SetUp();
        heading.resize(1000, 20);
    }

    // "key|text|cell..." per row.
    static QStringList rows(const QTreeWidget& list) {
        QStringList out;
        for (QTreeWidgetItem* row : listRows(&list)) {
            QStringList parts{listRowKey(row)};
            for (int i = 0; i < list.columnCount(); ++i)
                parts << row->text(i);
            out << parts.join('|');
        }
        return out;
    }

    QTreeWidget heading;
};

// The minutes are taken from the hundredths of an hour: 30 gives 0.30 × 60 = 18 minutes, "00:18",
// and 99 gives 59.4, shown as "00:59". The hours part can grow past two digits (12345 gives
// "123:27"), and negative values keep their sign.
TEST(HourTexts, DecimalAndHoursMinutes) {
    const struct {
        qint64 hundredths;
        const char* decimal;
        const char* minutes;
    } cases[] = {{150, "01.50", "01:30"},  {25, "00.25", "00:15"}, {275, "02.75", "02:45"},
                 {1000, "10.00", "10:00"}, {30, "00.30", "00:18"}, {0, "00.00", "00:00"},
                 {1, "00.01", "00:01"},    {99, "00.99", "00:59"}, {12345, "123.45", "123:27"},
                 {-50, "-00.50", "-00:30"}};
    for (const auto& c : cases) {
        EXPECT_EQ(decimalHoursText(c.hundredths).toStdString(), c.decimal);
        EXPECT_EQ(hoursMinutesText(c.hundredths).toStdString(), c.minutes);
    }
    // The hot-line range is 1000000 to 1999999, both ends included.
    EXPECT_FALSE(isMandatoHotLine(999999));
    EXPECT_TRUE(isMandatoHotLine(1000000));
    EXPECT_TRUE(isMandatoHotLine(1999999));
    EXPECT_FALSE(isMandatoHotLine(2000000));
}

TEST_F(HoursDb, HoursPerOperatorOfAnActivity) {
    loadLVOreOperatoriAttivita(&list, &heading, "2402", "1", false);
    // By user code; codes without a user row are left out and the rest is listed.
    EXPECT_EQ(rows(list), (QStringList{"MR|Mario Rossi|00.30", "PS|Paolo Sala|02.75"}));
    // The data list hides its own header and shows the bold, coloured heading row in `heading`
    // instead.
    EXPECT_TRUE(list.isHeaderHidden());
    EXPECT_EQ(list.columnWidth(0), 620);
    EXPECT_EQ(list.columnWidth(1), 380);
    ASSERT_EQ(heading.topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(heading.topLevelItem(0), 2), (QStringList{"OPERATORE", "ORE"}));
    EXPECT_TRUE(heading.topLevelItem(0)->font(1).bold());
    EXPECT_EQ(heading.topLevelItem(0)->foreground(0).color(), QColor(26, 57, 115));
    EXPECT_TRUE(heading.isHeaderHidden());

    // With minutes on, 0.30 h becomes 00:18 and 2.75 h becomes 02:45.
    loadLVOreOperatoriAttivita(&list, &heading, "2402", "1", true);
    EXPECT_EQ(rows(list), (QStringList{"MR|Mario Rossi|00:18", "PS|Paolo Sala|02:45"}));
    // A null heading is allowed; only the data list is filled.
    loadLVOreOperatoriAttivita(&list, nullptr, "2401", "1", false);
    EXPECT_EQ(rows(list), (QStringList{"GD|Giulia D'Angelo|08.00"}));

    // "-1" empties a panel; an id that is no number runs nothing.
    for (const char* id : {"-1", "1 OR 1=1", ""}) {
        // Each of these ids empties the data list, while `heading` still holds its single row.
        loadLVOreOperatoriAttivita(&list, &heading, id, "-1", false);
        EXPECT_EQ(list.topLevelItemCount(), 0) << id;
        EXPECT_EQ(heading.topLevelItemCount(), 1);
    }
}

TEST_F(HoursDb, HoursPerOperatorOfAWorkOrder) {
    loadLVOreOperatoriLumo03(&list, &heading, "10001");
    // Active users only; every year counts; plain regional numbers.
    EXPECT_EQ(rows(list), (QStringList{"AV|Anna Verdi|0", "LB|Luca Bianchi|11,75", "SB|Sara Bruno|0,3"}));
    // Changing the host's decimal separator switches the number text to a dot.
    host.decimal = ".";
    loadLVOreOperatoriLumo03(&list, nullptr, "10005");
    EXPECT_EQ(rows(list), (QStringList{"AV|Anna Verdi|7.75"}));
    loadLVOreOperatoriLumo03(&list, &heading, "-1");
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(heading.topLevelItemCount(), 1);
}

TEST_F(HoursDb, ActivityTimeSheetsOfAnOperator) {
    // Rows are ordered by number, newest first, with an empty key. Only hot-line numbers show
    // hh:mm: 1999999 has 2.00+0.75 = 02:45, while 2000000 shows 01.50. A sheet with all hours Null
    // shows 00.00, and a Null date gives an empty cell.
    loadLVMandatiAttivitaOperatore(&list, &heading, "-1", "0", "SB");
    EXPECT_EQ(rows(list),
              (QStringList{"|2000000|01.50|04/07/2024", "|1999999|02:45|", "|1000000|00:15|02/07/2024",
                           "|999999|01.50|01/07/2024", "|5|00.00|"}));
    EXPECT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.columnWidth(2), 325);
    EXPECT_EQ(rowTexts(heading.topLevelItem(0), 3), (QStringList{"MANDATO", "ORE", "DATA"}));
    EXPECT_EQ(selectedListRow(&list), nullptr);

    // Each case filters GD's base-fixture sheets by project and activity. For project 2401, an
    // empty activity lists all three sheets. A project id that is not a number lists none.
    const struct {
        const char* progetto;
        const char* attivita;
        QStringList numbers;
    } cases[] = {
        {"-1", "0", {"1000001", "102", "101"}},
        {"2401", "", {"1000001", "102", "101"}},
        {"2401", "3", {"1000001"}},
        {"0", "1", {"102", "101"}},
        {"2403", "0", {}},
        {"1;", "0", {}},
    };
    for (const auto& c : cases) {
        loadLVMandatiAttivitaOperatore(&list, nullptr, c.progetto, c.attivita, "GD");
        QStringList numbers;
        for (QTreeWidgetItem* row : listRows(&list))
            numbers << row->text(0);
        EXPECT_EQ(numbers, c.numbers) << c.progetto << "/" << c.attivita;
    }
    // An operator code containing quotes matches no sheet and lists nothing.
    loadLVMandatiAttivitaOperatore(&list, nullptr, "0", "0", "GD' OR '1'='1");
    EXPECT_EQ(list.topLevelItemCount(), 0);
}

TEST_F(HoursDb, WorkOrderTimeSheetsOfAProgrammer) {
    // Edit triggers are switched on first, to show that the loader turns them off.
    list.setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Year 0 gives only LB's year-0 sheets, newest first, each keyed "MANDATO <number>".
    loadLVMandatiLumo03Operatore(&list, &heading, "LB", "0");
    // Year 0 only, newest first.
    EXPECT_EQ(rows(list), (QStringList{"MANDATO 2004|2004|10002|04.00|14/03/2024",
                                       "MANDATO 2002|2002|10001|03.25|07/03/2024",
                                       "MANDATO 2001|2001|10001|06.50|06/03/2024"}));
    for (const char* key : {"MANDATO", "ODL", "ORE", "DATA"})
        EXPECT_GE(listColumnIndex(&list, key), 0) << key;
    EXPECT_EQ(list.headerItem()->text(0), QString());
    EXPECT_EQ(listCellText(list.topLevelItem(0), "ORE"), QStringLiteral("04.00"));
    EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(list.isHeaderHidden());
    EXPECT_EQ(list.columnWidth(0), 300);
    // Shrinks the heading to check that its widths follow the data list's widths, not the other
    // way round.
    heading.resize(500, 20);
    loadLVMandatiLumo03Operatore(&list, &heading, "LB", "10001");
    EXPECT_EQ(list.topLevelItemCount(), 2);
    // The heading takes the data list's widths.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(heading.columnWidth(i), list.columnWidth(i)) << i;
    EXPECT_EQ(rowTexts(heading.topLevelItem(0), 4), (QStringList{"MANDATO", "ODL", "ORE", "DATA"}));
    // AV's Null hours give an empty cell in this list.
    loadLVMandatiLumo03Operatore(&list, nullptr, "AV", "10001");
    EXPECT_EQ(rows(list), (QStringList{"MANDATO 2009|2009|10001||21/03/2024"}));
}

// An operator whose only entry here is a kept change keeps the row, with the
// hours booked; another kept change beside it counts too. Paolo Sala's only
// entry on 2402/1 is 107 (2.75 h), Anna Verdi's on order 10001 is 2009
// (Null hours); Mario Rossi's 105 (0.10 of his 0.30) and Sara Bruno's 2007
// (0.10 of her 0.30) are changed beside them.
TEST_F(HoursDb, AnOperatorWhoseOnlyEntryIsAKeptChangeKeepsTheRowWithTheBookedHours) {
    using G = GenereRegistrazione;
    // Empties the shared store of kept changes before and after, so no kept change leaks into
    // another test.
    struct Pulita {
        Pulita() { registrazioniSospese().svuota(); }
        ~Pulita() { registrazioniSospese().svuota(); }
    } pulita;
    struct Tenuta {
        G genere;
        const char* chiave;
        const char* operatore;
        const char* numero;
        const char* progetto;
        const char* attivitaOOrdine;
        QList<std::pair<Cifra, const char*>> ore;
    };
    // A consultant's sheet stores its number under `attivita`, and any other kind stores it under
    // `ordine`.
    const auto tieni = [](const Tenuta& t) {
        CifreRegistrazione c;
        c.operatore = t.operatore;
        c.numero = t.numero;
        c.progetto = t.progetto;
        (t.genere == G::MandatoConsulente ? c.attivita : c.ordine) = t.attivitaOOrdine;
        // Each hour string must parse, because the optional result is dereferenced without a
        // check.
        for (const auto& [colonna, ore] : t.ore)
            c.valori.insert(colonna, *Decimal::parse(ore));
        registrazioniSospese().tieni(t.genere, t.chiave,
                                     QStringLiteral("La modifica del mandato ") + t.numero, {}, 0, c);
    };
    // PS's kept 1.5+0+0.25 replaces the stored 2.75, giving 01.75. MR's kept 1 replaces his 0.10,
    // giving 1+0.20 = 01.20. AV's kept 2.5 replaces her Null hours, and SB's 0.5 replaces her
    // 0.10, giving 0,7.
    const Tenuta pr107{
        G::MandatoConsulente,
        "107",
        "PS",
        "107",
        "2402",
        "1",
        {{Cifra::oreContratto, "1.5"}, {Cifra::oreExtraContratto, "0"}, {Cifra::orePerse, "0.25"}}};
    const Tenuta mr105{G::MandatoConsulente,
                       "105",
                       "MR",
                       "105",
                       "2402",
                       "1",
                       {{Cifra::oreContratto, "1"}, {Cifra::oreExtraContratto, "0"}, {Cifra::orePerse, "0"}}};
    const Tenuta av2009{G::MandatoProgrammatore,      "AV/2009", "AV", "2009", "", "10001",
                        {{Cifra::oreLavorate, "2.5"}}};
    const Tenuta sb2007{G::MandatoProgrammatore,      "SB/2007", "SB", "2007", "", "10001",
                        {{Cifra::oreLavorate, "0.5"}}};
    const struct {
        const char* caso;
        QList<Tenuta> tenute;
        QStringList attivita; // 2402/1
        QStringList ordine;   // 10001
    } casi[] = {
        {"the only entries kept",
         {pr107, av2009},
         {"MR|Mario Rossi|00.30", "PS|Paolo Sala|01.75"},
         {"AV|Anna Verdi|2,5", "LB|Luca Bianchi|11,75", "SB|Sara Bruno|0,3"}},
        {"with another kept beside",
         {pr107, mr105, av2009, sb2007},
         {"MR|Mario Rossi|01.20", "PS|Paolo Sala|01.75"},
         {"AV|Anna Verdi|2,5", "LB|Luca Bianchi|11,75", "SB|Sara Bruno|0,7"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Each case starts from an empty store and keeps only its own changes.
        registrazioniSospese().svuota();
        for (const Tenuta& t : c.tenute)
            tieni(t);
        loadLVOreOperatoriAttivita(&list, nullptr, "2402", "1", false);
        EXPECT_EQ(rows(list), c.attivita);
        loadLVOreOperatoriLumo03(&list, nullptr, "10001");
        EXPECT_EQ(rows(list), c.ordine);
    }

    // Activity 2402/1 and order 10001 kept too, booked while another program
    // deleted their rows: their entries, stored and kept, count the same.
    registrazioniSospese().svuota();
    for (const Tenuta& t : {pr107, mr105, av2009, sb2007})
        tieni(t);
    // The activity and the order are kept as changes too, and their stored rows are then deleted.
    // The expected totals are the same as when the rows were present.
    CifreRegistrazione attivita;
    attivita.progetto = "2402";
    attivita.numero = attivita.attivita = "1";
    attivita.codici = {{Codice::hotLine, ""}, {Codice::extraFatturazione, "P"}};
    registrazioniSospese().tieni(G::Attivita, "2402/1", "L'attività 2402/1", {}, 0, attivita);
    CifreRegistrazione ordine;
    ordine.progetto = "2401";
    ordine.numero = ordine.ordine = "10001";
    ordine.codici = {{Codice::destinazione, "G"}, {Codice::stato, "A"}};
    registrazioniSospese().tieni(G::Ordine, "10001", "L'ordine 10001", {}, 0, ordine);
    // Copies the rows into temporary tables first, so they can be restored after the check.
    conn().execute(
        "CREATE TEMPORARY TABLE attivita_tolta AS SELECT * FROM attivita WHERE idProgetto=2402 AND "
        "idAttivita=1");
    conn().execute("CREATE TEMPORARY TABLE ordine_tolto AS SELECT * FROM lumo03 WHERE idLumo03=10001");
    conn().execute("DELETE FROM attivita WHERE idProgetto=2402 AND idAttivita=1");
    conn().execute("DELETE FROM lumo03 WHERE idLumo03=10001");
    loadLVOreOperatoriAttivita(&list, nullptr, "2402", "1", false);
    EXPECT_EQ(rows(list), (QStringList{"MR|Mario Rossi|01.20", "PS|Paolo Sala|01.75"}));
    loadLVOreOperatoriLumo03(&list, nullptr, "10001");
    EXPECT_EQ(rows(list), (QStringList{"AV|Anna Verdi|2,5", "LB|Luca Bianchi|11,75", "SB|Sara Bruno|0,7"}));
    // Restores the deleted rows, because the rest of the suite relies on them; the counts below
    // confirm the restore.
    conn().execute("INSERT INTO attivita SELECT * FROM attivita_tolta");
    conn().execute("INSERT INTO lumo03 SELECT * FROM ordine_tolto");
    conn().execute("DROP TEMPORARY TABLE attivita_tolta, ordine_tolto");
    EXPECT_EQ(count("SELECT COUNT(*) FROM attivita WHERE idProgetto=2402 AND idAttivita=1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lumo03 WHERE idLumo03=10001"), 1);
}

TEST_F(HoursDb, DatabaseErrorsReachTheCaller) {
    // With the connection closed, every loader must throw `VelmaroError`.
    DtVelmaroEnv::instance().LumoConn.close();
    EXPECT_THROW(loadLVOreOperatoriAttivita(&list, &heading, "2401", "1", false), VelmaroError);
    EXPECT_THROW(loadLVOreOperatoriLumo03(&list, &heading, "10001"), VelmaroError);
    EXPECT_THROW(loadLVMandatiAttivitaOperatore(&list, &heading, "0", "0", "GD"), VelmaroError);
    EXPECT_THROW(loadLVMandatiLumo03Operatore(&list, &heading, "LB", "0"), VelmaroError);
    // After reconnecting, the failed loads have left the data list empty and the heading with its
    // single row.
    TestDatabase::connect(databaseName());
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(heading.topLevelItemCount(), 1);
}

} // namespace
