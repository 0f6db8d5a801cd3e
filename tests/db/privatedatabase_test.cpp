// The private server of scripts/db: who may reach it, and what they may do.
#include "common/error.h"
#include "db/odbcconnection.h"
#include "support/testdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// exitCode stays -1, and out and err stay empty, when the client did not finish within the wait or
// did not exit normally.
struct ClientRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// One statement through the command-line client, with the given connection
// arguments and nothing read from option files. A password goes through the
// client's environment, never on its command line.
ClientRun runClient(const QStringList& connection, const QString& sql, const QString& password = QString()) {
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed first, so a MYSQL_PWD inherited from the test's own environment never reaches a run
    // meant to have no password; only the argument can set it.
    environment.remove(u"MYSQL_PWD"_s);
    if (!password.isEmpty())
        environment.insert(u"MYSQL_PWD"_s, password);
    p.setProcessEnvironment(environment);
    p.start(u"mariadb"_s, QStringList{u"--no-defaults"_s} + connection +
                              QStringList{u"--batch"_s, u"--skip-column-names"_s, u"-e"_s, sql});
    ClientRun r;
    // On a timeout or crash, err stays empty. The refusal checks that look for a message then
    // fail, instead of passing on a nonzero exit code alone.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    // Trimmed, so the trailing newline does not spoil exact comparisons of the output.
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

class PrivateDatabaseTest : public ::testing::Test {
  protected:
    // Runs once for the whole suite, before its first test.
    static void SetUpTestSuite() { TestDatabase::ensureServer(); }

    static QString env(const char* name) { return qEnvironmentVariable(name); }
    static QStringList tcp(const QString& user) {
        return {u"--protocol=TCP"_s, u"-h"_s, u"127.0.0.1"_s, u"-P"_s, env("VELMARO_DB_PORT"), u"-u"_s, user};
    }
    static QStringList socket(const QString& user) {
        return {u"--protocol=SOCKET"_s, u"--socket="_s + env("VELMARO_DB_SOCKET"), u"-u"_s, user};
    }
    static QStringList velmaro() { return tcp(u"velmaro"_s); }
    static QString password() { return env("VELMARO_DB_PASSWORD"); }
    static QStringList admin() { return socket(env("VELMARO_DB_ADMIN")); }
};

TEST_F(PrivateDatabaseTest, OnlyTheGeneratedPasswordOpensTheProgramsAccount) {
    ASSERT_EQ(env("VELMARO_DB_PASSWORD").size(), 32);
    const ClientRun ok = runClient(velmaro(), u"SELECT CURRENT_USER()"_s, password());
    ASSERT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_EQ(ok.out, u"velmaro@127.0.0.1"_s);

    // Each attempt must end with a nonzero exit and "Access denied". tcp(QString()) passes an
    // empty user name, which asks for an anonymous account.
    const struct {
        const char* name;
        QStringList connection;
        QString password;
    } refused[] = {
        {"velmaro over TCP without a password", tcp(u"velmaro"_s), QString()},
        {"velmaro over the socket without a password", socket(u"velmaro"_s), QString()},
        {"velmaro with another password", tcp(u"velmaro"_s), u"velmaro"_s},
        {"root over TCP", tcp(u"root"_s), QString()},
        {"root over TCP with the program's password", tcp(u"root"_s), password()},
        {"the administrator over TCP", tcp(env("VELMARO_DB_ADMIN")), QString()},
        {"an anonymous account", tcp(QString()), QString()},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const ClientRun r = runClient(c.connection, u"SELECT 1"_s, c.password);
        // The output is printed on failure, to show what a wrongly accepted run returned.
        EXPECT_NE(r.exitCode, 0) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(u"Access denied"_s)) << r.err.toStdString();
    }
}

