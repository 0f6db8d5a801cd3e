// Every built statement runs against the real schema and does what it says.
#include "common/error.h"
#include "db/dtvelmaroenv.h"
#include "db/sqlbuilders.h"
#include "support/builderfields.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

// Fixture that runs the builders' statements on the real schema. Every table gets a second seeded
// row next to the one a test addresses, so each test can also check that its WHERE clause left the
// neighbour alone.
class SqlBuildersDb : public DatabaseTest<> {
  protected:
    // Empties all seven tables before seeding, so each test starts from exactly these rows
    // whatever an earlier test wrote or deleted.
    void SetUp() override {
        for (const char* t : {"progetti", "attivita", "lumoxl", "lumo03", "mandato_lumoxl",
                              "mandato_attivita", "mandato_lumo03"})
            conn().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        // Project 6 is the bystander: its referente 'other' is read back after updates to project
        // 5 to prove only one row was hit.
        conn().execute(
            "INSERT INTO progetti (idProgetto, referente, dataApertura) VALUES (5, 'old', '2020-01-01'),"
            "(6, 'other', NULL)");
        conn().execute("INSERT INTO attivita (idProgetto, idAttivita) VALUES (5,7),(5,8)");
        // Both requests are closed on the same date with invoice amount 100, so the reopening test
        // can show request 10 keeps 'C' and 100.00 while request 9 changes.
        conn().execute("INSERT INTO lumoxl (idProgetto, idLumoXL, stato, dataChiusura, importoFattura) "
                       "VALUES (5,9,'C','2024-01-10',100),(5,10,'C','2024-01-10',100)");
        conn().execute(
            "INSERT INTO lumo03 (idProgetto, idLumo03, prioritaOperatore) VALUES (5,11,4),(5,12,4)");
        // Two interventions of request 9 in series 'X': progressivo 2 is the one saved over and
        // deleted, progressivo 1 must survive.
        conn().execute(
            "INSERT INTO mandato_lumoxl (Serie, idLumoXL, progressivo) VALUES ('X',9,1),('X',9,2)");
        // Year 0 here is a stored value; the time-sheet test relies on an empty year addressing a
        // Null year instead, which matches none of these rows.
        conn().execute("INSERT INTO mandato_attivita (operatore, anno, mandato) VALUES ('CON',0,1000001),"
                       "('CON',0,1000002)");
        conn().execute(
            "INSERT INTO mandato_lumo03 (operatore, anno, mandato) VALUES ('PRG',0,300),('PRG',0,301)");
    }

    // Records a non-fatal failure naming the SQL unless exactly one row came back, then moves to
    // the first record so callers can read fields at once; the test goes on even after a wrong
    // count.
    static RecordSet firstRecord(const QString& sql) {
        RecordSet rs = conn().query(sql);
        EXPECT_EQ(rs.recordCount(), 1) << sql.toStdString();
        rs.moveFirst();
        return rs;
    }
};

TEST_F(SqlBuildersDb, Progetto) {
    ProgettoFields p = progettoPieno();
    p.referente = "D'Angelo";
    // The padded amount with a decimal comma ends up stored as 1500.50.
    p.budget = "000001500,50";
    conn().execute(sqlUpdateProgetto(p));
    RecordSet rs = firstRecord("SELECT * FROM progetti WHERE idProgetto=5");
    EXPECT_EQ(rs.field("referente").toString(), "D'Angelo");
    EXPECT_EQ(rs.field("budget").toString(), "1500.50");
    EXPECT_EQ(rs.field("dataStato").toDate(), QDate(2024, 1, 31));
    // Project state 'A' copies dataStato into dataApertura, replacing the seeded 2020-01-01.
    EXPECT_EQ(rs.field("dataApertura").toDate(), QDate(2024, 1, 31));
    EXPECT_EQ(rs.field("confermaRiga").toInt(), 2);
    // Project 6 still holding 'other' shows the update was confined by idProgetto=5.
    EXPECT_EQ(firstRecord("SELECT referente FROM progetti WHERE idProgetto=6").field("referente").toString(),
              "other");

    // Any other state leaves the opening date alone; empty fields become Null.
    conn().execute(sqlUpdateProgetto({.idProgetto = "5", .stato = "a"}));
    // Lowercase 'a' is not state A, so no dataApertura is written and the date from the first
    // update stays. The empty budget, referente and dataStato are written as Null.
    rs = firstRecord("SELECT * FROM progetti WHERE idProgetto=5");
    EXPECT_EQ(rs.field("dataApertura").toDate(), QDate(2024, 1, 31));
    EXPECT_TRUE(rs.field("budget").isNull());
    EXPECT_TRUE(rs.field("referente").isNull());
    EXPECT_TRUE(rs.field("dataStato").isNull());
    // State 'A' with an empty dataStato writes dataApertura=Null, clearing the opening date set
    // above.
    conn().execute(sqlUpdateProgetto({.idProgetto = "5", .stato = "A"}));
    EXPECT_TRUE(
        firstRecord("SELECT dataApertura FROM progetti WHERE idProgetto=5").field("dataApertura").isNull());
}

