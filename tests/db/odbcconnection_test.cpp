/*
 * Runs the ODBC connection against the live test database: bound and literal values coming back
 * unchanged, NULLs, the row-count checks from rigaattesa, cursor movement, native error numbers,
 * transactions, session lock waits, closed and killed connections, backslash quoting under another
 * sql_mode, and the statement observer, recorder and busy cursor hooked onto each statement. The
 * fixture creates the probe table once per suite and empties it before every test, so each test
 * starts from an empty probe. Several tests open a second OdbcConnection on the same database and
 * read its writes back through the shared conn().
 */
#include "common/error.h"
#include "db/rigaattesa.h"
#include "db/sqlquote.h"
#include "platform/busycursor.h"
#include "support/fakes.h"
#include "support/testdatabase.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The base suite setup runs first, so the database exists before probe is created on it.
class OdbcConnectionTest : public DatabaseTest<> {
  protected:
    static void SetUpTestSuite() {
        DatabaseTest<>::SetUpTestSuite();
        conn().execute(
            QStringLiteral("CREATE TABLE probe (id INT PRIMARY KEY, testo LONGTEXT NULL, "
                           "importo DECIMAL(15,2) NULL, giorno DATE NULL, momento DATETIME NULL)"));
    }
    // Emptying probe before every test keeps ids from clashing between tests.
    void SetUp() override { conn().execute(QStringLiteral("DELETE FROM probe")); }
};

// The 20003-character text is longer than one fetch chunk, so it checks that long values are read
// in several pieces.
TEST_F(OdbcConnectionTest, TextRoundTripsUnchangedThroughBoundValues) {
    const QStringList texts{
        QStringLiteral("D'Angelo \"quoted\""),
        QStringLiteral("C:\\Programmi\\Velmaro\\ and a trailing \\"),
        QStringLiteral("città perché àèéìòù €"),
        QStringLiteral("first line\r\nsecond line\nthird\ttabbed"),
        QString(),
        QString(20000, QLatin1Char('x')) + QStringLiteral("end"), // longer than one fetch chunk
    };
    int id = 0;
    for (const QString& t : texts) {
        // The ids count up from 1, so the "case" number in a failure is the text's position in the
        // list plus one.
        conn().execute(QStringLiteral("INSERT INTO probe (id, testo) VALUES (?, ?)"),
                       {SqlValue::integer(++id), SqlValue::text(t)});
        RecordSet rs =
            conn().query(QStringLiteral("SELECT testo FROM probe WHERE id = ?"), {SqlValue::integer(id)});
        ASSERT_EQ(rs.recordCount(), 1);
        // Even QString() reads back as not Null: text binds a null QString as an empty string. The
        // upper-case field name works because lookup ignores case.
        EXPECT_FALSE(rs.field(QStringLiteral("TESTO")).isNull());
        EXPECT_EQ(rs.field(QStringLiteral("testo")).toString(), t) << "case " << id;
    }
}

