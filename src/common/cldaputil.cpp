/*
 * Reads the directory settings and opens an OpenLDAP client on construction, which the destructor
 * unbinds. Connect builds the base DN from the domain and binds as the manager. Search and
 * SearchUser resolve their bases against that DN, so they rely on Connect having run. Every search
 * goes through runSearch, which copies DNs and attribute values into LdapEntry objects and frees
 * the library's memory before returning.
 */
#include "common/cldaputil.h"

#include "common/ini.h"
#include "platform/hostinfo.h"

#include <QByteArray>
#include <ldap.h>

namespace {

// The handle is kept as void* in the header; this turns it back into the library's type.
LDAP* client(void* ld) {
    return static_cast<LDAP*>(ld);
}

// Searches subtree-wide; the entries found, or none on any failure.
std::optional<LdapResultSet> runSearch(LDAP* ld, const QString& base, const QString& filter) {
    // A client that could not be initialized leaves m_ld null, which is answered as a failed
    // search.
    if (!ld)
        return std::nullopt;
    const QByteArray baseBytes = base.toUtf8();
    const QByteArray filterBytes = filter.toUtf8();
    LDAPMessage* result = nullptr;
    // The server gets 30 seconds per search, with no limit on the number of entries returned.
    timeval timeout{30, 0};
    const int rc = ldap_search_ext_s(ld, baseBytes.constData(), LDAP_SCOPE_SUBTREE, filterBytes.constData(),
                                     nullptr, 0, nullptr, nullptr, &timeout, LDAP_NO_LIMIT, &result);
    if (rc != LDAP_SUCCESS) {
        // The library may hand back a message even on an error, so it is freed on this path too.
        if (result)
            ldap_msgfree(result);
        return std::nullopt;
    }
    LdapResultSet set;
    for (LDAPMessage* e = ldap_first_entry(ld, result); e; e = ldap_next_entry(ld, e)) {
        LdapEntry entry;
        if (char* dn = ldap_get_dn(ld, e)) {
            entry.setDn(QString::fromUtf8(dn));
            ldap_memfree(dn);
        }
        BerElement* ber = nullptr;
        for (char* attr = ldap_first_attribute(ld, e, &ber); attr; attr = ldap_next_attribute(ld, e, ber)) {
            // Values are copied with their byte length, so a value holding a NUL or lacking a
            // terminator is taken whole. Each attribute name and value array is freed once copied.
            if (berval** vals = ldap_get_values_len(ld, e, attr)) {
                for (int i = 0; vals[i]; ++i)
                    entry.addValue(
                        QString::fromUtf8(attr),
                        QString::fromUtf8(vals[i]->bv_val, static_cast<qsizetype>(vals[i]->bv_len)));
                ldap_value_free_len(vals);
            }
            ldap_memfree(attr);
        }
        if (ber)
            ber_free(ber, 0);
        set.append(std::move(entry));
    }
    ldap_msgfree(result);
    return set;
}

} // namespace

LdapSettings LdapSettings::fromPropertiesFile() {
    return fromPropertiesFile(hostInfo().programFolder() + QStringLiteral("/velmaro.properties.ini"));
}

LdapSettings LdapSettings::fromPropertiesFile(const QString& filePath) {
    LdapSettings settings;
    const QString section = QStringLiteral("LDAP");
    const QString host = valoreIni(filePath, section, QStringLiteral("HOST"));
    if (!host.isEmpty())
        settings.host = host;
    bool ok = false;
    const int port = valoreIni(filePath, section, QStringLiteral("PORT")).toInt(&ok);
    // A port that does not parse or lies outside 1 to 65535, such as 70000, keeps the default 389.
    if (ok && port > 0 && port < 65536)
        settings.port = port;
    const QString domain = valoreIni(filePath, section, QStringLiteral("DOMAIN"));
    if (!domain.isEmpty())
        settings.domain = domain;
    settings.bindPassword = valoreIni(filePath, section, QStringLiteral("BIND_PASSWORD"));
    return settings;
}

CLdapUtil::CLdapUtil() : CLdapUtil(LdapSettings::fromPropertiesFile()) {}

CLdapUtil::CLdapUtil(LdapSettings settings) : m_settings(std::move(settings)) {
    createClient();
}

CLdapUtil::~CLdapUtil() {
    if (m_ld)
        ldap_unbind_ext_s(client(m_ld), nullptr, nullptr);
}

