#pragma once

#include <QByteArray>
#include <QString>

namespace bosim {

// Windows-1252, the code page of the lines and files on the wire. Characters
// outside it become '?'.
QByteArray encode1252(const QString& text);
QString decode1252(const QByteArray& bytes);

} // namespace bosim
