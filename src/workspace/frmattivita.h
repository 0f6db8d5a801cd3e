#pragma once

#include "backoffice/funzione.h"
#include "backoffice/numerorecord.h"
#include "forms/dialogframe.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <optional>

class Lumo03Panel;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class LumoXLPanel;
namespace salvalumo03 {
enum class StatoElaborazione;
}
namespace workspace {
enum class GenereAttivita;
enum class StatusElab;
struct PannelloAttivita;
} // namespace workspace

// The activity workspace: one customer project at a time, chosen in the
// project list at the top, with five panels switched by five tabs
// (consulting activities, assistance requests, work orders, modules, hot-line
// calls) and the project commands in the column on the right.
//
// Controls carry their member names as object names; arrays are named
// "picCampi(0)", "lblTab(1)", "imgCmdProgetto(2)" and so on. The request and
// work-order panels hold what the rest of the window needs of them; their
// own procedures are filled in with those panels.
class frmAttivita : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmAttivita(QWidget* parent = nullptr);
    ~frmAttivita() override;

    // --- The work-order panel (picCampi(2)) ---
    // It holds the shown order's members: oldCodiceDocumentazione,
    // oldStatoAvanzamento, testoDocumentazioneODL, PrerequisitiLumo03 and
    // IstruzioniSpedizioniLumo03.
    Lumo03Panel* panelLumo03 = nullptr;

    // The workspace the user has open (inside execute), nullptr when none.
    static frmAttivita* aperta();
    // What the time sheets and the order printing read and drive of it:
    // the trimmed code of the consultant chosen in cmbOperatori, "" when none
    // is; the number of the stored order the work-order panel shows, as
    // numberWrittenBack writes it, nothing for a new or proposed order; the
    // consulting activity shown with its number in txtIdattivita.
    QString operatoreScelto() const;
    std::optional<QString> ordineMostrato() const;
    void mostraAttivita(qint32 idProgetto, qint32 idAttivita);

    // --- Public methods ---
    // Shows consulting activity idattivita of the project in the consulting
    // panel; a negative number does nothing.
    void displayAttivita(qint32 idProgetto, qint32 idattivita);
    // Fills the window, opens it on the project, request or work order given
    // ("" when not given) and waits until the user leaves it.
    void execute(const QString& strIdprogetto, const QString& strIdLumoXL, const QString& strIdLumo03);
    // The hot-line stopwatch: restart from 00:00:00, stop at 00:00:00, stop
    // where it is.
    void startContaMinuti();
    void resetContaMinuti();
    void stopContaMinuti();
    // Deletes the shown activity (always Del to the back office); with
    // flagSilente the panel keeps what it shows.
    void executeCancellaAttivita(FunzioneGestionale cobFunction, bool flagSilente);
    void executeCancellaAttivitaHotLine(FunzioneGestionale cobFunction);
    void executeCancellaLumoXL();
    void enableAttivita();
    void enableAttivitaHotLine();
    void disableAttivita();
    void disableAttivitaHotLine();
    // Printing, done by the output procedures (src/output).
    void executeStampaProgetto();
    void executeStampaAttivita();
    void executeStampaAttivitaHotLine();
    void executeStampaLumo03();
    void executeStampaLumo03ReportManager(bool silentMode);
    // The five tabs.
    void abilitaTabConsulenza();
    void abilitaTabModuli();
    void abilitaTabHotLine();
    void abilitaTabAssistenzaTecnica();
    void abilitaTabLumo03();
    // Work-order panel.
    void clearDisplayLumo03();
    void disableLumo03();
    void enableLumo03();
    void displayLumo03(qint32 idProgetto, qint32 idLumo03);
    void executeAggiornaLumo03(FunzioneGestionale cobFunction, salvalumo03::StatoElaborazione& statusElab);
    void executeCancellaLumo03();
    // Modules panel.
    void enableModuli();
    void disableModuli();
    // The preset-title list under the consulting (false) or hot-line title.
    void displayElencoTitoliAttivita(bool flgHotLine);
    void hideElencoTitoliAttivita();
    // Kept for the callers that name it; it does nothing.
    void visualizzaSituazioneContrattuale(const QString& parDitta);

    // --- Window-level controls ---
    QFrame* picProgetto = nullptr;
    QLabel* lblProgettiEsistenti = nullptr;
    QComboBox* cmbProgetti = nullptr;
    CommandImage* imgCercaProgetto = nullptr;
    QFrame* picIdProgetto = nullptr;
    QLineEdit* txtIdprogetto = nullptr;
    QFrame* picTabs = nullptr;
    QVector<CommandLabel*> lblTab;
    QVector<QFrame*> picCampi;
    QFrame* picBottoniProgetto = nullptr;
    CommandImage* imgEsci = nullptr;
    QLabel* lblBtnEsci = nullptr;
    QVector<CommandImage*> imgCmdProgetto;
    QVector<QLabel*> lblBottoniProgetto;
    QListWidget* lstTitoloAttivita = nullptr;
    // Field captions of the consulting (from 0) and hot-line (from 14) panels;
    // lblFieldAttivita(1) and (15) name the state dates.
    QVector<QLabel*> lblFieldAttivita;
    // Button captions of the consulting (0-4), request (10) and hot-line
    // (11-14) panels.
    QVector<QLabel*> lblBottoniAttivita;

    // --- Consulting panel, picCampi(0) ---
    QLineEdit* txtIdattivita = nullptr;
    CommandImage* imgCercaAttivitaProgetto = nullptr;
    QLineEdit* txtDataStato = nullptr;
    QFrame* picDescrizioneAttivita = nullptr;
    QLineEdit* txtDescrizioneAttivita = nullptr;
    CommandImage* imgSelectDescrizione = nullptr;
    QPlainTextEdit* txtNote = nullptr;
    CommandImage* imgEspandiNotaAttivita = nullptr;
    QComboBox* cmbTipoAttivita = nullptr;
    QComboBox* cmbExtraFatturazione = nullptr;
    QComboBox* cmbResponsabili = nullptr;
    QFrame* picOrePreviste = nullptr;
    QLineEdit* txtOrePreviste = nullptr;
    QFrame* picForfaitPrevisto = nullptr;
    QLineEdit* txtForfaitPrevisto = nullptr;
    QComboBox* cmbOperatori = nullptr;
    QLineEdit* txtDataAssegnataAttivita = nullptr;
    QComboBox* cmbFasciaAssegnataAttivita = nullptr;
    QLineEdit* txtDataConsegna = nullptr;
    QComboBox* cmbStato = nullptr;
    QTreeWidget* lstViewHeadConsuntivoAttivita = nullptr;
    QTreeWidget* lstConsuntivoAttivita = nullptr;
    CommandImage* imgNuovaAttivita = nullptr;
    CommandImage* imgAggiornaAttivita = nullptr;
    CommandImage* imgStampaAttivita = nullptr;
    CommandImage* imgCancellaAttivita = nullptr;
    CommandImage* imgNuovoMandatoAttivita = nullptr;

    // --- Modules panel, picCampi(1) ---
    QTreeWidget* lstHeadModuli = nullptr;
    QTreeWidget* lstModuliProgetto = nullptr;
    CommandImage* imgVisualizzaTuttiModuli = nullptr;
    CommandImage* imgAggiornaModuli = nullptr;
    CommandImage* imgCancellaModuli = nullptr;
    QVector<QLabel*> lblBottoniMouli;

    // --- Work-order panel, picCampi(2) ---
    QLineEdit* txtIDManualeLumo03 = nullptr;
    QFrame* picDestinazioneLumo03 = nullptr;
    QComboBox* cmbDestinazioniLumo03 = nullptr;
    QComboBox* cmbRichiedenteLumo03 = nullptr;
    QComboBox* cmbProgrammatoreLumo03 = nullptr;
    QComboBox* cmbTesterLumo03 = nullptr;
    QComboBox* cmbAvanzamentoLumo03 = nullptr;
    QComboBox* cmbDocumentazioneLumo03 = nullptr;
    QComboBox* cmbModuloLumo03 = nullptr;
    CommandImage* imgScannerLumo03 = nullptr;

    // --- Request panel, picCampi(3): its fields and procedures (the members
    // below are the panel's controls the rest of the window uses) ---
    LumoXLPanel* lumoXL = nullptr;
    QLineEdit* txtIdManualeLumoXL = nullptr;
    QComboBox* cmbRichiedenti = nullptr;
    QComboBox* cmbTecnici = nullptr;
    QComboBox* cmbTipoTariffa = nullptr;
    CommandImage* imgNuovoMandatoLumoXL = nullptr;

    // --- Hot-line panel, picCampi(4) ---
    QLineEdit* txtIdAttivitaHotLine = nullptr;
    CommandImage* imgCercaAttivitaProgettoHotline = nullptr;
    QLineEdit* txtDataStatoHotLine = nullptr;
    QFrame* picDescrizioneAttivitaHotLine = nullptr;
    QLineEdit* txtDescrizioneAttivitaHotline = nullptr;
    CommandImage* imgSelectDescrizioneHotLine = nullptr;
    QPlainTextEdit* txtNoteHotLine = nullptr;
    CommandImage* imgEspandiNoteAttivitaHotLine = nullptr;
    QComboBox* cmbTipoAttivitaHotLine = nullptr;
    QComboBox* cmbExtraFatturazioneHotLine = nullptr;
    QComboBox* cmbResponsabiliHotLine = nullptr;
    QComboBox* cmbOperatoriHotLine = nullptr;
    QFrame* picOrePrevisteHotLine = nullptr;
    QLineEdit* txtOrePrevisteHotLine = nullptr;
    QFrame* picForfaitPrevistoHotLine = nullptr;
    QLineEdit* txtForfaitPrevistoHotLine = nullptr;
    QLineEdit* txtDataAssegnataHotLine = nullptr;
    QComboBox* cmbFasciaAssegnataHotLine = nullptr;
    QLineEdit* txtDataConsegnaHotLine = nullptr;
    QComboBox* cmbStatoHotLine = nullptr;
    QLabel* lblCronoHL = nullptr;
    QTimer* contaMinuti = nullptr;
    QLineEdit* txtCronoManuale = nullptr;
    QLineEdit* txtDataMandatinoHotline = nullptr;
    QTreeWidget* lstViewHeadConsuntivoHotLine = nullptr;
    QTreeWidget* lstConsuntivoHotLine = nullptr;
    CommandImage* imgNuovaAttivitaHotLine = nullptr;
    CommandImage* imgAggiornaAttivitaHotLine = nullptr;
    CommandImage* imgStampaAttivitaHotLine = nullptr;
    CommandImage* imgCancellaAttivitaHotLine = nullptr;

  public slots:
    // One second of the hot-line stopwatch.
    void contaMinuti_Timer();

  private:
    // Layout.
    void buildWindow();
    void buildPannelloAttivita(workspace::GenereAttivita genere);
    void buildModuli();
    void buildLumo03();
    void buildLumoXL();
    void connectHandlers();
    void installFieldInput();

    // Shell.
    void cmbProgetti_Click();
    void clearDisplayProgetto();
    void loadProgetto(qint32 idProgetto);
    void lblTab_Click(int index);
    void showTab(int tab);
    void imgCmdProgetto_Click(int index);
    void imgCercaProgetto_Click();
    void imgEsci_Click();
    void executeChiudi();
    void Form_QueryUnload();

    // Consulting panel.
    void clearDisplayAttivita();
    bool executeAggiornaAttivita(FunzioneGestionale cobFunction, workspace::StatusElab& statusElab);
    void executeNuovaAttivita();
    void imgCercaAttivitaProgetto_Click();
    void imgEspandiNotaAttivita_Click();
    void cmbExtraFatturazione_Click();
    void cmbStato_Click();
    void imgNuovoMandatoAttivita_Click();
    void lstConsuntivoAttivita_DblClick();

    // Hot-line panel.
    void clearDisplayAttivitaHotLine();
    void setDataMandatinoHotLine();
    bool executeAggiornaAttivitaHotLine(FunzioneGestionale cobFunction, workspace::StatusElab& statusElab);
    void executeNuovaAttivitaHotLine();
    void displayAttivitaHotLine(qint32 idProgetto, qint32 idAttivita);
    void imgNuovaAttivitaHotLine_Click();
    void imgAggiornaAttivitaHotLine_Click();
    void imgCercaAttivitaProgettoHotline_Click();
    void imgEspandiNoteAttivitaHotLine_Click();
    void cmbExtraFatturazioneHotLine_Click();
    void cmbStatoHotLine_Click();
    void lstConsuntivoHotLine_DblClick();

    // Title picker.
    void lstTitoloAttivita_Click();

    // Modules panel.
    void executeSelezionaModuli();
    void executeAggiornaModuli(const QString& idProgetto);
    void executeCancellaModuli(const QString& idProgetto);
    void lstModuliProgetto_ItemClick(QTreeWidgetItem* item);

    // Request panel.
    void clearDisplayLumoXL();
    void enableLumoXL();
    void disableLumoXL();
    void executeCercaLumoXL();

    // Work-order panel.
    void executeNuovoLumo03();
    void executeCercaLumo03();

    // Responsible combos: preset the operator of the same user.
    void presetOperatore(QComboBox* responsabili, QComboBox* operatori);
    // Shared by both activity panels: the panel of the kind, and the number
    // the back office gave to the new record each panel shows (kept for a
    // retry until the record is saved or the panel cleared).
    workspace::PannelloAttivita pannello(workspace::GenereAttivita genere) const;
    NumeroRecord m_numeroAttivita;
    NumeroRecord m_numeroHotLine;
    // Calls ("project/call") whose last time entry may be booked although its
    // number never came: the next booking for them asks first.
    QSet<QString> m_mandatiHotLineIncerti;
    bool cancellaAttivitaPanel(bool hotLine);
    void cambiaMandatoDaConsuntivo(bool hotLine);

    bool m_inTitlePick = false;
    inline static QPointer<frmAttivita> s_aperta;
};
