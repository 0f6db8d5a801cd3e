/*
 * Runs the main window's start-up (Form_Load) and shutdown (Form_QueryUnload) against the test
 * database and checks what they leave behind: log lines, the single message box of a failed start,
 * global settings, master lists and whether the connection is open. The fixture gives each test a
 * temporary home holding the properties file and the log, a copy of the ODBC settings file that
 * ODBCINI points to, host details the test may change, a recorder of message boxes and a scanner
 * service registered for the test's lifetime. Tests change files or host details first, then
 * construct frmMain and call Form_Load; loops clear the recorded boxes and remove the log before
 * each start, so comparisons see only that start. A start that goes through is ended with
 * Form_QueryUnload, so the next one begins with the connection closed and the lists empty.
 * TearDown restores the connection overrides, ODBCINI and the log, and reconnects for the next
 * test.
 */
#include "app/frmmain.h"
#include "backoffice/backofficesettings.h"
#include "common/error.h"
#include "common/ini.h"
#include "common/session.h"
#include "db/columnlimits.h"
#include "platform/scanner.h"
#include "support/dbfaults.h"
#include "support/fakes.h"
#include "support/logfile.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A scanning device whose answers the test sets.
class FakeScanner final : public ScannerService {
  public:
    // Registers itself as the scanner service for its lifetime; the destructor sets the service
    // back to nullptr, so nothing points to it once the fixture is gone.
    FakeScanner() { setScannerService(this); }
    ~FakeScanner() override { setScannerService(nullptr); }

    // Each device reports back to its owner: start counts a start and returns startResult,
    // sourceCount returns sources, and stop counts a stop. The tests read these counters to see
    // how far the start-up's probe went.
    class Device final : public ScannerDevice {
      public:
        explicit Device(FakeScanner& owner) : m_owner(owner) {}
        bool start() override {
            ++m_owner.started;
            return m_owner.startResult;
        }
        int sourceCount() override { return m_owner.sources; }
        void stop() override { ++m_owner.stopped; }

      private:
        FakeScanner& m_owner;
    };

    // Counts every creation attempt, including one that throws. With failCreate set it throws
    // error 429, which the start-up reports as number and description in both its log and its
    // message box.
    std::unique_ptr<ScannerDevice> createDevice() override {
        ++created;
        if (failCreate)
            throw VelmaroError(429, QStringLiteral("ActiveX component can't create object"));
        return std::make_unique<Device>(*this);
    }
    // Start-up only probes; it never scans.
    std::unique_ptr<ScanningControl> createControl() override { return nullptr; }

    // Set by the tests before Form_Load; the defaults give a device that starts and has one
    // source.
    bool startResult = true;
    int sources = 1;
    bool failCreate = false;
    // Counters that the tests reset before a start and read after it.
    int created = 0;
    int started = 0;
    int stopped = 0;
};

// The connection line a normal start logs, with the data source and its options but no password;
// normalLines compares it verbatim.
const QString kConnectionLine = QStringLiteral(
    "PC07 - Apro la Connessione a >Provider=MSDASQL.1;Persist Security Info=True;Mode=Read|Write;"
    "Connect Timeout=30;Data Source=VELMAROMYSQL;OPTION=16696<");
// The text of the single critical box shown when the properties file is missing or a
// DOCUMENTAZIONE key is missing or too short.
const QString kPropertiesMessage =
    QStringLiteral("Errore accesso file velmaro.properties.ini.\r\nIl programma verrà terminato");

// The four DOCUMENTAZIONE keys of a normal start. Each value has more than three characters, the
// length the start-up requires.
const QList<QPair<const char*, const char*>> kNormalKeys{
    {"PATH_REPORTS", "C:\\Reports"},
    {"PATH_DOCUMENTAZIONE", "/srv/documentazione"},
    {"URL_DOCUMENTAZIONE", "http://docs.example/velmaro"},
    {"URL_SERVER_BIRT", "http://birt.example/birt"}};

