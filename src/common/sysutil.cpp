/*
 * Small system helpers: appending one Windows-1252 line to a file, reading the host's computer
 * name, and cutting text at its first NUL.
 */
#include "common/sysutil.h"

#include "common/cp1252.h"
#include "platform/hostinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int accodaRigaFile(const QString& text, const QString& filePath) {
    QFile f(filePath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // When the open fails, a missing folder is told apart from every other failure, and those
        // others are reported as denied access.
        if (!QFileInfo(filePath).absoluteDir().exists())
            return 76; // Path not found
        return 70;     // Permission denied
    }
    const QByteArray line = toCp1252(text) + "\r\n";
    if (f.write(line) != line.size() || !f.flush())
        return 57; // Device I/O error
    f.close();
    return 0;
}

QString getNomeComputer() {
    const QString name = hostInfo().computerName();
    return name.isEmpty() ? QString() : name;
}

QString troncaAlNull(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? QString() : text.left(nul);
}
