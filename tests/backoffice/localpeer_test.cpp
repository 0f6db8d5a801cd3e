// Who may connect to the simulators: the peer's owner as the kernel's socket
// table gives it, and the bounds a guarded server keeps.
#include "localpeer/localpeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>

#include <unistd.h>

namespace {

// Rows as an x86 kernel prints them: a listening socket on 7400, the
// server's and the client's ends of one connection (client port 54321, uid
// 1000), a client end in TIME_WAIT (port 54322, which lists no owner) and,
// in the IPv6 table, a mapped IPv4 client (port 54323, uid 1001) and one on
// ::1 (port 54324, uid 1002).
const QByteArray kTable =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:1CE8 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 11 1 0 100 0 "
    "0 10 0\n"
    "   1: 0100007F:1CE8 0100007F:D431 01 00000000:00000000 00:00000000 00000000     0        0 12 1 0 20 4 "
    "30 10 -1\n"
    "   2: 0100007F:D431 0100007F:1CE8 01 00000000:00000000 00:00000000 00000000  1000        0 13 1 0 20 4 "
    "30 10 -1\n"
    "   3: 0100007F:D432 0100007F:1CE8 06 00000000:00000000 03:00001770 00000000     0        0 0 3 0\n";
const QByteArray kTable6 =
    "  sl  local_address                         remote_address                        st tx_queue rx_queue "
    "tr "
    "tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0000000000000000FFFF00000100007F:D433 0000000000000000FFFF00000100007F:1CE8 01 00000000:00000000 "
    "00:00000000 00000000  1001        0 14 1 0 20 4 30 10 -1\n"
    "   1: 00000000000000000000000001000000:D434 00000000000000000000000001000000:1CE8 01 00000000:00000000 "
    "00:00000000 00000000  1002        0 15 1 0 20 4 30 10 -1\n";

TEST(LocalPeer, TheOwnerIsTheUidOfThePeersOwnRow) {
    const QHostAddress loopback(QHostAddress::LocalHost);
    const QHostAddress loopback6(QHostAddress::LocalHostIPv6);
    const struct {
        const char* name;
        const QByteArray* table;
        QHostAddress peer;
        quint16 peerPort;
        quint16 localPort;
        std::optional<uint> owner;
    } cases[] = {
        {"the client's end, not the server's", &kTable, loopback, 54321, 7400, 1000u},
        {"another server port", &kTable, loopback, 54321, 7401, std::nullopt},
        {"a port nobody holds", &kTable, loopback, 54329, 7400, std::nullopt},
        {"an end in TIME_WAIT", &kTable, loopback, 54322, 7400, std::nullopt},
        {"a mapped IPv4 client", &kTable6, loopback, 54323, 7400, 1001u},
        {"an IPv6 client", &kTable6, loopback6, 54324, 7400, 1002u},
        {"an IPv6 client in the IPv4 table", &kTable, loopback6, 54324, 7400, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QHostAddress local = c.peer.protocol() == QAbstractSocket::IPv6Protocol ? loopback6 : loopback;
        EXPECT_EQ(localpeer::ownerInTable(*c.table, c.peer, c.peerPort, local, c.localPort), c.owner);
    }
    // Nothing to read in a broken table.
    EXPECT_EQ(localpeer::ownerInTable("header\n   0: zz:1CE8 0100007F:D431 01 0 0 0 1000\n", loopback, 54321,
                                      loopback, 7400),
              std::nullopt);
}

// Waits, handling events, until done() or five seconds have gone.
template <class Done> bool waitFor(Done done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class GuardedServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &localpeer::GuardedServer::refused,
                         [this](const QString& why) { refusals << why; });
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                accepted << s;
                // As the servers do: what comes is taken as it comes.
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                    if (s->isOpen())
                        received[s] += s->readAll();
                });
            }
        });
    }
    // A client of this process; whether the server took it or turned it away.
    std::unique_ptr<QTcpSocket> connectClient() {
        auto client = std::make_unique<QTcpSocket>();
        client->connectToHost(QHostAddress::LocalHost, server.serverPort());
        EXPECT_TRUE(client->waitForConnected(5000));
        const qsizetype before = accepted.size() + refusals.size();
        EXPECT_TRUE(waitFor([&] { return accepted.size() + refusals.size() > before; }));
        return client;
    }

    localpeer::GuardedServer server;
    QList<QTcpSocket*> accepted;
    QHash<QTcpSocket*, QByteArray> received;
    QStringList refusals;
};

