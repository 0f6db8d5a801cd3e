#pragma once

#include <QString>
#include <QStringList>

// The log writer. Each line is one open, append, close of the file, so other
// readers see complete lines; the file is rotated into one ".bak" copy when a
// write makes it larger than MaxFileSize.
class Clog {
  public:
    QString fileName;
    qint32 MaxFileSize = 0; // 0 or less: never rotate

    // "[<date> <time>] : <tag> - <tag> - <message>", CR LF, Windows-1252.
    // Never fails towards the caller; a line that cannot be written is lost.
    void AddToLog(const QString& logMessage, const QStringList& tags = {}) const;

    // The line as AddToLog writes it, without its line end.
    static QString formatLine(const QString& logMessage, const QStringList& tags);
};
