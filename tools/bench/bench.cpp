// velmaro-bench: timed runs of the list fills against the raw fetch of their
// statements, of start-up against its floor, of two back-office calls
// against a raw client and of the opening of the busiest windows against
// their floors (the same window built empty, and the statements and calls
// the opening runs replayed by bare clients). scripts/bench prepares the databases and runs it;
// it is not part of the tests.
//
//   velmaro-bench --db BENCHDB --demo-db DEMODB --seeds DIR [--operator CODE] [--runs N]
//                 [--only lists,startup,backoffice,windows]
//
// Exit status 0 only when every goal is met.

#include "backoffice-sim/simulator.h"
#include "backoffice/backofficesettings.h"
#include "backoffice/numerazione.h"
#include "backoffice/progettimoduli.h"
#include "common/cp1252.h"
#include "common/error.h"
#include "common/session.h"
#include "db/dtvelmaroenv.h"
#include "db/listqueries.h"
#include "db/masterlists.h"
#include "lists/hours.h"
#include "lists/recordlists.h"
#include "rawbackoffice.h"
#include "windowcases.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Filled by parse(). childFill is set only in the child process that fillMemory starts.
struct Options {
    QString db;
    QString demoDb;
    QString seeds;
    QString operatore = QStringLiteral("BENCH");
    // Timed runs per case. Each case makes runs + 1 and drops the first as a warm-up.
    int runs = 5;
    QString childFill;
    // Only these groups of cases (lists, startup, backoffice, windows); all when empty.
    QStringList only;
};

// A fill may take at most 1.5 times as long as the raw fetch of its statement (median against
// median).
constexpr double kFillGoal = 1.5;
// The limit on the child's peak resident size (VmHWM), in MB; it must stay strictly below.
constexpr double kPeakGoalMb = 150.0;
// Resident memory the process may keep once a filled list is gone.
constexpr double kKeptAfterFillGoalMb = 10.0;
constexpr double kStartupGoal = 1.3;
constexpr double kBackofficeGoal = 1.2;
constexpr int kListWidth = 900;
// Calls per round in the back-office case. With runs = 5 that is 6 × 20 = 120 calls per side, of
// which the first 20 are dropped.
constexpr int kBackofficeBatch = 20;

void say(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    // Each line is flushed at once, so a parent reading this process's output gets it whole and in
    // order.
    std::fflush(stdout);
}

// Nanoseconds are turned into milliseconds with fractions, so runs shorter than 1 ms still differ.
double msSince(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The median of the timed runs (each case drops its warm-up run first).
double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    // The upper middle is taken for an even count: {3,1,4,2} sorts to {1,2,3,4} and index 2 gives
    // 3. The vector is never empty here, because parse keeps runs at least 1.
    return times.at(times.size() / 2);
}

void connectTo(const QString& db) {
    auto& env = DtVelmaroEnv::instance();
    // The database override must be set before open() so that the connection uses it.
    env.connectionOverrides = QStringLiteral("DATABASE=") + db;
    env.open(QStringLiteral("Data Source=VELMAROMYSQL"));
}

void loadMasterLists() {
    // The master lists are loaded after the connection opens, since the loaders read through it.
    gUtenti = loadOperatori(QStringLiteral("ALL"), QString());
    gDitte = loadDitte();
    gTipologieProgetto = loadTipologieProgetto();
    gAvanzamentiLumo03 = loadAvanzamentiLumo03();
}

// --- The list cases ---

struct ListCase {
    QString name;
    QString sql;
    std::function<void(QTreeWidget* list, QTreeWidget* heading)> fill;
};

// Any kind other than "progetti" gives the mandati case, including "mandati" itself.
ListCase listCase(const QString& kind, const QString& operatore) {
    if (kind == QLatin1String("progetti"))
        return {
            // The statement is paired with its fill, so rawFetch times the same query without
            // building any list items.
            QStringLiteral("loadLVProgetti"), sqlListaProgetti(QString(), QString(), QString()),
            [](QTreeWidget* list, QTreeWidget*) { loadLVProgetti(list, QString(), QString(), QString()); }};
    return {QStringLiteral("loadLVMandatiAttivitaOperatore"),
            *sqlMandatiAttivitaOperatore(QStringLiteral("-1"), QStringLiteral("0"), operatore),
            [operatore](QTreeWidget* list, QTreeWidget* heading) {
                loadLVMandatiAttivitaOperatore(list, heading, QStringLiteral("-1"), QStringLiteral("0"),
                                               operatore);
            }};
}

