#pragma once

#include <QString>

// The work-order sheet and pages of the activity workspace: the printed
// sheet of the loaded order, and its page and PDF rendered into the order's
// folder. Both read the order's lumo03 row by number through the program's
// connection; what they take from the workspace comes in OrdineDaStampare.

// Template files in gPathReports.
inline const QString kTemplateLumo03Stampa = QStringLiteral("lumo_03.rpt");
inline const QString kTemplateLumo03Pdf = QStringLiteral("lumo03.rep");
inline const QString kTemplateLumo03Html = QStringLiteral("lumo03HTML.rep");

// The order loaded in the work-order panel, as its boxes hold it.
struct OrdineDaStampare {
    QString idProgetto;     // txtIdprogetto
    QString chiaveOrdine;   // "", "L" + number (stored) or "R" + number (proposed)
    QString dataApertura;   // txtDataAperturaLumo03, ddmmyy
    QString note;           // txtNoteLumo03
    QString documentazione; // testoDocumentazioneODL
};

// The order's sheet (title "LUMO03") in the modal preview; returns when it is
// closed. Nothing for no project or an order not stored; an order lumo03 does
// not hold gets "Impossibile accedere informazioni Ordine selezionato".
void executeStampaLumo03(const OrdineDaStampare& ordine);

// Renders a stored order into its folder: the annotation and documentation
// files when missing, the page <n>.html (from <n>0.html in gPathTemp, with
// the links to those files) and the PDF <n>.pdf; without silentMode the PDF
// report is also shown in the preview. Reports nothing: a step that fails is
// passed over. Nothing for no project or an order not stored.
void executeStampaLumo03ReportManager(const OrdineDaStampare& ordine, bool silentMode);
