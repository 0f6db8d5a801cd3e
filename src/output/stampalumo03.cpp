#include "output/stampalumo03.h"

#include "common/cp1252.h"
#include "common/fieldtext.h"
#include "common/numbers.h"
#include "common/session.h"
#include "common/step.h"
#include "common/textchecks.h"
#include "db/reportdatasets.h"
#include "output/modelabreports.h"
#include "output/reportrenderer.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"
#include "workorders/documentiordine.h"
#include "workorders/pubblicazione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <optional>

namespace {

const QString kStampa = QStringLiteral("STAMPA");
const QString kDataset = QStringLiteral("lumo03");
const QString kTitolo = QStringLiteral("LUMO03");
const QString kMarcaAnnotazioni = QStringLiteral("ANNOTAZIONI_POSIZIONE_ANNOTAZIONI");
const QString kMarcaDocumentazione = QStringLiteral("DOCUMENTAZIONE_POSIZIONE_DOCUMENTAZIONE");

void logStampa(const QString& message) {
    gLog.AddToLog(message, {gIdPc, kStampa});
}

// A box's text read as a number and rounded to a 32-bit whole number;
// nothing when it does not fit.
std::optional<qint32> intero32(const QString& text) {
    const double v = std::nearbyint(readNumber(text));
    if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0)
        return std::nullopt;
    return static_cast<qint32>(v);
}

// The stored order's number, or nothing when there is no project (0) or
// the order is new or only proposed.
std::optional<qint32> ordineStampabile(const OrdineDaStampare& ordine) {
    const auto progetto = intero32(ordine.idProgetto);
    if (!progetto || *progetto == 0)
        return std::nullopt;
    if (ordine.chiaveOrdine.isEmpty() || ordine.chiaveOrdine.startsWith(QLatin1Char('R')))
        return std::nullopt;
    return intero32(ordine.chiaveOrdine.mid(1));
}

// A file of the temporary folder; "" when there is no such folder, so no
// path ever falls back on the working directory.
QString fileTemporaneo(const QString& nome) {
    return gPathTemp.isEmpty() ? QString() : QDir(gPathTemp).filePath(nome);
}

// The template copies of the rendering, made again from gPathReports.
void rinnovaModello(const QString& nome) {
    const QString copia = fileTemporaneo(nome);
    if (copia.isEmpty())
        return;
    QFile::remove(copia);
    if (!gPathReports.isEmpty())
        QFile::copy(QDir(gPathReports).filePath(nome), copia);
}

// The whole text, as it is, single-byte; true when all of it was written.
bool scriviTesto(const QString& path, const QString& testo) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = toCp1252(testo);
    return f.write(bytes) == bytes.size();
}

bool fileScritto(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

void executeStampaLumo03(const OrdineDaStampare& ordine) {
    const auto numero = ordineStampabile(ordine);
    if (!numero)
        return;
    gLog.AddToLog(QStringLiteral("Inizio STAMPA"), {gIdPc});
    QString formula;
    {
        BusyCursor busy;
        formula = getFormulaNoteLumo03(intero32(ordine.idProgetto).value_or(0), *numero);
    }
    if (formula == QLatin1String("NULL")) {
        showMessage(QStringLiteral("Impossibile accedere informazioni Ordine selezionato"),
                    QStringLiteral("ERRORE"), MsgIcon::Exclamation);
        return;
    }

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
    });
    logStampa(QStringLiteral("Fine"));
}

