#pragma once

#include "backoffice/numerorecord.h"
#include "common/error.h"
#include "common/letture.h"
#include "workspace/salvalumoxl.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <functional>

class CommandImage;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What the request panel needs of the workspace around it.
struct LumoXLWorkspace {
    // The loaded project's id as the workspace holds it, "" when none.
    std::function<QString()> idProgetto;
    // True when a project is chosen in the workspace's project list.
    std::function<bool()> progettoScelto;
    // Chooses the project in the project list as the user would, which loads
    // it (and clears the panels); a project missing from the list leaves no
    // project chosen.
    std::function<void(qint32)> scegliProgetto;
    // The loaded project as far as it could be read: the save refuses while
    // it is marked.
    std::function<CaricamentoIncompleto()> progettoNonLetto;
};

// The technical-assistance request panel of the workspace ("Assistenza
// Tecnica"): its fields, built into the workspace's frame picCampi(3), the
// display, checks and save of a request, finding, picking and deleting
// requests, and the pickers the panel opens.
//
// The request shown is kept in the tag of txtIdManualeLumoXL: "" for a new
// request, "L" and the number for a stored one, "R" and the number for one
// the back office holds and the database does not yet; its number is what
// the box read (numberRead), which every command acts on.
class LumoXLPanel : public QObject {
    Q_OBJECT
  public:
    LumoXLPanel(QFrame* picCampi, LumoXLWorkspace workspace);

    // Fills the responsible and technician lists from the master lists.
    void caricaElenchi();

    void clearDisplayLumoXL();
    void enableLumoXL();
    void disableLumoXL();
    // Shows the request of the project; the back office decides whether it
    // may still be changed. Negative numbers change nothing.
    void displayRichiestaLumoXL(qint32 idProgetto, qint32 idLumoXL);
    // Saves the panel through the request save: Var, or Stp to have the
    // back office print it too.
    void executeAggiornaLumoXL(FunzioneGestionale cobFunction);
    void executeNuovoLumoXL();
    // Finds the request whose number is in txtIdManualeLumoXL, in any
    // project, chooses its project and shows it; one the back office holds
    // and the database has not taken (or a change of it) as it was booked.
    void executeCercaLumoXL();
    void executeCancellaLumoXL();
    // No request shown any more (another project chosen): the number box,
    // what it read, the key, the number kept for a new request and what was
    // not read of the request go; the rest of the panel as it is.
    void lasciaRichiesta();
    void selezionaConfermaLumoXL();
    // Whether the panel may leave the request it shows: true unless it is one
    // the back office holds and the database does not (a new one, or a
    // change of a stored one) and the user, asked, keeps it
    // (lasciaRegistrazioneSospesa).
    bool lasciaRegistrazione() const;

    // The panel as the save reads it.
    lumoxl::DatiPannelloLumoXL datiPannello() const;

    // --- Controls (object names as the members) ---
    QFrame* picCampi;
    QLineEdit* txtIdManualeLumoXL = nullptr;
    CommandImage* imgCercaLumoXL = nullptr;
    QLineEdit* txtDataApertura = nullptr;
    QLineEdit* txtClienteRichiedente = nullptr;
    QLineEdit* txtRifChiamataCliente = nullptr;
    QPlainTextEdit* txtDescrizioneLumoXL = nullptr;
    QLineEdit* txtDescrizioneProdotto = nullptr;
    QPlainTextEdit* txtNoteLumoXL = nullptr;
    CommandImage* imgEspandiNoteLumoXL = nullptr;
    QLineEdit* txtCausaleSezioneContratto = nullptr;
    CommandImage* imgSelectCausale = nullptr;
    QComboBox* cmbTipoTariffa = nullptr;
    QFrame* picImportoAlternativo = nullptr;
    QLabel* lblImportoAlternativo = nullptr;
    QLineEdit* txtImportoAlternativo = nullptr;
    QFrame* picForfaitPrevistoLumoXL = nullptr;
    QLineEdit* txtForfaitPrevistoLumoXL = nullptr;
    QFrame* picOrePrevisteLumoXL = nullptr;
    QLineEdit* txtOrePrevisteLumoXL = nullptr;
    QLineEdit* txtConferma = nullptr;
    CommandImage* imgCercaConferme = nullptr;
    QComboBox* cmbRichiedenti = nullptr;
    QComboBox* cmbTecnici = nullptr;
    QLineEdit* txtDataAssegnataLumoXL = nullptr;
    QComboBox* cmbFasciaAssegnataLumoXL = nullptr;
    QLineEdit* txtDataChiusuraLumoXL = nullptr;
    QComboBox* cmbStatoLumoXl = nullptr;
    // Never shown: they carry the worked hours, amount to invoice and costs
    // the technician time sheets keep, from the display to the save.
    QLineEdit* txtOre = nullptr;
    QLineEdit* txtImportoFattura = nullptr;
    QLineEdit* txtValoreMateriale = nullptr;
    QLineEdit* txtCostoMateriale = nullptr;
    QLineEdit* txtCostoEsterno = nullptr;
    CommandImage* imgNuovoLumoXL = nullptr;
    CommandImage* imgAggiornaLumoXL = nullptr;
    CommandImage* imgStampaLumoXL = nullptr;
    CommandImage* imgCancellaLumoXL = nullptr;
    CommandImage* imgNuovoMandatoLumoXL = nullptr;
    // Captions of the commands, by the workspace's button-caption index
    // (5 to 8 and 10; the others are nullptr).
    QVector<QLabel*> lblBottoniAttivita;

  private:
    void build();
    void installFieldInput();
    void connectHandlers();

    void cmbTipoTariffa_Click();
    void imgCercaLumoXL_Click();
    void imgSelectCausale_Click();
    void imgEspandiNoteLumoXL_Click();
    void imgNuovoMandatoLumoXL_Click();

    // The request as its save booked it (lumoxl::richiestaSospesa), shown in
    // the panel with its key and number; a new one's number is kept for the
    // save, which finishes it. A stored one's change ("L") is shown over the
    // row the display put there: what the panel does not change (the state,
    // the hidden figures, the suspension flag) stays as the row holds it.
    void mostraSospesa(const lumoxl::DatiPannelloLumoXL& dati);

    // The request the panel shows from now on, by its key ("" for none): the
    // key in the number box's tag, its number as what the box read.
    void segnaRichiesta(const QString& chiave);

    // The company of the loaded project; "" when there is no row or no code.
    QString dittaProgetto() const;

    // What of the request shown could not be read ("la richiesta 501"): the
    // save refuses until it is shown again whole or a new request is started.
    CaricamentoIncompleto m_nonLetta{
        QStringLiteral("Scegliere di nuovo la richiesta con la ricerca accanto al suo numero, o digitarne di "
                       "nuovo il numero, e ripetere il salvataggio.")};
    // The failure of a read, told (see mostraLetturaFallita) and remembered
    // when it is the request's own.
    void letturaFallita(const QString& cosa, const VelmaroError& e, bool dellaRichiesta);

    LumoXLWorkspace m_workspace;
    // The back office's number of the new request being entered: kept from
    // the numbering until the request is in both stores or the panel turns
    // to another request, so a retry books again under it.
    NumeroRecord m_numero;
    // The suspension flag of the request shown, as loaded ("" for Null or a
    // new request): the panel never shows it, the save writes it back.
    QString m_flagSospeso;
};
