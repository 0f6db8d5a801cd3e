#include "platform/shell.h"
#include "platform/seam.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class DesktopShell final : public ShellService {
  public:
    bool open(const QString& pathOrUrl) override {
        const QUrl url =
            QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl::fromUserInput(pathOrUrl);
        return QDesktopServices::openUrl(url);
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
    return true;
}

ShellService& shellService() {
    return Seam<ShellService, DesktopShell>::current();
}

void setShellService(ShellService* service) {
    Seam<ShellService, DesktopShell>::setOverride(service);
}
