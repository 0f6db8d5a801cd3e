#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the single-byte code page of the files and the back-office
// channel. Characters it cannot hold become '?'.
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);
