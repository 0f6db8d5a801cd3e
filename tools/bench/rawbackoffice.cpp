/*
 * Replays each session in a journal over its own local TCP connection, playing the client's side:
 * each recorded client line is sent in CP1252 with a newline, and each upload's bytes are sent as
 * they are. Everything the client sends between two server answers goes out in one write. Then one
 * server line is read for each recorded server line. A server line starting "@file " announces
 * that many raw bytes, which are read and dropped. A connect or line-read timeout of five seconds
 * fails the whole replay.
 */
#include "rawbackoffice.h"

#include "common/cp1252.h"

#include <QTcpSocket>
#include <optional>

bool replay(quint16 port, const bosim::Journal& journal) {
    for (int session : journal.sessions()) {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!s.waitForConnected(5000))
            return false;
        QByteArray buffer;
        // Keeps bytes after the newline in buffer for the next call; gives nullopt when no newline
        // arrives within five seconds.
        const auto readLine = [&]() -> std::optional<QByteArray> {
            while (!buffer.contains('\n')) {
                if (!s.waitForReadyRead(5000))
                    return std::nullopt;
                buffer += s.readAll();
            }
            const qsizetype lf = buffer.indexOf('\n');
            const QByteArray line = buffer.left(lf);
            buffer.remove(0, lf + 1);
            return line;
        };
        // What the client sends between two answers goes out in one write.
        QByteArray pending;
        for (const bosim::JournalEntry& e : journal.entries) {
            if (e.session != session)
                continue;
            switch (e.kind) {
            case bosim::JournalEntry::Kind::Received:
                pending += toCp1252(e.text) + '\n';
                break;
            case bosim::JournalEntry::Kind::Upload:
                pending += e.data;
                break;
            case bosim::JournalEntry::Kind::Sent: {
                if (!pending.isEmpty()) {
                    s.write(pending);
                    s.flush();
                    pending.clear();
                }
                const auto line = readLine();
                if (!line)
                    return false;
                if (line->startsWith("@file ")) {
                    // For "@file 1200" size is 1200; the loop stops early if the bytes stop
                    // coming, and whatever did arrive is dropped.
                    const qsizetype size = line->mid(6).trimmed().toLongLong();
                    while (buffer.size() < size && s.waitForReadyRead(5000))
                        buffer += s.readAll();
                    buffer.remove(0, size);
                }
                break;
            }
            default:
                break;
            }
        }
        // Client output recorded after the last server line is still sent before the disconnect.
        if (!pending.isEmpty()) {
            s.write(pending);
            s.flush();
        }
        s.disconnectFromHost();
        if (s.state() != QAbstractSocket::UnconnectedState)
            s.waitForDisconnected(1000);
    }
    return true;
}
