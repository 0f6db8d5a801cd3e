// The consulting panel: clearing, showing, checking, saving and deleting
// consulting activities, the time sheets opened from it and the preset-title
// picker it shares with the hot-line panel.

#include "workspace/frmattivita.h"

#include "backoffice/attivita.h"
#include "backoffice/callframe.h"
#include "backoffice/numerazione.h"
#include "common/fieldtext.h"
#include "common/numbers.h"
#include "db/attivitadb.h"
#include "db/recordqueries.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/combos.h"
#include "lists/hours.h"
#include "lists/listview.h"
#include "lists/lookups.h"
#include "workspace/attivitavalori.h"
#include "workspace/frmattivita_p.h"
#include "workspace/salvaattivita.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace workspace;

namespace {

// Shown when the deletion failed before the back office confirmed it, so neither store lost the
// activity.
const QString kCancellazioneRifiutata = QStringLiteral(
    "Il database ha rifiutato la cancellazione: l'attività non è stata cancellata né dal database "
    "né dal gestionale. Ripetere la cancellazione per completarla.");
// Shown when the back office had already confirmed the deletion and the database step then failed.
const QString kCancellataSoloNelGestionale =
    QStringLiteral("L'attività è già stata cancellata dal gestionale ma non dal database: ripetere la "
                   "cancellazione per completarla.");

} // namespace

// --- Clearing and enabling ---

void frmAttivita::clearDisplayAttivita() {
    // A number the back office gave to the record shown goes with it.
    m_numeroAttivita.libera();
    // Empties the id, so a save after clearing starts a new activity.
    txtIdattivita->clear();
    txtDescrizioneAttivita->clear();
    txtNote->clear();
    // All three dates start as today, taken once so they always agree.
    const QString oggi = oggiGGMMAA();
    txtDataConsegna->setText(oggi);
    txtDataStato->setText(oggi);
    txtDataAssegnataAttivita->setText(oggi);
    // No operator and no manager are chosen.
    cmbOperatori->setCurrentIndex(-1);
    cmbResponsabili->setCurrentIndex(-1);
    // The first type and the first state are the defaults, and mostraRigaAttivita keeps them for
    // Null columns.
    cmbTipoAttivita->setCurrentIndex(0);
    cmbStato->setCurrentIndex(0);
    // Set to -1 first, so the combo shows no mode when the default below cannot be applied.
    cmbExtraFatturazione->setCurrentIndex(-1);
    step([&] {
        // Projects of type S default to the first billing mode; every other project defaults to
        // the second. The count check leaves -1 when the combo holds too few entries.
        const int predefinito = getTipologiaProgetto(txtIdprogetto->text()) == QLatin1String("S") ? 0 : 1;
        if (predefinito < cmbExtraFatturazione->count())
            cmbExtraFatturazione->setCurrentIndex(predefinito);
    });
    // Re-enabled here because displayAttivita disables it for an activity that already has time
    // sheets.
    step([&] { cmbExtraFatturazione->setEnabled(true); });
    step([&] {
        // Blocks the list's signals so clearing it does not reach lstTitoloAttivita_Click.
        const QSignalBlocker quiet(lstTitoloAttivita);
        lstTitoloAttivita->clear();
    });
    // No activity: the lists are laid out empty, with no statement to run.
    step([&] {
        loadLVOreOperatoriAttivita(lstConsuntivoAttivita, lstViewHeadConsuntivoAttivita, QString(), QString(),
                                   false);
    });
}

// Enables everything except the title; the title follows the picker rule below.
void frmAttivita::enableAttivita() {
    for (QWidget* w :
         {static_cast<QWidget*>(txtNote), static_cast<QWidget*>(txtDataConsegna),
          static_cast<QWidget*>(txtDataStato), static_cast<QWidget*>(txtDataAssegnataAttivita),
          static_cast<QWidget*>(cmbOperatori), static_cast<QWidget*>(cmbResponsabili),
          static_cast<QWidget*>(cmbTipoAttivita), static_cast<QWidget*>(cmbExtraFatturazione),
          static_cast<QWidget*>(imgCercaAttivitaProgetto), static_cast<QWidget*>(imgEspandiNotaAttivita),
          static_cast<QWidget*>(imgSelectDescrizione), static_cast<QWidget*>(imgNuovoMandatoAttivita)})
        w->setEnabled(true);
    // Where the picker is offered the title can only be picked.
    txtDescrizioneAttivita->setEnabled(imgSelectDescrizione->isHidden());
}

