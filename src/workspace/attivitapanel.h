#pragma once

#include "backoffice/funzione.h"
#include "backoffice/numerorecord.h"
#include "common/letture.h"
#include "workspace/salvaattivita.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>
#include <functional>
#include <optional>

class CommandImage;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;

// An activity panel of the workspace: the consulting panel ("Consulenza",
// built into picCampi(0)) or the hot-line panel ("Hot Line", picCampi(4)),
// one class built once for each kind. Both show, check, save and delete an
// activity of the loaded project the same way; the kind decides where they
// differ: the hot line times its calls with a stopwatch, books each call's
// time entry right after the call and keeps who and how it bills from one
// call to the next, while the consulting state comes from the time sheets
// and its time sheets are opened from the panel.
//
// Members carry the consulting names; each control's object name is the one
// of its kind ("txtNote" and "txtNoteHotLine"), its captions are the
// workspace's arrays lblFieldAttivita (from 0 or 14) and lblBottoniAttivita
// (0 to 4 or 11 to 14).
class AttivitaPanel : public QObject {
    Q_OBJECT
  public:
    // What the panel reads and drives of the workspace it sits in.
    struct Workspace {
        QLineEdit* txtIdprogetto = nullptr;       // the loaded project's id, "" when none
        QListWidget* lstTitoloAttivita = nullptr; // the preset titles both panels pick from
        // The loaded project as far as it could be read: the saves refuse
        // while it is marked.
        std::function<CaricamentoIncompleto()> progettoNonLetto;
    };

    // Builds the controls of the kind inside the frame (12705 or 12735 x
    // 6840 twips); the panel belongs to the frame.
    AttivitaPanel(workspace::GenereAttivita genere, QFrame* picCampi, const Workspace& workspace);

    workspace::GenereAttivita genere() const { return m_genere; }

    // --- Operations ---
    // Empties the panel for a new record: the consulting panel to its
    // defaults, the hot-line one keeping the responsible, operator, billing
    // mode and title of the call before and with its stopwatch reset. False
    // when the project's type, which gives a new consulting activity its
    // billing mode, could not be read: told, and no mode is chosen.
    bool clearDisplayAttivita();
    // The project is left (another one chosen, or none), after the panel was
    // cleared: what the clear keeps for the next record of the same project
    // goes too (the hot line's responsible, operator, billing mode, title and
    // assignment date, either kind's time band), so nothing of the record
    // shown before passes into a new one of another project.
    void lasciaProgetto();
    void enableAttivita();
    void disableAttivita();
    // Shows the project's stored activity of the kind, one kept as booked in
    // the back office alone as it was booked; negative numbers do nothing.
    void displayAttivita(qint32 idProgetto, qint32 idAttivita);
    void executeNuovaAttivita();
    // Deletes the shown activity (always Del to the back office); with
    // flagSilente the panel keeps what it shows.
    void executeCancellaAttivita(FunzioneGestionale cobFunction, bool flagSilente);
    // The hot-line stopwatch: restart from 00:00:00, stop at 00:00:00, stop
    // where it is. Nothing on the consulting panel, which has none.
    void startContaMinuti();
    void resetContaMinuti();
    void stopContaMinuti();
    // The record to show could not be read (cosa: "l'attività 2401/1"): the
    // panel shows no value of it, its number (none when not known), and its
    // save refuses until it is shown again whole or the panel is cleared.
    void mostraNonLetta(const QString& cosa, std::optional<qint32> idAttivita);
    // Whether the panel may leave the record it shows: true unless it is one
    // the back office holds and the database does not and the user, asked,
    // keeps it (lasciaRegistrazioneSospesa). The hot line asks the same of
    // the time entries its calls booked that only the back office holds,
    // which the panel cleared for the next call still answers for; a yes
    // lets each go.
    bool lasciaRegistrazione();

    // --- Events ---
    void cmbExtraFatturazione_Click();
    void cmbStato_Click();
    void imgCercaAttivitaProgetto_Click();
    void imgEspandiNotaAttivita_Click();
    void lstConsuntivoAttivita_DblClick();

    // --- Controls ---
    QFrame* picCampi = nullptr;
    // By the workspace's caption index; the other kind's places are nullptr.
    QVector<QLabel*> lblFieldAttivita;
    QVector<QLabel*> lblBottoniAttivita;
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
    // Consulting only.
    CommandImage* imgNuovoMandatoAttivita = nullptr;
    // Hot line only: the call's duration (the stopwatch, or the time typed)
    // and the date its time entry is booked on.
    QLabel* lblCronoHL = nullptr;
    QTimer* contaMinuti = nullptr;
    QLineEdit* txtCronoManuale = nullptr;
    QLineEdit* txtDataMandatinoHotline = nullptr;

  public slots:
    // One second of the hot-line stopwatch.
    void contaMinuti_Timer();

  private:
    void build();
    void installFieldInput();
    void connectHandlers();

    bool isHotLine() const { return m_genere == workspace::GenereAttivita::HotLine; }
    // The fields and commands enableAttivita and disableAttivita switch.
    QList<QWidget*> campiAbilitabili() const;
    // Responsible chosen: preset the operator of the same user.
    void presetOperatore();

    // The save of each kind (the deletion sends Del through it).
    bool executeAggiornaAttivita(FunzioneGestionale cobFunction, workspace::StatusElab& statusElab);
    bool executeAggiornaAttivitaHotLine(FunzioneGestionale cobFunction, workspace::StatusElab& statusElab);
    bool cancellaAttivitaPanel();
    void imgNuovaAttivita_Click();
    void imgAggiornaAttivita_Click();
    void imgNuovoMandatoAttivita_Click();
    void setDataMandatinoHotLine();
    // A save the panel must refuse (the record or its project not read whole);
    // the refusal has been shown.
    // The save of "Crea Nuovo Mandato" is refused as that command, which did
    // not run.
    bool salvataggioRifiutato(const QString& comando = {}) const;
    // The activity of the project and kind kept as its save booked it in the
    // back office alone (a new one, or a change of a stored one): shown in
    // the panel over what the display put there, its save finishing it under
    // its number. False when none is kept.
    bool mostraSospesa(qint32 idProgetto, qint32 idAttivita);
    // The display's database part: the row shown (true), or none (a kept new
    // activity shown as booked instead) or not read (told).
    bool displayRigaAttivita(qint32 idProgetto, qint32 idAttivita);
    // The search offers the activities of the project and kind the back office
    // holds and the database does not; true when one was chosen and shown.
    bool offriSospese();

    workspace::GenereAttivita m_genere;
    QLineEdit* txtIdprogetto;
    QListWidget* lstTitoloAttivita;
    std::function<CaricamentoIncompleto()> m_progettoNonLetto;
    // The number the back office gave to the new record the panel shows,
    // kept for a retry until the record is saved or the panel cleared.
    NumeroRecord m_numero;
    // Calls ("project/call") whose last time entry may be booked although its
    // number never came: the next booking for them asks first.
    QSet<QString> m_mandatiHotLineIncerti;
    // The numbers of the time entries the calls saved here booked that the
    // back office holds and the database does not, in the order booked.
    QStringList m_mandatiSospesi;
    // The record shown could not be read whole: shown again from the search
    // beside its number, or from the preset titles where that search is
    // hidden.
    QString rimedioNonLetta() const;
    static QString rimedioTitoli();
    CaricamentoIncompleto m_nonLetta{std::function<QString()>([this] { return rimedioNonLetta(); })};
};
