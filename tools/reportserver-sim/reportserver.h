#pragma once

#include <QList>
#include <QMutex>
#include <QQueue>
#include <QString>
#include <memory>
#include <optional>

class QObject;
class QThread;

namespace rssim {

class HttpFrontEnd;

// How the next report request fails.
enum class Fault {
    None,
    Error500,  // HTTP 500 with "<title>Error 500</title>"
    NoTitle,   // HTTP 200, a page without a title
    EmptyBody, // HTTP 200, nothing in the body
    Stall,     // the request is read and never answered
};

// What the clients together may take of the simulator.
struct ConnectionLimits {
    int maxConnections = 32;
    // A connection on which nothing comes or goes for this long is closed.
    int idleTimeoutMs = 60000;
    // What a client may send before it is answered (a request is a line or
    // two): more is cut off.
    qint64 maxRequestBytes = 64 * 1024;
    // The user whose processes may connect; none: the simulator's own.
    std::optional<uint> owner;
};

// One request as the simulator saw it (a connection turned away: no method,
// the reason in the note).
struct Request {
    QString method;
    QString target; // path and query as received
    int status = 0; // 0: not answered (a stall)
    QString note;   // the fault applied, or why the request was refused
};

// The report server as the program meets it: on 127.0.0.1 only, it answers
// GET /run?__report=lumo03.rptdesign&__format=html&ANNO=<yyyy>&ID_ORDINE=<n>
// with the order's page, read from the database, and serves the document
// tree read-only under /documentazione/ (files and folder listings). It
// answers the processes of its own user only (the peer's owner in the
// kernel's socket table), journals every request and fails on request. It
// runs on its own thread.
//
// Every member may be called from any thread.
class ReportServerSimulator {
  public:
    ReportServerSimulator();
    ~ReportServerSimulator();
    ReportServerSimulator(const ReportServerSimulator&) = delete;
    ReportServerSimulator& operator=(const ReportServerSimulator&) = delete;

    // ODBC connection text of the database holding the orders (default the
    // data source VELMAROMYSQL).
    void setConnectionString(const QString& connection);
    // The folder served under /documentazione/; "" serves nothing.
    void setDocumentRoot(const QString& folder);

    // Set before start().
    void setConnectionLimits(const ConnectionLimits& limits);

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool start(quint16 port = 0);
    void stop();
    bool isRunning() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>/run?__report=", the base the program is given.
    QString reportBaseUrl() const;
    // "//127.0.0.1:<port>/documentazione".
    QString documentsUrl() const;

    // The next report request fails so (queued, one per request).
    void failNextRequest(Fault fault);
    // Every report request fails so, until set back to Fault::None.
    void setFault(Fault fault);
    // Refused connections: stops listening (true) or listens again (false).
    void setRefuseConnections(bool refuse);

    // The most recent requests: at most 10,000 of them and 4 MB of their
    // texts (the oldest go first; the newest always stays).
    QList<Request> journal() const;
    void clearJournal();
    // Other bounds for the journal (each at least 1), from the next request on.
    void setJournalLimits(qsizetype entries, qint64 bytes);

    // For the front end (its own thread).
    QString connectionString() const;
    QString documentRoot() const;
    // The fault for the report request being answered.
    Fault takeFault();
    void record(const Request& request);

  private:
    mutable QMutex m_mutex;
    QString m_connection = QStringLiteral("DSN=VELMAROMYSQL");
    QString m_documentRoot;
    Fault m_fault = Fault::None;
    QQueue<Fault> m_nextFaults;
    QList<Request> m_journal;
    qsizetype m_journalMaxEntries = 10000;
    qint64 m_journalMaxBytes = 4 * 1024 * 1024;
    qint64 m_journalBytes = 0;
    ConnectionLimits m_limits;

    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr;
    HttpFrontEnd* m_server = nullptr;
    quint16 m_port = 0;
};

} // namespace rssim
