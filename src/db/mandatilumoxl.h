#pragma once

#include "db/cifresospese.h"
#include "db/sqlbuilders.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// Statements of the technician interventions (table mandato_lumoxl) beyond
// the builders: the sums of a request's other interventions, and the save and
// the deletion of one intervention, each as one unit.
//
// Numbers go into the statements bare and must be wholly whole numbers;
// anything else throws VelmaroError(kErrTypeMismatch) before a statement
// runs. Database failures reach the caller.

// The sums of the interventions of a request other than escluso (-1: every
// one): the stored ones, through GETSUMSMANDATI, and those kept as booked in
// the back office alone (common/registrazionisospese.h) counted once, with
// their booked figures, in place of their database rows (the older values
// of a change). righe tells whether any intervention counted; a Null sum
// adds nothing.
struct SommeInterventiLumoXL {
    bool righe = false;
    double costoEsterno = 0;
    double costoMateriale = 0;
    double valoreMateriale = 0;
    double ore = 0;
};
SommeInterventiLumoXL sommeAltriInterventiConSospesi(qint32 idLumoXL, qint32 escluso);

// The sums of the request's interventions other than escluso as the caller
// read them from the database, corrected in the same way: with none kept, as
// given, and no statement runs.
SommeCorrette interventiCorretti(qint32 idLumoXL, qint32 escluso, const CifreRegistrazione& somme);

// "INSERT INTO mandato_lumoxl (Serie,idLumoXl,progressivo) VALUES ('X',<request>,<number>)".
QString sqlInsertMandatoLumoXL(const QString& idLumoXL, const QString& progressivo);

// Writes an intervention after the back office has booked it, in one
// transaction: the key row of a new one (a number another workstation took
// meanwhile is refused by the key), the intervention and the request's
// closing data, note and description. A silent reopening (mode Silent,
// no state) also clears the request's closing date. The request is written
// under the project it is stored under (another program may have moved
// it); the given one when it is nowhere. On failure nothing stays written.
void registraInterventoLumoXL(bool nuovo, const MandatoLumoXLFields& intervento,
                              const ChiusuraLumoXLFields& chiusura, const QString& note,
                              const QString& descrizione);

// Deletes an intervention after the back office has, in one transaction:
// the row, the request reopened with the totals of its remaining
// interventions (those kept as booked in the back office alone counted once,
// with what was booked), and its amount to invoice Null; the request where
// it is stored, as for the save. Without conRiga (one the database never
// held) no row is deleted: the request alone. Nowhere in the database, the
// intervention is deleted already; still there under another series, it
// throws kErroreRigaAssente. contato, when given, is told whether the
// request's stored totals count the intervention (they equal the totals of
// the others plus its own, the intervention being still kept), read before
// the first write; none when they could not be read.
void eliminaInterventoLumoXL(const QString& idProgetto, const QString& idLumoXL, const QString& progressivo,
                             bool conRiga = true, std::optional<bool>* contato = nullptr);
