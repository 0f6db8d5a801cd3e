#pragma once

#include <QString>

// Every launcher entry (forms/windowlauncher.h) by its one name: windows open
// each other with these, and src/app/windows.cpp registers them. Arguments
// are texts unless said otherwise; an entry nobody has registered answers
// "nothing chosen".

// --- Generic dialogs ---

// () -> value: the date typed, "" when none.
inline const QString kEntryData = QStringLiteral("frmData.getData");
// (text) -> value: the edited text (Esci gives back the text it was given).
inline const QString kEntryText = QStringLiteral("frmText.getText");

// --- Projects ---

// (project number, "" for a new project)
inline const QString kEntryProgetti = QStringLiteral("frmProgetti.execute");
// () -> value: the chosen project number, "" for none.
inline const QString kEntryCercaProgetti = QStringLiteral("frmCercaProgetti.getProgettoSelezionato");
// (lines: KeyedList<CConferma>, the current line: CConferma or an invalid
// QVariant, ignoreSaldo: bool) -> value: the chosen CConferma.
inline const QString kEntryListaConferme = QStringLiteral("frmListaConferme.execute");

// --- Activity workspace ---

// (project, request, order): the workspace on what is given ("" for none).
inline const QString kEntryAttivita = QStringLiteral("frmAttivita.execute");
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
// The open workspace, on its consulting panel: (project, activity: whole
// numbers) puts the activity number into txtIdattivita and shows it.
inline const QString kEntryDisplayAttivita = QStringLiteral("frmAttivita.displayAttivita");
// () -> value: the trimmed code of the consultant chosen in the open
// workspace's cmbOperatori, "" when none is.
inline const QString kEntryOperatoreAttivita = QStringLiteral("frmAttivita.cmbOperatori");
// (function code "DEL", silent: bool) deletes the activity the open
// workspace shows.
inline const QString kEntryCancellaAttivita = QStringLiteral("frmAttivita.executeCancellaAttivita");

// --- Output: printing, mail, the report window and the report server ---

// (project, whether a project is chosen in the list: bool)
inline const QString kEntryStampaProgetto = QStringLiteral("frmAttivita.executeStampaProgetto");
// (project, activity)
inline const QString kEntryStampaAttivita = QStringLiteral("frmAttivita.executeStampaAttivita");
// (project, call)
inline const QString kEntryStampaAttivitaHotLine = QStringLiteral("frmAttivita.executeStampaAttivitaHotLine");
// (order number): the sheet of that order when the open workspace shows it.
inline const QString kEntryStampaLumo03 = QStringLiteral("frmAttivita.executeStampaLumo03");
// (order number, silentMode: bool): renders that order when the open
// workspace shows it.
inline const QString kEntryStampaLumo03ReportManager =
    QStringLiteral("frmAttivita.executeStampaLumo03ReportManager");
// (project, activity): mails the operator of a new consulting activity.
inline const QString kEntryMailNuovaAttivita = QStringLiteral("frmAttivita.inviaMailNuovaAttivita");
// (): closes the report window when one is open.
inline const QString kEntryReportUnload = QStringLiteral("frmReport.unload");
// (address) -> value: the page text, or "ERRORE".
inline const QString kEntryHtmlFromServer = QStringLiteral("frmINET.getHtmlFromServer");

// --- Work orders ---

// (annotation file path); no result.
inline const QString kEntryAnnotazioneCondivisa = QStringLiteral("frmAnnotazioneCondivisa.UpdateAnnotazione");
// (prerequisites, programs concerned) -> chosen: Conferma; value: the two
// trimmed texts in the same order.
inline const QString kEntryPrerequisiti = QStringLiteral("frmPrerequisitiLumo03.RichiediPrerequisiti");
// (type, agreed date, who informs the customer, shipping date) -> chosen:
// Conferma; value: the four validated values in the same order.
inline const QString kEntryIstruzioniSpedizione =
    QStringLiteral("frmIstruzioniSpedizioneLumo03.RichiediIstruzioniSpedizione");
