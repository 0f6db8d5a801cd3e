// Publishing a work order of the demo company against the report-server
// simulator: folder, first annotation, documentation, page and log.
#include "app/windows.h"
#include "common/cp1252.h"
#include "orders/documentiordine.h"
#include "orders/ordersfixture.h"
#include "output/frminet.h"
#include "support/recordinglauncher.h"
#include "support/reportserverfixture.h"
#include "support/testfiles.h"
#include "workorders/pubblicazioneordine.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The message shown for each failed publication; the tests expect it once per failing call, with
// the title VELMARO and an exclamation icon.
const QString kFailed = QStringLiteral("Errori in fase di pubblicazione dell'ordine di lavoro.");
// The window script that is put in front of "</head>"; the expected pages below are built by
// inserting it the same way.
const QString kScript = QStringLiteral("<script language=\"JavaScript\">"
                                       "window.moveTo((screen.Width - 800) / 2,(screen.Height - 600) / 2);"
                                       "window.resizeTo(800,600);</script>");

class Publication : public OrdersTestOn<ReportServerTest> {
  protected:
    // Serves the doc folder from the simulator and points gUrlServerBirt at it. The short timeouts
    // let the Stall fault fail quickly. The stale tmp copy of lumo03.rep checks that publishing
    // overwrites it with the model.
    void SetUp() override {
        OrdersTestOn<ReportServerTest>::SetUp();
        startServer(path("doc"));
        registerWindows();
        gUrlServerBirt = sim.reportBaseUrl();
        frmINET::setTimeouts(800, 3000);
        writeBytes(path("reports/lumo03.rep"), "modello");
        writeBytes(path("reports/lumo03HTML.rep"), "modello html");
        writeBytes(path("tmp/lumo03.rep"), "copia vecchia");
    }
    void TearDown() override {
        // The timeouts are set through a static call, so they are put back for the tests that
        // follow.
        frmINET::setTimeouts(15000, 30000);
        OrdersTestOn<ReportServerTest>::TearDown();
    }

    // The order's folder is doc/<year>/<order>, here doc/2024/10001, and its page is named after
    // the order.
    QString folder() const { return path("doc/2024/10001"); }
    QString page() const { return folder() + "/10001.html"; }
    // The page as the server gives it, with the window script.
    QByteArray servedPage() const {
        // Fetches the order's page from the simulator and decodes it from cp1252. It then inserts
        // the script before every exact "</head>" and encodes it again, which yields the bytes a
        // publication should write.
        QString p = fromCp1252(
            httpRequest(indirizzoPaginaOrdine(QStringLiteral("10001"), QStringLiteral("2024"))).body);
        p.replace(QStringLiteral("</head>"), kScript + QStringLiteral("</head>"));
        return toCp1252(p);
    }
    // Always publishes order 10001 of 2024. With noOpen left true the page is not opened; passing
    // false makes the shell open it.
    bool publish(const QString& note, const QString& documentation, bool noOpen = true) {
        return pubblicaOrdineLavoro(noOpen, QStringLiteral("10001"), QStringLiteral("2024"), note,
                                    documentation);
    }
    // Keeps only the "HTML DA BIRT" and "HTML CREATO" lines of the log.
    QStringList publicationLog() const { return logLines().filter(QStringLiteral(" - HTML ")); }
};