TEST_F(PrivateDatabaseTest, TheProgramsAccountReachesOnlyTheProjectsDatabasesAndNoFile) {
    // A refusal is matched as a substring of the client's error output. The blank after "ERROR
    // 1044" keeps the code from matching the start of a longer number.
    const struct {
        const char* name;
        QString sql;
        const char* error; // a piece of the refusal; nullptr: allowed
    } cases[] = {
        {"the demo database",
         u"SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = 'velmaro'"_s, nullptr},
        {"a test database",
         u"CREATE DATABASE velmaro_test_probe_%1; DROP DATABASE velmaro_test_probe_%1"_s.arg(
             QCoreApplication::applicationPid()),
         nullptr},
        {"another database", u"CREATE DATABASE other_database"_s, "ERROR 1044 "},
        {"the server's own tables", u"SELECT COUNT(*) FROM mysql.global_priv"_s, "ERROR 1142 "},
        {"writing a file", u"SELECT 'x' INTO OUTFILE '/tmp/velmaro-outfile-probe'"_s, "FILE privilege"},
        {"the server's settings", u"SET GLOBAL max_connections = 10"_s, "SUPER"},
        {"another account", u"CREATE USER intruder"_s, "CREATE USER privilege"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ClientRun r = runClient(velmaro(), c.sql, password());
        // A case with no error piece is allowed, and only needs a zero exit code.
        if (!c.error) {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            continue;
        }
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.error))) << r.err.toStdString();
    }
    // Checked after all the cases, so the file-writing case is shown to have left nothing on disk,
    // not only to have returned an error.
    EXPECT_FALSE(QFileInfo::exists(u"/tmp/velmaro-outfile-probe"_s));
    // Reading a file gives nothing.
    const ClientRun read = runClient(velmaro(), u"SELECT LOAD_FILE('/etc/passwd') IS NULL"_s, password());
    // LOAD_FILE yields NULL when the file cannot be read under the account, so "1" means no
    // content came back.
    EXPECT_EQ(read.out, u"1"_s) << read.err.toStdString();
}

TEST_F(PrivateDatabaseTest, EvenTheAdministratorWritesFilesOnlyInTheServersOwnFolder) {
    const QString allowed = QDir(env("VELMARO_DB_DIR")).filePath(u"files"_s);
    const QString name = u"probe-%1.txt"_s.arg(QCoreApplication::applicationPid());
    // The outside path is the data folder itself, one level above the files folder the server may
    // write to.
    const QString outside = QDir(env("VELMARO_DB_DIR")).filePath(name);
    // The administrator runs over the socket with no password argument.
    const ClientRun refused = runClient(admin(), u"SELECT 'x' INTO OUTFILE '%1'"_s.arg(outside));
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(u"secure-file-priv"_s)) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(outside));

    const QString inside = QDir(allowed).filePath(name);
    const ClientRun written = runClient(admin(), u"SELECT 'x' INTO OUTFILE '%1'"_s.arg(inside));
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    // The removal succeeds only if the file was really written inside the allowed folder, and it
    // also cleans that file up.
    EXPECT_TRUE(QFile::remove(inside));
}

TEST_F(PrivateDatabaseTest, FilesHoldingThePasswordAreTheOwnersOnly) {
    const QDir folder(env("VELMARO_DB_DIR"));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (const char* name : {"odbc.ini", "env.sh"}) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Each file is first shown to hold the password, so its permissions are judged on a file
        // that matters.
        EXPECT_TRUE(f.readAll().contains(env("VELMARO_DB_PASSWORD").toLatin1()));
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        // No group or other bit may be set: a mode such as 0600 passes and 0640 fails.
        EXPECT_EQ(QFile::permissions(path) & others, QFileDevice::Permissions());
        EXPECT_TRUE((QFile::permissions(path) & ownerOnly) == ownerOnly);
    }
    const auto folderOthers = QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                              QFileDevice::ExeOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // The folder must have no group or other bits either; its owner bits are not checked here.
    EXPECT_EQ(QFile::permissions(folder.path()) & folderOthers, QFileDevice::Permissions());
}

