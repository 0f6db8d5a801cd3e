/*
 * Implements SimCore's journal ring, the mapping of server paths to sandbox files or memory keys,
 * and the JSON state file. Each public method locks the recursive mutex, and placeOf relies on
 * that lock being held by storeFile and loadFile.
 */
#include "backoffice-sim/core.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

namespace bosim {

void SimCore::record(int session, JournalEntry::Kind kind, const QString& text) {
    JournalEntry e;
    e.session = session;
    e.kind = kind;
    e.text = text;
    record(std::move(e));
}

namespace {

// A text counts two bytes per UTF-16 unit, plus the file data's raw size; the same measure is
// added and subtracted, so journalBytes stays the sum over the entries held.
qint64 sizeOf(const JournalEntry& e) {
    return static_cast<qint64>(e.text.size()) * static_cast<qint64>(sizeof(QChar)) + e.data.size();
}

} // namespace

void SimCore::record(JournalEntry entry) {
    QMutexLocker lock(&mutex);
    journalBytes += sizeOf(entry);
    journal.append(std::move(entry));
    // Entries leave oldest first until both limits hold, for example the 10001st append drops the
    // first entry. The size above 1 test keeps the newest entry even when it alone exceeds
    // journalMaxBytes.
    while (journal.size() > 1 && (journal.size() > journalMaxEntries || journalBytes > journalMaxBytes)) {
        journalBytes -= sizeOf(journal.first());
        journal.removeFirst();
    }
}

void SimCore::clearJournal() {
    QMutexLocker lock(&mutex);
    journal.clear();
    journalBytes = 0;
}

std::optional<QString> SimCore::placeOf(const QString& serverPath) const {
    // The name may not start with a dot and holds no slash, so "/usr/tmp/..", hidden names and
    // nested paths never match.
    static const QRegularExpression allowed(
        QStringLiteral("^/usr/(tmp|doc)/([A-Za-z0-9_-][A-Za-z0-9_.-]*)$"));
    const QRegularExpressionMatch m = allowed.match(serverPath);
    if (!m.hasMatch())
        return std::nullopt;
    // Without a sandbox the validated path itself is the memoryFiles key.
    if (sandbox.isEmpty())
        return serverPath;
    const QString folder = QDir(sandbox).absoluteFilePath(QStringLiteral("usr/") + m.captured(1));
    if (!QDir().mkpath(folder))
        return std::nullopt;
    // The folder must really be inside the sandbox (no link leading out of it).
    const QString root = QFileInfo(sandbox).canonicalFilePath();
    const QString real = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath resolves links, so a usr folder linked outside the sandbox no longer
    // starts with root plus "/". A missing sandbox gives an empty root and is refused.
    if (root.isEmpty() || !real.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    const QString file = real + QLatin1Char('/') + m.captured(2);
    // A file that does not exist yet passes; one that is a link is refused.
    if (QFileInfo(file).isSymLink())
        return std::nullopt;
    return file;
}

bool SimCore::storeFile(const QString& serverPath, const QByteArray& data, QString* why) {
    QMutexLocker lock(&mutex);
    const std::optional<QString> place = placeOf(serverPath);
    if (!place) {
        if (why)
            *why = QStringLiteral("percorso non ammesso: ") + serverPath;
        return false;
    }
    if (sandbox.isEmpty()) {
        memoryFiles.insert(*place, data);
        return true;
    }
    // QSaveFile writes a temporary file and replaces the target only on commit, so a failed or
    // short write leaves the previous content in place.
    QSaveFile out(*place);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        if (why)
            *why = QStringLiteral("scrittura non riuscita: ") + serverPath;
        return false;
    }
    return true;
}

std::optional<QByteArray> SimCore::loadFile(const QString& serverPath) const {
    QMutexLocker lock(&mutex);
    const std::optional<QString> place = placeOf(serverPath);
    if (!place)
        return std::nullopt;
    if (sandbox.isEmpty()) {
        const auto it = memoryFiles.constFind(*place);
        if (it == memoryFiles.constEnd())
            return std::nullopt;
        return it.value();
    }
    QFile in(*place);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    return in.readAll();
}

bool SimCore::loadStateFile(QString* why) {
    QMutexLocker lock(&mutex);
    QFile in(stateFile);
    // A state file that is absent is not an error.
    if (!in.exists())
        return true; // a new state file is written on the first change
    if (!in.open(QIODevice::ReadOnly)) {
        if (why)
            *why = in.errorString();
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
    // Unreadable content, or JSON that is not an object, returns false and leaves the current
    // state as it was.
    if (!doc.isObject()) {
        if (why)
            *why = error.errorString();
        return false;
    }
    state = doc.object();
    return true;
}

void SimCore::saveStateFile() const {
    QMutexLocker lock(&mutex);
    // With an empty stateFile the state stays in memory only.
    if (stateFile.isEmpty())
        return;
    QSaveFile out(stateFile);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(QJsonDocument(state).toJson());
        out.commit();
    }
}

} // namespace bosim
