/*
 * Carries out the work-order panel's document buttons. Each action first checks that a project is
 * loaded and that the order is stored (a key that is not empty and does not start with 'R').
 * Folder-based actions also need the order's folder, found from the opening date's year and the
 * key's number, to exist. The windows open through the launcher's entries. Results that change the
 * panel come back as std::optional, so the panel updates its box only on a value, while the
 * reference parameters are rewritten in place.
 */
#include "workorders/documentilaterali.h"

#include "common/messagetitles.h"
#include "common/numbers.h"
#include "common/scansettings.h"
#include "common/step.h"
#include "common/textchecks.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "orders/allegatiordine.h"
#include "orders/documentiordine.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "workorders/formscansione.h"

#include <QFileInfo>

namespace {

void informa(const QString& testo) {
    showMessage(testo, kTitoloVelmaro, MsgIcon::Information);
}

// Attachments need an order that is stored: a new order has no key and a
// proposed one is only the back office's.
bool ordineMemorizzato(const OrdinePannello& ordine) {
    // "L12" is stored, while "" (new) and "R12" (proposed) are not.
    return !ordine.chiaveOrdine.isEmpty() && !ordine.chiaveOrdine.startsWith(QLatin1Char('R'));
}

bool progettoCaricato(const OrdinePannello& ordine) {
    return !trimSpaces(ordine.idProgetto).isEmpty();
}

QString cartellaDi(const OrdinePannello& ordine) {
    // The year is taken from the ddmmyy opening date and the number from the key, so a blank date
    // or key gives whatever those helpers give.
    return cartellaOrdine(annoOrdine(ordine.dataApertura), numeroOrdine(ordine.chiaveOrdine));
}

bool esiste(const QString& cartella) {
    // An empty path counts as a missing folder without touching the disk.
    return !cartella.isEmpty() && QFileInfo(cartella).isDir();
}

} // namespace

std::optional<QString> openOrderAnnotations(const OrdinePannello& ordine, const QString& notaMostrata) {
    if (!progettoCaricato(ordine))
        return std::nullopt;
    if (!ordineMemorizzato(ordine)) {
        informa(QStringLiteral("ATTENZIONE: Per inserire le l'annotazione è necessario confermare l'ordine"));
        return std::nullopt;
    }
    const QString numero = numeroOrdine(ordine.chiaveOrdine);
    const QString cartella = cartellaDi(ordine);
    // The order can be stored yet have no folder on disk, and this is told with the same
    // confirm-the-order message.
    if (!esiste(cartella)) {
        informa(QStringLiteral("ATTENZIONE: Per inserire l'annotazione è necessario confermare l'ordine"));
        return std::nullopt;
    }
    // A window that fails reaches the panel's handler, which tells it.
    // Left without a new annotation, the box keeps the note it shows, which
    // the order's save writes back.
    if (!entryAnnotazioneCondivisa.open(fileAnnotazioni(cartella, numero)).chosen)
        return std::nullopt;
    // Reached only after a confirmed window; notaOrdineMostrata chooses between the new note and
    // notaMostrata.
    return notaOrdineMostrata(cartella, numero, notaMostrata);
}

std::optional<QString> editOrderDocumentation(const OrdinePannello& ordine,
                                              const QString& testoDocumentazioneODL) {
    if (!progettoCaricato(ordine))
        return std::nullopt;
    if (!ordineMemorizzato(ordine)) {
        informa(
            QStringLiteral("ATTENZIONE: Per inserire la documentazione è necessario confermare l'ordine"));
        return std::nullopt;
    }
    const Chosen<QString> r = entryText.open(testoDocumentazioneODL);
    // Leaving the editor unconfirmed keeps the panel's text untouched.
    if (!r.chosen)
        return std::nullopt;
    return r.value;
}

void attachOrderDocument(const OrdinePannello& ordine) {
    // Unlike annotations, an unstored order is ignored silently here; only the missing folder is
    // told.
    if (!progettoCaricato(ordine) || !ordineMemorizzato(ordine))
        return;
    const QString cartella = cartellaDi(ordine);
    if (!esiste(cartella)) {
        informa(QStringLiteral("ATTENZIONE: Per aggiungere allegati è necessario confermare l'ordine"));
        return;
    }
    attachDocumentToFolder(cartella);
}

void browseOrderAttachments(const OrdinePannello& ordine) {
    // Nothing is told when the folder is missing; only the shell's failure to open it gets a
    // message.
    if (!ordineMemorizzato(ordine) || !progettoCaricato(ordine))
        return;
    const QString cartella = cartellaDi(ordine);
    if (!esiste(cartella))
        return;
    if (!shellService().open(cartella))
        showMessage(QStringLiteral("Nessuna applicazione è associata al file ") + cartella, kTitoloVelmaro,
                    MsgIcon::Critical);
}

void editOrderPrerequisites(QString& prerequisiti, QString& programmiInteressati) {
    const Chosen<QStringList> r = entryPrerequisiti.open(prerequisiti, programmiInteressati);
    const QStringList& valori = r.value;
    // Both values change together, and only on a confirmed answer of exactly two.
    if (r.chosen && valori.size() == 2) {
        prerequisiti = valori.at(0);
        programmiInteressati = valori.at(1);
    }
}

void editShippingInstructions(QString& tipologia, QString& dataConcordata, QString& chiAvvisaIlCliente,
                              QString& dataSpedizione, const QString& clienteRichiedente) {
    QStringList valori{tipologia, dataConcordata,
                       chiAvvisaIlCliente.isEmpty() ? trimSpaces(clienteRichiedente) : chiAvvisaIlCliente,
                       dataSpedizione};
    const Chosen<QStringList> r = entryIstruzioniSpedizione.open(valori[0], valori[1], valori[2], valori[3]);
    // An unconfirmed or malformed answer keeps the values as they went in, proposed contact
    // included.
    if (r.chosen && r.value.size() == 4)
        valori = r.value;
    // Left with Esci before any type was set: the record starts again empty.
    if (valori[0] != QLatin1String("LIBERA") && valori[0] != QLatin1String("CONCORDATA")) {
        tipologia.clear();
        dataConcordata.clear();
        chiAvvisaIlCliente.clear();
        dataSpedizione.clear();
        return;
    }
    // Written back only for a known type, so the proposed contact is saved only with one.
    tipologia = valori[0];
    dataConcordata = valori[1];
    chiAvvisaIlCliente = valori[2];
    dataSpedizione = valori[3];
}

void scanIntoOrder(const OrdinePannello& ordine) {
    if (!progettoCaricato(ordine) || !ordineMemorizzato(ordine))
        return;
    const QString cartella = cartellaDi(ordine);
    if (!esiste(cartella)) {
        informa(QStringLiteral("ATTENZIONE: Per aggiungere allegati è necessario confermare l'ordine"));
        return;
    }
    // Without scan settings the scan is abandoned silently.
    std::shared_ptr<ScanSettings> impostazioni = getScanSettings();
    if (!impostazioni)
        return;
    // A cancelled or failed scan gives no pages, and nothing is copied.
    const QStringList pagine = entryScansione.open(impostazioni).value;
    if (pagine.isEmpty())
        return;

    saveScannedPages(cartella, pagine);
}
