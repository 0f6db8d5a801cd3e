#pragma once

#include "common/registrazionisospese.h"
#include "common/session.h"
#include "db/masterlists.h"
#include "forms/commandimage.h"
#include "forms/fieldwidgets.h"
#include "forms/windowentries.h"
#include "support/demowindowtest.h"
#include "support/keyinput.h"
#include "support/modal.h"
#include "support/recordinglauncher.h"
#include "support/testdatabase.h"
#include "workspace/attivitapanel.h"
#include "workspace/frmattivita.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <ostream>

// The workspace on the demo company (DemoWindowTest), the simulator with the demo's contract flags and
// activity counters, and recorded windows.
class WorkspaceTest : public DemoWindowTest {
  protected:
    void SetUp() override {
        DemoWindowTest::SetUp();
        // The records the back office holds and the database does not live
        // as long as the program: each test starts and ends without any.
        registrazioniSospese().svuota();
        sim.updateState([](QJsonObject& s) {
            s.insert("destinazioniDitte",
                     QJsonObject{{"012", ""}, {"123", ""}, {"245", "F C"}, {"600", "F C"}, {"731", "F"}});
            s.insert("contatori",
                     QJsonObject{{"attivita/2401", 3}, {"attivita/2402", 1}, {"attivita/2403", 2}});
        });
        // The time sheets' window books a call's time entry unless a test says otherwise.
        launcher.results[kEntryMandatoHotLineSilent] = {true, QStringLiteral("1000002")};
    }

    void TearDown() override {
        registrazioniSospese().svuota();
        DemoWindowTest::TearDown();
    }

    // Opens the window as the caller says, runs the body while it is up and
    // leaves it through Esci.
    void withWorkspace(const QString& progetto, const QString& richiesta, const QString& ordine,
                       const std::function<void()>& body) {
        withWindow(w, progetto, richiesta, ordine, body);
    }
    // The same for another workspace window than the fixture's.
    static void withWindow(frmAttivita& finestra, const QString& progetto, const QString& richiesta,
                           const QString& ordine, const std::function<void()>& body) {
        whenModal([&](QWidget*) {
            struct Leave {
                frmAttivita& w;
                ~Leave() {
                    w.imgEsci->click();
                    // A window that stays (a record kept on the user's No) is
                    // a failure of the test, not a wait until its time-out.
                    if (w.isVisible()) {
                        ADD_FAILURE() << "the workspace stayed open after Esci";
                        w.done(QDialog::Rejected);
                    }
                }
            } leave{finestra};
            // Focus moves only inside the active window.
            QApplication::setActiveWindow(&finestra);
            body();
        });
        finestra.execute(progetto, richiesta, ordine);
    }
    void withWorkspace(const std::function<void()>& body) {
        withWorkspace(QString(), QString(), QString(), body);
    }

    // Chooses the project in the project list as the user does.
    void scegliProgetto(int id) {
        const int index = w.cmbProgetti->findData(id);
        ASSERT_GE(index, 0) << id;
        w.cmbProgetti->setCurrentIndex(index);
    }
    void tab(int index) { w.lblTab[index]->click(); }

    // What the back office knows of the demo's requests (the simulator's
    // seed): request 501 is open.
    void semeRichieste() {
        QFile seed(QStringLiteral(VELMARO_SOURCE_DIR "/tools/backoffice-sim/seeds/richieste.json"));
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
        const QJsonObject seme = QJsonDocument::fromJson(seed.readAll()).object();
        ASSERT_FALSE(seme.isEmpty());
        sim.updateState([&](QJsonObject& s) {
            for (auto it = seme.begin(); it != seme.end(); ++it)
                s.insert(it.key(), it.value());
        });
    }

    template <class T> T* c(const char* name) {
        T* control = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QComboBox* combo(const char* name) { return c<QComboBox>(name); }
    QLineEdit* box(const char* name) { return c<QLineEdit>(name); }
    CommandImage* img(const char* name) { return c<CommandImage>(name); }

    static QStringList items(const QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    static int selectByText(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        combo->setCurrentIndex(index);
        return index;
    }

    RecordingLauncher launcher;
    frmAttivita w;
};
