// The hot-line panel: calls saved like consulting activities, the call
// stopwatch and the time sheet each call books.

#include "workspace/frmattivita.h"

#include "backoffice/attivita.h"
#include "common/fieldtext.h"
#include "common/numbers.h"
#include "db/attivitadb.h"
#include "db/recordqueries.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "lists/combos.h"
#include "lists/hours.h"
#include "workspace/attivitavalori.h"
#include "workspace/frmattivita_p.h"
#include "workspace/salvaattivita.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

using namespace workspace;

namespace {

// Log context for the line written at the end of every save that is not a delete.
const QString kContext = QStringLiteral("Attività");
// Start value of the stopwatch. It is kept both in the timer's tag, which holds the running count,
// and in the label the user sees.
const QString kZero = QStringLiteral("00:00:00");

// A call as "project/call", both as whole numbers.
QString chiaveChiamata(const QString& progetto, const QString& chiamata) {
    // Both parts are read as numbers and cut to whole numbers, so project "12" and call "345" give
    // "12/345". The save builds this key from the panel fields to test for an uncertain work
    // order, and builds it again from the save result to record one, so both must give the same
    // text.
    return QString::number(qint64(readNumber(progetto))) + QLatin1Char('/') +
           QString::number(qint64(readNumber(chiamata)));
}

} // namespace

// --- The stopwatch ---

void frmAttivita::startContaMinuti() {
    // Stopping first makes start() restart the interval, so the first tick comes a full interval
    // after the count is set back to zero.
    contaMinuti->stop();
    setControlTag(contaMinuti, kZero);
    lblCronoHL->setText(kZero);
    contaMinuti->start();
}

// Zeroes the count without starting it. Every cleared panel therefore shows 00:00:00 with the
// clock stopped.
void frmAttivita::resetContaMinuti() {
    contaMinuti->stop();
    setControlTag(contaMinuti, kZero);
    lblCronoHL->setText(kZero);
}

// Only stops the timer: the tag and the label keep the elapsed time reached so far.
void frmAttivita::stopContaMinuti() {
    contaMinuti->stop();
}

// The running time lives as "hh:mm:ss" text in the timer's tag, and each tick adds one second with
// carry. For example "00:59:59" gives seconds 60, which is over 59, so seconds become "00".
// Minutes then become 60 and roll over to "00", and hours become "01", for "01:00:00". Hours never
// wrap.
void frmAttivita::contaMinuti_Timer() {
    try {
        // A tag with fewer than three parts yields empty strings from value(), so a missing part
        // reads as an empty number.
        const QStringList parti = controlTag(contaMinuti).split(QLatin1Char(':'));
        QString ore = parti.value(0);
        QString minuti = parti.value(1);
        QString secondi = formatTwoDigits(readNumber(parti.value(2)) + 1);
        if (readNumber(secondi) > 59) {
            secondi = QStringLiteral("00");
            minuti = formatTwoDigits(readNumber(minuti) + 1);
            if (readNumber(minuti) > 59) {
                minuti = QStringLiteral("00");
                ore = formatTwoDigits(readNumber(ore) + 1);
            }
        }
        const QString tempo = ore + QLatin1Char(':') + minuti + QLatin1Char(':') + secondi;
        setControlTag(contaMinuti, tempo);
        lblCronoHL->setText(tempo);
    } catch (...) {
        // A failing tick is only logged; the timer keeps running and the next tick tries again.
        logErrore();
    }
}

// --- Clearing and enabling ---

void frmAttivita::setDataMandatinoHotLine() {
    // With state code "A", the work-order date copies the state date; any other state, or none,
    // takes today's date.
    if (codiceSelezionato(cmbStatoHotLine) == QLatin1String("A"))
        txtDataMandatinoHotline->setText(txtDataStatoHotLine->text());
    else
        txtDataMandatinoHotline->setText(oggiGGMMAA());
}

