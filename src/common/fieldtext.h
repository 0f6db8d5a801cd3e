#pragma once

#include <QString>

class QDate;

// Texts of the data-entry fields: the ddmmyy date, hour formats and the
// vehicle, without any widget.

// The trimmed vehicle, "PROPRIO" when empty.
QString validaMezzo(const QString& text);

// A date as the date boxes hold it (ddmmyy); "" for none.
QString ggmmaa(const QDate& date);
// Today, by host info's clock, as the date boxes hold it.
QString oggiGGMMAA();
// ddmmyy to dd/mm/yyyy (years below 90 are 20xx); "" unless 6 characters.
QString convertiDataGGMMAA(const QString& text);
// True for a six-character ddmmyy text that is a calendar date.
bool verificaData(const QString& text);

// True for decimal hours in quarters (.00, .25, .50, .75), for 0 and for a
// text without ".".
bool verificaQuartiOra(const QString& ore);
// True for "" or a five-character hh:mm of digits with minutes up to 59.
bool verificaOraHHMM(const QString& text);
// Decimal hours with two decimals and a point: 8 gives 08.00, 8,5 gives 08.50.
QString formattaOreDecimali(const QString& ore);
// hh:mm or hh:mm:ss to decimal hours, the seconds rounding to the minute:
// 08:15 gives 08.25. "" when the text holds no ":".
QString convertiOraInCentesimi(const QString& ora);
// Hours of a box as the checks see them: the trimmed text, h:mm turned into
// decimal hours first (7:30 gives 07.50).
QString oreDecimali(const QString& testo);
// The same as a number, no number reading 0 (7:30 is 7.5).
double valoreOre(const QString& testo);
// hh:mm:ss rounded to the minute as hh:mm: 01:14:31 gives 01:15.
QString arrotondaOraAlMinuto(const QString& ora);
