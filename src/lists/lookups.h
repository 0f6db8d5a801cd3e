#pragma once

#include "common/scansettings.h"
#include "common/valuerecords.h"
#include "db/masterlists.h"

#include <QString>
#include <optional>

class QComboBox;

// Tariffs, time-sheet reasons, intervention numbers and small lookups. The
// combos filled here carry no item data: each entry begins with its code.
// (The company-600 test is isProgettoDitta600 of db/masterlists.h, the
// tariff with its cost getTipoTariffa there too, the scanner settings
// getScanSettings of common/scansettings.h.)

// The tariffs offered for a project type ("" every tariff that has a type
// list), "<code> =<description>", by their order. No entry is selected. A
// failed query is thrown to the caller, which tells it; the combo is left
// empty.
void loadComboTipiTariffa(QComboBox* combo, const QString& tipologia);
// The last entry whose first character is the code; -1 when none is (and
// for "" or a code of more than one character).
int getIndiceTipoTariffa(const QComboBox* combo, const QString& codice);

// The consultant time sheet's reasons: "F Formazione", "I Installazione" and,
// for a storno operator's workstation (gIdPc), "S Storno"; then selects the
// entry of the code as a user's choice (none for "####", any other code, or
// "S" when it is not offered).
void loadComboCausaliMandato(QComboBox* combo, const QString& codice);
// True when one of gOperatoriStorno works at that workstation.
bool isOperatoreStorno(const QString& idPc);

// The intervention numbers of a request, in the database's order; selects
// (as a user's choice) the entry equal to progressivo, blanks around either
// ignored ("####" selects nothing). A request number that is not a whole
// number of 32 bits lists nothing; a database error is thrown to the caller.
void loadComboProgressivi(QComboBox* combo, const QString& idLumoXL, const QString& progressivo);