// The statement through our ODBC layer, every field of every row read as text.
qint64 rawFetch(const QString& sql) {
    // The character count is not used by runListCase; what is timed is walking every row and
    // converting each field to text.
    RecordSet rs = openListQuery(sql);
    qint64 chars = 0;
    const int columns = rs.fieldCount();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        for (int c = 0; c < columns; ++c)
            chars += rs.field(c).toString().size();
    }
    return chars;
}

// A line of /proc/self/status in kB ("VmHWM", "VmRSS").
qint64 statusKb(const QByteArray& key) {
    QFile status(QStringLiteral("/proc/self/status"));
    // The value is -1 when /proc/self/status cannot be read or has no such key.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // For example, "VmRSS:   123456 kB" is cut after "VmRSS:", trimmed to "123456 kB", split
        // at the space, and gives 123456. The colon in the match keeps one key from matching
        // another that only starts with it.
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// A fresh process doing one fill: its resident size before, at the peak and
// once the list is gone again.
int childFill(const Options& o) {
    // A fresh process means VmHWM reflects this one fill, not the cases the parent has already
    // run.
    connectTo(o.db);
    loadMasterLists();
    const ListCase c = listCase(o.childFill, o.operatore);
    // Each reading is printed as "KEY value" for fillMemory to parse.
    say(QStringLiteral("BEFORE_KB %1").arg(statusKb("VmRSS")));
    auto list = std::make_unique<QTreeWidget>();
    auto heading = std::make_unique<QTreeWidget>();
    // The sizes match runListCase, so the child fills lists with the same geometry.
    list->resize(kListWidth, 600);
    heading->resize(kListWidth, 20);
    c.fill(list.get(), heading.get());
    say(QStringLiteral("ROWS %1").arg(list->topLevelItemCount()));
    // VmHWM is the highest resident size of the whole process so far, connection and master lists
    // included.
    say(QStringLiteral("PEAK_KB %1").arg(statusKb("VmHWM")));
    list.reset();
    heading.reset();
    QCoreApplication::processEvents();
    say(QStringLiteral("AFTER_KB %1").arg(statusKb("VmRSS")));
    return 0;
}

struct FillMemory {
    double beforeMb = 0;
    double peakMb = 0;
    double afterMb = 0;
};

std::optional<FillMemory> fillMemory(const Options& o, const QString& kind) {
    QProcess p;
    // The benchmark starts itself in child mode with the same database and operator.
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child-fill"), kind, QStringLiteral("--db"), o.db, QStringLiteral("--operator"),
             o.operatore});
    // The child has five minutes (300000 ms); a timeout or a non-zero exit means no measurement.
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return std::nullopt;
    FillMemory m;
    int seen = 0;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2)
            continue;
        // Kilobytes become MB: "PEAK_KB 153600" gives 150.0, which misses the strict peak goal.
        const double mb = parts.at(1).toDouble() / 1024.0;
        if (parts.at(0) == "BEFORE_KB")
            m.beforeMb = mb, ++seen;
        else if (parts.at(0) == "PEAK_KB")
            m.peakMb = mb, ++seen;
        else if (parts.at(0) == "AFTER_KB")
            m.afterMb = mb, ++seen;
    }
    // All three readings must be present; the ROWS line is ignored.
    if (seen != 3)
        return std::nullopt;
    return m;
}

