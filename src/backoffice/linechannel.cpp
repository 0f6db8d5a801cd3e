/*
 * Carries Windows-1252 text lines ended by LF over one QTcpSocket, with blocking calls. connectTo
 * opens the socket and returns a counter value as its handle. sendString and getString move single
 * lines. sendFile and recvFile put a file's raw bytes between a control line and the server's
 * one-line answer. Bytes that arrive past a line end wait in m_pending, so readLine and readBytes
 * take from it before the socket. drop clears both the socket and m_pending, and every failure
 * partway through a message calls it. Each wait is bounded by the read time-out fixed at connect.
 */
#include "backoffice/linechannel.h"

#include "common/cp1252.h"
#include "common/plainfile.h"

#include <QDeadlineTimer>
#include <QSaveFile>
#include <QTcpSocket>
#include <atomic>

namespace {

// Shared by every instance. fetch_add returns the old value, so the first connection gets 1 and
// the next gets 2. Handles therefore stay apart from kSockOk and the negative failures.
std::atomic<int> g_nextHandle{1};

// Upload and download control lines (see docs/backoffice-channel.md).
constexpr char kPut[] = "@put";
constexpr char kGet[] = "@get";
constexpr char kFile[] = "@file ";
constexpr char kStored[] = "@ok";

// Largest file either side moves in one transfer.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// A CR or LF would end the line early, and the rest would reach the server as another line; such
// text is refused before anything is sent.
bool hasLineBreakOrNul(const QString& text) {
    for (const QChar c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0))
            return true;
    return false;
}

} // namespace

LineChannel::LineChannel() = default;

// drop aborts the socket rather than closing it politely, so bytes still waiting to go out are
// lost.
LineChannel::~LineChannel() {
    drop();
}

int LineChannel::connectTo(const QString& host, int port, int connectTimeoutMs, int readTimeoutMs) {
    // Reusing an instance first throws away the old socket and any bytes it left in m_pending.
    drop();
    if (host.trimmed().isEmpty() || port < 1 || port > 65535)
        return kSockConnectFailed;
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(host.trimmed(), static_cast<quint16>(port));
    if (!m_socket->waitForConnected(connectTimeoutMs)) {
        drop();
        return kSockConnectFailed;
    }
    // Set only after a successful connect; every later send and read measures its deadline from
    // this value.
    m_readTimeoutMs = readTimeoutMs;
    return g_nextHandle.fetch_add(1);
}

int LineChannel::disconnect() {
    if (!m_socket)
        return kSockNotConnected;
    m_socket->disconnectFromHost();
    // disconnectFromHost closes at once when nothing is waiting to be written; otherwise give
    // pending bytes up to one second, after which drop aborts regardless.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->waitForDisconnected(1000);
    drop();
    return kSockOk;
}

bool LineChannel::isOpen() const {
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

// Clearing m_pending matters because leftover bytes belong to the old stream and would otherwise
// be read as the start of the next line.
void LineChannel::drop() {
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
    m_pending.clear();
}

int LineChannel::sendBytes(const QByteArray& bytes) {
    if (!isOpen())
        return kSockNotConnected;
    // A short write means part of the line never left, so the peer would see a cut line; the
    // connection is dropped.
    if (m_socket->write(bytes) != bytes.size()) {
        drop();
        return kSockSendFailed;
    }
    // Hand the bytes to the system at once; wait only for what it does not take.
    m_socket->flush();
    // One deadline covers the whole wait, so several partial writes together never exceed the read
    // time-out.
    const QDeadlineTimer deadline(m_readTimeoutMs);
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
            drop();
            return kSockSendFailed;
        }
    }
    return kSockOk;
}

int LineChannel::sendString(const QString& line) {
    if (hasLineBreakOrNul(line))
        return kSockLineRefused;
    // The limit counts encoded bytes, the LF added below not included.
    const QByteArray bytes = toCp1252(line);
    if (bytes.size() > kMaxLineBytes)
        return kSockLineRefused;
    return sendBytes(bytes + '\n');
}

int LineChannel::readLine(QByteArray& line) {
    if (!m_socket)
        return kSockReadFailed;
    // The deadline covers the whole line, however many chunks it arrives in.
    const QDeadlineTimer deadline(m_readTimeoutMs);
    for (;;) {
        m_pending += m_socket->readAll();
        const qsizetype lf = m_pending.indexOf('\n');
        if (lf >= 0) {
            line = m_pending.left(lf);
            m_pending.remove(0, lf + 1);
            // A CR LF ending is accepted as well: "@ok\r\n" gives "@ok", the same as "@ok\n".
            if (line.endsWith('\r'))
                line.chop(1);
            // Checked after the CR is removed: 4200 bytes plus CR passes, while 4201 bytes fails
            // and drops the connection.
            if (line.size() > kMaxLineBytes)
                break;
            return static_cast<int>(line.size());
        }
        // One byte more than a line may hold, plus the CR a line may carry.
        if (m_pending.size() > kMaxLineBytes + 1)
            break;
        if (m_socket->state() != QAbstractSocket::ConnectedState || deadline.hasExpired())
            break;
        if (!m_socket->waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            // The wait can fail after the peer closed with data still buffered; looping once more
            // reads it before giving up.
            if (m_socket->bytesAvailable() > 0)
                continue;
            break;
        }
    }
    // Every break arrives here (too long, closed, timed out). Dropping keeps the next read from
    // starting inside the broken line.
    drop();
    return kSockReadFailed;
}