bool CLdapUtil::createClient() {
    const QByteArray uri =
        (QStringLiteral("ldap://") + m_settings.host + QLatin1Char(':') + QString::number(m_settings.port))
            .toUtf8();
    LDAP* ld = nullptr;
    // On failure m_ld stays null, and Connect tries to create the client again.
    if (ldap_initialize(&ld, uri.constData()) != LDAP_SUCCESS || !ld)
        return false;
    int version = LDAP_VERSION3;
    ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    // Referrals are not followed: a search answers only from this server.
    ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    // An unreachable server must not hold the user interface for long.
    timeval timeout{10, 0};
    ldap_set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &timeout);
    m_ld = ld;
    return true;
}

bool CLdapUtil::Connect() {
    // With the default domain this yields dc=velmaro,dc=it,o=internet. The domain is escaped
    // because it comes from the ini file.
    m_baseDn = QStringLiteral("o=internet");
    m_baseDn = QStringLiteral("dc=it") + QLatin1Char(',') + m_baseDn;
    m_baseDn = QStringLiteral("dc=") + escapeDnValue(m_settings.domain) + QLatin1Char(',') + m_baseDn;
    if (!m_ld && !createClient())
        return false;
    // A simple bind with an empty password is an anonymous one that servers
    // accept: it would pass for a successful sign-in.
    if (m_settings.bindPassword.isEmpty())
        return false;
    QByteArray password = m_settings.bindPassword.toUtf8();
    berval credentials;
    credentials.bv_val = password.data();
    credentials.bv_len = static_cast<ber_len_t>(password.size());
    const QByteArray bindDn = kBindDn.toUtf8();
    const int rc = ldap_sasl_bind_s(client(m_ld), bindDn.constData(), LDAP_SASL_SIMPLE, &credentials, nullptr,
                                    nullptr, nullptr);
    // The byte copy of the password is overwritten once the bind has returned, whatever its
    // outcome.
    password.fill('\0');
    return rc == LDAP_SUCCESS;
}

std::optional<LdapResultSet> CLdapUtil::Search(const QString& parBase, const QString& parFilter) {
    // Example: ou=people becomes ou=people,dc=velmaro,dc=it,o=internet with the default domain.
    const QString base = parBase.isEmpty() ? m_baseDn : parBase + QLatin1Char(',') + m_baseDn;
    auto result = runSearch(client(m_ld), base, parFilter);
    if (!result || result->count() == 0)
        return std::nullopt;
    return result;
}

std::optional<LdapEntry> CLdapUtil::SearchUser(const QString& userLogin) {
    if (userLogin.isEmpty())
        return std::nullopt;
    const QString filter = userLogin.count(QLatin1Char('@')) == 1
                               ? QStringLiteral("userLogin=") + escapeFilterValue(userLogin)
                               : QStringLiteral("uid=") + escapeFilterValue(userLogin);
    const auto result = Search(QStringLiteral("ou=people"), filter);
    if (!result || result->count() != 1)
        return std::nullopt;
    return result->entry(0);
}

QString CLdapUtil::getRouterUrl(const QString& a, const QString& b) {
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return QString();
    const auto result =
        runSearch(client(m_ld), QStringLiteral("dc=") + escapeDnValue(a) + QStringLiteral(",o=internet"),
                  QStringLiteral("(dc=") + escapeFilterValue(b) + QLatin1Char(')'));
    if (!result || result->count() != 1)
        return QString();
    const QString url = result->entry(0).value(QStringLiteral("wsRouterURL")).trimmed();
    return url.isEmpty() ? m_settings.host : url;
}

QString CLdapUtil::escapeFilterValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '*':
            // Each special character becomes a backslash and its two hex digits, so a*b becomes
            // a\2ab.
            out += QStringLiteral("\\2a");
            break;
        case '(':
            out += QStringLiteral("\\28");
            break;
        case ')':
            out += QStringLiteral("\\29");
            break;
        case '\\':
            out += QStringLiteral("\\5c");
            break;
        case 0:
            out += QStringLiteral("\\00");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString CLdapUtil::escapeDnValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const bool special = QStringLiteral(",+\"\\<>;=").contains(c);
        const bool edgeBlank = c == QLatin1Char(' ') && (i == 0 || i == value.size() - 1);
        const bool leadingHash = c == QLatin1Char('#') && i == 0;
        // NUL is written as its hex pair; the other specials go behind a single backslash.
        if (c.unicode() == 0)
            out += QStringLiteral("\\00");
        else if (special || edgeBlank || leadingHash)
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out;
}
