#pragma once

#include "reportserver-sim/orderstore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace rssim {

// The order's page as the report renders it (UTF-8), with one <title> and
// one </head>; an order not found gives the report's frame with a notice.
QByteArray orderPage(const std::optional<OrderReport>& order, const QString& number, const QString& year);
// The page a failing report answers: "<title>Error <status></title>".
QByteArray errorPage(int status, const QString& detail);
// The same page without a title.
QByteArray pageWithoutTitle(const QString& number, const QString& year);
// A folder listing: links to each entry under the folder's address.
QByteArray folderListing(const QString& address, const QStringList& folders, const QStringList& files);

} // namespace rssim
