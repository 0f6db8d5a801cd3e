#pragma once

#include "backoffice/cancellazione.h"
#include "backoffice/numerorecord.h"
#include "db/mandatiattivita.h"
#include "orders/mandatochiamata.h"

#include <QString>
#include <optional>

// The consultant time sheet's rules and saves, on the values of its window:
// validation, numbering, the booking with the back office first and then the
// database, and the activity's state. No widget: the window reads its fields
// into CampiMandato, and acts on the outcome (reset, reload or close).

namespace mandatoattivita {

// The window's mode (its tag).
inline const QString kModoMenu = QString();
inline const QString kModoExt = QStringLiteral("EXT");
inline const QString kModoExtAtt = QStringLiteral("EXTATT");

// The fields of the window as the save reads them. A combo without a choice
// gives "" (a project: nothing).
struct CampiMandato {
    QString modo;
    QString operatore;                // code of the chosen consultant
    QString mandato;                  // txtMandato
    QString dataMandato;              // txtDataMandato, ddmmyy
    std::optional<qint64> idProgetto; // item data of the chosen project
    QString idAttivita;               // txtIdattivita
    QString idLumo03;                 // txtIdLumo03
    QString causale;                  // text of the chosen reason ("F Formazione")
    QString oreContratto;
    QString oreExtraContratto;
    QString orePerse;
    QString flagTrasferta; // text of the chosen item ("S", "N")
    QString flagDirittoChiamata;
    QString partenza; // "NORVADELI", "CASA" or the company code
    QString mezzo;
    QString kmIniziali;
    QString kmFinali;
    QString note;
    QString descrizione;
    QString statoAttivita;        // text of the chosen state ("A Aperto", "C Chiuso")
    QString dataChiusuraAttivita; // ddmmyy
    QString dataFatturazione;     // the back office's last invoice date, dd/mm/yyyy
    // A typed number the database does not hold names a new entry only when
    // the back office accepted it as it was typed (the window asks as its
    // number box is left); false for one it did not accept, which the save
    // refuses unless this program keeps its entry. A caller without a number
    // box settles its numbers itself.
    bool nuovoAccettato = true;
    // Set by the save on what it keeps of an entry booked and not written:
    // whether the database holds the entry (with its older values). One it
    // never held has no row for a deletion to remove.
    bool nelDatabase = false;
};

// How far the save got (numero: the entry's number once the back office
// gave or took it).
struct EsitoMandato : EsitoSalvataggio {
    // The back office holds the entry (numero its number), or may hold it
    // (numero "": the answer of a booking numbered in its reply was lost or
    // unreadable). Set by the hot-line save only.
    bool prenotato = false;
};

// True for the hot-line numbers: above 999999, up to 1999999.
bool isNumeroHotLine(qint64 numero);

// The entry the back office holds under the number and the database does not
// (a save whose database part failed after the booking), as it was booked:
// the fields of the save, with the number. None when no such entry is kept.
// Its save, under that number, books it again as an update and writes its row.
std::optional<CampiMandato> mandatoSospeso(qint64 numero);

// The hours of the other entries of the activity (or, with an order above
// 0, of the work order) of the project, for the window's totals: the stored
// ones, and those kept as booked in the back office alone with the hours
// they were booked with, in place of whatever the database holds of them.
// The entry numbered escluso (0: none) is left out. A failed read throws.
SommeOreMandati sommeOreAltriMandati(const QString& idProgetto, const QString& idAttivita,
                                     const QString& idLumo03, const QString& escluso);

// Checks the fields in their order and shows the first failure's message
// (title "ATTENZIONE"); the distance check may ask for a confirmation.
bool verifyFieldsMandato(const CampiMandato& campi);

// The texts of the entry against their columns; shows the message of the
// first that does not fit and returns false.
bool verificaColonneMandato(const CampiMandato& campi);

// The ordinary save. Books the entry at the back office, then writes it; in
// mode "EXTATT" or for state "C" it also sends the activity's new state. An
// entry dated before the billing date changes only note and description.
// Without a typed number the entry takes the kept one, or a new one from the
// back office that stays kept, so a retry after any failure books under the
// same number; the window lets it go once saved or cleared. A typed number
// is read first: one the database does not hold, this program does not keep
// and the back office did not accept for a new entry is refused before
// anything is sent. An entry the database did not take after the booking is
// kept (mandatoSospeso) until a save writes it; a stored entry's change so
// kept is named as the change. Every failure has been shown when it returns
// unsaved.
EsitoMandato executeAggiornaMandato(const CampiMandato& campi, NumeroRecord& numeroTenuto);

// The save of a new hot-line entry whose number the back office assigns. A
// number that already names an entry of the database is not written over;
// an answer lost or unreadable is said as an entry that may be booked. An
// entry the database did not take is kept (mandatoSospeso), to be finished
// from the sheet opened from the menu.
EsitoMandato executeAggiornaMandatoHL(const CampiMandato& campi);

// The entry as its deletion takes it, as stored (read from the database, or
// kept as booked), never as the boxes hold it after the read: the operator's
// code, the number as typed, and the activity it belongs to (activity "" for
// an entry on a work order, or for none stored) with the entry's date
// (dd/mm/yyyy).
struct MandatoDaCancellare {
    QString operatore;
    QString mandato;
    QString idProgetto;
    QString idAttivita;
    QString data;
};

// Deletes the entry in the back office, then its row, then reopens its
// activity (state "A", back office and database) unless the database holds
// it open. An entry kept as booked is taken as it was booked. A retry finishes a
// deletion whose database part failed or whose answer was lost, also from a
// window opened again; an activity that could not be reopened is told with
// how to finish it. An entry kept as booked in the back office alone is
// forgotten once the back office no longer holds it, whatever the database
// does then; one the database never held is then deleted, its database part
// having no row to remove. The window shows the outcome (mostraCancellazione).
EsitoCancellazione cancellaMandato(const MandatoDaCancellare& mandato);

} // namespace mandatoattivita
