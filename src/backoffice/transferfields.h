#pragma once

#include <QString>
#include <QStringList>

// Values typed by users end up inside transfer-file records, whose fields are
// told apart by "|" and whose records end at the line end. A "|", CR or LF
// inside a value would shift every later field, so each of them becomes one
// blank: the record keeps its field count and its line.
QString transferField(const QString& value);

// The fields made safe with transferField, each followed by "|" (the usual
// line 1 of a transfer file).
QString transferRecord(const QStringList& fields);
