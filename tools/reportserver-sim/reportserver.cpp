#include "reportserver-sim/reportserver.h"

#include "localpeer/localpeer.h"
#include "reportserver-sim/orderstore.h"
#include "reportserver-sim/pages.h"

#include <QAbstractHttpServer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrlQuery>
#include <algorithm>
#include <stdexcept>

namespace rssim {

namespace {

const QString kDocumentsPrefix = QStringLiteral("/documentazione");

// The pattern must match the whole text, not just a part of it: 20245 fails [0-9]{4}.
bool whole(const QString& text, const char* pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)))
        .match(text)
        .hasMatch();
}

QByteArray mimeTypeOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Suffixes are compared in lower case; unknown ones are served as octet-stream.
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return "text/html";
    // The order's text files are written in the workstations' code page.
    if (suffix == QLatin1String("txt"))
        return "text/plain; charset=windows-1252";
    if (suffix == QLatin1String("pdf"))
        return "application/pdf";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return "image/tiff";
    return "application/octet-stream";
}

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::None:
        return "";
    case Fault::Error500:
        return "error 500";
    case Fault::NoTitle:
        return "no title";
    case Fault::EmptyBody:
        return "empty body";
    case Fault::Stall:
        return "stall";
    }
    return "";
}

} // namespace

// The HTTP side, living on the simulator's thread.
class HttpFrontEnd final : public QAbstractHttpServer {
  public:
    // The limits are copied into the guard when the front end is built, so setConnectionLimits
    // after start does not reach a running server.
    HttpFrontEnd(ReportServerSimulator& owner, const ConnectionLimits& limits) : m_owner(owner) {
        m_tcp.setMaxConnections(limits.maxConnections);
        m_tcp.setIdleTimeout(limits.idleTimeoutMs);
        m_tcp.setMaxInputBetweenAnswers(limits.maxRequestBytes);
        if (limits.owner)
            m_tcp.setAllowedOwner(*limits.owner);
        // Each refusal becomes a journal entry with no method or target and the reason as its
        // note.
        QObject::connect(&m_tcp, &localpeer::GuardedServer::refused, &m_tcp, [this](const QString& why) {
            Request seen;
            seen.note = QStringLiteral("connection refused: ") + why;
            m_owner.record(seen);
        });
    }

    // Listens on loopback only; the port actually taken is kept so setRefusing can reopen the same
    // one.
    bool listen(quint16 port) {
        if (!m_tcp.listen(QHostAddress::LocalHost, port))
            return false;
        m_port = m_tcp.serverPort();
        bind(&m_tcp);
        return true;
    }
    quint16 port() const { return m_port; }
    // Closing stops new connections but leaves accepted ones open; resuming listens again on the
    // remembered port.
    void setRefusing(bool refuse) {
        if (refuse)
            m_tcp.close();
        else if (!m_tcp.isListening())
            m_tcp.listen(QHostAddress::LocalHost, m_port);
    }

  protected:
    // Routes by method and path. Any std::exception from the handlers, such as a database error
    // from readOrder, becomes a 500 page carrying its message, which is also kept as the journal
    // note.
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        Request seen;
        seen.method = methodName(request.method());
        // The target keeps the path and query as encoded, without scheme or host.
        seen.target = QString::fromUtf8(request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
        const QString path = request.url().path();
        try {
            if (request.method() != QHttpServerRequest::Method::Get) {
                answer(request, socket, seen, 405, errorPage(405, QStringLiteral("read-only")), "text/html");
            } else if (path == QLatin1String("/run")) {
                runReport(request, socket, seen);
            } else if (path == kDocumentsPrefix || path.startsWith(kDocumentsPrefix + QLatin1Char('/'))) {
                serveDocument(request, socket, seen, path.mid(kDocumentsPrefix.size()));
            } else {
                answer(request, socket, seen, 404, errorPage(404, path), "text/html");
            }
        } catch (const std::exception& e) {
            seen.note = QString::fromUtf8(e.what());
            answer(request, socket, seen, 500, errorPage(500, seen.note), "text/html");
        }
        return true;
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        Request seen;
        seen.method = methodName(request.method());
        seen.target = request.url().toString();
        answer(request, socket, seen, 404, errorPage(404, seen.target), "text/html");
    }

  private:
    static QString methodName(QHttpServerRequest::Method method) {
        switch (method) {
        case QHttpServerRequest::Method::Get:
            return QStringLiteral("GET");
        case QHttpServerRequest::Method::Head:
            return QStringLiteral("HEAD");
        case QHttpServerRequest::Method::Post:
            return QStringLiteral("POST");
        case QHttpServerRequest::Method::Put:
            return QStringLiteral("PUT");
        case QHttpServerRequest::Method::Delete:
            return QStringLiteral("DELETE");
        default:
            return QStringLiteral("OTHER");
        }
    }