// Every command line of every process, sampled over and over on a thread of
// its own while it runs: what any local user could read in /proc.
class CommandLineWatcher {
  public:
    // The thread starts in the initializer list. m_thread is declared after m_stop, m_rounds and
    // m_seen, so those already exist when watch() begins.
    CommandLineWatcher() : m_thread([this] { watch(); }) {}
    // Joins the thread before the members it uses are destroyed, also when stop() was never
    // called.
    ~CommandLineWatcher() { stop(); }
    // Stops sampling; the distinct command lines seen (arguments joined by blanks).
    QSet<QString> stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        // Read only after the join, so the watcher thread no longer inserts into the set.
        return m_seen;
    }
    int rounds() const { return m_rounds; }

  private:
    void watch() {
        while (!m_stop) {
            // Entries that are not processes, or processes that end mid-round, fail to open their
            // cmdline and are skipped.
            const QStringList pids = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            for (const QString& pid : pids) {
                QFile f(u"/proc/"_s + pid + u"/cmdline"_s);
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                QByteArray line = f.readAll();
                // /proc separates the arguments with NUL bytes. Turning them into blanks lets an
                // argument such as "--socket=..." be searched for within one string.
                line.replace('\0', ' ');
                // Processes with an empty cmdline, such as kernel threads, add nothing.
                if (!line.isEmpty())
                    m_seen.insert(QString::fromLocal8Bit(line));
            }
            // Counted so a failure can report how often the sampling actually ran.
            ++m_rounds;
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_rounds{0};
    // Not atomic: only the watcher thread writes it, and stop() reads it after the join.
    QSet<QString> m_seen;
    std::thread m_thread;
};

// scripts/db with a data folder of its own.
ClientRun runDbScript(const QString& folder, const QString& command) {
    // The script gets its own data folder through VELMARO_DB_DIR. The longer wait allows for a
    // start that has to create the folder.
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"VELMARO_DB_DIR"_s, folder);
    p.setProcessEnvironment(environment);
    p.start(TestDatabase::sourceFile(u"scripts/db"_s), {command});
    ClientRun r;
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

// Finds a line of the form export NAME='value' anywhere in the text; the multiline option makes ^
// and $ match at each line. For "export VELMARO_DB_PORT='3307'" it gives "3307", and with no match
// it gives an empty string.
QString exported(const QString& envText, const QString& name) {
    const QRegularExpression line(u"^export "_s + name + u"='([^']*)'$"_s,
                                  QRegularExpression::MultilineOption);
    return line.match(envText).captured(1);
}

} // namespace

