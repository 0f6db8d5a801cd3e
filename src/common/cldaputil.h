#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// Where the company directory is and how to bind to it. Deployment settings:
// section LDAP of velmaro.properties.ini in the program folder, keys HOST,
// PORT, DOMAIN (the company's name in the base DN) and BIND_PASSWORD. A
// missing key keeps its default; there is no default password.
struct LdapSettings {
    QString host = QStringLiteral("localhost");
    int port = 389;
    QString domain = QStringLiteral("velmaro");
    QString bindPassword;

    static LdapSettings fromPropertiesFile();
    static LdapSettings fromPropertiesFile(const QString& filePath);
};

// One directory entry, copied out of a search result.
class LdapEntry {
  public:
    const QString& dn() const { return m_dn; }
    // The values of an attribute (names compare without regard to case);
    // empty when the entry does not have it.
    QStringList values(const QString& attribute) const { return m_attributes.value(attribute.toLower()); }
    // The attribute's value at a 0-based index; "" when missing.
    QString value(const QString& attribute, int index = 0) const { return values(attribute).value(index); }
    bool hasAttribute(const QString& attribute) const { return m_attributes.contains(attribute.toLower()); }

    void setDn(const QString& dn) { m_dn = dn; }
    void addValue(const QString& attribute, const QString& value) {
        m_attributes[attribute.toLower()] << value;
    }

  private:
    QString m_dn;
    QHash<QString, QStringList> m_attributes;
};

// The entries a search found, by 0-based index.
class LdapResultSet {
  public:
    int count() const { return static_cast<int>(m_entries.size()); }
    const LdapEntry& entry(int index) const { return m_entries.at(index); }
    void append(LdapEntry entry) { m_entries.append(std::move(entry)); }

  private:
    QVector<LdapEntry> m_entries;
};

// Binds to the company directory and looks up entries over LDAP.
class CLdapUtil {
  public:
    CLdapUtil();
    explicit CLdapUtil(LdapSettings settings);
    ~CLdapUtil();
    CLdapUtil(const CLdapUtil&) = delete;
    CLdapUtil& operator=(const CLdapUtil&) = delete;

    // Builds the base DN and binds as the manager; false on any failure.
    bool Connect();
    // Subtree search under parBase + "," + the base DN (the base DN alone for
    // an empty parBase); none when nothing matches or the search fails.
    std::optional<LdapResultSet> Search(const QString& parBase, const QString& parFilter);
    // The entry of the user under ou=people: by userLogin for a mail-style
    // login (exactly one "@"), else by uid. None unless exactly one matches.
    std::optional<LdapEntry> SearchUser(const QString& userLogin);

    const QString& baseDn() const { return m_baseDn; }

    // The text as a value inside a search filter: "*", "(", ")", "\" and NUL
    // written as \2a, \28, \29, \5c and \00.
    static QString escapeFilterValue(const QString& value);
    // The text as an attribute value inside a DN.
    static QString escapeDnValue(const QString& value);

    static inline const QString kBindDn = QStringLiteral("cn=manager,o=internet");

  private:
    friend struct CLdapUtilTestAccess;
    bool createClient();
    // The router URL of a site: entry dc=B under dc=A,o=internet, its first
    // "wsRouterURL" value, or the directory host when that is empty.
    QString getRouterUrl(const QString& a, const QString& b);

    LdapSettings m_settings;
    void* m_ld = nullptr; // the directory client (LDAP*)
    QString m_baseDn;
};
