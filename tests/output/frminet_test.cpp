// The report-server client against the simulator over HTTP.
#include "common/cp1252.h"
#include "common/session.h"
#include "output/frminet.h"
#include "support/keyinput.h"
#include "support/logfile.h"
#include "support/modal.h"
#include "support/reportserverfixture.h"
#include "support/testfiles.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

namespace {

// Fixture that runs the report-server simulator over a temporary folder, whose doc subfolder holds
// the static pages, and sends the log to a file in the same folder so each test reads only its own
// entries.
class ReportServerClient : public ReportServerTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("doc")));
        startServer(dir.filePath(QStringLiteral("doc")));
        // Every check of log() reads this file, so it must be set before any fetch writes to it.
        gLog.fileName = dir.filePath(QStringLiteral("Velmaro.log"));
        gLog.MaxFileSize = 0;
        // The workstation id is saved for TearDown because the test sets it to PC07, and PC07
        // heads every page line the client writes to the log.
        m_savedIdPc = gIdPc;
        gIdPc = QStringLiteral("PC07");
        // The first value is the transfer time-out and the second the watchdog, as the watchdog
        // test shows; 800 and 3000 keep the failure cases short.
        frmINET::setTimeouts(800, 3000);
    }
    void TearDown() override {
        // Puts back the time-outs, workstation id and log file this fixture changed, so later
        // tests start from the usual settings.
        frmINET::setTimeouts(15000, 30000);
        gIdPc = m_savedIdPc;
        gLog.fileName.clear();
        ReportServerTest::TearDown();
    }
    // Asks for order 10001 of 2024 as HTML, which is why a good page carries the title "ODL 10001
    // / 2024".
    QString orderUrl() const {
        return sim.reportBaseUrl() +
               QStringLiteral("lumo03.rptdesign&__format=html&ANNO=2024&ID_ORDINE=10001");
    }
    // A new window is built for each call, so no state from one request reaches the next.
    static QString fetch(const QString& url) {
        frmINET window;
        return window.getHtmlFromServer(url);
    }
    QStringList log() const { return readLogMessages(gLog.fileName); }

    QTemporaryDir dir;
    QString m_savedIdPc;
};

TEST_F(ReportServerClient, GivesThePageAsTheServerSentIt) {
    const QString page = fetch(orderUrl());
    // The page is compared with the raw HTTP body decoded as CP1252, which shows the client adds
    // nothing and drops nothing.
    EXPECT_EQ(page, fromCp1252(httpRequest(orderUrl()).body));
    EXPECT_TRUE(page.contains(QStringLiteral("<title>ODL 10001 / 2024</title>")));
    // Even a good request leaves exactly one state line in the log.
    EXPECT_EQ(log(), QStringList{QStringLiteral("BIRTSERVER - INETBIRT 12")});
}

// Each byte of the body is one character, so written back in the same code
// page the page keeps the server's bytes.
TEST_F(ReportServerClient, ReadsTheBodyOneCharacterPerByte) {
    // All 128 bytes from 0x80 to 0xff go into the body, so every non-ASCII byte the server can
    // send is covered.
    QByteArray body = "<html><head><title>Pagina</title></head><body>";
    for (int b = 0x80; b <= 0xff; ++b)
        body.append(static_cast<char>(b));
    body.append("</body></html>");
    writeBytes(dir.filePath(QStringLiteral("doc/pagina.html")), body);
    // The documents URL has no scheme of its own, so "http:" is put in front of it here.
    const QString page = fetch(QStringLiteral("http:") + sim.documentsUrl() + QStringLiteral("/pagina.html"));
    // Equal sizes show that no run of bytes was merged into a single multi-byte character.
    EXPECT_EQ(page.size(), body.size());
    EXPECT_EQ(toCp1252(page), body);
}

