/*
 * Publishes a work order: it renews the template copies, prepares the order's folder, writes its
 * first annotation block and its documentation file, fetches the page from the report server
 * through the caller's fetcher, and stores it in the folder with a window-sizing script.
 * inserisciLinkHtml turns markers in a rendered page into links to files beside it. The page's
 * sizes are logged with gIdPc under a report-server tag.
 */
#include "orders/pubblicazione.h"

#include "common/cp1252.h"
#include "common/error.h"
#include "common/messagetitles.h"
#include "common/session.h"
#include "common/step.h"
#include "common/textchecks.h"
#include "orders/documentiordine.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kBirtServer = QStringLiteral("BIRTSERVER");

void logPubblicazione(const QString& message) {
    gLog.AddToLog(message, {gIdPc, kBirtServer});
}

void aggiornaCopiaModello(const QString& nome) {
    if (gPathTemp.isEmpty() || gPathReports.isEmpty())
        return;
    const QString copia = gPathTemp + QLatin1Char('/') + nome;
    // Removing first means a failed copy leaves no stale template behind.
    QFile::remove(copia);
    QFile::copy(gPathReports + QLatin1Char('/') + nome, copia);
}

} // namespace

QString scriptFinestraOrdine() {
    // Centres an 800×600 window: on a 1920×1080 screen it moves to (560, 240).
    return QStringLiteral("<script language=\"JavaScript\">"
                          "window.moveTo((screen.Width - 800) / 2,(screen.Height - 600) / 2);"
                          "window.resizeTo(800,600);"
                          "</script>");
}

QString indirizzoPaginaOrdine(const QString& numero, const QString& anno) {
    // The base address is joined as it is, so gUrlServerBirt must end where the report's name
    // goes; e.g. 12345 and 2024 add lumo03.rptdesign&__format=html&ANNO=2024&ID_ORDINE=12345.
    return gUrlServerBirt + QStringLiteral("lumo03.rptdesign&__format=html") + QStringLiteral("&ANNO=") +
           anno + QStringLiteral("&ID_ORDINE=") + numero;
}

bool pubblicaOrdineLavoro(bool nonAprire, const QString& numero, const QString& anno, const QString& note,
                          const QString& documentazione, const PageFromServer& paginaDalServer) {
    bool risultato = true;
    step([] {
        aggiornaCopiaModello(QStringLiteral("lumo03.rep"));
        aggiornaCopiaModello(QStringLiteral("lumo03HTML.rep"));
    });
    // The folder's path is made only of a four-digit year and a whole
    // number; anything else publishes nothing.
    const QString cartella = cartellaOrdine(anno, numero);
    // e.g. year "24" or number "12a" stop here, before any folder is made.
    if (cartella.isEmpty())
        return false;
    step([&] { creaCartelleDocumentazione(anno, numero); });
    step([&] {
        const QString annotazioni = fileAnnotazioni(cartella, numero);
        // Only a missing annotation file gets the note, so later publications add no blocks; the
        // folder check skips orders whose folder was not made, e.g. number 9876, below five
        // digits.
        if (!trimSpaces(note).isEmpty() && QDir(cartella).exists() && !QFileInfo::exists(annotazioni))
            aggiungiAnnotazione(annotazioni, trimSpaces(note));
    });
    step([&] {
        const QString testo = trimSpaces(documentazione);
        // Unlike the annotations, the documentation file is replaced at every publication, through
        // a draft in the temporary folder.
        if (testo.isEmpty() || gPathTemp.isEmpty() || !QDir(cartella).exists())
            return;
        const QString appoggio =
            gPathTemp + QLatin1Char('/') + numero + QStringLiteral(".documentazione.txt");
        QFile::remove(appoggio);
        if (scriviFileTesto(appoggio, testo))
            copiaFileSostituendo(appoggio, fileDocumentazione(cartella, numero));
    });
    step([&] { risultato = pubblicaHtmlBirtLumo03(cartella, numero, anno, paginaDalServer); });
    // The page is opened only when it was written in this call.
    if (risultato && !nonAprire)
        step([&] { apriFileAssociato(paginaOrdineHtml(cartella, numero)); });
    return risultato;
}

bool pubblicaHtmlBirtLumo03(const QString& cartella, const QString& numero, const QString& anno,
                            const PageFromServer& paginaDalServer) {
    // The number also names the page's file: digits only.
    if (anno.size() != 4 || !isWholeNumber(anno) || !isWholeNumber(numero) || cartella.isEmpty() ||
        !QFileInfo(cartella).isDir())
        return false;
    const auto fallita = [] {
        showMessage(QStringLiteral("Errori in fase di pubblicazione dell'ordine di lavoro."), kTitoloVelmaro,
                    MsgIcon::Exclamation);
        return false;
    };
    QString pagina;
    step([&] { pagina = paginaDalServer(indirizzoPaginaOrdine(numero, anno)); });
    if (pagina.isEmpty() || pagina == QLatin1String("ERRORE"))
        return fallita();
    // Every </head> gets the script, so a page with none is stored without it.
    pagina.replace(QStringLiteral("</head>"), scriptFinestraOrdine() + QStringLiteral("</head>"));
    // This count is of the page's characters before the Windows-1252 conversion; the second log
    // line gives the stored file's size.
    logPubblicazione(QStringLiteral("HTML DA BIRT ") + QString::number(pagina.size()) +
                     QStringLiteral(" BYTES"));
    // The new page takes the old one's place only once it is written whole,
    // so a failed write leaves the page published before.
    const QString percorso = paginaOrdineHtml(cartella, numero);
    QSaveFile file(percorso);
    const QByteArray bytes = toCp1252(pagina);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        return fallita();
    }
    logPubblicazione(QStringLiteral("HTML CREATO ") + QString::number(QFileInfo(percorso).size()) +
                     QStringLiteral(" BYTES"));
    return true;
}

bool inserisciLinkHtml(const QString& htmlPath, const QString& linkedPath, const QString& marker,
                       const QString& target) {
    if (!QFileInfo(htmlPath).isFile() || !fileOrdinarioPresente(linkedPath) || marker.isEmpty())
        return false;
    QFile in(htmlPath);
    if (!in.open(QIODevice::ReadOnly))
        throw VelmaroError(75, in.errorString());
    QString pagina = fromCp1252(in.readAll());
    in.close();
    QString testo;
    // Only the two known markers get a link text; any other marker becomes a link with empty text.
    if (marker == QLatin1String("ANNOTAZIONI_POSIZIONE_ANNOTAZIONI"))
        testo = QStringLiteral("Annotazioni interne ODL");
    else if (marker == QLatin1String("DOCUMENTAZIONE_POSIZIONE_DOCUMENTAZIONE"))
        testo = QStringLiteral("Documentazione ODL");
    const QString link =
        QStringLiteral("<a href=\"./") + target + QStringLiteral("\">") + testo + QStringLiteral("</a>");
    pagina.replace(marker, link);
    QFile out(htmlPath);
    const QByteArray bytes = toCp1252(pagina);
    // The page is rewritten in place, truncated first, not through a temporary file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        throw VelmaroError(75, out.errorString());
    return false;
}
