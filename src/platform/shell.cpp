#include "platform/shell.h"
#include "platform/seam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long xdg-open may take to say whether anything opened the file. One
// still running then has handed it to a viewer that stays open in its place.
constexpr int kOpenWaitMs = 3000;

class DesktopShell final : public ShellService {
  public:
    // xdg-open is run and its answer read: starting it detached would count
    // as opened a file that nothing on this desktop can open.
    bool open(const QString& pathOrUrl) override {
        const QUrl url =
            QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl::fromUserInput(pathOrUrl);
        auto* opener = new QProcess;
        opener->setProgram(QStringLiteral("xdg-open"));
        opener->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
        opener->setStandardInputFile(QProcess::nullDevice());
        opener->setStandardOutputFile(QProcess::nullDevice());
        opener->setStandardErrorFile(QProcess::nullDevice());
        opener->start();
        if (!opener->waitForStarted()) {
            delete opener;
            return false;
        }
        if (!opener->waitForFinished(kOpenWaitMs)) {
            // Left to run: deleting it would close the viewer.
            QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
            return true;
        }
        const bool opened = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
        delete opener;
        return opened;
    }
    bool launch(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
};

bool ownedByUserOrRoot(const struct stat& st) {
    return st.st_uid == 0 || st.st_uid == geteuid();
}

bool refuse(QString* why, const QString& text) {
    if (why)
        *why = text;
    return false;
}

// Every folder from the file's up to the root: whoever may write in one of
// them may put another program in the file's place. A world-writable folder
// with the sticky bit (/tmp) lets nobody replace what is not theirs.
bool trustedFolders(const QString& file, QString* why) {
    QString folder = QFileInfo(file).absolutePath();
    for (;;) {
        struct stat st {};
        if (stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return refuse(why, QStringLiteral("cartella %1 non trovata").arg(folder));
        if (!ownedByUserOrRoot(st))
            return refuse(
                why, QStringLiteral("cartella %1 di un altro utente (uid %2)").arg(folder).arg(st.st_uid));
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
            return refuse(why, QStringLiteral("cartella %1 modificabile dal gruppo o da altri (modo %2)")
                                   .arg(folder)
                                   .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
        if (folder == QLatin1String("/"))
            return true;
        folder = QFileInfo(folder).absolutePath();
    }
}

} // namespace

bool isTrustedProgram(const QString& path, QString* why) {
    const QByteArray native = QFile::encodeName(path);
    struct stat link {};
    if (lstat(native.constData(), &link) != 0)
        return refuse(why, QStringLiteral("non trovato"));
    if (S_ISLNK(link.st_mode) && !ownedByUserOrRoot(link))
        return refuse(why, QStringLiteral("collegamento di un altro utente (uid %1)").arg(link.st_uid));
    struct stat st {};
    if (stat(native.constData(), &st) != 0)
        return refuse(why, QStringLiteral("non trovato"));
    if (!S_ISREG(st.st_mode))
        return refuse(why, QStringLiteral("non è un file"));
    if (!ownedByUserOrRoot(st))
        return refuse(why, QStringLiteral("di un altro utente (uid %1)").arg(st.st_uid));
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return refuse(why, QStringLiteral("modificabile dal gruppo o da altri (modo %1)")
                               .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
    if (access(native.constData(), X_OK) != 0)
        return refuse(why, QStringLiteral("non eseguibile"));
    // The folders of the path as given (a link's own) and of the file it
    // leads to.
    const QString given = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString real = QFileInfo(given).canonicalFilePath();
    return trustedFolders(given, why) && (real == given || trustedFolders(real, why));
}

ShellService& shellService() {
    return Seam<ShellService, DesktopShell>::current();
}

void setShellService(ShellService* service) {
    Seam<ShellService, DesktopShell>::setOverride(service);
}
