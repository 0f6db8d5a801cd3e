#pragma once

#include "db/odbcconnection.h"

#include <QString>

// The database object of the run: the one connection LumoConn to the data
// source VELMAROMYSQL, and the named commands built on it.
class DtVelmaroEnv {
public:
    // Created on first use; lives to the end of the run.
    static DtVelmaroEnv& instance();

    // The data source every connection string names.
    static inline const QString kDataSource = QStringLiteral("VELMAROMYSQL");

    // Turns an OLE DB style connection string ("Provider=...;Data
    // Source=VELMAROMYSQL;OPTION=16696") into the ODBC one our driver
    // manager takes ("DSN=VELMAROMYSQL;OPTION=16696"). Keys that only mean
    // something to the OLE DB provider are dropped.
    static QString toOdbcConnectionString(const QString& connectionString);

    // Extra "KEY=value" pairs added to every connection string; empty in
    // production. Tests use it to point the data source at their own database.
    QString connectionOverrides;

    // Opens LumoConn with an OLE DB or ODBC style connection string.
    void open(const QString& connectionString, const QString& user = QString(),
              const QString& password = QString());

    OdbcConnection LumoConn;

private:
    DtVelmaroEnv() = default;
};
