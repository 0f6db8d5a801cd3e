/*
 * Runs the project and activity prints. Each turns the box texts into numbers and refills the
 * workstation's work tables through the modelabreports functions. It then points a template copy
 * at datasets read back for this workstation and previews it. A refill or heading read that fails
 * stops the print with kStampaNonEseguita before any report is built, because the tables could
 * hold stale rows. showReport is the shared end: it fills and previews the report, or tells why it
 * could not. The activity and hot-line prints share one path.
 */
#include "output/stampe.h"

#include "common/error.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/letture.h"
#include "common/session.h"
#include "common/valuerecords.h"
#include "db/recordqueries.h"
#include "db/sqlquote.h"
#include "orders/reportrenderer.h"
#include "output/modelabreports.h"
#include "platform/busycursor.h"

#include <optional>

namespace {

// The box's text as a 32-bit whole number; nothing for any other text.
std::optional<qint32> wholeNumber(const QString& text) {
    // Trimmed first, so " 42 " gives 42; toInt's ok flag also turns away a text too large for 32
    // bits, such as "3000000000".
    const QString t = text.trimmed();
    if (!isSqlInteger(t))
        return std::nullopt;
    bool ok = false;
    const qint32 value = t.toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

// A print whose data could not be read or refilled stops with the failure:
// the work tables may still hold the rows of an earlier print.
const QString kStampaNonEseguita =
    QStringLiteral("I dati della stampa non sono stati aggiornati: la stampa non è stata eseguita.");

// The display of the project's order confirmation; empty when it has none.
// A failed read is thrown.
QString projectHeading(qint32 idProgetto) {
    {
        RecordSet rs = selectProgetto(idProgetto);
        QString heading;
        // No project row, or any of the three confirmation fields null, leaves the heading empty.
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            const Field serie = rs.field(QStringLiteral("ConfermaSerie"));
            const Field anno = rs.field(QStringLiteral("ConfermaAnno"));
            const Field numero = rs.field(QStringLiteral("ConfermaNumero"));
            if (!serie.isNull() && !anno.isNull() && !numero.isNull()) {
                CConferma conferma;
                conferma.serie = serie.toString();
                conferma.anno = anno.toString();
                conferma.Numero = numero.toString();
                conferma.riga = QStringLiteral("1");
                heading = conferma.getDisplayTestata();
            }
        }
        rs.close();
        return heading;
    }
}

// The filled report in the preview. A report that cannot be filled is told
// and logged: rows not read as the read they are (cosa names them), a
// template missing or broken as the print not made.
void showReport(Report& report, const QString& cosa) {
    bool filled = false;
    {
        BusyCursor busy;
        filled = report.fill();
    }
    if (filled) {
        report.preview();
        return;
    }
    // A read failure comes before the template error: it is told as the read that failed, and
    // nothing is logged here.
    if (const std::optional<VelmaroError>& lettura = report.letturaFallita()) {
        mostraLetturaFallita(cosa, *lettura);
        return;
    }
    // Any other failure gets the number -1 and is logged under STAMPA before the box is shown.
    const VelmaroError modello(-1, report.lastError());
    logLine(QStringLiteral("ERRORE -1 - ") + modello.description(), QStringLiteral("STAMPA"));
    mostraErrore(modello, QStringLiteral("La stampa non è stata eseguita."));
}

void stampaAttivita(const QString& idProgetto, const QString& idAttivita) {
    const auto progetto = wholeNumber(idProgetto);
    const auto attivita = wholeNumber(idAttivita);
    // A zero or non-numeric id ends the print silently, before any refill.
    if (!progetto || !attivita || *progetto == 0 || *attivita == 0)
        return;
    std::optional<VelmaroError> fallito;
    {
        BusyCursor busy;
        // soloProgetto 0 writes one row per activity of the project; the dataset then picks the
        // one activity for this workstation.
        fallito = elaboraReportProgettoAttivita(*progetto, 0);
    }
    if (fallito) {
        mostraErrore(*fallito, kStampaNonEseguita);
        return;
    }
    Report report(copyReportTemplate(kTemplateAttivita));
    report.setTitle(QStringLiteral("ATTIVITA"));
    report.setDataset(QStringLiteral("attivita"), queryAttivitaReport(*progetto, *attivita, gIdPc.trimmed()));
    showReport(report, QStringLiteral("i dati della stampa dell'attività ") + QString::number(*progetto) +
                           QLatin1Char('/') + QString::number(*attivita));
}

} // namespace

void executeStampaProgetto(bool progettoScelto, const QString& idProgetto) {
    if (!progettoScelto || idProgetto.isEmpty())
        return;
    const auto progetto = wholeNumber(idProgetto);
    if (!progetto)
        return;
    QString heading;
    std::optional<VelmaroError> fallito;
    {
        BusyCursor busy;
        try {
            heading = projectHeading(*progetto);
        } catch (const VelmaroError& e) {
            fallito = e;
        }
        // The steps run in order, each only if the earlier ones worked, so a failed heading read
        // leaves both tables untouched.
        if (!fallito)
            fallito = elaboraReportProgettoAttivita(*progetto, 0);
        if (!fallito)
            fallito = elaboraReportProgettoLumo03(*progetto, -1);
    }
    if (fallito) {
        mostraErrore(*fallito, kStampaNonEseguita);
        return;
    }
    const QString pc = gIdPc.trimmed();
    Report report(copyReportTemplate(kTemplateProgetto));
    report.setTitle(QStringLiteral("PROGETTO"));
    report.setHeading(heading);
    report.setDataset(QStringLiteral("progetto"), queryProgettoAttivitaReport(*progetto, pc));
    report.setDataset(QStringLiteral("attivita"), queryAttivitaProgettoReport(*progetto, pc));
    report.setDataset(QStringLiteral("ordini"), queryProgettoLumo03Report(*progetto, pc));
    report.setDataset(QStringLiteral("progModuli"), queryModuliProgettoReport(*progetto));
    showReport(report, QStringLiteral("i dati della stampa del progetto ") + QString::number(*progetto));
}

void executeStampaAttivita(const QString& idProgetto, const QString& idAttivita) {
    stampaAttivita(idProgetto, idAttivita);
}

void executeStampaAttivitaHotLine(const QString& idProgetto, const QString& idAttivitaHotLine) {
    // The hot-line print is the activity print, with the call's id in the activity's place.
    stampaAttivita(idProgetto, idAttivitaHotLine);
}
