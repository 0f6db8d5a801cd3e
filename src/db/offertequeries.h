#pragma once

#include "db/reportdatasets.h"

#include <QStringList>
#include <optional>

// The dataset of the offer print: the chosen work orders with their company,
// requester and programmer. numeri are the order numbers as the offers list
// shows them (five digits, leading zeros kept); they go into the statement's
// IN list bare, so each must be wholly digits: for an empty list or any other
// text there is no statement.
//
// Orders whose requester or programmer is not among the users are kept, with
// empty names: a ticked order never drops out of the customer's offer.
std::optional<QString> sqlStampaOfferte(const QStringList& numeri);

// The same statement as a report dataset (no bound values).
std::optional<ReportQuery> queryStampaOfferte(const QStringList& numeri);
