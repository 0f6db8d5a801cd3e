/*
 * Renders a stored work order into its document folder: it renews the two template copies, makes
 * the folder, creates the annotation and documentation files when missing, then exports the HTML
 * page and the PDF from the order's lumo03 row and copies them in. The two presence flags choose
 * the page's links and the PDF's texts. A failed read of the order's rows stops everything after
 * the page. The shared paths are "" when the temporary folder or the order's folder is lacking,
 * and each use checks for that.
 */
#include "orders/paginaordine.h"

#include "common/fieldtext.h"
#include "common/letture.h"
#include "common/numbers.h"
#include "common/session.h"
#include "common/step.h"
#include "common/textchecks.h"
#include "db/reportdatasets.h"
#include "orders/documentiordine.h"
#include "orders/pubblicazione.h"
#include "orders/reportrenderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

// Name of the list the templates read the order's rows from; as the only dataset, its first row
// also fills the top-level fields.
const QString kDataset = QStringLiteral("lumo03");
const QString kMarcaAnnotazioni = QStringLiteral("ANNOTAZIONI_POSIZIONE_ANNOTAZIONI");
const QString kMarcaDocumentazione = QStringLiteral("DOCUMENTAZIONE_POSIZIONE_DOCUMENTAZIONE");

// The template copies of the rendering, made again from gPathReports.
void rinnovaModello(const QString& nome) {
    // The old copy is removed first, so when gPathReports is unset or the copy fails no stale
    // template is left and the report fails on opening its template.
    const QString copia = fileTemporaneo(nome);
    if (copia.isEmpty())
        return;
    QFile::remove(copia);
    if (!gPathReports.isEmpty())
        QFile::copy(QDir(gPathReports).filePath(nome), copia);
}

bool fileScritto(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

// nearbyint rounds under the current rounding mode, to nearest by default; NaN, infinity and
// anything outside the qint32 range answer nothing, e.g. 2147483648 is refused while -2147483648
// fits.
std::optional<qint32> intero32(const QString& text) {
    const double v = std::nearbyint(readNumber(text));
    if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0)
        return std::nullopt;
    return static_cast<qint32>(v);
}

// e.g. project "7" with key "L12345" gives 12345; project "0" or "", key "" or "R12345" give
// nothing. The digits after the letter go through intero32, so the result may still be negative.
std::optional<qint32> ordineStampabile(const OrdineDaStampare& ordine) {
    const auto progetto = intero32(ordine.idProgetto);
    if (!progetto || *progetto == 0)
        return std::nullopt;
    if (ordine.chiaveOrdine.isEmpty() || ordine.chiaveOrdine.startsWith(QLatin1Char('R')))
        return std::nullopt;
    return intero32(ordine.chiaveOrdine.mid(1));
}

QString fileTemporaneo(const QString& nome) {
    return gPathTemp.isEmpty() ? QString() : QDir(gPathTemp).filePath(nome);
}

bool renderOrderIntoFolder(const OrdineDaStampare& ordine, const std::function<void(Report&)>& anteprima) {
    const auto numero = ordineStampabile(ordine);
    // File and folder names are made of the number's digits only.
    if (!numero || *numero < 0)
        return true;
    const QString n = QString::number(*numero);

    step([] {
        rinnovaModello(kTemplateLumo03Pdf);
        rinnovaModello(kTemplateLumo03Html);
    });

    // The folder only for a four-digit year and a whole number: an empty or
    // odd opening date leaves only the outputs in the temporary folder.
    const QString anno = convertiDataGGMMAA(ordine.dataApertura).mid(6, 4);
    // When convertiDataGGMMAA yields dd/mm/yyyy, e.g. 15/03/2024, mid(6, 4) is 2024; any shorter
    // result gives a year cartellaOrdine refuses.
    const QString cartella = cartellaOrdine(anno, n);
    // Folder creation may throw; the rendering goes on, and the presence checks below find
    // whatever exists.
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
        // An existing file is kept as it is; only when it is missing does the order's note become
        // its first annotation, and the flag is set only if the file is then really there.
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
        // The text goes first to a draft in the temporary folder and is then copied over the
        // folder's file; without a folder the draft is made but the flag stays false.
        const QString bozza = fileTemporaneo(n + QStringLiteral(".documentazione.txt"));
        if (bozza.isEmpty())
            return;
        QFile::remove(bozza);
        if (scriviFileTesto(bozza, documentazione) && !fileDoc.isEmpty())
            conDocumentazione = copiaFileSostituendo(bozza, fileDoc);
    });

    // The order's rows that could not be read: told once, and nothing more is
    // made of them (the PDF would wait on the same read again).
    bool nonLetto = false;
    // Any report whose read failed sets nonLetto and shows the failure; from then on the lambda
    // answers false whatever report it gets.
    const auto letto = [&](const Report& report) {
        if (report.letturaFallita()) {
            nonLetto = true;
            mostraLetturaFallita(QStringLiteral("l'ordine ") + n, *report.letturaFallita());
        }
        return !nonLetto;
    };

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
        // An export that fails without a read failure leaves nonLetto false; no page file exists,
        // so fileScritto skips the link and copy steps below.
        if (!pagina.exportHtml(paginaTemporanea))
            letto(pagina);
    });
    if (nonLetto)
        return false;
    if (fileScritto(paginaTemporanea)) {
        if (conAnnotazioni)
            step([&] {
                // The links name files only, so they work once the page sits beside those files in
                // the order's folder.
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
                         conAnnotazioni ? annotazioniDelFile(annotazioni, false) : note);
        pdf.setParameter(QStringLiteral("testoDocumentazione"),
                         conDocumentazione ? testoDelFile(fileDoc) : documentazione);
        // Only a read failure ends this step; another export failure still reaches the copy, which
        // fileScritto skips, and the preview.
        if (!pdf.exportPdf(pdfTemporaneo) && !letto(pdf))
            return;
        step([&] {
            if (fileScritto(pdfTemporaneo) && !cartella.isEmpty())
                copiaFileSostituendo(pdfTemporaneo, cartella + QLatin1Char('/') + n + QStringLiteral(".pdf"));
        });
        if (anteprima)
            anteprima(pdf);
    });
    return !nonLetto;
}
