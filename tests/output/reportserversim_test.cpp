// The report-server simulator: what the demo and the client tests stand on.
#include "support/reportserverfixture.h"
#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Each test gets a fresh document tree holding one annotations file, with a simulator started on
// it.
class ReportServerSim : public ReportServerTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(docs.isValid());
        ASSERT_TRUE(QDir(docs.path()).mkpath(QStringLiteral("2024/10001")));
        // The file ends in a byte that is not valid UTF-8 on its own, and the tests expect it to
        // be served unchanged with a windows-1252 type.
        writeBytes(docs.filePath(QStringLiteral("2024/10001/10001.annotazioni.txt")), "nota \xe8");
        startServer(docs.path());
    }
    // Builds the order report's address from its base with ANNO and ID_ORDINE inserted as given,
    // unchecked, so the tests can send bad values.
    QString report(const QString& year, const QString& number) const {
        return sim.reportBaseUrl() + QStringLiteral("lumo03.rptdesign&__format=html&ANNO=") + year +
               QStringLiteral("&ID_ORDINE=") + number;
    }
    QTemporaryDir docs;
};

TEST_F(ReportServerSim, AnswersTheOrdersPageFromTheDatabase) {
    const HttpAnswer a = httpRequest(report(QStringLiteral("2024"), QStringLiteral("10001")));
    EXPECT_EQ(a.status, 200);
    const QString page = QString::fromUtf8(a.body);
    EXPECT_TRUE(page.contains(QStringLiteral("<title>ODL 10001 / 2024</title>")));
    // The page has a single head, not one per part.
    EXPECT_EQ(page.count(QStringLiteral("</head>")), 1);
    // The order's description and its state description come from the database.
    EXPECT_TRUE(page.contains(QStringLiteral("Stampa delle giacenze per ubicazione")));
    EXPECT_TRUE(page.contains(QStringLiteral("In coda al programmatore")));
    const QList<rssim::Request> journal = sim.journal();
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal[0].method, QStringLiteral("GET"));
    // The journal keeps the path and query exactly as sent.
    EXPECT_EQ(journal[0].target,
              QStringLiteral("/run?__report=lumo03.rptdesign&__format=html&ANNO=2024&ID_ORDINE=10001"));
    EXPECT_EQ(journal[0].status, 200);
    // An order that does not exist still has the report's frame.
    const HttpAnswer none = httpRequest(report(QStringLiteral("2024"), QStringLiteral("77777")));
    EXPECT_EQ(none.status, 200);
    EXPECT_TRUE(none.body.contains("<title>ODL 77777 / 2024</title>"));
}

TEST_F(ReportServerSim, RefusesWhatIsNotTheOrdersReport) {
    const HttpAnswer other =
        httpRequest(sim.reportBaseUrl() + "x.rptdesign&__format=html&ANNO=2024&ID_ORDINE=1");
    // Only lumo03.rptdesign is served; any other report gives 404.
    EXPECT_EQ(other.status, 404);
    EXPECT_TRUE(other.body.contains("<title>Error 404</title>"));
    // A year that is not four digits, carries a quote or is empty gives 400.
    for (const char* bad : {"24", "2024'", ""}) {
        const HttpAnswer a = httpRequest(report(QString::fromLatin1(bad), QStringLiteral("10001")));
        EXPECT_EQ(a.status, 400) << bad;
    }
    // A non-numeric order id gives 400.
    EXPECT_EQ(httpRequest(report(QStringLiteral("2024"), QStringLiteral("1 OR 1=1"))).status, 400);
    EXPECT_EQ(httpRequest(report(QStringLiteral("2024"), QStringLiteral("10001")), "POST").status, 405);
}

TEST_F(ReportServerSim, FailsAsToldOnePerRequest) {
    // Faults are queued, and each one uses up one request, in the order set.
    sim.failNextRequest(rssim::Fault::Error500);
    sim.failNextRequest(rssim::Fault::NoTitle);
    sim.failNextRequest(rssim::Fault::EmptyBody);
    const QString url = report(QStringLiteral("2024"), QStringLiteral("10001"));
    const HttpAnswer e500 = httpRequest(url);
    EXPECT_EQ(e500.status, 500);
    EXPECT_TRUE(e500.body.contains("<title>Error 500</title>"));
    const HttpAnswer noTitle = httpRequest(url);
    EXPECT_EQ(noTitle.status, 200);
    EXPECT_FALSE(noTitle.body.contains("<title>"));
    const HttpAnswer empty = httpRequest(url);
    EXPECT_EQ(empty.status, 200);
    EXPECT_TRUE(empty.body.isEmpty());
    // The queue is empty, so the fourth request is answered normally.
    EXPECT_TRUE(httpRequest(url).body.contains("<title>ODL"));
    sim.setRefuseConnections(true);
    // Status 0 means no HTTP answer at all while connections are refused.
    EXPECT_EQ(httpRequest(url).status, 0);
    sim.setRefuseConnections(false);
    EXPECT_EQ(httpRequest(url).status, 200);
}

TEST_F(ReportServerSim, ServesTheDocumentTreeReadOnly) {
    // documentsUrl has no scheme, so http: is put in front of it.
    const QString base = QStringLiteral("http:") + sim.documentsUrl();
    const HttpAnswer listing = httpRequest(base + "/2024/10001");
    EXPECT_EQ(listing.status, 200);
    // Listing links are absolute paths under /documentazione.
    EXPECT_TRUE(listing.body.contains("href=\"/documentazione/2024/10001/10001.annotazioni.txt\""));
    const HttpAnswer file = httpRequest(base + "/2024/10001/10001.annotazioni.txt");
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body, QByteArray("nota \xe8"));
    EXPECT_TRUE(file.contentType.contains("windows-1252"));
    EXPECT_EQ(httpRequest(base + "/2024/10001/missing.txt").status, 404);
    // Nothing outside the tree, however the address is written.
    EXPECT_EQ(httpRequest(base + "/../../etc/passwd").status, 404);
    EXPECT_EQ(httpRequest(base + "/2024/%2e%2e/%2e%2e/%2e%2e/etc/passwd").status, 404);
    // Writes are refused with 405, and the file stays unchanged.
    EXPECT_EQ(httpRequest(base + "/2024/10001/10001.annotazioni.txt", "PUT").status, 405);
    EXPECT_EQ(readAll(docs.filePath(QStringLiteral("2024/10001/10001.annotazioni.txt"))),
              QByteArray("nota \xe8"));
}

} // namespace
