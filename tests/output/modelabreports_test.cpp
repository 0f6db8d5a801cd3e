// Refills of the report work tables on the private database.
#include "common/session.h"
#include "db/dtvelmaroenv.h"
#include "output/modelabreports.h"
#include "support/fakes.h"
#include "support/testdatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test starts from the same projects and activities. The lookup tables are filled once for
// the suite, while SetUp empties and refills the project, activity, order and both report tables,
// so rows left by one test never reach the next.
class RefillTest : public DatabaseTest<> {
  protected:
    // Runs once before the suite, and SetUp never deletes these lookup rows, so every test can
    // resolve user, company and order-state codes. One user name ends in a blank and another holds
    // a doubled quote; the report is expected to give the first back trimmed and the second with a
    // single apostrophe.
    static void SetUpTestSuite() {
        DatabaseTest<>::SetUpTestSuite();
        conn().execute("INSERT INTO nomiutenti (codice_utente, utente) VALUES ('MR','Mario Rossi '),"
                       "('GD','Giulia D''Angelo'),('LB','Luca Bianchi')");
        conn().execute("INSERT INTO nomiditte (codice_ditta, ditta) VALUES ('123','Alfa Sistemi S.p.A.')");
        conn().execute(
            "INSERT INTO avanzamentolumo03 (avanzamentoLumo03, descrizioneAvanzamentoLumo03) VALUES "
            "('6','In coda al programmatore'),('X','Annullato')");
    }

    // The workstation id set here becomes the idUtente of every report row written and the tag
    // that logMessages checks. A test that changes it must set it back before reading the log
    // through that helper.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        gLog.fileName = dir.filePath("Velmaro.log");
        gIdPc = "PC07";
        conn().execute("DELETE FROM progetti");
        conn().execute("DELETE FROM attivita");
        conn().execute("DELETE FROM lumo03");
        conn().execute("DELETE FROM progetto_attivita_report");
        conn().execute("DELETE FROM progetto_lumo03_report");
        // Project 1 carries padded text, a company code with blanks around it, an SQL-escaped
        // backslash and newline, and a commerciale code that no user has. Project 2 has almost
        // every column Null, a company that is missing from nomiditte and, below, no activities.
        conn().execute(
            "INSERT INTO progetti (idProgetto, descrizione, note, ditta, stato, dataStato, dataApertura, "
            "dataRichiesta, dataConsegna, priorita, referente, gestore, commerciale, budget) VALUES "
            "(1, ' L''impianto \\\\ nuovo\\nseconda riga ', ' Note ', ' 123 ', 'A', '2024-02-01', "
            "'2024-02-01', "
            "'2024-01-15', NULL, '1', ' Dott. Neri ', 'MR', 'XX', 15000.50),"
            "(2, 'Senza attività', NULL, '999', 'A', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
        // Activity 1 fills every column. Activities 2 and 3 are hot-line rows with Null fields,
        // and activity 2 names a responsible code that no user has.
        conn().execute(
            "INSERT INTO attivita (idProgetto, idAttivita, hotLine, descrizione, note, operatore, "
            "responsabile, "
            "tipoAttivita, dataConsegna, stato, dataStato, extraFatturazione) VALUES "
            "(1, 1, NULL, ' Analisi ', 'Incontri', 'GD', 'MR', 'A', '2024-03-15', 'A', '2024-02-05', 'P'),"
            "(1, 2, 'X', 'Errore in stampa', NULL, NULL, 'ZZ', 'T', NULL, 'C', '2024-05-06', NULL),"
            "(1, 3, 'X', 'Blocco', NULL, 'GD', NULL, 'T', NULL, 'C', NULL, NULL)");
    }
    // Clears the global log path so it does not keep pointing into the temporary directory, which
    // is removed with the fixture.
    void TearDown() override { gLog.fileName.clear(); }

    // The log's messages, without date and tags; each line must carry both tags.
    QStringList logMessages() const {
        QFile f(gLog.fileName);
        // With no log file, nothing was logged since the last read, and the empty list is what the
        // no-op cases expect.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        // The prefix is fixed to PC07 and the STAMPA tag, so any line written under another
        // workstation id fails the check below.
        static const QRegularExpression prefix(R"(^\[[^\]]*\] : PC07 - STAMPA - )");
        // The log is read as Latin-1 and split on CRLF, and the empty piece after the last line
        // end is dropped.
        for (const QString& line : QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts)) {
            EXPECT_TRUE(prefix.match(line).hasMatch()) << line.toStdString();
            out << QString(line).remove(prefix);
        }
        // Removing the file after reading means each call returns only the messages written since
        // the previous call.
        f.remove();
        return out;
    }

    // Moves to the first record so the tests can read its fields at once and step on with
    // moveNext.
    static RecordSet rows(const QString& sql) {
        RecordSet rs = conn().query(sql);
        rs.moveFirst();
        return rs;
    }

    // Tests set its datePattern and decimal to control how the refill formats dates and hours for
    // this workstation.
    FakeHostInfo host;
    // Holds the log file.
    QTemporaryDir dir;
};

