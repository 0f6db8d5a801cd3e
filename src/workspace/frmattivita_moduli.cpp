// The modules panel: picking the project's modules from the back office's
// catalogue, saving the list and deleting the ticked modules.

#include "workspace/frmattivita.h"

#include "backoffice/progettimoduli.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "db/attivitadb.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "platform/busycursor.h"
#include "workspace/frmattivita_p.h"
#include "workspace/modulicollection.h"

#include <QLineEdit>
#include <QTreeWidget>

using namespace workspace;

namespace {

// What the modules' save says when the database failed after the back office took them.
const RigheSalvataggio kRigheModuli{
    QStringLiteral("I moduli sono già stati inviati al gestionale: il database non è stato modificato."), {}};

// The back office receives the project as a whole number padded to nine digits, for example "123"
// becomes "000000123". The table receives it without padding.
QString progettoNoveCifre(const QString& idProgetto) {
    return QString::number(wholeNumber(idProgetto, Whole::CutUnlimited)).rightJustified(9, QLatin1Char('0'));
}

// The list's top-level rows, in the order they are shown.
QList<QTreeWidgetItem*> righe(const QTreeWidget* lista) {
    QList<QTreeWidgetItem*> out;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        out << lista->topLevelItem(i);
    return out;
}

} // namespace

// The current rows go to the picker as the starting selection, or nullopt when the list is empty.
// A confirmed choice refills the list by code and adds a check box to each row.
void frmAttivita::executeSelezionaModuli() {
    if (readNumber(txtIdprogetto->text()) <= 0)
        return;
    eseguiProtetto([&] {
        QVector<CDitta> correnti;
        for (const QTreeWidgetItem* riga : righe(lstModuliProgetto))
            correnti.append({riga->text(0).trimmed(), riga->text(1).trimmed()});
        const auto scelta =
            entryListaModuli.open(correnti.isEmpty() ? std::nullopt : std::optional(correnti));
        if (!scelta.chosen)
            return;
        const KeyedList<CDitta> moduli = moduliPerCodice(scelta.value);
        fillListaModuliDaCollection(lstModuliProgetto, lstHeadModuli, &moduli);
        addRowCheckBoxes(lstModuliProgetto);
    });
}

// A failed read of either the project or its modules blocks the command.
bool frmAttivita::moduliRifiutati(ComandoRifiutato comando) const {
    return m_progettoNonLetto.impedisce(comando) || m_moduliNonLetti.impedisce(comando);
}

void frmAttivita::executeAggiornaModuli(const QString& idProgetto) {
    // The list shown would replace modules that could not be read.
    if (moduliRifiutati(ComandoRifiutato::Salvataggio))
        return;
    BusyCursor busy;
    eseguiProtetto([&] {
        // Checked inside the protected block, after the busy cursor is already shown.
        if (readNumber(idProgetto) <= 0)
            return;
        QStringList codici;
        QVector<CDitta> moduli;
        for (const QTreeWidgetItem* riga : righe(lstModuliProgetto)) {
            codici << riga->text(0).trimmed();
            // Codes are trimmed, while descriptions are sent as the list shows them.
            moduli.append({riga->text(0).trimmed(), riga->text(1)});
        }
        // The back office first; the table only when it has taken the list.
        if (!inviaModuliProgetto(progettoNoveCifre(idProgetto), codici, true))
            return;
        try {
            salvaModuliProgetto(QString::number(wholeNumber(idProgetto, Whole::CutUnlimited)), moduli);
        } catch (const std::exception& e) {
            // The back office already holds the new list, so the message states that only the
            // database was left unchanged.
            mostraSalvataggioFallito(e, Avanzamento::SoloGestionale, kRigheModuli);
        }
    });
}

void frmAttivita::executeCancellaModuli(const QString& idProgetto) {
    // A zero project or an empty list does nothing.
    if (readNumber(idProgetto) == 0 || lstModuliProgetto->topLevelItemCount() == 0)
        return;
    if (moduliRifiutati(ComandoRifiutato::Cancellazione))
        return;
    eseguiProtetto([&] {
        QStringList spuntati;
        QStringList restanti;
        for (const QTreeWidgetItem* riga : righe(lstModuliProgetto)) {
            if (riga->checkState(0) == Qt::Checked)
                spuntati << riga->text(0).trimmed();
            else
                restanti << riga->text(0).trimmed();
        }
        // Confirmation is asked only when something is ticked. With nothing ticked, the full list
        // is sent again and nothing is deleted.
        if (!spuntati.isEmpty() &&
            showMessage(QStringLiteral("Confermi cancellazione moduli selezionati?"), kTitoloVelmaro,
                        MsgIcon::Information, MsgButtons::YesNo, MsgAnswer::Yes) != MsgAnswer::Yes)
            return;
        // The back office receives the modules that remain; only the table is told which codes to
        // delete.
        if (!inviaModuliProgetto(progettoNoveCifre(idProgetto), restanti, true))
            return;
        try {
            cancellaModuliProgetto(QString::number(wholeNumber(idProgetto, Whole::CutUnlimited)), spuntati);
        } catch (const std::exception& e) {
            mostraSalvataggioFallito(e, Avanzamento::SoloGestionale, kRigheModuli);
            return;
        }
        // The list is reloaded only after both the back office and the table accepted the change.
        caricaModuliProgetto(wholeNumber(idProgetto, Whole::Cut));
    });
}

void frmAttivita::lstModuliProgetto_ItemClick(QTreeWidgetItem* item) {
    // Only the check boxes mark rows.
    if (item)
        item->setSelected(false);
}
