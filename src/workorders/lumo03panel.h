#pragma once

#include "backoffice/numerorecord.h"
#include "common/letture.h"
#include "workorders/lumo03records.h"
#include "workorders/lumo03rules.h"
#include "workorders/salvalumo03.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <functional>
#include <optional>

class CommandImage;
class VelmaroError;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
struct COperatore;
struct OrdineDaStampare;
struct OrdinePannello;
namespace salvalumo03 {
struct Vicini;
}

// The work-order panel of the activity workspace ("Ordini di Lavoro"): its
// controls, built inside the workspace's panel frame, the order it shows and
// everything the panel does with it: clear, enable and disable, the rules of
// its lists, a new order, the find by number with the back office's
// proposal, the display of a stored order, the checks, the save, the
// annulment, the command column, moving an order to another project and the
// time sheets of its hours list.
//
// Controls carry their names as object names; arrays are named
// "imgCmdLumo03(1)", "lblFieldLumo03(15)" and so on. The order key
// (chiaveOrdine) is the tag of txtIDManualeLumo03: "" for a new order, "L" +
// number for a stored one, "R" + number for one the back office proposed.
// What the box read (numberRead) is the key's number, or the number whose
// order could not be read while the panel refuses for it; every command but
// "Pulisci Maschera" acts on it only.
//
// Windows of other areas open through the launcher (forms/windowentries.h);
// what the panel needs of the order-document and output
// procedures comes through Neighbours, which start as those procedures.
class Lumo03Panel : public QObject {
    Q_OBJECT
  public:
    // What the panel reads and drives of the workspace it sits in. Choosing
    // an entry of cmbProgetti (from the panel too) must run the workspace's
    // project selection at once: with no entry it empties txtIdprogetto and
    // disables the panels, with one it fills txtIdprogetto and starts a new
    // order (executeNuovoLumo03).
    struct Workspace {
        QLineEdit* txtIdprogetto = nullptr; // the loaded project's id, "" when none
        QComboBox* cmbProgetti = nullptr;   // the project list, item data the project id
    };

    // The procedures of the neighbouring areas, each the real one to start
    // with; tests put stand-ins in their place.
    struct Neighbours {
        // The order's folder for a four-digit year and the order number ("" for none).
        std::function<QString(const QString& anno, const QString& numero)> cartellaOrdine;
        // The annotation file's newest block (bodyOnly) or all of it.
        std::function<QString(const QString& path, bool bodyOnly)> annotazioniDelFile;
        // Publishes the order's page (nonAprire: do not open it); true when published.
        std::function<bool(bool nonAprire, const QString& numero, const QString& anno, const QString& note,
                           const QString& documentazione)>
            pubblicaOrdineLavoro;
        // Renders the loaded order (ordineDaStampare) into its folder, without a
        // preview; false when the order could not be read (told there).
        std::function<bool()> renderOrderIntoFolder;
        // Mails the requester about a closed or annulled order: the output
        // procedure by default.
        std::function<void(const QString& numero)> inviaMailChiusuraLumo03;
        // The date of the last invoicing run, dd/mm/yyyy: the back office by
        // default. Throws when it cannot be read.
        std::function<QString()> leggiDataFatturazione;
    };

    // Builds the controls inside the frame (12735 x 6840 twips); the panel
    // belongs to the frame.
    Lumo03Panel(QFrame* picCampi, const Workspace& workspace);
    ~Lumo03Panel() override;

    Neighbours neighbours;

    // --- Members of the shown order ---
    CPrerequisitiLumo03 PrerequisitiLumo03;
    CIstruzioniSpedizioneLumo03 IstruzioniSpedizioniLumo03;
    QString testoDocumentazioneODL;
    // True, after telling it, when the order's documentation could not be
    // read when it was found: its save and its page would carry an empty
    // text, so both wait for a new search.
    bool documentazioneMancante() const;
    // What of the shown order could not be read ("l'ordine 10001"). Its save
    // is refused until it is shown again whole (found again, or a new order
    // started).
    const CaricamentoIncompleto& caricamentoIncompleto() const { return m_caricamentoIncompleto; }
    // The billing modes of the project's company could not be read from the
    // back office: the list lacks the modes they decide (F, C), so a stored
    // order's mode is added to it as stored. Set by the workspace with the list.
    void setModalitaFatturazioneNonLette(bool nonLette) { m_modalitaFatturazioneNonLette = nonLette; }
    QString oldCodiceDocumentazione;
    QString oldStatoAvanzamento;
    // The number the back office gave to the new order being entered, kept
    // for a retry until the order is stored or another one is shown.
    NumeroRecord numeroNuovoOrdine;

    QString chiaveOrdine() const;

