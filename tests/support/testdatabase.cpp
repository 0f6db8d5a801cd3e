/*
 * Creates, fills and drops fresh MariaDB databases for tests, and reads back what a test stored on
 * LumoConn. Databases are made and loaded by running the mariadb command-line client as the
 * server's administrator over the private socket. ensureServer must run before any client call,
 * because the socket and administrator come from environment variables that it may first have to
 * import. create gives each database a name unique to this process and call, then loads the schema
 * and, if asked, the demo data. connect points DtVelmaroEnv at the database, and drop removes it
 * on a best-effort basis.
 */
#include "testdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <atomic>
#include <stdexcept>

namespace {

QString socketPath() {
    return qEnvironmentVariable("VELMARO_DB_SOCKET");
}

// The server's administrator: the account that started it, identified over
// the private socket by the operating system; it alone may create databases.
QString adminUser() {
    return qEnvironmentVariable("VELMARO_DB_ADMIN");
}

// --no-defaults keeps local option files from changing the connection. A timeout after 120 s, a
// crash or a nonzero exit throws with the client's error output. stdinFile is how an SQL script
// reaches the client.
void runClient(const QStringList& args, const QString& stdinFile = QString()) {
    QProcess p;
    if (!stdinFile.isEmpty())
        p.setStandardInputFile(stdinFile);
    QStringList all{QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socketPath(),
                    QStringLiteral("-u"), adminUser(), QStringLiteral("--default-character-set=utf8mb4")};
    all += args;
    p.start(QStringLiteral("mariadb"), all);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("mariadb client failed: " + p.readAllStandardError()).toStdString());
}

} // namespace

QString TestDatabase::sourceFile(const QString& relative) {
    return QDir(QStringLiteral(VELMARO_SOURCE_DIR)).filePath(relative);
}

void TestDatabase::ensureServer() {
    // Returns early only when all three variables are set; if any one is missing, the server is
    // started or reused through scripts/db.
    if (!socketPath().isEmpty() && !adminUser().isEmpty() && !qEnvironmentVariable("ODBCINI").isEmpty())
        return;
    // Started outside scripts/test: start (or reuse) the private server and
    // take over its environment.
    QProcess p;
    p.start(sourceFile(QStringLiteral("scripts/db")), {QStringLiteral("start")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        throw std::runtime_error(("scripts/db start failed: " + p.readAllStandardError()).toStdString());
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Each output line of the form export NAME='value' becomes an environment variable of this
    // process; a value that contains a single quote does not match and is skipped.
    static const QRegularExpression line(QStringLiteral("^export (\\w+)='([^']*)'$"),
                                         QRegularExpression::MultilineOption);
    auto it = line.globalMatch(out);
    while (it.hasNext()) {
        const auto m = it.next();
        qputenv(m.captured(1).toUtf8().constData(), m.captured(2).toUtf8());
    }
}

QString TestDatabase::create(bool withDemoData) {
    ensureServer();
    // For process 4242, the first call names velmaro_test_4242_1 and the next velmaro_test_4242_2.
    // The DROP replaces any leftover of the same name from an earlier process with the same pid.
    static std::atomic<int> counter{0};
    // The program's account may use databases of this prefix (scripts/db).
    const QString name =
        QStringLiteral("velmaro_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    runClient(
        {QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1;").arg(name)});
    QStringList files{sourceFile(QStringLiteral("sql/schema.sql"))};
    if (withDemoData)
        files << sourceFile(QStringLiteral("sql/demo-data.sql"));
    // Order matters: the demo data is loaded only after the schema it fills.
    loadFiles(name, files);
    return name;
}

void TestDatabase::loadFiles(const QString& name, const QStringList& files) {
    // Each file is a separate client run fed on standard input; the first failure throws, and the
    // files after it are not loaded.
    for (const QString& f : files)
        runClient({name}, f);
}

void TestDatabase::drop(const QString& name) {
    // An empty name is left when create never returned. Failures are swallowed so that tearing
    // down a suite never throws.
    if (name.isEmpty() || !qEnvironmentVariableIsEmpty("VELMARO_KEEP_TEST_DB"))
        return;
    try {
        runClient({QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS %1;").arg(name)});
    } catch (...) {
    }
}

QString TestDatabase::connectionString(const QString& name) {
    return QStringLiteral("DSN=VELMAROMYSQL;DATABASE=") + name;
}

void TestDatabase::connect(const QString& name) {
    auto& env = DtVelmaroEnv::instance();
    // The override is set before open, so it is already in place when the connection opens.
    env.connectionOverrides = QStringLiteral("DATABASE=") + name;
    env.open(QStringLiteral("Data Source=VELMAROMYSQL"));
}

QString DatabaseReads::value(const QString& sql) {
    RecordSet rs = conn().query(sql);
    if (rs.recordCount() == 0)
        return QStringLiteral("<none>");
    rs.moveFirst();
    const Field f = rs.field(0);
    return f.isNull() ? QStringLiteral("NULL") : f.toString();
}

QStringList DatabaseReads::row(const QString& sql) {
    RecordSet rs = conn().query(sql);
    // A query that gives 3 rows returns the one-item list "rows: 3".
    if (rs.recordCount() != 1)
        return {QStringLiteral("rows: %1").arg(rs.recordCount())};
    rs.moveFirst();
    QStringList out;
    for (int i = 0; i < rs.fieldCount(); ++i)
        out << (rs.field(i).isNull() ? QStringLiteral("NULL") : rs.field(i).toString());
    return out;
}
