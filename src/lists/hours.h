#pragma once

#include <QString>
#include <QtGlobal>

class QTreeWidget;

// Hours booked in time sheets: per operator of an activity or a work order,
// and the time sheets of one operator. Each loader takes its data list and
// optionally a heading list (a one-row list above it): both have their
// column-header rows hidden and their rows rebuilt, and the heading list gets
// the column titles as one bold row.
//
// Hours are summed exactly to two decimals, a missing (Null) value counting
// 0. Decimal hours read "01.50", hours and minutes "01:30".
//
// Ids that are not whole numbers run no statement (the lists stay as for no
// rows). A database error is thrown to the caller; the list is left without
// rows.

// Hours per operator of one activity (columns 620 and 380 per mille of the
// lists' existing two columns; titles "OPERATORE", "ORE"); rows keyed by the
// user code, text the user's name (users no longer active included), ordered
// by user code; hours as h:mm with oreMinuti, else decimal hours. Operators
// without a user row are left out.
void loadLVOreOperatoriAttivita(QTreeWidget* lista, QTreeWidget* intestazione, const QString& idProgetto,
                                const QString& idAttivita, bool oreMinuti);
// Hours per operator of one work order (active users of gUtenti only), the
// hours as plain regional number text ("7,5").
void loadLVOreOperatoriLumo03(QTreeWidget* lista, QTreeWidget* intestazione, const QString& idLumo03);
// The operator's activity time sheets, newest number first: the lists'
// existing three columns (450, 200, 325 per mille; "MANDATO", "ORE",
// "DATA"), rows without key, text the sheet number; hot-line sheets
// (1000000 to 1999999) show h:mm. A project or activity id that is empty or
// not above 0 sets no condition.
void loadLVMandatiAttivitaOperatore(QTreeWidget* lista, QTreeWidget* intestazione, const QString& idProgetto,
                                    const QString& idAttivita, const QString& operatore);
// The programmer's work-order time sheets of year 0, newest number first:
// columns (and cells) keyed "MANDATO", "ODL", "ORE", "DATA" (300, 200, 200,
// 295 per mille), rows keyed "MANDATO " + number. An order id that is empty
// or not above 0 sets no condition.
void loadLVMandatiLumo03Operatore(QTreeWidget* lista, QTreeWidget* intestazione, const QString& operatore,
                                  const QString& idLumo03);

// Hours in hundredths as decimal hours text: 150 gives "01.50", 1000 "10.00".
QString decimalHoursText(qint64 hundredths);
// Hours in hundredths as hours and minutes: 150 gives "01:30", 25 "00:15".
QString hoursMinutesText(qint64 hundredths);
// True for the numbers of hot-line time sheets: above 999999, up to 1999999.
bool isMandatoHotLine(qint64 mandato);
