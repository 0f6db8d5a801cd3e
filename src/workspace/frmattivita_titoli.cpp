// The workspace's preset-title picker, which both activity panels share: it
// opens under the description box of the panel shown, and a title picked
// there shows the consulting activity of that title, or fills in the call's.

#include "workspace/frmattivita.h"

#include "common/errorbox.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "db/recordqueries.h"
#include "lists/combos.h"
#include "lists/riempimento.h"
#include "workspace/attivitapanel.h"
#include "workspace/frmattivita_p.h"
#include "workspace/salvaattivita.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>

void frmAttivita::displayElencoTitoliAttivita(bool flgHotLine) {
    riempiOMostra(QStringLiteral("i titoli delle attività"),
                  [&] { loadListaTitoliAttivita(lstTitoloAttivita, flgHotLine); });
    const AttivitaPanel* pannello = flgHotLine ? panelHotLine : panelConsulenza;
    QWidget* panel = picCampi[flgHotLine ? 4 : 0];
    QWidget* strip = pannello->picDescrizioneAttivita;
    QWidget* box = pannello->txtDescrizioneAttivita;
    const int top = panel->y() + strip->y() + box->y() + box->height() + twips(10);
    const int left = panel->x() + strip->x() + box->x();
    lstTitoloAttivita->move(left, top);
    lstTitoloAttivita->raise();
    setControlTag(lstTitoloAttivita, QStringLiteral("V"));
}

void frmAttivita::hideElencoTitoliAttivita() {
    const QSignalBlocker quiet(lstTitoloAttivita);
    step([&] { lstTitoloAttivita->move(-width(), -height()); });
    setControlTag(lstTitoloAttivita, QString());
    step([&] { lstTitoloAttivita->clearSelection(); });
    step([&] { lstTitoloAttivita->clear(); });
}

namespace {

// The first activity of the project kept as booked in the back office alone
// under the title; 0 when none.
qint32 attivitaSospesaDelTitolo(qint32 progetto, const QString& titolo) {
    const QString p = QString::number(progetto);
    for (const qint32 a : workspace::attivitaSospese(p, workspace::GenereAttivita::Consulenza)) {
        const auto sospesa = registrazioniSospese().valori<workspace::AttivitaSospesa>(
            GenereRegistrazione::Attivita, workspace::chiaveAttivita(p, QString::number(a)));
        if (sospesa && sospesa->campi.titolo.trimmed() == titolo.trimmed())
            return a;
    }
    return 0;
}

} // namespace

void frmAttivita::lstTitoloAttivita_Click() {
    // Showing the activity picked deselects the list again: that is no new pick.
    if (m_inTitlePick)
        return;
    // Also when a question or a read leaves the pick by a failure.
    const QScopedValueRollback<bool> scelta(m_inTitlePick, true);
    const QList<QListWidgetItem*> scelti = lstTitoloAttivita->selectedItems();
    if (!scelti.isEmpty()) {
        const QString titolo = scelti.first()->text();
        if (!picCampi[0]->isHidden()) {
            AttivitaPanel* p = panelConsulenza;
            qint32 trovata = 0;
            bool letto = false;
            const qint32 progetto = wholeNumber(txtIdprogetto->text(), Whole::Cut);
            const QString cosa = QStringLiteral("l'attività \"") + titolo +
                                 QStringLiteral("\" del progetto ") + QString::number(progetto);
            try {
                RecordSet rs = findAttivitaByDescrizione(progetto, titolo);
                if (rs.recordCount() > 0) {
                    rs.moveFirst();
                    trovata = rs.field(QStringLiteral("idAttivita")).toInt();
                }
                rs.close();
                letto = true;
            } catch (const VelmaroError& e) {
                // A lock wait is told as the read it is, never as a save.
                if (!mostraAttesaComeLettura(cosa, e))
                    mostraErrore(e);
            } catch (const std::exception& e) {
                mostraErrore(e);
            }
            // One the back office alone holds has no row to find.
            if (letto && trovata == 0)
                trovata = attivitaSospesaDelTitolo(progetto, titolo);
            // Another activity, or none, in place of the one shown: a record
            // kept as booked in the back office alone is left only on the
            // user's yes; No keeps the panel as it was.
            const bool stessa = letto && trovata > 0 &&
                                wholeNumber(p->txtIdattivita->text(), Whole::Cut) == trovata &&
                                !p->txtIdattivita->text().trimmed().isEmpty();
            if (stessa || p->lasciaRegistrazione()) {
                p->txtDescrizioneAttivita->setText(titolo);
                // Not read is not "no such activity": a save would store the
                // title as a new one, or over the activity shown before.
                if (!letto)
                    p->mostraNonLetta(cosa, std::nullopt);
                if (letto && trovata > 0) {
                    p->txtIdattivita->setText(QString::number(trovata));
                    p->displayAttivita(progetto, trovata);
                    // A record kept as booked keeps its operator, as booked.
                    if (!registrazioniSospese().contiene(
                            GenereRegistrazione::Attivita,
                            workspace::chiaveAttivita(QString::number(progetto), QString::number(trovata))))
                        p->cmbOperatori->setCurrentIndex(-1);
                } else if (letto) {
                    step([&] { p->clearDisplayAttivita(); });
                }
            }
        } else if (!picCampi[4]->isHidden()) {
            panelHotLine->txtDescrizioneAttivita->setText(titolo);
        }
    }
    hideElencoTitoliAttivita();
}
