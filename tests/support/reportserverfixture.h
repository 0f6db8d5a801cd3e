#pragma once

#include "reportserver-sim/reportserver.h"
#include "support/testdatabase.h"

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

// The report-server simulator on a free port of 127.0.0.1, reading the
// suite's database (the demo company) and serving a document folder.
class ReportServerTest : public DatabaseTest<true> {
  protected:
    void startServer(const QString& documentRoot) {
        sim.setConnectionString(TestDatabase::connectionString(databaseName()));
        sim.setDocumentRoot(documentRoot);
        ASSERT_TRUE(sim.start(0));
    }
    void TearDown() override { sim.stop(); }

    rssim::ReportServerSimulator sim;
};

// One plain HTTP exchange: the status (0 when none came) and the body.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

inline HttpAnswer httpRequest(const QString& url, const QByteArray& method = "GET") {
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(5000);
    QNetworkReply* reply = manager.sendCustomRequest(request, method);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    reply->deleteLater();
    return answer;
}