// Unlike enableAttivita, this turns the title box off unconditionally.
void frmAttivita::disableAttivita() {
    for (QWidget* w :
         {static_cast<QWidget*>(txtNote), static_cast<QWidget*>(txtDataConsegna),
          static_cast<QWidget*>(txtDataStato), static_cast<QWidget*>(txtDataAssegnataAttivita),
          static_cast<QWidget*>(cmbOperatori), static_cast<QWidget*>(cmbResponsabili),
          static_cast<QWidget*>(cmbTipoAttivita), static_cast<QWidget*>(cmbExtraFatturazione),
          static_cast<QWidget*>(imgCercaAttivitaProgetto), static_cast<QWidget*>(imgEspandiNotaAttivita),
          static_cast<QWidget*>(imgSelectDescrizione), static_cast<QWidget*>(imgNuovoMandatoAttivita),
          static_cast<QWidget*>(txtDescrizioneAttivita)})
        w->setEnabled(false);
}

// --- Reactions of the combos ---

void frmAttivita::cmbExtraFatturazione_Click() {
    // The billing-mode rule lives in mostraPrevisioni, shared with the hot-line panel.
    mostraPrevisioni(cmbExtraFatturazione, picOrePreviste, txtOrePreviste, picForfaitPrevisto,
                     txtForfaitPrevisto);
}

void frmAttivita::cmbStato_Click() {
    step([&] {
        // Caption 1 names the state date. State C means a closing date; any other state means an
        // opening date.
        lblFieldAttivita[1]->setText(codiceSelezionato(cmbStato) == QLatin1String("C")
                                         ? QStringLiteral("Data Chiusura")
                                         : QStringLiteral("Data Apertura"));
        // Resizes the caption to the new text.
        lblFieldAttivita[1]->adjustSize();
    });
}

// --- Showing a stored activity ---

void frmAttivita::displayAttivita(qint32 idProgetto, qint32 idattivita) {
    // Only negative ids are refused here; zero passes on to the query.
    if (idProgetto < 0 || idattivita < 0)
        return;
    // Clearing first is what lets mostraRigaAttivita leave Null columns alone: they keep today's
    // dates and the first type and state.
    step([&] { clearDisplayAttivita(); });
    RecordSet rs;
    try {
        // When the query throws, the error is logged and the panel stays cleared.
        rs = selectAttivita(idProgetto, idattivita, QStringLiteral("A"));
    } catch (...) {
        logErrore();
        return;
    }
    // A missing activity leaves the cleared panel as it is.
    if (rs.recordCount() == 0)
        return;
    rs.moveFirst();
    mostraRigaAttivita(rs, {txtIdattivita, txtDataConsegna, txtDataStato, txtDataAssegnataAttivita,
                            txtDescrizioneAttivita, txtNote, cmbOperatori, cmbResponsabili, cmbTipoAttivita,
                            cmbStato, cmbFasciaAssegnataAttivita});
    // Drops any title still selected from an earlier pick.
    step([&] { lstTitoloAttivita->setCurrentRow(-1); });

    step([&] {
        const Field extra = rs.field(QStringLiteral("extraFatturazione"));
        if (extra.isNull()) {
            // A Null mode chooses the second entry when there is one, whatever the project type.
            if (cmbExtraFatturazione->count() > 1)
                cmbExtraFatturazione->setCurrentIndex(1);
            return;
        }
        const QString codice = extra.toString();
        // Only G, F, P and R are applied. Any other stored code keeps the default that the
        // clearing chose from the project type.
        if (codice != QLatin1String("G") && codice != QLatin1String("F") && codice != QLatin1String("P") &&
            codice != QLatin1String("R"))
            return;
        cmbExtraFatturazione->setCurrentIndex(getIndiceExtraFatturazione(cmbExtraFatturazione, codice));
        if (codice == QLatin1String("P")) {
            // The boxes are emptied first, so a failed read of either amount leaves it empty
            // instead of stale.
            txtOrePreviste->clear();
            txtForfaitPrevisto->clear();
            step([&] { txtOrePreviste->setText(testoNumero(rs.field(QStringLiteral("orePreviste")))); });
            step([&] {
                txtForfaitPrevisto->setText(testoNumero(rs.field(QStringLiteral("forfaitPrevisto"))));
            });
        }
    });
    step([&] {
        // Once time sheets exist for the activity, its billing mode can no longer be changed.
        if (esistonoMandatiAttivita(QString::number(idProgetto), QString::number(idattivita)))
            cmbExtraFatturazione->setEnabled(false);
    });
    step([&] {
        loadLVOreOperatoriAttivita(lstConsuntivoAttivita, lstViewHeadConsuntivoAttivita,
                                   QString::number(idProgetto), QString::number(idattivita), false);
    });
    // The activities of the company's own type-D project are booked by
    // whoever does the new work.
    step([&] {
        // A project that cannot be found changes nothing here. Both fields are compared trimmed.
        RecordSet progetto = selectProgetto(idProgetto);
        if (progetto.recordCount() == 0)
            return;
        progetto.moveFirst();
        if (progetto.field(QStringLiteral("TipologiaProgetto")).toString().trimmed() == QLatin1String("D") &&
            progetto.field(QStringLiteral("ditta")).toString().trimmed() == QLatin1String("600"))
            cmbOperatori->setCurrentIndex(-1);
    });
    rs.close();
}

