/*
 * Copies files for a work order through the platform file dialog: a chosen document goes into the
 * order's folder, and scanned pages go where the user saves them. Both copy with
 * copiaFileSostituendo, which replaces an existing target, and show a failed copy through
 * erroreTrasferimento with the reason it returned.
 */
#include "orders/allegatiordine.h"

#include "common/messagetitles.h"
#include "common/numbers.h"
#include "orders/documentiordine.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Shows the reason after a fixed first line with an information icon; nothing is returned, so
// callers simply end after it.
void erroreTrasferimento(const QString& motivo) {
    showMessage(QStringLiteral("Errore trasferimento file.") + kCrLf + QStringLiteral("75 ") + motivo,
                kTitoloVelmaro, MsgIcon::Information);
}

} // namespace

void attachDocumentToFolder(const QString& cartella) {
    FileDialogRequest richiesta;
    richiesta.title = QStringLiteral("Seleziona documento da allegare");
    richiesta.filter = QStringLiteral("*");
    richiesta.initialFolder = QDir::rootPath();
    richiesta.fileMustExist = true;
    richiesta.hideReadOnly = true;
    richiesta.noReadOnlyResult = true;
    QString scelto;
    // A cancelled dialog copies nothing.
    if (!fileDialogService().getOpenFileName(richiesta, scelto))
        return;
    // The attachment keeps its own name only, never a folder.
    QString nome = QFileInfo(scelto).fileName();
    // A chosen path with no file-name part ends quietly.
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
        // Any answer other than Yes keeps the existing file and copies nothing.
        if (risposta != MsgAnswer::Yes)
            return;
        nome = presente;
        break;
    }
    QString motivo;
    if (!copiaFileSostituendo(scelto, cartella + QLatin1Char('/') + nome, &motivo))
        erroreTrasferimento(motivo);
}

void saveScannedPages(const QString& cartella, const QStringList& pagine) {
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
    // For example "scan.jpg" gives the root "scan"; with one page the file is "scan.jpg", and with
    // more each page becomes the root, formatTwoDigits of its 1-based number, then ".jpg".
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
