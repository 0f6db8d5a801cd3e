// The opening of the busiest windows on the demo company, timed up to the
// window's first paint with its data, each against its floor: the same window
// built empty (without its database loads) and the statements and back-office
// calls the opening runs, recorded while it runs and replayed by bare clients
// (one open ODBC connection, a plain socket).

#include "windowcases.h"

#include "rawbackoffice.h"
#include "rawodbc.h"

#include "backoffice-sim/simulator.h"
#include "backoffice/backofficesettings.h"
#include "common/session.h"
#include "db/columnlimits.h"
#include "db/dtvelmaroenv.h"
#include "db/masterlists.h"
#include "projects/frmprogetti.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheets/frmmandatolumo03.h"
#include "timesheets/frmmandatolumoxl.h"
#include "workorders/frmpriorita.h"
#include "workspace/frmattivita.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr double kWindowGoal = 1.3;
constexpr double kWindowLimitMs = 100.0;
constexpr int kShowTimeoutMs = 20000;
// A programmer's workstation with orders queued; and one of nobody, whose
// planner has no queue to load.
const QString kPlannerPc = QStringLiteral("PC99");
const QString kNobodysPc = QStringLiteral("PC50");

double msSince(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// Watches for the first paint of a window of one class that shows what the
// case waits for; then closes it (a modal window's execute returns).
class FirstPaint : public QObject {
  public:
    FirstPaint(const char* className, std::function<bool(QWidget*)> ready)
        : m_className(className), m_ready(std::move(ready)) {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }

    void start() {
        m_ms.reset();
        m_timer.start();
        startTimer(kShowTimeoutMs);
    }
    std::optional<double> ms() const { return m_ms; }

    // A paint of the window or of any of its controls: the data a load
    // brings after the first paint is painted in the controls only.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_ms && event->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            if (window->inherits(m_className)) {
                m_window = window;
                if (!m_ready || m_ready(window)) {
                    m_ms = msSince(m_timer);
                    closeLater(window);
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
    // A window that never shows its data is closed, with no time.
    void timerEvent(QTimerEvent* event) override {
        killTimer(event->timerId());
        if (!m_ms && m_window)
            closeLater(m_window);
    }

  private:
    static void closeLater(QWidget* window) {
        QPointer<QWidget> target(window);
        QMetaObject::invokeMethod(
            qApp,
            [target] {
                if (!target)
                    return;
                if (auto* dialog = qobject_cast<QDialog*>(target.data()))
                    dialog->done(QDialog::Rejected);
                else
                    target->hide();
            },
            Qt::QueuedConnection);
    }

    const char* m_className;
    std::function<bool(QWidget*)> m_ready;
    QElapsedTimer m_timer;
    std::optional<double> m_ms;
    QPointer<QWidget> m_window;
};

struct WindowCase {
    QString name;
    const char* className;
    // Opens the window on its data; returns when it has been closed.
    std::function<void()> open;
    // The same window, empty.
    std::function<QWidget*()> buildEmpty;
    // Whether the window shows its data.
    std::function<bool(QWidget*)> ready;
    // Around the empty build: what makes it load nothing.
    std::function<void()> beforeEmpty = [] {};
    std::function<void()> afterEmpty = [] {};
};

std::function<bool(QWidget*)> boxShows(const char* name) {
    return [name](QWidget* w) {
        const auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(name));
        return box && !box->text().trimmed().isEmpty();
    };
}

std::vector<WindowCase> windowCases() {
    std::vector<WindowCase> cases;
    cases.push_back({QStringLiteral("workspace on project 2401"), "frmAttivita",
                     [] {
                         // Opened as from the main window, then the project
                         // chosen in its list, as the user does.
                         frmAttivita w;
                         QTimer::singleShot(
                             0, &w, [&w] { w.cmbProgetti->setCurrentIndex(w.cmbProgetti->findData(2401)); });
                         w.execute(QString(), QString(), QString());
                     },
                     [] { return static_cast<QWidget*>(new frmAttivita); }, boxShows("txtIdprogetto")});
    cases.push_back({QStringLiteral("time sheet: activity entry"), "frmMandatoAttivita",
                     [] {
                         frmMandatoAttivita w;
                         w.executeModificaMandatoExt(QStringLiteral("GD"), QStringLiteral("101"));
                     },
                     [] { return static_cast<QWidget*>(new frmMandatoAttivita); }, boxShows("txtMandato")});
    cases.push_back({QStringLiteral("time sheet: work-order entry"), "frmMandatoLumo03",
                     [] {
                         frmMandatoLumo03 w;
                         w.executeModificaMandatoExt(QStringLiteral("LB"), QStringLiteral("2001"));
                     },
                     [] { return static_cast<QWidget*>(new frmMandatoLumo03); }, boxShows("txtMandato")});
    cases.push_back({QStringLiteral("time sheet: request entry"), "frmMandatoLumoXL",
                     [] {
                         frmMandatoLumoXL w;
                         w.executeInserimentoMandatoExt(QStringLiteral("NC"), QStringLiteral("501"));
                     },
                     [] { return static_cast<QWidget*>(new frmMandatoLumoXL); }, boxShows("txtDitta")});
    cases.push_back({QStringLiteral("project editor on 2401"), "frmProgetti",
                     [] {
                         frmProgetti w;
                         w.execute(QStringLiteral("2401"));
                     },
                     [] { return static_cast<QWidget*>(new frmProgetti); }, boxShows("txtDescrizione")});
    cases.push_back({QStringLiteral("planner with a queue"), "frmPriorita",
                     [] {
                         frmPriorita w;
                         w.exec();
                     },
                     [] { return static_cast<QWidget*>(new frmPriorita); },
                     [](QWidget* w) {
                         const auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lswElencoODL"));
                         return list && list->topLevelItemCount() > 0;
                     },
                     [] { gIdPc = kNobodysPc; }, [] { gIdPc = kPlannerPc; }});
    return cases;
}

std::optional<double> timeOpening(const WindowCase& c) {
    FirstPaint watch(c.className, c.ready);
    watch.start();
    c.open();
    return watch.ms();
}

std::optional<double> timeEmpty(const WindowCase& c) {
    c.beforeEmpty();
    FirstPaint watch(c.className, nullptr);
    watch.start();
    std::unique_ptr<QWidget> w(c.buildEmpty());
    w->show();
    const QDeadlineTimer deadline(kShowTimeoutMs);
    while (!watch.ms() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    w.reset();
    QCoreApplication::processEvents();
    c.afterEmpty();
    return watch.ms();
}

// The demo's back office: the simulator with the demo's seeds.
bool startBackoffice(bosim::BackofficeSimulator& sim, const QString& home, const QString& seedFolder) {
    sim.setSandbox(QDir(home).filePath(QStringLiteral("backoffice-demo")));
    const QStringList seeds = QDir(seedFolder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : seeds) {
        QFile f(QDir(seedFolder).filePath(name));
        const QJsonDocument doc =
            f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()) : QJsonDocument();
        if (!doc.isObject())
            return false;
        sim.mergeSeed(doc.object());
    }
    if (!sim.start(0))
        return false;
    gBackofficeSettings.host = QStringLiteral("127.0.0.1");
    gBackofficeSettings.port = sim.port();
    gBackofficeSettings.readTimeoutMs = 10000;
    return !seeds.isEmpty();
}

// As start-up reads them.
void loadStartupLists() {
    loadUtentiSessione();
    loadCataloghiSessione();
    leggiCatalogoColonne();
}

// What an opening runs: its statements, for the bare ODBC client, and its
// back-office sessions, for the raw socket client.
struct Recorded {
    // Every statement the opening ran; those the empty build runs too are
    // not replayed.
    int ran = 0;
    QList<RawStatement> statements;
    bosim::Journal calls;
};

RawStatement rawStatement(const StatementRecorder::Statement& s) {
    RawStatement raw{s.sql.toUtf8(), {}};
    for (const SqlValue& v : s.params) {
        if (v.isNull())
            raw.params.append(std::nullopt);
        else
            raw.params.append(v.toText().toUtf8());
    }
    return raw;
}

// The floor's own replay: every statement on the bare connection, then every
// call on the raw client; false when one fails.
bool replayRecorded(RawOdbc& odbc, quint16 port, const Recorded& r) {
    bool ok = true;
    for (const RawStatement& s : r.statements)
        ok = odbc.run(s) && ok;
    if (!r.calls.entries.isEmpty())
        ok = replay(port, r.calls) && ok;
    return ok;
}

} // namespace

