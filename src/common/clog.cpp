#include "common/clog.h"

#include "common/cp1252.h"
#include "platform/hostinfo.h"

#include <QFile>
#include <QFileInfo>

QString Clog::formatLine(const QString& logMessage, const QStringList& tags) {
    const QDateTime now = hostInfo().now();
    QString line = QStringLiteral("[") + now.toString(hostInfo().shortDatePattern()) + QLatin1Char(' ') +
                   now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] : ");
    for (const QString& tag : tags)
        line += tag + QStringLiteral(" - ");
    return line + logMessage;
}

void Clog::AddToLog(const QString& logMessage, const QStringList& tags) const {
    if (fileName.isEmpty())
        return;
    {
        QFile f(fileName);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
            f.write(toCp1252(formatLine(logMessage, tags)) + "\r\n");
            f.close();
        }
    }
    if (MaxFileSize > 0 && QFileInfo(fileName).size() > MaxFileSize) {
        const QString bak = fileName + QStringLiteral(".bak");
        QFile::remove(bak);
        // Never delete the log without its copy.
        if (QFile::copy(fileName, bak))
            QFile::remove(fileName);
    }
}
