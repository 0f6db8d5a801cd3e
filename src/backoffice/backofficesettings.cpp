/*
 * Checks and applies the back-office host and port read from the properties file. isBackofficeHost
 * tells an IPv6 address, a four-part IPv4 address and a host name apart by their characters before
 * it parses them. isBackofficePort takes plain digits within the port range.
 * applyBackofficeSettings runs both checks before it changes gBackofficeSettings.
 */
#include "backoffice/backofficesettings.h"

#include <QHostAddress>
#include <QStringList>

#include <algorithm>

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// One dot-separated label: 1 to 63 ASCII letters, digits or hyphens, with no hyphen at either end.
bool isHostLabel(const QString& label) {
    if (label.isEmpty() || label.size() > 63)
        return false;
    if (label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : label) {
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                            (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (!letter && !isAsciiDigit(c) && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

} // namespace

bool isBackofficeHost(const QString& host) {
    // An empty host, or one longer than 253 characters, is refused.
    if (host.isEmpty() || host.size() > 253)
        return false;
    // An address: IPv6 has colons; IPv4 is four numbers (QHostAddress alone
    // would also take shortened forms such as "10.1").
    if (host.contains(QLatin1Char(':'))) {
        // Any text with a colon must be a plain IPv6 address: a scoped one such as "fe80::1%eth0"
        // is refused.
        QHostAddress address;
        return address.setAddress(host) && address.protocol() == QAbstractSocket::IPv6Protocol &&
               address.scopeId().isEmpty();
    }
    // Empty labels, as in "a..b" or after a trailing dot, make the text neither numeric nor a
    // valid name.
    const QStringList labels = host.split(QLatin1Char('.'));
    const bool allNumeric = std::all_of(labels.cbegin(), labels.cend(), [](const QString& l) {
        return !l.isEmpty() && std::all_of(l.cbegin(), l.cend(), isAsciiDigit);
    });
    if (allNumeric) {
        QHostAddress address;
        return labels.size() == 4 && address.setAddress(host) &&
               address.protocol() == QAbstractSocket::IPv4Protocol;
    }
    // A name: the last label (the top-level domain) is never all digits.
    if (!std::all_of(labels.cbegin(), labels.cend(), isHostLabel))
        return false;
    // E.g. "1.2.3.a" is taken as a name, while "1.2.3" was already refused as numeric.
    const QString& last = labels.last();
    return !std::all_of(last.cbegin(), last.cend(), isAsciiDigit);
}

bool isBackofficePort(const QString& port) {
    if (port.isEmpty() || port.size() > 5 || !std::all_of(port.cbegin(), port.cend(), isAsciiDigit))
        return false;
    // Five digits at most keep toInt in range; "0" and "65536" fail, and "00080" passes as 80.
    const int p = port.toInt();
    return p >= 1 && p <= 65535;
}

QString applyBackofficeSettings(const QString& host, const QString& port) {
    const QString h = host.trimmed();
    const QString p = port.trimmed();
    // Both texts are checked before either is stored, so a bad port leaves a good host unapplied
    // too.
    if (!h.isEmpty() && !isBackofficeHost(h))
        return QStringLiteral("HOST");
    if (!p.isEmpty() && !isBackofficePort(p))
        return QStringLiteral("PORT");
    if (!h.isEmpty())
        gBackofficeSettings.host = h;
    if (!p.isEmpty())
        gBackofficeSettings.port = p.toInt();
    return QString();
}
