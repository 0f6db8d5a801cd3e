#pragma once

#include "backoffice/funzione.h"
#include "common/keyedlist.h"
#include "common/masterrecords.h"
#include "common/scansettings.h"
#include "common/valuerecords.h"
#include "forms/windowlauncher.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

// Every launcher entry (forms/windowlauncher.h) by its one name, and beside it
// the typed entry windows open it with and its area registers it with:
// arguments and answer as a function type. An entry without an answer gives
// only whether something was done; an entry nobody has registered answers
// "nothing chosen".

// A contract reason travels as a map of its fields.
template <> struct WindowValue<CCausale> {
    static QVariant toVariant(const CCausale& causale);
    static CCausale fromVariant(const QVariant& v);
};

// A module list travels as a list of {code, description} string pairs; any
// value at all is a list.
template <> struct WindowValue<QVector<CDitta>> {
    static QVariant toVariant(const QVector<CDitta>& moduli);
    static QVector<CDitta> fromVariant(const QVariant& v);
    static bool carries(const QVariant& v) { return v.isValid(); }
};

// A back-office function travels as its code; a text that names none reads
// as Var, as a missing argument reads as an empty value.
template <> struct WindowValue<FunzioneGestionale> {
    static QVariant toVariant(FunzioneGestionale funzione) { return testo(funzione); }
    static FunzioneGestionale fromVariant(const QVariant& v);
};

// --- Generic dialogs ---

// The date typed, "" when none.
inline const QString kEntryData = QStringLiteral("frmData.getData");
inline const WindowEntry<QString()> entryData{kEntryData};
// The edited text (Esci gives back the text it was given).
inline const QString kEntryText = QStringLiteral("frmText.getText");
inline const WindowEntry<QString(QString testo)> entryText{kEntryText};

// --- Projects ---

// progetto "" for a new project.
inline const QString kEntryProgetti = QStringLiteral("frmProgetti.execute");
inline const WindowEntry<void(QString progetto)> entryProgetti{kEntryProgetti};
// The chosen project number, "" for none.
inline const QString kEntryCercaProgetti = QStringLiteral("frmCercaProgetti.getProgettoSelezionato");
inline const WindowEntry<QString()> entryCercaProgetti{kEntryCercaProgetti};
// The chosen confirmation line.
inline const QString kEntryListaConferme = QStringLiteral("frmListaConferme.execute");
inline const WindowEntry<std::optional<CConferma>(KeyedList<CConferma> righe,
                                                  std::optional<CConferma> corrente, bool ignoreSaldo)>
    entryListaConferme{kEntryListaConferme};

// --- Activity workspace ---

// The workspace on what is given ("" for none).
inline const QString kEntryAttivita = QStringLiteral("frmAttivita.execute");
inline const WindowEntry<void(QString progetto, QString richiesta, QString ordine)> entryAttivita{
    kEntryAttivita};
// The ticked modules (chosen: Conferma); no current modules for none.
inline const QString kEntryListaModuli = QStringLiteral("frmListaModuli.execute");
inline const WindowEntry<QVector<CDitta>(std::optional<QVector<CDitta>> correnti)> entryListaModuli{
    kEntryListaModuli};
// data dd/mm/yyyy or "-1"; read-only.
inline const QString kEntrySezioniContrattoVisualizza = QStringLiteral("frmListaSezioniContratto.visualizza");
inline const WindowEntry<void(QString ditta, QString data)> entrySezioniContrattoVisualizza{
    kEntrySezioniContrattoVisualizza};
// data dd/mm/yyyy or "-1"; the chosen reason.
inline const QString kEntrySezioniContrattoSeleziona = QStringLiteral("frmListaSezioniContratto.seleziona");
inline const WindowEntry<CCausale(QString ditta, QString data)> entrySezioniContrattoSeleziona{
    kEntrySezioniContrattoSeleziona};
// Shows the request's three texts, read only.
inline const QString kEntryDescrAssTecnica = QStringLiteral("frmDescrAssTecnicaAttivita.execute");
inline const WindowEntry<void(qint32 progetto, qint32 richiesta)> entryDescrAssTecnica{kEntryDescrAssTecnica};
// The open workspace, on its consulting panel: puts the activity number into
// txtIdattivita and shows it (done only with both numbers given).
inline const QString kEntryDisplayAttivita = QStringLiteral("frmAttivita.displayAttivita");
inline const WindowEntry<void(std::optional<qint32> progetto, std::optional<qint32> attivita)>
    entryDisplayAttivita{kEntryDisplayAttivita};
// The trimmed code of the consultant chosen in the open workspace's
// cmbOperatori, "" when none is.
inline const QString kEntryOperatoreAttivita = QStringLiteral("frmAttivita.cmbOperatori");
inline const WindowEntry<QString()> entryOperatoreAttivita{kEntryOperatoreAttivita};
// funzione Del: deletes the activity the open workspace shows.
inline const QString kEntryCancellaAttivita = QStringLiteral("frmAttivita.executeCancellaAttivita");
inline const WindowEntry<void(FunzioneGestionale funzione, bool silenzioso)> entryCancellaAttivita{
    kEntryCancellaAttivita};