TEST_F(OdbcConnectionTest, DecimalAndDatesRoundTripExactly) {
    // The decimal is bound as a string, so all 15 digits survive; the leap day and the seconds of
    // the datetime must come back too.
    conn().execute(QStringLiteral("INSERT INTO probe (id, importo, giorno, momento) VALUES (?, ?, ?, ?)"),
                   {SqlValue::integer(1), SqlValue::decimal(QStringLiteral("1234567890123.45")),
                    SqlValue::date(QDate(2024, 2, 29)),
                    SqlValue::dateTime(QDateTime(QDate(2026, 12, 14), QTime(8, 5, 9)))});
    conn().execute(QStringLiteral("INSERT INTO probe (id, importo) VALUES (2, 0.10)"));
    RecordSet rs = conn().query(QStringLiteral("SELECT * FROM probe ORDER BY id"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.field(QStringLiteral("importo")).toString(), QStringLiteral("1234567890123.45"));
    EXPECT_EQ(rs.field(QStringLiteral("importo")).type(), FieldType::Decimal);
    EXPECT_EQ(rs.field(QStringLiteral("giorno")).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(rs.field(QStringLiteral("momento")).toDateTime(),
              QDateTime(QDate(2026, 12, 14), QTime(8, 5, 9)));
    // ORDER BY id makes the second row the one with id 2.
    rs.moveNext();
    EXPECT_EQ(rs.field(QStringLiteral("importo")).toString(), QStringLiteral("0.10"));
    EXPECT_DOUBLE_EQ(rs.field(QStringLiteral("importo")).toDouble(), 0.1);
}

TEST_F(OdbcConnectionTest, NullReadsAsNullAndNullBinds) {
    conn().execute(QStringLiteral("INSERT INTO probe (id, testo, importo) VALUES (?, ?, ?)"),
                   {SqlValue::integer(7), SqlValue::null(), SqlValue::null()});
    // giorno was never given, yet it reads back the same way as the two bound NULLs.
    RecordSet rs = conn().query(QStringLiteral("SELECT testo, importo, giorno FROM probe"));
    ASSERT_EQ(rs.recordCount(), 1);
    for (const char* name : {"testo", "importo", "giorno"}) {
        EXPECT_TRUE(rs.field(QString::fromLatin1(name)).isNull()) << name;
        EXPECT_EQ(rs.field(QString::fromLatin1(name)).toString(), QString()) << name;
        EXPECT_FALSE(rs.field(QString::fromLatin1(name)).value().isValid()) << name;
    }
}

// A statement's own count: the rows it changed, none for an UPDATE that writes
// a row's own values; a row found none of is read again only then, and only a
// row gone (a save) or a record still there under another key (a deletion)
// stops the step.
TEST_F(OdbcConnectionTest, AStatementThatFindsNoRowIsJudgedByWhatTheTableHolds) {
    conn().execute(QStringLiteral("INSERT INTO probe (id, testo) VALUES (1, 'uno'), (2, 'due')"));
    // presente makes a check that looks for one id; contata wraps a check so that each read is
    // counted in letture.
    const auto presente = [](int id) {
        return
            [id] { return rigaTrovata(conn(), QStringLiteral("SELECT id FROM probe WHERE id=%1").arg(id)); };
    };
    int letture = 0;
    const auto contata = [&](std::function<bool()> lettura) {
        return [&letture, lettura] {
            ++letture;
            return lettura();
        };
    };

    // First case: the UPDATE changes one row, so verificaRigaAggiornata trusts the count and reads
    // nothing.
    conn().execute(QStringLiteral("UPDATE probe SET testo='uno bis' WHERE id=1"));
    EXPECT_EQ(conn().righeToccate(), 1);
    verificaRigaAggiornata(conn(), contata(presente(1)), QStringLiteral("riga 1"));
    EXPECT_EQ(letture, 0) << "a row changed needs no read";

    // Writing the same values again leaves righeToccate at 0, so the row is read once; it is
    // there, so nothing is thrown.
    conn().execute(QStringLiteral("UPDATE probe SET testo='uno bis' WHERE id=1"));
    EXPECT_EQ(conn().righeToccate(), 0);
    verificaRigaAggiornata(conn(), contata(presente(1)), QStringLiteral("riga 1"));
    EXPECT_EQ(letture, 1) << "the same values written: the row is there";

    // id 3 does not exist: the read finds nothing and the error carries the caller's text,
    // kErroreRigaAssente and istruzioneFallita.
    conn().execute(QStringLiteral("UPDATE probe SET testo='tre' WHERE id=3"));
    EXPECT_EQ(conn().righeToccate(), 0);
    try {
        verificaRigaAggiornata(conn(), presente(3),
                               QStringLiteral("La riga 3 risulta inesistente nel database."));
        ADD_FAILURE() << "a save whose row is gone went through";
    } catch (const VelmaroError& e) {
        EXPECT_EQ(e.number(), kErroreRigaAssente);
        EXPECT_EQ(e.description(), QStringLiteral("La riga 3 risulta inesistente nel database."));
        EXPECT_TRUE(e.istruzioneFallita());
    }

    // The counter is reset so the deletion checks count only their own reads.
    letture = 0;
    conn().execute(QStringLiteral("DELETE FROM probe WHERE id=2"));
    EXPECT_EQ(conn().righeToccate(), 1);
    verificaRigaCancellata(conn(), contata(presente(2)), QStringLiteral("riga 2"));
    EXPECT_EQ(letture, 0);

    // A second DELETE changes nothing; one read finds no row, so the deletion counts as done.
    conn().execute(QStringLiteral("DELETE FROM probe WHERE id=2"));
    EXPECT_EQ(conn().righeToccate(), 0);
    verificaRigaCancellata(conn(), contata(presente(2)), QStringLiteral("riga 2"));
    EXPECT_EQ(letture, 1) << "a record nowhere in the table: the deletion is done";

    // Deleted under a key that no longer names the row: the row is still there.
    conn().execute(QStringLiteral("DELETE FROM probe WHERE id=1 AND testo='altro'"));
    EXPECT_EQ(conn().righeToccate(), 0);
    EXPECT_THROW(verificaRigaCancellata(conn(), presente(1), QStringLiteral("La riga 1 è nel database.")),
                 VelmaroError);
    EXPECT_TRUE(presente(1)());
}

// recordCount is known as soon as the query opens, before any row has been walked.
TEST_F(OdbcConnectionTest, CursorMovesAndKnowsItsCountOnOpening) {
    for (int i = 1; i <= 3; ++i)
        conn().execute(QStringLiteral("INSERT INTO probe (id) VALUES (%1)").arg(i));
    RecordSet rs = conn().query(QStringLiteral("SELECT id FROM probe ORDER BY id"));
    EXPECT_EQ(rs.recordCount(), 3);
    QList<int> seen;
    for (; !rs.eof(); rs.moveNext())
        seen << rs.field(QStringLiteral("ID")).toInt();
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
    // moveFirst returns to row 1 after eof; field(0) reads by position.
    rs.moveFirst();
    EXPECT_EQ(rs.field(0).toInt(), 1);
    EXPECT_THROW(rs.field(QStringLiteral("nope")), VelmaroError);

    RecordSet empty = conn().query(QStringLiteral("SELECT id FROM probe WHERE id > 100"));
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_TRUE(empty.eof());
    // On an empty result the cursor is at eof from the start and reading any field throws.
    EXPECT_THROW(empty.field(QStringLiteral("id")), VelmaroError);

    // A statement without rows gives nothing, even when it changes none.
    EXPECT_FALSE(conn().execute(QStringLiteral("UPDATE probe SET testo = 'x' WHERE id = 99")).has_value());
}

// Each failure must carry the server's own error number and a message containing the fragment.
TEST_F(OdbcConnectionTest, RejectedStatementsCarryTheNativeNumberAndText) {
    struct Case {
        const char* sql;
        long number;
        const char* fragment;
    };
    const Case cases[] = {
        {"SELECT nonexistent FROM probe", 1054, "Unknown column"},
        {"SELECT * FROM missing_table", 1146, "doesn't exist"},
        {"SELEC 1", 1064, "SQL syntax"},
        {"INSERT INTO probe (id, importo) VALUES (1, 'abc')", 1366, "Incorrect decimal value"},
    };
    for (const Case& c : cases) {
        try {
            conn().execute(QString::fromLatin1(c.sql));
            ADD_FAILURE() << c.sql << " did not fail";
        } catch (const VelmaroError& e) {
            EXPECT_EQ(e.number(), c.number) << c.sql;
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.fragment)))
                << e.description().toStdString();
        }
    }
}

