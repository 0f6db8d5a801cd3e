/*
 * Answers HostInfo's questions from the environment, the system locale, Qt's screen and clock, and
 * POSIX calls, and offers it through a seam that tests can override. Set environment variables
 * win: COMPUTERNAME for the name, TMPDIR for the temporary folder, VELMARO_HOME for the program
 * folder. Without TMPDIR the temporary folder is a per-user folder under the system one, which
 * prepareTempPath makes and checks through preparePrivateFolder before it is used.
 */
#include "platform/hostinfo.h"
#include "platform/seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString HostInfo::computerName() const {
    const QString env = qEnvironmentVariable("COMPUTERNAME");
    if (!env.isEmpty())
        return env;
    return QSysInfo::machineHostName();
}

QString HostInfo::shortDatePattern() const {
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

QString HostInfo::longDate(const QDate& date) const {
    return QLocale::system().toString(date, QLocale::LongFormat);
}

QString HostInfo::decimalSeparator() const {
    return QLocale::system().decimalPoint();
}

namespace {

// Drops every trailing slash but keeps a lone root: "/tmp//" becomes "/tmp", and "/" stays "/".
QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString HostInfo::tempPath() const {
    const QString env = qEnvironmentVariable("TMPDIR");
    // A TMPDIR made only of blanks counts as unset, here and in prepareTempPath alike.
    if (!env.trimmed().isEmpty())
        return withoutTrailingSlash(QDir::cleanPath(env));
    // The system's temporary folder is shared by every local user: files with
    // fixed names go into a folder of the user's own there.
    return withoutTrailingSlash(QDir::tempPath()) + QStringLiteral("/velmaro-") + QString::number(::getuid());
}

QString HostInfo::prepareTempPath() const {
    // A $TMPDIR is the user's own choice, taken as it is.
    if (!qEnvironmentVariable("TMPDIR").trimmed().isEmpty())
        return QString();
    return preparePrivateFolder(tempPath());
}

QString preparePrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const QString prefix = QStringLiteral("La cartella temporanea ") + path;
    struct stat st {};
    // lstat examines a symbolic link itself rather than following it, so a link at path fails the
    // folder test below.
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT)
            return prefix + QStringLiteral(" non è accessibile.");
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return prefix + QStringLiteral(" non può essere creata.");
        // Made by someone else between the two calls: checked below.
        if (::lstat(native.constData(), &st) != 0)
            return prefix + QStringLiteral(" non può essere creata.");
    }
    if (!S_ISDIR(st.st_mode))
        return prefix + QStringLiteral(" non è una cartella.");
    if (st.st_uid != ::getuid())
        return prefix + QStringLiteral(" appartiene a un altro utente.");
    // Ours: whatever was left open to others is closed.
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), st.st_mode & 0700) != 0)
        return prefix + QStringLiteral(" è aperta ad altri utenti.");
    return QString();
}

QString HostInfo::programFolder() const {
    const QString env = qEnvironmentVariable("VELMARO_HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QCoreApplication::applicationDirPath();
}

QSize HostInfo::screenSize() const {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->size();
    // When Qt reports no primary screen, a fixed 800 by 600 is returned.
    return QSize(800, 600);
}

QDateTime HostInfo::now() const {
    return QDateTime::currentDateTime();
}

HostInfo& hostInfo() {
    return Seam<HostInfo, HostInfo>::current();
}

void setHostInfo(HostInfo* info) {
    Seam<HostInfo, HostInfo>::setOverride(info);
}