bool runWindowCases(const WindowBenchOptions& o) {
    bosim::BackofficeSimulator sim;
    if (!startBackoffice(sim, o.home, o.seedFolder)) {
        o.say(
            QStringLiteral("windows: the demo's back office did not start (seeds in %1)").arg(o.seedFolder));
        return false;
    }
    auto& env = DtVelmaroEnv::instance();
    env.connectionOverrides = QStringLiteral("DATABASE=") + o.demoDb;
    env.open(QStringLiteral("Data Source=VELMAROMYSQL"));
    loadStartupLists();
    gIdPc = kPlannerPc;
    gPathReports = QDir(o.home).filePath(QStringLiteral("reports"));
    gPathDocumentazione = QDir(o.home).filePath(QStringLiteral("doc"));
    gUrlDocumentazione = QStringLiteral("file://") + gPathDocumentazione;
    gPathTemp = QDir::tempPath();
    RawOdbc odbc;
    if (!odbc.open(
            (QStringLiteral("DSN=VELMAROMYSQL;DATABASE=") + o.demoDb + QStringLiteral(";CHARSET=utf8mb4"))
                .toUtf8())) {
        o.say(QStringLiteral("windows: the bare ODBC client did not connect"));
        return false;
    }

    bool allMet = true;
    for (const WindowCase& c : windowCases()) {
        // The first opening warms up and records what the opening runs.
        Recorded recorded;
        bool shown = true;
        // What the empty build runs itself is in its own time already: the
        // replay leaves those statements out.
        QList<RawStatement> inEmpty;
        {
            StatementRecorder recorder(env.LumoConn);
            shown = timeEmpty(c).has_value();
            for (const StatementRecorder::Statement& s : recorder.statements())
                inEmpty.append(rawStatement(s));
        }
        {
            StatementRecorder recorder(env.LumoConn);
            sim.clearJournal();
            shown = timeOpening(c) && shown;
            recorded.ran = static_cast<int>(recorder.statements().size());
            for (const StatementRecorder::Statement& s : recorder.statements()) {
                RawStatement raw = rawStatement(s);
                if (!inEmpty.removeOne(raw))
                    recorded.statements.append(raw);
            }
            recorded.calls = sim.journal();
        }
        const int calls = static_cast<int>(recorded.calls.sessions().size());
        bool replayed = shown && replayRecorded(odbc, sim.port(), recorded);
        std::vector<double> opened;
        std::vector<double> floors;
        // The floor's parts and the opening take turns, so that all meet the
        // same load on the machine.
        for (int i = 0; i < o.runs && shown && replayed; ++i) {
            const std::optional<double> empty = timeEmpty(c);
            QElapsedTimer t;
            t.start();
            replayed = replayRecorded(odbc, sim.port(), recorded);
            const double raw = msSince(t);
            const std::optional<double> ours = timeOpening(c);
            shown = empty && ours;
            if (shown) {
                floors.push_back(*empty + raw);
                opened.push_back(*ours);
            }
        }
        if (!shown || !replayed) {
            o.say(c.name + (shown ? QStringLiteral(": the replay of its statements or calls failed")
                                  : QStringLiteral(": the window did not show its data")));
            allMet = false;
            continue;
        }
        const double floor = median(floors);
        const double ours = median(opened);
        const double ratio = ours / floor;
        const bool met = ratio <= kWindowGoal && ours < kWindowLimitMs;
        allMet = allMet && met;
        o.say(
            QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                .arg(c.name, -31)
                .arg(recorded.ran, 5)
                .arg(calls, 5)
                .arg(floor, 9, 'f', 1)
                .arg(ours, 9, 'f', 1)
                .arg(ratio, 6, 'f', 2)
                .arg(QStringLiteral("%1x,<%2").arg(kWindowGoal, 0, 'f', 1).arg(kWindowLimitMs, 0, 'f', 0), 9)
                .arg(met ? QStringLiteral("yes") : QStringLiteral("NO")));
    }
    odbc.close();
    env.LumoConn.close();
    sim.stop();
    return allMet;
}
