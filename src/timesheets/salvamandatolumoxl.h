#pragma once

#include "backoffice/cancellazione.h"
#include "backoffice/numerorecord.h"
#include "common/error.h"
#include "db/modointervento.h"
#include "timesheets/timesheetsupport.h"

#include <QList>
#include <QString>
#include <optional>

// The technician time sheet's rules and saves on the values of its window:
// the totals and the computed amount, validation, numbering, the booking
// with the back office first and then the database, and the deletion. No
// widget: the window reads its fields into CampiIntervento and acts on the
// outcome (empties itself, closes, or puts a corrected amount in its box).

namespace mandatolumoxl {

// The window's mode (its tag).
inline const QString kModoMenu = QString();
inline const QString kModoExt = QStringLiteral("EXT");
using ::kModoSilent;

// The fields of the window as the rules read them. A list without a choice
// gives "".
struct CampiIntervento {
    QString modo;
    QString idLumoXL;    // txtIdLumoXL
    QString idProgetto;  // its tag: the loaded request's project
    QString progressivo; // the chosen intervention; "" for a new one
    QString dataMandato; // ddmmyy
    QString operatore;   // code of the chosen technician
    QString ore;
    QString descrizione;
    QString note;
    QString costoEsterno;
    QString costoMateriale;
    QString costoSostituzioni;
    QString flagSospeso; // text of the chosen item ("S Sospesa", "N Chiusa")
    QString partenza;    // "NORVADELI", "CASA" or the company code
    QString mezzo;
    QString kmIniziali;
    QString kmFinali;
    QString causaleContratto; // txtCausaleContrattoLumoXL
    QString tipoTariffa;      // text of the chosen item ("S Standard")
    QString importoAlternativo;
    QString dirittoChiamata; // "S", "N"
    QString importoDaFatturare;
    // The totals boxes as shown; the save books the totals it sums itself.
    QString totaleOre;
    QString totaleCostoEsterno;
    QString totaleCostoMateriale;
    QString totaleCostoSostituzioni;
    QString prezzoCNF;      // the request's confirmation price, "000000000.00"
    QString dataNuovoStato; // ddmmyy, silent bookings only
    // What was booked for an intervention kept as booked in the back office
    // alone: whether the database holds its older row (a kept change) or
    // never held it (kept as new). Not read from the window.
    bool rigaNelDatabase = false;
};

// A price from the back office: "," or "." as decimal separator (150,50 and
// 150.50 are both 150.5); no number reads 0.
double leggiPrezzo(const QString& testo);

// The number as a box shows it: a point, no trailing zeros (150.5, 150).
QString numeroSemplice(double value);

// What the totals boxes and the computed amount show.
struct Totali {
    QString ore;
    QString costoEsterno;
    QString costoMateriale;
    QString costoSostituzioni;
    QString importoCalcolato; // "" when the tariff's cost could not be read
    // The tariff whose cost could not be read ("la tariffa S") and why, for
    // the window to tell; the computed amount is then no figure.
    QString tariffaNonLetta;
    std::optional<VelmaroError> erroreTariffa;
};
// The request's other interventions (all of them for a new one; one kept as
// booked in the back office alone counts with what was booked) plus the
// boxes, and the amount the request comes to: the confirmation price when
// there is one, otherwise by the tariff plus the costs (a flat amount
// alone). A sum that cannot be read throws VelmaroError for the window to
// tell; it never counts as no other intervention. A tariff whose cost cannot
// be read leaves the amount blank, with the failure in the totals; without
// conImporto the cost is not read and the amount is blank.
Totali leggiTotali(const CampiIntervento& campi, bool conImporto = true);

// Checks the fields in their order and shows the first failure's message
// (title "ATTENZIONE"); the contract question and the distance check may
// ask. When the amount to invoice must be the confirmation price,
// importoCorretto receives it for the box.
bool verifyFieldsMandato(const CampiIntervento& campi, std::optional<QString>* importoCorretto = nullptr);

// How far the save got (numero: the intervention's number once booked).
struct EsitoIntervento : EsitoSalvataggio {
    std::optional<QString> importoDaFatturare; // the amount the box must show
};

// The texts of the intervention against their columns; shows the message of
// the first that does not fit and returns false.
bool verificaColonneMandato(const CampiIntervento& campi);

// The save: nothing without a loaded request; validation; the number (the
// next of the request for a new one, past any the back office alone holds,
// kept in numeroTenuto so a retry books under it again; one that cannot be
// read is told and nothing is stored); the request's totals (a failed read,
// the tariff's cost among them, stops the save); the booking ("MANDATOS" in
// mode kModoSilent); then the database in one transaction. Every failure has
// been shown when it returns unsaved.
//
// An intervention the back office took and the database did not is kept in
// registrazioniSospese() (GenereRegistrazione::MandatoTecnico, key
// "<request>/<number>", the values booked) and told with its request, its
// number and how to finish it; a change of a stored one is kept as a change.
// A save under a number whose row the database lacks writes the row when the
// intervention is kept so; otherwise it is refused before anything is booked.
// The request's totals count every kept intervention once, as booked.
EsitoIntervento executeAggiornaMandato(const CampiIntervento& campi, NumeroRecord& numeroTenuto);

// "<request>/<number>" of an intervention as the store keeps it; "" when
// either is not a number.
QString chiaveIntervento(const QString& idLumoXL, const QString& progressivo);
// The numbers of the request's interventions the back office alone holds,
// in order.
QList<qint32> interventiSospesi(qint32 richiesta);
// What was booked for such an intervention (its number in progressivo).
std::optional<CampiIntervento> interventoSospeso(qint32 richiesta, qint32 progressivo);

// The deletion of an intervention after the confirmation: the back office,
// then the database (the request reopened with the totals of the remaining
// interventions); once the back office has done its part the intervention is
// no longer kept, whatever the database does. When the database refuses, or the back
// office's answer is lost, a retry finishes it (also from a window opened again). The window shows the
// outcome (mostraCancellazione); nothing asked or refused gives an outcome with nothing to show.
// One kept as new has no row to delete: gone from the back office, it is gone
// from both stores, and the request's reopening follows it; when that is
// refused and the request's stored totals count it, the outcome says so and
// that they are corrected by the next save of one of its interventions
// (that they may count it, when they could not be read).
EsitoCancellazione executeCancellaMandato(const QString& idProgetto, const QString& idLumoXL,
                                          const QString& progressivo);

} // namespace mandatolumoxl
