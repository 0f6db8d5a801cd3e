#pragma once

#include "backoffice/attivita.h"
#include "backoffice/cancellazione.h"
#include "backoffice/numerorecord.h"
#include "common/error.h"
#include "db/sqlbuilders.h"

#include <QString>
#include <optional>

// The save of a consulting activity or a hot-line call: one service for both
// kinds, on the values the panel read from its boxes. No widget: the panel
// reads its boxes into CampiAttivita, calls salvaAttivitaPanel and acts on the
// outcome (the creation mail, the call's time sheet, clearing or keeping the
// panel). Messages go through the message seam.

namespace workspace {

enum class GenereAttivita { Consulenza, HotLine };

// How the panel's save was asked for and how a silent one ended: an
// interactive save clears the panel; a silent one (a caller that goes on
// with the record) leaves it as it is and ends Continue once saved.
enum class StatusElab { Interattivo, Silent, Continue };

// The panel's boxes as texts, as the user left them. A combo without a choice
// gives "".
struct CampiAttivita {
    GenereAttivita genere = GenereAttivita::Consulenza;
    QString idProgetto; // txtIdprogetto
    QString idAttivita; // the number box: "" for a new record
    QString titolo;
    QString note;              // the long description
    QString tipo;              // chosen type ("Consulenza" ...)
    QString dataStato;         // ddmmyy
    QString dataAssegnata;     // ddmmyy or ""
    QString dataConsegna;      // ddmmyy
    QString stato;             // chosen state ("A Aperto", "C Chiuso")
    QString extraFatturazione; // chosen billing mode ("G =Garanzia" ...)
    QString orePreviste;
    QString forfaitPrevisto;
    QString operatore;    // code of the chosen operator
    QString responsabile; // code of the chosen responsible
    QString fascia;       // chosen time slot ("Mattino", "Pomeriggio")
    // Hot line only.
    QString dataMandatino; // ddmmyy, as typed
    QString durataDigitata;
    QString cronometro = QStringLiteral("00:00:00");
    // A box that could not be read: the save shows it and stops.
    std::optional<VelmaroError> erroreLettura;
    // An interactive save: a call with a duration books its time entry
    // right after it, so that entry's checks run with the call's.
    bool conMandato = false;
    // The call's last time entry may be booked already (its answer was lost):
    // another one only after the user's yes.
    bool mandatoIncerto = false;
    // The consulting titles are picked from their list (the search beside
    // the number is hidden): a kept activity is shown again from there.
    bool titoliScelti = false;
};

// The values of a save, as codes.
struct ValoriAttivita {
    QString note;              // trimmed
    QString titolo;            // trimmed
    QString tipo;              // A, C, P, S, T or ""
    QString dataConsegna;      // dd/mm/yyyy or ""
    QString dataStato;         // dd/mm/yyyy or ""
    QString dataAssegnata;     // dd/mm/yyyy or ""
    QString operatore;         // user code or ""
    QString responsabile;      // user code or ""
    QString stato;             // A, C or ""
    QString extraFatturazione; // G, F, P, R or ""
    QString flagFatturazione;  // the back office's flag: N, S, R or ""
    QString orePreviste;       // "00.00" form, billing mode P only
    QString forfaitPrevisto;   // "000000000.00" form, billing mode P only
    QString fascia;            // M, P or ""
};

// What a save did.
struct EsitoAttivita {
    EsitoSalvataggio esito;
    bool nuova = false; // the record had no number in the panel
    QString progetto;   // p
    QString attivita;   // a: the record's number once it has one
    ValoriAttivita valori;
    // Hot line: the call's duration as hh:mm ("00:00" when none) and as
    // decimal hours ("" when none).
    QString durataDisplay = QStringLiteral("00:00");
    QString durataDecimalizzata;
    // Hot line: the caller books the call's time entry now (conMandato, a
    // duration, and the user's yes when it was asked).
    bool prenotaMandato = false;
};

// What the activity's save says after a failure, by how far it got: the
// back office alone holds it (named, with how the panel finishes it), or
// both stores do and a later step failed.
// A new activity (nuova) is named with the route that shows it again after
// the window was left: the search beside the panel's number, or the title
// picker where the titles are picked (titoliScelti), by its title.
RigheSalvataggio righeAttivita(const QString& progetto, const QString& attivita,
                               GenereAttivita genere = GenereAttivita::Consulenza, bool nuova = true,
                               bool titoliScelti = false, const QString& titolo = {});

// An activity as its save booked it in the back office when the database did
// not take it (common/registrazionisospese.h, kind Attivita, key
// "project/number"): the panel's boxes, with the number. A new one has no
// row; a change of a stored one (nelDatabase) leaves its older row there,
// and its save writes that row as a change.
struct AttivitaSospesa {
    CampiAttivita campi;
    bool nelDatabase = false;
};
// The key of an activity in the program's memory of such records.
QString chiaveAttivita(const QString& progetto, const QString& attivita);
// The numbers of the project's activities of the kind kept so, in the order
// they were kept.
QList<qint32> attivitaSospese(const QString& progetto, GenereAttivita genere);

// Saves the record (deletions go through eliminaAttivita): the kind's
// checks, the texts against their columns, the number (the kept one, else a
// new one from the back office, kept from then on; a number shown that the
// program does not keep and the database does not hold is refused, naming
// the record, before anything is sent), the booking, the database steps in
// one transaction, the closing log line, the forfait totals of a consulting
// activity (with those of the activities kept as booked) and the creation
// message of a new record. A hot-line call that books its time entry
// afterwards has that entry's checks run with its own, before anything is
// sent. A record the back office took and the database did not is kept as
// booked (AttivitaSospesa), a stored one's as its change, until a save writes
// its row: inserted for a new one, updated for a change. A change whose row
// went meanwhile (its UPDATE found none) is kept as one with no row, whose
// save inserts it. A project that is
// not loaded ends it with nothing shown (Rifiutato, no message). Every
// failure has been shown. The caller lets `numero` go once the record is
// saved.
EsitoAttivita salvaAttivitaPanel(const CampiAttivita& campi, FunzioneGestionale cobFunction,
                                 NumeroRecord& numero);

// Deletes the record shown: its row, kept only once the back office has
// deleted it too (a consulting activity's forfait totals sent in between). A
// retry finishes a deletion either store refused, also after the record is
// shown again. Once the back office has done its part the record is no
// longer kept as booked there alone, whatever the database then does.
// Nothing is sent without a loaded project; a box that could not be read is
// shown and stops it. The panel shows the outcome (mostraCancellazione).
EsitoCancellazione eliminaAttivita(const CampiAttivita& campi);

// The record the back office receives; tipo "C" consulting, "H" hot line.
AttivitaTrasferimento trasferimento(const QString& progetto, const QString& attivita, const ValoriAttivita& v,
                                    const QString& tipo);
// The columns the UPDATE writes.
AttivitaFields campiAttivita(const QString& progetto, const QString& attivita, const ValoriAttivita& v);

// Planned hours as decimal hours: a time typed as h:mm is hours and minutes
// (7:30 is 7.50); any other text is returned as it is.
QString orePrevisteDecimali(const QString& ore);
// Billing mode P needs either planned hours or a flat amount, not both (the
// hours as decimal hours, both as read from their boxes).
bool previsioneValida(double ore, double forfait);

} // namespace workspace
