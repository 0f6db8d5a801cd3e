#pragma once

#include "backoffice/funzione.h"
#include "common/letture.h"
#include "forms/dialogframe.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <optional>

class AttivitaPanel;
class Lumo03Panel;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class LumoXLPanel;
namespace salvalumo03 {
enum class StatoElaborazione;
}

// The activity workspace: one customer project at a time, chosen in the
// project list at the top, with five panels switched by five tabs
// (consulting activities, assistance requests, work orders, modules, hot-line
// calls) and the project commands in the column on the right.
//
// Controls carry their member names as object names; arrays are named
// "picCampi(0)", "lblTab(1)", "imgCmdProgetto(2)" and so on. The request and
// work-order panels hold what the rest of the window needs of them; their
// own procedures are filled in with those panels. The consulting and
// hot-line panels are one class (AttivitaPanel), built once for each.
class frmAttivita : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmAttivita(QWidget* parent = nullptr);
    ~frmAttivita() override;

    // --- The consulting (picCampi(0)) and hot-line (picCampi(4)) panels ---
    AttivitaPanel* panelConsulenza = nullptr;
    AttivitaPanel* panelHotLine = nullptr;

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
    // Fills the window, opens it on the project, request or work order given
    // ("" when not given) and waits until the user leaves it.
    void execute(const QString& strIdprogetto, const QString& strIdLumoXL, const QString& strIdLumo03);
    void executeCancellaLumoXL();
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

  private:
    // Layout.
    void buildWindow();
    AttivitaPanel* buildPannelloAttivita(int tab);
    void buildModuli();
    void buildLumo03();
    void buildLumoXL();
    void connectHandlers();
    void installFieldInput();

    // Shell.
    // The workstation's right to open projects: without it, or when it cannot
    // be read (told), "Nuovo Progetto" is off and the project is only viewed.
    void verificaDiritti();
    void cmbProgetti_Click();
    void clearDisplayProgetto();
    void loadProgetto(qint32 idProgetto);
    void lblTab_Click(int index);
    void showTab(int tab);
    void imgCmdProgetto_Click(int index);
    void imgCercaProgetto_Click();
    void imgEsci_Click();
    // Whether the window may leave what its panels show: each panel holding
    // a record the back office holds and the database does not asks first
    // (lasciaRegistrazioneSospesa); the first No keeps everything as it is.
    bool lasciaPannelli();
    void executeChiudi();
    void Form_QueryUnload();

    // Title picker.
    void lstTitoloAttivita_Click();

    // Modules panel.
    void executeSelezionaModuli();
    void executeAggiornaModuli(const QString& idProgetto);
    void executeCancellaModuli(const QString& idProgetto);
    // The modules may not be saved or deleted (comando): the project or its
    // modules were not read whole (the refusal has been shown).
    bool moduliRifiutati(ComandoRifiutato comando) const;
    void lstModuliProgetto_ItemClick(QTreeWidgetItem* item);

    // Request panel.
    void clearDisplayLumoXL();
    void enableLumoXL();
    void disableLumoXL();
    void executeCercaLumoXL();

    // Work-order panel.
    void executeNuovoLumo03();
    void executeCercaLumo03();

    // The project list, the project scelto chosen in it as the user chooses;
    // a list that could not be read is told.
    void caricaElencoProgetti(const QString& scelto);
    // The project's modules into their list (none for a project not above
    // 0); modules that could not be read are told and marked not read.
    void caricaModuliProgetto(qint32 idProgetto);

    bool m_inTitlePick = false;
    // How the project is shown again: chosen again in the list.
    inline static const QString kRimedioProgetto =
        QStringLiteral("Scegliere di nuovo il progetto nell'elenco dei progetti e ripetere il salvataggio.");
    // What of the chosen project could not be read ("il progetto 2401"):
    // every save of the window refuses until it is loaded whole (chosen
    // again in the list, which reads its modules too).
    CaricamentoIncompleto m_progettoNonLetto{kRimedioProgetto};
    // The project's modules could not be read whole: the list shown is not
    // saved over them until it is shown again whole.
    CaricamentoIncompleto m_moduliNonLetti{kRimedioProgetto};
    inline static QPointer<frmAttivita> s_aperta;
};