    // --- Operations ---
    // Empties the panel to a new order's defaults; the number box and the
    // key stay as they are.
    void clearDisplayLumo03();
    void enableLumo03();
    void disableLumo03();
    // A new, empty order.
    void executeNuovoLumo03();
    // Whether the panel may be left (or cleared): true unless it shows an
    // order the back office took and the database did not, and the user,
    // asked, keeps it (lasciaRegistrazioneSospesa). The panel's own "Pulisci
    // Maschera" and another order typed ask it; the workspace asks it before
    // it leaves the panel.
    bool lasciaRecordSospeso();
    // No order shown any more: the number box, the key and what was not read
    // of the order before go; the rest of the panel as it is.
    void lasciaOrdine();
    // Finds the number in txtIDManualeLumo03: the stored order (selecting
    // its project), else the back office's proposal.
    void executeCercaLumo03();
    // Shows the stored order; a negative argument does nothing.
    void displayLumo03(qint32 idProgetto, qint32 idLumo03);
    // Checks and saves the order (salvalumo03): back office first, then the
    // database. statusElab ends Completato when the order was saved and
    // published.
    void executeAggiornaLumo03(FunzioneGestionale cobFunction, salvalumo03::StatoElaborazione& statusElab);
    // Annuls the shown stored order: back office first, then the database.
    void executeCancellaLumo03();
    // The checks, with their message; true when the order may be saved.
    bool verifyFieldsLumo03();
    // The panel's values as the checks read them.
    Lumo03Values valoriPannello() const;
    // The shown order as the printing and the document buttons read it.
    OrdineDaStampare ordineDaStampare() const;
    OrdinePannello ordinePannello() const;

    // --- Events ---
    void imgCmdLumo03_Click(int index);
    void imgCercaLumo03_Click();
    void imgChangeProjectLumo03_Click();
    void lstConsuntivoLumo03_DblClick();
    // The order's documents.
    void imgEspandiNoteLumo03_Click();
    void imgDocumentazione_Click();
    void imgAllegaDocumentazioneLumo03_Click();
    void imgSfogliaAllegatiLumo03_Click();
    void imgPrerequisitiLumo03_Click();
    void imgIstruzioniSpedizioneLumo03_Click();
    void imgScannerLumo03_Click();

    // --- Controls ---
    QFrame* picCampi = nullptr;
    QVector<QLabel*> lblFieldLumo03;
    QLineEdit* txtIDManualeLumo03 = nullptr;
    CommandImage* imgCercaLumo03 = nullptr;
    QLineEdit* txtDataAperturaLumo03 = nullptr;
    QFrame* picChangeProgetto = nullptr;
    CommandImage* imgChangeProjectLumo03 = nullptr;
    QLineEdit* txtClienteRichiedenteLumo03 = nullptr;
    QLabel* lblBarraOperatore = nullptr;
    QComboBox* cmbRichiedenteLumo03 = nullptr;
    QPlainTextEdit* txtDescrizioneLumo03 = nullptr;
    QPlainTextEdit* txtNoteLumo03 = nullptr;
    CommandImage* imgEspandiNoteLumo03 = nullptr;
    CommandImage* imgAllegaDocumentazioneLumo03 = nullptr;
    CommandImage* imgSfogliaAllegatiLumo03 = nullptr;
    CommandImage* imgScannerLumo03 = nullptr;
    CommandImage* imgPrerequisitiLumo03 = nullptr;
    CommandImage* imgIstruzioniSpedizioneLumo03 = nullptr;
    QLineEdit* txtDataConsegnaLumo03 = nullptr;
    QLineEdit* txtDataFineProgrammazioneLumo03 = nullptr;
    QFrame* picDestinazioneLumo03 = nullptr;
    QComboBox* cmbDestinazioniLumo03 = nullptr;
    QComboBox* cmbModuloLumo03 = nullptr;
    QComboBox* cmbDocumentazioneLumo03 = nullptr;
    CommandImage* imgDocumentazione = nullptr;
    QFrame* picOreProgrammazionePreviste = nullptr;
    QLineEdit* txtOreProgrammazionePrevisteLumo03 = nullptr;
    QFrame* picOreDaFatturare = nullptr;
    QLineEdit* txtOreDaFatturareLumo03 = nullptr;
    QFrame* picImportoDaFatturare = nullptr;
    QLineEdit* txtImportoDaFatturareLumo03 = nullptr;
    QComboBox* cmbTesterLumo03 = nullptr;
    QComboBox* cmbProgrammatoreLumo03 = nullptr;
    QLineEdit* txtDataAssegnataLumo03 = nullptr;
    QComboBox* cmbAvanzamentoLumo03 = nullptr;
    QFrame* picDataChiusuraLumo03 = nullptr;
    QLineEdit* txtDataChiusuraLumo03 = nullptr;
    QFrame* picDataOffertaLumo03 = nullptr;
    QLineEdit* txtDataOffertaLumo03 = nullptr;
    QFrame* picDataAccettazioneLumo03 = nullptr;
    QLineEdit* txtDataAccettazioneLumo03 = nullptr;
    QTreeWidget* lstViewHeadConsuntivoLumo03 = nullptr;
    QTreeWidget* lstConsuntivoLumo03 = nullptr;
    QLineEdit* txtOreLavorate = nullptr;
    QComboBox* cmbFasciaAssegnataLumo03 = nullptr;
    QComboBox* cmbRepartoLumo03 = nullptr;
    QVector<CommandImage*> imgCmdLumo03;
    QVector<QLabel*> lblBottoniLumo03;

