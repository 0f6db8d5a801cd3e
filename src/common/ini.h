#pragma once

#include <QString>
#include <QStringList>

// Windows initialisation (profile) files: the properties file and the scanner
// settings. The files are single-byte Windows-1252 with CR LF line ends, and
// key names may hold accented letters, so we read and write them ourselves
// with the rules of the Windows profile functions: section and key names
// compare without regard to case, blanks around names and values are dropped,
// a value wrapped in matching quotes loses them, lines starting with ';' are
// comments.

// The key's value, at most 255 characters; "" when the file, the section or
// the key is missing.
QString valoreIni(const QString& filePath, const QString& section, const QString& key);

// The key names of the section in file order; empty when the section is
// missing or has none. Names beyond a 4096-character buffer are lost.
QStringList leggiChiaviSezioneIni(const QString& filePath, const QString& section);

// Writes the value, creating the file, the section and the key as needed.
// Failures are ignored.
void scriviValoreIni(const QString& filePath, const QString& section, const QString& key,
                     const QString& value);
