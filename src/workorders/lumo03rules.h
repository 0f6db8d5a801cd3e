#pragma once

#include "common/error.h"
#include "platform/messagebox.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// The rules of the work-order panel that need no widget: its checks before
// a save, the queue position and the number texts of the order's fields.

// What the checks read of the panel: the box texts as they stand, whether
// each list has a selection, and the codes of the selected entries.
struct Lumo03Values {
    QString dataApertura, dataFineProgrammazione, dataConsegna, dataAssegnata, dataChiusura, dataAccettazione,
        dataOfferta; // ddmmyy as typed
    QString clienteRichiedente, descrizione;
    QString oreProgrammazionePreviste, oreDaFatturare, importo;
    bool documentazioneScelta = false, testerScelto = false, richiedenteScelto = false, moduloScelto = false,
         avanzamentoScelto = false, destinazioneScelta = false;
    QString codiceDocumentazione; // first character of the selected kind
    QString codiceStato;          // the selected progress state's code
    QString codiceDestinazione;   // first character of the selected billing mode
    QString chiaveOrdine;         // "", "L" + number or "R" + number
    QString oldCodiceDocumentazione;
    QString testoDocumentazioneODL;
    QString captionDestinazione; // the billing mode's caption
};

// The first rule that fails: its number (1 to 26), message, title and icon.
struct Lumo03Failure {
    int rule = 0;
    QString message;
    QString title;
    MsgIcon icon = MsgIcon::Information;
};

// The numbers and dates of the panel's values, each read once: the rules and
// the save work on these.
struct Lumo03Letti {
    double oreProgrammazionePreviste = 0, oreDaFatturare = 0, importo = 0; // trimmed, read as numbers
    QString dataApertura, dataFineProgrammazione, dataConsegna, dataAssegnata, dataChiusura, dataAccettazione,
        dataOfferta; // dd/mm/yyyy, "" for an empty box
    QDate giornoChiusura;
};
Lumo03Letti leggiLumo03(const Lumo03Values& v);

// Runs the rules in order and gives the first that fails; nothing when the
// order may be saved. dataFatturazione gives the date of the last invoicing
// run (dd/mm/yyyy, "" when the back office could not say); it is asked only
// for an order being closed that passed the rules before. A VelmaroError it
// throws (the date could not be read) goes to the caller, which tells it.
std::optional<Lumo03Failure> verifyFieldsLumo03(const Lumo03Values& v, const Lumo03Letti& letti,
                                                const std::function<QString()>& dataFatturazione);
// The same on the values read here.
std::optional<Lumo03Failure> verifyFieldsLumo03(const Lumo03Values& v,
                                                const std::function<QString()>& dataFatturazione);

// True for the programmer-queue states "6" and "A".
bool isStatoCoda(const QString& stato);
// The queue position of an order moving from oldStato to newStato for a
// programmer of company type tipo: when a programmer of type "P" takes it
// into a queue state, or one of another type takes it out of one, the
// highest position maxPriorita gives (the programmer's orders in newStato)
// plus 1; otherwise 0 (the position is left as it is). Throws VelmaroError 6
// when the position would not fit.
qint16 posizioneCoda(const QString& tipo, const QString& oldStato, const QString& newStato,
                     const std::function<qint16()>& maxPriorita);

// A stored number as the panel shows it: a point, no trailing zeros, ""
// for 0 ("12.00" gives "12", "7.50" gives "7.5").
QString numeroMostrato(const QString& stored);
// A number of the back office's record as a whole number, halves to the
// even neighbour, "" for 0 ("12.5" gives "12", "13.5" gives "14").
QString numeroInteroProposto(const QString& text);
// Hours for the database: the box read as a number, "00.00" (point).
QString oreDatabase(const QString& box);
QString oreDatabase(double ore);
// The amount for the database: the box read as a number, "000000000.00" (point).
QString importoDatabase(const QString& box);
QString importoDatabase(double importo);
// Hours for the back office: whole hours, halves away from zero, "0000".
QString oreBackOffice(const QString& box);
QString oreBackOffice(double ore);
// The amount as importoDatabase writes it, with the workstation's decimal
// separator: the way it reaches formattaDecimaleVirgola.
QString importoRegionale(const QString& box);
QString importoRegionale(double importo);

// The billing-mode entry of a work order's list for its code ("F" gives
// "F =Fatturazione"); an unknown code as it is.
QString voceDestinazione(const QString& codice);

namespace lumo03 {} // namespace lumo03
