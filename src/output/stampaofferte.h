#pragma once

#include <QString>
#include <QVector>

// The offer print: the ticked work orders of one customer company as one PDF
// in the temporary folder, opened with the program the desktop associates
// with PDF files; the report's own preview when no PDF could be made.
// Printing changes no order and sends nothing to the back office.

// One row of the offers list, in list order.
struct RigaOfferta {
    bool spuntata = false; // ticked by the user
    QString numero;        // the row's text: the order number, five digits
    QString ditta;         // the row's company code
};

// Template file in gPathReports.
inline const QString kTemplateOfferte = QStringLiteral("Offerte.rep");

// The name of the working files (without extension): "Offerte" for a blank
// company name, else the name's first word without its dots and slashes, so
// the files always stay in the temporary folder ("A.B.C. SRL - (123)" gives
// "ABC").
QString nomeFileOfferte(const QString& descrizioneDitta);

// Prints the ticked rows. descrizioneDitta is the text of the company-name
// box. Nothing happens without a ticked row; rows of two companies, or an
// earlier PDF that cannot be replaced, are refused with a message. With
// gDebug "1" each step is also shown in a message box.
void executeStampaOfferte(const QString& descrizioneDitta, const QVector<RigaOfferta>& righe);