TEST_F(RefillTest, OneRowPerActivityWithReadyMadeValues) {
    // A second argument of 0 refills the project row together with one row per activity.
    elaboraReportProgettoAttivita(1, 0);

    // With an opening date, the step-0 line holds the UPDATE that writes that date in the
    // workstation's short date format. When activities are found, no Esecuzione line follows,
    // unlike the project-only case.
    EXPECT_EQ(logMessages(),
              QStringList({"Cancellazione Tabella Temporanea ", "Select 1",
                           "0. UPDATE progetto_attivita_report SET dataAperturaProgetto='01/02/2024' WHERE  "
                           "idProgetto=1 AND idUtente='PC07'",
                           "1. SELECT * FROM attivita WHERE idProgetto=1",
                           "Fine Aggiornamento tabella Temporanea"}));

    // Ordered by activity, so the first record is activity 1 and moveNext reaches activity 2.
    RecordSet rs = rows("SELECT * FROM progetto_attivita_report ORDER BY idAttivita");
    ASSERT_EQ(rs.recordCount(), 3); // hot-line calls and consulting activities alike
    EXPECT_EQ(rs["idUtente"].toString(), "PC07");
    // Both ends are trimmed, the doubled quote is a single apostrophe, the escaped backslash is
    // single and the inner newline is kept.
    EXPECT_EQ(rs["descrizioneProgetto"].toString(), "L'impianto \\ nuovo\nseconda riga");
    EXPECT_EQ(rs["gestoreProgetto"].toString(), "Mario Rossi");
    EXPECT_EQ(rs["commercialeProgetto"].toString(), ""); // a code of no user
    // The padded company code is trimmed before the nomiditte lookup, which is why the description
    // below is found.
    EXPECT_EQ(rs["dittaCodice"].toString(), "123");
    EXPECT_EQ(rs["dittaDescrizione"].toString(), "Alfa Sistemi S.p.A.");
    EXPECT_EQ(rs["referenteProgetto"].toString(), "Dott. Neri");
    EXPECT_EQ(rs["noteProgetto"].toString(), "Note");
    // 15000.50 rounds half to even, down to 15000.
    EXPECT_EQ(rs["budgetProgetto"].toInt(), 15000);
    EXPECT_EQ(rs["dataRichiestaProgetto"].toString(), "2024-01-15");
    // A Null date stays Null, whereas Null text columns come back as empty strings.
    EXPECT_TRUE(rs["dataConsegnaProgetto"].isNull());
    // The opening date is stored as text in the workstation's short date pattern, while the
    // request date keeps the database form.
    EXPECT_EQ(rs["dataAperturaProgetto"].toString(), "01/02/2024");
    EXPECT_EQ(rs["descrizioneAttivita"].toString(), "Analisi");
    EXPECT_EQ(rs["operatoreAttivita"].toString(), "Giulia D'Angelo");
    EXPECT_EQ(rs["responsabileAttivita"].toString(), "Mario Rossi");
    EXPECT_EQ(rs["extraFatturazioneAttivita"].toString(), "P");
    EXPECT_EQ(rs["dataConsegnaAttivita"].toString(), "2024-03-15");

    rs.moveNext(); // Null operator and note, unknown responsible, no delivery date
    EXPECT_EQ(rs["idAttivita"].toInt(), 2);
    // A Null operator becomes an empty string, not Null.
    EXPECT_FALSE(rs["operatoreAttivita"].isNull());
    EXPECT_EQ(rs["operatoreAttivita"].toString(), "");
    // The code ZZ matches no user, so the name is empty.
    EXPECT_EQ(rs["responsabileAttivita"].toString(), "");
    EXPECT_EQ(rs["noteAttivita"].toString(), "");
    EXPECT_EQ(rs["extraFatturazioneAttivita"].toString(), "");
    EXPECT_TRUE(rs["dataConsegnaAttivita"].isNull());
    // Every activity row repeats the project's fields, the opening date included.
    EXPECT_EQ(rs["dataAperturaProgetto"].toString(), "01/02/2024");
}