class StartupTest : public DatabaseTest<true> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        conn().close(); // start-up opens it itself
        // Saved so that a test which appends to the overrides, such as the unreachable data
        // source, does not affect later tests; TearDown puts it back.
        overrides = DtVelmaroEnv::instance().connectionOverrides;
        home = dir.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home));
        // The host supplies the home folder, workstation name and temp path to the start-up; the
        // properties file, the log and the transfer folder all live in home.
        host.folder = home;
        host.name = QStringLiteral("PC07");
        host.temp = QStringLiteral("/tmp");
        // A time with leading zeros, to see them in the log.
        host.clock.setTime(QTime(9, 15, 2));
        // Every test starts from a valid properties file; a test that needs another one rewrites
        // it before constructing frmMain.
        writeProperties(kNormalKeys);
        // The data source's entry is rewritten by the registry repair: work
        // on a copy of the odbc.ini in use.
        oldOdbcIni = qgetenv("ODBCINI");
        odbcIni = dir.filePath(QStringLiteral("odbc.ini"));
        // The start-up's repair rewrites the file ODBCINI names, so it must point to this copy;
        // the ASSERT stops the test if the file in use cannot be copied.
        ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(oldOdbcIni), odbcIni));
        qputenv("ODBCINI", odbcIni.toLocal8Bit());
        // Reset so that a value left by an earlier test cannot pass as parsed from this test's
        // BACKOFFICE section.
        gBackofficeSettings = BackofficeSettings();
    }
    void TearDown() override {
        // Closes whatever the start-up opened before the overrides are restored and the test
        // database is connected again.
        conn().close();
        DtVelmaroEnv::instance().connectionOverrides = overrides;
        qputenv("ODBCINI", oldOdbcIni);
        // A new Clog drops the file name and settings this test's start-up gave the global log.
        gLog = Clog();
        TestDatabase::connect(databaseName());
    }

    // Writes the properties file with CRLF line ends: DOCUMENTAZIONE with the given keys in order,
    // then BACKOFFICE with the fixture's backoffice lines, then extra, which may add more
    // sections. For example, keys {PATH_REPORTS, C:\R} with the default backoffice lines give a
    // DOCUMENTAZIONE line, PATH_REPORTS=C:\R, a BACKOFFICE line, then the HOST and PORT lines.
    void writeProperties(const QList<QPair<const char*, const char*>>& keys,
                         const QByteArray& extra = QByteArray()) {
        QByteArray text = "[DOCUMENTAZIONE]\r\n";
        for (const auto& [k, v] : keys)
            text += QByteArray(k) + '=' + v + "\r\n";
        text += "[BACKOFFICE]\r\n" + backoffice + extra;
        QFile f(QDir(home).filePath(QStringLiteral("velmaro.properties.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed and flushed when f leaves scope, before any frmMain reads it.
        f.write(text);
    }

    // The log's lines without their time stamp.
    QStringList logLines() const {
        QStringList lines = readLogLines(QDir(home).filePath(QStringLiteral("Velmaro.log")));
        for (QString& l : lines) {
            // The date follows the workstation's pattern, blanks included.
            EXPECT_TRUE(l.startsWith(QLatin1Char('[')) && l.contains(QStringLiteral(" 09:15:02] : ")))
                << l.toStdString();
            // Keeps what follows the first "] : ". If a line lacks it, indexOf gives -1 and mid(3)
            // cuts only three characters, so that line will not match any expected one.
            l = l.mid(l.indexOf(QStringLiteral("] : ")) + 4);
        }
        return lines;
    }
    // Loops that start more than once remove the log between starts, since logLines reads the
    // whole file and would otherwise include earlier runs.
    void removeLog() { QFile::remove(QDir(home).filePath(QStringLiteral("Velmaro.log"))); }

    // The twelve lines of a start that goes through, in order, with the scanner probe's two lines
    // last. Several tests compare a prefix of it to see where a failed start stopped. The transfer
    // folder's path follows "temp" with no blank, as the test expects it.
    QStringList normalLines() const {
        return {QStringLiteral("INIZIO"),
                QStringLiteral("LOCALE OK"),
                QStringLiteral("PC07 - Inizio sessione Velmaro"),
                QStringLiteral("REPORT_PATH C:\\Reports"),
                QStringLiteral("URL_SERVER_BIRT http://birt.example/birt"),
                QStringLiteral("PC07 - Creo directory temp") + home + QStringLiteral("/trasferimento"),
                kConnectionLine,
                QStringLiteral("PC07 - CONNESSIONE Aperta"),
                QStringLiteral("LETTI UTENTI OPERATORI"),
                QStringLiteral("LETTI DITTE PROGETTI ..."),
                QStringLiteral("INIZIALIZZO SCANNER"),
                QStringLiteral("SCANNER OK")};
    }

    // The lines of section BACKOFFICE.
    QByteArray backoffice = "HOST=10.1.2.3\r\nPORT=7411\r\n";
    QTemporaryDir dir;
    QString home;
    QString odbcIni;
    QByteArray oldOdbcIni;
    QString overrides;
    // Host details the tests change before Form_Load: name, folder, temp path, clock, date pattern
    // and a temp-folder problem.
    FakeHostInfo host;
    // Records each box the start-up shows; loops clear shown between starts so that counts refer
    // to one start.
    RecordingMessageBox boxes;
    // Constructed with the fixture, so it is the registered scanner service throughout every test.
    FakeScanner scanner;
};

TEST_F(StartupTest, ANormalStartBuildsTheSessionAndShutdownEndsIt) {
    frmMain w;
    ASSERT_TRUE(w.Form_Load());
    // Joins any texts shown, so a failure prints them.
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(logLines(), normalLines());

    EXPECT_EQ(w.windowTitle(), QStringLiteral(" VELMARO Vers 5.10 - PC07"));
    EXPECT_EQ(gIdPc, QStringLiteral("PC07"));
    EXPECT_EQ(gDebug, QString());
    EXPECT_EQ(gPathReports, QStringLiteral("C:\\Reports"));
    EXPECT_EQ(gPathDocumentazione, QStringLiteral("/srv/documentazione"));
    EXPECT_EQ(gUrlDocumentazione, QStringLiteral("http://docs.example/velmaro"));
    EXPECT_EQ(gUrlServerBirt, QStringLiteral("http://birt.example/birt"));
    EXPECT_EQ(gPathTemp, QStringLiteral("/tmp"));
    EXPECT_EQ(gBackofficeSettings.host, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(gBackofficeSettings.port, 7411);
    EXPECT_TRUE(QFileInfo(QDir(home).filePath(QStringLiteral("trasferimento"))).isDir());
    EXPECT_TRUE(conn().isOpen());
    EXPECT_EQ(gLog.MaxFileSize, 2000000);

    // Master lists, in the loaders' order.
    EXPECT_EQ(gUtenti.count(), 7); // the inactive user is left out
    EXPECT_EQ(gTecnici.count(), 7);
    ASSERT_EQ(gOperatoriTest.count(), 4);
    // keyAt counts from 1: with four operators, keys 1 to 4 are all present.
    EXPECT_EQ(gOperatoriTest.keyAt(1), QStringLiteral("FAKE_SI"));
    EXPECT_EQ(gOperatoriTest.keyAt(2), QStringLiteral("FAKE_NO"));
    EXPECT_EQ(gOperatoriTest.keyAt(3), QStringLiteral("AV"));
    EXPECT_EQ(gOperatoriTest.keyAt(4), QStringLiteral("SB"));
    EXPECT_EQ(gDitte.keyAt(1), QStringLiteral("012"));
    EXPECT_EQ(gTipologieProgetto.count(), 4);
    EXPECT_FALSE(gAvanzamentiLumo03.isEmpty());
    EXPECT_EQ(gTipiDocumentazione.count(), 4);

    // The scanner settings file is missing: no scanning control at all.
    EXPECT_FALSE(gScannerDisponibile);
    EXPECT_EQ(scanner.created, 0);

    // The reduced panel is the one in view; the full one is far above.
    EXPECT_EQ(w.picNewLinks->geometry(), QRect(0, 8, 241, 325));
    // The full panel sits 100 window heights above the top; for a window 400 pixels high its y is
    // -40000.
    EXPECT_EQ(w.picLinks->y(), -100 * w.height());

    // Shutdown closes the connection, empties the master lists, writes the closing log line and
    // clears the log's file name.
    w.Form_QueryUnload();
    EXPECT_FALSE(conn().isOpen());
    EXPECT_TRUE(gUtenti.isEmpty());
    EXPECT_TRUE(gOperatoriTest.isEmpty());
    EXPECT_TRUE(gDitte.isEmpty());
    EXPECT_TRUE(gTipiDocumentazione.isEmpty());
    EXPECT_EQ(logLines().last(), QStringLiteral("PC07 - Fine Sessione Velmaro"));
    EXPECT_TRUE(gLog.fileName.isEmpty());
}

// The column limits come with the master lists, once: a window's box asking
// for one afterwards runs no statement. The session's end forgets them, and
// the next start-up reads them again.
TEST_F(StartupTest, TheColumnLimitsAreReadOnceWithTheMasterLists) {
    // Counts the statements that read the catalogue's column table; one per start means that all
    // the limits came in a single read.
    const auto catalogueReads = [](const StatementRecorder& r) {
        int n = 0;
        for (const auto& s : r.statements())
            n += s.sql.contains(QStringLiteral("information_schema.COLUMNS")) ? 1 : 0;
        return n;
    };
    // Two starts in one process: if the shutdown did not forget the limits, the second start would
    // read the catalogue zero times and fail.
    for (int run = 1; run <= 2; ++run) {
        frmMain w;
        // Recording starts before Form_Load so that the catalogue read made during start-up is
        // caught.
        StatementRecorder atStart(conn());
        ASSERT_TRUE(w.Form_Load());
        EXPECT_EQ(catalogueReads(atStart), 1) << "run " << run;
        {
            // A second recorder scoped to the lookup alone; zero statements means the value came
            // from what start-up already read.
            StatementRecorder later(conn());
            EXPECT_EQ(lunghezzaCampo(QStringLiteral("progetti"), QStringLiteral("priorita")), 20);
            EXPECT_EQ(later.statements().size(), 0) << "run " << run;
        }
        EXPECT_EQ(logLines(), normalLines());
        w.Form_QueryUnload();
        // Removed so the next run's comparison sees only its own lines.
        removeLog();
    }
}

TEST_F(StartupTest, TheFullPanelTakesTheReducedOnesPlaceWhenTheWorkstationAsks) {
    // Only a value that trims to "1" picks the full panel: " 1 " does, while "0" and "si" leave
    // the reduced one.
    for (const char* value : {"1", " 1 ", "0", "si"}) {
        SCOPED_TRACE(value);
        writeProperties({{"PATH_REPORTS", "C:\\Reports"},
                         {"PATH_DOCUMENTAZIONE", "/srv/documentazione"},
                         {"URL_DOCUMENTAZIONE", "http://docs.example/velmaro"},
                         {"URL_SERVER_BIRT", "http://birt.example/birt"}},
                        QByteArray("[MAIN]\r\nFULL_PANEL=") + value + "\r\n");
        frmMain w;
        ASSERT_TRUE(w.Form_Load());
        const bool full = QByteArray(value).trimmed() == "1";
        // Whichever panel is chosen takes the reduced panel's usual rectangle, and the other one
        // is moved above.
        QWidget* shown = full ? static_cast<QWidget*>(w.picLinks) : static_cast<QWidget*>(w.picNewLinks);
        QWidget* hidden = full ? static_cast<QWidget*>(w.picNewLinks) : static_cast<QWidget*>(w.picLinks);
        EXPECT_EQ(shown->geometry(), QRect(0, 8, 241, 325));
        EXPECT_EQ(hidden->y(), -100 * w.height());
        w.Form_QueryUnload();
    }
}

TEST_F(StartupTest, ClosingTheWindowRunsTheShutdownOnce) {
    frmMain w;
    ASSERT_TRUE(w.Form_Load());
    w.show();
    // close() and the explicit Form_QueryUnload that follows both lead toward shutdown; the single
    // closing line shows it ran once.
    w.close();
    w.Form_QueryUnload();
    EXPECT_FALSE(conn().isOpen());
    EXPECT_EQ(logLines().count(QStringLiteral("PC07 - Fine Sessione Velmaro")), 1);
}

TEST_F(StartupTest, TheDatePatternMustBeDayMonthYear) {
    // Blanks around the pattern are accepted. A single-digit day or month, month first, or dashes
    // are rejected.
    const struct {
        const char* pattern;
        bool accepted;
    } cases[] = {{"dd/MM/yyyy", true}, {"dd/MM/yy", true},  {"  dd/MM/yyyy ", true},
                 {"d/M/yyyy", false},  {"M/d/yyyy", false}, {"dd-MM-yyyy", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        host.datePattern = QString::fromLatin1(c.pattern);
        removeLog();
        boxes.shown.clear();
        frmMain w;
        EXPECT_EQ(w.Form_Load(), c.accepted);
        if (c.accepted) {
            // An accepted pattern gives the full twelve lines of a normal start.
            EXPECT_EQ(logLines().size(), 12);
            EXPECT_TRUE(boxes.shown.isEmpty());
            w.Form_QueryUnload();
        } else {
            // A rejected pattern stops right after INIZIO, with one critical box and no connection
            // opened.
            EXPECT_EQ(logLines(), QStringList{QStringLiteral("INIZIO")});
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_EQ(boxes.last().text,
                      QStringLiteral("Formato data sistema non valido. Impostare dd/mm/yyyy"));
            EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
            EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
            EXPECT_FALSE(conn().isOpen());
        }
    }
}

TEST_F(StartupTest, APropertyOfThreeCharactersOrAMissingKeyEndsTheProgram) {
    const QStringList firstLines{QStringLiteral("INIZIO"), QStringLiteral("LOCALE OK"),
                                 QStringLiteral("PC07 - Inizio sessione Velmaro")};
    struct Case {
        const char* name;
        QList<QPair<const char*, const char*>> keys;
        QStringList lines; // empty: the start goes through
    };
    // Each failing case lists the lines logged before the stop. "C:\R" has four characters and
    // passes, while "C:\" has three and stops the start after the first three lines. A bad key
    // after PATH_REPORTS stops it only after REPORT_PATH is logged.
    const QList<Case> cases{
        {"four characters pass",
         {{"PATH_REPORTS", "C:\\R"},
          {"PATH_DOCUMENTAZIONE", "/doc"},
          {"URL_DOCUMENTAZIONE", "http://d"},
          {"URL_SERVER_BIRT", "http://b"}},
         {}},
        {"three characters",
         {{"PATH_REPORTS", "C:\\"},
          {"PATH_DOCUMENTAZIONE", "/doc"},
          {"URL_DOCUMENTAZIONE", "http://d"},
          {"URL_SERVER_BIRT", "http://b"}},
         firstLines},
        {"missing URL_SERVER_BIRT",
         {{"PATH_REPORTS", "C:\\R"}, {"PATH_DOCUMENTAZIONE", "/doc"}, {"URL_DOCUMENTAZIONE", "http://d"}},
         firstLines + QStringList{QStringLiteral("REPORT_PATH C:\\R")}},
        {"short URL_DOCUMENTAZIONE",
         {{"PATH_REPORTS", "C:\\R"},
          {"PATH_DOCUMENTAZIONE", "/doc"},
          {"URL_DOCUMENTAZIONE", "htt"},
          {"URL_SERVER_BIRT", "http://b"}},
         firstLines + QStringList{QStringLiteral("REPORT_PATH C:\\R")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeProperties(c.keys);
        removeLog();
        boxes.shown.clear();
        frmMain w;
        const bool ok = w.Form_Load();
        // A case with no expected lines must start.
        EXPECT_EQ(ok, c.lines.isEmpty());
        if (ok) {
            EXPECT_EQ(gPathReports, QStringLiteral("C:\\R"));
            w.Form_QueryUnload();
            continue;
        }
        EXPECT_EQ(logLines(), c.lines);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.last().text, kPropertiesMessage);
        EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
        EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    }

    // No properties file at all.
    QFile::remove(QDir(home).filePath(QStringLiteral("velmaro.properties.ini")));
    removeLog();
    boxes.shown.clear();
    frmMain w;
    EXPECT_FALSE(w.Form_Load());
    // Without the file, the start stops after the same first three lines.
    EXPECT_EQ(logLines(), firstLines);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, kPropertiesMessage);
}

TEST_F(StartupTest, TheBackOfficeHostAndPortMustBeAHostAndAPortNumber) {
    struct Case {
        const char* name;
        QByteArray lines;
        const char* badKey; // nullptr: the start goes through
        const char* badValue;
        QString host;
        int port;
    };
    // Blanks around values are trimmed, and with neither key the defaults stay. A port is 1 to
    // 65535 in digits alone. A host is a single name or address: a dotted address needs four
    // parts, none out of range, and a label may not end in a hyphen. With both bad, only HOST is
    // reported, so the host is checked first.
    const QList<Case> cases{
        {"a name and a port", "HOST=backoffice.example.com\r\nPORT=7411\r\n", nullptr, "",
         u"backoffice.example.com"_s, 7411},
        {"IPv4, lowest port", "HOST=10.1.2.3\r\nPORT=1\r\n", nullptr, "", u"10.1.2.3"_s, 1},
        {"IPv6, highest port", "HOST=::1\r\nPORT=65535\r\n", nullptr, "", u"::1"_s, 65535},
        {"blanks around", "HOST= korven \r\nPORT= 7411 \r\n", nullptr, "", u"korven"_s, 7411},
        {"neither given", "", nullptr, "", u"127.0.0.1"_s, 7400},
        {"port 0", "HOST=korven\r\nPORT=0\r\n", "PORT", "0", {}, 0},
        {"port too high", "HOST=korven\r\nPORT=65536\r\n", "PORT", "65536", {}, 0},
        {"port not a number", "HOST=korven\r\nPORT=74OO\r\n", "PORT", "74OO", {}, 0},
        {"negative port", "HOST=korven\r\nPORT=-7400\r\n", "PORT", "-7400", {}, 0},
        {"port with a sign", "HOST=korven\r\nPORT=+7400\r\n", "PORT", "+7400", {}, 0},
        {"port and more", "HOST=korven\r\nPORT=7400 7401\r\n", "PORT", "7400 7401", {}, 0},
        {"host with a port", "HOST=korven:7400\r\nPORT=7400\r\n", "HOST", "korven:7400", {}, 0},
        {"host with a blank", "HOST=korven server\r\nPORT=7400\r\n", "HOST", "korven server", {}, 0},
        {"host as a URL", "HOST=http://korven/\r\nPORT=7400\r\n", "HOST", "http://korven/", {}, 0},
        {"host with a shell word", "HOST=korven;id\r\nPORT=7400\r\n", "HOST", "korven;id", {}, 0},
        {"short IPv4", "HOST=10.1\r\nPORT=7400\r\n", "HOST", "10.1", {}, 0},
        {"IPv4 out of range", "HOST=10.1.2.300\r\nPORT=7400\r\n", "HOST", "10.1.2.300", {}, 0},
        {"label ending in a hyphen",
         "HOST=korven-.example\r\nPORT=7400\r\n",
         "HOST",
         "korven-.example",
         {},
         0},
        {"host bad, port bad", "HOST=a_b\r\nPORT=x\r\n", "HOST", "a_b", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's lines replace the BACKOFFICE section, and the file is rewritten before each
        // start.
        backoffice = c.lines;
        writeProperties(kNormalKeys);
        removeLog();
        boxes.shown.clear();
        // Reset so that the defaults seen after a failure come from this start, not from an
        // earlier case.
        gBackofficeSettings = BackofficeSettings();
        frmMain w;
        const bool ok = w.Form_Load();
        EXPECT_EQ(ok, c.badKey == nullptr);
        if (ok) {
            EXPECT_TRUE(boxes.shown.isEmpty());
            EXPECT_EQ(gBackofficeSettings.host, c.host);
            EXPECT_EQ(gBackofficeSettings.port, c.port);
            w.Form_QueryUnload();
            continue;
        }
        const QString key = QString::fromLatin1(c.badKey);
        const QString value = QString::fromLatin1(c.badValue);
        ASSERT_EQ(boxes.shown.size(), 1);
        // The general properties error is joined with the section, key and quoted value and then
        // the closing line; for "port 0" it names PORT with '0'.
        EXPECT_EQ(boxes.last().text, u"Errore accesso file velmaro.properties.ini.\r\n"_s +
                                         u"Valore non valido per [BACKOFFICE] "_s + key + u": '"_s + value +
                                         u"'\r\nIl programma verrà terminato"_s);
        EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
        EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
        // The log's last line names the same key and value, so nothing is logged after the check
        // fails.
        EXPECT_EQ(logLines().last(), u"PC07 - BACKOFFICE "_s + key + u" non valido: '"_s + value + u"'"_s);
        // Nothing of the bad value was taken, and the program went no further.
        EXPECT_EQ(gBackofficeSettings.host, u"127.0.0.1"_s);
        EXPECT_EQ(gBackofficeSettings.port, 7400);
        EXPECT_FALSE(conn().isOpen());
    }
}

TEST_F(StartupTest, ATemporaryFolderThatCannotBeTheUsersOwnEndsTheProgram) {
    const QString problem = u"La cartella temporanea /tmp/velmaro-1000 appartiene a un altro utente."_s;
    // A temp-folder problem from the host is shown with the closing line appended, and the program
    // ends.
    host.tempProblem = problem;
    frmMain w;
    EXPECT_FALSE(w.Form_Load());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, problem + u"\r\nIl programma verrà terminato"_s);
    EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    const QStringList lines = logLines();
    // Six lines: the first five of a normal start, then the problem. So the check comes after the
    // report lines and before the transfer folder line.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 5), normalLines().mid(0, 5));
    EXPECT_EQ(lines.last(), u"PC07 - "_s + problem);
    // Nothing past it: no transfer folder, no connection.
    EXPECT_FALSE(QFileInfo::exists(QDir(home).filePath(u"trasferimento"_s)));
    EXPECT_FALSE(conn().isOpen());
}

TEST_F(StartupTest, AnUnreachableDataSourceEndsTheProgramThroughTheFailureHandler) {
    // Appending a server and port to the overrides makes the connection attempt fail.
    DtVelmaroEnv::instance().connectionOverrides += QStringLiteral(";SERVER=127.0.0.1;PORT=1");
    frmMain w;
    EXPECT_FALSE(w.Form_Load());
    const QStringList lines = logLines();
    // Eight lines: the first seven of a normal start, through the connection line, then an error
    // line where CONNESSIONE Aperta would be.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.mid(0, 7), normalLines().mid(0, 7));
    EXPECT_TRUE(lines.at(7).startsWith(QStringLiteral("PC07 - ERRORE "))) << lines.at(7).toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("PC07 - CONNESSIONE Aperta")));
    // The message shows the same number and description as the log.
    ASSERT_EQ(boxes.shown.size(), 1);
    // Splits the logged text at its first blank, the number before it and the description after;
    // the box must show the two joined by " - ".
    const QString logged = lines.at(7).mid(QStringLiteral("PC07 - ERRORE ").size());
    const QString number = logged.section(QLatin1Char(' '), 0, 0);
    const QString description = logged.section(QLatin1Char(' '), 1);
    EXPECT_FALSE(description.isEmpty());
    EXPECT_EQ(boxes.last().text, number + QStringLiteral(" - ") + description);
    EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    // The transfer folder is made before the connection is tried.
    EXPECT_TRUE(QFileInfo(QDir(home).filePath(QStringLiteral("trasferimento"))).isDir());
}

// A master list held by another connection is a read that failed: the
// program ends, and the user reads why, never that something was not saved.
TEST_F(StartupTest, AMasterListHeldByAnotherConnectionIsToldAsARead) {
    // Both master tables are tried in turn. Each hold ends with the inner block, and the
    // connection the start-up opened is closed there, so the next case starts fresh.
    for (const char* tabella : {"nomiutenti", "nomiditte"}) {
        SCOPED_TRACE(tabella);
        boxes.shown.clear();
        {
            // Keeps the table held while the start-up tries to read it, so the read fails.
            TableHeld held(conn(), databaseName(), QString::fromLatin1(tabella), 1);
            frmMain w;
            EXPECT_FALSE(w.Form_Load());
            conn().close();
        }
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                     "Impossibile leggere le anagrafiche di base: il database è occupato "
                                     "da un'altra operazione. Riprovare tra qualche istante.")});
        EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
        // The log keeps the database's error number, while the box shows only the readable text.
        EXPECT_FALSE(logLines().filter(QStringLiteral("PC07 - ERRORE 1205 ")).isEmpty());
    }
}

