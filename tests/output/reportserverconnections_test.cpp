// The report-server simulator's side of its connections: whose processes it
// answers, what its clients may take of it, and its bounded journal.
#include "support/otheruser.h"
#include "support/reportserverfixture.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A document tree only its owner may read, with an order's annotations.
class ReportServerConnections : public ReportServerTest {
  protected:
    // The annotations file is readable by its owner only, and so is the root of the tree, so what
    // a client may read depends on whose process it is.
    void SetUp() override {
        ASSERT_TRUE(docs.isValid());
        ASSERT_TRUE(QDir(docs.path()).mkpath(QStringLiteral("2024/10001")));
        notes = docs.filePath(QStringLiteral("2024/10001/10001.annotazioni.txt"));
        writeBytes(notes, "nota riservata");
        ASSERT_EQ(::chmod(QFile::encodeName(notes).constData(), 0600), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(docs.path()).constData(), 0700), 0);
    }
    // The EXPECT records a failed connect, but the socket is still returned, so the test goes on
    // and fails on its own checks.
    std::unique_ptr<QTcpSocket> connectClient() {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, sim.port());
        EXPECT_TRUE(s->waitForConnected(5000));
        return s;
    }
    // Returns true once the server has closed the socket. Data that arrives is skipped, and 5 s
    // with neither data nor a close gives false.
    static bool closedByServer(QTcpSocket& s) {
        while (s.state() != QAbstractSocket::UnconnectedState)
            if (!s.waitForReadyRead(5000) && s.state() != QAbstractSocket::UnconnectedState)
                return false;
        return true;
    }
    // Journal entries with no method are connections refused before any request, and their notes
    // are collected here.
    QStringList refusals() const {
        QStringList out;
        for (const rssim::Request& r : sim.journal())
            if (r.method.isEmpty())
                out << r.note;
        return out;
    }

    QTemporaryDir docs;
    QString notes;
};

TEST_F(ReportServerConnections, AnotherUsersConnectionIsRefused) {
    ASSERT_TRUE(runsAsRoot())
        << "needs root to run a client as another user (the owner check has its own test)";
    startServer(docs.path());
    // The shell client writes the request to descriptor 3 and reads back at most 12 bytes, exactly
    // the length of HTTP/1.1 200.
    const QString script = QStringLiteral("printf 'GET /documentazione/2024/10001/10001.annotazioni.txt "
                                          "HTTP/1.1\\r\\nHost: x\\r\\n\\r\\n' >&3; "
                                          "timeout 5 head -c 12 <&3");
    // false runs the client as this user, which is answered; the default below runs it as another
    // user.
    const auto own = runLoopbackClient(sim.port(), script, false);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(*own, QByteArray("HTTP/1.1 200"));

    const auto other = runLoopbackClient(sim.port(), script);
    ASSERT_TRUE(other.has_value());
    // The connection is refused, so nothing comes back.
    EXPECT_EQ(*other, QByteArray());
    const QList<rssim::Request> journal = sim.journal();
    // One served request and one refusal.
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(journal[0].status, 200);
    EXPECT_EQ(journal[1].note,
              QStringLiteral("connection refused: collegamento di un altro utente (uid 65534)"));
}

TEST_F(ReportServerConnections, IdleConnectionsCloseAndTheirNumberIsBounded) {
    rssim::ConnectionLimits limits;
    // At most one connection, and each one is closed after 300 ms without traffic.
    limits.maxConnections = 1;
    limits.idleTimeoutMs = 300;
    sim.setConnectionLimits(limits);
    startServer(docs.path());
    auto first = connectClient();
    auto second = connectClient();
    // The second connection is over the limit and is closed at once.
    EXPECT_TRUE(closedByServer(*second));
    EXPECT_EQ(refusals(),
              QStringList{QStringLiteral("connection refused: troppe connessioni (al massimo 1)")});
    // The first is then closed for being idle, which frees the slot for the request below.
    EXPECT_TRUE(closedByServer(*first));
    // Then it answers again.
    EXPECT_EQ(
        httpRequest(QStringLiteral("http://127.0.0.1:%1/documentazione/2024/10001/10001.annotazioni.txt")
                        .arg(sim.port()))
            .body,
        QByteArray("nota riservata"));
}

TEST_F(ReportServerConnections, ARequestThatNeverEndsIsCutOff) {
    rssim::ConnectionLimits limits;
    limits.maxRequestBytes = 4096;
    sim.setConnectionLimits(limits);
    startServer(docs.path());
    auto client = connectClient();
    // 8000 filler bytes, with no blank line ending the headers, pass the 4096-byte limit before
    // any answer is sent.
    client->write("GET /documentazione/ HTTP/1.1\r\nX-Filler: " + QByteArray(8000, 'x'));
    client->flush();
    EXPECT_TRUE(closedByServer(*client));
    EXPECT_EQ(refusals(), QStringList{QStringLiteral("connection refused: oltre 4096 byte senza risposta")});
}

TEST_F(ReportServerConnections, TheJournalKeepsTheMostRecentRequests) {
    startServer(docs.path());
    const auto url = [this](int n) {
        return QStringLiteral("http://127.0.0.1:%1/documentazione/%2").arg(sim.port()).arg(n);
    };
    // At most 3 entries, with a size limit large enough not to count.
    sim.setJournalLimits(3, 1000000);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(httpRequest(url(n)).status, 404);
    QStringList targets;
    for (const rssim::Request& r : sim.journal())
        targets << r.target;
    // The two oldest entries are dropped.
    EXPECT_EQ(targets, (QStringList{"/documentazione/3", "/documentazione/4", "/documentazione/5"}));

    // By size as well: "GET" and "/documentazione/n" are 40 bytes of text.
    sim.clearJournal();
    // At 40 bytes an entry, 100 bytes hold two; a third would bring the total to 120, so only the
    // last two stay.
    sim.setJournalLimits(100, 100);
    for (int n = 1; n <= 5; ++n)
        httpRequest(url(n));
    targets.clear();
    for (const rssim::Request& r : sim.journal())
        targets << r.target;
    EXPECT_EQ(targets, (QStringList{"/documentazione/4", "/documentazione/5"}));
}

} // namespace