void frmAttivita::clearDisplayAttivitaHotLine() {
    resetContaMinuti();
    // A number the back office gave to the call shown goes with it.
    m_numeroHotLine.libera();
    // A series of calls of one customer keeps who, how it is billed and the title.
    const int responsabile = cmbResponsabiliHotLine->currentIndex();
    const int operatore = cmbOperatoriHotLine->currentIndex();
    const int extra = cmbExtraFatturazioneHotLine->currentIndex();
    const QString titolo = txtDescrizioneAttivitaHotline->text().trimmed();

    txtIdAttivitaHotLine->clear();
    txtDescrizioneAttivitaHotline->clear();
    txtNoteHotLine->clear();
    const QString oggi = oggiGGMMAA();
    txtDataConsegnaHotLine->setText(oggi);
    txtDataStatoHotLine->setText(oggi);
    txtCronoManuale->clear();
    cmbTipoAttivitaHotLine->setCurrentIndex(0);
    // The state is set before setDataMandatinoHotLine because that call reads the selected state
    // code to choose the date.
    cmbStatoHotLine->setCurrentIndex(1);
    setDataMandatinoHotLine();
    // The billing choice is blanked first and then restored below only if the remembered index
    // still exists.
    cmbExtraFatturazioneHotLine->setCurrentIndex(-1);

    // Re-enabled here because displayAttivitaHotLine disables billing for calls that already have
    // work orders.
    step([&] { cmbExtraFatturazioneHotLine->setEnabled(true); });
    step([&] { cmbResponsabiliHotLine->setCurrentIndex(responsabile); });
    step([&] { cmbOperatoriHotLine->setCurrentIndex(operatore); });
    step([&] {
        // Guards against a billing list that now has fewer entries than when the index was read. A
        // remembered -1 leaves the choice blank.
        if (extra < cmbExtraFatturazioneHotLine->count())
            cmbExtraFatturazioneHotLine->setCurrentIndex(extra);
    });
    step([&] { txtDescrizioneAttivitaHotline->setText(titolo); });
    step([&] {
        // Blocks signals so that emptying the title list does not run its click handling.
        const QSignalBlocker quiet(lstTitoloAttivita);
        lstTitoloAttivita->clear();
    });
    // No activity: the lists are laid out empty, with no statement to run.
    step([&] {
        loadLVOreOperatoriAttivita(lstConsuntivoHotLine, lstViewHeadConsuntivoHotLine, QString(), QString(),
                                   true);
    });
}

// The description box is enabled only while the preset-title picker image is hidden. Otherwise the
// title comes from the picker.
void frmAttivita::enableAttivitaHotLine() {
    for (QWidget* w :
         {static_cast<QWidget*>(txtNoteHotLine), static_cast<QWidget*>(txtDataConsegnaHotLine),
          static_cast<QWidget*>(txtDataStatoHotLine), static_cast<QWidget*>(txtDataMandatinoHotline),
          static_cast<QWidget*>(cmbOperatoriHotLine), static_cast<QWidget*>(cmbResponsabiliHotLine),
          static_cast<QWidget*>(cmbTipoAttivitaHotLine), static_cast<QWidget*>(cmbExtraFatturazioneHotLine),
          static_cast<QWidget*>(cmbStatoHotLine), static_cast<QWidget*>(imgCercaAttivitaProgettoHotline),
          static_cast<QWidget*>(imgEspandiNoteAttivitaHotLine),
          static_cast<QWidget*>(imgSelectDescrizioneHotLine)})
        w->setEnabled(true);
    txtDescrizioneAttivitaHotline->setEnabled(imgSelectDescrizioneHotLine->isHidden());
}

// Unlike enabling, the description box is always disabled here.
void frmAttivita::disableAttivitaHotLine() {
    for (QWidget* w :
         {static_cast<QWidget*>(txtNoteHotLine), static_cast<QWidget*>(txtDataConsegnaHotLine),
          static_cast<QWidget*>(txtDataStatoHotLine), static_cast<QWidget*>(txtDataMandatinoHotline),
          static_cast<QWidget*>(cmbOperatoriHotLine), static_cast<QWidget*>(cmbResponsabiliHotLine),
          static_cast<QWidget*>(cmbTipoAttivitaHotLine), static_cast<QWidget*>(cmbExtraFatturazioneHotLine),
          static_cast<QWidget*>(cmbStatoHotLine), static_cast<QWidget*>(imgCercaAttivitaProgettoHotline),
          static_cast<QWidget*>(imgEspandiNoteAttivitaHotLine),
          static_cast<QWidget*>(imgSelectDescrizioneHotLine),
          static_cast<QWidget*>(txtDescrizioneAttivitaHotline)})
        w->setEnabled(false);
}

void frmAttivita::cmbExtraFatturazioneHotLine_Click() {
    mostraPrevisioni(cmbExtraFatturazioneHotLine, picOrePrevisteHotLine, txtOrePrevisteHotLine,
                     picForfaitPrevistoHotLine, txtForfaitPrevistoHotLine);
}

