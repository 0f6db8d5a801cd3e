#pragma once

#include "backoffice/cancellazione.h"
#include "backoffice/numerorecord.h"
#include "timesheets/timesheetsupport.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// The programmer time sheet's rules, saves and deletions on the values of
// its window: the back office books the entry first (and gives its number),
// then the database is written in one transaction and the work order's page
// is published again. No widget: the window reads its fields into
// CampiMandatoLumo03 and acts on the outcome (reset or close).

namespace mandatolumo03 {

// Publishes the work order's page (nonAprire: do not open it); true when
// published. The window passes the publication of its area, which fetches the
// page through the report server's wait window.
using PubblicaOrdine = std::function<bool(bool nonAprire, const QString& numero, const QString& anno,
                                          const QString& note, const QString& documentazione)>;

// The window's mode (its tag).
inline const QString kModoMenu = QString();
inline const QString kModoExt = QStringLiteral("EXT");

// The fields of the window as the save reads them.
struct CampiMandatoLumo03 {
    QString operatore;   // code of the chosen programmer, "" for none
    QString mandato;     // txtMandato
    QString dataMandato; // txtDataMandato, ddmmyy
    QString idLumo03;    // txtLumo03
    QString oreLavorate; // txtOreLavorate
    QString descrizione;
    QString note;     // the order's first annotation as shown
    QString partenza; // "NORVADELI", "CASA", a company code or ""
    QString mezzo;
    QString kmIniziali;
    QString kmFinali;
    // The window's mode: the route to finish an entry the database did not
    // take names the number box only where it can be typed in.
    QString modo = kModoMenu;
    // Set by the save on what it keeps of an entry booked and not written:
    // whether the database holds the entry (with its older values). One it
    // never held has no row for a deletion to remove.
    bool nelDatabase = false;
};

// The key of a programmer's entry in registrazioniSospese(): "<operator>/<number>".
QString chiaveSospesa(const QString& operatore, const QString& numero);

// How far the save got (numero: the entry's number once the back office
// gave it).
using EsitoMandato = EsitoSalvataggio;

// The order number of a box: only a text that is wholly a whole number
// (blanks around it allowed) names an order; anything else names none, so
// it reaches no path, statement or back-office call.
std::optional<qint32> ordineIntero(const QString& testo);

// The hours the back office's total of the order counts for the programmer's
// entry kept in registrazioniSospese(): those it was booked with, 0 when it
// was booked on another order; none when the entry is not kept.
std::optional<double> oreSospeseSullOrdine(const QString& operatore, const QString& numero, qint32 ordine);

// Checks the fields in their order and shows the first failure's message
// (title "ATTENZIONE"); the distance check may ask for a confirmation.
bool verifyFieldsMandato(const CampiMandatoLumo03& campi);

// The texts of the entry against their columns; shows the message of the
// first that does not fit and returns false.
bool verificaColonneMandato(const CampiMandatoLumo03& campi);

// Saves the entry: nothing at all without a programmer or an order value;
// otherwise the checks, the booking ("ORE"), the database and the order's
// page. A new entry keeps the number the booking answered in numeroTenuto at
// once, so a retry books under it again; when the answer was lost or its
// number unreadable the user is told the entry may be booked, and a new try
// books it again only after the user's yes. Every failure has been shown when
// it returns unsaved. The page goes through pubblicaOrdineLavoro.
// An entry the back office took and the database did not is kept in
// registrazioniSospese() with the values booked (its number in mandato), and
// its line names the number and the route to finish it. Its row is written
// (inserted when the database has none) by a later save under that number,
// which forgets it then. A typed number that the database does not hold and
// the program does not keep is refused before anything is booked.
EsitoMandato executeAggiornaMandato(const CampiMandatoLumo03& campi, NumeroRecord& numeroTenuto,
                                    const PubblicaOrdine& pubblicaOrdineLavoro);

// Deletes the entry in the back office ("ORED") and then its row. When the
// back office deleted it but the row could not be deleted, a retry deletes
// the row alone; so does a retry after an answer that was lost, when the back
// office no longer knows the entry (also from a window opened again). The
// window shows the outcome (mostraCancellazione). An entry the back office
// deleted is no longer kept as booked there alone; one kept that the database
// never held is deleted once the back office has deleted it, whatever its
// database part then does (it has no row to remove).
EsitoCancellazione eliminaMandato(const QString& operatore, qint32 mandato);

// The order's document folder (gPathDocumentazione/<year>/<number>); "" when
// the order is not exactly one row of lumo03 or has no opening date.
QString cartellaOrdineLumo03(qint32 ordine);

// Publishes the order's page again without opening it, through
// pubblicaOrdineLavoro; an order that is not stored publishes nothing, and
// one that could not be read is told (the page stays as it was), with dopo,
// when given, on a line after it (what stands: the entry saved); false then.
bool ripubblicaOrdine(qint32 ordine, const PubblicaOrdine& pubblicaOrdineLavoro, const QString& dopo = {});

} // namespace mandatolumo03
