#pragma once

#include "backoffice/attivita.h"
#include "db/recordset.h"
#include "db/sqlbuilders.h"

#include <QString>
#include <optional>

class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;

// What the consulting and the hot-line panels share: reading a stored
// activity into the fields, reading the fields back as the codes the back
// office and the database take, and the rule of the planned amounts.

namespace workspace {

// The fields a stored activity fills, in the order they are filled.
struct ControlliRiga {
    QLineEdit* numero;
    QLineEdit* dataConsegna;
    QLineEdit* dataStato;
    QLineEdit* dataAssegnata;
    QLineEdit* titolo;
    QPlainTextEdit* note;
    QComboBox* operatori;
    QComboBox* responsabili;
    QComboBox* tipo;
    QComboBox* stato;
    QComboBox* fascia;
};
// Fills the fields from the current row of attivita; a column without a
// value leaves its field as the clearing left it, except the dates (empty)
// and the time slot (none).
void mostraRigaAttivita(const RecordSet& rs, const ControlliRiga& c);

// The fields a save reads.
struct ControlliValori {
    QPlainTextEdit* note;
    QLineEdit* titolo;
    QComboBox* tipo;
    QLineEdit* dataConsegna;
    QLineEdit* dataStato;
    QLineEdit* dataAssegnata;
    QComboBox* operatori;
    QComboBox* responsabili;
    QComboBox* stato;
    QComboBox* extraFatturazione;
    QLineEdit* orePreviste;
    QLineEdit* forfaitPrevisto;
    QComboBox* fascia;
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
ValoriAttivita raccogliValori(const ControlliValori& c);

// The record the back office receives; tipo "C" consulting, "H" hot line.
AttivitaTrasferimento trasferimento(const QString& progetto, const QString& attivita, const ValoriAttivita& v,
                                    const QString& tipo);
// The columns the UPDATE writes.
AttivitaFields campiAttivita(const QString& progetto, const QString& attivita, const ValoriAttivita& v);

// A new activity number of the project from the back office; none after a
// failure, whose messages have been shown ("ATTIVITA NON AGGIORNATA" after
// an unreachable server or a number below 1).
std::optional<QString> nuovoNumeroAttivita(const QString& progetto);

// Planned hours as decimal hours: a time typed as h:mm is hours and minutes
// (7:30 is 7.50); any other text is returned as it is.
QString orePrevisteDecimali(const QString& ore);
// Billing mode P needs either planned hours or a flat amount, not both.
bool previsioneValida(const QString& ore, const QString& forfait);
// The billing-mode rule: the planned hours and flat amount show for mode P;
// for any other mode they are hidden, emptied and out of the tab order.
void mostraPrevisioni(QComboBox* extraFatturazione, QFrame* picOre, QLineEdit* ore, QFrame* picForfait,
                      QLineEdit* forfait);
// A stored number as a text box shows it: 800.00 "800", 7.50 "7.5"; "" for Null.
QString testoNumero(const Field& field);
// A stored date as the date boxes hold it (ddmmyy); "" for Null.
QString testoData(const Field& field);

} // namespace workspace
