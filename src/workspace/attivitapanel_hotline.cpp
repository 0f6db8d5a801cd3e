// What only the hot-line panel does: the call stopwatch, the date of the
// call's time entry and the save that books that entry; and the panel's new
// and save commands, which time the call.

#include "workspace/attivitapanel.h"

#include "common/fieldtext.h"
#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "workspace/attivitavalori.h"
#include "workspace/frmattivita_p.h"
#include "workspace/salvaattivita.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace workspace;

namespace {

const QString kContext = QStringLiteral("Attività");
const QString kZero = QStringLiteral("00:00:00");

// A call as "project/call", both as whole numbers.
QString chiaveChiamata(const QString& progetto, const QString& chiamata) {
    return QString::number(qint64(readNumber(progetto))) + QLatin1Char('/') +
           QString::number(qint64(readNumber(chiamata)));
}

} // namespace

// --- The stopwatch ---

void AttivitaPanel::startContaMinuti() {
    if (!contaMinuti)
        return;
    contaMinuti->stop();
    setControlTag(contaMinuti, kZero);
    lblCronoHL->setText(kZero);
    contaMinuti->start();
}

void AttivitaPanel::resetContaMinuti() {
    if (!contaMinuti)
        return;
    contaMinuti->stop();
    setControlTag(contaMinuti, kZero);
    lblCronoHL->setText(kZero);
}

void AttivitaPanel::stopContaMinuti() {
    if (contaMinuti)
        contaMinuti->stop();
}

void AttivitaPanel::contaMinuti_Timer() {
    try {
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
    } catch (const std::exception& e) {
        // A stopwatch that cannot count stops and says so once, rather than
        // failing again every second: the call's duration is typed instead.
        contaMinuti->stop();
        logErrore();
        mostraErrore(e);
    }
}

// --- The time entry's date ---

void AttivitaPanel::setDataMandatinoHotLine() {
    if (codiceSelezionato(cmbStato) == QLatin1String("A"))
        txtDataMandatinoHotline->setText(txtDataStato->text());
    else
        txtDataMandatinoHotline->setText(oggiGGMMAA());
}

// --- Saving ---

bool AttivitaPanel::executeAggiornaAttivitaHotLine(FunzioneGestionale cobFunction, StatusElab& statusElab) {
    if (salvataggioRifiutato())
        return false;
    CampiAttivita campi = leggiCampi(*this, txtIdprogetto->text());
    campi.conMandato = statusElab != StatusElab::Silent;
    campi.mandatoIncerto =
        m_mandatiHotLineIncerti.contains(chiaveChiamata(txtIdprogetto->text(), txtIdattivita->text()));
    const EsitoAttivita e = salvaAttivitaPanel(campi, cobFunction, m_numero);
    // The back office holds it under its number: the panel shows the number,
    // and saving again finishes it.
    if (e.esito.stato == EsitoSalvataggio::Stato::SoloGestionale)
        txtIdattivita->setText(e.attivita);
    if (!e.esito.salvato())
        return false;
    // Saved in both stores: the next new call takes a number of its own.
    m_numero.libera();
    if (statusElab == StatusElab::Silent) {
        statusElab = StatusElab::Continue;
        txtIdattivita->setText(e.attivita);
    } else {
        bool prenotato = true;
        if (e.prenotaMandato) {
            const ValoriAttivita& v = e.valori;
            const QString chiamata = chiaveChiamata(e.progetto, e.attivita);
            prenotato = false;
            try {
                [&] {
                    const Chosen<QString> mandato = entryMandatoHotLineSilent.open(
                        v.operatore, e.progetto, e.attivita, e.durataDecimalizzata, e.durataDisplay,
                        campi.dataMandatino, v.stato, v.extraFatturazione == QLatin1String("G"));
                    prenotato = mandato.chosen;
                    // Nothing booked leaves what was known; a number settles it.
                    if (mandato.chosen && mandato.value.isEmpty())
                        m_mandatiHotLineIncerti.insert(chiamata);
                    else if (mandato.chosen)
                        m_mandatiHotLineIncerti.remove(chiamata);
                    // Booked and not written: the panel, cleared for the next
                    // call, still asks before it is left.
                    if (mandato.chosen && !mandato.value.isEmpty() &&
                        registrazioniSospese().contiene(GenereRegistrazione::MandatoConsulente,
                                                        mandato.value) &&
                        !m_mandatiSospesi.contains(mandato.value))
                        m_mandatiSospesi << mandato.value;
                }();
            } catch (const std::exception& errore) {
                // A failure the booking did not tell: shown, and the entry
                // counts as not booked.
                mostraErrore(errore);
            }
            displayAttivita(wholeNumber(e.progetto, Whole::Cut), wholeNumber(e.attivita, Whole::Cut));
        }
        if (prenotato) {
            clearDisplayAttivita();
        } else {
            // The call stays shown with its duration and date, so saving it
            // again books the entry.
            txtCronoManuale->setText(e.durataDisplay);
            txtDataMandatinoHotline->setText(campi.dataMandatino);
            mostraAttenzione(QStringLiteral("La chiamata ") + e.progetto + QLatin1Char('/') + e.attivita +
                             QStringLiteral(" è stata salvata, ma il suo mandato di ") + e.durataDisplay +
                             QStringLiteral(" non è stato registrato (il motivo è nel messaggio "
                                            "precedente). La chiamata resta a video: salvarla di nuovo "
                                            "per registrare il mandato."));
        }
    }
    logLine(QStringLiteral("Fine Aggiornamento Attivita HotLine Progetto=") + e.progetto +
                QStringLiteral(" Attivita=") + e.attivita,
            kContext);
    return true;
}

// --- Buttons ---

void AttivitaPanel::imgNuovaAttivita_Click() {
    if (!lasciaRegistrazione())
        return;
    executeNuovaAttivita();
    // A new call is timed from here.
    if (isHotLine() && !txtIdprogetto->text().isEmpty())
        startContaMinuti();
}

void AttivitaPanel::imgAggiornaAttivita_Click() {
    if (!isHotLine()) {
        StatusElab status = StatusElab::Interattivo;
        executeAggiornaAttivita(FunzioneGestionale::Var, status);
        return;
    }
    stopContaMinuti();
    StatusElab status = StatusElab::Interattivo;
    executeAggiornaAttivitaHotLine(FunzioneGestionale::Var, status);
}