// --- Output: printing, mail, the report window and the report server ---

// progettoScelto: whether a project is chosen in the list.
inline const QString kEntryStampaProgetto = QStringLiteral("frmAttivita.executeStampaProgetto");
inline const WindowEntry<void(QString progetto, bool progettoScelto)> entryStampaProgetto{
    kEntryStampaProgetto};
inline const QString kEntryStampaAttivita = QStringLiteral("frmAttivita.executeStampaAttivita");
inline const WindowEntry<void(QString progetto, QString attivita)> entryStampaAttivita{kEntryStampaAttivita};
inline const QString kEntryStampaAttivitaHotLine = QStringLiteral("frmAttivita.executeStampaAttivitaHotLine");
inline const WindowEntry<void(QString progetto, QString chiamata)> entryStampaAttivitaHotLine{
    kEntryStampaAttivitaHotLine};
// The sheet of that order when the open workspace shows it.
inline const QString kEntryStampaLumo03 = QStringLiteral("frmAttivita.executeStampaLumo03");
inline const WindowEntry<void(QString ordine)> entryStampaLumo03{kEntryStampaLumo03};
// Renders that order when the open workspace shows it.
inline const QString kEntryStampaLumo03ReportManager =
    QStringLiteral("frmAttivita.executeStampaLumo03ReportManager");
inline const WindowEntry<void(QString ordine, bool silentMode)> entryStampaLumo03ReportManager{
    kEntryStampaLumo03ReportManager};
// Mails the operator of a new consulting activity.
inline const QString kEntryMailNuovaAttivita = QStringLiteral("frmAttivita.inviaMailNuovaAttivita");
inline const WindowEntry<void(QString progetto, QString attivita)> entryMailNuovaAttivita{
    kEntryMailNuovaAttivita};
// Closes the report window when one is open.
inline const QString kEntryReportUnload = QStringLiteral("frmReport.unload");
inline const WindowEntry<void()> entryReportUnload{kEntryReportUnload};
// The page text, or "ERRORE".
inline const QString kEntryHtmlFromServer = QStringLiteral("frmINET.getHtmlFromServer");
inline const WindowEntry<QString(QString indirizzo)> entryHtmlFromServer{kEntryHtmlFromServer};

// --- Work orders ---

// Chosen: a new annotation went into the file.
inline const QString kEntryAnnotazioneCondivisa = QStringLiteral("frmAnnotazioneCondivisa.UpdateAnnotazione");
inline const WindowEntry<void(QString file)> entryAnnotazioneCondivisa{kEntryAnnotazioneCondivisa};
// Chosen: Conferma; the two trimmed texts in the same order.
inline const QString kEntryPrerequisiti = QStringLiteral("frmPrerequisitiLumo03.RichiediPrerequisiti");
inline const WindowEntry<QStringList(QString prerequisiti, QString programmi)> entryPrerequisiti{
    kEntryPrerequisiti};
// Chosen: Conferma; the four validated values in the same order.
inline const QString kEntryIstruzioniSpedizione =
    QStringLiteral("frmIstruzioniSpedizioneLumo03.RichiediIstruzioniSpedizione");
inline const WindowEntry<QStringList(QString tipologia, QString dataConcordata, QString chiAvvisa,
                                     QString dataSpedizione)>
    entryIstruzioniSpedizione{kEntryIstruzioniSpedizione};
// impostazioni may be empty. Chosen: the dialog was shown; the saved files.
inline const QString kEntryScansione = QStringLiteral("FormScansione.EseguiScansione");
inline const WindowEntry<QStringList(std::shared_ptr<ScanSettings> impostazioni)> entryScansione{
    kEntryScansione};
// The offers search.
inline const QString kEntryCercaOfferte = QStringLiteral("frmCercaOfferte.gestioneOfferte");
inline const WindowEntry<void()> entryCercaOfferte{kEntryCercaOfferte};
// The priority planner, modal.
inline const QString kEntryPriorita = QStringLiteral("frmPriorita.show");
inline const WindowEntry<void()> entryPriorita{kEntryPriorita};

// --- Time sheets ---

// The consultant time sheet.
inline const QString kEntryMandatoAttivita = QStringLiteral("frmMandatoAttivita.execute");
inline const WindowEntry<void(QString operatore, QString mandato)> entryMandatoAttivita{
    kEntryMandatoAttivita};
inline const QString kEntryInserimentoMandatoAttivita =
    QStringLiteral("frmMandatoAttivita.executeInserimentoMandatoExt");
inline const WindowEntry<void(QString operatore, QString progetto, QString attivita)>
    entryInserimentoMandatoAttivita{kEntryInserimentoMandatoAttivita};
inline const QString kEntryModificaMandatoAttivita =
    QStringLiteral("frmMandatoAttivita.executeModificaMandatoExt");
inline const WindowEntry<void(QString operatore, QString mandato)> entryModificaMandatoAttivita{
    kEntryModificaMandatoAttivita};