// The duplicate id 1 throws inside the block; leaving it without commit also takes back the insert
// of id 2, so only the first row is left.
TEST_F(OdbcConnectionTest, TransactionRollbackLeavesTheTableAsItWas) {
    conn().execute(QStringLiteral("INSERT INTO probe (id) VALUES (1)"));
    {
        Transaction t(conn());
        conn().execute(QStringLiteral("INSERT INTO probe (id) VALUES (2)"));
        EXPECT_THROW(conn().execute(QStringLiteral("INSERT INTO probe (id) VALUES (1)")), VelmaroError);
        // leaving without commit rolls back
    }
    EXPECT_EQ(conn().query(QStringLiteral("SELECT id FROM probe")).recordCount(), 1);
    {
        Transaction t(conn());
        conn().execute(QStringLiteral("INSERT INTO probe (id) VALUES (3)"));
        t.commit();
    }
    // After the commit rows 1 and 3 remain, and the connection is no longer in a transaction.
    EXPECT_EQ(conn().query(QStringLiteral("SELECT id FROM probe")).recordCount(), 2);
    EXPECT_FALSE(conn().inTransaction());
}

// Each change of the statement time-out, also on a connection that has long
// been in use, reaches both of the session's lock waits before the next
// statement runs; no time-out at all is a year, the longest the server takes.
TEST_F(OdbcConnectionTest, EveryNewStatementTimeoutReachesTheSessionsLockWaits) {
    const int saved = conn().queryTimeout();
    conn().execute(QStringLiteral("INSERT INTO probe (id) VALUES (1)"));
    // A time-out of 0 must give 31536000 seconds, 365 × 86400; each other value passes as it is.
    for (const auto& [timeout, expected] : {std::pair{7, 7}, {2, 2}, {0, 31536000}, {30, 30}}) {
        SCOPED_TRACE(timeout);
        conn().setQueryTimeout(timeout);
        RecordSet rs = conn().query(QStringLiteral("SELECT @@SESSION.lock_wait_timeout AS tabelle, "
                                                   "@@SESSION.innodb_lock_wait_timeout AS righe"));
        EXPECT_EQ(rs.field(QStringLiteral("tabelle")).toString(), QString::number(expected));
        EXPECT_EQ(rs.field(QStringLiteral("righe")).toString(), QString::number(expected));
    }
    // The time-out is restored because every later test shares conn().
    conn().setQueryTimeout(saved);
}

