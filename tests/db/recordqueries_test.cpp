/*
 * Checks the project, activity, order and intervention lookups against a small data set inserted
 * once per suite. The checks cover how the lookups treat blanks, quotes, text that is not a number
 * and missing rows. The fixture sends each test's log to a temporary file and sets workstation id
 * PC07, so statements and results can be read back from the log. The last tests close the
 * connection to show that a failure is thrown rather than turned into a default, then reconnect
 * for the rest of the suite.
 */
#include "common/error.h"
#include "common/session.h"
#include "db/dtvelmaroenv.h"
#include "db/recordqueries.h"
#include "db/sqlquote.h"
#include "support/fakes.h"
#include "support/testdatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RecordQueriesDb : public DatabaseTest<> {
  protected:
    static void SetUpTestSuite() {
        DatabaseTest<>::SetUpTestSuite();
        // Project 0 has a type and project 3 has a NULL type; GuardedReads uses both.
        conn().execute("INSERT INTO progetti (idProgetto, ditta, TipologiaProgetto) VALUES (0,'000','Z'),"
                       "(1,'001','D'),(2,'002','T'),(3,'003',NULL)");
        // Activity (1,2) has blanks around its state, and getStatoAttivita still returns "A" for
        // it.
        conn().execute("INSERT INTO attivita (idProgetto, idAttivita, hotLine, stato, dataStato) VALUES "
                       "(1,1,'X','C','2024-01-31'),(1,2,NULL,' A ',NULL),(2,1,NULL,'A','2024-02-29')");
        conn().execute("INSERT INTO moduli (idProgetto, modulo) VALUES (1,'M1'),(1,'M2'),(2,'M1')");
        conn().execute("INSERT INTO lumoxl (idProgetto, idLumoXL) VALUES (1,7),(1,8),(2,20)");
        // Interventions 1, 2 and 5 under LumoXL 7 have a gap, so the next number shows whether it
        // is taken from the highest one or from the count.
        conn().execute("INSERT INTO mandato_lumoxl (Serie, idLumoXL, progressivo) VALUES ('X',7,1),('X',7,2),"
                       "('X',7,5)");
        // PRG's orders in state '10' have priorities 3, 8 and NULL, and its one order in state
        // '20' has 50.
        conn().execute(
            "INSERT INTO lumo03 (idProgetto, idLumo03, programmatore, stato, prioritaOperatore) VALUES "
            "(1,11,'PRG','10',3),(1,12,'PRG','10',8),(2,13,'PRG','20',50),(2,14,'PRG','10',NULL)");
        conn().execute(
            "INSERT INTO mandato_lumo03 (operatore, anno, mandato) VALUES ('PRG',0,300),('OTH',0,300)");
    }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The log goes into the fixture's temporary folder, and the workstation id begins each log
        // line.
        gLog.fileName = dir.filePath("Velmaro.log");
        gIdPc = "PC07";
    }
    // Cleared, so nothing logs into this fixture's folder once it is removed.
    void TearDown() override { gLog.fileName.clear(); }

    // A missing log file reads as an empty string.
    QString logText() const {
        QFile f(gLog.fileName);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLatin1(f.readAll());
    }

    // datePattern sets how getDataStatoAttivita formats its date, as the last check of
    // GuardedReads shows.
    FakeHostInfo host;
    QTemporaryDir dir;
};

