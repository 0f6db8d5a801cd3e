#pragma once

#include "backoffice/funzione.h"

#include <QString>
#include <QStringList>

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

// Sums the planned forfait amounts and hours of every activity of the project
// and sends the two totals ("FORF"); true when the back office accepted them.
bool inviaForfaitAttivita(const QString& progetto);

// Sends the activity's new operator, state and state date ("VARS").
bool inviaStatoAttivita(const QString& progetto, const QString& attivita, const QString& operatore,
                        const QString& stato, const QString& dataStato);

// inviaStatoAttivita, then the same three values written into table attivita;
// true when both were updated. False at once for a zero project or activity
// number or an empty state.
bool aggiornaStatoAttivita(const QString& progetto, const QString& attivita, const QString& operatore,
                           const QString& stato, const QString& dataStato);

// The activity records the back office holds for the project ("KORVEN"), each
// the text after "@ATTIVITA|" ("|"-separated fields in the order of the
// activity transfer file); empty on any failure.
QStringList leggiAttivitaGestionale(const QString& progetto);
// The same for a caller that must tell a failure: it throws the read's failure
// (common/letture.h) instead of giving no records.
QStringList attivitaGestionale(const QString& progetto);
