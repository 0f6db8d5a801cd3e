/*
 * Locates and keeps a work order's documentation on disk. It builds the folder path under
 * gPathDocumentazione from year and number, names the annotation, documentation and HTML files in
 * that folder, and maintains the annotation file, where each new note is put in front as a block
 * with author and time, under a lock file. Text goes to and from disk as CP1252, and rewrites go
 * through QSaveFile, so a failed write leaves the previous file. annotazioniDelFile can return
 * just the body of the newest block, and notaOrdineMostrata prefers that body over the stored
 * note.
 */
#include "orders/documentiordine.h"

#include "common/cp1252.h"
#include "common/error.h"
#include "common/fieldtext.h"
#include "common/messagetitles.h"
#include "common/numbers.h"
#include "common/session.h"
#include "common/sysutil.h"
#include "common/textchecks.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"
#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kRule = QString(30, QLatin1Char('-'));

// How long a workstation waits for another one to finish its annotation.
constexpr int kLockWaitMs = 10000;

bool isYear(const QString& anno) {
    // Exactly four characters, all of them digits.
    return anno.size() == 4 && isWholeNumber(anno);
}

} // namespace

QString annoOrdine(const QString& dataApertura) {
    return convertiDataGGMMAA(dataApertura).right(4);
}

QString numeroOrdine(const QString& chiaveOrdine) {
    // The key's first character is dropped before the number is written back.
    return numberWrittenBack(chiaveOrdine.mid(1));
}

QString cartellaOrdine(const QString& anno, const QString& numero) {
    // An invalid year or number, or an unset root, gives an empty path; notaOrdineMostrata treats
    // an empty folder as having no annotations.
    if (!isYear(anno) || !isWholeNumber(numero) || gPathDocumentazione.isEmpty())
        return QString();
    return QDir::cleanPath(gPathDocumentazione + QLatin1Char('/') + anno + QLatin1Char('/') + numero);
}

QString fileAnnotazioni(const QString& cartella, const QString& numero) {
    return cartella + QLatin1Char('/') + numero + QStringLiteral(".annotazioni.txt");
}

QString fileDocumentazione(const QString& cartella, const QString& numero) {
    return cartella + QLatin1Char('/') + numero + QStringLiteral(".documentazione.txt");
}

QString paginaOrdineHtml(const QString& cartella, const QString& numero) {
    return cartella + QLatin1Char('/') + numero + QStringLiteral(".html");
}

void creaCartelleDocumentazione(const QString& anno, const QString& numero) {
    if (!isYear(anno))
        return;
    // The number needs at least five characters here; a shorter one creates nothing and raises no
    // error.
    if (numero.size() < 5 || !isWholeNumber(numero))
        return;
    // Only the two levels below the root are made; the root must be there.
    const QDir root(gPathDocumentazione);
    if (gPathDocumentazione.isEmpty() || !root.exists())
        throw VelmaroError(76, QStringLiteral("Path not found"));
    // Folders that already exist are kept; only missing ones are created.
    if (!root.exists(anno) && !root.mkdir(anno))
        throw VelmaroError(75, QStringLiteral("Path/File access error"));
    const QDir year(root.filePath(anno));
    if (!year.exists(numero) && !year.mkdir(numero))
        throw VelmaroError(75, QStringLiteral("Path/File access error"));
}

QString autoreAnnotazione() {
    const QString computer = getNomeComputer();
    QString autore = QStringLiteral("Sconosciuto");
    // The last programmer whose idPc equals this computer's name gives the author; with no match
    // the author stays "Sconosciuto".
    for (const COperatore& programmatore : gProgrammatori) {
        if (programmatore.idPc == computer)
            autore = programmatore.nome + QLatin1Char(' ') + programmatore.idPc;
    }
    return autore;
}

QString bloccoAnnotazione(const QString& testo) {
    // Line breaks inside the text become the file's CR LF.
    QString corpo = trimSpaces(testo);
    // CR LF is first reduced to LF so that the next replace cannot double it: "a\r\nb\nc" becomes
    // "a\r\nb\r\nc".
    corpo.replace(kCrLf, QStringLiteral("\n"));
    corpo.replace(QLatin1Char('\n'), kCrLf);
    const QString data = hostInfo().now().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    return kRule + kCrLf + QStringLiteral("***") + kCrLf + QStringLiteral("Autore    : ") +
           autoreAnnotazione() + kCrLf + QStringLiteral("Data      : ") + data + kCrLf +
           QStringLiteral("***") + kCrLf + kCrLf + corpo + kCrLf + kCrLf + kRule + kCrLf;
}