TEST_F(RecordQueriesDb, RecordQueriesReturnTheirRows) {
    EXPECT_EQ(selectProgetto(1).recordCount(), 1);
    EXPECT_EQ(selectProgetto(99).recordCount(), 0);
    EXPECT_EQ(selectAttivita(1, 1, "ALL").recordCount(), 1);
    EXPECT_EQ(selectAttivita(1, 1, "H").recordCount(), 1);
    EXPECT_EQ(selectAttivita(1, 1, "A").recordCount(), 0);
    EXPECT_EQ(selectAttivita(1, 2, "H").recordCount(), 0);
    EXPECT_EQ(selectAttivita(1, 2, "A").recordCount(), 1);
    EXPECT_EQ(selectAttivita(1, 2, "h").recordCount(), 1);
    EXPECT_EQ(selectModuliProgetto(1).recordCount(), 2);
    EXPECT_EQ(selectAttivitaProgetto(1).recordCount(), 2);
    EXPECT_EQ(selectLumoXL(1, 7, true).recordCount(), 1);
    // LumoXL 7 belongs to project 1, so asking for it under project 2 with the check on finds
    // nothing.
    EXPECT_EQ(selectLumoXL(2, 7, true).recordCount(), 0);
    // With the check off, the project argument plays no part and the lookup matches the one by id
    // alone.
    EXPECT_EQ(selectLumoXL(-1, 7, false).recordCount(), selectLumoXLById(7).recordCount());
    EXPECT_EQ(selectLumoXLById(7).recordCount(), 1);
    EXPECT_EQ(selectLumo03(1, 13, true).recordCount(), 0);
    EXPECT_EQ(selectLumo03(1, 13, false).recordCount(), 1);
    EXPECT_EQ(selectLumo03(2, 13, true).recordCount(), 1);
    RecordSet progressivi = selectProgressiviMandatoLumoXL(7);
    EXPECT_EQ(progressivi.recordCount(), 3);
    EXPECT_EQ(progressivi.fieldCount(), 2);
    EXPECT_EQ(selectMandatoLumoXL(7, 5).recordCount(), 1);
    EXPECT_EQ(selectMandatoLumoXL(7, 3).recordCount(), 0);
    EXPECT_EQ(selectMandatoLumo03("PRG", 0, 300).recordCount(), 1);
    // The quote stays inside the literal, so the whole text is one operator name that matches no
    // row.
    EXPECT_EQ(selectMandatoLumo03("PRG' OR '1'='1", 0, 300).recordCount(), 0);
}

