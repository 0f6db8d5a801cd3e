#include "backoffice/transferfields.h"

QString transferField(const QString& value) {
    QString field = value;
    for (QChar& c : field) {
        if (c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return field;
}

QString transferRecord(const QStringList& fields) {
    QString line;
    for (const QString& f : fields)
        line += transferField(f) + QLatin1Char('|');
    return line;
}