  private:
    void build();
    void installFieldInput();
    void connectHandlers();

    // The rules of the lists, run on every change of their selection.
    void cmbAvanzamentoLumo03_Click();
    void cmbDestinazioniLumo03_Click();
    void cmbDocumentazioneLumo03_Click();
    void cmbRichiedenteLumo03_Click();
    void cmbProgrammatoreLumo03_Click();

    // The find of executeCercaLumo03, which tells a read failure it lets
    // through as the order's.
    void cercaLumo03(const QString& digitato, const std::optional<qint32>& numero);
    void displayLumo03Gestionale(const QString& digitato);
    // A read of the order numbered `numero` failed: told, the number stays
    // in its box and the panel refuses to save until the order is shown whole.
    void letturaOrdineFallita(const QString& numero, const QString& cosa, const VelmaroError& errore);
    // The hours worked, from the back office; a failed read is told and
    // leaves the box empty.
    void mostraOreLavorate(const QString& numero);
    // The hours list of the order; a failed read is told and leaves it empty.
    void mostraOreOperatori(const QString& numero);
    // Selects the stored (or proposed) billing mode; when the modes could not
    // be read and the list lacks it, it is added as stored.
    void selezionaDestinazione(const QString& codice);
    void imgCreaNuovoMandato();
    void annullaOrdine();
    // The number of the shown order when the program keeps it as booked in
    // the back office alone; "" otherwise.
    QString numeroSospeso() const;
    // Whether a command may act on the order shown: false when the number
    // box holds another number, which is then found as leaving the box
    // finds it (readBeforeCommand).
    bool ordineLetto();
    // Shows an order the back office took and the database did not, as it
    // was booked (registrazioniSospese): over the panel as the find left it.
    void mostraOrdineSospeso(const salvalumo03::CampiLumo03& prenotato);

    // Sets the order key: the panel shows another order (or a stored one)
    // from now on, so a number kept for a new order is let go; the key's
    // number is what the number box read (none for a new order).
    void setChiaveOrdine(const QString& chiave);
    salvalumo03::Vicini vicini() const;
    QString idProgetto() const;
    qint32 idProgettoNumero() const;
    // The selected entries of the lists; nullptr when none is selected, or
    // when the entry is a stored user the list no longer offers.
    const COperatore* richiedente() const;
    const COperatore* programmatoreScelto() const;
    const COperatore* tester() const;
    // The requester's code, a stored one the list no longer offers included;
    // "" when none is chosen.
    QString codiceRichiedente() const;
    // The people the save and the annulment write: the chosen entries, a
    // stored user the list no longer offers by its stored code. The
    // programmer's company type (the queue rule reads it) comes from the
    // user's row, read as the master lists read it (getOperatoreByCodice),
    // which the save reads (throws when it cannot); the tester keeps the
    // stored test text.
    std::optional<COperatore> richiedenteDaSalvare() const;
    std::optional<COperatore> programmatoreDaSalvare(bool conTipo) const;
    std::optional<COperatore> testerDaSalvare() const;
    QString codiceStato() const;
    // The order's programmer as the save determines it: the one chosen, else
    // (a new or proposed order) the requester when a programmer.
    const COperatore* programmatoreOrdine() const;
    // The referent as stored: with the operator label for the requester "HL".
    QString clienteRichiedenteSalvato() const;
    // Selects the documentation kind of a stored or proposed code (P, T, N).
    void selezionaDocumentazione(const QString& codice);
    // Splits a stored referent at "/" into the box and the operator label.
    void mostraReferente(const QString& referente);

    Workspace m_workspace;
    QList<QPointer<QObject>> m_leaveChecks;
    // The order, or its documentation, not read whole: both are read again
    // when the order is found again.
    inline static const QString kRimedioOrdine = QStringLiteral(
        "Scegliere di nuovo l'ordine con la ricerca accanto al suo numero, o digitarne di nuovo "
        "il numero, e ripetere il salvataggio.");
    CaricamentoIncompleto m_caricamentoIncompleto{kRimedioOrdine};
    CaricamentoIncompleto m_documentazioneNonLetta{kRimedioOrdine};
    bool m_modalitaFatturazioneNonLette = false;
    // The stored order's test text ("SI <tester>"), kept for a tester the
    // list no longer offers; "" for a new order.
    QString m_testMemorizzato;
    // The stored order's acceptance and offer dates (ddmmyy) as read; the
    // state rule hides and empties their boxes outside their states, and the
    // save then writes these back. "" for no stored order.
    QString m_dataAccettazioneLetta, m_dataOffertaLetta;
};
