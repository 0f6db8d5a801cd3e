#pragma once

#include "common/registrazionisospese.h"
#include "common/session.h"
#include "db/masterlists.h"
#include "forms/commandimage.h"
#include "support/demowindowtest.h"
#include "support/recordinglauncher.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTreeWidget>
#include <QWidget>

// The project windows on the demo company (DemoWindowTest: the windows write
// to the database, so each test has its own), the simulator with the project
// counter past the demo's projects, windows opened by a recording launcher,
// and the workstation PC07 (Mario Rossi, who may open projects).
class ProjectsTest : public DemoWindowTest {
  protected:
    void SetUp() override {
        DemoWindowTest::SetUp();
        registrazioniSospese().svuota();
        // The demo projects' confirmations are worth their stored totals, so
        // that their economic summaries match them.
        sim.updateState([](QJsonObject& s) {
            s.insert("contatori", QJsonObject{{"progetti", 2405}});
            s.insert("valoriR210", QJsonObject{{"A-24-123-1", "15000,00"}, {"A-23-87-1", "3500,00"}});
        });
    }

    void TearDown() override {
        registrazioniSospese().svuota();
        DemoWindowTest::TearDown();
    }

    static void click(CommandImage* image) { image->click(); }

    // Every row the statement gives, its fields joined by "|" (Null as "NULL").
    static QStringList righe(const QString& sql) {
        RecordSet rs = conn().query(sql);
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList campi;
            for (int i = 0; i < rs.fieldCount(); ++i)
                campi << (rs.field(i).isNull() ? QStringLiteral("NULL") : rs.field(i).toString());
            out << campi.join(QLatin1Char('|'));
        }
        return out;
    }

    // Moves the focus from one control to another, as the user's Tab or
    // click would; the window must be shown.
    static void moveFocus(QWidget* from, QWidget* to) {
        from->window()->activateWindow();
        QApplication::processEvents();
        from->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        to->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    // One confirmation line of the simulator's seed.
    static QJsonObject rigaConferma(const char* serie, const char* anno, const char* numero, const char* riga,
                                    const char* quantita, const char* prezzo, const char* saldo) {
        return QJsonObject{{"serie", serie},       {"anno", anno},
                           {"numero", numero},     {"dettaglio", "1"},
                           {"riga", riga},         {"data", "10/01/2024"},
                           {"articolo", "ART"},    {"descrizione", QStringLiteral("Riga %1").arg(riga)},
                           {"quantita", quantita}, {"prezzo", prezzo},
                           {"tipologia", "S"},     {"saldo", saldo}};
    }

    RecordingLauncher launcher;
};
