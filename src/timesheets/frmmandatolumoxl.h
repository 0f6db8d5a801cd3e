#pragma once

#include "common/error.h"
#include "common/letture.h"
#include "forms/dialogframe.h"
#include "timesheets/mezzooperatore.h"
#include "timesheets/salvamandatolumoxl.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "RAPPORTO TECNICO": the technician time sheet. The interventions
// (mandato_lumoxl) of one technical-assistance request at a time: the request
// at the top, one intervention in the middle, the request's state, totals
// and billing below. Interventions are booked with the back office first and
// then written, together with the request's totals and closing data.
//
// The mode (tag) says who drives it: "" the main window (it stays open and
// empties itself after a save), "EXT" the workspace on one request (closes
// after a save), "SILENT" the open/close dialog re-saving the request's last
// intervention without showing the window.
class frmMandatoLumoXL : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmMandatoLumoXL(QWidget* parent = nullptr);

    // --- Entry points ---
    // From the main window: empty, the intervention part locked until a
    // request number is typed. Returns when closed.
    void execute();
    // On the request for the technician, from the workspace's request panel.
    void executeInserimentoMandatoExt(const QString& parIdTecnico, const QString& parIdMandato);
    // Re-saves the request's last intervention with the new state ("A" or
    // "C") and date (ddmmyy) without showing the window; true when saved.
    bool executeAggiornaMandatoSilent(const QString& parProgetto, const QString& parLumoXL,
                                      const QString& parNuovoStato, const QString& parData);

    // --- Operations ---
    void executeNewMandato();
    // Saves the shown intervention; true when saved.
    bool executeAggiornaMandato();
    void executeCancellaMandato();
    bool verifyFieldsMandato();
    void validateIdLumoXlInserito();
    void resetDisplay();
    void executeModificaAttivita();
    void calcolaTotaliLumoXL();
    void mostraMandatoLumoXLSuccessivo();
    void mostraMandatoLumoXLPrecedente();

    const QString& modo() const { return m_modo; }
    const QString& prezzoCNF() const { return m_prezzoCNF; }

    // --- Controls (object names as the member names) ---
    QFrame* picAttivita;
    QLineEdit* txtIdLumoXL;
    QLineEdit* txtDitta;
    QPlainTextEdit* txtDescrizioneLumoXL;
    CommandImage* imgEspandDescrizioneAttivita;
    QLineEdit* txtOperatoreLumoXL;

    QFrame* picMandato;
    QComboBox* cmbProgressivo;
    QLineEdit* txtDataMandato;
    QComboBox* cmbOperatori;
    QLineEdit* txtOre;
    QPlainTextEdit* txtDescrizione;
    QPlainTextEdit* txtNote;
    CommandImage* imgEspandiNotaLumoXL;
    QComboBox* cmbPartenze;
    QLineEdit* txtMezzo;
    QLineEdit* txtKMIniziali;
    QLineEdit* txtKMFinali;
    QLineEdit* txtKMPercorsi;
    QLineEdit* txtCostoEsterno;
    QLineEdit* txtCostoMateriale;
    QLineEdit* txtCostoSostituzioni;

    QFrame* picSaldo;
    QComboBox* cmbFlagSospeso;

    QFrame* picTotali;
    QComboBox* cmbDirittoChiamata;
    QLineEdit* txtTotaleOre;
    QLineEdit* txtTotaleCostoEsterno;
    QLineEdit* txtTotaleCostoMateriale;
    QLineEdit* txtTotaleCostoSostituzioni;
    QLineEdit* txtImportoCalcolato;
    QLineEdit* txtImportoDaFatturare;
    QLineEdit* txtCausaleContrattoLumoXL;
    QComboBox* cmbTipoTariffa;
    QLabel* lblImportoAlternativo;
    QLineEdit* txtImportoAlternativo;

    QFrame* picBottoniAttivita;
    CommandImage* imgEsci;
    CommandImage* imgNuovoMandato;
    CommandImage* imgAggiornaMandato;
    CommandImage* imgCancellaMandato;
    CommandImage* imgModificaAttivita;
    QLabel* imgBackNext;
    CommandImage* lblBackMandato;
    CommandImage* lblNextMandato;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void creaControlli();
    void collegaEventi();
    // Steps 1 to 5 shared by the shown entry points.
    void preparazioneComune();
    void caricaLumoXL(qint32 numero);
    void caricaMandatoLumoXL(qint32 richiesta, qint32 progressivo);
    void resetCampiMandatoLumoXL();
    // The intervention part emptied for a new intervention of the request
    // shown: the reset, then the request's state when it has one.
    void nuovoIntervento();
    void resetCampiLumoXL();
    void abilitaCampiMandatoLumoXL();
    void disabilitaCampiMandatoLumoXL();
    void calcolaKmPercorsi();
    // The loaded request dropped from the number box (Backspace, Tab, LF).
    void lasciaRichiesta();
    // The number box edited by the user (typed, pasted, cut, deleted).
    void richiestaModificata();
    // After the user's yes to leaving the intervention the back office alone
    // holds through the number box: the request dropped, its boxes emptied.
    void svuotaInterventoLasciato();
    // Whether the intervention shown is one the back office alone holds.
    bool interventoSospesoMostrato() const;
    void chiudi();
    // Whether the window may leave the intervention it shows: true unless it
    // is one the back office alone holds and the user answers No to leaving it.
    bool lasciaInterventoSospeso();
    // The intervention the back office took and the database did not, under
    // its number: the number shown in "N° Intervento" and kept.
    void tieniInterventoSospeso(const QString& numero);
    // What was booked for such an intervention, into the boxes.
    void mostraInterventoPrenotato(const mandatolumoxl::CampiIntervento& prenotato);

    void cmbProgressivo_Click();
    void cmbFlagSospeso_Click();
    void cmbOperatori_Click();
    void cmbOperatori_Activated();
    // The technician's car into "Mezzo" (chosen again: read whatever happened
    // before); a failure is told (a silent save logs it, and tells it when it
    // stops on it).
    void mostraMezzoTecnico(const QString& codice, bool sceltoDiNuovo);
    void cmbTipoTariffa_Click();
    void cmbTipoTariffa_Activated();
    void imgEspandDescrizioneAttivita_Click();
    void imgEspandiNotaLumoXL_Click();
    void imgModificaAttivita_Click();

    mandatolumoxl::CampiIntervento campi() const;
    QString codiceTecnicoScelto() const;
    QString partenzaScelta() const;
    void scegliTecnico(const QString& codice);

    // A read of the window that failed: told (a silent save tells it as its
    // own failure when it stops) and kept in err for the save.
    void letturaFallita(const QString& cosa, const VelmaroError& e, std::optional<VelmaroError>& err);
    // The failure a save stops on, told as a save's (the database busy, the
    // back office out of reach, the number and text), unless already shown.
    static void mostraErroreSalvataggio(const VelmaroError& e);

    QString m_modo;
    // What of the request or of the intervention shown could not be read, and
    // why: a save is refused until it is shown again whole.
    CaricamentoIncompleto m_richiestaNonLetta{
        QStringLiteral("Digitare di nuovo il numero della richiesta e ripetere il salvataggio.")};
    std::optional<VelmaroError> m_erroreRichiesta;
    CaricamentoIncompleto m_interventoNonLetto{QStringLiteral(
        "Digitare di nuovo il numero della richiesta, scegliere di nuovo l'intervento e ripetere "
        "il salvataggio.")};
    std::optional<VelmaroError> m_erroreIntervento;
    timesheets::MezzoOperatore m_mezzo;
    // Why the totals shown are blank: their sum could not be read.
    std::optional<VelmaroError> m_erroreTotali;
    // The tariff (its letter) whose cost could not be read: told once, and
    // not read again (the computed amount blank) until a tariff is chosen in
    // the list.
    QString m_tariffaNonLetta;
    // Why that cost was not read, kept for the silent save, which tells it
    // as its own failure instead of reading it again.
    std::optional<VelmaroError> m_erroreTariffa;
    QString m_prezzoCNF;
    QString m_dataNuovoStato;
    // The state-list entry of the request shown; none when it has no flag or
    // no request is shown.
    std::optional<int> m_flagRichiesta;
    // The number of the new intervention shown (or of one the back office
    // alone holds), kept for a retry until it is saved or the window cleared.
    NumeroRecord m_numero;
    // "<request>/<number>" of the intervention shown that the back office
    // alone holds; "" when it shows none.
    QString m_sospeso;
};