// --- Saving ---

PannelloAttivita frmAttivita::pannello(GenereAttivita genere) const {
    // Only the hot-line version passes the hand-entered date, the manual duration and the
    // stopwatch label.
    if (genere == GenereAttivita::HotLine)
        return {genere,
                txtIdAttivitaHotLine,
                txtDescrizioneAttivitaHotline,
                txtNoteHotLine,
                cmbTipoAttivitaHotLine,
                txtDataStatoHotLine,
                txtDataAssegnataHotLine,
                txtDataConsegnaHotLine,
                cmbOperatoriHotLine,
                cmbResponsabiliHotLine,
                cmbStatoHotLine,
                cmbExtraFatturazioneHotLine,
                txtOrePrevisteHotLine,
                txtForfaitPrevistoHotLine,
                cmbFasciaAssegnataHotLine,
                txtDataMandatinoHotline,
                txtCronoManuale,
                lblCronoHL};
    return {genere,
            txtIdattivita,
            txtDescrizioneAttivita,
            txtNote,
            cmbTipoAttivita,
            txtDataStato,
            txtDataAssegnataAttivita,
            txtDataConsegna,
            cmbOperatori,
            cmbResponsabili,
            cmbStato,
            cmbExtraFatturazione,
            txtOrePreviste,
            txtForfaitPrevisto,
            cmbFasciaAssegnataAttivita};
}

bool frmAttivita::executeAggiornaAttivita(FunzioneGestionale cobFunction, StatusElab& statusElab) {
    // m_numeroAttivita carries the number the back office has given to the record shown, and the
    // save uses it.
    const EsitoAttivita e =
        salvaAttivitaPanel(leggiCampi(pannello(GenereAttivita::Consulenza), txtIdprogetto->text()),
                           cobFunction, m_numeroAttivita);
    // On failure m_numeroAttivita is not released, so it stays with the activity shown.
    if (!e.esito.salvato())
        return false;
    // Saved in both stores: the next new activity takes a number of its own.
    m_numeroAttivita.libera();
    // A deletion returns before the mail and the clearing; cancellaAttivitaPanel's caller clears
    // the panel.
    if (cobFunction == FunzioneGestionale::Del)
        return true;
    // Only a newly created activity opens the mail entry.
    if (e.nuova)
        step([&] { entryMailNuovaAttivita.open(e.progetto, e.attivita); });
    // Silent callers keep the activity on screen with its id written back. The status switched to
    // Continue tells imgNuovoMandatoAttivita_Click that the save went through.
    if (statusElab == StatusElab::Silent) {
        txtIdattivita->setText(e.attivita);
        statusElab = StatusElab::Continue;
    } else {
        clearDisplayAttivita();
    }
    return true;
}

