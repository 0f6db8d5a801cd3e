/*
 * Answers the tests' questions about the simulator's event log by filtering the entries list in
 * the order it was recorded. Each query is a single scan that keeps the matching entries and never
 * changes the list. Session numbers come only from Connected entries.
 */
#include "backoffice-sim/journal.h"

namespace bosim {

namespace {

// Matches "@ec" and "@ok" exactly, and any line starting with "@put " or "@get " including the
// blank, so "@putx" still counts as a command.
bool isControlLine(const QString& line) {
    return line == QLatin1String("@ec") || line == QLatin1String("@ok") ||
           line.startsWith(QLatin1String("@put ")) || line.startsWith(QLatin1String("@get "));
}

} // namespace

QStringList Journal::commands(int session) const {
    QStringList out;
    for (const JournalEntry& e : entries)
        if (e.kind == JournalEntry::Kind::Received && (session == 0 || e.session == session) &&
            !isControlLine(e.text))
            out << e.text;
    return out;
}

QStringList Journal::transcript(int session) const {
    QStringList out;
    for (const JournalEntry& e : entries) {
        // Unlike commands, session 0 is not a wildcard here. Upload, Download, Rejected, Connected
        // and Closed entries are left out.
        if (e.session != session)
            continue;
        if (e.kind == JournalEntry::Kind::Received)
            out << QStringLiteral("C: ") + e.text;
        else if (e.kind == JournalEntry::Kind::Sent)
            out << QStringLiteral("S: ") + e.text;
    }
    return out;
}

QList<JournalEntry> Journal::uploads() const {
    QList<JournalEntry> out;
    for (const JournalEntry& e : entries)
        if (e.kind == JournalEntry::Kind::Upload)
            out << e;
    return out;
}

QList<JournalEntry> Journal::downloads() const {
    QList<JournalEntry> out;
    for (const JournalEntry& e : entries)
        if (e.kind == JournalEntry::Kind::Download)
            out << e;
    return out;
}

QStringList Journal::rejections() const {
    QStringList out;
    for (const JournalEntry& e : entries)
        if (e.kind == JournalEntry::Kind::Rejected)
            out << e.text;
    return out;
}

QList<int> Journal::sessions() const {
    QList<int> out;
    for (const JournalEntry& e : entries)
        if (e.kind == JournalEntry::Kind::Connected)
            out << e.session;
    return out;
}

int Journal::lastSession() const {
    const QList<int> all = sessions();
    // This is the most recently connected session, because sessions() keeps connection order; it
    // is 0 when no client has connected yet.
    return all.isEmpty() ? 0 : all.last();
}

} // namespace bosim
