// Directory lookups against a real slapd on the loopback interface.
#include "common/cldaputil.h"
#include "support/fakes.h"
#include "support/testdirectory.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Calls getRouterUrl on the given util with the two arguments and hands back its result; the
// RouterUrlOfASite test reaches that method only through this struct.
struct CLdapUtilTestAccess {
    static QString routerUrl(CLdapUtil& util, const QString& a, const QString& b) {
        return util.getRouterUrl(a, b);
    }
};

namespace {

// The base DN that Connect is expected to build for the test directory's domain. The
// DirectorySettings test shows the same pattern: domain "azienda" gives
// "dc=azienda,dc=it,o=internet".
const QString kBase = QStringLiteral("dc=velmaro,dc=it,o=internet");

// Settings for the directory on the loopback address at the given port. The password defaults to
// the directory's own; passing another one, or an empty QString, lets a test check that the bind
// fails.
LdapSettings settingsFor(int port, const QString& password = TestDirectory::kPassword) {
    LdapSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.domain = TestDirectory::kDomain;
    s.bindPassword = password;
    return s;
}

} // namespace

// The suite shares one TestDirectory, created in SetUpTestSuite and deleted in TearDownTestSuite.
// Each test gets its own CLdapUtil, connected in SetUp.
class Directory : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { s_directory = new TestDirectory; }
    static void TearDownTestSuite() {
        delete s_directory;
        s_directory = nullptr;
    }
    // ASSERT here ends the test when the bind fails, so test bodies can take a connected util for
    // granted.
    void SetUp() override { ASSERT_TRUE(util.Connect()); }

    inline static TestDirectory* s_directory = nullptr;
    // This runs when the fixture object is built, which Google Test does after SetUpTestSuite, so
    // s_directory is already set.
    CLdapUtil util{settingsFor(s_directory->port())};
};

// A second Connect gives the same base DN, so the base DN is built afresh each time and never
// added to the old one.
TEST_F(Directory, ConnectBuildsTheBaseDnEachTime) {
    EXPECT_EQ(util.baseDn(), kBase);
    EXPECT_TRUE(util.Connect());
    EXPECT_EQ(util.baseDn(), kBase);
}

TEST_F(Directory, ConnectFailsWithTheWrongPassword) {
    CLdapUtil wrong(settingsFor(s_directory->port(), QStringLiteral("sbagliata")));
    EXPECT_FALSE(wrong.Connect());
    // An empty password would be an anonymous bind: never taken for a sign-in.
    CLdapUtil empty(settingsFor(s_directory->port(), QString()));
    EXPECT_FALSE(empty.Connect());
}

// Without a server, Connect fails, and a later SearchUser returns no value instead of a result.
TEST(DirectoryOffline, ConnectFailsWhenNoServerListens) {
    CLdapUtil util(settingsFor(TestDirectory::freePort()));
    EXPECT_FALSE(util.Connect());
    EXPECT_FALSE(util.SearchUser(QStringLiteral("tecnico1")).has_value());
}

// The DN comes back whole, with the base DN at its end. Reading "MAIL" returns the mail attribute,
// so value() matches attribute names regardless of case.
TEST_F(Directory, SearchUserByUidOrByMailStyleLogin) {
    const auto byUid = util.SearchUser(QStringLiteral("tecnico1"));
    ASSERT_TRUE(byUid.has_value());
    EXPECT_EQ(byUid->dn(), QStringLiteral("cn=Tecnico Uno,ou=people,") + kBase);
    EXPECT_EQ(byUid->value(QStringLiteral("cn")), QStringLiteral("Tecnico Uno"));
    EXPECT_EQ(byUid->value(QStringLiteral("MAIL")), QStringLiteral("tecnico1@velmaro.it"));

    // A login with one @ is looked up as userLogin, and the entry found is the same user as the
    // bare uid.
    const auto byLogin = util.SearchUser(QStringLiteral("tecnico1@velmaro.it"));
    ASSERT_TRUE(byLogin.has_value());
    EXPECT_EQ(byLogin->value(QStringLiteral("uid")), QStringLiteral("tecnico1"));
}

