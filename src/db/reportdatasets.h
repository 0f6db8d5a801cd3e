#pragma once

#include "db/recordset.h"
#include "db/sqlvalue.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

// The datasets the report templates read: statements with bound values, run
// on LumoConn.
struct ReportQuery {
    QString sql;
    QVector<SqlValue> params;
};

// Runs the query and returns its rows; failures throw VelmaroError.
RecordSet runReportQuery(const ReportQuery& query);

// The project sheet: the workstation's rows of the project in
// progetto_attivita_report (the single project row included), by activity.
ReportQuery queryProgettoAttivitaReport(qint32 idProgetto, const QString& idUtente);
// The same rows without the single project row (idAttivita 0).
ReportQuery queryAttivitaProgettoReport(qint32 idProgetto, const QString& idUtente);
// An activity sheet: the workstation's row of that activity.
ReportQuery queryAttivitaReport(qint32 idProgetto, qint32 idAttivita, const QString& idUtente);
// The project's work orders in progetto_lumo03_report written by the same workstation.
ReportQuery queryProgettoLumo03Report(qint32 idProgetto, const QString& idUtente);
// The project's modules, by code.
ReportQuery queryModuliProgettoReport(qint32 idProgetto);
// A work order's lumo03 row by its number, with the names of its requester and
// programmer, its company and the description of its progress state.
ReportQuery queryLumo03Report(qint32 idLumo03);