int LineChannel::getString(QString& line) {
    QByteArray bytes;
    const int n = readLine(bytes);
    // A failed read leaves the line empty rather than holding partial text; the negative code goes
    // back unchanged.
    line = n >= 0 ? fromCp1252(bytes) : QString();
    return n;
}

int LineChannel::readBytes(qint64 count, QByteArray& out) {
    const QDeadlineTimer deadline(m_readTimeoutMs);
    // Bytes readLine already buffered come first, such as the start of a file that arrived in the
    // same packet as its "@file" line.
    out = m_pending.left(count);
    m_pending.remove(0, out.size());
    while (out.size() < count) {
        if (!m_socket || deadline.hasExpired()) {
            drop();
            return kSockReadFailed;
        }
        // Only the missing count is requested, so bytes after the file stay in the socket for the
        // next readLine.
        const QByteArray chunk = m_socket->read(count - out.size());
        if (!chunk.isEmpty()) {
            out += chunk;
            continue;
        }
        if (m_socket->state() != QAbstractSocket::ConnectedState ||
            !m_socket->waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            if (m_socket && m_socket->bytesAvailable() > 0)
                continue;
            drop();
            return kSockReadFailed;
        }
    }
    return kSockOk;
}

int LineChannel::sendFile(const QString& localPath, const QString& serverPath, bool conversion) {
    if (!isOpen())
        return kSockNotConnected;
    if (hasLineBreakOrNul(serverPath) || serverPath.isEmpty())
        return kSockLineRefused;
    std::optional<QByteArray> read = readWholeFile(localPath, kMaxFileBytes);
    if (!read)
        return kSockLocalFile;
    QByteArray data = std::move(*read);
    // The conversion happens before the header is built, so the size sent is the converted size:
    // 30 bytes holding three CR LF ends become 27.
    if (conversion)
        data.replace("\r\n", "\n");
    // The header looks like "@put 1 27 /usr/tmp/x.txt". The raw data follows its LF with no
    // terminator of its own, so the server can rely only on the count.
    const QByteArray header = QByteArray(kPut) + ' ' + (conversion ? '1' : '0') + ' ' +
                              QByteArray::number(data.size()) + ' ' + toCp1252(serverPath);
    if (header.size() > kMaxLineBytes)
        return kSockLineRefused;
    if (const int rc = sendBytes(header + '\n' + data); rc != kSockOk)
        return rc;
    QByteArray answer;
    if (readLine(answer) < 0)
        return kSockReadFailed;
    // Any answer other than "@ok" counts as a refusal. The connection stays open, since that
    // answer was read as a whole line.
    return answer == kStored ? kSockOk : kSockFileRefused;
}

int LineChannel::recvFile(const QString& serverPath, const QString& localPath, bool conversion) {
    if (!isOpen())
        return kSockNotConnected;
    if (hasLineBreakOrNul(serverPath) || serverPath.isEmpty())
        return kSockLineRefused;
    const QByteArray request = QByteArray(kGet) + ' ' + (conversion ? '1' : '0') + ' ' + toCp1252(serverPath);
    if (request.size() > kMaxLineBytes)
        return kSockLineRefused;
    if (const int rc = sendBytes(request + '\n'); rc != kSockOk)
        return rc;
    QByteArray answer;
    if (readLine(answer) < 0)
        return kSockReadFailed;
    if (!answer.startsWith(kFile))
        return kSockFileRefused;
    bool ok = false;
    // sizeof(kFile) - 1 is the length of "@file " without its NUL, which is 6, so "@file 1234"
    // gives 1234.
    const qint64 size = answer.mid(int(sizeof(kFile)) - 1).toLongLong(&ok);
    // Without a usable size, an unknown number of file bytes follows in the stream, so the
    // connection cannot continue.
    if (!ok || size < 0 || size > kMaxFileBytes) {
        drop();
        return kSockFileRefused;
    }
    QByteArray data;
    if (readBytes(size, data) != kSockOk)
        return kSockReadFailed;
    if (conversion) {
        // First CR LF goes back to LF, so ends that were already CR LF do not become CR CR LF.
        // "a\r\nb\n" becomes "a\nb\n" and then "a\r\nb\r\n".
        data.replace("\r\n", "\n");
        data.replace("\n", "\r\n");
    }
    // QSaveFile replaces localPath only on commit, so a failed write leaves an existing local file
    // as it was.
    QSaveFile out(localPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        return kSockLocalFile;
    return kSockOk;
}
