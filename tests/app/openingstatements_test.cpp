// The busiest openings on the demo company read each thing once: every
// statement they run is counted, and one run twice with the same values fails.

#include "backoffice-sim/simulator.h"
#include "common/session.h"
#include "db/columnlimits.h"
#include "db/dtvelmaroenv.h"
#include "projects/frmprogetti.h"
#include "support/demowindowtest.h"
#include "support/modal.h"
#include "support/recordinglauncher.h"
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
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTreeWidget>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Opening {
    const char* name;
    // Opens the window on its data; returns once it has been closed.
    std::function<void()> open;
    // Whether the window shows its data.
    std::function<bool(QWidget*)> ready;
    // The workstation it is opened from.
    QString pc = u"PC07"_s;
};

std::function<bool(QWidget*)> boxShows(const char* name) {
    return [name](QWidget* w) {
        const auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(name));
        return box && !box->text().trimmed().isEmpty();
    };
}

class OpeningStatementsTest : public DemoWindowTestOn<DemoDatabase::PerSuite> {
  protected:
    void SetUp() override {
        DemoWindowTestOn::SetUp();
        // The demo's back office, as scripts/run starts it.
        const QDir seeds(TestDatabase::sourceFile(u"tools/backoffice-sim/seeds"_s));
        for (const QString& name : seeds.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
            QFile f(seeds.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            sim.mergeSeed(QJsonDocument::fromJson(f.readAll()).object());
        }
        gPathReports = programFolder() + u"/reports"_s;
        gPathDocumentazione = programFolder() + u"/doc"_s;
        gUrlDocumentazione = u"file://"_s + gPathDocumentazione;
        gPathTemp = QDir::tempPath();
        // Start-up reads the column limits with the master lists.
        leggiCatalogoColonne();
    }

    struct Ran {
        QVector<StatementRecorder::Statement> statements;
        QVector<StatementRecorder::Statement> repeated;
    };
    // The statements the opening ran, from its call until its window, showing
    // its data, was closed.
    Ran record(const Opening& o) {
        gIdPc = o.pc;
        bool shown = false;
        whenModal([&](QWidget* window) {
            QApplication::setActiveWindow(window);
            const QDeadlineTimer guard(10000);
            while (!o.ready(window) && !guard.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            shown = o.ready(window);
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->done(QDialog::Rejected);
            else
                window->hide();
        });
        // Late window-system events of the opening before (its window's
        // hiding, another window's activation) must not land on this one: a
        // window that reads its list on activation would read it again.
        const QDeadlineTimer settle(100);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        StatementRecorder recorder(DtVelmaroEnv::instance().LumoConn);
        o.open();
        EXPECT_TRUE(shown) << o.name << ": the window did not show its data";
        return {recorder.statements(), recorder.repeated()};
    }

    RecordingLauncher launcher;
};

QString described(const StatementRecorder::Statement& s) {
    QStringList values;
    for (const SqlValue& v : s.params)
        values << v.toText();
    return values.isEmpty() ? s.sql : s.sql + u" ["_s + values.join(u", "_s) + u"]"_s;
}

TEST_F(OpeningStatementsTest, NoBusyOpeningRunsAStatementTwice) {
    const Opening openings[] = {
        {"workspace on project 2401",
         [] {
             frmAttivita w;
             QMetaObject::invokeMethod(
                 &w, [&w] { w.cmbProgetti->setCurrentIndex(w.cmbProgetti->findData(2401)); },
                 Qt::QueuedConnection);
             w.execute(QString(), QString(), QString());
         },
         boxShows("txtIdprogetto")},
        {"project editor on 2401",
         [] {
             frmProgetti w;
             w.execute(u"2401"_s);
         },
         boxShows("txtDescrizione")},
        {"time sheet: activity entry 101",
         [] {
             frmMandatoAttivita w;
             w.executeModificaMandatoExt(u"GD"_s, u"101"_s);
         },
         boxShows("txtMandato")},
        {"time sheet: work-order entry 2001",
         [] {
             frmMandatoLumo03 w;
             w.executeModificaMandatoExt(u"LB"_s, u"2001"_s);
         },
         boxShows("txtMandato")},
        {"time sheet: request entry on 501",
         [] {
             frmMandatoLumoXL w;
             w.executeInserimentoMandatoExt(u"NC"_s, u"501"_s);
         },
         boxShows("txtDitta")},
        {"planner with a queue",
         [] {
             frmPriorita w;
             w.exec();
         },
         [](QWidget* w) {
             const auto* list = w->findChild<QTreeWidget*>(u"lswElencoODL"_s);
             return list && list->topLevelItemCount() > 0;
         },
         u"PC99"_s},
    };
    for (const Opening& o : openings) {
        const Ran ran = record(o);
        EXPECT_FALSE(ran.statements.isEmpty()) << o.name;
        QStringList all;
        QStringList twice;
        for (const auto& s : ran.statements)
            all << described(s);
        for (const auto& s : ran.repeated)
            twice << described(s);
        EXPECT_TRUE(twice.isEmpty()) << o.name << ": " << all.size() << " statements, run twice:\n"
                                     << twice.join(u"\n"_s).toStdString() << "\nall:\n"
                                     << all.join(u"\n"_s).toStdString();
    }
}

} // namespace