bool runListCase(const Options& o, const QString& kind) {
    const ListCase c = listCase(kind, o.operatore);
    // New widgets are made for each run, so no fill starts from the items of the one before.
    QTreeWidget* list = nullptr;
    QTreeWidget* heading = nullptr;
    const auto makeLists = [&] {
        list = new QTreeWidget;
        heading = new QTreeWidget;
        list->resize(kListWidth, 600);
        heading->resize(kListWidth, 20);
    };
    const auto dropLists = [&] {
        delete list;
        delete heading;
        list = heading = nullptr;
    };
    // Raw fetch and fill take turns, so that both meet the same load on the
    // machine and the server.
    int rows = 0;
    std::vector<double> raws;
    std::vector<double> fills;
    // Iterations run from 0 to runs inclusive, and the one with i == 0 is the warm-up that is
    // dropped.
    for (int i = 0; i <= o.runs; ++i) {
        QElapsedTimer t;
        t.start();
        rawFetch(c.sql);
        const double raw = msSince(t);
        makeLists();
        t.restart();
        c.fill(list, heading);
        const double fill = msSince(t);
        // The row count reported is the one from the last run.
        rows = list->topLevelItemCount();
        dropLists();
        if (i > 0) {
            raws.push_back(raw);
            fills.push_back(fill);
        }
    }
    const double raw = median(raws);
    const double fill = median(fills);
    // Memory is measured in a separate child once the timing is done, so it does not disturb the
    // timed runs.
    const std::optional<FillMemory> memory = fillMemory(o, kind);
    // For example, a raw fetch of 200 ms and a fill of 280 ms give 1.4, which meets the 1.5 goal.
    const double ratio = fill / raw;
    // Once the list is gone, what it held has gone back to the system.
    const bool met = ratio <= kFillGoal && memory && memory->peakMb < kPeakGoalMb &&
                     memory->afterMb - memory->beforeMb <= kKeptAfterFillGoalMb;
    // The member pointer picks one reading; "?" is shown when the child gave none.
    const auto mb = [&](double FillMemory::*part) {
        return memory ? QString::number((*memory).*part, 'f', 1) : QStringLiteral("?");
    };
    // The widths match the header printed in main; a negative width left-aligns the name.
    say(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
            .arg(c.name, -31)
            .arg(rows, 7)
            .arg(raw, 9, 'f', 1)
            .arg(fill, 9, 'f', 1)
            .arg(ratio, 6, 'f', 2)
            .arg(mb(&FillMemory::beforeMb), 8)
            .arg(mb(&FillMemory::peakMb), 8)
            .arg(mb(&FillMemory::afterMb), 8)
            .arg(met ? QStringLiteral("yes") : QStringLiteral("NO")));
    return met;
}

// --- Start-up against its floor ---

std::optional<double> launchUntilShown(const QString& program, const QStringList& args,
                                       const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    // The time covers process creation up to the first "SHOWN" on the program's standard output.
    t.start();
    p.start(program, args);
    QByteArray out;
    // Output is gathered across reads, since "SHOWN" may arrive split over two chunks.
    while (!out.contains("SHOWN")) {
        // Thirty seconds without new output, or the program ending first, counts as a failure. The
        // process is killed and waited for so that it does not linger.
        if (!p.waitForReadyRead(30000)) {
            p.kill();
            p.waitForFinished();
            return std::nullopt;
        }
        out += p.readAllStandardOutput();
    }
    const double ms = msSince(t);
    // After "SHOWN" the program gets 10 s to exit by itself; the measured time is returned either
    // way.
    if (!p.waitForFinished(10000))
        p.kill();
    return ms;
}

struct Launch {
    QString program;
    QStringList args;
};

// The two programs take turns, so that both meet the same load on the machine.
std::optional<std::pair<double, double>> medianLaunches(int runs, const Launch& ours, const Launch& floor,
                                                        const QProcessEnvironment& env) {
    std::vector<double> oursTimes;
    std::vector<double> floorTimes;
    for (int i = 0; i <= runs; ++i) {
        // In each round our program goes first and the floor second.
        const auto a = launchUntilShown(ours.program, ours.args, env);
        const auto b = launchUntilShown(floor.program, floor.args, env);
        // One failed launch ends the whole comparison.
        if (!a || !b)
            return std::nullopt;
        if (i > 0) {
            oursTimes.push_back(*a);
            floorTimes.push_back(*b);
        }
    }
    return std::make_pair(median(oursTimes), median(floorTimes));
}

