#pragma once

#include "backoffice/numerorecord.h"

#include <QList>
#include <QString>
#include <optional>

// The project editor's checks and save, on the values of its window: the
// checks in their order, the columns, the number from the back office, the
// booking, then every database step in one transaction. No widget: the
// window reads its boxes into CampiProgetto, calls salvaProgetto and acts on
// the outcome (clears and closes, or stays open with the user's input).

namespace progetti {

// One row of the economic summary as the save reads it: its key
// ("PROGRAMMAZIONE", "CONSULENZE", ...) and the texts of its sale-price and
// hours cells.
struct RigaRiepilogo {
    QString chiave;
    QString prezzo;
    QString ore;
};

// The fields of the window as the save reads them. A combo without a choice
// gives none; a chosen entry its code.
struct CampiProgetto {
    QString numero;                    // lblIdProgetto: "" for a project never numbered
    bool dataRichiestaAssente = false; // the shown stored project had no request date
    // The window shows the stored project as it read its row: one whose row
    // went since is refused, never inserted again from the boxes.
    bool memorizzato = false;
    std::optional<QString> tipologia;
    std::optional<QString> gestore;
    std::optional<QString> commerciale;
    std::optional<QString> ditta;
    std::optional<QString> stato; // the state's letter
    QString descrizione;
    QString note;
    QString referente;
    QString priorita;
    QString budget; // as typed, not trimmed
    QString dataRichiesta;
    QString dataConsegna;
    QString dataStato;
    QString dataAccettazione;
    QString conferma;           // the linked confirmation's header key (txtConferma's tag)
    QString totaleRiepilogo;    // the summary's "TOTALI" sale price as shown
    QList<RigaRiepilogo> righe; // the summary's rows
};

// True when the summary's total sale price (its text) equals the value the
// back office states for the confirmation of the header key; false also when
// anything else fails. A value the back office did not give is no difference:
// its read's failure is thrown (common/letture.h).
bool controlloTotaliPreventivo(const QString& totale, const QString& conferma);

// Saves the project. kept is the window's number for the record it shows:
// a new project asks the back office for one only when none is kept, and the
// number stays kept after any failure, so a retry books again under it. On
// Salvato the window lets it go. Every failure has been shown when it returns
// unsaved. A project the back office took and the database did not is kept
// (registrazioniSospese, GenereRegistrazione::Progetto) with the values it
// was booked with, its numero set, until a save writes its rows. A stored
// project the window read (memorizzato) whose row is gone and that is not
// kept is refused before anything is sent.
EsitoSalvataggio salvaProgetto(const CampiProgetto& campi, NumeroRecord& kept);

// What the project's save says after a failure, by how far it got (a step
// after it, as the import of its activities, included).
RigheSalvataggio righeProgetto(const QString& progetto);

} // namespace progetti
