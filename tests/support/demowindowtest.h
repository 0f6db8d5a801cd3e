#pragma once

#include "common/session.h"
#include "db/dtvelmaroenv.h"
#include "db/masterlists.h"
#include "support/exchangetest.h"
#include "support/testdatabase.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Windows on the demo company: a fresh demo database for each test, the user
// lists, progress states and documentation kinds loaded as start-up loads
// them, the simulator over TCP, recorded message boxes, and 14/12/2026 10:30
// as now.
class DemoWindowTest : public ExchangeTest {
  protected:
    static OdbcConnection& conn() { return DtVelmaroEnv::instance().LumoConn; }

    void SetUp() override {
        ExchangeTest::SetUp();
        m_database = TestDatabase::create(true);
        TestDatabase::connect(m_database);
        host.screen = QSize(1024, 768);
        const QString all = QStringLiteral("ALL");
        gUtenti = loadOperatori(all, QString());
        gTecnici = loadOperatori(all, QString());
        gResponsabiliLumoXL = loadOperatori(all, QStringLiteral("RC"));
        gProgrammatori = loadOperatori(all, QStringLiteral("XP"));
        gOperatoriTest = loadOperatori(all, QStringLiteral("OT"));
        gResponsabiliProgetti = loadOperatori(all, QStringLiteral("PM"));
        gOperatoriAttivita = loadOperatori(all, QStringLiteral("OA"));
        gRichiedentiOdl = loadOperatori(all, QStringLiteral("RO"));
        gAvanzamentiLumo03 = loadAvanzamentiLumo03();
        gTipiDocumentazione = loadTipiDocumentazione();
    }

    void TearDown() override {
        DtVelmaroEnv::instance().LumoConn.close();
        DtVelmaroEnv::instance().connectionOverrides.clear();
        TestDatabase::drop(m_database);
        ExchangeTest::TearDown();
    }

    const QString& databaseName() const { return m_database; }

  private:
    QString m_database;
};