bool writeProperties(const QString& home) {
    QFile f(QDir(home).filePath(QStringLiteral("velmaro.properties.ini")));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The file is written in CP1252 with CRLF line ends. The reports and documentation paths point
    // inside the temporary home.
    const QString text =
        QStringLiteral("[DOCUMENTAZIONE]\r\nPATH_REPORTS=%1/reports\r\nPATH_DOCUMENTAZIONE=%1/doc\r\n"
                       "URL_DOCUMENTAZIONE=file://%1/doc\r\nURL_SERVER_BIRT=http://127.0.0.1:1/birt\r\n")
            .arg(home);
    f.write(toCp1252(text));
    // Returns false when the file cannot be opened or the "trasferimento" folder cannot be made.
    return QDir(home).mkpath(QStringLiteral("trasferimento"));
}

// The statements the program's start-up runs, recorded by one start-up.
std::optional<QStringList> startupStatements(const QString& program, const QString& home,
                                             QProcessEnvironment env) {
    const QString file = QDir(home).filePath(QStringLiteral("startup-statements.json"));
    // env is a copy, so the recording variable reaches only this one untimed launch, not the timed
    // ones.
    env.insert(QStringLiteral("VELMARO_BENCH_STATEMENTS"), file);
    if (!launchUntilShown(program, {}, env))
        return std::nullopt;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList statements;
    // A file that is not valid JSON parses to an empty array, which yields an empty statement list
    // rather than a failure.
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array()) {
        // The floor runs statement texts only.
        if (!v[QStringLiteral("values")].toArray().isEmpty())
            return std::nullopt;
        statements << v[QStringLiteral("sql")].toString();
    }
    return statements;
}

bool runStartupCase(const Options& o, const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both programs get the same environment: offscreen display, Italian locale, the computer name
    // main also gives gIdPc, and the temporary home.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
    env.insert(QStringLiteral("COMPUTERNAME"), QStringLiteral("PC07"));
    env.insert(QStringLiteral("VELMARO_HOME"), home);
    // The start-up program is sent to the demo database through this override.
    env.insert(QStringLiteral("VELMARO_BENCH_DB_OVERRIDES"), QStringLiteral("DATABASE=") + o.demoDb);
    const QString dir = QCoreApplication::applicationDirPath();
    const QString startup = dir + QStringLiteral("/velmaro-bench-startup");
    const std::optional<QStringList> statements = startupStatements(startup, home, env);
    if (!statements) {
        say(QStringLiteral("start-up: its statements could not be recorded"));
        return false;
    }
    // The floor gets a connection string first, then each recorded statement as a separate
    // argument.
    QStringList floorArgs{QStringLiteral("DSN=VELMAROMYSQL;DATABASE=") + o.demoDb +
                          QStringLiteral(";CHARSET=utf8mb4")};
    floorArgs += *statements;
    const auto times =
        medianLaunches(o.runs, {startup, {}}, {dir + QStringLiteral("/velmaro-bench-floor"), floorArgs}, env);
    if (!times) {
        say(QStringLiteral("start-up: a program did not show its window"));
        return false;
    }
    const double* app = &times->first;
    const double* floor = &times->second;
    // For example, 1300 ms for ours against 1000 ms for the floor gives exactly 1.3, which still
    // meets the goal.
    const double ratio = *app / *floor;
    const bool met = ratio <= kStartupGoal;
    // The stmts column holds the number of recorded statements; this case makes no back-office
    // calls.
    say(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
            .arg(QStringLiteral("start-up to main window"), -31)
            .arg(statements->size(), 5)
            .arg(0, 5)
            .arg(*floor, 9, 'f', 1)
            .arg(*app, 9, 'f', 1)
            .arg(ratio, 6, 'f', 2)
            .arg(QStringLiteral("%1x").arg(kStartupGoal, 0, 'f', 1), 9)
            .arg(met ? QStringLiteral("yes") : QStringLiteral("NO")));
    return met;
}

