// The private server of scripts/db: who may reach it, and what they may do.
#include "support/testdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ClientRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// One statement through the command-line client, with the given connection
// arguments and nothing read from option files.
ClientRun runClient(const QStringList& connection, const QString& sql) {
    QProcess p;
    p.start(u"mariadb"_s, QStringList{u"--no-defaults"_s} + connection +
                              QStringList{u"--batch"_s, u"--skip-column-names"_s, u"-e"_s, sql});
    ClientRun r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

class PrivateDatabaseTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { TestDatabase::ensureServer(); }

    static QString env(const char* name) { return qEnvironmentVariable(name); }
    static QStringList tcp(const QString& user) {
        return {u"--protocol=TCP"_s, u"-h"_s, u"127.0.0.1"_s, u"-P"_s, env("VELMARO_DB_PORT"), u"-u"_s, user};
    }
    static QStringList socket(const QString& user) {
        return {u"--protocol=SOCKET"_s, u"--socket="_s + env("VELMARO_DB_SOCKET"), u"-u"_s, user};
    }
    static QStringList velmaro() {
        return tcp(u"velmaro"_s) + QStringList{u"--password="_s + env("VELMARO_DB_PASSWORD")};
    }
    static QStringList admin() { return socket(env("VELMARO_DB_ADMIN")); }
};

TEST_F(PrivateDatabaseTest, OnlyTheGeneratedPasswordOpensTheProgramsAccount) {
    ASSERT_EQ(env("VELMARO_DB_PASSWORD").size(), 32);
    const ClientRun ok = runClient(velmaro(), u"SELECT CURRENT_USER()"_s);
    ASSERT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_EQ(ok.out, u"velmaro@127.0.0.1"_s);

    const struct {
        const char* name;
        QStringList connection;
    } refused[] = {
        {"velmaro over TCP without a password", tcp(u"velmaro"_s)},
        {"velmaro over the socket without a password", socket(u"velmaro"_s)},
        {"velmaro with another password", tcp(u"velmaro"_s) + QStringList{u"--password=velmaro"_s}},
        {"root over TCP", tcp(u"root"_s)},
        {"root over TCP with the program's password",
         tcp(u"root"_s) + QStringList{u"--password="_s + env("VELMARO_DB_PASSWORD")}},
        {"the administrator over TCP", tcp(env("VELMARO_DB_ADMIN"))},
        {"an anonymous account", tcp(QString())},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const ClientRun r = runClient(c.connection, u"SELECT 1"_s);
        EXPECT_NE(r.exitCode, 0) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(u"Access denied"_s)) << r.err.toStdString();
    }
}

TEST_F(PrivateDatabaseTest, TheProgramsAccountReachesOnlyTheProjectsDatabasesAndNoFile) {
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
        const ClientRun r = runClient(velmaro(), c.sql);
        if (!c.error) {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            continue;
        }
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.error))) << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(u"/tmp/velmaro-outfile-probe"_s));
    // Reading a file gives nothing.
    const ClientRun read = runClient(velmaro(), u"SELECT LOAD_FILE('/etc/passwd') IS NULL"_s);
    EXPECT_EQ(read.out, u"1"_s) << read.err.toStdString();
}

TEST_F(PrivateDatabaseTest, EvenTheAdministratorWritesFilesOnlyInTheServersOwnFolder) {
    const QString allowed = QDir(env("VELMARO_DB_DIR")).filePath(u"files"_s);
    const QString name = u"probe-%1.txt"_s.arg(QCoreApplication::applicationPid());
    const QString outside = QDir(env("VELMARO_DB_DIR")).filePath(name);
    const ClientRun refused = runClient(admin(), u"SELECT 'x' INTO OUTFILE '%1'"_s.arg(outside));
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(u"secure-file-priv"_s)) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(outside));

    const QString inside = QDir(allowed).filePath(name);
    const ClientRun written = runClient(admin(), u"SELECT 'x' INTO OUTFILE '%1'"_s.arg(inside));
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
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
        EXPECT_TRUE(f.readAll().contains(env("VELMARO_DB_PASSWORD").toLatin1()));
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        EXPECT_EQ(QFile::permissions(path) & others, QFileDevice::Permissions());
        EXPECT_TRUE((QFile::permissions(path) & ownerOnly) == ownerOnly);
    }
    const auto folderOthers = QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                              QFileDevice::ExeOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(folder.path()) & folderOthers, QFileDevice::Permissions());
}

} // namespace