// durataDecimale in decimal hours, durata hh:mm, data ddmmyy, stato a letter;
// chosen when the back office holds the entry or may hold it, with its
// number ("" when the booking's answer was lost or unreadable).
inline const QString kEntryMandatoHotLineSilent =
    QStringLiteral("frmMandatoAttivita.executeInserimentoMandatoGesHLSilent");
inline const WindowEntry<QString(QString operatore, QString progetto, QString chiamata,
                                 QString durataDecimale, QString durata, QString data, QString stato,
                                 bool garanzia)>
    entryMandatoHotLineSilent{kEntryMandatoHotLineSilent};
// data ddmmyy, stato the new state's letter; chosen and true when the entry
// was saved.
inline const QString kEntryMandatoATTSilent =
    QStringLiteral("frmMandatoAttivita.executeInserimentoMandatoGesATTSilent");
inline const WindowEntry<bool(QString operatore, QString progetto, QString attivita, QString data,
                              QString stato)>
    entryMandatoATTSilent{kEntryMandatoATTSilent};
// The chosen time-sheet number, "" for none.
inline const QString kEntryMandatoOperatore =
    QStringLiteral("frmMandatiAttivitaOperatore.getMandatoOperatore");
inline const WindowEntry<QString(QString operatore, QString progetto, QString attivita)>
    entryMandatoOperatore{kEntryMandatoOperatore};
// The chosen time-sheet number.
inline const QString kEntryMandatoProgrammatore =
    QStringLiteral("frmMandatiAttivitaOperatore.getMandatoProgrammatore");
inline const WindowEntry<QString(QString programmatore, QString ordine)> entryMandatoProgrammatore{
    kEntryMandatoProgrammatore};
// The order number, five digits.
inline const QString kEntrySelezionaLumo03 = QStringLiteral("frmSelectLumoXXProgetto.getLumo03Selezionato");
inline const WindowEntry<QString(QString progetto, QString ordine)> entrySelezionaLumo03{
    kEntrySelezionaLumo03};
// The request number, five digits.
inline const QString kEntrySelezionaLumoXL = QStringLiteral("frmSelectLumoXXProgetto.getLumoXLSelezionato");
inline const WindowEntry<QString(QString progetto, QString richiesta)> entrySelezionaLumoXL{
    kEntrySelezionaLumoXL};
// genere "Y" hot line, "N" consulting or "ALL"; the activity number, five
// digits.
inline const QString kEntrySelezionaAttivita =
    QStringLiteral("frmSelectLumoXXProgetto.getAttivitaSelezionata");
inline const WindowEntry<QString(QString progetto, QString attivita, QString genere)> entrySelezionaAttivita{
    kEntrySelezionaAttivita};
// stato as listed, data ddmmyy, tipo "ATTIVITA" or "LUMOXL".
inline const QString kEntryChiusuraAttivita = QStringLiteral("frmChiusuraAttivita.loadForm");
inline const WindowEntry<void(QString stato, QString data, QString numero, QString progetto, QString tipo)>
    entryChiusuraAttivita{kEntryChiusuraAttivita};
// The programmer time sheet, from the main window.
inline const QString kEntryMandatoLumo03 = QStringLiteral("frmMandatoLumo03.execute");
inline const WindowEntry<void()> entryMandatoLumo03{kEntryMandatoLumo03};
// A new entry on the order.
inline const QString kEntryInserimentoMandatoLumo03 =
    QStringLiteral("frmMandatoLumo03.executeInserimentoMandatoExt");
inline const WindowEntry<void(QString ordine, QString programmatore)> entryInserimentoMandatoLumo03{
    kEntryInserimentoMandatoLumo03};
// That entry, to change or delete it; chosen, and true when the sheet closed
// on an order it could not read (told there: the opener does not read it
// again).
inline const QString kEntryModificaMandatoLumo03 =
    QStringLiteral("frmMandatoLumo03.executeModificaMandatoExt");
inline const WindowEntry<bool(QString programmatore, QString mandato)> entryModificaMandatoLumo03{
    kEntryModificaMandatoLumo03};
// The technician time sheet, from the main window.
inline const QString kEntryMandatoLumoXL = QStringLiteral("frmMandatoLumoXL.execute");
inline const WindowEntry<void()> entryMandatoLumoXL{kEntryMandatoLumoXL};
// From the workspace's request panel.
inline const QString kEntryInserimentoMandatoLumoXL =
    QStringLiteral("frmMandatoLumoXL.executeInserimentoMandatoExt");
inline const WindowEntry<void(QString tecnico, QString richiesta)> entryInserimentoMandatoLumoXL{
    kEntryInserimentoMandatoLumoXL};
// progetto and richiesta without leading zeros, stato a letter, data ddmmyy:
// re-saves the request's last intervention with that state, without showing
// the window; chosen and true when it was saved.
inline const QString kEntryAggiornaMandatoLumoXLSilent =
    QStringLiteral("frmMandatoLumoXL.executeAggiornaMandatoSilent");
inline const WindowEntry<bool(QString progetto, QString richiesta, QString stato, QString data)>
    entryAggiornaMandatoLumoXLSilent{kEntryAggiornaMandatoLumoXLSilent};