void executeStampaLumo03ReportManager(const OrdineDaStampare& ordine, bool silentMode) {
    const auto numero = ordineStampabile(ordine);
    // File and folder names are made of the number's digits only.
    if (!numero || *numero < 0)
        return;
    const QString n = QString::number(*numero);

    step([] {
        rinnovaModello(kTemplateLumo03Pdf);
        rinnovaModello(kTemplateLumo03Html);
    });

    // The folder only for a four-digit year and a whole number: an empty or
    // odd opening date leaves only the outputs in the temporary folder.
    const QString anno = convertiDataGGMMAA(ordine.dataApertura).mid(6, 4);
    const QString cartella = cartellaOrdine(anno, n);
    step([&] { creaCartelleDocumentazione(anno, n); });
    const QString note = trimSpaces(ordine.note);
    const QString documentazione = trimSpaces(ordine.documentazione);
    const QString annotazioni = cartella.isEmpty() ? QString() : fileAnnotazioni(cartella, n);
    const QString fileDoc = cartella.isEmpty() ? QString() : fileDocumentazione(cartella, n);

    // Each flag tells whether its file is there: found, or made now.
    bool conAnnotazioni = false;
    step([&] {
        if (annotazioni.isEmpty())
            return;
        if (fileOrdinarioPresente(annotazioni))
            conAnnotazioni = true;
        else if (!note.isEmpty())
            conAnnotazioni = aggiungiAnnotazione(annotazioni, note) && fileOrdinarioPresente(annotazioni);
    });
    bool conDocumentazione = false;
    step([&] {
        if (!fileDoc.isEmpty() && fileOrdinarioPresente(fileDoc)) {
            conDocumentazione = true;
            return;
        }
        if (documentazione.isEmpty())
            return;
        const QString bozza = fileTemporaneo(n + QStringLiteral(".documentazione.txt"));
        if (bozza.isEmpty())
            return;
        QFile::remove(bozza);
        if (scriviTesto(bozza, documentazione) && !fileDoc.isEmpty())
            conDocumentazione = copiaFileSostituendo(bozza, fileDoc);
    });

    // The page: exported to <n>0.html, given its links, copied to <n>.html.
    const QString paginaTemporanea = fileTemporaneo(n + QStringLiteral("0.html"));
    step([&] {
        if (paginaTemporanea.isEmpty())
            return;
        QFile::remove(paginaTemporanea);
        Report pagina(fileTemporaneo(kTemplateLumo03Html));
        pagina.setDataset(kDataset, queryLumo03Report(*numero));
        pagina.setParameter(QStringLiteral("ordine"), *numero);
        pagina.setParameter(QStringLiteral("conAnnotazioni"), conAnnotazioni);
        pagina.setParameter(QStringLiteral("conDocumentazione"), conDocumentazione);
        pagina.exportHtml(paginaTemporanea);
    });
    if (fileScritto(paginaTemporanea)) {
        if (conAnnotazioni)
            step([&] {
                inserisciLinkHtml(paginaTemporanea, annotazioni, kMarcaAnnotazioni,
                                  QFileInfo(annotazioni).fileName());
            });
        if (conDocumentazione)
            step([&] {
                inserisciLinkHtml(paginaTemporanea, fileDoc, kMarcaDocumentazione,
                                  QFileInfo(fileDoc).fileName());
            });
        step([&] {
            if (!cartella.isEmpty())
                copiaFileSostituendo(paginaTemporanea, paginaOrdineHtml(cartella, n));
        });
    }

    // The PDF, with the texts of the two files where they are.
    const QString pdfTemporaneo = fileTemporaneo(n + QStringLiteral(".pdf"));
    step([&] {
        if (pdfTemporaneo.isEmpty())
            return;
        QFile::remove(pdfTemporaneo);
        Report pdf(fileTemporaneo(kTemplateLumo03Pdf));
        pdf.setDataset(kDataset, queryLumo03Report(*numero));
        pdf.setParameter(QStringLiteral("ordine"), *numero);
        pdf.setParameter(QStringLiteral("testoAnnotazioni"),
                         conAnnotazioni ? leggiAnnotazioni(annotazioni, false) : note);
        pdf.setParameter(QStringLiteral("testoDocumentazione"),
                         conDocumentazione ? leggiFileTesto(fileDoc) : documentazione);
        pdf.exportPdf(pdfTemporaneo);
        step([&] {
            if (fileScritto(pdfTemporaneo) && !cartella.isEmpty())
                copiaFileSostituendo(pdfTemporaneo, cartella + QLatin1Char('/') + n + QStringLiteral(".pdf"));
        });
        if (!silentMode) {
            pdf.setTitle(kTitolo);
            pdf.preview();
        }
    });
}