TEST_F(StartupTest, TheCaptionTellsAnUnregisteredOrSharedWorkstation) {
    // Both names get the NON ASSOCIATO mark in the caption, yet the start goes through with no
    // box.
    for (const char* name : {"PC42", "PC99"}) {
        SCOPED_TRACE(name);
        host.name = QString::fromLatin1(name);
        frmMain w;
        ASSERT_TRUE(w.Form_Load());
        EXPECT_EQ(w.windowTitle(),
                  QStringLiteral(" VELMARO Vers 5.10 - ") + host.name + QStringLiteral(" - NON ASSOCIATO"));
        EXPECT_TRUE(boxes.shown.isEmpty());
        w.Form_QueryUnload();
    }
}

TEST_F(StartupTest, TheOptionOfTheDataSourceIsRewrittenOnlyWhenItHoldsAnotherValue) {
    QFile original(odbcIni);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The copy made in SetUp, read once as the base that each case appends to.
    const QByteArray base = original.readAll();
    original.close();
    // Only a different, non-empty OPTION is rewritten; an equal, empty or missing one leaves the
    // file byte for byte as written.
    const struct {
        const char* name;
        QByteArray line; // added to the data source's entry
        bool rewritten;
    } cases[] = {{"another value", "OPTION=3\n", true},
                 {"already right", "OPTION=16696\n", false},
                 {"empty", "OPTION=\n", false},
                 {"missing", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(odbcIni);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(base + c.line);
        }
        frmMain w;
        ASSERT_TRUE(w.Form_Load());
        w.Form_QueryUnload();
        QFile f(odbcIni);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray after = f.readAll();
        if (!c.rewritten) {
            EXPECT_EQ(after, base + c.line);
            continue;
        }
        EXPECT_EQ(valoreIni(odbcIni, QStringLiteral("VELMAROMYSQL"), QStringLiteral("OPTION")),
                  QStringLiteral("16696"));
        // Every other entry of the data source keeps its value.
        const QString before = dir.filePath(QStringLiteral("before.ini"));
        QFile b(before);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        b.write(base + c.line);
        b.close();
        const QString dsn = QStringLiteral("VELMAROMYSQL");
        const QStringList keys = leggiChiaviSezioneIni(before, dsn);
        // The same keys in the same order, so the rewrite neither adds, drops nor moves an entry.
        EXPECT_EQ(leggiChiaviSezioneIni(odbcIni, dsn), keys);
        for (const QString& key : keys) {
            // OPTION itself is skipped, matched without regard to case.
            if (key.compare(QStringLiteral("OPTION"), Qt::CaseInsensitive) != 0) {
                EXPECT_EQ(valoreIni(odbcIni, dsn, key), valoreIni(before, dsn, key)) << key.toStdString();
            }
        }
    }
}

