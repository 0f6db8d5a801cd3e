/*
 * Checks that the database lookups report read failures. SetUp points the shared log at a file in
 * a temporary directory and sets the workstation id to PC07. Each lookup is then run after the
 * server has ended the program's connection. The test expects it to throw VelmaroError and to
 * leave a last log line naming the workstation, the lookup, an error number and a text. TearDown
 * clears that shared state and reconnects, because the connection is left killed.
 */
#include "common/error.h"
#include "common/session.h"
#include "db/documentazione.h"
#include "db/masterlists.h"
#include "db/recordqueries.h"
#include "support/testdatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A lookup's default (no report, no right, project -1) stands for "nothing
// stored": a lookup whose read fails logs it, with its name, and throws.
class LookupFailuresTest : public DatabaseTest<true> {
  protected:
    // The log file lives in this test's own temporary directory, so the lines read back come only
    // from this test.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        gLog.fileName = dir.filePath(u"Velmaro.log"_s);
        gIdPc = u"PC07"_s;
    }
    void TearDown() override {
        // Both globals are reset before reconnecting. Otherwise later tests would keep writing to
        // a directory that has already been removed.
        gLog = Clog();
        gIdPc.clear();
        TestDatabase::connect(databaseName());
    }

    QStringList logLines() const {
        QFile f(gLog.fileName);
        // When nothing was logged the file does not exist, which reads as an empty list.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QByteArray& l : f.readAll().split('\n')) {
            const QString line = QString::fromLatin1(l).trimmed();
            if (!line.isEmpty())
                lines << line.mid(line.indexOf(u"] : "_s) + 4);
        }
        return lines;
    }

    // The server ends the program's connection, as when the database goes away.
    void dropConnection() {
        // Reconnecting first makes CONNECTION_ID name the live connection, even after an earlier
        // case killed it.
        TestDatabase::connect(databaseName());
        const int id = conn().query(u"SELECT CONNECTION_ID() AS id"_s).field(u"id"_s).toInt();
        // The KILL is issued from a second, separate connection, which ends the program's own one
        // on the server.
        OdbcConnection killer;
        killer.open(TestDatabase::connectionString(databaseName()));
        killer.execute(u"KILL %1"_s.arg(id));
    }

    QTemporaryDir dir;
};

// Reading with a live connection: PC07 has a report name, PC03 has none, and neither case writes
// anything to the log.
TEST_F(LookupFailuresTest, TheReportNameOfAWorkingDatabaseLogsNothing) {
    EXPECT_EQ(getNomeReportBrio(u"PC07"_s), u"riepilogo_progetti"_s);
    EXPECT_EQ(getNomeReportBrio(u"PC03"_s), QString());
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(LookupFailuresTest, AFailedLookupLogsTheErrorNumberAndText) {
    const struct {
        const char* name;
        std::function<QString()> call;
        const char* fallback; // nullptr: the failure is thrown, as its value is saved or printed
    } cases[] = {
        {"getNomeReportBrio", [] { return getNomeReportBrio(u"PC07"_s); }, nullptr},
        {"verificaAbilitazionePc",
         [] { return QString::number(verificaAbilitazionePc(u"PC07"_s, u"VERIFICA"_s)); }, nullptr},
        {"getNomeUtente", [] { return getNomeUtente(u"MR"_s); }, nullptr},
        {"isProgettoDitta600", [] { return QString::number(isProgettoDitta600(u"2401"_s)); }, nullptr},
        {"getMaxPrioritaOperatore", [] { return QString::number(getMaxPrioritaOperatore(u"MR"_s, u"10"_s)); },
         nullptr},
        {"getNuovoProgressivoMandatoLumoXL",
         [] { return QString::number(getNuovoProgressivoMandatoLumoXL(7)); }, nullptr},
        {"getDescrizioneMacchina", [] { return getDescrizioneMacchina(u"GD"_s); }, nullptr},
        {"getTipoTariffa", [] { return getTipoTariffa(u"S"_s) ? u"S"_s : QString(); }, nullptr},
        {"getDocumentazioneLumo03", [] { return getDocumentazioneLumo03(u"2401"_s, u"10005"_s); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dropConnection();
        // Removing the log before each call means the last line belongs to this lookup alone.
        QFile::remove(gLog.fileName);
        // Every entry in the table has a null fallback, so each case expects the throw.
        if (c.fallback) {
            EXPECT_EQ(c.call(), QString::fromLatin1(c.fallback));
        } else {
            EXPECT_THROW(c.call(), VelmaroError);
        }
        const QStringList lines = logLines();
        ASSERT_FALSE(lines.isEmpty());
        // "PC07 - <lookup> - ERRORE <number> <text>", the number being the
        // client's own for a lost server (2006, 2013) or the server's.
        const QString prefix = u"PC07 - "_s + QString::fromLatin1(c.name) + u" - ERRORE "_s;
        const QString line = lines.last();
        ASSERT_TRUE(line.startsWith(prefix)) << line.toStdString();
        const QString rest = line.mid(prefix.size());
        bool numeric = false;
        // The first word after the prefix must be a positive number. For example, "2013 Lost
        // connection" gives 2013, and the text after it is then checked to be non-empty.
        const long number = rest.section(u' ', 0, 0).toLong(&numeric);
        EXPECT_TRUE(numeric && number > 0) << line.toStdString();
        EXPECT_FALSE(rest.section(u' ', 1).trimmed().isEmpty()) << line.toStdString();
    }
}

} // namespace