// The quote, comment marker and trailing backslash are escaped, so the whole string lands in
// project 5's referente and project 6 keeps 'other'.
TEST_F(SqlBuildersDb, TextThatLooksLikeSqlStaysText) {
    const QString nasty = "x',referente='hacked' WHERE 1=1 -- \\";
    conn().execute(sqlUpdateProgetto({.idProgetto = "5", .referente = nasty}));
    EXPECT_EQ(firstRecord("SELECT referente FROM progetti WHERE idProgetto=5").field("referente").toString(),
              nasty);
    EXPECT_EQ(firstRecord("SELECT referente FROM progetti WHERE idProgetto=6").field("referente").toString(),
              "other");
    // A key that is not a number never reaches the database.
    EXPECT_THROW(sqlDeleteProgetto("5 OR 1=1"), VelmaroError);
    // The refused delete threw while building, before anything ran, so both projects remain.
    EXPECT_EQ(rowCount("SELECT * FROM progetti"), 2);
    // The quotes in the operator are escaped into one string literal that matches no operator, so
    // both time-sheet rows remain.
    conn().execute(sqlDeleteMandatoAttivita("CON' OR '1'='1", "0", "1000001"));
    EXPECT_EQ(rowCount("SELECT * FROM mandato_attivita"), 2);
}

TEST_F(SqlBuildersDb, Attivita) {
    conn().execute(sqlUpdateAttivita(attivitaPiena()));
    RecordSet rs = firstRecord("SELECT * FROM attivita WHERE idAttivita=7");
    EXPECT_EQ(rs.field("operatore").toString(), "OP1");
    // State 'A' in attivitaPiena copies dataStato into dataApertura.
    EXPECT_EQ(rs.field("dataApertura").toDate(), QDate(2024, 1, 31));
    EXPECT_EQ(rs.field("orePreviste").toString(), "8.50");
    EXPECT_EQ(rs.field("forfaitPrevisto").toString(), "1200.00");
    // With only the keys given, every other column is written Null.
    conn().execute(sqlUpdateAttivita({.idProgetto = "5", .idAttivita = "7"}));
    rs = firstRecord("SELECT * FROM attivita WHERE idAttivita=7");
    EXPECT_TRUE(rs.field("operatore").isNull());
    EXPECT_TRUE(rs.field("extraFatturazione").isNull());
    // Deletion is keyed by project and activity, so activity 8 of project 5 survives.
    conn().execute(sqlDeleteAttivita("5", "7"));
    EXPECT_EQ(rowCount("SELECT * FROM attivita"), 1);
}

TEST_F(SqlBuildersDb, LumoXL) {
    LumoXLFields x = lumoXLPieno();
    x.clienteRichiedente = "Sig.ra D'Amico";
    conn().execute(sqlUpdateLumoXL(x));
    RecordSet rs = firstRecord("SELECT * FROM lumoxl WHERE idLumoXL=9");
    EXPECT_EQ(rs.field("clienteRichiedente").toString(), "Sig.ra D'Amico");
    EXPECT_EQ(rs.field("ore").toString(), "2.50");
    // flagFatturato is written Null even when every field is given.
    EXPECT_TRUE(rs.field("flagFatturato").isNull());
    conn().execute(sqlUpdateLumoXL({.idProgetto = "5", .idLumoXL = "9"}));
    rs = firstRecord("SELECT * FROM lumoxl WHERE idLumoXL=9");
    EXPECT_TRUE(rs.field("dataChiusura").isNull());
    EXPECT_TRUE(rs.field("ConfermaRiga").isNull());
    // Only request 9 goes; request 10 of the same project remains.
    conn().execute(sqlDeleteLumoXL("5", "9"));
    EXPECT_EQ(rowCount("SELECT * FROM lumoxl"), 1);
}

