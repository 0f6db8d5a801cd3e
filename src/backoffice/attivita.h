#pragma once

#include "backoffice/funzione.h"
#include "common/cancellazioniinviate.h"
#include "common/error.h"

#include <QString>
#include <QStringList>
#include <optional>

// Exchanges of the activities of a project (table attivita) with the back-office
// program TRB372.int. All values are texts as the windows hold them.

// One activity as its transfer file carries it.
struct AttivitaTrasferimento {
    QString progetto;          // project number, digits
    QString attivita;          // activity number, digits
    QString descrizione;       // the title, trimmed
    QString operatore;         // user code
    QString responsabile;      // user code
    QString tipoAttivita;      // A, C, P, S, T; may be empty
    QString dataConsegna;      // dd/mm/yyyy or empty
    QString stato;             // state letter
    QString dataStato;         // dd/mm/yyyy or empty
    QString extraFatturazione; // back-office billing flag: N, S, R; may be empty
    QString tipo;              // "C" consulting, "H" hot line; may be empty
};

// Sends one activity with function Var (store) or Del (delete); true when
// the back office accepted it. Shows the back-office messages itself; a server
// that cannot be reached is silent unless segnalaConnessione is set ("Errore
// Connessione SOCKET", then "ATTIVITA NON AGGIORNATA").
bool inviaAttivita(const AttivitaTrasferimento& attivita, FunzioneGestionale funzione,
                   bool segnalaConnessione = false);
// The same with the twelve arguments in their usual order.
bool inviaAttivita(const QString& progetto, const QString& attivita, const QString& descrizione,
                   const QString& operatore, const QString& responsabile, const QString& tipoAttivita,
                   const QString& dataConsegna, const QString& stato, const QString& dataStato,
                   const QString& extraFatturazione, const QString& tipo, FunzioneGestionale funzione);
// Deletes the activity (Del with its record): how the command ended. The
// back office takes the deletion of an activity it no longer holds as done.
// An unreachable server shows nothing: the caller tells it.
EsitoComando cancellaAttivitaGestionale(const AttivitaTrasferimento& attivita);

// Sums the planned forfait amounts and hours of every activity of the project
// and sends the two totals ("FORF"); true when the back office accepted them.
// The activities kept as booked in the back office alone count with the
// figures their saves kept (common/registrazionisospese.h). Shows the
// back-office messages itself; a server that cannot be reached is silent
// unless segnalaConnessione is set ("Errore Connessione SOCKET", then
// "FORFAIT ATTIVITA NON AGGIORNATO").
bool inviaForfaitAttivita(const QString& progetto, bool segnalaConnessione = false);

// Sends the activity's new operator, state and state date ("VARS"); every
// failure is told, an unreachable server too ("Errore Connessione SOCKET",
// "ATTIVITA NON AGGIORNATA").
bool inviaStatoAttivita(const QString& progetto, const QString& attivita, const QString& operatore,
                        const QString& stato, const QString& dataStato);

// How an activity's new state went into the two stores.
struct EsitoStatoAttivita {
    bool inviato = false; // the back office took it
    bool scritto = false; // table attivita holds it as well
    // Why table attivita did not take it, once the back office had.
    std::optional<VelmaroError> errore;
};

// The activity's new operator, state and state date into both stores: sent
// to the back office (inviaStatoAttivita: every failure of the command told,
// an unreachable server too), then, once it took them, logged ("Aggiorna
// stato attivita <a> Stato=<s>") and written into table attivita. True when
// both were updated; false at once, with nothing done, for a zero project or
// activity number or an empty state. A database failure (the state sent and
// not written) is told here, or, when esito is given, put there for the
// caller to tell with what it has done; esito always says how far it got.
bool aggiornaStatoAttivita(const QString& progetto, const QString& attivita, const QString& operatore,
                           const QString& stato, const QString& dataStato,
                           EsitoStatoAttivita* esito = nullptr);

// The activity records the back office holds for the project ("KORVEN"), each
// the text after "@ATTIVITA|" ("|"-separated fields in the order of the
// activity transfer file). A read that fails throws (common/letture.h): a
// server out of reach, or, after its message, a failed run, a project that is
// not a number or a line of another kind (kErroreGiaSegnalato).
QStringList leggiAttivitaGestionale(const QString& progetto);