TEST_F(OdbcConnectionTest, ClosedConnectionIsAnErrorNotACrash) {
    // A connection that was never opened throws instead of crashing, and so does one that has been
    // closed.
    OdbcConnection other;
    EXPECT_THROW(other.execute(QStringLiteral("SELECT 1")), VelmaroError);
    other.open(TestDatabase::connectionString(databaseName()));
    EXPECT_EQ(other.query(QStringLiteral("SELECT 1 AS one")).field(QStringLiteral("one")).toInt(), 1);
    other.close();
    EXPECT_FALSE(other.isOpen());
    EXPECT_THROW(other.execute(QStringLiteral("SELECT 1")), VelmaroError);
}

TEST_F(OdbcConnectionTest, DroppedConnectionIsAnErrorNotACrash) {
    OdbcConnection victim;
    victim.open(TestDatabase::connectionString(databaseName()));
    const int id =
        victim.query(QStringLiteral("SELECT CONNECTION_ID() AS id")).field(QStringLiteral("id")).toInt();
    // The KILL is sent on conn() with the victim's own connection id.
    conn().execute(QStringLiteral("KILL %1").arg(id));
    // The server applies a KILL on its own time: until the thread has gone,
    // the victim's next statement may still be answered.
    const QDeadlineTimer limit(10000);
    // Polls every 20 ms for at most 10 seconds until the killed thread has left the process list.
    while (count(QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist WHERE ID=%1").arg(id)) >
           0) {
        ASSERT_FALSE(limit.hasExpired()) << "the killed connection is still there";
        QThread::msleep(20);
    }
    try {
        victim.execute(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "a killed connection answered";
    } catch (const VelmaroError& e) {
        // 5014: the statement could not be written to the closed connection.
        EXPECT_TRUE(e.number() == 2006 || e.number() == 2013 || e.number() == 1927 || e.number() == 5014)
            << e.number();
    }
}

// The driver's initial statement gives the session the mode a server with
// NO_BACKSLASH_ESCAPES and PIPES_AS_CONCAT in its default would give; the
// connection must take only the first one away.
TEST_F(OdbcConnectionTest, BackslashEscapesHoldWhateverTheServersDefaultMode) {
    const QStringList serverDefault = conn()
                                          .query(QStringLiteral("SELECT @@GLOBAL.sql_mode AS mode"))
                                          .field(QStringLiteral("mode"))
                                          .toString()
                                          .split(QLatin1Char(','));
    // The server default must not already have PIPES_AS_CONCAT, or finding it in the session would
    // not show that INITSTMT ran.
    ASSERT_FALSE(serverDefault.contains(QStringLiteral("PIPES_AS_CONCAT")));
    OdbcConnection other;
    // INITSTMT is added to the connection string, so the driver runs it as soon as the session
    // opens.
    other.open(TestDatabase::connectionString(databaseName()) +
               QStringLiteral(";INITSTMT={SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, "
                              "',NO_BACKSLASH_ESCAPES,PIPES_AS_CONCAT')}"));
    QStringList mode = other.query(QStringLiteral("SELECT @@SESSION.sql_mode AS mode"))
                           .field(QStringLiteral("mode"))
                           .toString()
                           .split(QLatin1Char(','));
    // PIPES_AS_CONCAT shows that the session did start in the other mode.
    EXPECT_TRUE(mode.removeAll(QStringLiteral("PIPES_AS_CONCAT")) == 1)
        << mode.join(QLatin1Char(',')).toStdString();
    // With the one added flag removed, what is left must equal the server default exactly, in the
    // same order.
    EXPECT_EQ(mode.join(QLatin1Char(',')).toStdString(), serverDefault.join(QLatin1Char(',')).toStdString());

    // Each text is written as a literal through sqlQuoteString on the other session and read back
    // bound on conn(), so backslashes and quotes must come through that session's mode.
    const QStringList texts{QStringLiteral("D'Angelo"), QStringLiteral("C:\\Programmi\\Velmaro\\"),
                            QStringLiteral("\\' OR 1=1 -- "), QStringLiteral("a\\nb \"quoted\" \\\\")};
    int id = 100;
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        other.execute(QStringLiteral("INSERT INTO probe (id, testo) VALUES (%1, ").arg(++id) +
                      sqlQuoteString(t) + QLatin1Char(')'));
        RecordSet rs =
            conn().query(QStringLiteral("SELECT testo FROM probe WHERE id = ?"), {SqlValue::integer(id)});
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.field(QStringLiteral("testo")).toString(), t);
    }
}

