#pragma once

#include "backoffice/cancellazione.h"
#include "backoffice/funzione.h"
#include "backoffice/numerorecord.h"
#include "backoffice/ordini.h"
#include "common/masterrecords.h"
#include "workorders/lumo03records.h"
#include "workorders/lumo03rules.h"

#include <QString>
#include <functional>
#include <optional>

// The save and the annulment of a work order, on the values the order panel
// read from its boxes: the checks, what the columns can hold, the number, the
// back office, then every database row of the order in one transaction, then
// the project's totals, the documentation, the order page and the mail. No
// widget: the panel reads its boxes into CampiLumo03 or CampiAnnullamento,
// calls the service and acts on the outcome.

namespace salvalumo03 {

// How far a save got: Completato once the order is saved and its page
// published; the panel's "clear after saving" waits for it.
enum class StatoElaborazione { NonCompletato, Completato };

// What the save takes from the neighbouring areas; the panel passes its own.
struct Vicini {
    // The date of the last invoicing run, dd/mm/yyyy; throws when it cannot
    // be read.
    std::function<QString()> leggiDataFatturazione;
    // Publishes the order's page (nonAprire: do not open it); true when published.
    std::function<bool(bool nonAprire, const QString& numero, const QString& anno, const QString& note,
                       const QString& documentazione)>
        pubblicaOrdineLavoro;
    // Mails the requester about a closed or annulled order.
    std::function<void(const QString& numero)> inviaMailChiusuraLumo03;
};

// The order as the panel shows it. The checks' values (the dates and texts
// as typed, the selections, the order key, the documentation text) are in
// `valori`; the rest is what only the save reads.
struct CampiLumo03 {
    Lumo03Values valori;
    QString idProgetto; // txtIdprogetto as typed
    QString note;       // the boxes as typed; the save trims them
    QString descrizione;
    QString referente; // the referent as stored: with "/" + the programmer for the hot line
    QString codiceModulo, codiceReparto, codiceFascia; // the selections' codes, "" for none
    std::optional<COperatore> richiedente;
    // The order's programmer as the save determines it: the one chosen, else
    // (a new or proposed order) the requester when a programmer.
    std::optional<COperatore> programmatore;
    std::optional<COperatore> tester;
    QString oldStatoAvanzamento;
    CPrerequisitiLumo03 prerequisiti;
    CIstruzioniSpedizioneLumo03 istruzioni;
};

struct EsitoLumo03 : EsitoSalvataggio {
    // The order's row was inserted: the panel shows the number and takes
    // the key "L" + numero, whatever happened after.
    bool inserito = false;
    // Completato when the order was saved and its page published.
    StatoElaborazione statusElab = StatoElaborazione::NonCompletato;
    // The documentation text as the save stored and sent it (carriage
    // returns removed once sent); the panel keeps it.
    QString testoDocumentazioneODL;
};

// Saves the order with the back-office function cobFunction (Var). A new
// order (empty key) books under the number kept in `numero`, asking the back
// office for one only when none is kept; the number stays kept after every
// failure, so that a retry books the same order again (the back office takes
// it as an update) and never a second one. Every failure has been shown when
// it returns unsaved. An order the back office took and the database did not
// is kept as booked (registrazioniSospese): a new one, or a stored one whose
// row went meanwhile, under the key "R" (its row to be inserted), a change of
// a stored one under "L".
EsitoLumo03 salva(const CampiLumo03& campi, NumeroRecord& numero, const Vicini& vicini,
                  FunzioneGestionale cobFunction = FunzioneGestionale::Var);

// The annulment as the panel reads it.
struct CampiAnnullamento {
    QString idProgetto;                      // txtIdprogetto as typed
    QString numero;                          // txtIDManualeLumo03 as typed: below 1, nothing
    QString chiaveOrdine;                    // "L" + number for a stored order: the order annulled
    std::optional<COperatore> programmatore; // as the save determines it
    QString dataChiusura;                    // txtDataChiusuraLumo03 (ddmmyy); empty takes today
};

struct EsitoAnnullamento : EsitoSalvataggio {
    // The closing date the empty box took (ddmmyy): the panel shows it.
    std::optional<QString> dataChiusura;
    // The annulment is stored in both and the page published: the panel is
    // left as for a new order.
    bool pulisci = false;
    // The annulment's own outcome, for the panel to show
    // (mostraCancellazione).
    EsitoCancellazione cancellazione;
};

// Annuls the stored order: the back office first, then its state and its
// history row in one transaction, then the page and the mail. An order the
// database does not hold as the back office does (proposed by it, or kept by
// the program) is refused before anything is sent, naming the way to finish
// it first, unless the back office annulled a proposed one already. After
// the database refused or the answer was lost, a retry finishes it (also
// once the order is shown again); the back office is not asked again once it
// has confirmed. An order another program removed from the database
// meanwhile is annulled once the back office has done its part: no history
// row, page or mail, the panel left as for a new order. The history row
// names the order's programmer as stored. The checks before it show their
// own messages.
EsitoAnnullamento annulla(const CampiAnnullamento& campi, const Vicini& vicini);

} // namespace salvalumo03