TEST_F(Publication, TheFirstPublicationFillsTheFolder) {
    ASSERT_TRUE(publish(QStringLiteral("  Ordinare per scaffale.  "),
                        QStringLiteral("  Menu: Magazzino\r\nStampe  ")));
    // The note is trimmed and framed by 30 dashes, with an author line and a date line, each line
    // ending in CRLF.
    EXPECT_EQ(readAll(folder() + "/10001.annotazioni.txt"),
              QByteArray(30, '-') +
                  "\r\n***\r\nAutore    : Luca Bianchi PC99\r\nData      : 14/12/2026 14:05\r\n"
                  "***\r\n\r\nOrdinare per scaffale.\r\n\r\n" +
                  QByteArray(30, '-') + "\r\n");
    EXPECT_EQ(readAll(folder() + "/10001.documentazione.txt"), QByteArray("Menu: Magazzino\r\nStampe"));
    // The trimmed documentation is also left in tmp, and the report models replace the stale copy
    // there.
    EXPECT_EQ(readAll(path("tmp/10001.documentazione.txt")), QByteArray("Menu: Magazzino\r\nStampe"));
    EXPECT_EQ(readAll(path("tmp/lumo03.rep")), QByteArray("modello"));
    EXPECT_EQ(readAll(path("tmp/lumo03HTML.rep")), QByteArray("modello html"));

    const QByteArray expected = servedPage();
    EXPECT_EQ(readAll(page()), expected);
    EXPECT_EQ(QString::fromLatin1(readAll(page())).count(kScript), 1);
    const QString size = QString::number(expected.size());
    // Both log lines carry the size of the page as written, script included.
    EXPECT_EQ(publicationLog(), (QStringList{"PC99 - BIRTSERVER - HTML DA BIRT " + size + " BYTES",
                                             "PC99 - BIRTSERVER - HTML CREATO " + size + " BYTES"}));
    EXPECT_TRUE(logLines().contains(QStringLiteral("BIRTSERVER - INETBIRT 12")));
    ASSERT_EQ(sim.journal().size(), 2);
    // The first request runs lumo03.rptdesign as html, with the year and the order as parameters.
    EXPECT_EQ(sim.journal()[0].target,
              QStringLiteral("/run?__report=lumo03.rptdesign&__format=html&ANNO=2024&ID_ORDINE=10001"));
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(Publication, APublicationAgainKeepsTheAnnotationsAndOpensThePageWhenAsked) {
    ASSERT_TRUE(publish(QStringLiteral("prima nota"), QStringLiteral("prima documentazione")));
    const QByteArray annotations = readAll(folder() + "/10001.annotazioni.txt");
    // A later note does not touch the annotation file. Blank documentation keeps the previous
    // text, while non-blank text replaces it.
    ASSERT_TRUE(publish(QStringLiteral("altra nota"), QStringLiteral("   ")));
    EXPECT_EQ(readAll(folder() + "/10001.annotazioni.txt"), annotations);
    EXPECT_EQ(readAll(folder() + "/10001.documentazione.txt"), QByteArray("prima documentazione"));
    ASSERT_TRUE(publish(QString(), QStringLiteral("seconda"), false));
    EXPECT_EQ(readAll(folder() + "/10001.documentazione.txt"), QByteArray("seconda"));
    // Only the publication with noOpen false opens the page, once.
    EXPECT_EQ(shell.opened, QStringList{page()});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(Publication, AFailingServerKeepsThePagePublishedBefore) {
    // The folder must exist so that the old page can be written before each attempt.
    QDir().mkpath(folder());
    const rssim::Fault faults[] = {rssim::Fault::Error500, rssim::Fault::NoTitle, rssim::Fault::EmptyBody,
                                   rssim::Fault::Stall};
    // Each fault and then refused connections are tried in turn. That gives five failures, hence
    // five messages, the old page kept every time and no log lines.
    for (const rssim::Fault fault : faults) {
        writeBytes(page(), "<html>vecchia</html>");
        sim.failNextRequest(fault);
        EXPECT_FALSE(publish(QString(), QString(), false));
        EXPECT_EQ(readAll(page()), QByteArray("<html>vecchia</html>"));
    }
    sim.setRefuseConnections(true);
    EXPECT_FALSE(publish(QString(), QString(), false));
    EXPECT_EQ(readAll(page()), QByteArray("<html>vecchia</html>"));
    expectMessages(boxes, QStringList(5, kFailed), QStringLiteral("VELMARO"), MsgIcon::Exclamation);
    EXPECT_TRUE(publicationLog().isEmpty());
    EXPECT_TRUE(shell.opened.isEmpty());
}

// Only a four-digit year and a whole number of five digits or more reach
// the server; nothing else is created or asked for, and nothing is said.
TEST_F(Publication, BadInputPublishesNothing) {
    // Pairs of year and order: a two-digit year, a date, a four-digit order, a path in the order,
    // an empty order, and a letter O in the year.
    const char* const cases[][2] = {
        {"24", "10001"}, {"2024-03-04", "10001"}, {"2024", "9999"}, {"2024", "10001/../../x"},
        {"2024", ""},    {"2O24", "10001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c[0]) + " " + c[1]);
        EXPECT_FALSE(pubblicaOrdineLavoro(false, QString::fromLatin1(c[1]), QString::fromLatin1(c[0]),
                                          QStringLiteral("nota"), QStringLiteral("documentazione")));
    }
    // With the documentation root pointing to a folder that does not exist, the publication fails
    // without creating that folder.
    gPathDocumentazione = path("missing");
    EXPECT_FALSE(publish(QStringLiteral("nota"), QStringLiteral("documentazione"), false));
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
    EXPECT_TRUE(QDir(path("doc")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(sim.journal().isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(QDir(path("tmp")).entryList({"*.documentazione.txt"}, QDir::Files).isEmpty());
}

TEST_F(Publication, APageThatCannotBeWrittenIsAFailure) {
    // A directory in place of the page makes the write fail after the fetch. Only the "HTML DA
    // BIRT" line is logged, and one message is shown.
    ASSERT_TRUE(QDir().mkpath(page()));
    EXPECT_FALSE(publish(QString(), QString(), false));
    expectMessages(boxes, {kFailed}, QStringLiteral("VELMARO"), MsgIcon::Exclamation);
    EXPECT_TRUE(QFileInfo(page()).isDir());
    EXPECT_EQ(publicationLog().size(), 1);
    EXPECT_TRUE(publicationLog().value(0).contains(QStringLiteral("HTML DA BIRT")));
    EXPECT_TRUE(shell.opened.isEmpty());
}

class PageScript : public OrdersTest {
  protected:
    // Publishes through a canned result for frmINET.getHtmlFromServer instead of a server. The
    // launcher records the URL asked for, and the folder is created beforehand.
    bool publishPage(const QString& served) {
        launcher.results.insert(QStringLiteral("frmINET.getHtmlFromServer"), {true, served});
        QDir().mkpath(path("doc/2024/10001"));
        return pubblicaHtmlBirtLumo03(path("doc/2024/10001"), QStringLiteral("10001"),
                                      QStringLiteral("2024"));
    }
    RecordingLauncher launcher;
};

TEST_F(PageScript, GoesInFrontOfEveryEndOfHeadExactlyAsWritten) {
    gUrlServerBirt = QStringLiteral("http://host/run?__report=");
    // Only lowercase "</head>" gets the script, each occurrence does, and "</HEAD>" is left as is.
    // The "è" is written in cp1252.
    ASSERT_TRUE(publishPage(QStringLiteral("<head></head><p>è</p><head></head></HEAD>")));
    EXPECT_EQ(launcher.opened[0].arguments,
              QVariantList{QStringLiteral(
                  "http://host/run?__report=lumo03.rptdesign&__format=html&ANNO=2024&ID_ORDINE=10001")});
    const QString written = QStringLiteral("<head>") + kScript + QStringLiteral("</head><p>è</p><head>") +
                            kScript + QStringLiteral("</head></HEAD>");
    EXPECT_EQ(readAll(path("doc/2024/10001/10001.html")), toCp1252(written));
    const QString size = QString::number(written.size());
    EXPECT_EQ(logLines(), (QStringList{"PC99 - BIRTSERVER - HTML DA BIRT " + size + " BYTES",
                                       "PC99 - BIRTSERVER - HTML CREATO " + size + " BYTES"}));
    // A page without "</head>" is written unchanged. "ERRORE" and an empty page each fail with one
    // message.
    ASSERT_TRUE(publishPage(QStringLiteral("<html>senza testa</html>")));
    EXPECT_EQ(readAll(path("doc/2024/10001/10001.html")), QByteArray("<html>senza testa</html>"));
    EXPECT_FALSE(publishPage(QStringLiteral("ERRORE")));
    EXPECT_FALSE(publishPage(QString()));
    EXPECT_EQ(boxes.texts(), QStringList(2, kFailed));
}

} // namespace
