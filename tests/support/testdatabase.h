#pragma once

#include "db/dtvelmaroenv.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Fresh databases on the private MariaDB (scripts/db), made from
// sql/schema.sql and, where asked, sql/demo-data.sql.
class TestDatabase {
  public:
    // Makes sure the private server runs and its data source is defined
    // (ODBCINI and friends are set for this process).
    static void ensureServer();
    // Creates a new database and returns its name.
    static QString create(bool withDemoData);
    static void drop(const QString& name);
    // Runs the SQL files into an existing database through the command-line client.
    static void loadFiles(const QString& name, const QStringList& files);
    // Opens DtVelmaroEnv's LumoConn on the database.
    static void connect(const QString& name);
    // An ODBC connection string for the database (data source VELMAROMYSQL).
    static QString connectionString(const QString& name);
    static QString sourceFile(const QString& relative);
};

// Reading back what a test stored, on LumoConn; one meaning per name.
class DatabaseReads {
  protected:
    static OdbcConnection& conn() { return DtVelmaroEnv::instance().LumoConn; }
    // The first column of the first row a query gives: "NULL" for a null,
    // "<none>" when the query gives no row.
    static QString value(const QString& sql);
    // value() as a whole number, for a query that counts (SELECT COUNT(*)).
    static int count(const QString& sql) { return value(sql).toInt(); }
    // How many rows a query gives.
    static int rowCount(const QString& sql) { return conn().query(sql).recordCount(); }
    // The columns of the one row a query gives ("NULL" for a null), or
    // "rows: <n>" when it gives another number of rows.
    static QStringList row(const QString& sql);
    static void exec(const QString& sql) { conn().execute(sql); }
};

// Base of a test suite that owns one fresh database for all its tests, with
// LumoConn open on it.
template <bool WithDemoData = false> class DatabaseTest : public ::testing::Test, public DatabaseReads {
  protected:
    static void SetUpTestSuite() {
        s_database = TestDatabase::create(WithDemoData);
        TestDatabase::connect(s_database);
    }
    static void TearDownTestSuite() {
        DtVelmaroEnv::instance().LumoConn.close();
        DtVelmaroEnv::instance().connectionOverrides.clear();
        TestDatabase::drop(s_database);
    }
    static const QString& databaseName() { return s_database; }

    inline static QString s_database;
};

// Another fixture (Base) whose suite owns the one fresh database of
// DatabaseTest, with LumoConn open on it, for tests that need that fixture and
// the database as well.
template <class Base> class WithSuiteDatabase : public Base {
  protected:
    static void SetUpTestSuite() { Suite::SetUpTestSuite(); }
    static void TearDownTestSuite() { Suite::TearDownTestSuite(); }
    static OdbcConnection& conn() { return Suite::conn(); }
    static const QString& databaseName() { return Suite::databaseName(); }

  private:
    struct Suite : DatabaseTest<false> {
        using DatabaseTest<false>::SetUpTestSuite;
        using DatabaseTest<false>::TearDownTestSuite;
        using DatabaseTest<false>::conn;
        using DatabaseTest<false>::databaseName;
    };
};
