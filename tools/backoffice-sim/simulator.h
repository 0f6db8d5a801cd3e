#pragma once

#include "backoffice-sim/core.h"
#include "backoffice-sim/dispatcher.h"
#include "backoffice-sim/journal.h"
#include "backoffice-sim/server.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace bosim {

class SimServer;

// The back-office simulator: a server on 127.0.0.1 that speaks the command
// channel, answers "cobrun /usr/menu/<program> <parameters>" through one
// handler per program and function, keeps its state and the files it
// receives, journals everything and fails on request. It never executes
// anything. It runs on its own thread, so a client may block on it from the
// thread that owns it (the tests do).
//
// Every member may be called from any thread.
class BackofficeSimulator {
  public:
    // With the standard programs and functions registered.
    BackofficeSimulator();
    ~BackofficeSimulator();
    BackofficeSimulator(const BackofficeSimulator&) = delete;
    BackofficeSimulator& operator=(const BackofficeSimulator&) = delete;

    // Uploaded files go to <dir>/usr/tmp and <dir>/usr/doc (the folders are
    // made when needed); without a sandbox they are kept in memory. Set before start().
    void setSandbox(const QString& dir);
    // Loads the state from the file when it exists, and writes it back after
    // every batch that ran a program. False when the file cannot be read.
    bool useStateFile(const QString& file, QString* why = nullptr);

    // How many clients at once, how long idle, how much room for uploads
    // under way, whose processes. Set before start().
    void setConnectionLimits(const ConnectionLimits& limits);

    // Listens on 127.0.0.1 for processes of the simulator's own user (the
    // peer's owner in the kernel's socket table); port 0 picks a free one.
    bool start(quint16 port = 0);
    void stop();
    bool isRunning() const;
    quint16 port() const;

    // A copy of the journal: the most recent entries, at most 10,000 of them
    // and 64 MB of texts and file data (the oldest go first).
    Journal journal() const;
    void clearJournal();
    // Other bounds for the journal (each at least 1); they apply from the
    // next entry on.
    void setJournalLimits(qsizetype entries, qint64 bytes);

    // The state (counters under "contatori", and whatever the handlers keep).
    QJsonObject state() const;
    void setState(const QJsonObject& state);
    void updateState(const std::function<void(QJsonObject&)>& change);

    // Merges a seed into the state: objects key by key, anything else replaced.
    void mergeSeed(const QJsonObject& seed);

    // Adds or replaces the handler of one program and function.
    void addHandler(const QString& program, const QString& function, RunHandler handler);

    // A file as the simulator holds it, by server path.
    std::optional<QByteArray> serverFile(const QString& serverPath) const;
    // Places a file the client may download; false for a path not allowed.
    bool putServerFile(const QString& serverPath, const QByteArray& data);

    // --- Faults ---
    // Refused connections: stops listening (true) or listens again (false).
    void setRefuseConnections(bool refuse);
    // The next batch that holds a "cobrun" line is answered with these
    // lines instead of the handler (queued, one per batch).
    void scriptReply(const QStringList& lines);
    void scriptReply(const ScriptedReply& reply);
    // The next run sends these lines, then drops the connection.
    void failNextRun(const QStringList& linesBeforeDrop = {});
    // The next run sends these lines, then nothing more.
    void stallNextRun(const QStringList& linesBefore = {});
    // The next upload is refused.
    void failNextUpload();
    // The next run of the program (any run when empty) is carried out (its
    // record stored) and answered with these lines after its own, then:
    //  - storeThenStall: nothing more, so the client's read runs out of time;
    //  - storeThenDrop: the connection is closed before the end of the reply;
    //  - extraLines: the end of the reply as usual.
    void storeThenStall(const QString& program = QString(), const QStringList& extra = {});
    void storeThenDrop(const QString& program = QString(), const QStringList& extra = {});
    void extraLines(const QString& program, const QStringList& extra);
    // The next run of the program is answered as usual; then the server stops
    // listening, so every later call fails to connect (setRefuseConnections(false)
    // listens again).
    void refuseAfterNextRun(const QString& program);

  private:
    SimCore m_core;
    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr;
    SimServer* m_server = nullptr;
    quint16 m_port = 0;
    ConnectionLimits m_limits;
};

} // namespace bosim
