#pragma once

#include "common/cancellazioniinviate.h"
#include "common/error.h"

#include <QString>
#include <functional>
#include <optional>

// The deletion of a record from both stores, the one step every deletion
// takes: the back office's part, sent through the memory of sent deletions
// of the record's kind, then the database part, then what follows it. No
// widget: the step returns one outcome and the window shows it
// (mostraCancellazione, forms/esitocancellazione.h).

// The kinds of record a deletion reaches, each with its own memory.
enum class GenereCancellazione {
    Richiesta,            // a technical-assistance request
    Attivita,             // a consulting activity or a hot-line call
    MandatoTecnico,       // a technician's intervention on a request
    MandatoProgrammatore, // a programmer's entry on a work order
    MandatoConsulente,    // a consultant's entry on an activity or a work order
    AnnullamentoOrdine,   // a work order's annulment
};

// The deletions of the kind sent and not finished, kept while the program
// runs: a window or panel that shows the record again finishes its deletion.
CancellazioniInviate& cancellazioniInviate(GenereCancellazione genere);

// A deletion as its service describes it.
struct Cancellazione {
    GenereCancellazione genere = GenereCancellazione::Richiesta;
    QString chiave{}; // the record's key in its kind's memory
    // The record as the log names it ("Mandato 12"); "" logs nothing of its own.
    QString nome{};
    // The back office's part: told whether the deletion was sent before; gives
    // how its command ended.
    std::function<EsitoComando(bool giaInviata)> gestionale{};
    // The database part once the back office has done its own; throws on
    // failure.
    std::function<void()> database{};
    // Instead of database, for a kind whose database part waits in its
    // transaction for the back office: runs the back office's part (given)
    // inside it; false when that part was not done.
    std::function<bool(const std::function<bool()>& gestionale)> databaseAttorno{};
    // What follows the deletion from both stores: "" when done, else what was
    // not done and how to finish it.
    std::function<QString()> seguito{};
    // The line after "Errore Connessione SOCKET" ("MANDATO NON CANCELLATO").
    QString nonCancellato{};
    // Added to a database failure after the back office did its part.
    QString soloGestionale{};
    // Added to a database failure before the back office was told
    // (databaseAttorno only).
    QString rifiutataDalDatabase{};
};

// What a deletion did.
struct EsitoCancellazione {
    // How the back office's part ended (Assente also for a part done before).
    EsitoComando gestionale = EsitoComando::Rifiutato;
    // Gone from both stores.
    bool cancellato = false;
    // The database refused; messaggioDatabase says which store holds the record.
    std::optional<VelmaroError> erroreDatabase;
    QString messaggioDatabase;
    // The back office could not be reached: nonCancellato follows the
    // connection's failure.
    QString nonCancellato;
    // Deleted from both, but what follows it was not done: what to tell.
    QString seguitoMancato;

    bool nelGestionale() const { return gestionaleFatto(gestionale); }
};

// Runs the deletion. Nothing is shown here but what the exchange itself
// shows (a refusal, a lost answer); the rest is the outcome's.
EsitoCancellazione cancella(const Cancellazione& cancellazione);
