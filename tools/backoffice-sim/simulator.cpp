/*
 * Drives the simulator core from any thread. Setters and queries lock m_core.mutex and work on the
 * shared SimCore directly, while everything that touches the SimServer runs on the simulator's own
 * QThread through m_context with a blocking queued call, so the caller waits for its result.
 * start() must come before any server work. stop() deletes the server inside that thread and only
 * then ends the thread. The fault methods only enqueue ScriptedReply values or raise a counter in
 * the core.
 */
#include "backoffice-sim/simulator.h"

#include "backoffice-sim/server.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace bosim {

BackofficeSimulator::BackofficeSimulator() {
    // The standard handlers are in place before any server exists, so a later addHandler for the
    // same program and function replaces one of them.
    registerStandardHandlers(m_core.dispatcher);
}

BackofficeSimulator::~BackofficeSimulator() {
    stop();
}

void BackofficeSimulator::setSandbox(const QString& dir) {
    QMutexLocker lock(&m_core.mutex);
    m_core.sandbox = dir;
}

bool BackofficeSimulator::useStateFile(const QString& file, QString* why) {
    QMutexLocker lock(&m_core.mutex);
    m_core.stateFile = file;
    return m_core.loadStateFile(why);
}

void BackofficeSimulator::setConnectionLimits(const ConnectionLimits& limits) {
    m_limits = limits;
}

bool BackofficeSimulator::start(quint16 port) {
    // A second start() while the thread exists returns true and keeps the first port, whatever
    // port is passed.
    if (m_thread)
        return true;
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("backoffice-sim"));
    // Work is handed to the thread through an object that lives in it.
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_context, &QObject::deleteLater);
    m_thread->start();
    bool ok = false;
    // The lambda captures ok and port by reference; they stay valid because the blocking queued
    // call returns only after the lambda has run. For the same reason, start() must not be called
    // from the simulator's own thread.
    QMetaObject::invokeMethod(
        m_context,
        [&] {
            m_server = new SimServer(m_core, m_limits);
            ok = m_server->listen(port);
            m_port = m_server->port();
        },
        Qt::BlockingQueuedConnection);
    // A failed listen still leaves a server and a running thread, so stop() tears both down;
    // afterwards isRunning() is false and start() may be tried again.
    if (!ok) {
        stop();
        return false;
    }
    return true;
}

void BackofficeSimulator::stop() {
    if (!m_thread)
        return;
    if (m_server) {
        // The server is shut down and deleted on the thread that created it, before that thread is
        // asked to quit.
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                m_server->shutdown();
                delete m_server;
                m_server = nullptr;
            },
            Qt::BlockingQueuedConnection);
    }
    m_thread->quit();
    // Waiting here means that when stop() returns, the thread has finished and the context's
    // deleteLater has been queued.
    m_thread->wait();
    m_thread.reset();
    m_context = nullptr;
}

bool BackofficeSimulator::isRunning() const {
    return m_thread && m_server;
}

quint16 BackofficeSimulator::port() const {
    // The last port stays readable after stop().
    return m_port;
}

Journal BackofficeSimulator::journal() const {
    QMutexLocker lock(&m_core.mutex);
    Journal j;
    // The entries are copied while the lock is held, so the caller gets a consistent snapshot even
    // while sessions keep journaling.
    j.entries = m_core.journal;
    return j;
}

void BackofficeSimulator::clearJournal() {
    m_core.clearJournal();
}

void BackofficeSimulator::setJournalLimits(qsizetype entries, qint64 bytes) {
    QMutexLocker lock(&m_core.mutex);
    // Values below 1 are raised to 1; for example, setJournalLimits(0, -5) keeps one entry of at
    // most 1 byte.
    m_core.journalMaxEntries = std::max<qsizetype>(1, entries);
    m_core.journalMaxBytes = std::max<qint64>(1, bytes);
}

QJsonObject BackofficeSimulator::state() const {
    QMutexLocker lock(&m_core.mutex);
    return m_core.state;
}

