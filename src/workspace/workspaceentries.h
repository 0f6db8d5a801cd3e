#pragma once

#include <QString>

// The windows and procedures of other areas that the workspace calls, by
// their launcher entry (forms/windowlauncher.h). Arguments are texts unless
// said otherwise; an entry nobody has registered answers "nothing chosen".

// --- Projects ---
// (project number, "" for a new project)
inline const QString kEntryProgetti = QStringLiteral("frmProgetti.execute");
// () -> value: the chosen project number, "" when none.
inline const QString kEntryCercaProgetti = QStringLiteral("frmCercaProgetti.getProgettoSelezionato");

// --- This area's small windows ---
// (text) -> value: the edited text (chosen after Conferma and Esci alike).
inline const QString kEntryText = QStringLiteral("frmText.getText");
// (current modules: a list of {code, description} string pairs, or an
// invalid QVariant for none) -> chosen: Conferma; value: the ticked modules
// in the same form.
inline const QString kEntryListaModuli = QStringLiteral("frmListaModuli.execute");
// (company code, date dd/mm/yyyy or "-1"); read-only, no result.
inline const QString kEntrySezioniContrattoVisualizza = QStringLiteral("frmListaSezioniContratto.visualizza");
// (company code, date dd/mm/yyyy or "-1") -> value: the chosen reason as a map
// of the CCausale fields (idCausale, codiceCausale, descrizioneCausale, flagYN,
// idReparto, TipoContratto).
inline const QString kEntrySezioniContrattoSeleziona = QStringLiteral("frmListaSezioniContratto.seleziona");
// (project, request: whole numbers) shows the request's three texts, read only.
inline const QString kEntryDescrAssTecnica = QStringLiteral("frmDescrAssTecnicaAttivita.execute");

// --- Projects' pickers ---
// (lines: KeyedList<CConferma>, the current line: CConferma or an invalid
// QVariant, ignoreSaldo: bool) -> value: the chosen CConferma.
inline const QString kEntryListaConferme = QStringLiteral("frmListaConferme.execute");

// --- Time sheets ---
// (operator code, project, activity)
inline const QString kEntryInserimentoMandato =
    QStringLiteral("frmMandatoAttivita.executeInserimentoMandatoExt");
// (operator code, time-sheet number)
inline const QString kEntryModificaMandato = QStringLiteral("frmMandatoAttivita.executeModificaMandatoExt");
// (operator code, project, call, decimal duration, hh:mm duration, date
// ddmmyy, state letter, garanzia: bool)
inline const QString kEntryMandatoHotLineSilent =
    QStringLiteral("frmMandatoAttivita.executeInserimentoMandatoGesHLSilent");
// (operator code, project, activity) -> value: the chosen time-sheet number.
inline const QString kEntryMandatoOperatore =
    QStringLiteral("frmMandatiAttivitaOperatore.getMandatoOperatore");
// (technician code, request number)
inline const QString kEntryMandatoLumoXL = QStringLiteral("frmMandatoLumoXL.executeInserimentoMandatoExt");
// (project, activity, "N" consulting or "Y" hot line) -> value: the chosen number.
inline const QString kEntrySelezionaAttivita =
    QStringLiteral("frmSelectLumoXXProgetto.getAttivitaSelezionata");
// (project, request) -> value: the chosen request number.
inline const QString kEntrySelezionaLumoXL = QStringLiteral("frmSelectLumoXXProgetto.getLumoXLSelezionato");

// --- Output: printing, mail and the report window ---
// (project, whether a project is chosen in the list: bool)
inline const QString kEntryStampaProgetto = QStringLiteral("frmAttivita.executeStampaProgetto");
// (project, activity)
inline const QString kEntryStampaAttivita = QStringLiteral("frmAttivita.executeStampaAttivita");
// (project, call)
inline const QString kEntryStampaAttivitaHotLine = QStringLiteral("frmAttivita.executeStampaAttivitaHotLine");
// (order number): the sheet of that order when the open workspace shows it.
inline const QString kEntryStampaLumo03 = QStringLiteral("frmAttivita.executeStampaLumo03");
// (order number, silentMode: bool): renders that order when the open workspace shows it.
inline const QString kEntryStampaLumo03ReportManager =
    QStringLiteral("frmAttivita.executeStampaLumo03ReportManager");
// (project, activity): mails the operator of a new consulting activity.
inline const QString kEntryMailNuovaAttivita = QStringLiteral("frmAttivita.inviaMailNuovaAttivita");
// (): closes the report window when one is open.
inline const QString kEntryReportUnload = QStringLiteral("frmReport.unload");