// The recorder sees every statement sent, a failing one too, with its bound
// values; a repeat is the same text with the same values, and the observer
// set before the recorder is told as well and set back after it.
TEST_F(OdbcConnectionTest, RecorderSeesEachStatementAndFindsTheRepeatedOnes) {
    QStringList outer;
    // The outer observer records only the SQL text; it must go on seeing statements while the
    // recorder is active and after it is gone.
    conn().setStatementObserver([&](const QString& sql, const QVector<SqlValue>&) { outer << sql; });
    const QString byId = QStringLiteral("SELECT testo FROM probe WHERE id = ?");
    const QString all = QStringLiteral("SELECT * FROM probe");
    const QString wrong = QStringLiteral("SELECT nothing FROM no_such_table");
    {
        StatementRecorder recorder(conn());
        conn().query(byId, {SqlValue::integer(1)});
        conn().query(all);
        conn().query(byId, {SqlValue::integer(2)});
        // The text "1" is a different kind of value from integer 1, so it does not repeat the
        // first query.
        conn().query(byId, {SqlValue::text(QStringLiteral("1"))});
        EXPECT_THROW(conn().query(wrong), VelmaroError);
        conn().query(all);
        conn().query(byId, {SqlValue::integer(1)});
        conn().query(all);

        // The failing query is recorded too, at index 4.
        ASSERT_EQ(recorder.statements().size(), 8);
        EXPECT_EQ(recorder.statements().at(0).sql, byId);
        ASSERT_EQ(recorder.statements().at(0).params.size(), 1);
        EXPECT_EQ(recorder.statements().at(0).params.at(0).kind(), SqlValue::Kind::Int);
        EXPECT_EQ(recorder.statements().at(0).params.at(0).toText(), QStringLiteral("1"));
        EXPECT_EQ(recorder.statements().at(4).sql, wrong);
        // Each repeat once, in the order of its first run; other values or
        // another kind of value are another statement.
        const auto twice = recorder.repeated();
        ASSERT_EQ(twice.size(), 2);
        EXPECT_EQ(twice.at(0).sql, byId);
        EXPECT_EQ(twice.at(0).params.at(0).toInt(), 1);
        EXPECT_EQ(twice.at(1).sql, all);
    }
    // The outer observer got all eight statements, and the ninth shows the recorder put it back
    // when it went out of scope.
    EXPECT_EQ(outer.size(), 8);
    conn().query(all);
    EXPECT_EQ(outer.size(), 9);
    // The observer is cleared so later tests do not append to the list.
    conn().setStatementObserver({});
}

