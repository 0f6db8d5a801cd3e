#include "workorders/documentilaterali.h"

#include "common/messagetitles.h"
#include "common/numbers.h"
#include "common/scansettings.h"
#include "common/step.h"
#include "common/textchecks.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/shell.h"
#include "workorders/documentiordine.h"
#include "workorders/formscansione.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void informa(const QString& testo) {
    showMessage(testo, kTitoloVelmaro, MsgIcon::Information);
}

// Attachments need an order that is stored: a new order has no key and a
// proposed one is only the back office's.
bool ordineMemorizzato(const OrdinePannello& ordine) {
    return !ordine.chiaveOrdine.isEmpty() && !ordine.chiaveOrdine.startsWith(QLatin1Char('R'));
}

bool progettoCaricato(const OrdinePannello& ordine) {
    return !trimSpaces(ordine.idProgetto).isEmpty();
}

QString cartellaDi(const OrdinePannello& ordine) {
    return cartellaOrdine(annoOrdine(ordine.dataApertura), numeroOrdine(ordine.chiaveOrdine));
}

bool esiste(const QString& cartella) {
    return !cartella.isEmpty() && QFileInfo(cartella).isDir();
}

void erroreTrasferimento(const QString& motivo) {
    informa(QStringLiteral("Errore trasferimento file.") + kCrLf + QStringLiteral("75 ") + motivo);
}

} // namespace

std::optional<QString> openOrderAnnotations(const OrdinePannello& ordine) {
    if (!progettoCaricato(ordine))
        return std::nullopt;
    if (!ordineMemorizzato(ordine)) {
        informa(QStringLiteral("ATTENZIONE: Per inserire le l'annotazione è necessario confermare l'ordine"));
        return std::nullopt;
    }
    const QString numero = numeroOrdine(ordine.chiaveOrdine);
    const QString cartella = cartellaDi(ordine);
    if (!esiste(cartella)) {
        informa(QStringLiteral("ATTENZIONE: Per inserire l'annotazione è necessario confermare l'ordine"));
        return std::nullopt;
    }
    const QString file = fileAnnotazioni(cartella, numero);
    step([&] { openWindow(kEntryAnnotazioneCondivisa, {file}); });
    return leggiAnnotazioni(file, true);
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
    std::optional<QString> testo;
    step([&] {
        const WindowResult r = openWindow(kEntryText, {testoDocumentazioneODL});
        if (r.chosen)
            testo = r.value.toString();
    });
    return testo;
}

