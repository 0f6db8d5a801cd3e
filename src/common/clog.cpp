/*
 * Appends timestamped, tagged lines in CP-1252 with CRLF endings to a log file. Once the file is
 * larger than MaxFileSize, it is moved to a .bak copy.
 */
#include "common/clog.h"

#include "common/cp1252.h"
#include "common/plainfile.h"
#include "platform/hostinfo.h"

#include <QFile>
#include <QFileInfo>

QString Clog::formatLine(const QString& logMessage, const QStringList& tags) {
    const QDateTime now = hostInfo().now();
    // Example: tags A and B with message m give "[<date> 14:03:09] : A - B - m".
    QString line = QStringLiteral("[") + now.toString(hostInfo().shortDatePattern()) + QLatin1Char(' ') +
                   now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] : ");
    for (const QString& tag : tags)
        line += tag + QStringLiteral(" - ");
    return line + logMessage;
}

void Clog::AddToLog(const QString& logMessage, const QStringList& tags) const {
    if (fileName.isEmpty())
        return;
    // Its size is read only when it may have to be rotated.
    qint64 size = -1;
    appendToFile(fileName, toCp1252(formatLine(logMessage, tags)) + "\r\n",
                 MaxFileSize > 0 ? &size : nullptr);
    // When size stays -1 the file is measured directly. A MaxFileSize of 0 or less never rotates,
    // and any older .bak is replaced.
    if (MaxFileSize > 0 && (size >= 0 ? size : QFileInfo(fileName).size()) > MaxFileSize) {
        const QString bak = fileName + QStringLiteral(".bak");
        QFile::remove(bak);
        // Never delete the log without its copy.
        if (QFile::copy(fileName, bak))
            QFile::remove(fileName);
    }
}
