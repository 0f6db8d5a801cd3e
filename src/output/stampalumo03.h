#pragma once

#include "orders/paginaordine.h"

#include <QString>

// The work-order sheet and pages of the activity workspace: the printed
// sheet of the loaded order, and its page and PDF rendered into the order's
// folder (orders/paginaordine.h) with the PDF's preview. Both read the
// order's lumo03 row by number through the program's connection; what they
// take from the workspace comes in OrdineDaStampare.

// Template file in gPathReports.
inline const QString kTemplateLumo03Stampa = QStringLiteral("lumo_03.rpt");

// The order's sheet (title "LUMO03") in the modal preview; returns when it is
// closed. Nothing for no project or an order not stored; an order lumo03 does
// not hold gets "Impossibile accedere informazioni Ordine selezionato"; the
// order or the sheet's rows that cannot be read are told
// (mostraLetturaFallita, "l'ordine <n>") and show no preview.
void executeStampaLumo03(const OrdineDaStampare& ordine);

// Renders a stored order into its folder (renderOrderIntoFolder); without
// silentMode the PDF report is also shown in the preview. The order's rows
// that cannot be read are told; any other step that fails is passed over.
// Nothing for no project or an order not stored.
void executeStampaLumo03ReportManager(const OrdineDaStampare& ordine, bool silentMode);