// (scanner settings: std::shared_ptr<ScanSettings>, may be empty) -> chosen:
// the dialog was shown; value: the saved files (QStringList).
inline const QString kEntryScansione = QStringLiteral("FormScansione.EseguiScansione");
// () the offers search.
inline const QString kEntryCercaOfferte = QStringLiteral("frmCercaOfferte.gestioneOfferte");
// () the priority planner, modal.
inline const QString kEntryPriorita = QStringLiteral("frmPriorita.show");

// --- Time sheets ---

// The consultant time sheet: (operator code, time-sheet number).
inline const QString kEntryMandatoAttivita = QStringLiteral("frmMandatoAttivita.execute");
// (operator code, project, activity)
inline const QString kEntryInserimentoMandatoAttivita =
    QStringLiteral("frmMandatoAttivita.executeInserimentoMandatoExt");
// (operator code, time-sheet number)
inline const QString kEntryModificaMandatoAttivita =
    QStringLiteral("frmMandatoAttivita.executeModificaMandatoExt");
// (operator code, project, call, decimal duration, duration hh:mm, date
// ddmmyy, state letter, garanzia: bool)
inline const QString kEntryMandatoHotLineSilent =
    QStringLiteral("frmMandatoAttivita.executeInserimentoMandatoGesHLSilent");
// (operator code, project, activity, date ddmmyy, new state letter)
// -> value: bool, true when the entry was saved.
inline const QString kEntryMandatoATTSilent =
    QStringLiteral("frmMandatoAttivita.executeInserimentoMandatoGesATTSilent");
// (operator code, project, activity) -> value: the chosen time-sheet number,
// "" for none.
inline const QString kEntryMandatoOperatore =
    QStringLiteral("frmMandatiAttivitaOperatore.getMandatoOperatore");
// (programmer code, work order) -> value: the chosen time-sheet number.
inline const QString kEntryMandatoProgrammatore =
    QStringLiteral("frmMandatiAttivitaOperatore.getMandatoProgrammatore");
// (project, order, not read) -> value: the order number, five digits.
inline const QString kEntrySelezionaLumo03 = QStringLiteral("frmSelectLumoXXProgetto.getLumo03Selezionato");
// (project, request, not read) -> value: the request number, five digits.
inline const QString kEntrySelezionaLumoXL = QStringLiteral("frmSelectLumoXXProgetto.getLumoXLSelezionato");
// (project, activity not read, "Y" hot line, "N" consulting or "ALL")
// -> value: the activity number, five digits.
inline const QString kEntrySelezionaAttivita =
    QStringLiteral("frmSelectLumoXXProgetto.getAttivitaSelezionata");
// (state as listed, date ddmmyy, item number, project, "ATTIVITA" or "LUMOXL")
inline const QString kEntryChiusuraAttivita = QStringLiteral("frmChiusuraAttivita.loadForm");
// The programmer time sheet, () from the main window.
inline const QString kEntryMandatoLumo03 = QStringLiteral("frmMandatoLumo03.execute");
// (order number, programmer code): a new entry on the order.
inline const QString kEntryInserimentoMandatoLumo03 =
    QStringLiteral("frmMandatoLumo03.executeInserimentoMandatoExt");
// (programmer code, time-sheet number): that entry, to change or delete it.
inline const QString kEntryModificaMandatoLumo03 =
    QStringLiteral("frmMandatoLumo03.executeModificaMandatoExt");
// The technician time sheet, () from the main window.
inline const QString kEntryMandatoLumoXL = QStringLiteral("frmMandatoLumoXL.execute");
// (technician code, request number) from the workspace's request panel.
inline const QString kEntryInserimentoMandatoLumoXL =
    QStringLiteral("frmMandatoLumoXL.executeInserimentoMandatoExt");
// (project, request: numbers without leading zeros, state letter, date
// ddmmyy) re-saves the request's last intervention with that state, without
// showing the window -> value: bool, true when it was saved.
inline const QString kEntryAggiornaMandatoLumoXLSilent =
    QStringLiteral("frmMandatoLumoXL.executeAggiornaMandatoSilent");