// The label switches to "Data Chiusura" for state "C" and to "Data Apertura" for any other state.
// adjustSize lets it fit the longer text.
void frmAttivita::cmbStatoHotLine_Click() {
    step([&] {
        lblFieldAttivita[15]->setText(codiceSelezionato(cmbStatoHotLine) == QLatin1String("C")
                                          ? QStringLiteral("Data Chiusura")
                                          : QStringLiteral("Data Apertura"));
        lblFieldAttivita[15]->adjustSize();
    });
}

// --- Showing a stored call ---

void frmAttivita::displayAttivitaHotLine(qint32 idProgetto, qint32 idAttivita) {
    // Negative ids are ignored; zero still goes on to the read.
    if (idProgetto < 0 || idAttivita < 0)
        return;
    // Clearing first means a failed read or an empty result leaves a blank panel, not the previous
    // call's data.
    step([&] { clearDisplayAttivitaHotLine(); });
    RecordSet rs;
    try {
        rs = selectAttivita(idProgetto, idAttivita, QStringLiteral("H"));
    } catch (...) {
        logErrore();
        return;
    }
    // No matching row: the panel stays as cleared above.
    if (rs.recordCount() == 0)
        return;
    rs.moveFirst();
    mostraRigaAttivita(rs, {txtIdAttivitaHotLine, txtDataConsegnaHotLine, txtDataStatoHotLine,
                            txtDataAssegnataHotLine, txtDescrizioneAttivitaHotline, txtNoteHotLine,
                            cmbOperatoriHotLine, cmbResponsabiliHotLine, cmbTipoAttivitaHotLine,
                            cmbStatoHotLine, cmbFasciaAssegnataHotLine});
    step([&] { setDataMandatinoHotLine(); });
    step([&] { lstTitoloAttivita->setCurrentRow(-1); });

    // The hot-line list has fixed places: G first, F second, P third.
    step([&] {
        // The stored code is mapped to a fixed list position: null or "F" gives 1, "G" gives 0 and
        // "P" gives 2. Any other code keeps -2, and the early return below then leaves the choice
        // carried over by the clear.
        const Field extra = rs.field(QStringLiteral("extraFatturazione"));
        const QString codice = extra.isNull() ? QString() : extra.toString();
        int posizione = -2;
        if (extra.isNull() || codice == QLatin1String("F"))
            posizione = 1;
        else if (codice == QLatin1String("G"))
            posizione = 0;
        else if (codice == QLatin1String("P"))
            posizione = 2;
        // A "P" call shown in a list without a third entry gets no billing choice at all.
        if (posizione == 2 && cmbExtraFatturazioneHotLine->count() < 3) {
            cmbExtraFatturazioneHotLine->setCurrentIndex(-1);
            return;
        }
        if (posizione < 0 || posizione >= cmbExtraFatturazioneHotLine->count())
            return;
        cmbExtraFatturazioneHotLine->setCurrentIndex(posizione);
        // Only "P" brings its forecast hours and fixed price. The boxes are emptied first, so a
        // field that fails to load stays blank.
        if (posizione == 2) {
            txtOrePrevisteHotLine->clear();
            txtForfaitPrevistoHotLine->clear();
            step([&] {
                txtOrePrevisteHotLine->setText(testoNumero(rs.field(QStringLiteral("orePreviste"))));
            });
            step([&] {
                txtForfaitPrevistoHotLine->setText(testoNumero(rs.field(QStringLiteral("forfaitPrevisto"))));
            });
        }
    });
    step([&] {
        // Billing is locked once the call has work orders; the next clear unlocks it.
        if (esistonoMandatiAttivita(QString::number(idProgetto), QString::number(idAttivita)))
            cmbExtraFatturazioneHotLine->setEnabled(false);
    });
    step([&] {
        loadLVOreOperatoriAttivita(lstConsuntivoHotLine, lstViewHeadConsuntivoHotLine,
                                   QString::number(idProgetto), QString::number(idAttivita), true);
    });
    rs.close();
}

// --- Saving ---

