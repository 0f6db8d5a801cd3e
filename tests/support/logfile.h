#pragma once

#include "common/cp1252.h"

#include <QFile>
#include <QString>
#include <QStringList>

// The lines of a log file (Windows-1252, CR LF), without blank ones; none
// when the file is missing.
inline QStringList readLogLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = fromCp1252(f.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

// The same lines without their "[date time] : " head: tags and message.
inline QStringList readLogMessages(const QString& path) {
    QStringList lines = readLogLines(path);
    for (QString& line : lines)
        line = line.section(QStringLiteral("] : "), 1);
    return lines;
}
