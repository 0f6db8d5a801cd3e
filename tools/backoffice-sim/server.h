#pragma once

#include "backoffice-sim/core.h"
#include "localpeer/localpeer.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QTcpSocket;

namespace bosim {

// What the clients together may take of the simulator.
struct ConnectionLimits {
    int maxConnections = localpeer::GuardedServer::kDefaultMaxConnections;
    // A connection on which nothing comes or goes for this long is closed.
    int idleTimeoutMs = localpeer::GuardedServer::kDefaultIdleTimeoutMs;
    // Room for the uploads under way on all connections together: an upload
    // takes its announced size from it until it has come whole or its
    // connection ends.
    qint64 uploadSpace = 64 * 1024 * 1024;
    // The user whose processes may connect; none: the simulator's own.
    std::optional<uint> owner;
};

// The upload room of one server, shared by its sessions (all on its thread).
struct UploadSpace {
    qint64 capacity = 0;
    qint64 reserved = 0;
};

// The server side of one client connection (docs/backoffice-channel.md):
// collects command lines, acknowledges each, answers the batch at "@ec" one
// output line per "@ok", and takes uploads and downloads between batches.
class Session : public QObject {
    Q_OBJECT
  public:
    Session(QTcpSocket* socket, SimCore& core, UploadSpace& space, QObject* parent);
    ~Session() override;

  signals:
    // A scripted reply asked the server to stop listening after its run.
    void refuseRequested();

  private:
    enum class Phase { Commands, AwaitOk, Upload, Stalled, Closed };

    void onReadyRead();
    void handleLine(const QString& line);
    void runBatch();
    QStringList runCommand(const QString& line, bool& ranHandler);
    // Whether the batch holds the run a scripted reply waits for.
    bool scriptedFits(const ScriptedReply& reply) const;
    void sendNextOutput();
    void beginUpload(const QString& line);
    void finishUpload(const QByteArray& data);
    void answerDownload(const QString& line);
    void send(const QString& line);
    void close(const QString& why);

    void releaseUploadSpace();

    QTcpSocket* m_socket;
    SimCore& m_core;
    UploadSpace& m_space;
    int m_id;
    qint64 m_pid;
    Phase m_phase = Phase::Commands;
    QByteArray m_buffer;
    QStringList m_batch;
    QStringList m_output;
    int m_next = 0;
    ScriptedReply::End m_end = ScriptedReply::End::Normal;
    // The upload being received.
    QString m_uploadPath;
    bool m_uploadConversion = false;
    qint64 m_uploadSize = 0;
    qint64 m_uploadReserved = 0;
};

class SimServer : public QObject {
    Q_OBJECT
  public:
    SimServer(SimCore& core, const ConnectionLimits& limits = {});
    bool listen(quint16 port);
    quint16 port() const { return m_port; }
    // Stops listening (new connections are refused) or starts again on the same port.
    bool setRefusing(bool refusing);
    void shutdown();

  private:
    void onNewConnection();

    SimCore& m_core;
    localpeer::GuardedServer m_server;
    UploadSpace m_space;
    quint16 m_port = 0;
    QList<QPointer<Session>> m_sessions;
};

} // namespace bosim