bool aggiungiAnnotazione(const QString& path, const QString& testo) {
    // A blank note counts as success and leaves the file untouched.
    if (trimSpaces(testo).isEmpty())
        return true;
    return anteponiFileTesto(path, bloccoAnnotazione(testo));
}

bool anteponiFileTesto(const QString& path, const QString& testo) {
    const QFileInfo info(path);
    // The lock is a hidden file beside the target; waiting longer than kLockWaitMs for another
    // workstation returns false without writing.
    QLockFile lock(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return false;
    QByteArray old;
    QFile current(path);
    // A missing file means the new block becomes its whole content.
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly))
            return false;
        old = current.readAll();
        if (current.error() != QFileDevice::NoError)
            return false;
        current.close();
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray front = toCp1252(testo);
    // The new block is written first, followed by the old bytes as read, without re-encoding them.
    if (out.write(front) != front.size() || out.write(old) != old.size()) {
        out.cancelWriting();
        return false;
    }
    // Until commit, the old file stays in place; a failed commit returns false.
    return out.commit();
}

bool fileOrdinarioPresente(const QString& path) {
    const QFileInfo info(path);
    // A hidden or non-regular file counts as absent.
    if (path.isEmpty() || !info.isFile() || info.isHidden())
        return false;
    // The name as the folder holds it must match the path's, letter case
    // included, also where the file system ignores case.
    return info.absoluteDir().entryList(QDir::Files).contains(info.fileName(), Qt::CaseSensitive);
}

QString testoDelFile(const QString& path) {
    if (!fileOrdinarioPresente(path))
        return QString();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return QString();
    return trimSpaces(fromCp1252(bytes));
}

QString annotazioniDelFile(const QString& path, bool bodyOnly) {
    const QString text = testoDelFile(path);
    if (!bodyOnly || text.isEmpty())
        return text;
    const QString headEnd = QStringLiteral("***") + kCrLf + kCrLf;
    // Blocks are put in front, so the first header end found belongs to the newest block.
    const qsizetype head = text.indexOf(headEnd);
    if (head < 0)
        return QString();
    const qsizetype start = head + headEnd.size();
    const qsizetype end = text.indexOf(kCrLf + kCrLf + kRule, start);
    // A missing end rule, or one right after the header, gives an empty body.
    if (end <= start)
        return QString();
    return trimSpaces(text.mid(start, end - start));
}

QString notaOrdineMostrata(const QString& cartella, const QString& numero, const QString& notaMemorizzata,
                           const LetturaAnnotazioni& annotazioni) {
    const QString annotazione =
        cartella.isEmpty() ? QString() : annotazioni(fileAnnotazioni(cartella, numero), true);
    // An empty body falls back to the note stored with the order.
    return annotazione.isEmpty() ? notaMemorizzata : annotazione;
}

void apriFileAssociato(const QString& path) {
    if (!fileOrdinarioPresente(path))
        return;
    if (!shellService().open(path))
        showMessage(QStringLiteral("Nessuna applicazione è associata al file ") + path, kTitoloVelmaro,
                    MsgIcon::Critical);
}

bool copiaFileSostituendo(const QString& from, const QString& to, QString* reason) {
    // reason may be null; the failure text is then dropped.
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    while (!in.atEnd()) {
        // The file is copied in pieces of 1 MiB, so a large file is never held in memory whole.
        const QByteArray chunk = in.read(1 << 20);
        // An empty read is treated as a failure only when the device reports an error.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return fail(in.errorString());
        }
        if (out.write(chunk) != chunk.size()) {
            const QString why = out.errorString();
            out.cancelWriting();
            return fail(why);
        }
    }
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

bool scriviFileTesto(const QString& path, const QString& testo) {
    // The file is written in place and truncated first, without the lock or QSaveFile used for
    // annotations; the result is true only when every byte was written.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = toCp1252(testo);
    return f.write(bytes) == bytes.size();
}
