#pragma once

#include <QString>

// The project and activity sheets of the activity workspace. Each refills
// the report work tables for this workstation, copies its template to the
// temporary folder, renders the copy and shows it in the modal preview;
// it returns when the preview is closed. None shows a message of its own:
// a bad number ends it silently, a missing template shows nothing.

// Template files in gPathReports.
inline const QString kTemplateProgetto = QStringLiteral("progetto.rpt");
inline const QString kTemplateAttivita = QStringLiteral("attivita.rpt");

// The project sheet (title "PROGETTO") of the project loaded in the
// workspace: progettoScelto tells whether cmbProgetti has a selected item,
// idProgetto is the text of txtIdprogetto. The heading is the project's order
// confirmation.
void executeStampaProgetto(bool progettoScelto, const QString& idProgetto);

// The sheet (title "ATTIVITA") of a consulting activity: the texts of
// txtIdprogetto and txtIdattivita. Nothing happens when either is not a whole
// number other than 0.
void executeStampaAttivita(const QString& idProgetto, const QString& idAttivita);

// The same for a hot-line call: the texts of txtIdprogetto and txtIdAttivitaHotLine.
void executeStampaAttivitaHotLine(const QString& idProgetto, const QString& idAttivitaHotLine);