    // Writes the whole response at once, then records the request with its status in the journal.
    void answer(const QHttpServerRequest& request, QTcpSocket* socket, Request& seen, int status,
                const QByteArray& body, const QByteArray& mime) {
        QHttpServerResponder responder = makeResponder(request, socket);
        responder.write(body, mime, static_cast<QHttpServerResponder::StatusCode>(status));
        seen.status = status;
        m_owner.record(seen);
    }

    void runReport(const QHttpServerRequest& request, QTcpSocket* socket, Request& seen) {
        const QUrlQuery query = request.query();
        const QString report = query.queryItemValue(QStringLiteral("__report"));
        const QString format = query.queryItemValue(QStringLiteral("__format"));
        const QString year = query.queryItemValue(QStringLiteral("ANNO"));
        const QString number = query.queryItemValue(QStringLiteral("ID_ORDINE"));
        // Only this one report name is known; anything else gets a 404 before the parameters are
        // looked at.
        if (report != QLatin1String("lumo03.rptdesign")) {
            seen.note = QStringLiteral("unknown report");
            answer(request, socket, seen, 404, errorPage(404, QStringLiteral("report not found: ") + report),
                   "text/html");
            return;
        }
        // The year must be exactly four digits and the number one to eighteen digits, which keeps
        // toLongLong in range: eighteen nines is below 2^63.
        if (format != QLatin1String("html") || !whole(year, "[0-9]{4}") || !whole(number, "[0-9]{1,18}")) {
            seen.note = QStringLiteral("bad parameters");
            answer(request, socket, seen, 400, errorPage(400, QStringLiteral("bad parameters")), "text/html");
            return;
        }
        // A fault is taken only for a valid request, so a bad request does not use up a queued
        // fault.
        const Fault fault = m_owner.takeFault();
        seen.note = QString::fromLatin1(faultName(fault));
        switch (fault) {
        case Fault::Stall:
            // Read and never answered: the connection stays open.
            seen.status = 0;
            m_owner.record(seen);
            return;
        case Fault::Error500:
            answer(request, socket, seen, 500, errorPage(500, QStringLiteral("report engine failure")),
                   "text/html");
            return;
        case Fault::EmptyBody:
            answer(request, socket, seen, 200, QByteArray(), "text/html");
            return;
        case Fault::NoTitle:
            answer(request, socket, seen, 200, pageWithoutTitle(number, year), "text/html; charset=utf-8");
            return;
        case Fault::None:
            break;
        }
        // A throw from readOrder reaches handleRequest, which answers 500.
        const auto order = readOrder(m_owner.connectionString(), number.toLongLong());
        answer(request, socket, seen, 200, orderPage(order, number, year), "text/html; charset=utf-8");
    }

    void serveDocument(const QHttpServerRequest& request, QTcpSocket* socket, Request& seen,
                       const QString& relative) {
        const QString root = m_owner.documentRoot();
        // Canonical paths resolve symbolic links, so the containment test below compares real
        // locations.
        const QString rootPath = root.isEmpty() ? QString() : QFileInfo(root).canonicalFilePath();
        // Only what lies inside the tree, whatever the address says.
        const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // Any . or .. part is refused outright, before anything is resolved.
        const bool climbs = parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral("."));
        const QString wanted = rootPath + QLatin1Char('/') + parts.join(QLatin1Char('/'));
        const QString real = QFileInfo(wanted).canonicalFilePath();
        // Answers 404 when there is no root, the path climbs, the target does not exist (empty
        // canonical path) or it resolves outside the root. The prefix test adds '/', so a sibling
        // named like the root plus 2 does not pass.
        if (rootPath.isEmpty() || climbs || real.isEmpty() ||
            (real != rootPath && !real.startsWith(rootPath + QLatin1Char('/')))) {
            answer(request, socket, seen, 404, errorPage(404, request.url().path()), "text/html");
            return;
        }
        const QFileInfo info(real);
        if (info.isDir()) {
            QDir dir(real);
            const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
            const QStringList files = dir.entryList(QDir::Files, QDir::Name);
            // The listing's address is rebuilt from the cleaned parts, so /documentazione//a/ is
            // listed as /documentazione/a.
            const QString address =
                kDocumentsPrefix +
                (parts.isEmpty() ? QString() : QLatin1Char('/') + parts.join(QLatin1Char('/')));
            answer(request, socket, seen, 200, folderListing(address, folders, files),
                   "text/html; charset=utf-8");
            return;
        }
        QFile file(real);
        // An existing file that cannot be opened gives 403; otherwise the whole file is read into
        // memory and sent.
        if (!file.open(QIODevice::ReadOnly)) {
            answer(request, socket, seen, 403, errorPage(403, request.url().path()), "text/html");
            return;
        }
        answer(request, socket, seen, 200, file.readAll(), mimeTypeOf(real));
    }

    ReportServerSimulator& m_owner;
    localpeer::GuardedServer m_tcp;
    quint16 m_port = 0;
};

ReportServerSimulator::ReportServerSimulator() = default;

ReportServerSimulator::~ReportServerSimulator() {
    stop();
}