void frmAttivita::executeNuovaAttivita() {
    step([&] { clearDisplayAttivita(); });
}

// --- Deleting ---

void frmAttivita::executeCancellaAttivita(FunzioneGestionale /*cobFunction*/, bool flagSilente) {
    // The panel is cleared only after a complete deletion, and only when the caller is not silent.
    if (cancellaAttivitaPanel(false) && !flagSilente)
        step([&] { clearDisplayAttivita(); });
}

// The deletion of both panels: true when the activity is gone from the back
// office and the database.
bool frmAttivita::cancellaAttivitaPanel(bool hotLine) {
    // Both ids go through CutUnlimited and back to text. An id that reads as 0 is stopped at the
    // check below.
    const QString p = QString::number(wholeNumber(txtIdprogetto->text(), Whole::CutUnlimited));
    const QString a = QString::number(
        wholeNumber((hotLine ? txtIdAttivitaHotLine : txtIdattivita)->text(), Whole::CutUnlimited));
    // The confirmation comes before the id check, so it is asked even when there is nothing to
    // delete.
    const MsgAnswer risposta =
        showMessage(QStringLiteral("Confermi cancellazione attivita selezionata?"), kTitoloAttenzione,
                    MsgIcon::None, MsgButtons::YesNo, MsgAnswer::Yes);
    if (risposta != MsgAnswer::Yes || p == QLatin1String("0") || a == QLatin1String("0"))
        return false;
    try {
        // An activity with time sheets is never deleted.
        if (esistonoMandatiAttivita(p, a)) {
            showMessage(QStringLiteral("ATTIVITA con Mandati. La cancellazione non verrà effettuata."),
                        kTitoloAttenzione, MsgIcon::None, MsgButtons::YesNo);
            return false;
        }
    } catch (const VelmaroError& e) {
        // Errors while checking for time sheets are shown, and nothing is deleted.
        mostraErrore(e);
        return false;
    } catch (const std::exception& e) {
        mostraErrore(e);
        return false;
    }
    // The local deletion comes first and stays only when the back office
    // has deleted the activity too. What the user is told depends on how far
    // it got: the back office told or not.
    bool gestionale = false;
    try {
        return cancellaAttivita(p, a, [&] {
            // With Del, executeAggiornaAttivita returns before it looks at the status, so its
            // value does not matter here.
            StatusElab status = StatusElab::Interattivo;
            gestionale = hotLine ? executeAggiornaAttivitaHotLine(FunzioneGestionale::Del, status)
                                 : executeAggiornaAttivita(FunzioneGestionale::Del, status);
            return gestionale;
        });
    } catch (const VelmaroError& e) {
        mostraErrore(e, gestionale ? kCancellataSoloNelGestionale : kCancellazioneRifiutata);
    } catch (const std::exception& e) {
        mostraErrore(e, gestionale ? kCancellataSoloNelGestionale : kCancellazioneRifiutata);
    }
    // Reached only after one of the exceptions above.
    return false;
}

// --- Search and long description ---

void frmAttivita::imgCercaAttivitaProgetto_Click() {
    // Without a loaded project there is nothing to search.
    if (readNumber(txtIdprogetto->text()) <= 0)
        return;
    // The id is emptied before the picker, so a cancelled pick leaves no id behind.
    txtIdattivita->clear();
    QString scelta;
    step([&] {
        // The picker returns the chosen activity's id as text; the empty second argument and "N"
        // are passed as they stand.
        scelta = entrySelezionaAttivita.open(txtIdprogetto->text(), QString(), QStringLiteral("N")).value;
    });
    if (readNumber(scelta) > 0) {
        // A positive choice is shown through displayAttivita. Anything else clears the panel.
        txtIdattivita->setText(QString::number(wholeNumber(scelta, Whole::Cut)));
        displayAttivita(wholeNumber(txtIdprogetto->text(), Whole::Cut), wholeNumber(scelta, Whole::Cut));
    } else {
        step([&] { clearDisplayAttivita(); });
    }
}