namespace {

// Creating the accounts of a new data folder, and giving the program's
// account a new password when the env file is gone, under a watcher of every
// process's command line: the password is in none of them.
TEST(PrivateDatabaseSetup, ThePasswordNeverShowsOnACommandLine) {
    QTemporaryDir folder(QDir::tempPath() + u"/vdb-XXXXXX"_s);
    ASSERT_TRUE(folder.isValid());
    // Declared after the folder, so the server is stopped before the folder is removed, even when
    // an ASSERT leaves the test early.
    struct Stop {
        QString folder;
        ~Stop() { runDbScript(folder, u"stop"_s); }
    } stopAtEnd{folder.path()};

    QStringList passwords;
    QSet<QString> seen;
    int rounds = 0;
    for (const char* step : {"new data folder", "env file gone"}) {
        SCOPED_TRACE(step);
        // True only on the second step, when the first password is known. The server is stopped
        // and env.sh deleted, so start must hand out a new password.
        if (passwords.size() == 1) {
            ASSERT_EQ(runDbScript(folder.path(), u"stop"_s).exitCode, 0);
            ASSERT_TRUE(QFile::remove(QDir(folder.path()).filePath(u"env.sh"_s)));
        }
        // Created just before start and stopped right after it, so the sampling covers the
        // script's whole run.
        CommandLineWatcher watcher;
        const ClientRun started = runDbScript(folder.path(), u"start"_s);
        seen += watcher.stop();
        rounds += watcher.rounds();
        ASSERT_EQ(started.exitCode, 0) << started.err.toStdString();
        passwords << exported(started.out, u"VELMARO_DB_PASSWORD"_s);
        // Both generated passwords are 32 characters long, the same length the suite checks for
        // its own server.
        ASSERT_EQ(passwords.last().size(), 32);
    }
    EXPECT_NE(passwords.at(0), passwords.at(1));

    // The watcher did see the short-lived clients the script runs on the
    // server's socket, not only the server itself.
    const QString socket = u"--socket="_s + QDir(folder.path()).filePath(u"mysqld.sock"_s);
    // Counts the sampled lines that carry this folder's socket argument but are not the server
    // process. These are the script's own clients.
    int clients = 0;
    for (const QString& line : std::as_const(seen)) {
        if (line.contains(socket) && !line.contains(u"mariadbd"_s))
            ++clients;
        for (const QString& password : std::as_const(passwords))
            EXPECT_FALSE(line.contains(password)) << line.toStdString();
    }
    // Without at least one client line, the password checks above would prove nothing, since the
    // sampling might have missed every client.
    EXPECT_GT(clients, 0) << rounds << " rounds of sampling";

    // Both passwords were really given: the second one opens the account.
    const QString port = exported(runDbScript(folder.path(), u"env"_s).out, u"VELMARO_DB_PORT"_s);
    const ClientRun login =
        runClient({u"--protocol=TCP"_s, u"-h"_s, u"127.0.0.1"_s, u"-P"_s, port, u"-u"_s, u"velmaro"_s},
                  u"SELECT CURRENT_USER()"_s, passwords.at(1));
    EXPECT_EQ(login.out, u"velmaro@127.0.0.1"_s) << login.err.toStdString();
}

// The databases the project's scripts load ("scripts/db load NAME ...") are
// for the program, which opens them with its own account: each one opens.
TEST_F(PrivateDatabaseTest, TheProgramsAccountOpensEveryDatabaseTheScriptsLoad) {
    // Captures the database name: "scripts/db load velmaro_bench x.sql" gives "velmaro_bench".
    // Static, so it is compiled once.
    static const QRegularExpression loadLine(u"scripts/db load ([A-Za-z0-9_]+)"_s);
    QSet<QString> names;
    for (const char* top : {"scripts", "tools"}) {
        QDirIterator it(TestDatabase::sourceFile(QString::fromLatin1(top)), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            // scripts/db itself names no database of its own.
            if (!text.startsWith(u"#!"_s) || QFileInfo(f).fileName() == u"db"_s)
                continue;
            auto m = loadLine.globalMatch(text);
            // Every load line in a file counts; the set keeps each name once.
            while (m.hasNext())
                names.insert(m.next().captured(1));
        }
    }
    // The demo's database and the benchmark's at least.
    ASSERT_TRUE(names.contains(u"velmaro"_s));
    ASSERT_TRUE(names.contains(u"velmaro_bench"_s));

    for (const QString& name : std::as_const(names)) {
        SCOPED_TRACE(name.toStdString());
        // A database the scripts have not made yet is made for the check, and goes again after it.
        const ClientRun exists = runClient(
            admin(),
            u"SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = '%1'"_s.arg(name));
        ASSERT_EQ(exists.exitCode, 0) << exists.err.toStdString();
        // With batch output and no column names, "0" means no such database exists yet.
        const bool made = exists.out == u"0"_s;
        if (made) {
            ASSERT_EQ(runClient(admin(), u"CREATE DATABASE `%1`"_s.arg(name)).exitCode, 0);
        }
        QString opened;
        // A failure becomes the text compared below. This shows its message in the check, and the
        // drop after it still runs.
        try {
            OdbcConnection conn;
            conn.open(TestDatabase::connectionString(name));
            RecordSet rs = conn.query(u"SELECT DATABASE(), CURRENT_USER()"_s);
            opened = rs.field(0).toString() + u" "_s + rs.field(1).toString();
        } catch (const VelmaroError& e) {
            opened = e.description();
        }
        // Only a database made for this check is dropped; one the scripts made stays.
        if (made)
            runClient(admin(), u"DROP DATABASE `%1`"_s.arg(name));
        EXPECT_EQ(opened.toStdString(), (name + u" velmaro@127.0.0.1"_s).toStdString());
    }
}

} // namespace
