/*
 * Prints a work order's sheet. It checks that the order can be printed and asks
 * getFormulaNoteLumo03 whether lumo03 holds it. It then refreshes the temporary copy of the
 * template from gPathReports, and fills and previews a report over the order's rows. The
 * ReportManager path hands the order to renderOrderIntoFolder instead, with a preview callback
 * only when not silent. Each stage of the sheet print is logged under gIdPc and STAMPA.
 */
#include "output/stampalumo03.h"

#include "common/letture.h"
#include "common/session.h"
#include "common/step.h"
#include "common/textchecks.h"
#include "db/reportdatasets.h"
#include "orders/reportrenderer.h"
#include "output/modelabreports.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QFile>

namespace {

const QString kStampa = QStringLiteral("STAMPA");
const QString kDataset = QStringLiteral("lumo03");
const QString kTitolo = QStringLiteral("LUMO03");

void logStampa(const QString& message) {
    gLog.AddToLog(message, {gIdPc, kStampa});
}

} // namespace

void executeStampaLumo03(const OrdineDaStampare& ordine) {
    // Without a printable order number nothing happens, not even the opening log line.
    const auto numero = ordineStampabile(ordine);
    if (!numero)
        return;
    gLog.AddToLog(QStringLiteral("Inizio STAMPA"), {gIdPc});
    const QString cosa = QStringLiteral("l'ordine ") + QString::number(*numero);
    QString formula;
    try {
        BusyCursor busy;
        // A project text that is not a number becomes 0, and the read does not use the project
        // anyway.
        formula = getFormulaNoteLumo03(intero32(ordine.idProgetto).value_or(0), *numero);
    } catch (const VelmaroError& e) {
        // Not read is not "no such order": the user reads why.
        mostraLetturaFallita(cosa, e);
        return;
    }
    if (formula == QLatin1String("NULL")) {
        showMessage(QStringLiteral("Impossibile accedere informazioni Ordine selezionato"),
                    QStringLiteral("ERRORE"), MsgIcon::Exclamation);
        return;
    }

    // The old copy is deleted first because QFile::copy does not overwrite an existing file; an
    // empty path skips the step it would feed.
    const QString copia = fileTemporaneo(kTemplateLumo03Stampa);
    const QString modello =
        gPathReports.isEmpty() ? QString() : QDir(gPathReports).filePath(kTemplateLumo03Stampa);
    logStampa(QStringLiteral("Cancellazione di ") + copia);
    if (!copia.isEmpty())
        QFile::remove(copia);
    logStampa(QStringLiteral("Copia di ") + modello + QStringLiteral(" in ") + copia);
    if (!copia.isEmpty() && !modello.isEmpty())
        QFile::copy(modello, copia);
    logStampa(QStringLiteral("Inizio impostazioni CrystalReport"));

    // A report that neither fills nor reports a read failure ends here with no message.
    step([&] {
        Report report(copia);
        report.setTitle(kTitolo);
        report.setDataset(kDataset, queryLumo03Report(*numero));
        bool riempito = false;
        {
            BusyCursor busy;
            riempito = report.fill();
        }
        if (riempito)
            report.preview();
        else if (report.letturaFallita())
            mostraLetturaFallita(cosa, *report.letturaFallita());
    });
    logStampa(QStringLiteral("Fine"));
}

void executeStampaLumo03ReportManager(const OrdineDaStampare& ordine, bool silentMode) {
    // Left empty in silent mode, so renderOrderIntoFolder has no preview to run.
    std::function<void(Report&)> anteprima;
    if (!silentMode)
        anteprima = [](Report& pdf) {
            pdf.setTitle(kTitolo);
            pdf.preview();
        };
    renderOrderIntoFolder(ordine, anteprima);
}
