#pragma once

#include "backoffice-sim/core.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

namespace bosim {

// The server side of one client connection (docs/backoffice-channel.md):
// collects command lines, acknowledges each, answers the batch at "@ec" one
// output line per "@ok", and takes uploads and downloads between batches.
class Session : public QObject {
    Q_OBJECT
  public:
    Session(QTcpSocket* socket, SimCore& core, QObject* parent);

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

    QTcpSocket* m_socket;
    SimCore& m_core;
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
};

class SimServer : public QObject {
    Q_OBJECT
  public:
    SimServer(SimCore& core);
    bool listen(quint16 port);
    quint16 port() const { return m_port; }
    // Stops listening (new connections are refused) or starts again on the same port.
    bool setRefusing(bool refusing);
    void shutdown();

  private:
    void onNewConnection();

    SimCore& m_core;
    QTcpServer m_server;
    quint16 m_port = 0;
    QList<QPointer<Session>> m_sessions;
};

} // namespace bosim
