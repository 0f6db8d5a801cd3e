#pragma once

#include "db/dtvelmaroenv.h"

#include <QMap>
#include <QString>
#include <QStringList>

// A save's round trip: a stored row read before and after it is shown and
// saved without a change, compared column by column.

// The one row a query gives, by column name ("NULL" for a null); empty when
// the query gives another number of rows.
inline QMap<QString, QString> rigaPerColonna(const QString& sql) {
    RecordSet rs = DtVelmaroEnv::instance().LumoConn.query(sql);
    QMap<QString, QString> out;
    if (rs.recordCount() != 1)
        return out;
    rs.moveFirst();
    for (int i = 0; i < rs.fieldCount(); ++i)
        out.insert(rs.fieldNames().at(i),
                   rs.field(i).isNull() ? QStringLiteral("NULL") : rs.field(i).toString());
    return out;
}

// The columns that differ, as "column: before -> after", but those the save's
// own rules give a value (escluse, compared without regard to case).
inline QStringList colonneCambiate(const QMap<QString, QString>& prima, const QMap<QString, QString>& dopo,
                                   const QStringList& escluse) {
    QStringList out;
    if (prima.isEmpty() || dopo.isEmpty())
        return {QStringLiteral("row missing")};
    for (auto it = prima.cbegin(); it != prima.cend(); ++it) {
        if (escluse.contains(it.key(), Qt::CaseInsensitive))
            continue;
        const QString after = dopo.value(it.key(), QStringLiteral("<no column>"));
        if (after != it.value())
            out << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" -> ") + after;
    }
    return out;
}