void frmAttivita::imgEspandiNotaAttivita_Click() {
    step([&] {
        // The longer editor starts from the current note; the note changes only when the user
        // confirms.
        const Chosen<QString> r = entryText.open(txtNote->toPlainText());
        if (r.chosen)
            txtNote->setPlainText(r.value);
    });
}

// --- Time sheets from the panel ---

void frmAttivita::imgNuovoMandatoAttivita_Click() {
    // Saves the activity silently first. The status becomes Continue only after a successful save,
    // so a failed save stops here.
    StatusElab status = StatusElab::Silent;
    executeAggiornaAttivita(FunzioneGestionale::Var, status);
    if (status != StatusElab::Continue)
        return;
    // Both ids must be positive after the save.
    if (readNumber(txtIdattivita->text()) <= 0 || readNumber(txtIdprogetto->text()) <= 0)
        return;
    if (cmbOperatori->currentIndex() < 0) {
        showMessage(QStringLiteral("Specificare l'operatore del mandato"), kTitoloVelmaro,
                    MsgIcon::Information);
        return;
    }
    QString operatore;
    // The combo's item data is the key into gOperatoriAttivita.
    step([&] { operatore = gOperatoriAttivita.item(cmbOperatori->currentData().toInt()).Codice.trimmed(); });
    const QString p = QString::number(wholeNumber(txtIdprogetto->text(), Whole::CutUnlimited));
    const QString a = QString::number(wholeNumber(txtIdattivita->text(), Whole::CutUnlimited));
    // Opens the time-sheet entry for that operator, project and activity.
    step([&] { entryInserimentoMandatoAttivita.open(operatore, p, a); });

    // The time sheet may have changed the activity.
    step([&] {
        // Only the state is read again, because the time sheet may have moved it.
        RecordSet rs =
            selectAttivita(wholeNumber(p, Whole::Cut), wholeNumber(a, Whole::Cut), QStringLiteral("A"));
        if (rs.recordCount() == 0)
            return;
        rs.moveFirst();
        cmbStato->setCurrentIndex(getIndiceStatoAttivita(rs.field(QStringLiteral("stato")).toString()));
    });
    step([&] {
        // A new time sheet locks the billing mode, as in displayAttivita.
        if (esistonoMandatiAttivita(p, a))
            cmbExtraFatturazione->setEnabled(false);
    });
    step([&] {
        loadLVOreOperatoriAttivita(lstConsuntivoAttivita, lstViewHeadConsuntivoAttivita, p, a, false);
    });
}

void frmAttivita::lstConsuntivoAttivita_DblClick() {
    // false selects the consulting panel's list and id.
    cambiaMandatoDaConsuntivo(false);
}

void frmAttivita::cambiaMandatoDaConsuntivo(bool hotLine) {
    QTreeWidget* lista = hotLine ? lstConsuntivoHotLine : lstConsuntivoAttivita;
    // Nothing happens without a selected row.
    QTreeWidgetItem* riga = selectedListRow(lista);
    if (!riga)
        return;
    QString operatore;
    // The row's key indexes gUtenti, not gOperatoriAttivita.
    step([&] { operatore = gUtenti.item(listRowKey(riga)).Codice.trimmed(); });
    const QString p = QString::number(wholeNumber(txtIdprogetto->text(), Whole::CutUnlimited));
    const QString a = QString::number(
        wholeNumber((hotLine ? txtIdAttivitaHotLine : txtIdattivita)->text(), Whole::CutUnlimited));
    // Needs positive ids and an operator code.
    if (readNumber(p) <= 0 || readNumber(a) <= 0 || operatore.isEmpty())
        return;
    QString mandato;
    // An empty result means no time sheet was chosen.
    step([&] { mandato = entryMandatoOperatore.open(operatore, p, a).value; });
    if (mandato.isEmpty())
        return;
    step([&] { entryModificaMandatoAttivita.open(operatore, mandato); });
    // After the edit, the panel the row came from is shown again so its hours and state are
    // refreshed.
    if (hotLine)
        step([&] { displayAttivitaHotLine(wholeNumber(p, Whole::Cut), wholeNumber(a, Whole::Cut)); });
    else
        step([&] { displayAttivita(wholeNumber(p, Whole::Cut), wholeNumber(a, Whole::Cut)); });
}