TEST_F(RefillTest, ReprintKeepsOneSetAndLeavesOtherRowsAlone) {
    // A first refill under another workstation leaves rows that the later refills must not touch.
    gIdPc = "PC03";
    elaboraReportProgettoAttivita(1, 0);
    gIdPc = "PC07";
    // Project 2 has no activities, so this writes its single project row.
    elaboraReportProgettoAttivita(2, 0);
    elaboraReportProgettoAttivita(1, 0);
    elaboraReportProgettoAttivita(1, 0);

    // Two refills of project 1 still give 3 rows, not 6: the workstation's earlier rows of that
    // project are deleted first, so sets never pile up.
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_attivita_report WHERE idUtente='PC07' AND idProgetto=1"),
              3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_attivita_report WHERE idUtente='PC03' AND idProgetto=1"),
              3);
    // Refilling project 1 leaves this workstation's project 2 row in place, so the deletion is
    // bounded by the project as well as the workstation.
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_attivita_report WHERE idUtente='PC07' AND idProgetto=2"),
              1);
}

TEST_F(RefillTest, ProjectWithoutActivitiesGetsItsOwnRow) {
    elaboraReportProgettoAttivita(2, 0);

    // With no opening date, step 0 is empty, and with no activities the project row is written by
    // the RPTPROGETTOATTIVITA command.
    EXPECT_EQ(logMessages(), QStringList({"Cancellazione Tabella Temporanea ", "Select 1", "0. ",
                                          "1. SELECT * FROM attivita WHERE idProgetto=2",
                                          "Esecuzione 'DtVelmaroEnv.Commands('RPTPROGETTOATTIVITA').execute'",
                                          "Fine Aggiornamento tabella Temporanea"}));
    RecordSet rs = rows("SELECT * FROM progetto_attivita_report");
    ASSERT_EQ(rs.recordCount(), 1);
    // Activity id 0 marks the row of the project itself.
    EXPECT_EQ(rs["idAttivita"].toInt(), 0);
    EXPECT_EQ(rs["dittaDescrizione"].toString(), " "); // a company not in nomiditte
    EXPECT_EQ(rs["gestoreProgetto"].toString(), "");
    // A Null budget gives 0.
    EXPECT_EQ(rs["budgetProgetto"].toInt(), 0);
    EXPECT_EQ(rs["descrizioneAttivita"].toString(), "");
    EXPECT_EQ(rs["statoAttivita"].toString(), "");
    // The activity fields of the project row are empty text or Null dates.
    EXPECT_TRUE(rs["dataStatoAttivita"].isNull());
    // Project 2 has no opening date, so no UPDATE sets one.
    EXPECT_TRUE(rs["dataAperturaProgetto"].isNull());
}

TEST_F(RefillTest, ProjectOnlyFlagWritesTheSingleRowWithItsOpeningDate) {
    // -1 asks for the project row only.
    elaboraReportProgettoAttivita(1, -1);

    const QStringList log = logMessages();
    // The flag takes the project id's place in the activity query, so idProgetto=-1 matches no
    // activity and only the project row is written.
    EXPECT_EQ(log.value(3), "1. SELECT * FROM attivita WHERE idProgetto=-1");
    // Here the opening-date UPDATE is executed and logged, after the command line that wrote the
    // row.
    EXPECT_EQ(log.value(5),
              "Esecuzione 'UPDATE progetto_attivita_report SET dataAperturaProgetto='01/02/2024' "
              "WHERE  idProgetto=1 AND idUtente='PC07''");
    RecordSet rs = rows("SELECT * FROM progetto_attivita_report");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs["idAttivita"].toInt(), 0);
    EXPECT_EQ(rs["dataAperturaProgetto"].toString(), "01/02/2024");
}

TEST_F(RefillTest, OpeningDateFollowsTheWorkstationsShortDate) {
    // A two-digit-year pattern on the workstation makes the year of the stored opening date two
    // digits as well.
    host.datePattern = "dd/MM/yy";
    elaboraReportProgettoAttivita(1, 0);
    EXPECT_EQ(rows("SELECT dataAperturaProgetto FROM progetto_attivita_report").field(0).toString(),
              "01/02/24");
}