bool frmAttivita::executeAggiornaAttivitaHotLine(FunzioneGestionale cobFunction, StatusElab& statusElab) {
    // Silent mode saves without booking a work order. The call is flagged as uncertain when an
    // earlier booking window was confirmed with no number.
    CampiAttivita campi = leggiCampi(pannello(GenereAttivita::HotLine), txtIdprogetto->text());
    campi.conMandato = statusElab != StatusElab::Silent;
    campi.mandatoIncerto =
        m_mandatiHotLineIncerti.contains(chiaveChiamata(txtIdprogetto->text(), txtIdAttivitaHotLine->text()));
    const EsitoAttivita e = salvaAttivitaPanel(campi, cobFunction, m_numeroHotLine);
    if (!e.esito.salvato())
        return false;
    // Saved in both stores: the next new call takes a number of its own.
    m_numeroHotLine.libera();
    // A delete returns right after the number is released, with no redisplay and no log line.
    if (cobFunction == FunzioneGestionale::Del)
        return true;
    // In silent mode the caller is told to continue, and the number the save assigned is written
    // back into the panel.
    if (statusElab == StatusElab::Silent) {
        statusElab = StatusElab::Continue;
        txtIdAttivitaHotLine->setText(e.attivita);
    } else {
        if (e.prenotaMandato) {
            const ValoriAttivita& v = e.valori;
            const QString chiamata = chiaveChiamata(e.progetto, e.attivita);
            step([&] {
                // A confirmed window with an empty number marks the call as uncertain, and a
                // confirmed window with a number settles it. Closing the window without confirming
                // leaves the set as it was. The last argument is true only for billing "G".
                const Chosen<QString> mandato = entryMandatoHotLineSilent.open(
                    v.operatore, e.progetto, e.attivita, e.durataDecimalizzata, e.durataDisplay,
                    campi.dataMandatino, v.stato, v.extraFatturazione == QLatin1String("G"));
                // Nothing booked leaves what was known; a number settles it.
                if (mandato.chosen && mandato.value.isEmpty())
                    m_mandatiHotLineIncerti.insert(chiamata);
                else if (mandato.chosen)
                    m_mandatiHotLineIncerti.remove(chiamata);
            });
            // Shows the call just saved, with its work orders and booked hours.
            displayAttivitaHotLine(wholeNumber(e.progetto, Whole::Cut), wholeNumber(e.attivita, Whole::Cut));
        }
        // Runs on every non-silent save, so the panel ends empty and ready for the next call.
        clearDisplayAttivitaHotLine();
    }
    logLine(QStringLiteral("Fine Aggiornamento Attivita HotLine Progetto=") + e.progetto +
                QStringLiteral(" Attivita=") + e.attivita,
            kContext);
    return true;
}

void frmAttivita::executeNuovaAttivitaHotLine() {
    step([&] { clearDisplayAttivitaHotLine(); });
}

void frmAttivita::executeCancellaAttivitaHotLine(FunzioneGestionale /*cobFunction*/) {
    // The panel is cleared only when the delete reports success.
    if (cancellaAttivitaPanel(true))
        step([&] { clearDisplayAttivitaHotLine(); });
}

// --- Buttons ---

void frmAttivita::imgNuovaAttivitaHotLine_Click() {
    // The stopwatch starts only when a project is entered.
    executeNuovaAttivitaHotLine();
    if (!txtIdprogetto->text().isEmpty())
        step([&] { startContaMinuti(); });
}

void frmAttivita::imgAggiornaAttivitaHotLine_Click() {
    // The clock is stopped before saving so the shown time stops growing during the save.
    stopContaMinuti();
    StatusElab status = StatusElab::Interattivo;
    executeAggiornaAttivitaHotLine(FunzioneGestionale::Var, status);
}

void frmAttivita::imgCercaAttivitaProgettoHotline_Click() {
    // Needs a positive project number.
    if (readNumber(txtIdprogetto->text()) <= 0)
        return;
    // The id is emptied before the picker opens, so a cancelled pick cannot leave a stale id.
    txtIdAttivitaHotLine->clear();
    QString scelta;
    step([&] {
        scelta = entrySelezionaAttivita.open(txtIdprogetto->text(), QString(), QStringLiteral("Y")).value;
    });
    // Only a positive choice is shown; a cancel or a zero choice clears the panel.
    if (readNumber(scelta) > 0) {
        txtIdAttivitaHotLine->setText(QString::number(wholeNumber(scelta, Whole::Cut)));
        displayAttivitaHotLine(wholeNumber(txtIdprogetto->text(), Whole::Cut),
                               wholeNumber(scelta, Whole::Cut));
    } else {
        step([&] { clearDisplayAttivitaHotLine(); });
    }
}

void frmAttivita::imgEspandiNoteAttivitaHotLine_Click() {
    step([&] {
        // The notes are replaced only when the editor is confirmed.
        const Chosen<QString> r = entryText.open(txtNoteHotLine->toPlainText());
        if (r.chosen)
            txtNoteHotLine->setPlainText(r.value);
    });
}

void frmAttivita::lstConsuntivoHotLine_DblClick() {
    cambiaMandatoDaConsuntivo(true);
}