TEST_F(Directory, SearchUserMisses) {
    struct Case {
        const char* login;
        const char* why;
    };
    // SearchUser gives a value only when exactly one entry matches, so "doppio", with two entries,
    // misses. Stars and parentheses in a login are matched only as themselves, never as filter
    // syntax.
    const Case cases[] = {
        {"nessuno", "no such uid"},
        {"", "empty login"},
        {"mario@casa", "one @: searched as userLogin, which Mario has not"},
        {"doppio", "two entries match"},
        {"tecnico*", "a star is a plain character"},
        {"*", "a star is a plain character"},
        {"tecnico1)(uid=*", "parentheses are plain characters"},
        {"Tecnico1@velmaro.it@", "two @: searched as uid"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(util.SearchUser(QString::fromUtf8(c.login)).has_value()) << c.login << ": " << c.why;
}

// Because "strano@x@y" has two @, it is searched as a uid. "a(b)*c" finds the entry whose value
// holds those characters, since they are escaped before they go into the filter.
TEST_F(Directory, SearchUserTakesLoginsWithTwoAtOrFilterCharactersLiterally) {
    const auto strange = util.SearchUser(QStringLiteral("strano@x@y"));
    ASSERT_TRUE(strange.has_value());
    EXPECT_EQ(strange->value(QStringLiteral("cn")), QStringLiteral("Strano"));
    const auto brackets = util.SearchUser(QStringLiteral("a(b)*c"));
    ASSERT_TRUE(brackets.has_value());
    EXPECT_EQ(brackets->value(QStringLiteral("cn")), QStringLiteral("Parentesi"));
}

// An empty base searches the whole base DN. A relative branch such as "ou=people" is searched
// under the base DN, and the filter may omit its outer parentheses.
TEST_F(Directory, SearchUnderTheBaseDnOrABranch) {
    const auto units = util.Search(QString(), QStringLiteral("(objectClass=organizationalUnit)"));
    ASSERT_TRUE(units.has_value());
    ASSERT_EQ(units->count(), 1);
    EXPECT_EQ(units->entry(0).dn(), QStringLiteral("ou=people,") + kBase);

    const auto doubles = util.Search(QStringLiteral("ou=people"), QStringLiteral("uid=doppio"));
    ASSERT_TRUE(doubles.has_value());
    EXPECT_EQ(doubles->count(), 2);

    // The branch of the other sites lies outside the base DN.
    EXPECT_FALSE(util.Search(QString(), QStringLiteral("(dc=milano)")).has_value());
    // No match, a malformed filter and a branch that does not exist each give no value, the same
    // as an empty result.
    EXPECT_FALSE(util.Search(QStringLiteral("ou=people"), QStringLiteral("uid=nessuno")).has_value());
    EXPECT_FALSE(util.Search(QStringLiteral("ou=people"), QStringLiteral("(((")).has_value());
    EXPECT_FALSE(util.Search(QStringLiteral("ou=altri"), QStringLiteral("uid=tecnico1")).has_value());
}

// Reads the router URL stored for a site under the given branch. A site without a stored URL gives
// the directory host. A star is not a wildcard, and a blank branch gives an empty string.
TEST_F(Directory, RouterUrlOfASite) {
    EXPECT_EQ(CLdapUtilTestAccess::routerUrl(util, QStringLiteral("filiali"), QStringLiteral("milano")),
              QStringLiteral("http://router.milano/ws"));
    // No URL stored: the directory host.
    EXPECT_EQ(CLdapUtilTestAccess::routerUrl(util, QStringLiteral("filiali"), QStringLiteral("roma")),
              QStringLiteral("127.0.0.1"));
    EXPECT_EQ(CLdapUtilTestAccess::routerUrl(util, QStringLiteral("filiali"), QStringLiteral("napoli")),
              QString());
    EXPECT_EQ(CLdapUtilTestAccess::routerUrl(util, QStringLiteral("filiali"), QStringLiteral("*")),
              QString());
    EXPECT_EQ(CLdapUtilTestAccess::routerUrl(util, QStringLiteral(" "), QStringLiteral("milano")), QString());
}

TEST(DirectoryText, FilterAndDnEscaping) {
    EXPECT_EQ(CLdapUtil::escapeFilterValue(QStringLiteral("tecnico1")), QStringLiteral("tecnico1"));
    EXPECT_EQ(CLdapUtil::escapeFilterValue(QStringLiteral("a*(b)\\c")),
              QStringLiteral("a\\2a\\28b\\29\\5cc"));
    EXPECT_EQ(CLdapUtil::escapeFilterValue(QString(QChar(0))), QStringLiteral("\\00"));
    EXPECT_EQ(CLdapUtil::escapeDnValue(QStringLiteral("velmaro")), QStringLiteral("velmaro"));
    EXPECT_EQ(CLdapUtil::escapeDnValue(QStringLiteral("a,b=c+d")), QStringLiteral("a\\,b\\=c\\+d"));
    EXPECT_EQ(CLdapUtil::escapeDnValue(QStringLiteral(" #x ")), QStringLiteral("\\ #x\\ "));
    EXPECT_EQ(CLdapUtil::escapeDnValue(QStringLiteral("#x")), QStringLiteral("\\#x"));
}

// host.folder points the properties file at the temporary folder. Before the file is written, the
// defaults apply: localhost, port 389, domain velmaro and an empty password.
TEST(DirectorySettings, ReadFromThePropertiesFile) {
    QTemporaryDir dir;
    FakeHostInfo host;
    host.folder = dir.path();

    const LdapSettings defaults = LdapSettings::fromPropertiesFile();
    EXPECT_EQ(defaults.host, QStringLiteral("localhost"));
    EXPECT_EQ(defaults.port, 389);
    EXPECT_EQ(defaults.domain, QStringLiteral("velmaro"));
    EXPECT_EQ(defaults.bindPassword, QString());

    // Only the [LDAP] section's HOST, PORT, DOMAIN and BIND_PASSWORD are read. The
    // [DOCUMENTAZIONE] section before it does not disturb them.
    QFile file(dir.filePath(QStringLiteral("velmaro.properties.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[DOCUMENTAZIONE]\r\nPATH_REPORTS=/srv/report\r\n[LDAP]\r\nHOST=ldap.velmaro.it\r\nPORT=1389\r\n"
        "DOMAIN=azienda\r\nBIND_PASSWORD=abcdefghi\r\n");
    file.close();
    const LdapSettings read = LdapSettings::fromPropertiesFile();
    EXPECT_EQ(read.host, QStringLiteral("ldap.velmaro.it"));
    EXPECT_EQ(read.port, 1389);
    EXPECT_EQ(read.domain, QStringLiteral("azienda"));
    EXPECT_EQ(read.bindPassword, QStringLiteral("abcdefghi"));

    // The result of Connect is not checked; the test looks only at the base DN, which is built
    // from DOMAIN.
    CLdapUtil util(read);
    util.Connect();
    EXPECT_EQ(util.baseDn(), QStringLiteral("dc=azienda,dc=it,o=internet"));
}