TEST_F(RefillTest, NegativeOrUnknownProject) {
    // Rows of project 5 from two workstations, plus one order row, which the negative calls must
    // leave alone.
    conn().execute("INSERT INTO progetto_attivita_report (idProgetto, idAttivita, idUtente) VALUES "
                   "(5,0,'PC07'),(5,1,'PC03')");
    conn().execute("INSERT INTO progetto_lumo03_report (idProgetto, idLumo03, idUtente) VALUES (5,1,'PC07')");

    // A negative project id leaves the report rows and the log untouched.
    elaboraReportProgettoAttivita(-5, 0);
    elaboraReportProgettoLumo03(-5, -1);
    EXPECT_TRUE(logMessages().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_attivita_report"), 2);

    // Not in progetti: the workstation's rows go, none are written.
    elaboraReportProgettoAttivita(5, 0);
    // Project 5 is not in progetti, so the refill stops after the select, without the closing
    // line.
    EXPECT_EQ(logMessages(), QStringList({"Cancellazione Tabella Temporanea ", "Select 1"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_attivita_report WHERE idUtente='PC07'"), 0);
    // Only this workstation's row is deleted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_attivita_report WHERE idUtente='PC03'"), 1);
}

TEST_F(RefillTest, BudgetBecomesAWholeNumberHalvesToEven) {
    const struct {
        const char* budget;
        int expected;
    } cases[] = {{"1500.50", 1500}, {"1501.50", 1502}, {"1500.75", 1501}, {"0.50", 0},
                 {"-2.50", -2},     {"NULL", 0},       {"12", 12}};
    for (const auto& c : cases) {
        // Project 2 has no activities, so each refill replaces its single row and the query reads
        // one value.
        conn().execute(QString("UPDATE progetti SET budget=%1 WHERE idProgetto=2").arg(c.budget));
        elaboraReportProgettoAttivita(2, 0);
        EXPECT_EQ(
            rows("SELECT budgetProgetto FROM progetto_attivita_report WHERE idProgetto=2").field(0).toInt(),
            c.expected)
            << c.budget;
    }
}

TEST_F(RefillTest, FailingInsertEndsTheRefillWithItsClosingLine) {
    gIdPc = QString(70, 'W'); // longer than idUtente holds: strict mode refuses the INSERT
    elaboraReportProgettoAttivita(1, 0);
    // The file is read directly because the long workstation id does not match the prefix that
    // logMessages expects.
    QFile f(gLog.fileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // There are five lines in all and the last is the closing line, so the failed INSERT still
    // ends the refill with it.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.last().endsWith("Fine Aggiornamento tabella Temporanea"));
    // Nothing from the failed refill is kept.
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_attivita_report"), 0);
}

class OrderRefillTest : public RefillTest {
  protected:
    // The assigned dates of the project 1 orders put 102 first, then 101, then 103, and order 201
    // belongs to project 2. Order 101 is annulled, with a blank note and a description padded with
    // a blank and CRLF. Order 102 has Null state, people and description, and 103 has a lower-case
    // destination.
    void SetUp() override {
        RefillTest::SetUp();
        conn().execute(
            "INSERT INTO lumo03 (idProgetto, idLumo03, descrizione, note, stato, programmatore, richiedente, "
            "clienteRichiedente, destinazione, oreProgrammazionePreviste, reparto, documentazione, modulo, "
            "fasciaAssegnata, dataAssegnata, dataApertura, dataConsegna) VALUES "
            "(1, 101, ' Stampa\\r\\n', '  ', 'X', 'LB', 'MR', 'Neri', 'P', NULL, 'P', 'T', 'MG', 'M', "
            "'2024-03-05', '2024-03-04', NULL),"
            "(1, 102, NULL, 'Nota', NULL, NULL, NULL, NULL, 'Z', 12.5, NULL, NULL, NULL, NULL, '2024-04-01', "
            "NULL, "
            "'2024-06-28'),"
            "(1, 103, 'Terzo', NULL, '6', 'LB', 'GD', NULL, 'c', 3, NULL, NULL, NULL, NULL, '2024-01-01', "
            "NULL, "
            "NULL),"
            "(2, 201, 'Altro progetto', NULL, '6', 'LB', 'GD', NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL, "
            "NULL)");
    }
};

TEST_F(OrderRefillTest, EveryOrderOfTheProjectNewestAssignmentFirst) {
    // The workstation's decimal comma does not reach the stored hours, which keep a dot.
    host.decimal = ",";
    // -1 refills every order of the project.
    elaboraReportProgettoLumo03(1, -1);

    const QString call = "Esecuzione di 'Call DtVelmaroEnv.Commands('RPTPROGETTOLUMO03ODL').execute'";
    // One found line and one command line per order, newest assignment first.
    EXPECT_EQ(logMessages(), QStringList({"Cancellazione tabella Temporanea LUMO03",
                                          "Select di tutti gli ODL del progetto 1", "Trovato ODL 102", call,
                                          "Trovato ODL 101", call, "Trovato ODL 103", call,
                                          "Fine dell'Aggiornamento della tabella temporanea LUMO03"}));

    // Ordered by id, so the first record is 101.
    RecordSet rs = rows("SELECT * FROM progetto_lumo03_report ORDER BY idLumo03");
    ASSERT_EQ(rs.recordCount(), 3);
    // 101: annulled, blank note, Null hours.
    EXPECT_EQ(rs["descrizioneLumo03"].toString(), " Stampa\r\n"); // as stored
    // The stored state X is written as C, while its description still comes from the X row of
    // avanzamentolumo03.
    EXPECT_EQ(rs["statoLumo03"].toString(), "C");
    EXPECT_EQ(rs["descrStatoLumo03"].toString(), "Annullato");
    EXPECT_EQ(rs["programmatore"].toString(), "Luca Bianchi");
    EXPECT_EQ(rs["richiedente"].toString(), "Mario Rossi");
    EXPECT_EQ(rs["destinazione"].toString(), "P - Carico Progetto");
    // Null hours give 0.00, with two decimals as for 12.50.
    EXPECT_EQ(rs["oreProgrammazionePreviste"].toString(), "0.00");
    // A note of only blanks counts as no note and gives N, while order 102's note gives Y.
    EXPECT_EQ(rs["notaSignificativa"].toString(), "N");
    EXPECT_EQ(rs["dataApertura"].toString(), "2024-03-04");
    EXPECT_TRUE(rs["dataConsegna"].isNull());
    // 102: Null state, programmer and requester still give a row.
    rs.moveNext();
    EXPECT_EQ(rs["statoLumo03"].toString(), "");
    // A state with no lookup row gives a single blank, not an empty string.
    EXPECT_EQ(rs["descrStatoLumo03"].toString(), " ");
    EXPECT_EQ(rs["programmatore"].toString(), "");
    EXPECT_EQ(rs["richiedente"].toString(), "");
    EXPECT_EQ(rs["descrizioneLumo03"].toString(), "");
    EXPECT_EQ(rs["destinazione"].toString(), "");
    EXPECT_EQ(rs["oreProgrammazionePreviste"].toString(), "12.50");
    EXPECT_EQ(rs["notaSignificativa"].toString(), "Y");
    // 103: a lower-case destination is not decoded.
    rs.moveNext();
    EXPECT_EQ(rs["descrStatoLumo03"].toString(), "In coda al programmatore");
    EXPECT_EQ(rs["destinazione"].toString(), "");
}

TEST_F(OrderRefillTest, DestinationsDecodeExactly) {
    const struct {
        const char* code;
        const char* text;
    } cases[] = {{"C", "C - Contratto"},    {"F", "F - Fatturazione"}, {"G", "G - Garanzia"},
                 {"I", "I - Investimenti"}, {"S", "S - Sviluppo"},     {"P", "P - Carico Progetto"}};
    for (const auto& c : cases) {
        conn().execute(QString("UPDATE lumo03 SET destinazione='%1' WHERE idLumo03=103").arg(c.code));
        // Choosing order 103 alone replaces the previous row, so the query reads one value.
        elaboraReportProgettoLumo03(1, 103);
        EXPECT_EQ(rows("SELECT destinazione FROM progetto_lumo03_report").field(0).toString(), c.text)
            << c.code;
    }
}

TEST_F(OrderRefillTest, OneChosenOrderOnly) {
    elaboraReportProgettoLumo03(1, 103);
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_lumo03_report"), 1);
    // count returns the single value that the query selects, here the order id.
    EXPECT_EQ(count("SELECT idLumo03 FROM progetto_lumo03_report"), 103);

    // 201 is an order of project 2, so no row is written for project 1, and the row of 103 is gone
    // as well.
    elaboraReportProgettoLumo03(1, 201); // not an order of this project
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_lumo03_report WHERE idProgetto=1"), 0);

    gIdPc = "PC03";
    // Each of the two workstations gets the one order of project 2, hence the 2 rows below.
    elaboraReportProgettoLumo03(2, -1);
    gIdPc = "PC07";
    elaboraReportProgettoLumo03(2, -1);
    elaboraReportProgettoLumo03(3, -1); // a project without orders
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_lumo03_report WHERE idProgetto=2"), 2);
    // Nothing is written for project 3.
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_lumo03_report WHERE idProgetto=3"), 0);
}

} // namespace
