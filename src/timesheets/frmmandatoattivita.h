#pragma once

#include "common/error.h"
#include "common/letture.h"
#include "forms/dialogframe.h"
#include "timesheets/mezzooperatore.h"
#include "timesheets/rimedifoglio.h"
#include "timesheets/salvamandato.h"
#include "timesheets/timesheetsupport.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// "RAPPORTO CONSULENTE": the consultant's time sheet. One entry (mandato) of
// table mandato_attivita at a time: shown, created, changed or deleted, the
// back office always first. Opened modally by its entry points; the two
// silent ones fill it, save once and never show it.
//
// The mode (tag) says who drives it: "" the main window (it stays open and
// empties itself after a save), "EXT" another window on one item (key fields
// locked, closes after a save or a deletion attempt), "EXTATT" the silent
// booking of an activity's change of state.
class frmMandatoAttivita : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmMandatoAttivita(QWidget* parent = nullptr);

    // --- Entry points ---
    // From the main window: free use; number and consultant preset when both
    // are given. Returns when closed. Without a billing date (told) the window
    // opens all the same and reads the date again before a save.
    void execute(const QString& parCodiceOperatore, const QString& parIdMandato);
    // A new entry of the consultant on the activity, fields locked.
    void executeInserimentoMandatoExt(const QString& parCodiceOperatore, const QString& parIdProgetto,
                                      const QString& parIdAttivita);
    // The existing entry of that number, fields locked.
    void executeModificaMandatoExt(const QString& parCodiceOperatore, const QString& parIdMandato);
    // Books the time sheet of a finished hot-line call without showing the
    // window; the back office gives the number. Says whether the back office
    // holds the entry or may hold it.
    mandatoattivita::EsitoMandato
    executeInserimentoMandatoGesHLSilent(const QString& parCodiceOperatore, const QString& parIdProgetto,
                                         const QString& parIdAttivita, const QString& durataDecimalizzataHL,
                                         const QString& durataDisplayHL, const QString& dataMandato,
                                         const QString& stato, bool garanzia);
    // Books, without showing the window, the entry that records an
    // activity's change of state; true when it was saved.
    bool executeInserimentoMandatoGesATTSilent(const QString& parCodiceOperatore,
                                               const QString& parIdProgetto, const QString& parIdAttivita,
                                               const QString& parDataMandato, const QString& parNewStato);

    // Saves the entry shown according to the mode; true when saved.
    bool executeAggiornaMandato();
    bool verifyFieldsMandato();

    void hideElencoTitoliAttivita();
    void displayElencoTitoliAttivita(bool flgHotLine);

    const QString& modo() const { return m_modo; }

    // --- Controls (object names as the member names) ---
    QFrame* picMandatoAttivita;
    QFrame* picBottoniAttivita;
    CommandImage* imgEsci;
    CommandImage* imgNuovoMandato;
    CommandImage* imgAggiornaMandato;
    CommandImage* imgCancellaMandato;

    QComboBox* cmbOperatori;
    QLineEdit* txtMandato;
    CommandImage* imgCercaMandatiOperatore;
    QLineEdit* txtDataMandato;
    QComboBox* cmbCausale;
    QLabel* lblDataFatturazione;
    QComboBox* cmbProgetti;
    CommandImage* imgCercaProgetto;
    QLineEdit* txtIdLumo03;
    QFrame* picAttivita;
    QLineEdit* txtIdattivita;
    CommandImage* imgCercaAttivitaProgetto;

    QFrame* picOreContrattoCons;
    QLabel* lblOreContratto;
    QLineEdit* txtOreContratto;
    QFrame* picOreExtraContrattoCons;
    QLabel* lblOreExtraContratto;
    QLineEdit* txtOreExtraContratto;
    QFrame* picOrePerseCons;
    QLabel* lblOrePerse;
    QLineEdit* txtOrePerse;
    QLabel* lblCronoHL;
    QFrame* picDirittoChiamata;
    QComboBox* cmbDirittoChiamata;
    QFrame* picTrasfertaCons;
    QComboBox* cmbFlagTrasferta;

    QPlainTextEdit* txtDescrizione;
    QPlainTextEdit* txtNote;
    CommandImage* imgEspandiNotaMandato;

    QComboBox* cmbPartenze;
    QLineEdit* txtMezzo;
    QLineEdit* txtKMIniziali;
    QLineEdit* txtKMFinali;
    QLineEdit* txtKMPercorsi;

    QFrame* picConsuntivoAttivita;
    QFrame* picStatoAttivita;
    QComboBox* cmbStatoAttivita;
    QFrame* picDataChiusuraAttivita;
    QLineEdit* txtDataChiusuraAttivita;
    QLabel* lblTotaleOreSuContratto;
    QLineEdit* txtTotaleOreSuContratto;
    QLabel* lblTotaleOreExtraContratto;
    QLineEdit* txtTotaleOreExtraContratto;
    QLabel* lblTotaleOrePerse;
    QLineEdit* txtTotaleOrePerse;

    QListWidget* lstTitoloAttivita;

  protected:
    void placeOnScreen() override;

  private:
    // The activity's note as the entry's description; a read that fails
    // throws, for the caller to tell.
    void mostraNoteAttivita(const QString& parIdProgetto, const QString& parIdAttivita, const QString& tipo);
    // The same, a statement that failed told; false then. Any other failure
    // goes on to the caller.
    bool mostraNoteAttivitaOMostra(const QString& parIdProgetto, const QString& parIdAttivita,
                                   const QString& tipo);
    // False (told) when the activity could not be read: nothing is booked.
    bool preparaPrenotazioneSilenziosa(const QString& parCodiceOperatore, const QString& parIdProgetto,
                                       const QString& parIdAttivita);
    void creaControlli();
    void collegaEventi();

    // Shared by every entry point: combos filled, nothing chosen. False when
    // the project list could not be read: told and marked, and the load ends.
    bool preparazioneComune();
    // The shown entry points' end when the project list could not be read:
    // every field and command but the exit locked (the window is opened
    // again to read it).
    void bloccaSenzaProgetti();
    // The back office's last invoice date into lblDataFatturazione; when it
    // cannot be read the label stays empty and the failure is told.
    void leggiDataFatturazioneFinestra();
    // The date read again for a save when the window could not read it;
    // false (told) while it still cannot be read.
    bool dataFatturazionePerSalvare();
    // The hour sections the back office allows on the activity; when they
    // cannot be read, the sections show but their boxes stay locked, the
    // failure is told and the save refused until they are read.
    void mostraTipiOre(const QString& progetto, const QString& attivita);
    // The hour boxes locked while the allowed sections are unknown, and
    // unlocked (as the other fields) when they are known again.
    void bloccaOreNonLette();
    void sbloccaOre();
    // Whether the back office accepts the typed number for a new entry; a
    // question that failed is told (no "already used" for it).
    bool numeroLibero(qint32 mandato);
    // Told, and the fields locked: the stored entry of that number could not be read.
    void mandatoNonLetto(qint32 mandato, const VelmaroError& e);
    void mostraModale();

    // The entry of that number: the one the back office holds and the
    // database does not, as booked (kept by the save), or the stored one.
    void caricaMandato(qint32 mandato);
    // The entry booked in the back office alone, shown as booked and held
    // under its number, whose save writes its row.
    void mostraMandatoSospeso(qint32 mandato, const mandatoattivita::CampiMandato& prenotato);
    // Whether the window may leave the entry it holds: asked when the back
    // office holds it and the database does not (No: the window stays as it is).
    bool lasciaMandatoSospeso();
    // Without the operator's car when the entry about to be shown brings its own vehicle.
    void resetCampiMandato(bool conMezzo = true);
    void nuovoMandato();
    void esci();
    void impostaTipiOre(const QString& flagsOre, const QString& flagsSezioni);
    void calcolaTotaliOre();
    // The chosen activity's hour sections, state, closing date and totals.
    // False when its state could not be read: told, the state left without a
    // choice and (unless silent) the save refused until it is read again.
    bool caricaInfoAttivita();
    // The operator's car into "Mezzo" (chosen again: read whatever happened
    // before); a failure is told, or logged by a silent booking.
    void mostraMezzoOperatore(const QString& operatore, bool sceltoDiNuovo = false);
    void abilitaCampiMandato();
    void disabilitaCampiMandato();
    void calcolaKmPercorsi();
    void cancellaMandato();
    mandatoattivita::EsitoMandato eseguiSalvataggioHL();

    // Handlers.
    void cmbProgetti_Click();
    void cmbOperatori_Click();
    void cmbOperatori_Activated();
    void cmbStatoAttivita_Click();
    void imgEspandiNotaMandato_Click();
    void imgAggiornaMandato_Click();
    void txtMandato_Validate();
    void txtIdLumo03_Validate();
    void imgCercaAttivitaProgetto_Click();
    void lstTitoloAttivita_Click();
    void imgCercaMandatiOperatore_Click();
    void imgCercaProgetto_Click();

    // Whether a command may act on what the window shows: a number typed in
    // the entry's or the order's box and not yet read is read first (as
    // leaving its box does) and the command stops there.
    bool comandoSuiLetti();

    mandatoattivita::CampiMandato campi() const;
    QString codiceOperatoreScelto() const;
    // Item data of the chosen project; nothing without a choice.
    std::optional<qint64> progettoScelto() const;
    void scegliOperatore(const QString& codice);
    void scegliStato(const QString& stato);
    // Closes the window when it is shown (the silent entry points never show it).
    void chiudi();
    // How the activity's hours and state are read again: the activity chosen
    // again, unless the sheet's search is locked.
    QString rimedioAttivita() const;
    // How the entry is read again: its number typed again where the number
    // box takes it, on a sheet opened from the menu; else the sheet opened
    // again.
    QString rimedioMandato() const;

    QString m_modo;
    // What of the entry shown could not be read: the stored entry itself, or
    // the hour sections its activity allows. A save is refused until it is
    // shown again whole.
    CaricamentoIncompleto m_mandatoNonLetto{std::function<QString()>([this] { return rimedioMandato(); })};
    CaricamentoIncompleto m_tipiOreNonLetti{std::function<QString()>([this] { return rimedioAttivita(); })};
    // The order typed, or the state of the chosen activity, that could not
    // be read: a save is refused until it is read again.
    CaricamentoIncompleto m_ordineNonLetto{
        QStringLiteral("Digitare di nuovo il numero dell'ordine e ripetere il salvataggio.")};
    CaricamentoIncompleto m_statoNonLetto{std::function<QString()>([this] { return rimedioAttivita(); })};
    // The project list that could not be read: no entry is saved (its
    // project would not be the one shown) until it is read again.
    CaricamentoIncompleto m_progettiNonLetti{timesheets::rimedioRiaprireFoglio()};
    timesheets::MezzoOperatore m_mezzo;
    // A silent booking: never shown, its reads only logged.
    bool m_silenzioso = false;
    // The back office's number of the entry being created without a typed
    // one, kept for a retry until the entry is saved or the window cleared;
    // also the number of an entry the back office holds and the database
    // does not, shown in the number box.
    NumeroRecord m_numero;
    // The number typed that the back office accepted for a new entry, while
    // the window shows that entry and until the back office holds it: the
    // only number the database lacks under which a save books a new entry.
    std::optional<qint64> m_numeroAccettato;
    // The consultant (code, "" when the list shows none) of the entry shown
    // that the database or the back office holds, as it was read or kept;
    // none without such an entry. Another one chosen leaves the entry.
    std::optional<QString> m_operatoreLetto;
    // The stored entry shown as the database gave it (its operator, project,
    // activity and date), for its deletion to act on: the boxes may show
    // another activity chosen since. None for an entry the database does not
    // hold; one kept as booked is taken as kept by its deletion.
    std::optional<mandatoattivita::MandatoDaCancellare> m_mandatoLetto;
};
