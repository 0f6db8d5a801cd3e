/*
 * Runs a private OpenLDAP server for tests. The constructor writes a schema, an LDIF of entries
 * and a slapd.conf into a temporary folder, loads the entries offline with slapadd, and then
 * starts slapd on a free loopback port, making up to three attempts before it throws. The
 * destructor stops slapd, first politely and then by force. The tree is built under the suffix
 * o=internet. It holds a company branch with six people, whose uids include @, parentheses and an
 * asterisk, and two of them share the uid doppio. A second branch of sites holds milano, which
 * carries wsRouterURL, and roma. Tests connect through port(); kPassword is the root password of
 * cn=manager,o=internet.
 */
#include "support/testdirectory.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <stdexcept>

namespace {

const char kSchema[] = R"(attributetype ( 1.3.6.1.4.1.4203.666.11.900.1 NAME 'userLogin'
  EQUALITY caseIgnoreMatch SUBSTR caseIgnoreSubstringsMatch
  SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )
attributetype ( 1.3.6.1.4.1.4203.666.11.900.2 NAME 'wsRouterURL'
  EQUALITY caseExactMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )
objectclass ( 1.3.6.1.4.1.4203.666.11.900.3 NAME 'velmaroAccount' SUP top AUXILIARY
  MAY ( userLogin $ wsRouterURL ) )
)";

// The parent of every personEntry, and it must match the organizational unit that entries()
// writes.
const char kPeople[] = "ou=people,dc=velmaro,dc=it,o=internet";

// One LDIF entry of a domain component dc under parent; extra lines follow.
QByteArray domainEntry(const char* dc, const char* parent, const char* extra = "") {
    // The trailing blank line ends the LDIF entry, so a non-empty extra must end with a newline.
    // For example, domainEntry("roma", "dc=filiali,o=internet") gives the DN
    // dc=roma,dc=filiali,o=internet with dc: roma.
    return QByteArray("dn: dc=") + dc + "," + parent + "\nobjectClass: domain\ndc: " + dc + "\n" + extra +
           "\n";
}

// One LDIF entry of a person under ou=people; extra lines follow.
QByteArray personEntry(const char* cn, const char* sn, const char* uid, const char* extra = "") {
    // The DN is keyed by cn, which is what lets two people share a uid.
    return QByteArray("dn: cn=") + cn + "," + kPeople + "\nobjectClass: inetOrgPerson\ncn: " + cn +
           "\nsn: " + sn + "\nuid: " + uid + "\n" + extra + "\n";
}

// The suffix o=internet, the company branch with its people, and the branch
// of the other sites.
QByteArray entries() {
    // Parents come before their children, because slapadd adds the entries in file order. milano's
    // wsRouterURL is written with extra spaces after the colon.
    return QByteArray("dn: o=internet\nobjectClass: organization\no: internet\n\n") +
           domainEntry("it", "o=internet") + domainEntry("velmaro", "dc=it,o=internet") + "dn: " + kPeople +
           "\nobjectClass: organizationalUnit\nou: people\n\n" +
           personEntry(
               "Tecnico Uno", "Uno", "tecnico1",
               "objectClass: velmaroAccount\nuserLogin: tecnico1@velmaro.it\nmail: tecnico1@velmaro.it\n") +
           personEntry("Mario Rossi", "Rossi", "mario@casa") + personEntry("Strano", "Strano", "strano@x@y") +
           personEntry("Parentesi", "Parentesi", "a(b)*c") + personEntry("Doppio Uno", "Uno", "doppio") +
           personEntry("Doppio Due", "Due", "doppio") + domainEntry("filiali", "o=internet") +
           domainEntry("milano", "dc=filiali,o=internet",
                       "objectClass: velmaroAccount\nwsRouterURL:   http://router.milano/ws\n") +
           domainEntry("roma", "dc=filiali,o=internet");
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    // A failure to open the file or a short write throws, which stops the constructor.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

} // namespace