// Every fault, and a refused connection, must give the literal ERRORE. The stall ends with state
// 11 like the refused connection, and the other faults with state 12.
TEST_F(ReportServerClient, EveryFailureGivesErrore) {
    struct Case {
        rssim::Fault fault;
        const char* state;
        bool pageLogged;
    };
    const Case cases[] = {
        {rssim::Fault::Error500, "INETBIRT 12", true},
        {rssim::Fault::NoTitle, "INETBIRT 12", false},
        {rssim::Fault::EmptyBody, "INETBIRT 12", false},
        {rssim::Fault::Stall, "INETBIRT 11", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The log is removed before each case, so the comparison sees only that case's lines.
        QFile::remove(gLog.fileName);
        sim.failNextRequest(c.fault);
        EXPECT_EQ(fetch(orderUrl()), QStringLiteral("ERRORE"));
        QStringList expected{QStringLiteral("BIRTSERVER - ") + QString::fromLatin1(c.state)};
        // Only the 500 case writes the page to the log, as one line with the PC07 prefix.
        if (c.pageLogged)
            expected << QStringLiteral(
                "PC07 - BIRTSERVER - <html><head><title>error 500</title></head><body><h1>error "
                "500</h1><p>report engine failure</p></body></html>\n");
        EXPECT_EQ(log(), expected);
    }
    QFile::remove(gLog.fileName);
    // Refusing connections is a lasting setting of the simulator, not a one-shot fault, so it runs
    // after the loop.
    sim.setRefuseConnections(true);
    EXPECT_EQ(fetch(orderUrl()), QStringLiteral("ERRORE"));
    EXPECT_EQ(log(), QStringList{QStringLiteral("BIRTSERVER - INETBIRT 11")});
}

// A server that takes the request and never answers is given up by the
// watchdog even when the transfer time-out would wait longer.
TEST_F(ReportServerClient, TheWatchdogCancelsARequestThatRunsTooLong) {
    // A transfer time-out of 60000 against a watchdog of 300 makes the watchdog the one that
    // fires.
    frmINET::setTimeouts(60000, 300);
    sim.failNextRequest(rssim::Fault::Stall);
    EXPECT_EQ(fetch(orderUrl()), QStringLiteral("ERRORE"));
    EXPECT_EQ(log(), QStringList{QStringLiteral("BIRTSERVER - INETBIRT 11")});
    ASSERT_EQ(sim.journal().size(), 1);
    // Status 0 in the journal means the simulator never sent an answer to the single request it
    // received.
    EXPECT_EQ(sim.journal()[0].status, 0);
}

TEST_F(ReportServerClient, TheWaitWindowCannotBeClosedByTheUser) {
    // The stall keeps the wait window open long enough for the modal callback to inspect it.
    sim.failNextRequest(rssim::Fault::Stall);
    bool stayed = false;
    whenModal([&stayed](QWidget* w) {
        EXPECT_EQ(child<QLabel>(w, "lblDisplay")->text(),
                  QStringLiteral("Attendere pubblicazione ordine in corso"));
        // The window must offer no close button, and neither Escape nor close() may hide it.
        EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
        pressKey(w, Qt::Key_Escape);
        w->close();
        stayed = w->isVisible();
    });
    EXPECT_EQ(fetch(orderUrl()), QStringLiteral("ERRORE"));
    EXPECT_TRUE(stayed);
}

// Runs the static title check with no server, so it sets the log file and workstation id itself
// and restores them at the end.
TEST(PageTitleCheck, ATitleThatMentionsAnErrorFails) {
    QTemporaryDir dir;
    gLog.fileName = dir.filePath(QStringLiteral("Velmaro.log"));
    const QString saved = gIdPc;
    gIdPc = QStringLiteral("PC07");
    struct Case {
        const char* page;
        const char* answer;
        bool logged;
    };
    // A title that contains "error" in any case fails and is logged. An empty title passes. A
    // blank page, an empty page, a page with no title or with the tags in reverse order also
    // fails, but is not logged.
    const Case cases[] = {
        {"<html><title>Report</title></html>", "OK", false},
        {"<HTML><TITLE> Server ERROR </TITLE></HTML>", "ERRORE", true},
        {"<title>Errors found</title>", "ERRORE", true},
        {"<title></title>", "OK", false},
        {"   ", "ERRORE", false},
        {"", "ERRORE", false},
        {"<html><body>no title</body></html>", "ERRORE", false},
        {"</title><title>", "ERRORE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        QFile::remove(gLog.fileName);
        EXPECT_EQ(frmINET::verificaTitoloPagina(QString::fromLatin1(c.page)), QString::fromLatin1(c.answer));
        const QStringList lines = readLogMessages(gLog.fileName);
        if (c.logged) {
            // The logged line is the whole page in lower case after the PC07 and BIRTSERVER
            // prefix.
            EXPECT_EQ(lines, QStringList{QStringLiteral("PC07 - BIRTSERVER - ") +
                                         QString::fromLatin1(c.page).toLower()});
        } else {
            EXPECT_TRUE(lines.isEmpty());
        }
    }
    gIdPc = saved;
    gLog.fileName.clear();
}

} // namespace