TEST_F(GuardedServerTest, TakesItsOwnUsersConnectionsOnly) {
    auto own = connectClient();
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_TRUE(refusals.isEmpty());

    // The same connection, from a server that answers another user only.
    server.setAllowedOwner(::geteuid() + 1);
    auto other = connectClient();
    EXPECT_EQ(accepted.size(), 1);
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals.last(), QStringLiteral("collegamento di un altro utente (uid %1)").arg(::geteuid()));
    // Turned away at once: the client sees the end of the connection.
    EXPECT_TRUE(waitFor([&] {
        other->waitForReadyRead(10);
        return other->state() == QAbstractSocket::UnconnectedState;
    }));
}

// The kernel asked for one live connection: its client end is ours, as the
// text table says too; a port nobody holds and an end closed since have no
// owner.
TEST_F(GuardedServerTest, TheKernelNamesTheOwnerOfALiveClientEndOnly) {
    auto client = connectClient();
    ASSERT_EQ(accepted.size(), 1);
    const QHostAddress loopback(QHostAddress::LocalHost);
    const quint16 clientPort = client->localPort();
    EXPECT_EQ(localpeer::ownerOfPeer(loopback, clientPort, loopback, server.serverPort()), ::geteuid());
    QFile table(QStringLiteral("/proc/net/tcp"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    EXPECT_EQ(localpeer::ownerInTable(table.readAll(), loopback, clientPort, loopback, server.serverPort()),
              ::geteuid());
    // The client end is looked up by both its ends: another server port finds none.
    EXPECT_EQ(localpeer::ownerOfPeer(loopback, clientPort, loopback, server.serverPort() + 1), std::nullopt);

    client->disconnectFromHost();
    accepted.first()->abort();
    EXPECT_TRUE(waitFor([&] {
        return !localpeer::ownerOfPeer(loopback, clientPort, loopback, server.serverPort()).has_value();
    }));
}

TEST_F(GuardedServerTest, HoldsAtMostItsConnectionsAndClosesIdleOnes) {
    server.setMaxConnections(2);
    server.setIdleTimeout(300);
    auto first = connectClient();
    auto second = connectClient();
    auto third = connectClient();
    EXPECT_EQ(accepted.size(), 2);
    EXPECT_EQ(refusals, QStringList{QStringLiteral("troppe connessioni (al massimo 2)")});

    // Both go quiet: the server closes them, and makes room again.
    EXPECT_TRUE(waitFor([&] {
        first->waitForReadyRead(10);
        second->waitForReadyRead(10);
        return first->state() == QAbstractSocket::UnconnectedState &&
               second->state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(server.openConnections(), 0);
    auto fourth = connectClient();
    EXPECT_EQ(accepted.size(), 3);

    // A client that keeps talking stays.
    QDeadlineTimer talk(900);
    while (!talk.hasExpired()) {
        fourth->write("x");
        fourth->flush();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    EXPECT_EQ(fourth->state(), QAbstractSocket::ConnectedState);
}

TEST_F(GuardedServerTest, CutsOffAClientSendingTooMuchUnanswered) {
    server.setMaxInputBetweenAnswers(1000);
    auto client = connectClient();
    ASSERT_EQ(accepted.size(), 1);
    QTcpSocket* end = accepted.first();
    client->write(QByteArray(600, 'a'));
    ASSERT_TRUE(waitFor([&] { return received[end].size() == 600; }));
    end->write("ok\n"); // an answer: the count starts again
    ASSERT_TRUE(waitFor([&] { return client->bytesAvailable() > 0 || client->waitForReadyRead(10); }));
    client->write(QByteArray(900, 'b'));
    ASSERT_TRUE(waitFor([&] { return received[end].size() == 1500; }));
    EXPECT_TRUE(refusals.isEmpty());
    client->write(QByteArray(200, 'c'));
    EXPECT_TRUE(waitFor([&] { return !refusals.isEmpty(); }));
    EXPECT_EQ(refusals, QStringList{QStringLiteral("oltre 1000 byte senza risposta")});
}

} // namespace
