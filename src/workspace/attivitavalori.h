#pragma once

#include "db/recordset.h"
#include "workspace/salvaattivita.h"

#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What the consulting and the hot-line panels share: reading a stored
// activity into the fields, reading the fields back for the save, and the
// billing-mode rule of the planned amounts.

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

// One activity panel's controls: the consulting panel or its hot-line twin,
// built alike; the hot-line members are null for the consulting panel.
struct PannelloAttivita {
    GenereAttivita genere;
    QLineEdit* numero;
    QLineEdit* titolo;
    QPlainTextEdit* note;
    QComboBox* tipo;
    QLineEdit* dataStato;
    QLineEdit* dataAssegnata;
    QLineEdit* dataConsegna;
    QComboBox* operatori;
    QComboBox* responsabili;
    QComboBox* stato;
    QComboBox* extraFatturazione;
    QLineEdit* orePreviste;
    QLineEdit* forfaitPrevisto;
    QComboBox* fascia;
    QLineEdit* dataMandatino = nullptr;
    QLineEdit* durataDigitata = nullptr;
    QLabel* cronometro = nullptr;
};
// The panel's boxes as the save takes them; idProgetto is the loaded project.
CampiAttivita leggiCampi(const PannelloAttivita& p, const QString& idProgetto);

// The billing-mode rule: the planned hours and flat amount show for mode P;
// for any other mode they are hidden, emptied and out of the tab order.
void mostraPrevisioni(QComboBox* extraFatturazione, QFrame* picOre, QLineEdit* ore, QFrame* picForfait,
                      QLineEdit* forfait);
// A stored number as a text box shows it: 800.00 "800", 7.50 "7.5"; "" for Null.
QString testoNumero(const Field& field);
// A stored date as the date boxes hold it (ddmmyy); "" for Null.
QString testoData(const Field& field);

} // namespace workspace
