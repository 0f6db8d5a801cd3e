#include "platform/hostinfo.h"
#include "platform/seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>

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

QString HostInfo::tempPath() const {
    QString path = QDir::tempPath();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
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
