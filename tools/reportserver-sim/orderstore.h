#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace rssim {

// One work order as the report shows it: captions and values in order.
struct OrderReport {
    QString number;
    QString year;
    QList<QPair<QString, QString>> fields;
};

// Reads the order from the database through ODBC (its own small reader).
// Nothing when the order does not exist; throws std::runtime_error with the
// driver's message when the database cannot be read.
std::optional<OrderReport> readOrder(const QString& connectionString, qint64 number);

} // namespace rssim