void attachOrderDocument(const OrdinePannello& ordine) {
    if (!progettoCaricato(ordine) || !ordineMemorizzato(ordine))
        return;
    const QString cartella = cartellaDi(ordine);
    if (!esiste(cartella)) {
        informa(QStringLiteral("ATTENZIONE: Per aggiungere allegati è necessario confermare l'ordine"));
        return;
    }
    FileDialogRequest richiesta;
    richiesta.title = QStringLiteral("Seleziona documento da allegare");
    richiesta.filter = QStringLiteral("*");
    richiesta.initialFolder = QDir::rootPath();
    richiesta.fileMustExist = true;
    richiesta.hideReadOnly = true;
    richiesta.noReadOnlyResult = true;
    QString scelto;
    if (!fileDialogService().getOpenFileName(richiesta, scelto))
        return;
    // The attachment keeps its own name only, never a folder.
    QString nome = QFileInfo(scelto).fileName();
    if (nome.isEmpty())
        return;
    // A file of that name already attached (letter case aside) is replaced
    // under the name it has, as on a file system that ignores case.
    for (const QString& presente : QDir(cartella).entryList(QDir::Files | QDir::Hidden)) {
        if (presente.trimmed().compare(nome.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        const MsgAnswer risposta =
            showMessage(QStringLiteral("Il documento ") + nome +
                            QStringLiteral(" risulta già allegato all'ordine selezionato.") + kCrLf +
                            QStringLiteral("Si vuole sovrascrivere il documento selezionato?"),
                        kTitoloVelmaro, MsgIcon::Exclamation, MsgButtons::YesNo, MsgAnswer::Yes);
        if (risposta != MsgAnswer::Yes)
            return;
        nome = presente;
        break;
    }
    QString motivo;
    if (!copiaFileSostituendo(scelto, cartella + QLatin1Char('/') + nome, &motivo))
        erroreTrasferimento(motivo);
}

void browseOrderAttachments(const OrdinePannello& ordine) {
    if (!ordineMemorizzato(ordine) || !progettoCaricato(ordine))
        return;
    const QString cartella = cartellaDi(ordine);
    if (!esiste(cartella))
        return;
    step([&] { shellService().open(cartella); });
}

void editOrderPrerequisites(QString& prerequisiti, QString& programmiInteressati) {
    step([&] {
        const WindowResult r = openWindow(kEntryPrerequisiti, {prerequisiti, programmiInteressati});
        const QStringList valori = r.value.toStringList();
        if (r.chosen && valori.size() == 2) {
            prerequisiti = valori.at(0);
            programmiInteressati = valori.at(1);
        }
    });
}

void editShippingInstructions(QString& tipologia, QString& dataConcordata, QString& chiAvvisaIlCliente,
                              QString& dataSpedizione, const QString& clienteRichiedente) {
    QStringList valori{tipologia, dataConcordata,
                       chiAvvisaIlCliente.isEmpty() ? trimSpaces(clienteRichiedente) : chiAvvisaIlCliente,
                       dataSpedizione};
    step([&] {
        const WindowResult r =
            openWindow(kEntryIstruzioniSpedizione, {valori[0], valori[1], valori[2], valori[3]});
        const QStringList scelti = r.value.toStringList();
        if (r.chosen && scelti.size() == 4)
            valori = scelti;
    });
    // Left with Esci before any type was set: the record starts again empty.
    if (valori[0] != QLatin1String("LIBERA") && valori[0] != QLatin1String("CONCORDATA")) {
        tipologia.clear();
        dataConcordata.clear();
        chiAvvisaIlCliente.clear();
        dataSpedizione.clear();
        return;
    }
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
    std::shared_ptr<ScanSettings> impostazioni = getScanSettings();
    if (!impostazioni)
        return;
    QStringList pagine;
    step([&] {
        pagine = openWindow(kEntryScansione, {QVariant::fromValue(impostazioni)}).value.toStringList();
    });
    if (pagine.isEmpty())
        return;

    FileDialogRequest richiesta;
    richiesta.title = QStringLiteral("Salva documento");
    richiesta.filter = QStringLiteral("*.jpg");
    richiesta.defaultExtension = QStringLiteral("jpg");
    richiesta.fileName = cartella + QStringLiteral("/scandoc.jpg");
    richiesta.promptOverwrite = true;
    richiesta.hideReadOnly = true;
    richiesta.keepCurrentFolder = true;
    richiesta.noReadOnlyResult = true;
    QString scelto;
    if (!fileDialogService().getSaveFileName(richiesta, scelto))
        return;
    // The name loses its last four characters, whatever its extension.
    const QString radice = scelto.left(std::max<qsizetype>(0, scelto.size() - 4));
    QString primoMotivo;
    for (int i = 0; i < pagine.size(); ++i) {
        const QString destinazione = pagine.size() == 1
                                         ? radice + QStringLiteral(".jpg")
                                         : radice + formatTwoDigits(i + 1) + QStringLiteral(".jpg");
        QString motivo;
        // A page that cannot be copied does not stop the others.
        if (!copiaFileSostituendo(pagine.at(i), destinazione, &motivo) && primoMotivo.isEmpty())
            primoMotivo = motivo.isEmpty() ? QStringLiteral("Path/File access error") : motivo;
    }
    if (!primoMotivo.isEmpty())
        erroreTrasferimento(primoMotivo);
}
