#pragma once

#include "common/valuerecords.h"
#include "db/recordset.h"

#include <QString>
#include <QVector>
#include <optional>

// Which assistance contract of a customer holds on a day.

// True when the current row (columns dataContratto, dataArchiviazione) is
// valid on the day: from its start through its archive day, both included.
// data: dd/mm/yyyy or six digits ddmmyy; any other text is valid on no day.
bool isContrattoValido(const RecordSet& rigaContratto, const QString& data);

// The rows of the contract that decides, from a contract query ordered newest
// first. data "-1": the rows of the first contract, untested; any other day:
// the rows of the newest contract valid on the day that have an amount
// (normal mode) or the C1 flag (modoC1, one element with SezioneC1 set).
// Nothing for sql "" or a statement without rows to give. A failed query or
// a Null number, start or section in a row taken is thrown to the caller.
std::optional<QVector<CDatiContratto>> getContrattiValidi(const QString& sql, const QString& data,
                                                          bool modoC1);