TEST_F(RecordQueriesDb, MaxPriorityLogsStatementAndResult) {
    // The operator is trimmed to 'PRG'. The maximum of 3, 8 and NULL is 8.
    EXPECT_EQ(getMaxPrioritaOperatore("  PRG ", "10"), 8);
    const QString log = logText();
    EXPECT_TRUE(log.contains("PC07 - Eseguo :SELECT MAX(prioritaOperatore) as priorita FROM lumo03 WHERE "
                             "lumo03.programmatore = 'PRG' AND lumo03.stato = '10' \r\n"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("PC07 - Ultima Priorita' trovata 8\r\n"));

    // The state code goes in as given, not trimmed.
    getMaxPrioritaOperatore("PRG", " 10");
    // The quoted state ' 10' shows that the state goes in without trimming.
    EXPECT_TRUE(logText().contains("lumo03.stato = ' 10' \r\n"));
    // No order in that state gives the default.
    EXPECT_EQ(getMaxPrioritaOperatore("PRG", "30"), 9999);
    EXPECT_EQ(getMaxPrioritaOperatore("NESSUNO", "10"), 9999);
    EXPECT_TRUE(logText().endsWith("PC07 - Ultima Priorita' trovata 9999\r\n"));
    // A quote in the name breaks no statement; the name just matches nothing.
    EXPECT_EQ(getMaxPrioritaOperatore("D'Angelo", "10"), 9999);
    EXPECT_EQ(getMaxPrioritaOperatore("PRG", "20"), 50);
}

TEST_F(RecordQueriesDb, NextInterventionNumber) {
    // The result is 6, one above the highest number 5, not 4 from the count of three. LumoXL 8 has
    // no interventions and 999 does not exist, so both start at 1.
    EXPECT_EQ(getNuovoProgressivoMandatoLumoXL(7), 6);
    EXPECT_EQ(getNuovoProgressivoMandatoLumoXL(8), 1);
    EXPECT_EQ(getNuovoProgressivoMandatoLumoXL(999), 1);
}

TEST_F(RecordQueriesDb, GuardedReads) {
    EXPECT_EQ(getTipologiaProgetto("1"), "D");
    // A NULL type reads as an empty string, the same as a missing project.
    EXPECT_EQ(getTipologiaProgetto("3"), "");
    EXPECT_EQ(getTipologiaProgetto("99"), "");
    // Blanks, tabs and line feeds around the number do not hide it.
    EXPECT_EQ(getTipologiaProgetto("\t1\n"), "D");
    EXPECT_EQ(getStatoAttivita(" 1", "\t2"), "A");
    // Project 0 exists with a type: the guard stops the read before any statement.
    for (const char* id : {"", "0", "abc", "-1", " "})
        EXPECT_EQ(getTipologiaProgetto(QString::fromLatin1(id)), "") << id;
    // Begins with a number but is not one: refused, the failure reaches the caller.
    for (const char* id : {"12abc", "1 OR 1=1"}) {
        // If no exception comes, the id is reported as a failure.
        try {
            getTipologiaProgetto(QString::fromLatin1(id));
            ADD_FAILURE() << id;
        } catch (const VelmaroError& e) {
            EXPECT_EQ(e.number(), kErrTypeMismatch);
        }
    }
    EXPECT_EQ(getStatoAttivita("1", "1"), "C");
    EXPECT_EQ(getStatoAttivita("1", "2"), "A");
    EXPECT_EQ(getStatoAttivita("1", "0"), "");
    EXPECT_EQ(getStatoAttivita("0", "1"), "");
    // The date comes out as day, month and four-digit year by default. The date pattern set on the
    // host changes it, to a two-digit year in the last check.
    EXPECT_EQ(getDataStatoAttivita("1", "1"), "31/01/2024");
    EXPECT_EQ(getDataStatoAttivita("1", "2"), "");
    host.datePattern = "dd/MM/yy";
    EXPECT_EQ(getDataStatoAttivita("2", "1"), "29/02/24");
}

TEST_F(RecordQueriesDb, CompanyTypeDAndOrderProject) {
    EXPECT_TRUE(esisteProgettoDittaTipoD("001"));
    EXPECT_FALSE(esisteProgettoDittaTipoD("002"));
    EXPECT_FALSE(esisteProgettoDittaTipoD("002' OR '1'='1"));
    EXPECT_EQ(getIdProgettoDaLumo03(13), 2);
    EXPECT_EQ(getIdProgettoDaLumo03(11), 1);
    // -1 means that no order has this number.
    EXPECT_EQ(getIdProgettoDaLumo03(999), -1);
}

// An order number under two projects names no single project. The table's key
// forbids it, so a copy without keys stands in for the table on this
// connection for the length of the test.
TEST_F(RecordQueriesDb, AnOrderUnderTwoProjectsHasNoProject) {
    // The temporary copy hides the real table on this connection only, until it is dropped.
    exec("CREATE TEMPORARY TABLE lumo03 AS SELECT * FROM lumo03");
    // Order 13 is now under project 1 as well as 2, while 14 gets a second row under its own
    // project 2.
    exec("INSERT INTO lumo03 (idProgetto, idLumo03) VALUES (1,13),(2,14)");
    EXPECT_EQ(getIdProgettoDaLumo03(13), -1);
    // Two rows of the same project are one project.
    EXPECT_EQ(getIdProgettoDaLumo03(14), 2);
    EXPECT_EQ(getIdProgettoDaLumo03(12), 1);
    // Dropping the copy brings the real table back, where 13 again has only project 2.
    exec("DROP TEMPORARY TABLE lumo03");
    EXPECT_EQ(getIdProgettoDaLumo03(13), 2);
}

// With the connection gone, the lookups fall back to their defaults and the
// record queries pass the failure on; so does the queue position a save
// stores.
// A failure is never a default: -1 stands for "no such row" only.
TEST_F(RecordQueriesDb, FailuresAreThrown) {
    // From here on, every statement on this connection fails.
    conn().close();
    EXPECT_THROW(getMaxPrioritaOperatore("PRG", "10"), VelmaroError);
    // A query that failed logs no result line.
    EXPECT_FALSE(logText().contains("Ultima Priorita'"));
    EXPECT_THROW(getNuovoProgressivoMandatoLumoXL(7), VelmaroError);
    EXPECT_THROW(getIdProgettoDaLumo03(13), VelmaroError);
    // The log names the lookup whose query failed.
    EXPECT_TRUE(logText().contains("getIdProgettoDaLumo03")) << logText().toStdString();
    EXPECT_THROW(selectProgetto(1), VelmaroError);
    EXPECT_THROW(getTipologiaProgetto("1"), VelmaroError);
    EXPECT_THROW(esisteProgettoDittaTipoD("001"), VelmaroError);
    EXPECT_THROW(findAttivitaByDescrizione(1, "x"), VelmaroError);
    // Reconnects, so later tests of the suite have a working connection.
    TestDatabase::connect(databaseName());
    EXPECT_EQ(getIdProgettoDaLumo03(13), 2);
}

} // namespace