int TestDirectory::freePort() {
    QTcpServer server;
    // Port 0 lets the system choose a port. The listener closes on return, so the port is free but
    // can be taken again before slapd binds it.
    if (!server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no free port");
    return server.serverPort();
}

TestDirectory::TestDirectory() {
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    writeFiles();
    QProcess load;
    // slapadd writes into the mdb folder directly, using the same slapd.conf, before any slapd
    // runs.
    load.start(QStringLiteral("/usr/sbin/slapadd"),
               {QStringLiteral("-f"), m_dir.filePath(QStringLiteral("slapd.conf")), QStringLiteral("-l"),
                m_dir.filePath(QStringLiteral("entries.ldif"))});
    // This has a 30 s limit; a failure reports slapadd's error output.
    if (!load.waitForFinished(30000) || load.exitStatus() != QProcess::NormalExit || load.exitCode() != 0)
        throw std::runtime_error(("slapadd failed: " + load.readAllStandardError()).toStdString());
    // A port picked free can be taken before slapd binds it: try a few.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (start())
            return;
    }
    // Reached when all three attempts failed, whether from a port already taken, an early exit or
    // no answer within the wait.
    throw std::runtime_error("slapd did not start");
}

TestDirectory::~TestDirectory() {
    // Nothing is done when slapd never started or has already exited. Otherwise SIGTERM is sent
    // and the code waits 10 s, then kills the process and waits 5 s more.
    if (m_slapd && m_slapd->state() != QProcess::NotRunning) {
        m_slapd->terminate();
        if (!m_slapd->waitForFinished(10000)) {
            m_slapd->kill();
            m_slapd->waitForFinished(5000);
        }
    }
}

void TestDirectory::writeFiles() {
    const QString dir = m_dir.path();
    writeFile(dir + QStringLiteral("/velmaro.schema"), kSchema);
    writeFile(dir + QStringLiteral("/entries.ldif"), entries());
    // slapd.conf's directory points to this folder, and slapadd needs it to exist.
    QDir().mkpath(dir + QStringLiteral("/db"));
    // %1 is the temporary folder and %2 the root password. maxsize caps the mdb map at 10 MiB.
    const QString conf = QStringLiteral("include /etc/ldap/schema/core.schema\n"
                                        "include /etc/ldap/schema/cosine.schema\n"
                                        "include /etc/ldap/schema/inetorgperson.schema\n"
                                        "include %1/velmaro.schema\n"
                                        "pidfile %1/slapd.pid\n"
                                        "modulepath /usr/lib/ldap\n"
                                        "moduleload back_mdb\n"
                                        "database mdb\n"
                                        "suffix \"o=internet\"\n"
                                        "rootdn \"cn=manager,o=internet\"\n"
                                        "rootpw %2\n"
                                        "directory %1/db\n"
                                        "maxsize 10485760\n")
                             .arg(dir, kPassword);
    writeFile(dir + QStringLiteral("/slapd.conf"), conf.toUtf8());
}

bool TestDirectory::start() {
    // Each attempt takes a new port, so a port that was taken is not tried again.
    m_port = freePort();
    // This replaces any QProcess of an earlier attempt.
    m_slapd = std::make_unique<QProcess>();
    m_slapd->setProcessChannelMode(QProcess::MergedChannels);
    // -d keeps slapd in the foreground, a child we can stop.
    m_slapd->start(QStringLiteral("/usr/sbin/slapd"),
                   {QStringLiteral("-h"), QStringLiteral("ldap://127.0.0.1:%1/").arg(m_port),
                    QStringLiteral("-f"), m_dir.filePath(QStringLiteral("slapd.conf")), QStringLiteral("-d"),
                    QStringLiteral("0")});
    if (!m_slapd->waitForStarted(10000))
        return false;
    // Polls for up to 15 s. It returns false as soon as slapd exits, as it does when the port is
    // taken, and true once a TCP connection succeeds; each probe waits up to 200 ms, with a 50 ms
    // pause between probes.
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (m_slapd->state() == QProcess::NotRunning)
            return false;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_port));
        if (probe.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    // On timeout the process is killed, so a slapd that never answered is not left running when
    // the next attempt starts.
    m_slapd->kill();
    m_slapd->waitForFinished(5000);
    return false;
}
