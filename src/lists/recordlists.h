#pragma once

#include "common/keyedlist.h"
#include "common/valuerecords.h"

#include <QString>

class QComboBox;
class QTreeWidget;

// Record lists for choosing projects, offers, confirmations, work orders,
// requests and activities. Each loader rebuilds the list from the database
// (the confirmations from the given lines) on every call; rows are keyed "K"
// and the record number with at least five digits (recordKey), and none is
// left selected unless said below.
//
// Ids go into the statements bare only when they are whole numbers: any
// other id runs no statement and leaves the list with its columns and no
// rows. A statement that fails, or a row that cannot be read, is thrown to
// the caller (VelmaroError), which tells it: the list keeps its columns and
// shows no rows (lists/riempimento.h).

// The projects of the project search: columns "COD", "DITTA", "N°",
// "PROGETTO", "TITOLO"; "" for a code means no filter on it (company "000" is
// an ordinary company). Logs its statement on every call; with gDebug "1" it
// shows the statement, the outcome and each project found in message boxes.
void loadLVProgetti(QTreeWidget* lista, const QString& ditta, const QString& stato, const QString& tipologia);

// Every project of every company, "<company>   (<number>)   <title>", item
// data the project number. Selects the project whose number (written without
// leading zeros) equals idProgetto, as a user's choice ("####" selects
// nothing). A database error is thrown to the caller.
void loadComboProgetti(QComboBox* combo, const QString& idProgetto);

// Work orders billed to the customer (destination C or F). Columns are made
// on the first call only, so the window's sort marks survive; column "ODL"
// starts with the tag "ORDER". Cell keys "DATAAPERTURA",
// "DATAAPERTURA_SORT" (yyyymmdd, hidden column "DEL_SORT"), "DITTA" (tooltip:
// the company name), "DESCRIZIONE", "STATO" (tag: the state code),
// "RICHIEDENTE". Rows are checked when the list is limited to one company or
// one order. ditta "" or "000": all companies; statoOfferta "DAOFFRIRE",
// "OFFERTI", "TUTTI"; idLumo03 "" or one order number. Throws VelmaroError
// when the statement cannot be run or read whole (the list is left without
// rows), for the window to tell.
void leggiLVOfferte(QTreeWidget* lista, const QString& ditta, const QString& statoOfferta,
                    const QString& idLumo03);

// The open lines (saldo "0") of a customer's confirmations, in their order;
// row tag = the line's tag; the line of the current confirmation is selected.
// The ten columns are added after any the list has (it is meant for a fresh
// list); ignoreSaldo is not consulted.
void loadLVConferme(QTreeWidget* lista, const KeyedList<CConferma>& conferme, const CConferma* corrente,
                    bool ignoreSaldo);

// The project's work orders, newest first: "ODL", "DEL", "DESCRIZIONE",
// "AVANZAMENTO" (the progress state's description).
void loadLVLumo03Progetto(QTreeWidget* lista, const QString& idProgetto);
// The project's requests, newest first; columns and cells keyed "AT", "DEL",
// "DESCRIZIONE", "AVANZAMENTO" ("Aperto", "Chiuso", "Lavoro", "" for none,
// "------" for any other state).
void loadLVLumoXLProgetto(QTreeWidget* lista, const QString& idProgetto);
// The project's activities, open ones first: hotLine "N" consulting, "Y"
// hot-line calls, "ALL" (and any other text) both. Columns and cells keyed
// "NUMERO" (text: the number without leading zeros), "TITOLO", "DESCRIZIONE",
// "DATA", "OP", "STATO" ("Aperto", "Chiuso", "------", "NULL"); with "N" each
// row also has a cell "DATACHIUSURA" without a column: the state date of a
// closed activity.
void loadLVAttivitaProgetto(QTreeWidget* lista, const QString& idProgetto, const QString& hotLine);
