#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// The lines of a log file (Windows-1252, CR LF), without blank ones; none
// when the file is missing.
inline QStringList readLogLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}
