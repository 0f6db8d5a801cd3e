// The simulator's side of its connections: whose processes it answers, and
// what its clients together may take of it.
#include "support/backofficefixture.h"
#include "support/otheruser.h"

#include "backoffice/numerazione.h"

#include <QTcpSocket>
#include <QThread>

#include <unistd.h>

namespace {

// Where a new number tells that the server could not be reached.
bool gIrraggiungibile = false;

class SimulatorConnectionTest : public BackofficeTest {
  protected:
    void restartWith(const bosim::ConnectionLimits& limits) {
        sim.stop();
        sim.setConnectionLimits(limits);
        ASSERT_TRUE(sim.start(0));
        gBackofficeSettings.port = sim.port();
    }
    std::unique_ptr<QTcpSocket> connectClient() {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, sim.port());
        EXPECT_TRUE(s->waitForConnected(5000));
        return s;
    }
    // The next line from the server; "" when none came (or the connection ended).
    static QByteArray readLine(QTcpSocket& s) {
        while (!s.canReadLine())
            if (!s.waitForReadyRead(5000))
                return {};
        return s.readLine().trimmed();
    }
    static bool closedByServer(QTcpSocket& s) {
        while (s.state() != QAbstractSocket::UnconnectedState)
            if (!s.waitForReadyRead(5000) && s.state() != QAbstractSocket::UnconnectedState)
                return false;
        return true;
    }
    // Waits until the simulator has read the line.
    bool received(const QString& line) const {
        for (int i = 0; i < 500; ++i) {
            for (const bosim::JournalEntry& e : sim.journal().entries)
                if (e.kind == bosim::JournalEntry::Kind::Received && e.text == line)
                    return true;
            QThread::msleep(10);
        }
        return false;
    }
    QStringList refusedConnections() const {
        QStringList out;
        for (const QString& r : sim.journal().rejections())
            if (r.startsWith(QStringLiteral("connessione rifiutata: ")))
                out << r;
        return out;
    }
};

// Another local user downloads nothing: the connection ends as it comes. The
// same client as the simulator's own user gets the file.
TEST_F(SimulatorConnectionTest, AnotherUsersConnectionIsRefused) {
    ASSERT_TRUE(runsAsRoot())
        << "needs root to run a client as another user (the owner check has its own test)";
    ASSERT_TRUE(sim.putServerFile(QStringLiteral("/usr/tmp/pratica.txt"), "riservato"));
    const QString script =
        QStringLiteral("printf '@get 0 /usr/tmp/pratica.txt\\n' >&3; timeout 5 head -c 17 <&3");

    const auto own = runLoopbackClient(sim.port(), script, false);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(*own, QByteArray("@file 9\nriservato"));

    const auto other = runLoopbackClient(sim.port(), script);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(*other, QByteArray());
    EXPECT_EQ(sim.journal().downloads().size(), 1);
    EXPECT_EQ(
        refusedConnections(),
        QStringList{QStringLiteral("connessione rifiutata: collegamento di un altro utente (uid 65534)")});
    // The simulator's own user is still served.
    EXPECT_EQ(getUltimoNumeroOdl(&gIrraggiungibile), 10000);
}

TEST_F(SimulatorConnectionTest, UploadsUnderWayShareOneRoom) {
    bosim::ConnectionLimits limits;
    limits.uploadSpace = 1000;
    restartWith(limits);

    // One client announces 600 bytes and sends half: the room holds 400 more.
    auto first = connectClient();
    first->write("@put 0 600 /usr/tmp/primo.txt\n" + QByteArray(300, 'a'));
    first->flush();
    ASSERT_TRUE(received(QStringLiteral("@put 0 600 /usr/tmp/primo.txt")));
    auto second = connectClient();
    second->write("@put 0 600 /usr/tmp/secondo.txt\n");
    EXPECT_EQ(readLine(*second), QByteArray("@err spazio per i caricamenti esaurito"));
    EXPECT_TRUE(closedByServer(*second));
    auto small = connectClient();
    small->write("@put 0 400 /usr/tmp/piccolo.txt\n" + QByteArray(400, 'p'));
    EXPECT_EQ(readLine(*small), QByteArray("@ok"));

    // The first upload comes whole: its room is free again.
    first->write(QByteArray(300, 'a'));
    EXPECT_EQ(readLine(*first), QByteArray("@ok"));
    EXPECT_EQ(sim.serverFile(QStringLiteral("/usr/tmp/primo.txt")), QByteArray(600, 'a'));
    auto third = connectClient();
    third->write("@put 0 600 /usr/tmp/terzo.txt\n" + QByteArray(10, 't'));
    third->flush();
    ASSERT_TRUE(received(QStringLiteral("@put 0 600 /usr/tmp/terzo.txt")));
    // A client that goes away in the middle of its upload frees its room too.
    third->disconnectFromHost();
    third.reset();
    bool stored = false;
    for (int attempt = 0; attempt < 50 && !stored; ++attempt) {
        auto s = connectClient();
        s->write("@put 0 1000 /usr/tmp/quarto.txt\n" + QByteArray(1000, 'q'));
        stored = readLine(*s) == QByteArray("@ok");
    }
    EXPECT_TRUE(stored);
}

TEST_F(SimulatorConnectionTest, IdleConnectionsCloseAndTheirNumberIsBounded) {
    bosim::ConnectionLimits limits;
    limits.maxConnections = 2;
    limits.idleTimeoutMs = 300;
    restartWith(limits);
    auto first = connectClient();
    auto second = connectClient();
    auto third = connectClient();
    // The one too many ends at once.
    EXPECT_TRUE(closedByServer(*third));
    EXPECT_EQ(refusedConnections(),
              QStringList{QStringLiteral("connessione rifiutata: troppe connessioni (al massimo 2)")});
    // The quiet ones end after the idle time; then the channel serves again.
    EXPECT_TRUE(closedByServer(*first));
    EXPECT_TRUE(closedByServer(*second));
    EXPECT_EQ(getUltimoNumeroOdl(&gIrraggiungibile), 10000);
}

} // namespace
