#pragma once

#include "common/masterrecords.h"
#include "db/sqlbuilders.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// The workspace's writes to its own tables (attivita, moduli) and the one
// check it makes on the consultant time sheets. Each save runs its database
// steps in one transaction: a failure throws VelmaroError and leaves the
// tables as they were. Ids go bare into the statements and must be whole
// numbers (VelmaroError kErrTypeMismatch otherwise, before any statement runs).

// True when the activity has at least one consultant time sheet
// ("SELECT * FROM mandato_attivita WHERE idProgetto=.. AND idAttivita=..").
bool esistonoMandatiAttivita(const QString& idProgetto, const QString& idAttivita);

// An activity or hot-line call after the back office has taken it: for a new
// one the key row (with hotLine 'X' for a call), then the UPDATE of the
// fields, then the long description and the title, each Null when empty. An
// UPDATE that finds no row of the activity throws kErroreRigaAssente
// (db/rigaattesa.h) and writes nothing.
void salvaAttivita(const AttivitaFields& campi, bool nuova, bool hotLine, const QString& note,
                   const QString& descrizione);

// Deletes the activity's row, then asks inviaAlGestionale (the back office's
// deletion); the deletion stays only when that answers true, otherwise it is
// rolled back. Returns the answer. A database failure throws, and nothing is
// deleted. A row already gone is no failure: the activity is nowhere in the
// database, as the deletion wants it.
bool cancellaAttivita(const QString& idProgetto, const QString& idAttivita,
                      const std::function<bool()>& inviaAlGestionale);

// Replaces the project's modules by these (codiceDitta the code, nomeDitta the
// description), in their order. Codes and descriptions are stored as given.
void salvaModuliProgetto(const QString& idProgetto, const QVector<CDitta>& moduli);

// Deletes these modules of the project.
void cancellaModuliProgetto(const QString& idProgetto, const QStringList& codici);