TEST_F(OdbcConnectionTest, TheHourglassShowsWhileAStatementRunsAndAnOuterOneKeepsIt) {
    RecordingBusyCursor cursor;
    // The previous observer is saved so it can be put back at the end.
    const auto previous = conn().statementObserver();
    bool busyWhileRunning = false;
    // The observer runs while the statement runs, so it sees whether the hourglass is showing
    // then.
    conn().setStatementObserver(
        [&](const QString&, const QVector<SqlValue>&) { busyWhileRunning = cursor.busy; });
    conn().query(QStringLiteral("SELECT COUNT(*) FROM probe"), {});
    EXPECT_TRUE(busyWhileRunning);
    EXPECT_FALSE(cursor.busy);
    EXPECT_THROW(conn().execute(QStringLiteral("SELECT * FROM absent_table")), VelmaroError);
    EXPECT_FALSE(cursor.busy);
    // The failing statement also showed and cleared the hourglass: two statements, two shows.
    EXPECT_EQ(cursor.shownCount, 2);
    {
        // A longer operation's hourglass outlives the statements inside it.
        BusyCursor operation;
        conn().query(QStringLiteral("SELECT COUNT(*) FROM probe"), {});
        EXPECT_TRUE(cursor.busy);
        conn().query(QStringLiteral("SELECT COUNT(*) FROM probe"), {});
        EXPECT_TRUE(cursor.busy);
    }
    EXPECT_FALSE(cursor.busy);
    // The outer BusyCursor showed it once for the whole block, so the two queries inside it add no
    // shows: three in all, each cleared.
    EXPECT_EQ(cursor.shownCount, 3);
    EXPECT_EQ(cursor.clearedCount, 3);
    conn().setStatementObserver(previous);
}

TEST(OdbcConnectionOpen, UnreachableDataSourceFailsWithAMessage) {
    // The server is made sure of first, so the failure comes from the missing data source.
    TestDatabase::ensureServer();
    OdbcConnection c;
    try {
        c.open(QStringLiteral("DSN=NO_SUCH_SOURCE"));
        FAIL() << "opened a missing data source";
    } catch (const VelmaroError& e) {
        EXPECT_FALSE(e.description().isEmpty());
    }
    // After a failed open the connection is still not open.
    EXPECT_FALSE(c.isOpen());
}

TEST(DtVelmaroEnvConnectionString, OleDbKeysBecomeOdbcOnes) {
    // Only Data Source, as DSN, and OPTION are kept; the other OLE DB keys are dropped.
    EXPECT_EQ(DtVelmaroEnv::toOdbcConnectionString(QStringLiteral(
                  "Provider=MSDASQL.1;Persist Security Info=True;Mode=Read|Write;Connect Timeout=30;"
                  "Data Source=VELMAROMYSQL;OPTION=16696")),
              QStringLiteral("DSN=VELMAROMYSQL;OPTION=16696"));
}

} // namespace
