#pragma once

#include "backoffice-sim/dispatcher.h"
#include "backoffice-sim/journal.h"

#include <QHash>
#include <QJsonObject>
#include <QQueue>
#include <QRecursiveMutex>
#include <optional>

namespace bosim {

// How the next run is answered in place of its handler.
struct ScriptedReply {
    QStringList lines;
    enum class End {
        Normal, // the lines, then "@ec"
        Drop,   // the lines, then the connection is closed (a failed run)
        Stall,  // the lines, then nothing more (the client runs out of time)
    } end = End::Normal;
    // The handler runs first (the record is stored) and its lines go before
    // `lines`: a booking answered late, cut off, or followed by an extra line.
    bool runHandler = false;
    // Only a run of this program (and function, when given) takes the reply;
    // other runs are answered as usual and leave it queued. Empty: any run.
    QString program = QString();
    QString function = QString();
    // After this run the server stops listening: the next call cannot connect.
    bool refuseAfter = false;
};

// Everything the simulator keeps, shared by the sessions and the owner's
// thread; every access holds the lock.
class SimCore {
  public:
    mutable QRecursiveMutex mutex;

    Dispatcher dispatcher;
    QJsonObject state;
    QString stateFile; // empty: the state lives in memory only
    QString sandbox;   // empty: files live in memory only
    QHash<QString, QByteArray> memoryFiles;
    // The journal is a ring: it keeps the most recent entries, at most
    // journalMaxEntries of them and journalMaxBytes of their texts and file
    // data together, so a long demo or a client that never stops sending
    // cannot make it grow without end. The newest entry always stays.
    QList<JournalEntry> journal;
    qsizetype journalMaxEntries = 10000;
    qint64 journalMaxBytes = 64 * 1024 * 1024;
    qint64 journalBytes = 0;
    QQueue<ScriptedReply> scripted;
    int uploadsToFail = 0;
    int nextSession = 1;
    qint64 nextPid = 4001;

    void record(int session, JournalEntry::Kind kind, const QString& text);
    void record(JournalEntry entry);
    void clearJournal();

    // "/usr/tmp/<name>" or "/usr/doc/<name>" with a plain name: the file's
    // place under the sandbox (or its key in memory); none for any other path.
    std::optional<QString> placeOf(const QString& serverPath) const;
    bool storeFile(const QString& serverPath, const QByteArray& data, QString* why);
    std::optional<QByteArray> loadFile(const QString& serverPath) const;

    bool loadStateFile(QString* why);
    void saveStateFile() const;
};

} // namespace bosim
