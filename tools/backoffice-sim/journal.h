#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace bosim {

// One event of the simulator, in the order it happened.
struct JournalEntry {
    enum class Kind {
        Connected, // a client connected (text: its address)
        Received,  // a line from the client (text)
        Sent,      // a line to the client (text)
        Upload,    // a file from the client (text: server path; data as stored)
        Download,  // a file to the client (text: server path; data as sent)
        Rejected,  // a line or transfer the simulator refused (text: why)
        Closed,    // the simulator ended the connection (text: why)
    };
    int session = 0;
    Kind kind = Kind::Received;
    QString text;
    QByteArray data;
    bool conversion = false; // file transfers: the client's conversion flag
    bool accepted = true;    // file transfers: whether the file was stored or sent
};

// A copy of the journal with the questions tests ask of it.
class Journal {
  public:
    QList<JournalEntry> entries;

    // The command lines received (not "@ec", "@ok" or transfer lines), in order;
    // session 0: all sessions.
    QStringList commands(int session = 0) const;
    // The conversation of one session: "C: <line>" from the client,
    // "S: <line>" from the simulator.
    QStringList transcript(int session) const;
    QList<JournalEntry> uploads() const;
    QList<JournalEntry> downloads() const;
    QStringList rejections() const;
    // Session numbers in the order the clients connected.
    QList<int> sessions() const;
    int lastSession() const;
};

} // namespace bosim