// --- Back-office calls against a raw client ---

bool runBackofficeCase(const Options& o, const QString& home) {
    // The simulator answers on its own thread, so the blocking client calls below can run on this
    // one.
    bosim::BackofficeSimulator sim;
    // The sandbox is set before start(), as the simulator requires.
    sim.setSandbox(QDir(home).filePath(QStringLiteral("backoffice")));
    if (!sim.start(0)) {
        say(QStringLiteral("back office: the simulator did not start"));
        return false;
    }
    // The client settings point at the simulator; start(0) picked a free port.
    gBackofficeSettings.host = QStringLiteral("127.0.0.1");
    gBackofficeSettings.port = sim.port();
    gBackofficeSettings.readTimeoutMs = 10000;

    struct Call {
        QString name;
        std::function<bool()> run;
    };
    const Call calls[] = {
        {QStringLiteral("back office: numbering"),
         [] {
             bool irraggiungibile = false;
             // The numbering call counts as a success only when it returns a positive number.
             return getUltimoNumeroProgetto(&irraggiungibile) > 0;
         }},
        {QStringLiteral("back office: transfer file"),
         [] {
             return inviaVariazioneProgetto(
                 QStringLiteral("2401"), QStringLiteral("Nuovo gestionale di magazzino"),
                 QStringLiteral("MR"), QStringLiteral("FE"), QStringLiteral("123"),
                 QStringLiteral("Dott. Carlo Neri"), QStringLiteral("15/01/2024"),
                 QStringLiteral("30/09/2024"), QStringLiteral("A"), QStringLiteral("01/02/2024"),
                 QStringLiteral("1"), QStringLiteral("15000"), QStringLiteral("A"), QStringLiteral("24"),
                 QStringLiteral("123"), QStringLiteral("1"), QStringLiteral("1"));
         }},
    };
    bool allMet = true;
    for (const Call& call : calls) {
        // The lines of one call, for the raw client to play again.
        sim.clearJournal();
        if (!call.run()) {
            say(call.name + QStringLiteral(": the call failed"));
            // On this early return the simulator's destructor stops it.
            return false;
        }
        const bosim::Journal journal = sim.journal();
        // Client and raw client take turns call by call, so that both meet
        // the same load on the machine; every call is a sample (the first
        // batch warms up), and the medians of all of them are compared.
        bool ok = true;
        std::vector<double> clients;
        std::vector<double> raws;
        for (int i = 0; i <= o.runs; ++i) {
            for (int k = 0; k < kBackofficeBatch; ++k) {
                QElapsedTimer t;
                t.start();
                // Any failed sample marks the call as missed, but timing goes on to the end.
                ok = call.run() && ok;
                const double c = msSince(t);
                t.restart();
                ok = replay(sim.port(), journal) && ok;
                const double r = msSince(t);
                // With runs = 5, this keeps 100 of the 120 pairs; the first round of 20 is the
                // warm-up.
                if (i > 0) {
                    clients.push_back(c);
                    raws.push_back(r);
                }
            }
        }
        const double client = median(clients);
        const double raw = median(raws);
        const double ratio = client / raw;
        const bool met = ok && ratio <= kBackofficeGoal;
        allMet = allMet && met;
        say(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                .arg(call.name, -31)
                .arg(0, 5)
                .arg(journal.sessions().size(), 5)
                .arg(raw, 9, 'f', 2)
                .arg(client, 9, 'f', 2)
                .arg(ratio, 6, 'f', 2)
                .arg(QStringLiteral("%1x").arg(kBackofficeGoal, 0, 'f', 1), 9)
                .arg(met ? QStringLiteral("yes") : QStringLiteral("NO")));
    }
    sim.stop();
    return allMet;
}

