#pragma once

#include "common/session.h"
#include "db/dtvelmaroenv.h"
#include "db/masterlists.h"
#include "support/exchangetest.h"
#include "support/printing.h"
#include "support/testdatabase.h"

#include <QString>

// Whether each test gets a fresh demo database or the tests of a suite share one.
enum class DemoDatabase { PerTest, PerSuite };

// The base of the window tests, on the demo company: the demo database with
// the master lists loaded as start-up loads them, the simulator over TCP,
// recorded message boxes and hourglass, the workstation PC07 at kTestNow
// (support/fakes.h), and the database and message helpers (DatabaseReads,
// runs(), takeMessages()).
template <DemoDatabase Scope = DemoDatabase::PerTest>
class DemoWindowTestOn : public ExchangeTest, public DatabaseReads {
  protected:
    static void SetUpTestSuite() {
        if constexpr (Scope == DemoDatabase::PerSuite)
            openDemoDatabase();
    }
    static void TearDownTestSuite() {
        if constexpr (Scope == DemoDatabase::PerSuite)
            closeDemoDatabase();
    }

    void SetUp() override {
        ExchangeTest::SetUp();
        if constexpr (Scope == DemoDatabase::PerTest)
            openDemoDatabase();
    }
    void TearDown() override {
        if constexpr (Scope == DemoDatabase::PerTest)
            closeDemoDatabase();
        ExchangeTest::TearDown();
    }

    static const QString& databaseName() { return s_database; }

  private:
    static void openDemoDatabase() {
        s_database = TestDatabase::create(true);
        TestDatabase::connect(s_database);
        loadUtentiSessione();
        loadCataloghiSessione();
    }
    static void closeDemoDatabase() {
        for (auto* list : {&gUtenti, &gTecnici, &gResponsabiliLumoXL, &gProgrammatori, &gOperatoriTest,
                           &gCommercialiProgetti, &gResponsabiliProgetti, &gOperatoriAttivita,
                           &gRichiedentiOdl, &gOperatoriStorno})
            list->clear();
        for (auto* list : {&gDitte, &gTipologieProgetto, &gAvanzamentiLumo03})
            list->clear();
        gTipiDocumentazione.clear();
        DtVelmaroEnv::instance().LumoConn.close();
        DtVelmaroEnv::instance().connectionOverrides.clear();
        TestDatabase::drop(s_database);
        s_database.clear();
    }

    inline static QString s_database;
};

// A fresh demo database for each test.
using DemoWindowTest = DemoWindowTestOn<>;
