// Statement texts of the report work tables, the lookups of their refill, the
// report datasets and the notification-mail queries.
#include "common/error.h"
#include "db/mailqueries.h"
#include "db/reportdatasets.h"
#include "db/reportworktables.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

// Only statement texts are compared here, so these tests need no database.
TEST(ReportWorkTableStatements, DeletesUpdateAndSelects) {
    EXPECT_EQ(sqlDeleteProgettoAttivitaReport(2401, "PC07"),
              "DELETE FROM PROGETTO_ATTIVITA_REPORT WHERE idProgetto=2401 AND idUtente='PC07'");
    EXPECT_EQ(sqlDeleteProgettoLumo03Report(2401, "PC07"),
              "DELETE FROM PROGETTO_LUMO03_REPORT WHERE idProgetto=2401 AND idUtente='PC07'");
    EXPECT_EQ(
        sqlUpdateDataAperturaProgettoReport("01/02/2024", 2401, "PC07"),
        "UPDATE progetto_attivita_report SET dataAperturaProgetto='01/02/2024' WHERE  idProgetto=2401 AND "
        "idUtente='PC07'");
    EXPECT_EQ(sqlSelectAttivitaReport(2401, false), "SELECT * FROM attivita WHERE idProgetto=2401");
    // With the flag set, the statement asks for project -1 instead of the given one.
    EXPECT_EQ(sqlSelectAttivitaReport(2401, true), "SELECT * FROM attivita WHERE idProgetto=-1");
    EXPECT_EQ(sqlSelectLumo03Report(2401),
              "SELECT * FROM lumo03 WHERE idProgetto=2401 ORDER BY dataAssegnata DESC");
}

TEST(ReportWorkTableStatements, WorkstationNameIsEscapedInsideItsQuotes) {
    EXPECT_EQ(sqlDeleteProgettoAttivitaReport(1, "PC'07\\"),
              "DELETE FROM PROGETTO_ATTIVITA_REPORT WHERE idProgetto=1 AND idUtente='PC\\'07\\\\'");
    // The date text is escaped the same way, so the injected text stays one string literal.
    EXPECT_EQ(
        sqlUpdateDataAperturaProgettoReport("x' OR '1'='1", 1, "PC07"),
        "UPDATE progetto_attivita_report SET dataAperturaProgetto='x\\' OR \\'1\\'=\\'1' WHERE  idProgetto=1 "
        "AND idUtente='PC07'");
}

TEST(ReportWorkTableStatements, InsertOfAnActivityRow) {
    ProgettoAttivitaReportRow r;
    r.idProgetto = 7;
    r.idAttivita = 3;
    r.idUtente = "PC07";
    // The quote is escaped as \'. Text fields left unset are written as '', and dates left unset
    // as Null.
    r.descrizioneProgetto = "L'impianto";
    r.gestoreProgetto = "Mario Rossi";
    r.dittaCodice = "123";
    r.dittaDescrizione = " ";
    r.budgetProgetto = 1500;
    // The line feed is written as the two characters \n inside the literal.
    r.descrizioneAttivita = "Riga1\nRiga2";
    r.statoAttivita = "A";
    // Dates are written as yyyy-MM-dd, whatever display format the program uses.
    r.dataRichiestaProgetto = QDate(2024, 1, 15);
    r.dataStatoAttivita = QDate(2024, 12, 31);
    EXPECT_EQ(
        sqlInsertProgettoAttivitaReport(r),
        "INSERT INTO progetto_attivita_report (idProgetto,idAttivita,idUtente,descrizioneProgetto,"
        "gestoreProgetto,commercialeProgetto,dittaCodice,dittaDescrizione,referenteProgetto,prioritaProgetto,"
        "noteProgetto,statoProgetto,budgetProgetto,descrizioneAttivita,operatoreAttivita,"
        "responsabileAttivita,"
        "tipoAttivita,noteAttivita,statoAttivita,extraFatturazioneAttivita,dataRichiestaProgetto,"
        "dataConsegnaProgetto,dataStatoProgetto,dataConsegnaAttivita,dataStatoAttivita)  VALUES "
        "(7,3,'PC07','L\\'impianto','Mario Rossi','','123',' ','','','','',1500,'Riga1\\nRiga2','','','','',"
        "'A','','2024-01-15',Null,Null,Null,'2024-12-31') ");
}

TEST(ReportWorkTableStatements, InsertOfAnOrderRow) {
    ProgettoLumo03ReportRow r;
    r.idProgetto = 7;
    r.idLumo03 = 10001;
    r.idUtente = "PC07";
    r.statoLumo03 = "C";
    r.descrStatoLumo03 = "Annullato";
    r.destinazione = "P - Carico Progetto";
    // Hours go in unquoted as the number 12.50, and the true flag as 'Y'.
    r.oreProgrammazionePreviste = "12.50";
    r.notaSignificativa = true;
    r.dataApertura = QDate(2024, 3, 4);
    EXPECT_EQ(
        sqlInsertProgettoLumo03Report(r),
        "INSERT INTO progetto_lumo03_report (idProgetto,idLumo03,idUtente,descrizioneLumo03,noteLumo03,"
        "statoLumo03,programmatore,richiedente,descrStatoLumo03,clienteRichiedente,destinazione,"
        "oreProgrammazionePreviste,reparto,documentazione,modulo,fasciaAssegnata,notaSignificativa,"
        "dataAssegnata,dataApertura,dataConsegna)  VALUES (7,10001,'PC07','','','C','','','Annullato','',"
        "'P - Carico Progetto',12.50,'','','','','Y',Null,'2024-03-04',Null) ");

    // Hours text that is not a number throws, since it would go into the statement without quotes.
    r.oreProgrammazionePreviste = "1); DROP TABLE lumo03; --";
    EXPECT_THROW(sqlInsertProgettoLumo03Report(r), VelmaroError);
}

