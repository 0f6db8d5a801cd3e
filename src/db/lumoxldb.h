#pragma once

#include "db/sqlbuilders.h"

#include <QString>
#include <optional>

// The workspace's writes to the requests (lumoxl) and the lookups its request
// panel makes. Ids go bare into the statements and must be whole numbers
// (VelmaroError kErrTypeMismatch otherwise, before any statement runs).

// The rows of one section (A1, A2, B1, B2) of the company's assistance
// contracts, newest contract first, as the request save checks a section.
QString sqlSezioneContrattoValida(const QString& ditta, const QString& sezione);

// A request after the back office has taken it, in one transaction: for a new
// one the key row, then the UPDATE of the fields, then the notes, the
// description and the hardware description, each Null when empty. A failure
// throws VelmaroError and leaves the table as it was; so does an UPDATE that
// finds no row of the request under its project (kErroreRigaAssente,
// db/rigaattesa.h).
void scriviLumoXL(const LumoXLFields& campi, bool nuova, const QString& note, const QString& descrizione,
                  const QString& descrizioneProdotto);

// The number of technician interventions of the request
// ("SELECT * FROM mandato_lumoxl WHERE Serie='X' AND idLumoXL=..").
int contaInterventiLumoXL(const QString& idLumoXL);

// True when the table holds a request under the number.
bool esisteLumoXL(const QString& idLumoXL);

// The project of the request in the database, whatever project it is under;
// none when no row holds it.
std::optional<QString> progettoLumoXL(const QString& idLumoXL);

// Deletes the request's row (its interventions stay). A DELETE that finds no
// row under the project is done when the request is nowhere in the table;
// one still there under another project throws kErroreRigaAssente naming it
// ("La richiesta 501 è nel database sotto il progetto 2403.").
void cancellaLumoXL(const QString& idProgetto, const QString& idLumoXL);
