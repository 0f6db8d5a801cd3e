#pragma once

#include "common/keyedlist.h"
#include "common/masterrecords.h"
#include "common/valuerecords.h"
#include "db/recordset.h"

#include <QString>
#include <QStringList>
#include <optional>

// Loaders of the master lists and the user lookups. Every statement runs on
// DtVelmaroEnv's LumoConn.
//
// Loaders: a row missing a value its record needs, or repeating a code, ends
// the loading and the list read so far is returned (a repeated code or a row
// that cannot be read is logged). A statement that cannot
// be run throws VelmaroError to the caller.

// Active users, filtered by company type ("C", "T", "A", "P"; anything else
// means all) and role ("RC", "CP", "PM", "OA", "RO", "ST", "XP", "OT";
// anything else means none), by name. The testers' list ("OT") starts with
// the pseudo users FAKE_SI and FAKE_NO.
KeyedList<COperatore> loadOperatori(const QString& societa, const QString& ruolo);
// Companies, by code.
KeyedList<CDitta> loadDitte();
// Project types, in the database's order.
KeyedList<CDitta> loadTipologieProgetto();
// Work-order progress states, by sequence.
KeyedList<CDitta> loadAvanzamentiLumo03();
// Documentation kinds still offered, by sequence.
KeyedList<CDocumentazione> loadTipiDocumentazione();

// The users by role into the session's lists (gUtenti, gTecnici, ...): the
// user list is read once and serves the technicians too.
void loadUtentiSessione();
// The companies, project types, progress states and documentation kinds into
// the session's lists.
void loadCataloghiSessione();

// Mode "VERIFICA": the workstation belongs to exactly one user. Mode
// "APERTURAPROGETTI": that user may also open projects. Any other mode gives
// false; a failure is logged and thrown (false is "no right", never "not read").
bool verificaAbilitazionePc(const QString& idPc, const QString& modalita);
// The report name of the workstation's user, as stored (blanks included);
// "" when there is none. A failure is logged and thrown.
QString getNomeReportBrio(const QString& idPc);
// The trimmed name of the user; "" when unknown. A database failure is
// logged and thrown: the name goes into printed reports.
QString getNomeUtente(const QString& codice);
// The user's row; throws when the statement cannot be run.
RecordSet selectUtente(const QString& codice);
// "model - plate" of the user's car from nomiutenti; "" when there is none. A
// failure of the statement is logged and thrown: an entry saved with the empty
// vehicle stores 'PROPRIO'.
QString getDescrizioneMacchina(const QString& codiceUtente);
// The user of that code (selectUtente) as the master lists hold their users
// (operatoreDellaRiga), whether still active or not; nothing when no user
// has that code. Throws when the statement cannot be run or the row cannot be
// read (a user without code or name: 94).
std::optional<COperatore> getOperatoreByCodice(const QString& codice);
// The user of the current row of a nomiutenti statement, every text trimmed
// as the master lists hold it: code, name, company type (SOCIETA; "" when it
// is Null) and workstation (IDPC). Nothing when the row lacks its code or
// name. The one reading of a user's row: the user lists and the lookups of
// one user go through it.
std::optional<COperatore> operatoreDellaRiga(const RecordSet& rs);

// True when the project belongs to the company "600"; false for an empty or
// non-numeric number and an unknown project. A database failure is logged
// and thrown: the answer decides which hours a time sheet may book.
bool isProgettoDitta600(const QString& idProgetto);

// The position of the first user whose code equals codice (list position -
// 1), or -1.
int getIndiceOperatore(const KeyedList<COperatore>& operatori, const QString& codice);

// The tariff with its hourly cost; nothing when there is none. A failure is
// logged and thrown.
std::optional<CTipoTariffa> getTipoTariffa(const QString& codice);