TEST_F(SqlBuildersDb, Lumo03QueueAndTesters) {
    Lumo03Fields f = lumo03Pieno();
    // The statement sets idProgetto and matches by idLumo03 alone, so this moves order 11 to
    // project 6.
    f.idProgetto = "6";
    // A zero priority is not written at all, so the seeded 4 stays.
    f.prioritaOperatore = 0;
    f.Prerequisiti = "l'ordine 10";
    // An empty shipping type is written as 'LIBERA'; an empty ChiAvvisaIlCliente is stored as an
    // empty string, not Null.
    f.TipoSpedizione = "";
    f.ChiAvvisaIlCliente = "";
    // The FAKE_NO tester stores operatoreTest as Null and flagTest as a single space.
    f.operatoreTest = "FAKE_NO";
    conn().execute(sqlUpdateLumo03(f));
    RecordSet rs = firstRecord("SELECT * FROM lumo03 WHERE idLumo03=11");
    EXPECT_EQ(rs.field("idProgetto").toInt(), 6);
    EXPECT_EQ(rs.field("prioritaOperatore").toInt(), 4);
    EXPECT_EQ(rs.field("TipoSpedizione").toString(), "LIBERA");
    EXPECT_EQ(rs.field("DataSpedizione").toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(rs.field("Prerequisiti").toString(), "l'ordine 10");
    EXPECT_FALSE(rs.field("ChiAvvisaIlCliente").isNull());
    EXPECT_EQ(rs.field("ChiAvvisaIlCliente").toString(), "");
    EXPECT_TRUE(rs.field("operatoreTest").isNull());
    EXPECT_EQ(rs.field("flagTest").toString(), " ");

    // A positive priority is written; a real tester name is stored as given with flagTest 'X'.
    f.prioritaOperatore = 3;
    f.operatoreTest = "TST";
    conn().execute(sqlUpdateLumo03(f));
    rs = firstRecord("SELECT * FROM lumo03 WHERE idLumo03=11");
    EXPECT_EQ(rs.field("prioritaOperatore").toInt(), 3);
    EXPECT_EQ(rs.field("operatoreTest").toString(), "TST");
    EXPECT_EQ(rs.field("flagTest").toString(), "X");

    // Only the keys plus FAKE_SI: operatoreTest is Null, flagTest stays 'X', the empty test text
    // is stored as '', and the unset priority leaves 3. idProgetto=5 moves the order back.
    conn().execute(sqlUpdateLumo03({.idProgetto = "5", .idLumo03 = "11", .operatoreTest = "FAKE_SI"}));
    rs = firstRecord("SELECT * FROM lumo03 WHERE idLumo03=11");
    EXPECT_TRUE(rs.field("operatoreTest").isNull());
    EXPECT_EQ(rs.field("flagTest").toString(), "X");
    EXPECT_EQ(rs.field("test").toString(), "");
    EXPECT_EQ(rs.field("prioritaOperatore").toInt(), 3);
    // Order 12 keeps its seeded priority, so the statement touched only order 11.
    EXPECT_EQ(firstRecord("SELECT prioritaOperatore FROM lumo03 WHERE idLumo03=12")
                  .field("prioritaOperatore")
                  .toInt(),
              4);
}

TEST_F(SqlBuildersDb, TimeSheets) {
    // The date arrives as dd/MM/yyyy, hours use a decimal comma, and the HH:mm duration is padded
    // to seconds.
    conn().execute(sqlUpdateMandatoAttivita({.mandato = "1000001",
                                             .anno = "0",
                                             .operatore = "CON",
                                             .data = "15/03/2024",
                                             .oreContratto = "1,50",
                                             .durataHL = "00:15",
                                             .partenza = "Sede dell'azienda",
                                             .kmIniziali = "10",
                                             .kmFinali = "20",
                                             .idLumo03 = "11"}));
    // Operator and year passed here are not the stored ones, yet the row is found, so the lookup
    // goes by mandato alone.
    RecordSet rs = selectMandatoAttivita("ignored", "ignored", "1000001");
    ASSERT_EQ(rs.recordCount(), 1);
    rs.moveFirst();
    EXPECT_EQ(rs.field("durataHL").toString(), "00:15:00");
    // Project and activity were not given and are stored as Null.
    EXPECT_TRUE(rs.field("idProgetto").isNull());
    EXPECT_TRUE(rs.field("idAttivita").isNull());
    EXPECT_EQ(rs.field("idLumo03").toInt(), 11);
    EXPECT_EQ(rs.field("partenza").toString(), "Sede dell'azienda");
    EXPECT_EQ(selectMandatoAttivita("CON", "0", "1000002").recordCount(), 1);
    // Deletion matches operator, year and mandato; mandato 1000002 remains.
    conn().execute(sqlDeleteMandatoAttivita("CON", "0", "1000001"));
    EXPECT_EQ(rowCount("SELECT * FROM mandato_attivita"), 1);

    conn().execute(sqlUpdateMandatoLumo03({.mandato = "300",
                                           .anno = "0",
                                           .operatore = "PRG",
                                           .data = "15/03/2024",
                                           .idLumo03 = "11",
                                           .oreLavorate = "3,75",
                                           .mezzo = "Auto"}));
    rs = firstRecord("SELECT * FROM mandato_lumo03 WHERE mandato=300");
    EXPECT_EQ(rs.field("idLumo03").toInt(), 11);
    // The decimal comma in 3,75 is stored as 3.75.
    EXPECT_EQ(rs.field("oreLavorate").toString(), "3.75");
    // An empty year addresses a row whose year is Null: there is none here.
    conn().execute(sqlUpdateMandatoLumo03({.mandato = "301", .operatore = "PRG", .oreLavorate = "9"}));
    // The empty year becomes "anno is NULL" in the WHERE clause, which matches no row here, so
    // mandato 301 keeps the Null hours it was seeded with.
    EXPECT_TRUE(firstRecord("SELECT oreLavorate FROM mandato_lumo03 WHERE mandato=301")
                    .field("oreLavorate")
                    .isNull());
    // Only mandato 300 is deleted; 301 remains.
    conn().execute(sqlDeleteMandatoLumo03("PRG", "0", "300"));
    EXPECT_EQ(rowCount("SELECT * FROM mandato_lumo03"), 1);
}

// Each case first resets request 9 to closed on 2024-01-10, then closes it giving only the hours.
// With no date or state, neither is written, so the old date stays. Only the uppercase "SILENT"
// mode writes state 'A'; an empty or lowercase mode keeps 'C'.
TEST_F(SqlBuildersDb, ClosingKeepsOrSetsDateAndState) {
    const struct {
        const char* modo;
        const char* stato;
    } cases[] = {{"", "C"}, {"silent", "C"}, {"SILENT", "A"}};
    for (const auto& c : cases) {
        conn().execute("UPDATE lumoxl SET stato='C', dataChiusura='2024-01-10' WHERE idLumoXL=9");
        conn().execute(sqlChiusuraLumoXL(
            {.idProgetto = "5", .idLumoXL = "9", .ore = "1,25", .modo = modoIntervento(c.modo)}));
        RecordSet rs = firstRecord("SELECT * FROM lumoxl WHERE idLumoXL=9");
        EXPECT_EQ(rs.field("stato").toString(), QString::fromLatin1(c.stato)) << c.modo;
        EXPECT_EQ(rs.field("dataChiusura").toDate(), QDate(2024, 1, 10)) << c.modo;
        EXPECT_EQ(rs.field("ore").toString(), "1.25");
    }
    // In SILENT mode a given state and date are written as given: the given state wins over 'A'.
    conn().execute(sqlChiusuraLumoXL({.idProgetto = "5",
                                      .idLumoXL = "9",
                                      .dataChiusura = "15/03/2024",
                                      .stato = "L",
                                      .modo = modoIntervento("SILENT")}));
    RecordSet rs = firstRecord("SELECT * FROM lumoxl WHERE idLumoXL=9");
    EXPECT_EQ(rs.field("stato").toString(), "L");
    EXPECT_EQ(rs.field("dataChiusura").toDate(), QDate(2024, 3, 15));
    // Request 10 keeps 'C', so the closing touched only request 9.
    EXPECT_EQ(firstRecord("SELECT stato FROM lumoxl WHERE idLumoXL=10").field("stato").toString(), "C");
}

// One call writes intervention progressivo 2 of request 9 and closes the request with the second
// set of fields, together with the note text and the description.
TEST_F(SqlBuildersDb, SavingAnInterventionRunsItsSequence) {
    salvaInterventoLumoXL({.idLumoXL = "9",
                           .progressivo = "2",
                           .data = "15/03/2024",
                           .operatore = "TEC",
                           .ore = "2,50",
                           .flagSospeso = "N",
                           .costoEsterno = "10,00",
                           .partenza = "Sede",
                           .kmIniziali = "100",
                           .kmFinali = "150"},
                          {.idProgetto = "5",
                           .idLumoXL = "9",
                           .causaleChiusura = "A1",
                           .dataChiusura = "15/03/2024",
                           .stato = "C",
                           .costoEsterno = "10,00",
                           .ore = "2,50"},
                          "nota dell'intervento\r\nriga 2", "");
    RecordSet rs = firstRecord("SELECT * FROM mandato_lumoxl WHERE progressivo=2");
    EXPECT_EQ(rs.field("Serie").toString(), "X");
    // The intervention's causale is always Null and costoInterno always 0, whatever is passed.
    EXPECT_TRUE(rs.field("causale").isNull());
    EXPECT_EQ(rs.field("costoInterno").toString(), "0.00");
    // The CRLF line break and the quote in the note are stored verbatim; the empty description
    // becomes Null.
    EXPECT_EQ(rs.field("note").toString(), "nota dell'intervento\r\nriga 2");
    EXPECT_TRUE(rs.field("descrizione").isNull());
    rs = firstRecord("SELECT * FROM lumoxl WHERE idLumoXL=9");
    EXPECT_EQ(rs.field("causaleChiusura").toString(), "A1");
    EXPECT_EQ(rs.field("dataChiusura").toDate(), QDate(2024, 3, 15));

    // A refused value leaves nothing half done.
    EXPECT_THROW(salvaInterventoLumoXL({.idLumoXL = "9", .progressivo = "2", .ore = "x"},
                                       {.idProgetto = "5", .idLumoXL = "9"}, "n", "d"),
                 VelmaroError);
    // The "x" hours of the second call are refused, and the intervention still shows 2.50 from the
    // first call, so none of the second call's writes remain.
    EXPECT_EQ(firstRecord("SELECT ore FROM mandato_lumoxl WHERE progressivo=2").field("ore").toString(),
              "2.50");
}

TEST_F(SqlBuildersDb, DeletingAnInterventionReopensTheRequest) {
    // The trailing arguments are costoEsterno, costoMateriale, valoreMateriale and ore, in the
    // same order as sqlRiaperturaLumoXL; empty ones become Null.
    cancellaInterventoLumoXL("5", "9", "2", "10,00", "", "", "1,50");
    // Only progressivo 2 is removed; progressivo 1 of request 9 remains.
    EXPECT_EQ(rowCount("SELECT * FROM mandato_lumoxl WHERE idLumoXL=9"), 1);
    EXPECT_EQ(rowCount("SELECT * FROM mandato_lumoxl WHERE progressivo=2"), 0);
    RecordSet rs = firstRecord("SELECT * FROM lumoxl WHERE idLumoXL=9");
    EXPECT_TRUE(rs.field("dataChiusura").isNull());
    // The request is reopened: closing date Null and state 'A'.
    EXPECT_EQ(rs.field("stato").toString(), "A");
    EXPECT_EQ(rs.field("costoEsterno").toString(), "10.00");
    EXPECT_TRUE(rs.field("costoMateriale").isNull());
    EXPECT_EQ(rs.field("ore").toString(), "1.50");
    // The invoice amount, seeded at 100, ends Null as well.
    EXPECT_TRUE(rs.field("importoFattura").isNull());
    // Request 10, closed with the same values, is untouched.
    rs = firstRecord("SELECT * FROM lumoxl WHERE idLumoXL=10");
    EXPECT_EQ(rs.field("stato").toString(), "C");
    EXPECT_EQ(rs.field("importoFattura").toString(), "100.00");
}

TEST_F(SqlBuildersDb, ProjectDelete) {
    // Only project 5 is deleted; project 6 remains.
    conn().execute(sqlDeleteProgetto("5"));
    EXPECT_EQ(rowCount("SELECT * FROM progetti"), 1);
    EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=6"), 1);
}

} // namespace
