#pragma once

#include "backoffice/numerorecord.h"
#include "common/letture.h"
#include "common/valuerecords.h"
#include "forms/dialogframe.h"
#include "projects/consuntivo.h"

#include <QList>
#include <QString>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace progetti {
struct CampiProgetto;
struct RigaRiepilogo;
} // namespace progetti

// The project editor (caption "PROGETTI"): creates, shows, changes and
// deletes one customer project, links it to a back-office order
// confirmation and takes over a project the back office proposes. Modal;
// each call of execute works on a freshly created window.
//
// Controls carry their member names as object names ("picReferente(0)" for
// the contact's group).
class frmProgetti : public DialogFrame {
    Q_OBJECT
  public:
    explicit frmProgetti(QWidget* parent = nullptr);

    // Opens the window on a project number (text); a value that is not above
    // 0 once rounded ("" or not a number too) opens it for a new project.
    // Returns when the window has been closed.
    void execute(const QString& idProgetto);
    // Prepares the window as execute does, without showing it.
    void carica(const QString& idProgetto);

    // Deletes the shown project (Elimina).
    void executeCancella();
    // Builds the economic summary in the three lists for the project, the
    // linked confirmation header (getIdTestata form) and the company; a
    // summary that could not be built whole is told and marked not read.
    void loadConsuntivoGenerale(QTreeWidget* lista, QTreeWidget* listaTitoli, QTreeWidget* listaIntestazione,
                                const QString& idProgetto, const QString& idTestataConferma,
                                const QString& ditta);

    // Fields.
    QFrame* picCommerciali;
    QComboBox* cmbCommerciali;
    QFrame* Picture1;
    QComboBox* cmbTipologiaProgetto;
    QFrame* picDitte;
    QComboBox* cmbDitta;
    QFrame* picDataStato;
    QLabel* lblDataStato;
    QLineEdit* txtDataStato;
    QFrame* picReferente;
    QLineEdit* txtReferente;
    QFrame* picDataAccettazione;
    QLineEdit* txtDataAccettazione;
    QFrame* picDescrizione;
    QLabel* lblIdProgetto;
    QLineEdit* txtDescrizione;
    QLineEdit* txtIdManualeProgetto;
    QFrame* picNote;
    QPlainTextEdit* txtNote;
    CommandImage* imgEspandiNoteAttivita;
    QFrame* picGestori;
    QComboBox* cmbGestori;
    QFrame* picConferma;
    QLineEdit* txtConferma;
    CommandImage* imgCercaConferme;
    QFrame* picDataConsegna;
    QLineEdit* txtDataConsegna;
    QFrame* picPriorita;
    QLineEdit* txtPriorita;
    QFrame* picStato;
    QComboBox* cmbStato;
    QFrame* picBudget;
    QLineEdit* txtBudget;
    QFrame* picDataRichiesta;
    QLineEdit* txtDataRichiesta;
    // Buttons.
    QFrame* picBottons;
    CommandImage* imgEsci;
    QLabel* lblBtnEsci;
    CommandImage* imgConferma;
    QLabel* lblBtnConferma;
    CommandImage* imgCancella;
    QLabel* lblBtnElimina;
    // Economic summary.
    QFrame* picConsuntivo;
    QLabel* lblConsuntivoGenerale;
    QTreeWidget* lstViewHead;
    QTreeWidget* lstHeadConsuntivoGenerale;
    QTreeWidget* lstConsuntivoGenerale;
    QLineEdit* txtSubitem;
    // The backgrounds.
    QFrame* picSfondo;
    QFrame* picRiga;
    QFrame* picSfondoConsuntivi;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildLayout();
    void connectEvents();

    void displayProgetto(qint32 idProgetto);
    void pulisciProgetto();
    void bloccaProgetto();
    // The workstation's right to change projects: without it, or when it
    // cannot be read (told), the window is read-only.
    void verificaDiritti();
    // The type switch: the groups shown for the selected type.
    void cmbTipologiaProgetto_Click();
    void cmbStato_Click();
    // Selects a type by program; the type switch runs also when it was
    // already selected.
    void selezionaTipologia(int index);
    void selezionaStato(const QString& codice);
    void selezionaDitta(const QString& codice);

    // Reads the boxes, saves through the project's save and acts on the outcome.
    void salvaProgetto();
    progetti::CampiProgetto leggiCampi() const;
    void selezionaConferma();
    // How the summary is shown again without changing the project: the
    // linked confirmation chosen again, or, with none linked (choosing one
    // would link it), the window opened again.
    QString rimedioConsuntivo() const;
    // The project whose summary the window shows: the one it was opened for,
    // or the kept one "N° Korven" brought in.
    QString progettoConsuntivo() const;
    // The summary's prices and hours as a kept project was booked with them.
    void mostraRiepilogoPrenotato(const QList<progetti::RigaRiepilogo>& righe);
    void importaProgettoGestionale(const QString& numero);
    // Whether the window may leave the project it shows: true unless the
    // back office alone holds it and the user, asked, keeps it.
    bool lasciaProgettoSospeso();
    // Shows a project the back office took and the database did not, as it
    // was booked, over what the window shows.
    void mostraProgettoSospeso(const progetti::CampiProgetto& prenotato);
    void importaAttivitaGestionale(const QString& idProgetto);
    void imgEspandiNoteAttivita_Click();

    // Codes of the selected entries; "" when none is selected.
    QString codiceDitta() const;
    QString codiceTipologia() const;
    QString codiceOperatore(const QComboBox* combo, bool responsabili) const;
    QString codiceStato() const;

    // The whole-number copy of the number given to execute.
    qint32 m_idProgetto = 0;
    // The shown stored project had no request date: its empty box is kept.
    bool m_dataRichiestaAssente = false;
    // The shown project's row as displayProgetto read it, for the summary.
    std::optional<ProgettoLetto> m_progettoLetto;
    // The project whose row could not be read: its boxes are empty, so it is
    // not saved until it is shown again (the window reads it when it opens).
    CaricamentoIncompleto m_progettoNonLetto{
        QStringLiteral("Chiudere la finestra, aprire di nuovo il progetto e ripetere il salvataggio.")};
    // The economic summary could not be built whole: its rows, which the
    // save writes back, are not saved until it is shown again whole (see
    // rimedioConsuntivo).
    CaricamentoIncompleto m_consuntivoNonLetto{
        std::function<QString()>([this] { return rimedioConsuntivo(); })};
    // The back office's number of the project being entered, kept for a
    // retry until the window is cleared.
    NumeroRecord m_numero;
    // What "N° Korven" last brought in: given back when the user keeps the
    // project the window holds instead of another typed there. The number
    // whose project it brought in and the window shows is what the box read
    // (numberRead): a command finds it there, or reads the number typed there
    // first and stops (readBeforeCommand).
    QString m_numeroKorven;
    // The number of the kept project the window shows ("" for none).
    QString m_progettoSospeso;
};
