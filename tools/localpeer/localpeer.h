#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <optional>

// The simulators stand in for servers of the demo machine: they answer the
// processes of their own user only, as the real servers answer only the
// machine's own client, and no client can hold them forever.
namespace localpeer {

// The owner (uid) of the far end of a loopback TCP connection, read from a
// socket table in the kernel's text form (/proc/net/tcp, /proc/net/tcp6): the
// row whose local end is the peer and whose remote end is us. Rows without an
// owner (TIME_WAIT) do not count; nothing when no row matches.
std::optional<uint> ownerInTable(const QByteArray& table, const QHostAddress& peer, quint16 peerPort,
                                 const QHostAddress& local, quint16 localPort);
// The same from the kernel of this machine: asked for that one socket (socket
// diagnostics), or read from its tables where it cannot be asked.
std::optional<uint> ownerOfPeer(const QHostAddress& peer, quint16 peerPort, const QHostAddress& local,
                                quint16 localPort);

// A TCP server that accepts a connection only from a process of its own user
// (the effective uid; root is no exception unless the server runs as root),
// holds at most maxConnections at once and closes a connection on which
// nothing has come or gone for idleTimeoutMs. A connection it turns away or
// cuts off is closed at once and reported by refused().
class GuardedServer : public QTcpServer {
    Q_OBJECT
  public:
    static constexpr int kDefaultMaxConnections = 32;
    static constexpr int kDefaultIdleTimeoutMs = 60000;

    explicit GuardedServer(QObject* parent = nullptr);

    void setMaxConnections(int count) { m_maxConnections = count; }
    int maxConnections() const { return m_maxConnections; }
    // Applies to connections accepted from then on.
    void setIdleTimeout(int ms) { m_idleTimeoutMs = ms; }
    int idleTimeout() const { return m_idleTimeoutMs; }
    // At most this much may come in on a connection between two answers of
    // the server (0: no bound); a client sending more is cut off. Counted for
    // a server that takes what comes as it comes (each readyRead). Applies
    // to connections accepted from then on.
    void setMaxInputBetweenAnswers(qint64 bytes) { m_maxInput = bytes; }
    // The owner a connection must come from (default: this process's user).
    void setAllowedOwner(uint uid) { m_allowedOwner = uid; }
    int openConnections() const { return m_open; }

  signals:
    void refused(const QString& why);

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    void track(QTcpSocket* socket);

    int m_maxConnections = kDefaultMaxConnections;
    int m_idleTimeoutMs = kDefaultIdleTimeoutMs;
    qint64 m_maxInput = 0;
    uint m_allowedOwner;
    int m_open = 0;
};

} // namespace localpeer
