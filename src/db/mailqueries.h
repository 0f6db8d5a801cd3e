#pragma once

#include "db/recordset.h"

#include <QString>
#include <QtGlobal>

// The queries of the notification mails, each run on LumoConn; the caller
// reads the first row and closes the set. Failures throw VelmaroError.

// A consulting activity with its project, company, operator (name and
// address), responsible and kind.
QString sqlMailNuovaAttivita(qint32 idProgetto, qint32 idAttivita);
RecordSet selectMailNuovaAttivita(qint32 idProgetto, qint32 idAttivita);

// A work order with its project, company, module and requester (name and address).
QString sqlMailChiusuraLumo03(qint32 idLumo03);
RecordSet selectMailChiusuraLumo03(qint32 idLumo03);

// A work order with its programmer's name, its end-of-programming date, its
// requester's address and its company.
QString sqlMailVariazioneDataFineLumo03(qint32 idLumo03);
RecordSet selectMailVariazioneDataFineLumo03(qint32 idLumo03);
