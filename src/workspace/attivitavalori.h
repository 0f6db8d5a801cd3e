#pragma once

#include "db/recordset.h"
#include "workspace/salvaattivita.h"

#include <QString>

class AttivitaPanel;
class QComboBox;
class QFrame;
class QLineEdit;

// The activity panel's values: reading a stored activity into its fields,
// reading the fields back for the save, and the billing-mode rule of the
// planned amounts.

namespace workspace {

// Fills the panel's fields from the current row of attivita; a column
// without a value leaves its field as the clearing left it, except the dates
// (empty) and the time slot (none).
void mostraRigaAttivita(const RecordSet& rs, const AttivitaPanel& p);
// The panel's boxes as the save takes them; idProgetto is the loaded project.
CampiAttivita leggiCampi(const AttivitaPanel& p, const QString& idProgetto);

// The billing-mode rule: the planned hours and flat amount show for mode P;
// for any other mode they are hidden, emptied and out of the tab order.
void mostraPrevisioni(QComboBox* extraFatturazione, QFrame* picOre, QLineEdit* ore, QFrame* picForfait,
                      QLineEdit* forfait);
// A stored number as a text box shows it: 800.00 "800", 7.50 "7.5"; "" for Null.
QString testoNumero(const Field& field);
// A stored date as the date boxes hold it (ddmmyy); "" for Null.
QString testoData(const Field& field);

} // namespace workspace
