#pragma once

#include <QString>

// Appends the text as one line (CR LF, Windows-1252) to the file, creating it
// when missing. Returns 0, or the error code of the failure: 76 when the
// folder does not exist, 70 when access is denied, 57 when the write fails.
int accodaRigaFile(const QString& text, const QString& filePath);

// The workstation's computer name; "" when it has none.
QString getNomeComputer();

// The part of the text before its first NUL character; "" when the text
// holds none (a buffer the system did not fill).
QString troncaAlNull(const QString& text);
