#pragma once

#include "common/session.h"
#include "db/masterlists.h"
#include "forms/commandimage.h"
#include "support/exchangetest.h"
#include "support/recordinglauncher.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTreeWidget>
#include <QWidget>

// The project windows on the demo company: a fresh database for every test
// (the windows write to it), the master lists loaded from it, the simulator
// over TCP with the project counter past the demo's projects, windows opened
// by a recording launcher, and the workstation PC07 (Mario Rossi, who may
// open projects) at the suite's one today.
class ProjectsTest : public ExchangeTest {
  protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        m_database = TestDatabase::create(true);
        TestDatabase::connect(m_database);
        const QString all = QStringLiteral("ALL");
        gCommercialiProgetti = loadOperatori(all, QStringLiteral("CP"));
        gResponsabiliProgetti = loadOperatori(all, QStringLiteral("PM"));
        gDitte = loadDitte();
        gTipologieProgetto = loadTipologieProgetto();
        // The demo projects' confirmations are worth their stored totals, so
        // that their economic summaries match them.
        sim.updateState([](QJsonObject& s) {
            s.insert("contatori", QJsonObject{{"progetti", 2405}});
            s.insert("valoriR210", QJsonObject{{"A-24-123-1", "15000,00"}, {"A-23-87-1", "3500,00"}});
        });
    }

    void TearDown() override {
        DtVelmaroEnv::instance().LumoConn.close();
        DtVelmaroEnv::instance().connectionOverrides.clear();
        TestDatabase::drop(m_database);
        gCommercialiProgetti.clear();
        gResponsabiliProgetti.clear();
        gDitte.clear();
        gTipologieProgetto.clear();
        ExchangeTest::TearDown();
    }

    static OdbcConnection& conn() { return DtVelmaroEnv::instance().LumoConn; }
    QString databaseName() const { return m_database; }

    // The values of the one row a query gives ("NULL" for a null), or none.
    static QStringList row(const QString& sql) {
        RecordSet rs = conn().query(sql);
        if (rs.recordCount() != 1)
            return {QStringLiteral("rows: %1").arg(rs.recordCount())};
        rs.moveFirst();
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << (rs.field(i).isNull() ? QStringLiteral("NULL") : rs.field(i).toString());
        return out;
    }
    static int count(const QString& sql) { return conn().query(sql).recordCount(); }

    // The programs run on the server, in order, without "cobrun /usr/menu/".
    QStringList runs() const {
        QStringList out;
        for (const QString& c : sim.journal().commands())
            if (c.startsWith(QLatin1String("cobrun /usr/menu/")))
                out << c.mid(17);
        return out;
    }

    static void click(CommandImage* image) { image->click(); }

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

  private:
    QString m_database;
};
