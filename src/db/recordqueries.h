#pragma once

#include "db/recordset.h"

#include <QString>
#include <QtGlobal>

// Record queries: each runs its SELECT on LumoConn and returns the result
// set for the caller to read and close; a statement that cannot be run
// throws to the caller.
RecordSet selectProgetto(qint32 idProgetto);
// tipo "H": hot-line calls only, "A": consulting activities only, anything
// else (callers pass "ALL"): either.
RecordSet selectAttivita(qint32 idProgetto, qint32 idAttivita, const QString& tipo);
RecordSet selectModuliProgetto(qint32 idProgetto);
RecordSet selectAttivitaProgetto(qint32 idProgetto);
// Note the order: request first, project last (callers that pass false pass -1).
RecordSet selectLumoXL(qint32 idProgetto, qint32 idLumoXL, bool conProgetto);
RecordSet selectLumo03(qint32 idProgetto, qint32 idLumo03, bool conProgetto);
RecordSet selectLumoXLById(qint32 idLumoXL);
RecordSet selectProgressiviMandatoLumoXL(qint32 idLumoXL);
RecordSet selectMandatoLumoXL(qint32 idLumoXL, qint32 progressivo);
RecordSet selectMandatoLumo03(const QString& operatore, qint32 anno, qint32 mandato);
// The activities of a project whose description equals the given text
// (named command FINDATTIVITABYPRGANDDESCR).
RecordSet findAttivitaByDescrizione(qint32 idProgetto, const QString& descrizione);

// Lookups: one value, with a fixed default when there is no answer.

// Highest queue position among the programmer's orders in that state; 9999
// when there is none. Logs the statement and the result; a failure is
// logged and thrown.
qint16 getMaxPrioritaOperatore(const QString& programmatore, const QString& stato);
// Highest intervention number of the request + 1; 1 when it has none. A
// failure is logged and thrown.
qint32 getNuovoProgressivoMandatoLumoXL(qint32 idLumoXL);
// The project of the work order; -1 unless exactly one project holds it (no
// such order, or the number under two projects). A failure is logged and
// thrown.
qint32 getIdProgettoDaLumo03(qint32 idLumo03);
// "" when an id is empty or does not begin with a number above 0 (no
// statement runs), or when there is not exactly one row or the value is
// null. An id that passes that guard but is not wholly a number throws
// VelmaroError(kErrTypeMismatch); database failures reach the caller too.
QString getTipologiaProgetto(const QString& idProgetto);
QString getStatoAttivita(const QString& idProgetto, const QString& idAttivita);
// The state date as the workstation shows dates, with the time after a blank
// when it is not midnight.
QString getDataStatoAttivita(const QString& idProgetto, const QString& idAttivita);
// True when the company already has a project of type "D"; failures reach the caller.
bool esisteProgettoDittaTipoD(const QString& ditta);