void ReportServerSimulator::setConnectionString(const QString& connection) {
    QMutexLocker lock(&m_mutex);
    m_connection = connection;
}

void ReportServerSimulator::setDocumentRoot(const QString& folder) {
    QMutexLocker lock(&m_mutex);
    m_documentRoot = folder;
}

// Not under the mutex: the limits are read only when start builds the front end.
void ReportServerSimulator::setConnectionLimits(const ConnectionLimits& limits) {
    m_limits = limits;
}

void ReportServerSimulator::setJournalLimits(qsizetype entries, qint64 bytes) {
    QMutexLocker lock(&m_mutex);
    // Limits below 1 are raised to 1; they take effect at the next record.
    m_journalMaxEntries = std::max<qsizetype>(1, entries);
    m_journalMaxBytes = std::max<qint64>(1, bytes);
}

bool ReportServerSimulator::start(quint16 port) {
    // A second start while running returns true and keeps the existing port.
    if (m_thread)
        return true;
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("reportserver-sim"));
    // The context object lives on the new thread and is handed to deleteLater when that thread
    // finishes.
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_context, &QObject::deleteLater);
    m_thread->start();
    bool ok = false;
    // BlockingQueuedConnection runs the lambda on the simulator's thread and waits for it, so the
    // locals captured by reference stay valid and ok is set when this returns.
    QMetaObject::invokeMethod(
        m_context,
        [&] {
            m_server = new HttpFrontEnd(*this, m_limits);
            ok = m_server->listen(port);
            m_port = m_server->port();
        },
        Qt::BlockingQueuedConnection);
    // On failure the thread is torn down, so a later start can try again.
    if (!ok) {
        stop();
        return false;
    }
    return true;
}

void ReportServerSimulator::stop() {
    if (!m_thread)
        return;
    // The front end is deleted on its own thread, where its sockets live, before the thread is
    // asked to quit and is joined.
    if (m_server) {
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                delete m_server;
                m_server = nullptr;
            },
            Qt::BlockingQueuedConnection);
    }
    m_thread->quit();
    m_thread->wait();
    m_thread.reset();
    m_context = nullptr;
}

bool ReportServerSimulator::isRunning() const {
    return m_thread != nullptr;
}

quint16 ReportServerSimulator::port() const {
    return m_port;
}

QString ReportServerSimulator::reportBaseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/run?__report=").arg(m_port);
}

QString ReportServerSimulator::documentsUrl() const {
    return QStringLiteral("//127.0.0.1:%1/documentazione").arg(m_port);
}

void ReportServerSimulator::failNextRequest(Fault fault) {
    QMutexLocker lock(&m_mutex);
    m_nextFaults.enqueue(fault);
}

void ReportServerSimulator::setFault(Fault fault) {
    QMutexLocker lock(&m_mutex);
    m_fault = fault;
}

void ReportServerSimulator::setRefuseConnections(bool refuse) {
    // Does nothing before start; otherwise it waits until the guarded server has closed or
    // reopened.
    if (!m_server)
        return;
    QMetaObject::invokeMethod(
        m_context, [this, refuse] { m_server->setRefusing(refuse); }, Qt::BlockingQueuedConnection);
}

QList<Request> ReportServerSimulator::journal() const {
    QMutexLocker lock(&m_mutex);
    // Returns a copy taken under the lock.
    return m_journal;
}

void ReportServerSimulator::clearJournal() {
    QMutexLocker lock(&m_mutex);
    m_journal.clear();
    m_journalBytes = 0;
}

QString ReportServerSimulator::connectionString() const {
    QMutexLocker lock(&m_mutex);
    return m_connection;
}

QString ReportServerSimulator::documentRoot() const {
    QMutexLocker lock(&m_mutex);
    return m_documentRoot;
}

Fault ReportServerSimulator::takeFault() {
    QMutexLocker lock(&m_mutex);
    // Queued one-shot faults come first, in the order given; once they are used up, the standing
    // fault applies to every request.
    return m_nextFaults.isEmpty() ? m_fault : m_nextFaults.dequeue();
}

namespace {

qint64 sizeOf(const Request& r) {
    // An estimate of an entry's size: the UTF-16 text of its three strings; other fields are not
    // counted.
    return static_cast<qint64>(r.method.size() + r.target.size() + r.note.size()) *
           static_cast<qint64>(sizeof(QChar));
}

} // namespace

// Appends, then drops the oldest entries until both limits hold; with a 3-entry limit, a fourth
// record drops the first.
void ReportServerSimulator::record(const Request& request) {
    QMutexLocker lock(&m_mutex);
    m_journalBytes += sizeOf(request);
    m_journal.append(request);
    // The size() > 1 test always keeps the newest entry, even when it alone is over the byte
    // limit.
    while (m_journal.size() > 1 &&
           (m_journal.size() > m_journalMaxEntries || m_journalBytes > m_journalMaxBytes)) {
        m_journalBytes -= sizeOf(m_journal.first());
        m_journal.removeFirst();
    }
}

} // namespace rssim
