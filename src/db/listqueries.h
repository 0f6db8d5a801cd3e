#pragma once

#include "db/recordset.h"

#include <QString>
#include <optional>

// Statements of the shared list loaders, combo fillers and small lookups.
//
// Text values go in with the MySQL escaping of sqlQuoteString; values inside a
// LIKE pattern also have "%" and "_" escaped, so they match only themselves.
// Values that go in bare (ids, numbers) must be whole numbers with an optional
// minus: a builder given anything else returns nothing, and the caller runs
// no statement.

// The inside of a LIKE literal that matches the text itself: "\", "%" and "_"
// escaped for LIKE, then the whole escaped as a string literal.
QString sqlEscapeLike(const QString& text);
// The id trimmed when it is wholly a whole number with an optional minus;
// nothing otherwise.
std::optional<QString> sqlBareId(const QString& id);

// --- Project list and combo ---

// Projects joined to their type, by company code, type code and newest first;
// "" for a code means no filter on it.
QString sqlListaProgetti(const QString& ditta, const QString& stato, const QString& tipologia);
// Every project with its company name, by company name and number.
QString sqlComboProgetti();

// --- Offers ---

// Work orders billed to the customer (destination C or F). ditta "" or "000"
// means all companies; statoOfferta "DAOFFRIRE", "OFFERTI", "TUTTI" or any
// other text (no state condition); idLumo03 "" or one order number (then the
// state is not looked at).
std::optional<QString> sqlListaOfferte(const QString& ditta, const QString& statoOfferta,
                                       const QString& idLumo03);

// --- Per-project selection lists ---

std::optional<QString> sqlLumo03Progetto(const QString& idProgetto);
std::optional<QString> sqlLumoXLProgetto(const QString& idProgetto);
// hotLine "N" consulting activities, "Y" hot-line calls, anything else both;
// the project number must also fit 32 bits.
std::optional<QString> sqlAttivitaProgetto(const QString& idProgetto, const QString& hotLine);

// --- Contracts ---

// The rows of one section (A1, A2, B1, B2) of the company's assistance
// contracts, newest contract first.
QString sqlSezioneContratto(const QString& ditta, const QString& sezione);
// The company's assistance contracts with their C1 flag, newest first.
QString sqlContrattiC1(const QString& ditta);

// --- Tariffs and small lookups ---

// Tariffs offered for a project type ("" every tariff with a type list), by order.
QString sqlTipiTariffa(const QString& tipologia);
QString sqlTipoTariffa(const QString& codice);
QString sqlDescrizioneAvanzamentoLumo03(const QString& codice);
QString sqlNomeDitta(const QString& codice);
// Preset activity titles: hot-line ones or consulting ones.
QString sqlTitoliAttivita(bool hotLine);

// --- Hours and time sheets ---

// Hours per operator on one activity, by operator code.
std::optional<QString> sqlOreOperatoriAttivita(const QString& idProgetto, const QString& idAttivita);
// Hours per operator on one work order, by operator code.
std::optional<QString> sqlOreOperatoriLumo03(const QString& idLumo03);
// The operator's activity time sheets, newest number first; an id that is
// empty or not above 0 sets no condition.
std::optional<QString> sqlMandatiAttivitaOperatore(const QString& idProgetto, const QString& idAttivita,
                                                   const QString& operatore);
// The programmer's work-order time sheets (year 0), newest number first; an
// order id that is empty or not above 0 sets no condition.
std::optional<QString> sqlMandatiLumo03Operatore(const QString& operatore, const QString& idLumo03);

// Runs a statement made by one of the builders above on LumoConn and returns
// its rows (none for a statement that yields no result set); throws
// VelmaroError when it cannot be run.
RecordSet openListQuery(const QString& sql);
// The same, telling a statement that yields no result set apart: nothing then.
std::optional<RecordSet> executeListQuery(const QString& sql);
