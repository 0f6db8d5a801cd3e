#pragma once

#include "db/recordset.h"

#include <QString>

// How the loaders turn database values into cell texts.

// A date in the workstation's short-date form; "" for null or a non-date.
QString listDateText(const Field& field);
// The value trimmed; "" for null.
QString listTrimmedText(const Field& field);
// The number with at least n digits (Format "00000" for n = 5): 42 gives 00042.
QString zeroPadded(qint64 number, int digits);
// The position of a result column, found once per fill; throws VelmaroError
// when the result has no such column.
int fieldColumn(const RecordSet& rs, const QString& name);
