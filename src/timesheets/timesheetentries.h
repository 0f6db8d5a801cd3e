#pragma once

#include <QString>

// Launcher entries (forms/windowlauncher.h) of the time-sheet windows, and
// those of other areas they open. Arguments are texts unless said otherwise.

// --- Registered by this area (app/windows.cpp) ---

// (operator code, time-sheet number)
inline const QString kEntryMandatoAttivita = QStringLiteral("frmMandatoAttivita.execute");
// (operator code, project, activity)
inline const QString kEntryInserimentoMandatoExt =
    QStringLiteral("frmMandatoAttivita.executeInserimentoMandatoExt");
// (operator code, time-sheet number)
inline const QString kEntryModificaMandatoExt =
    QStringLiteral("frmMandatoAttivita.executeModificaMandatoExt");
// (operator code, project, call, decimal duration, duration hh:mm, date
// ddmmyy, state letter, garanzia: bool)
inline const QString kEntryMandatoHLSilent =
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

// The programmer time sheet. () from the main window.
inline const QString kEntryMandatoLumo03 = QStringLiteral("frmMandatoLumo03.execute");
// (order number, programmer code): a new entry on the order.
inline const QString kEntryInserimentoMandatoLumo03 =
    QStringLiteral("frmMandatoLumo03.executeInserimentoMandatoExt");
// (programmer code, time-sheet number): that entry, to change or delete it.
inline const QString kEntryModificaMandatoLumo03 =
    QStringLiteral("frmMandatoLumo03.executeModificaMandatoExt");

// --- Registered by other areas ---

// () -> value: the chosen project number, "" for none.
inline const QString kEntryCercaProgetti = QStringLiteral("frmCercaProgetti.getProgettoSelezionato");
// The open activity workspace, on its consulting panel:
// (project, activity: whole numbers) puts the activity number into
// txtIdattivita and shows that activity.
inline const QString kEntryDisplayAttivita = QStringLiteral("frmAttivita.displayAttivita");
// () -> value: the trimmed code of the consultant chosen in cmbOperatori, ""
// when none is.
inline const QString kEntryOperatoreAttivita = QStringLiteral("frmAttivita.cmbOperatori");
// (function code "DEL", silent: bool) deletes the activity the panel shows.
inline const QString kEntryCancellaAttivita = QStringLiteral("frmAttivita.executeCancellaAttivita");
// The technician time sheet: (project, request: numbers without leading
// zeros, state letter, date ddmmyy) re-saves the request's last
// intervention with that state, without showing the window.
inline const QString kEntryAggiornaMandatoLumoXLSilent =
    QStringLiteral("frmMandatoLumoXL.executeAggiornaMandatoSilent");

// --- The technician time sheet (registered by this area) ---

// () from the main window.
inline const QString kEntryRapportoTecnico = QStringLiteral("frmMandatoLumoXL.execute");
// (technician code, request number) from the workspace's request panel.
inline const QString kEntryInserimentoMandatoLumoXLExt =
    QStringLiteral("frmMandatoLumoXL.executeInserimentoMandatoExt");