// --- Preset titles ---

void frmAttivita::displayElencoTitoliAttivita(bool flgHotLine) {
    // Loads the hot-line titles or the consulting titles, depending on the flag.
    step([&] { loadListaTitoliAttivita(lstTitoloAttivita, flgHotLine); });
    step([&] {
        QWidget* panel = picCampi[flgHotLine ? 4 : 0];
        QWidget* strip = flgHotLine ? picDescrizioneAttivitaHotLine : picDescrizioneAttivita;
        QWidget* box = flgHotLine ? txtDescrizioneAttivitaHotline : txtDescrizioneAttivita;
        // The box sits inside its strip, which sits inside its panel, so the three offsets are
        // added. The list lands 10 twips under the box.
        const int top = panel->y() + strip->y() + box->y() + box->height() + twips(10);
        const int left = panel->x() + strip->x() + box->x();
        lstTitoloAttivita->move(left, top);
        // Raised so it draws over the panels it covers.
        lstTitoloAttivita->raise();
    });
    // The "V" tag marks the list as shown; hideElencoTitoliAttivita resets it.
    setControlTag(lstTitoloAttivita, QStringLiteral("V"));
}

void frmAttivita::hideElencoTitoliAttivita() {
    // The blocker lasts the whole function, so deselecting and clearing never call
    // lstTitoloAttivita_Click.
    const QSignalBlocker quiet(lstTitoloAttivita);
    // Moved off-screen by the window's own size instead of being hidden.
    step([&] { lstTitoloAttivita->move(-width(), -height()); });
    setControlTag(lstTitoloAttivita, QString());
    step([&] { lstTitoloAttivita->clearSelection(); });
    step([&] { lstTitoloAttivita->clear(); });
}

void frmAttivita::lstTitoloAttivita_Click() {
    // Showing the activity picked deselects the list again: that is no new pick.
    if (m_inTitlePick)
        return;
    // Set before anything else, so the displayAttivita call below cannot start a second pick.
    m_inTitlePick = true;
    const QList<QListWidgetItem*> scelti = lstTitoloAttivita->selectedItems();
    if (!scelti.isEmpty()) {
        const QString titolo = scelti.first()->text();
        // On the consulting panel the pick also looks for a stored activity of this project with
        // that title.
        if (!picCampi[0]->isHidden()) {
            txtDescrizioneAttivita->setText(titolo);
            qint32 trovata = 0;
            bool letto = false;
            // letto becomes true only when the lookup runs to its end. A failed lookup leaves the
            // panel as it is.
            eseguiProtetto([&] {
                RecordSet rs =
                    findAttivitaByDescrizione(wholeNumber(txtIdprogetto->text(), Whole::Cut), titolo);
                if (rs.recordCount() > 0) {
                    rs.moveFirst();
                    trovata = rs.field(QStringLiteral("idAttivita")).toInt();
                }
                rs.close();
                letto = true;
            });
            // A match is shown with no operator chosen. A completed lookup with no match clears
            // the panel.
            if (letto && trovata > 0) {
                txtIdattivita->setText(QString::number(trovata));
                displayAttivita(wholeNumber(txtIdprogetto->text(), Whole::Cut), trovata);
                cmbOperatori->setCurrentIndex(-1);
            } else if (letto) {
                step([&] { clearDisplayAttivita(); });
            }
        } else if (!picCampi[4]->isHidden()) {
            // On the hot-line panel the pick only fills the title.
            txtDescrizioneAttivitaHotline->setText(titolo);
        }
    }
    // The list is hidden after every pick, including one with nothing selected.
    hideElencoTitoliAttivita();
    m_inTitlePick = false;
}
