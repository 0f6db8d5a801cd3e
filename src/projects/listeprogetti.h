#pragma once

#include "common/keyedlist.h"
#include "common/masterrecords.h"
#include "common/valuerecords.h"

#include <QString>
#include <Qt>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

// The few combo fillers and list-view cell readers the project windows use,
// kept here until the shared list layer offers them under the same names.
namespace listeprogetti {

inline constexpr int kListKeyRole = Qt::UserRole;
inline constexpr int kListTagRole = Qt::UserRole + 1;

// Users by name, companies as "<code> <name>", project types by description;
// item data the record's position in the list (from 1); no selection left.
void loadComboOperatori(QComboBox* combo, const KeyedList<COperatore>& operatori);
void loadComboDitte(QComboBox* combo, const KeyedList<CDitta>& ditte);
void loadComboTipologieProgetto(QComboBox* combo, const KeyedList<CDitta>& tipologie);
// List position - 1 of the first record with that code; -1 when none has it.
int getIndiceOperatore(const KeyedList<COperatore>& operatori, const QString& codice);
int getIndiceTipologiaProgetto(const KeyedList<CDitta>& tipologie, const QString& codice);
qint16 getIndiceDitta(const KeyedList<CDitta>& ditte, const QString& codice);
// Selects the entry as a user's choice would; -1 removes the selection.
void selectComboEntry(QComboBox* combo, int index);

// Keys and texts of rows and cells.
QString listRowKey(const QTreeWidgetItem* row);
QString listCellText(const QTreeWidgetItem* row, const QString& cellKey);
QString listCellAt(const QTreeWidget* list, const QString& rowKey, const QString& columnKey);
void setListCell(QTreeWidgetItem* row, int column, const QString& text, const QString& key = QString());
QTreeWidgetItem* makeListRow(const QString& key, const QString& text, int columnCount);
QString listRowTag(const QTreeWidgetItem* row);
QTreeWidgetItem* selectedListRow(const QTreeWidget* list);

// The projects of the search: columns COD, DITTA, N°, PROGETTO, TITOLO,
// rows keyed "K" and the number; "" for a code means no filter on it.
void loadLVProgetti(QTreeWidget* lista, const QString& ditta, const QString& stato, const QString& tipologia);

// The open lines (saldo "0") of a customer's confirmations, row tag the
// line's tag; the current confirmation's line selected.
void loadLVConferme(QTreeWidget* lista, const KeyedList<CConferma>& conferme, const CConferma* corrente,
                    bool ignoreSaldo);

} // namespace listeprogetti