class ReportWorkTablesDb : public DatabaseTest<true> {};

TEST_F(ReportWorkTablesDb, InsertedTextsComeBackAsTyped) {
    ProgettoAttivitaReportRow r;
    r.idProgetto = 99;
    r.idUtente = "PCX";
    // A quote, a backslash and CR LF must come back unchanged from the database.
    r.descrizioneProgetto = "L'ufficio \\ magazzino\r\nseconda riga";
    executeReportStatement(sqlInsertProgettoAttivitaReport(r));
    RecordSet rs = runReportQuery(queryProgettoAttivitaReport(99, "PCX"));
    ASSERT_EQ(rs.recordCount(), 1);
    rs.moveFirst();
    EXPECT_EQ(rs.field("descrizioneProgetto").toString(), r.descrizioneProgetto);
    // A date never set is stored as NULL.
    EXPECT_TRUE(rs.field("dataStatoAttivita").isNull());
    // Removes the test row, then checks that it is gone.
    executeReportStatement(sqlDeleteProgettoAttivitaReport(99, "PCX"));
    EXPECT_EQ(runReportQuery(queryProgettoAttivitaReport(99, "PCX")).recordCount(), 0);
}

TEST_F(ReportWorkTablesDb, LookupsAndTheirFallbacks) {
    EXPECT_EQ(getNomeDitta("123"), "Alfa Sistemi S.p.A.");
    // An unknown company gives a single blank. The quote text is treated as just another unknown
    // code.
    EXPECT_EQ(getNomeDitta("999"), " ");
    EXPECT_EQ(getNomeDitta("' OR ''='"), " ");
    EXPECT_EQ(getDescrizioneAvanzamentoLumo03("6"), "In coda al programmatore");
    EXPECT_EQ(getDescrizioneAvanzamentoLumo03("X"), "Annullato");
    // An unknown state gives a single blank.
    EXPECT_EQ(getDescrizioneAvanzamentoLumo03("Z"), " ");
    conn().execute("DELETE FROM avanzamentolumo03 WHERE avanzamentoLumo03='X'");
    // Once the row for 'X' is deleted, 'X' falls back to "Chiuso", while the unknown 'Z' above
    // gives a blank.
    EXPECT_EQ(getDescrizioneAvanzamentoLumo03("X"), "Chiuso");
}

// Both go into a printed report: a lookup that cannot run is passed on, never
// printed as a blank name or as "Chiuso".
TEST_F(ReportWorkTablesDb, LookupsThatFailArePassedOn) {
    conn().close();
    // Reconnects when the test ends, so the rest of the suite has a connection.
    struct Reopen {
        ~Reopen() { TestDatabase::connect(databaseName()); }
    } reopen;
    EXPECT_THROW(getNomeDitta("123"), VelmaroError);
    EXPECT_THROW(getDescrizioneAvanzamentoLumo03("X"), VelmaroError);
}

TEST_F(ReportWorkTablesDb, MailQueriesFindTheirRow) {
    RecordSet a = selectMailNuovaAttivita(2401, 1);
    ASSERT_EQ(a.recordCount(), 1);
    a.moveFirst();
    EXPECT_EQ(a.field("IndirizzoEmail").toString(), "giulia.dangelo@example.com");
    EXPECT_EQ(a.field("DescrizioneResponsabile").toString(), "Mario Rossi");
    EXPECT_EQ(a.field("DescrizionetipoAttivita").toString(), "Consulenza");
    EXPECT_EQ(a.field("ditta").toString(), "Alfa Sistemi S.p.A.");

    RecordSet c = selectMailChiusuraLumo03(10001);
    // More than one row may match; only the first is checked.
    ASSERT_GE(c.recordCount(), 1);
    c.moveFirst();
    EXPECT_EQ(c.field("indirizzoEmail").toString(), "niccolo.conti@example.com");
    EXPECT_EQ(c.field("DescrizioneModulo").toString(), "Magazzino");

    RecordSet d = selectMailVariazioneDataFineLumo03(10001);
    ASSERT_EQ(d.recordCount(), 1);
    d.moveFirst();
    EXPECT_EQ(d.field("emailRilevatore").toString(), "niccolo.conti@example.com");
    EXPECT_FALSE(d.field("nomeProgrammatore").isNull());

    // Unknown ids give no rows.
    EXPECT_EQ(selectMailNuovaAttivita(2401, 999).recordCount(), 0);
    EXPECT_EQ(selectMailChiusuraLumo03(999).recordCount(), 0);
}

TEST_F(ReportWorkTablesDb, WorkOrderDatasetCarriesItsNames) {
    RecordSet rs = runReportQuery(queryLumo03Report(10001));
    ASSERT_EQ(rs.recordCount(), 1);
    rs.moveFirst();
    EXPECT_EQ(rs.field("nomeRichiedente").toString(), "Niccolò Conti");
    EXPECT_EQ(rs.field("ditta").toString(), "Alfa Sistemi S.p.A.");
    EXPECT_EQ(rs.field("descrizioneStato").toString(), "In coda al programmatore");
    EXPECT_EQ(rs.field("descrizioneModulo").toString(), "Magazzino");
    // Order 1 does not exist, so the dataset is empty.
    EXPECT_EQ(runReportQuery(queryLumo03Report(1)).recordCount(), 0);
    // Project 2401 has two modules in the demo data.
    EXPECT_EQ(runReportQuery(queryModuliProgettoReport(2401)).recordCount(), 2);
}

} // namespace
