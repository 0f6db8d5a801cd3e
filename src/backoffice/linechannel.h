#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QTcpSocket;

// Results of the channel operations: 0 or more is success (a handle, a line
// length), a negative value is one of these failures.
enum : int {
    kSockOk = 0,
    kSockReadFailed = -1,    // no complete line: closed, timed out, longer than kMaxLineBytes, no connection
    kSockConnectFailed = -2, // the server could not be reached in time
    kSockSendFailed = -3,    // the connection would not take the bytes
    kSockNotConnected = -4,  // the operation needs an open connection
    kSockLocalFile = -5,     // the local file could not be read or written
    kSockFileRefused = -6,   // the server refused the file transfer
    kSockLineRefused = -7,   // the line was not sent: line break, NUL, too long, or shell-special characters
};

// Longest line either side accepts, line end not counted.
inline constexpr int kMaxLineBytes = 4200;

// The TCP line channel to the back-office server (docs/backoffice-channel.md):
// Windows-1252 lines ended by LF, blocking calls with time-outs, one
// connection per instance. After a failed read or send the connection is
// dropped, since the two sides no longer agree on where a line starts.
class LineChannel {
  public:
    LineChannel();
    ~LineChannel();
    LineChannel(const LineChannel&) = delete;
    LineChannel& operator=(const LineChannel&) = delete;

    // A handle (1 or more) or kSockConnectFailed.
    int connectTo(const QString& host, int port, int connectTimeoutMs, int readTimeoutMs);
    // 0, or kSockNotConnected when nothing was open.
    int disconnect();
    bool isOpen() const;

    // 0 when the line went out.
    int sendString(const QString& line);
    // The line's length in bytes, or kSockReadFailed.
    int getString(QString& line);
    // Uploads a local file; with conversion its CR LF line ends travel as LF.
    int sendFile(const QString& localPath, const QString& serverPath, bool conversion);
    // Downloads a server file; with conversion its LF line ends become CR LF.
    int recvFile(const QString& serverPath, const QString& localPath, bool conversion);

  private:
    int sendBytes(const QByteArray& bytes);
    int readLine(QByteArray& line);
    int readBytes(qint64 count, QByteArray& out);
    void drop();

    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_pending;
    int m_readTimeoutMs = 0;
};