void BackofficeSimulator::setState(const QJsonObject& state) {
    QMutexLocker lock(&m_core.mutex);
    m_core.state = state;
    // The file is written while the lock is still held, so it holds exactly the state just set.
    m_core.saveStateFile();
}

void BackofficeSimulator::updateState(const std::function<void(QJsonObject&)>& change) {
    QMutexLocker lock(&m_core.mutex);
    // The change runs with the core locked, so code on the server thread never sees it half done.
    change(m_core.state);
    m_core.saveStateFile();
}

void BackofficeSimulator::addHandler(const QString& program, const QString& function, RunHandler handler) {
    QMutexLocker lock(&m_core.mutex);
    m_core.dispatcher.add(program, function, std::move(handler));
}

std::optional<QByteArray> BackofficeSimulator::serverFile(const QString& serverPath) const {
    return m_core.loadFile(serverPath);
}

bool BackofficeSimulator::putServerFile(const QString& serverPath, const QByteArray& data) {
    return m_core.storeFile(serverPath, data, nullptr);
}

void BackofficeSimulator::setRefuseConnections(bool refuse) {
    if (!m_thread || !m_server)
        return;
    QMetaObject::invokeMethod(
        m_context, [this, refuse] { m_server->setRefusing(refuse); }, Qt::BlockingQueuedConnection);
}

void BackofficeSimulator::mergeSeed(const QJsonObject& seed) {
    updateState([&](QJsonObject& state) {
        for (auto it = seed.begin(); it != seed.end(); ++it) {
            // Only one level is merged. State {"a":{"x":1,"y":2}} with seed {"a":{"y":3},"b":5}
            // gives {"a":{"x":1,"y":3},"b":5}; objects nested inside "a" are replaced whole.
            if (it.value().isObject() && state.value(it.key()).isObject()) {
                QJsonObject merged = state.value(it.key()).toObject();
                const QJsonObject add = it.value().toObject();
                for (auto a = add.begin(); a != add.end(); ++a)
                    merged.insert(a.key(), a.value());
                state.insert(it.key(), merged);
            } else {
                state.insert(it.key(), it.value());
            }
        }
    });
}

void BackofficeSimulator::scriptReply(const QStringList& lines) {
    scriptReply(ScriptedReply{lines});
}

void BackofficeSimulator::scriptReply(const ScriptedReply& reply) {
    QMutexLocker lock(&m_core.mutex);
    // The queue is first in, first out: the earliest scripted reply is the first one applied.
    m_core.scripted.enqueue(reply);
}

void BackofficeSimulator::failNextRun(const QStringList& linesBeforeDrop) {
    scriptReply(ScriptedReply{linesBeforeDrop, ScriptedReply::End::Drop});
}

void BackofficeSimulator::stallNextRun(const QStringList& linesBefore) {
    scriptReply(ScriptedReply{linesBefore, ScriptedReply::End::Stall});
}

void BackofficeSimulator::storeThenStall(const QString& program, const QStringList& extra) {
    ScriptedReply r{extra, ScriptedReply::End::Stall};
    // With runHandler set, the handler still runs, so its record is stored before the extra lines
    // are sent.
    r.runHandler = true;
    r.program = program;
    scriptReply(r);
}

void BackofficeSimulator::storeThenDrop(const QString& program, const QStringList& extra) {
    ScriptedReply r{extra, ScriptedReply::End::Drop};
    r.runHandler = true;
    r.program = program;
    scriptReply(r);
}

void BackofficeSimulator::extraLines(const QString& program, const QStringList& extra) {
    ScriptedReply r{extra, ScriptedReply::End::Normal};
    r.runHandler = true;
    r.program = program;
    scriptReply(r);
}

void BackofficeSimulator::refuseAfterNextRun(const QString& program) {
    // This reply has no lines of its own; it only runs the handler and then refuses connections.
    ScriptedReply r;
    r.runHandler = true;
    r.program = program;
    r.refuseAfter = true;
    scriptReply(r);
}

void BackofficeSimulator::failNextUpload() {
    QMutexLocker lock(&m_core.mutex);
    // This is a count, so two calls make the next two uploads fail.
    ++m_core.uploadsToFail;
}

} // namespace bosim
