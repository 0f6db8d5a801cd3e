#pragma once

#include "backoffice/cancellazione.h"
#include "backoffice/funzione.h"
#include "backoffice/numerorecord.h"

#include <QString>
#include <optional>

// The save of a technical-assistance request, without widgets: the request
// panel reads its boxes into DatiPannelloLumoXL, calls salvaLumoXL with the
// number it keeps for the request being entered, and acts on the outcome.

namespace lumoxl {

// The panel as the save reads it: the boxes' texts as they stand (the long
// texts with the line breaks they were stored with), and the choices of the
// lists as codes.
struct DatiPannelloLumoXL {
    QString idProgetto;   // the workspace's project number, as it holds it
    QString chiave;       // the request key: "", "L" + number, "R" + number
    QString dataApertura; // ddmmyy as typed
    QString dataAssegnata;
    QString dataChiusura;
    bool richiedenteScelto = false;
    QString richiedente; // user code of the chosen responsible, "" when none
    QString tecnico;     // user code of the chosen technician, "" when none
    QString clienteRichiedente;
    QString riferimentoChiamataCliente;
    QString causale;     // the reason's text
    QString conferma;    // the confirmation's text as shown
    QString confermaTag; // the confirmation's key
    bool tariffaScelta = false;
    QString tipoTariffa; // first character of the chosen items, "" when none
    QString fasciaAssegnata;
    bool statoScelto = false;
    QString stato;
    QString importoAlternativo;
    QString forfaitPrevisto;
    QString orePreviste;
    QString descrizione;
    QString descrizioneProdotto;
    QString note;
    // The hidden carriers of a shown request; a stored request's empty one
    // was Null and stays Null in the row (the back office takes zero).
    QString ore;
    QString importoFattura;
    QString costoEsterno;
    QString costoMateriale;
    QString valoreMateriale;
    QString flagSospeso; // as loaded, "" for Null and for a new request
};

// Saves the request with the back-office function cobFunction (Var, or
// Stp to have the back office print it too): the panel's checks, then
// every text against its column, the number (for a new request: the one
// kept in numero, else a new one from the back office, kept there from then
// on), the booking, then the database in one transaction. A request with a
// key "R" + number is new and takes that number when none is kept; one the
// program no longer keeps and the database does not hold (the back office
// took its deletion) is refused before anything is sent, naming it. A
// stored request's sums of its interventions (costs, hours) count each one
// kept as booked in the back office alone once, as booked.
//
// Salvato: in both stores, "CREATO LUMOXL <n>" shown for a new request; the
// panel empties itself and lets numero go. Rifiutato: nothing was sent or
// written (an empty project says nothing; a check has shown its message).
// Fallito: nothing stored, the user has been told; numero keeps the number
// for the retry, which books again under it. SoloGestionale: the back office
// holds the request under numero and the database does not (a stored
// request whose UPDATE found no row included: nothing is told as saved).
//
// A request the back office holds and the database does not take is kept in
// the program's memory of such records (common/registrazionisospese.h, kind
// Richiesta, key its number) with the panel as it was booked
// (DatiPannelloLumoXL), until a save writes it: a new one, or a stored one
// whose row went meanwhile and that the database holds under no project,
// with its key "R" and the number; a stored one's change the database
// refused (also one it holds under another project) as the change, its key
// "L" and the number. The totals count it as booked.
EsitoSalvataggio salvaLumoXL(const DatiPannelloLumoXL& dati, FunzioneGestionale cobFunction,
                             NumeroRecord& numero);
// The request as its save booked it, while the database has not taken it
// (its key "R" with no row, "L" for a stored one's change); none when it is
// not kept.
std::optional<DatiPannelloLumoXL> richiestaSospesa(qint64 idLumoXL);

// Deletes the request (numbers as digits) in the back office, then its row.
// A retry finishes a deletion whose database part failed or whose answer was
// lost, also from the panel showing the request again. Once the back office
// has done its part the request is no longer kept as booked there alone,
// whatever the database then does; a new one kept so has no row, and is
// deleted once the back office has done its part. The panel shows the
// outcome (mostraCancellazione).
EsitoCancellazione cancellaRichiesta(const QString& idProgetto, const QString& idLumoXL);
// The request's deletion was sent and is not finished: the back office may no
// longer know it, and the deletion stays at hand.
bool cancellazioneInviata(const QString& idLumoXL);

} // namespace lumoxl
