#include "backoffice/backofficesettings.h"

void applyBackofficeSettings(const QString& host, const QString& port) {
    const QString h = host.trimmed();
    if (!h.isEmpty())
        gBackofficeSettings.host = h;
    bool ok = false;
    const int p = port.trimmed().toInt(&ok);
    if (ok && p >= 1 && p <= 65535)
        gBackofficeSettings.port = p;
}