std::optional<Options> parse(const QStringList& args) {
    Options o;
    // Each option takes the next argument as its value, which the ++i below skips; a flag at the
    // very end gets an empty value.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const QString value = args.value(i + 1);
        if (a == QLatin1String("--db"))
            o.db = value;
        else if (a == QLatin1String("--demo-db"))
            o.demoDb = value;
        else if (a == QLatin1String("--seeds"))
            o.seeds = value;
        else if (a == QLatin1String("--only"))
            o.only = value.split(QLatin1Char(','));
        else if (a == QLatin1String("--operator"))
            o.operatore = value;
        else if (a == QLatin1String("--runs"))
            o.runs = std::max(1, value.toInt());
        else if (a == QLatin1String("--child-fill"))
            o.childFill = value;
        else
            return std::nullopt;
        ++i;
    }
    // --db is always needed; --demo-db and --seeds are needed only outside child mode.
    if (o.db.isEmpty() || (o.childFill.isEmpty() && (o.demoDb.isEmpty() || o.seeds.isEmpty())))
        return std::nullopt;
    return o;
}

} // namespace

int main(int argc, char** argv) {
    // The platform is set before QApplication is built, because the platform is chosen at that
    // point; one the caller already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto options = parse(QCoreApplication::arguments());
    if (!options) {
        std::fputs(
            "usage: velmaro-bench --db BENCHDB --demo-db DEMODB --seeds DIR [--operator CODE] [--runs N]\n",
            stderr);
        return 2;
    }
    try {
        // A child does its one fill and exits before any temporary home is made.
        if (!options->childFill.isEmpty())
            return childFill(*options);

        // The temporary home is removed when main returns.
        QTemporaryDir home;
        if (!home.isValid() || !writeProperties(home.path()))
            return 1;
        // The home is placed in this process's environment too; the start-up programs get it
        // through runStartupCase's environment.
        qputenv("VELMARO_HOME", home.path().toLocal8Bit());
        gIdPc = QStringLiteral("PC07");
        gLog.fileName = QDir(home.path()).filePath(QStringLiteral("Velmaro.log"));

        // An empty --only runs every group; a name that matches no group runs nothing for it.
        const auto wanted = [&](const char* group) {
            return options->only.isEmpty() || options->only.contains(QLatin1String(group));
        };
        bool met = true;
        if (wanted("lists")) {
            connectTo(options->db);
            loadMasterLists();
            say(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                    .arg(QStringLiteral("list fill"), -31)
                    .arg(QStringLiteral("rows"), 7)
                    .arg(QStringLiteral("raw ms"), 9)
                    .arg(QStringLiteral("fill ms"), 9)
                    .arg(QStringLiteral("ratio"), 6)
                    .arg(QStringLiteral("MB before"), 8)
                    .arg(QStringLiteral("peak"), 8)
                    .arg(QStringLiteral("after"), 8)
                    .arg(QStringLiteral("goal")));
            // Each case runs before && met is evaluated, so every case runs even after an earlier
            // miss.
            met = runListCase(*options, QStringLiteral("progetti")) && met;
            met = runListCase(*options, QStringLiteral("mandati")) && met;
            // The list database connection is closed before the other groups run.
            DtVelmaroEnv::instance().LumoConn.close();
        }

        // This header is printed even when none of the floor groups is selected.
        say(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                .arg(QStringLiteral("against a floor"), -31)
                .arg(QStringLiteral("stmts"), 5)
                .arg(QStringLiteral("calls"), 5)
                .arg(QStringLiteral("floor ms"), 9)
                .arg(QStringLiteral("ours ms"), 9)
                .arg(QStringLiteral("ratio"), 6)
                .arg(QStringLiteral("goal"), 9)
                .arg(QStringLiteral("met")));
        if (wanted("startup"))
            met = runStartupCase(*options, home.path()) && met;
        if (wanted("backoffice"))
            met = runBackofficeCase(*options, home.path()) && met;
        if (wanted("windows"))
            met = runWindowCases({options->demoDb, options->seeds, home.path(), options->runs, say}) && met;
        say(met ? QStringLiteral("all goals met") : QStringLiteral("some goals missed"));
        // Exit status is 1 when any goal is missed; a usage error returns 2.
        return met ? 0 : 1;
    } catch (const VelmaroError& e) {
        say(QStringLiteral("velmaro-bench: %1 - %2").arg(e.number()).arg(e.description()));
        return 1;
    }
}
