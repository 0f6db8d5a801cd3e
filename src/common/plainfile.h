#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// Small files written and read whole with plain system calls. The program
// writes a log line and a transfer record at back-office calls; QFile's
// opening, checks and buffering cost several times the calls themselves.

// Appends the bytes to the file, creating it when missing. False when it
// cannot be opened or not all of it is written. sizeAfter, when given, gets
// the file's size once written (-1 when unknown).
bool appendToFile(const QString& path, QByteArrayView bytes, qint64* sizeAfter = nullptr);

enum class FileWrite { Written, NotOpened, NotWritten };
// Creates the file, or empties it, and writes the bytes.
FileWrite writeWholeFile(const QString& path, QByteArrayView bytes);

// The whole file; nothing when it cannot be opened or read, or holds more
// than maxBytes.
std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxBytes);
