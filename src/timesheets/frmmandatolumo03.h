#pragma once

#include "common/error.h"
#include "common/letture.h"
#include "db/recordset.h"
#include "forms/dialogframe.h"
#include "timesheets/mezzooperatore.h"
#include "timesheets/rimedifoglio.h"
#include "timesheets/salvamandatolumo03.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

// "RAPPORTO PROGRAMMATORE": the programmer's time sheet. One entry (mandato)
// of table mandato_lumo03 at a time, the hours worked on one work order:
// shown, created, changed or deleted, the back office always first.
//
// The mode (tag) says who opened it: "" the main window (it stays open and
// empties itself after a save), "EXT" another window on one order or one
// entry (programmer, order and number locked; closes after a save or a
// deletion attempt).
class frmMandatoLumo03 : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmMandatoLumo03(QWidget* parent = nullptr);

    // --- Entry points; each returns when the window has closed ---
    // From the main window: any programmer and order.
    void execute();
    // A new entry of the programmer (user code) on the order.
    void executeInserimentoMandatoExt(const QString& parIdLumo03, const QString& parIdOperatore);
    // The programmer's existing entry of that number, to change or delete.
    // True when the window closed on an order it could not read (told).
    bool executeModificaMandatoExt(const QString& parIdOperatore, const QString& parIdMandato);

    void executeNewMandato();
    void executeAggiornaMandato();
    void executeCancellaMandato();
    bool verifyFieldsMandato();
    // The order's description and first shared annotation, the order read
    // once by its number. False when it could not be read: told, and the
    // entry is not saved until the order is shown again.
    bool displayDatiLumo03(const QString& parIdLumo03);

    const QString& modo() const { return m_modo; }

    // --- Controls (object names as the member names) ---
    QFrame* picBottoniAttivita;
    CommandImage* imgEsci;
    CommandImage* imgNuovoMandato;
    CommandImage* imgAggiornaMandato;
    CommandImage* imgCancellaMandato;

    QFrame* picMandatoAttivita;
    QComboBox* cmbProgrammatori;
    QLineEdit* txtMandato;
    CommandImage* imgCercaMandatiLumo03;
    QLineEdit* txtDataMandato;
    QLineEdit* txtLumo03;
    QLineEdit* txtOreLavorate;
    QPlainTextEdit* txtDescrizioneOrdine;
    QPlainTextEdit* txtDescrizione;
    QPlainTextEdit* txtNote;
    CommandImage* imgEspandiNotaMandato;
    QComboBox* cmbPartenze;
    QLineEdit* txtMezzo;
    QLineEdit* txtKMIniziali;
    QLineEdit* txtKMFinali;
    QLineEdit* txtKMPercorsi;
    QLineEdit* txtTotaleOreLavorate;
    QTimer* tmrValidate;

  private:
    void creaControlli();
    void collegaEventi();

    // Shared by the entry points: combos filled, nothing chosen.
    void preparazioneComune();
    // Programmer, order, number and the two commands locked for mode "EXT".
    void blocca(bool ancheCancella);

    void caricaMandatoLumo03(const QString& codice, qint32 anno, qint32 mandato);
    // Without the programmer's car when the entry about to be shown brings its own vehicle.
    void resetCampiMandatoLumo03(bool conMezzo = true);
    void abilitaCampiMandatoLumo03();
    void disabilitaCampiMandatoLumo03();
    void pulisciOrdine();
    // The description and note of the order row read.
    void mostraOrdine(RecordSet& rs, qint32 ordine);
    // The order that could not be read: its boxes blank, told, marked.
    void ordineNonLetto(qint32 ordine, const VelmaroError& e);
    // The entry's stored hours, when they have just been read, spare a second read.
    void calcolaTotaleOreLavorate(std::optional<double> oreSalvate = std::nullopt);
    void calcolaKmPercorsi();
    void esci();

    // The entry the back office booked and the database did not take, as
    // booked (the number typed back after the window was left or cleared).
    void mostraSospeso(const mandatolumo03::CampiMandatoLumo03& prenotato, qint32 mandato);
    // The entry just booked that the database did not take: its number stays
    // in the box and in m_numero.
    void tieniSospeso(const QString& mandato);
    // Whether the window may leave or clear the entry it shows: asked when
    // it is kept as booked in the back office alone.
    bool lasciaSospeso();
    // The number of that entry; "" when the window shows none.
    QString numeroSospeso() const;
    // Whether a command may act on what the window shows: a number typed in
    // "Archivio Mandato" or "N° Ordine" and not yet read is read first (as
    // leaving its box does) and the command stops there.
    bool comandoSuiLetti();

    // Handlers.
    void imgEsci_Click();
    void cmbProgrammatori_Click();
    void cmbProgrammatori_Activated();
    // The programmer's car into "Mezzo" (chosen again: read whatever happened
    // before); a failure is told.
    void mostraMezzoProgrammatore(const QString& codice, bool sceltoDiNuovo = false);
    void txtMandato_Validate();
    void txtLumo03_Validate();
    void tmrValidate_Timer();
    void imgCercaMandatiLumo03_Click();
    void imgEspandiNotaMandato_Click();
    void imgAggiornaMandato_Click();

    mandatolumo03::CampiMandatoLumo03 campi() const;
    QString codiceProgrammatore() const;
    void scegliProgrammatore(const QString& codice);

    QString m_modo;
    // The stored entry shown that could not be read: a save is refused until
    // it is shown again whole. The failure locks the sheet's fields: it is
    // shown again from a sheet opened again.
    CaricamentoIncompleto m_nonLetto{timesheets::rimedioRiaprireFoglio()};
    // The order shown that could not be read (its description and the note
    // the entry saves): a save is refused until it is shown again.
    // The order is read again from its number typed again, unless the box is
    // locked (a sheet the workspace opened).
    QString rimedioOrdine() const;
    CaricamentoIncompleto m_ordineNonLetto{std::function<QString()>([this] { return rimedioOrdine(); })};
    timesheets::MezzoOperatore m_mezzo;
    // The total's hours (booked on the order, stored for the entry) told as
    // not read: the total stays blank, not read again for the hours typed,
    // until the entry or the order is shown again.
    bool m_totaleNonLetto = false;
    QString m_tagValidate;
    QList<QWidget*> m_bloccati;
    // The back office's number of the new entry shown, kept for a retry until
    // it is saved or the window cleared.
    NumeroRecord m_numero;
    // The key (registrazioniSospese) of the entry shown that the back office
    // holds and the database does not; "" none.
    QString m_sospeso;
    // The number read names no entry the database holds for the programmer:
    // the sheet shows a new entry, with nothing to delete.
    bool m_senzaMandato = false;
    // The order of the entry shown as stored (read from the database, or
    // kept as booked): its deletion publishes that order's page again, not
    // one typed in the box since. None without such an entry.
    std::optional<qint32> m_ordineLetto;
};
