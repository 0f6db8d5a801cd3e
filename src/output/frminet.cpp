/*
 * Fetches one page from the report server behind a modal wait window. getHtmlFromServer stores the
 * address and starts a 100 ms single-shot timer before exec(), so the request starts only once the
 * window's loop runs. tmrStart_Timer issues the GET and arms the watchdog tmrEnd, and
 * INETBIRT_Finished reads the page, checks its title and closes the window, which lets exec()
 * return m_result. Both timeouts are file-level statics shared by every instance.
 */
#include "output/frminet.h"

#include "common/cp1252.h"
#include "common/errorlog.h"
#include "common/session.h"
#include "common/textchecks.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <stdexcept>

namespace {

// Shared by all instances; tmrStart_Timer reads them when each request starts, so setTimeouts
// affects requests started after it.
int s_transferTimeoutMs = 15000;
int s_watchdogMs = 30000;

const QString kErrore = QStringLiteral("ERRORE");
const QString kBirtServer = QStringLiteral("BIRTSERVER");

// A reply that reached the server's answer: an HTTP status came back and
// nothing failed below HTTP. An error status is such a reply too; its page
// then tells what happened.
bool isCompleted(const QNetworkReply* reply) {
    // No HTTP status means the failure came below HTTP (connection, timeout, abort), so there is
    // no page to read.
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    const int error = reply->error();
    // The two ranges are Qt's content errors (201–299) and server errors (401–499); any other
    // error, such as a network or protocol one, counts as not completed.
    return error == QNetworkReply::NoError ||
           (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

} // namespace

frmINET::frmINET(QWidget* parent)
    : FixedDialog(QStringLiteral("frmINET"), QStringLiteral("VELMARO"), {5220, 1110}, parent) {
    QFrame* pane = makePane(QStringLiteral("picDisplay"), this, twipsRect(0, 0, 5220, 1110));
    lblDisplay =
        makeLabel(QStringLiteral("lblDisplay"), QStringLiteral("Attendere pubblicazione ordine in corso"),
                  pane, 240, 360, titleLabelFont());
    tmrStart = new QTimer(this);
    tmrStart->setObjectName(QStringLiteral("tmrStart"));
    tmrStart->setInterval(100);
    tmrStart->setSingleShot(true);
    tmrEnd = new QTimer(this);
    tmrEnd->setObjectName(QStringLiteral("tmrEnd"));
    tmrEnd->setSingleShot(true);
    INETBIRT = new QNetworkAccessManager(this);
    INETBIRT->setObjectName(QStringLiteral("INETBIRT"));
    connect(tmrStart, &QTimer::timeout, this, &frmINET::tmrStart_Timer);
    connect(tmrEnd, &QTimer::timeout, this, &frmINET::tmrEnd_Timer);
}

void frmINET::setTimeouts(int transferMs, int watchdogMs) {
    s_transferTimeoutMs = transferMs;
    s_watchdogMs = watchdogMs;
}

int frmINET::transferTimeoutMs() {
    return s_transferTimeoutMs;
}

int frmINET::watchdogMs() {
    return s_watchdogMs;
}

QString frmINET::getHtmlFromServer(const QString& urlToOpen) {
    m_result.clear();
    m_address = urlToOpen;
    tmrStart->start();
    exec();
    return m_result;
}

void frmINET::tmrStart_Timer() {
    const QString address = m_address;
    m_address.clear();
    // The watchdog bounds the whole request, while setTransferTimeout only bounds a stretch
    // without data.
    tmrEnd->start(s_watchdogMs);
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(s_transferTimeoutMs);
    m_reply = INETBIRT->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &frmINET::INETBIRT_Finished);
}

void frmINET::tmrEnd_Timer() {
    if (m_reply && m_reply->isRunning()) {
        // Set before abort(), which emits finished. INETBIRT_Finished then keeps this value,
        // because an aborted reply is not completed.
        m_result = kErrore;
        m_reply->abort();
    }
}

void frmINET::INETBIRT_Finished() {
    // The member is cleared first so that a late watchdog finds no reply to abort.
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    tmrEnd->stop();
    try {
        if (reply && isCompleted(reply)) {
            gLog.AddToLog(QStringLiteral("INETBIRT 12"), {kBirtServer});
            // One character per byte, as the page came.
            QString page;
            // Windows-1252 maps each byte to one character, so decoding 1 KB pieces one by one
            // cannot split a character.
            for (QByteArray piece = reply->read(1024); !piece.isEmpty(); piece = reply->read(1024))
                page += fromCp1252(piece);
            m_result = page;
        } else {
            gLog.AddToLog(QStringLiteral("INETBIRT 11"), {kBirtServer});
        }
        // Runs on every outcome: an empty result from a failed request also becomes ERRORE here.
        if (verificaTitoloPagina(m_result) != QLatin1String("OK"))
            m_result = kErrore;
    } catch (...) {
        logErrore();
        m_result = kErrore;
    }
    if (reply)
        reply->deleteLater();
    // Closing the window is what lets exec() in getHtmlFromServer return.
    closeWith(Accepted);
}

QString frmINET::verificaTitoloPagina(const QString& page) {
    if (trimSpaces(page).isEmpty())
        return kErrore;
    const QString lower = page.toLower();
    const qsizetype start = lower.indexOf(QStringLiteral("<title>"));
    const qsizetype end = lower.indexOf(QStringLiteral("</title>"));
    // start + 7 skips "<title>", so an end tag before that point gives ERRORE. "<title></title>"
    // has start 0 and end 7, which passes and yields an empty title that is OK.
    if (start < 0 || end < start + 7)
        return kErrore;
    const QString title = trimSpaces(lower.mid(start + 7, end - start - 7));
    if (title.contains(QStringLiteral("error"))) {
        gLog.AddToLog(lower, {gIdPc, kBirtServer});
        return kErrore;
    }
    return QStringLiteral("OK");
}
