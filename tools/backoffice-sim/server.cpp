/*
 * Serves a line protocol on localhost. Each connection becomes a Session that decodes lines from
 * Windows-1252, collects command lines into a batch with one "@ack" each, and runs the batch under
 * the core mutex when "@ec" arrives. The output is then sent one line at a time, each waiting for
 * the client's "@ok", and closes with "@ec" unless a scripted reply drops or stalls the session.
 * Between batches "@put" and "@get" move whole files, and uploads are counted against an
 * UploadSpace shared by all sessions. SimServer owns the listening server, creates the sessions
 * and can stop and resume listening on the same port.
 */
#include "backoffice-sim/server.h"

#include "backoffice-sim/codec.h"

#include <QRegularExpression>
#include <QTcpSocket>

namespace bosim {

namespace {

// The limit is checked after a trailing "\r" is removed, so 4200 bytes plus CRLF still pass.
constexpr int kMaxLineBytes = 4200;
// 16 MiB, 16777216 bytes, per upload.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
// A batch is a few command lines; one that never ends is a client to stop.
constexpr qsizetype kMaxBatchLines = 1000;
// What the socket reads ahead of the session: a client sending faster than
// the session takes its data waits instead of filling memory.
constexpr qint64 kReadAhead = 1024 * 1024;

const QString kEndOfBatch = QStringLiteral("@ec");
const QString kLineAck = QStringLiteral("@ok");
const QString kCommandAck = QStringLiteral("@ack");

} // namespace

Session::Session(QTcpSocket* socket, SimCore& core, UploadSpace& space, QObject* parent)
    : QObject(parent), m_socket(socket), m_core(core), m_space(space) {
    {
        // Session ids and fake process ids come from counters in the shared core, taken under its
        // mutex.
        QMutexLocker lock(&m_core.mutex);
        m_id = m_core.nextSession++;
        m_pid = m_core.nextPid++;
    }
    // Parenting the socket to the session destroys it together with the session.
    m_socket->setParent(this);
    m_socket->setReadBufferSize(kReadAhead);
    m_core.record(m_id, JournalEntry::Kind::Connected, m_socket->peerAddress().toString());
    connect(m_socket, &QTcpSocket::readyRead, this, &Session::onReadyRead);
    // Deletion waits for the disconnect, and the destructor then returns any reserved upload
    // space.
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
}

Session::~Session() {
    releaseUploadSpace();
}

void Session::releaseUploadSpace() {
    // Subtracting and then zeroing means close, finishUpload and the destructor can each call this
    // without releasing the same bytes twice.
    m_space.reserved -= m_uploadReserved;
    m_uploadReserved = 0;
}

void Session::onReadyRead() {
    if (m_phase == Phase::Closed)
        return;
    m_buffer += m_socket->readAll();
    for (;;) {
        // During an upload, exactly m_uploadSize raw bytes are taken with no line handling.
        // Example: with size 5 and 8 bytes buffered, 5 go to finishUpload and the other 3 are read
        // as lines on the next turn. Size 0 finishes at once with empty data.
        if (m_phase == Phase::Upload) {
            if (m_buffer.size() < m_uploadSize)
                return;
            const QByteArray data = m_buffer.left(m_uploadSize);
            m_buffer.remove(0, m_uploadSize);
            finishUpload(data);
            continue;
        }
        // A stalled session discards all further input and never answers again.
        if (m_phase == Phase::Stalled || m_phase == Phase::Closed) {
            m_buffer.clear();
            return;
        }
        const qsizetype lf = m_buffer.indexOf('\n');
        // An incomplete line is kept until its newline arrives. Once it passes 4201 bytes, the
        // line limit plus a possible "\r", the session is closed without waiting.
        if (lf < 0) {
            if (m_buffer.size() > kMaxLineBytes + 1)
                close(QStringLiteral("riga oltre 4200 byte"));
            return;
        }
        QByteArray raw = m_buffer.left(lf);
        m_buffer.remove(0, lf + 1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (raw.size() > kMaxLineBytes) {
            close(QStringLiteral("riga oltre 4200 byte"));
            return;
        }
        const QString line = decode1252(raw);
        m_core.record(m_id, JournalEntry::Kind::Received, line);
        handleLine(line);
    }
}

void Session::handleLine(const QString& line) {
    // While output is being sent, the only accepted line is "@ok", which moves on to the next
    // output line. Anything else, commands and "@ec" included, closes the session.
    if (m_phase == Phase::AwaitOk) {
        if (line != kLineAck) {
            close(QStringLiteral("atteso @ok, ricevuto: ") + line);
            return;
        }
        ++m_next;
        sendNextOutput();
        return;
    }
    // Phase::Commands
    if (line == kEndOfBatch) {
        runBatch();
    } else if (line.startsWith(QLatin1String("@put "))) {
        // Transfers are accepted only between batches, while no command lines are pending.
        if (!m_batch.isEmpty())
            close(QStringLiteral("trasferimento dentro un gruppo di comandi"));
        else
            beginUpload(line);
    } else if (line.startsWith(QLatin1String("@get "))) {
        if (!m_batch.isEmpty())
            close(QStringLiteral("trasferimento dentro un gruppo di comandi"));
        else
            answerDownload(line);
    } else if (line == kLineAck) {
        close(QStringLiteral("@ok fuori da un'uscita"));
    } else if (m_batch.size() >= kMaxBatchLines) {
        close(QStringLiteral("gruppo di comandi oltre %1 righe").arg(kMaxBatchLines));
    } else {
        m_batch << line;
        send(kCommandAck);
    }
}

void Session::runBatch() {
    // The mutex is held for the whole batch, so handlers and the state save never overlap another
    // session's batch or upload.
    QMutexLocker lock(&m_core.mutex);
    m_output.clear();
    m_next = 0;
    m_end = ScriptedReply::End::Normal;
    // A scripted reply is used only when the batch has a cobrun line and the queue head fits it.
    // Only the head is considered, so a head that does not fit holds back all the replies behind
    // it.
    const bool hasRun = std::any_of(m_batch.cbegin(), m_batch.cend(),
                                    [](const QString& l) { return l.startsWith(QLatin1String("cobrun ")); });
    bool ranHandler = false;
    std::optional<ScriptedReply> reply;
    if (hasRun && !m_core.scripted.isEmpty() && scriptedFits(m_core.scripted.head()))
        reply = m_core.scripted.dequeue();
    // With runHandler false, the scripted lines replace the real output and no handler runs.
    // Otherwise the handlers run and the scripted lines are appended after their output.
    if (reply && !reply->runHandler) {
        m_output = reply->lines;
    } else {
        for (const QString& command : std::as_const(m_batch))
            m_output += runCommand(command, ranHandler);
        if (reply)
            m_output += reply->lines;
    }
    if (reply) {
        m_end = reply->end;
        // The signal makes SimServer stop listening. Open connections, this one included, go on.
        if (reply->refuseAfter)
            emit refuseRequested();
    }
    m_batch.clear();
    // The state file is saved only when a handler ran, even one that answered with an error or
    // threw.
    if (ranHandler)
        m_core.saveStateFile();
    // The lock is released before any output is sent.
    lock.unlock();
    m_phase = Phase::AwaitOk;
    sendNextOutput();
}

bool Session::scriptedFits(const ScriptedReply& reply) const {
    // An empty program fits any batch; runBatch has already checked that the batch holds a cobrun
    // line.
    if (reply.program.isEmpty())
        return true;
    for (const QString& line : m_batch) {
        if (!line.startsWith(QLatin1String("cobrun ")))
            continue;
        const std::optional<CobolRun> run = parseCobrun(line);
        // The program name is compared without case and the function exactly. An empty function
        // fits any function, and lines that fail parseCobrun are skipped.
        if (run && run->program.compare(reply.program, Qt::CaseInsensitive) == 0 &&
            (reply.function.isEmpty() || run->function == reply.function))
            return true;
    }
    return false;
}

QStringList Session::runCommand(const QString& line, bool& ranHandler) {
    if (line == QLatin1String("echo $$"))
        return {QString::number(m_pid)};
    if (line.startsWith(QLatin1String("cobrun "))) {
        QString why;
        const std::optional<CobolRun> run = parseCobrun(line, &why);
        if (!run) {
            m_core.record(m_id, JournalEntry::Kind::Rejected, why);
            return {QStringLiteral("sh: riga rifiutata")};
        }
        if (!m_core.dispatcher.knowsProgram(run->program))
            return {QStringLiteral("cobrun: /usr/menu/") + run->program +
                    QStringLiteral(": programma non trovato")};
        const RunHandler* handler = m_core.dispatcher.find(run->program, run->function);
        if (!handler)
            return {QStringLiteral("FUNZIONE NON PREVISTA ") + run->function};
        RunContext context(m_core, *run, m_id);
        // Set before the call, so a handler that throws still counts as run and the state is
        // saved.
        ranHandler = true;
        try {
            return (*handler)(context);
        } catch (...) {
            m_core.record(m_id, JournalEntry::Kind::Rejected, QStringLiteral("errore nel gestore: ") + line);
            return {QStringLiteral("ERRORE INTERNO DEL SIMULATORE")};
        }
    }
    m_core.record(m_id, JournalEntry::Kind::Rejected, QStringLiteral("comando non previsto: ") + line);
    return {QStringLiteral("sh: comando non disponibile")};
}

void Session::sendNextOutput() {
    // m_next counts the output lines already acknowledged. An empty output ends the batch at once.
    if (m_next < m_output.size()) {
        send(m_output.at(m_next));
        return;
    }
    switch (m_end) {
    case ScriptedReply::End::Normal:
        m_phase = Phase::Commands;
        send(kEndOfBatch);
        break;
    case ScriptedReply::End::Drop:
        close(QStringLiteral("esecuzione interrotta (guasto simulato)"));
        break;
    // Stalled sends nothing more, not even "@ec", and onReadyRead drops whatever arrives later.
    case ScriptedReply::End::Stall:
        m_phase = Phase::Stalled;
        break;
    }
}

void Session::beginUpload(const QString& line) {
    // "@put <conversion 0 or 1> <size, up to nine digits> <path>". The path may contain spaces.
    static const QRegularExpression shape(QStringLiteral("^@put ([01]) ([0-9]{1,9}) (.+)$"));
    const QRegularExpressionMatch m = shape.match(line);
    if (!m.hasMatch()) {
        close(QStringLiteral("riga @put non valida"));
        return;
    }
    m_uploadConversion = m.captured(1) == QLatin1String("1");
    m_uploadSize = m.captured(2).toLongLong();
    m_uploadPath = m.captured(3);
    if (m_uploadSize > kMaxFileBytes) {
        // The error line is written before the disconnect, and disconnectFromHost sends pending
        // data first.
        send(QStringLiteral("@err file troppo grande"));
        close(QStringLiteral("file oltre il limite"));
        return;
    }
    // Space is reserved before the data arrives, so uploads running at once in several sessions
    // cannot together pass the capacity.
    if (m_space.reserved + m_uploadSize > m_space.capacity) {
        send(QStringLiteral("@err spazio per i caricamenti esaurito"));
        close(QStringLiteral("spazio per i caricamenti esaurito"));
        return;
    }
    m_space.reserved += m_uploadSize;
    m_uploadReserved = m_uploadSize;
    m_phase = Phase::Upload;
}

void Session::finishUpload(const QByteArray& data) {
    m_phase = Phase::Commands;
    // The reservation covers only the bytes still in transit, so it is returned as soon as the
    // data is complete.
    releaseUploadSpace();
    JournalEntry entry;
    entry.session = m_id;
    entry.kind = JournalEntry::Kind::Upload;
    entry.text = m_uploadPath;
    entry.data = data;
    entry.conversion = m_uploadConversion;
    QString why;
    {
        QMutexLocker lock(&m_core.mutex);
        // Each simulated failure uses up one unit of the counter, so it fails that many uploads in
        // a row, from any session.
        if (m_core.uploadsToFail > 0) {
            --m_core.uploadsToFail;
            entry.accepted = false;
            why = QStringLiteral("caricamento rifiutato (guasto simulato)");
        } else {
            entry.accepted = m_core.storeFile(m_uploadPath, data, &why);
        }
        m_core.record(entry);
        if (!entry.accepted)
            m_core.record(m_id, JournalEntry::Kind::Rejected, why);
    }
    // The client gets "@ok" or "@err <reason>", and the session stays open in either case.
    send(entry.accepted ? kLineAck : QStringLiteral("@err ") + why);
}

void Session::answerDownload(const QString& line) {
    static const QRegularExpression shape(QStringLiteral("^@get ([01]) (.+)$"));
    const QRegularExpressionMatch m = shape.match(line);
    if (!m.hasMatch()) {
        close(QStringLiteral("riga @get non valida"));
        return;
    }
    JournalEntry entry;
    entry.session = m_id;
    entry.kind = JournalEntry::Kind::Download;
    entry.text = m.captured(2);
    entry.conversion = m.captured(1) == QLatin1String("1");
    const std::optional<QByteArray> data = m_core.loadFile(entry.text);
    entry.accepted = data.has_value();
    if (data)
        entry.data = *data;
    m_core.record(entry);
    if (!data) {
        send(QStringLiteral("@err file non trovato: ") + entry.text);
        return;
    }
    // The byte count line is followed by the raw file bytes with no trailing newline. A missing
    // file answers "@err" and keeps the session open.
    send(QStringLiteral("@file ") + QString::number(data->size()));
    m_socket->write(*data);
}

void Session::send(const QString& line) {
    m_core.record(m_id, JournalEntry::Kind::Sent, line);
    // Every line sent is written to the journal and ends with a bare LF.
    m_socket->write(encode1252(line) + '\n');
}

// The session is not deleted here; the disconnected signal triggers deleteLater. The Closed phase
// makes onReadyRead ignore anything that still arrives.
void Session::close(const QString& why) {
    m_core.record(m_id, JournalEntry::Kind::Closed, why);
    m_phase = Phase::Closed;
    releaseUploadSpace();
    m_socket->disconnectFromHost();
}

SimServer::SimServer(SimCore& core, const ConnectionLimits& limits) : m_core(core) {
    m_server.setMaxConnections(limits.maxConnections);
    m_server.setIdleTimeout(limits.idleTimeoutMs);
    if (limits.owner)
        m_server.setAllowedOwner(*limits.owner);
    m_space.capacity = limits.uploadSpace;
    connect(&m_server, &QTcpServer::newConnection, this, &SimServer::onNewConnection);
    // Session 0: the connection never became one.
    connect(&m_server, &localpeer::GuardedServer::refused, this, [this](const QString& why) {
        m_core.record(0, JournalEntry::Kind::Rejected, QStringLiteral("connessione rifiutata: ") + why);
    });
}

bool SimServer::listen(quint16 port) {
    if (!m_server.listen(QHostAddress::LocalHost, port))
        return false;
    // Keeping the real port means listening on port 0 picks a free port, and setRefusing(false)
    // reopens that same one.
    m_port = m_server.serverPort();
    return true;
}

bool SimServer::setRefusing(bool refusing) {
    if (refusing) {
        // Refusing closes only the listening socket; sessions already open go on.
        m_server.close();
        return true;
    }
    // Returns true if the server is already listening. Listening again can fail if the port has
    // been taken meanwhile.
    return m_server.isListening() || m_server.listen(QHostAddress::LocalHost, m_port);
}

void SimServer::shutdown() {
    m_server.close();
    for (const QPointer<Session>& s : std::as_const(m_sessions))
        delete s.data();
    m_sessions.clear();
}

void SimServer::onNewConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Pointers to sessions already deleted are pruned on every new connection.
        m_sessions.removeAll(nullptr);
        auto* session = new Session(socket, m_core, m_space, this);
        connect(session, &Session::refuseRequested, this, [this] { setRefusing(true); });
        m_sessions << session;
    }
}

} // namespace bosim