TEST_F(StartupTest, AnExistingTransferFolderIsLeftAsItIs) {
    const QString transfer = QDir(home).filePath(QStringLiteral("trasferimento"));
    ASSERT_TRUE(QDir().mkdir(transfer));
    QFile kept(QDir(transfer).filePath(QStringLiteral("pending.txt")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    frmMain w;
    ASSERT_TRUE(w.Form_Load());
    // The file inside survives, and the log is still the normal one: the folder line is logged
    // even when the folder already exists.
    EXPECT_TRUE(kept.exists());
    EXPECT_EQ(logLines(), normalLines());
    w.Form_QueryUnload();
}

TEST_F(StartupTest, TheDebugMarkerIsAFileNotAFolder) {
    const QString marker = QDir(home).filePath(QStringLiteral("velmaroDebug"));
    // A folder with the marker's name leaves gDebug empty; only a file of that name sets it to
    // "1".
    ASSERT_TRUE(QDir().mkdir(marker));
    {
        frmMain w;
        ASSERT_TRUE(w.Form_Load());
        EXPECT_EQ(gDebug, QString());
        w.Form_QueryUnload();
    }
    // The folder must go before a file of the same name can be made.
    ASSERT_TRUE(QDir().rmdir(marker));
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    frmMain w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(gDebug, QStringLiteral("1"));
    w.Form_QueryUnload();
}

TEST_F(StartupTest, TheScannerProbeRunsOnlyWithScannerSettings) {
    {
        QFile f(QDir(home).filePath(QStringLiteral("Scanner.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Any Scanner.ini, even one with only a MAIN section, makes the start-up create and probe
        // a device.
        f.write("[MAIN]\r\n");
    }
    // A device that starts is stopped once, and it counts as available with one source but not
    // with none. One that does not start is never stopped and is not available.
    const struct {
        const char* name;
        bool startResult;
        int sources;
        bool available;
        int stopped;
    } cases[] = {{"one source", true, 1, true, 1},
                 {"no source", true, 0, false, 1},
                 {"does not start", false, 3, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scanner.startResult = c.startResult;
        scanner.sources = c.sources;
        scanner.created = scanner.stopped = 0;
        removeLog();
        frmMain w;
        ASSERT_TRUE(w.Form_Load());
        EXPECT_EQ(gScannerDisponibile, c.available);
        EXPECT_EQ(scanner.created, 1);
        EXPECT_EQ(scanner.stopped, c.stopped);
        // Whatever the probe finds, the log stays the normal one.
        EXPECT_EQ(logLines(), normalLines());
        w.Form_QueryUnload();
    }

    // A scanning control that cannot be created ends the program.
    scanner.failCreate = true;
    removeLog();
    frmMain w;
    EXPECT_FALSE(w.Form_Load());
    const QStringList lines = logLines();
    // The first eleven normal lines, through INIZIALIZZO SCANNER, come before the error, which is
    // the last line.
    EXPECT_EQ(lines.mid(0, 11), normalLines().mid(0, 11));
    EXPECT_EQ(lines.last(), QStringLiteral("PC07 - ERRORE 429 ActiveX component can't create object"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("429 - ActiveX component can't create object"));
}

// Removes a PWD key and a lowercase password key with blanks around '=', each together with its
// separator. The program's own connection string has no such key and comes back unchanged.
TEST(ConnectionStringForTheLog, DropsAnyPassword) {
    EXPECT_EQ(withoutPassword(QStringLiteral("Data Source=VELMAROMYSQL;UID=u;PWD=secret;OPTION=3")),
              QStringLiteral("Data Source=VELMAROMYSQL;UID=u;OPTION=3"));
    EXPECT_EQ(withoutPassword(QStringLiteral("Provider=MSDASQL.1;password = x;Data Source=V")),
              QStringLiteral("Provider=MSDASQL.1;Data Source=V"));
    EXPECT_EQ(withoutPassword(frmMain::kConnectionString), frmMain::kConnectionString);
}

} // namespace
