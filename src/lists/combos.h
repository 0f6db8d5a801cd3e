#pragma once

#include "common/keyedlist.h"
#include "common/masterrecords.h"
#include "db/masterlists.h"

#include <QString>
#include <QtGlobal>

class QComboBox;
class QListWidget;
class QTreeWidget;

// Combo fillers over the master lists and fixed tables, and the mappers that
// turn a stored code back into the combo position to select (-1: none).
//
// A combo filled from a master list shows each record's text and keeps the
// record's position in the list (from 1) as item data (Qt::UserRole); the
// record of the selected entry is list.item(combo->currentData().toInt()).
// Combos filled from fixed texts carry the code in the text itself (first
// character, two for modules). Every filler empties the combo first and
// leaves it without a selection; a failure ends the fill, leaves the combo
// empty (lists/riempimento.h) and reaches the caller.

// --- Fillers ---

// Users by their name (any user list: gOperatoriAttivita, gTecnici, ...).
void loadComboOperatori(QComboBox* combo, const KeyedList<COperatore>& operatori);
// "NORVADELI" (item data -1), "CASA" (-2), then "<code> <name>" per company.
void loadComboPartenze(QComboBox* combo, const KeyedList<CDitta>& ditte);
// "<code> <name>" per company.
void loadComboDitte(QComboBox* combo, const KeyedList<CDitta>& ditte);
// "<code> <description>" per documentation kind.
void loadComboDocumentazione(QComboBox* combo, const KeyedList<CDocumentazione>& tipi);
// The project types' descriptions.
void loadComboTipologieProgetto(QComboBox* combo, const KeyedList<CDitta>& tipologie);
// The progress states' descriptions; never fails.
void loadComboAvanzamentoLumo03(QComboBox* combo, const KeyedList<CDitta>& avanzamenti);
// The fixed modules, "<two-character code> <product>", no item data.
void loadComboModuli(QComboBox* combo);

// The code of the user chosen in a combo loadComboOperatori filled: the
// list's record of the entry, or the stored code an entry of
// scegliCodiceMemorizzato (lists/combofill.h) carries; "" when none is chosen.
// An entry whose position the list does not hold throws VelmaroError.
QString codiceOperatoreScelto(const KeyedList<COperatore>& operatori, const QComboBox* combo);

// --- Position finders over a master list (list position - 1, or -1) ---

// (The first user of a code: getIndiceOperatore of db/masterlists.h.)
// First type / company of that code; last progress state of that code.
int getIndiceTipologiaProgetto(const KeyedList<CDitta>& tipologie, const QString& codice);
qint16 getIndiceDitta(const KeyedList<CDitta>& ditte, const QString& codice);
qint16 getIndiceAvanzamentoLumo03(const KeyedList<CDitta>& avanzamenti, const QString& codice);
// The tester of a work order's test text: "SI" and "NO" pick the pseudo users
// FAKE_SI and FAKE_NO; otherwise the first tester whose name occurs in the
// text from its fourth character on.
int getIndiceOperatoreTest(const KeyedList<COperatore>& operatoriTest, const QString& test);
// "NORVADELI" 0, "CASA" 1 (blanks around them ignored), a company code its
// list position + 1.
qint16 getIndicePartenza(const KeyedList<CDitta>& ditte, const QString& partenza);

// --- Position finders over a combo's entries ---

// First entry whose item data equals the number (e.g. a project number).
qint16 getIndiceDaItemData(const QComboBox* combo, qint64 valore);
// First entry whose first two characters equal the module code (cut to two).
int getIndiceModulo(const QComboBox* combo, const QString& codice);
// Last entry whose first character equals the billing code (-1 at once for
// a code longer than one character).
qint16 getIndiceExtraFatturazione(const QComboBox* combo, const QString& codice);
// Last entry whose first character equals the destination code.
qint16 getIndiceDestinazione(const QComboBox* combo, const QString& codice);

// --- Fixed mappers (combos whose entries have a fixed order) ---

qint16 getIndiceFasciaAssegnata(const QString& codice);    // M, P (first character)
int getIndiceStatoAttivita(const QString& codice);         // A, C, L
int getIndiceSiNo(const QString& codice);                  // S, N (first character)
int getIndiceTipoAttivita(const QString& codice);          // A, C, P, S, T (any case)
qint16 getIndiceReparto(const QString& codice);            // P, S
qint16 getIndiceTipoDocumentazione(const QString& codice); // P, T, N ("*" none)

// --- Lookups and the other loaders ---

// The preset activity titles (hot-line ones or consulting ones), trimmed, in
// the database's order. A database error reaches the caller, the list left
// empty.
void loadListaTitoliAttivita(QListWidget* lista, bool hotLine);
// Clears every row's selection and check mark, then ticks the row keyed "M"
// + code of each module of the project (modules without a row are skipped).
void selezionaModuliProgetto(QTreeWidget* lista, const KeyedList<CDitta>* moduli);
