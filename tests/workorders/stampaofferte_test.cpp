// The offer print from the offers window: working files in the temporary
// folder, refusals, the PDF opened through the shell, the preview when no PDF
// can be made, and the diagnostic boxes.
#include "app/frmmain.h"
#include "app/windows.h"
#include "db/offertequeries.h"
#include "offertefixture.h"
#include "output/stampaofferte.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/modal.h"
#include "support/outputfakes.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

namespace {

// Each test gets its own copy of the offer template in the reports folder and the offers window
// loaded and shown; the preview and cursor members record what the print asks of them, so tests
// check preview.shown instead of a window on screen.
class StampaOfferteTest : public OfferteTest {
  protected:
    void SetUp() override {
        OfferteTest::SetUp();
        // The print reads the template from the reports folder;
        // AMissingTemplateMakesNoPdfAndShowsNothing removes this copy to make the print fail.
        ASSERT_TRUE(QFile::copy(TestDatabase::sourceFile(QStringLiteral("reports/Offerte.rep")),
                                path("reports/Offerte.rep")));
        w.carica();
        w.show();
    }

    // Focus goes into the code box, the code is typed and focus leaves again, so the window reacts
    // to leaving the box as it does for a user; the tests rely on this to fill the name box and
    // tick the company's orders.
    void chooseCompany(const QString& code) {
        moveFocus(w.txtDescrizioneDitta, w.txtCodiceDitta);
        w.txtCodiceDitta->setText(code);
        moveFocus(w.txtCodiceDitta, w.txtDescrizioneDitta);
    }
    // The row is found by its key; a missing key fails the calling test with the key in the
    // message instead of dereferencing null.
    void tick(const char* key, bool ticked = true) {
        QTreeWidgetItem* row = findListRow(w.lstOfferte, QString::fromLatin1(key));
        ASSERT_NE(row, nullptr) << key;
        setListRowChecked(row, ticked);
    }
    // Folders are listed as well as files, so a folder standing in the PDF's place shows up; the
    // sort makes the comparison independent of directory order.
    QStringList tempFiles() const {
        QStringList files = QDir(path("tmp")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        files.sort();
        return files;
    }
    // A file counts as a PDF only if it opens, starts with "%PDF-" and is over 1000 bytes, so a
    // file that was only begun does not pass.
    static bool isPdf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-" && f.size() > 1000;
    }

    RecordingReportPreview preview;
    RecordingBusyCursor cursor;
    frmCercaOfferte w;
};

// Traced: "  Rossi & Figli S.r.l. - (012)" is trimmed and its first word kept, "Rossi"; "A.B.C.
// SRL" gives "A.B.C.", and without dots "ABC"; "../../etc/x.y z" gives "../../etc/x.y", and
// without dots and slashes "etcxy"; a blank box gives "Offerte".
TEST(NomeFileOfferte, FirstWordWithoutDotsAndSlashes) {
    const struct {
        const char* box;
        const char* name;
    } cases[] = {{"", "Offerte"},
                 {"   ", "Offerte"},
                 {"A.B.C. SRL - (123)", "ABC"},
                 {"  Rossi & Figli S.r.l. - (012)", "Rossi"},
                 {"Sette", "Sette"},
                 {"../../etc/x.y z", "etcxy"}};
    for (const auto& c : cases)
        EXPECT_EQ(nomeFileOfferte(QString::fromUtf8(c.box)), QString::fromUtf8(c.name)) << c.box;
}

TEST_F(StampaOfferteTest, TickedOrdersOfOneCompanyBecomeOnePdfThatIsOpened) {
    // Choosing the company ticks both of its orders, which the next assertion checks before
    // printing.
    chooseCompany(QStringLiteral("005")); // the name box shows "A.B.C. SRL"
    ASSERT_EQ(ticks(w.lstOfferte), (QList<bool>{true, true}));
    w.imgConferma->click();
    const QString pdf = path("tmp/ABC.pdf");
    // The name box "A.B.C. SRL" names both working files "ABC"; the .rep copy stays in the
    // temporary folder next to the PDF.
    EXPECT_EQ(tempFiles(), (QStringList{"ABC.pdf", "ABC.rep"}));
    EXPECT_TRUE(isPdf(pdf));
    EXPECT_EQ(shell.opened, QStringList{pdf});
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(preview.shown.isEmpty());
    // Printing changes no order and leaves the list as it was.
    EXPECT_EQ(rowCount("SELECT * FROM lumo03 WHERE idLumo03 IN (12, 345) AND stato = 'B'"), 2);
    EXPECT_EQ(ticks(w.lstOfferte), (QList<bool>{true, true}));

    // A second print replaces both files.
    QFile::remove(path("reports/Offerte.rep"));
    QFile::copy(TestDatabase::sourceFile(QStringLiteral("reports/Offerte.rep")), path("reports/Offerte.rep"));
    w.imgConferma->click();
    // Each print opens its PDF once, so the second click makes the second opening.
    EXPECT_EQ(shell.opened.size(), 2);
    EXPECT_TRUE(isPdf(pdf));
}

TEST_F(StampaOfferteTest, ABlankNameBoxNamesTheFilesOfferte) {
    tick("K10004");
    w.imgConferma->click();
    EXPECT_EQ(tempFiles(), (QStringList{"Offerte.pdf", "Offerte.rep"}));
    EXPECT_TRUE(isPdf(path("tmp/Offerte.pdf")));
    EXPECT_EQ(shell.opened, QStringList{path("tmp/Offerte.pdf")});
}

// The two orders belong to different companies, so the print stops before any working file is
// written or anything opened.
TEST_F(StampaOfferteTest, OrdersOfTwoCompaniesAreRefused) {
    tick("K00012");
    tick("K00701");
    w.imgConferma->click();
    expectMessages(boxes, {QStringLiteral("Non è possibile stampare offerte relative a ditte diverse.")},
                   QStringLiteral("ATTENZIONE"), MsgIcon::Exclamation);
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_TRUE(shell.opened.isEmpty());
}

// With no row ticked the click shows no box, writes nothing and opens nothing.
TEST_F(StampaOfferteTest, NothingTickedDoesNothing) {
    w.imgConferma->click();
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(preview.shown.isEmpty());
}

TEST_F(StampaOfferteTest, AnEarlierPdfThatCannotBeReplacedIsInUse) {
    // A folder in its place cannot be deleted as a file can.
    ASSERT_TRUE(QDir().mkpath(path("tmp/Offerte.pdf/aperto")));
    tick("K10004");
    w.imgConferma->click();
    expectMessages(boxes,
                   {QStringLiteral("Il file Offerte.pdf è ancora in uso.\r\nChiudere il file e ripetere "
                                   "l'operazione.")},
                   QStringLiteral("VELMARO"), MsgIcon::Critical);
    // Only the folder is left: the .rep copy is not written either when the earlier PDF cannot be
    // removed.
    EXPECT_EQ(tempFiles(), QStringList{QStringLiteral("Offerte.pdf")});
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(StampaOfferteTest, NoProgramForPdfFilesIsReported) {
    // The fake shell reports that the PDF could not be opened; the PDF is still written, and the
    // box names its full path.
    shell.openResult = false;
    tick("K10004");
    w.imgConferma->click();
    expectMessages(boxes,
                   {QStringLiteral("Nessuna applicazione è associata al file ") + path("tmp/Offerte.pdf")},
                   QStringLiteral("VELMARO"), MsgIcon::Critical);
    EXPECT_TRUE(isPdf(path("tmp/Offerte.pdf")));
}

TEST_F(StampaOfferteTest, DiagnosticModeShowsEachStep) {
    // With gDebug "1" every step shows a box with no icon and the default title; the code "5"
    // reaches the same company as "005", so the files are named ABC.
    gDebug = QStringLiteral("1");
    chooseCompany(QStringLiteral("5"));
    w.imgConferma->click();
    // The expected statement comes from sqlStampaOfferte with the two keys of company 5, so the
    // fourth box must carry the exact text the print ran.
    const QString sql = *sqlStampaOfferte({QStringLiteral("00012"), QStringLiteral("00345")});
    expectMessages(boxes,
                   {QStringLiteral("Temp Directory = ") + path("tmp"),
                    QStringLiteral("Temp file .rep = ") + path("tmp/ABC.rep"),
                    QStringLiteral("Temp file .PDF = ") + path("tmp/ABC.pdf"),
                    QStringLiteral("Eseguo Query = ") + sql, QStringLiteral("QUERY OK")},
                   kDefaultMsgTitle, MsgIcon::None);
    EXPECT_EQ(shell.opened, QStringList{path("tmp/ABC.pdf")});
}

TEST_F(StampaOfferteTest, AMissingTemplateMakesNoPdfAndShowsNothing) {
    QFile::remove(path("reports/Offerte.rep"));
    gDebug = QStringLiteral("1");
    tick("K10004");
    w.imgConferma->click();
    // Four diagnostic boxes come before the failure; the fifth carries error number 0 and the path
    // of the template copy in the temporary folder, and no .rep is left there.
    ASSERT_EQ(boxes.shown.size(), 5);
    EXPECT_EQ(boxes.shown.at(4).text,
              QStringLiteral("QUERY NON ANDATA BENE Errore: 0 Template non disponibile: ") +
                  path("tmp/Offerte.rep"));
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(preview.shown.isEmpty());
}

TEST_F(StampaOfferteTest, ARefusedStatementIsReportedWithTheServersNumber) {
    gDebug = QStringLiteral("1");
    tick("K10004");
    // Without the nomiditte table the server refuses the statement with 1146; the table is renamed
    // back right after the click, before any assertion can end the test.
    conn().execute(QStringLiteral("RENAME TABLE nomiditte TO nomiditte_via"));
    w.imgConferma->click();
    conn().execute(QStringLiteral("RENAME TABLE nomiditte_via TO nomiditte"));
    // Five diagnostic boxes, the fifth with the server's number, then a sixth box for the user,
    // also with 1146.
    ASSERT_EQ(boxes.shown.size(), 6);
    EXPECT_TRUE(boxes.shown.at(4).text.startsWith(QStringLiteral("QUERY NON ANDATA BENE Errore: 1146 ")))
        << boxes.shown.at(4).text.toStdString();
    // The orders not read are told, after the diagnostics.
    EXPECT_TRUE(boxes.shown.at(5).text.startsWith(QStringLiteral("Impossibile leggere le offerte: 1146 - ")))
        << boxes.shown.at(5).text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("tmp/Offerte.pdf")));
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(preview.shown.isEmpty());
}

// Orders that cannot be read (a table of the offer held by another
// connection): told once, with no PDF and no preview that would wait again.
TEST_F(StampaOfferteTest, OrdersThatCannotBeReadAreToldAndNotPreviewed) {
    chooseCompany(QStringLiteral("005"));
    {
        // The table stays held only for the braces, so the click runs while another connection
        // holds nomiditte and the hold ends before the assertions.
        TableHeld held(conn(), databaseName(), QStringLiteral("nomiditte"), 1);
        w.imgConferma->click();
    }
    expectMessages(boxes,
                   {QStringLiteral("Impossibile leggere le offerte: il database è occupato da un'altra "
                                   "operazione. Riprovare tra qualche istante.")},
                   QStringLiteral("VELMARO"), MsgIcon::Exclamation);
    EXPECT_FALSE(QFileInfo::exists(path("tmp/ABC.pdf")));
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(preview.shown.isEmpty());
}

// Files may grow no larger than the template copy: the PDF cannot be written
// (even by an administrator), and the failure is a plain write error.
class FileSizeLimit {
  public:
    // SIGXFSZ is ignored so that passing the limit fails the write instead of ending the process;
    // only the soft limit is lowered, the hard one kept, so the destructor can raise it back.
    explicit FileSizeLimit(rlim_t bytes) {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The saved limits go back first and the saved handler after, in the reverse order of the
    // constructor.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    bool set() const { return m_set; }

  private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
    bool m_set = false;
};

TEST_F(StampaOfferteTest, WhenNoPdfCanBeWrittenTheReportIsPreviewed) {
    chooseCompany(QStringLiteral("005"));
    {
        // The limit allows the size of the template plus 256 bytes, so the template copy in tmp
        // fits and the PDF does not.
        FileSizeLimit limit(QFileInfo(path("reports/Offerte.rep")).size() + 256);
        ASSERT_TRUE(limit.set());
        w.imgConferma->click();
    }
    EXPECT_FALSE(QFileInfo::exists(path("tmp/ABC.pdf"))); // no broken file is left behind
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
    ASSERT_EQ(preview.shown.size(), 1);
    const auto& shown = preview.shown.first();
    // The preview is given the tmp copy of the template, not the one in the reports folder.
    EXPECT_EQ(shown.title, QStringLiteral("OFFERTA"));
    EXPECT_EQ(shown.templatePath, path("tmp/ABC.rep"));
    // Both orders, the one without programmer too, with the company and
    // the amounts in the workstation's format.
    for (const char* text :
         {"OFFERTA", "A.B.C. SRL", "Ordine di lavoro N° 12 del 10/02/2025", "Stampa listino", "Sig. Bianchi",
          "Luca Bianchi", "4,50", "250,00", "Ordine di lavoro N° 345", "Export clienti", "110,00"})
        EXPECT_TRUE(shown.text.contains(QString::fromUtf8(text))) << text;
}

// The main window's "Offerte" opens the window through the launcher, each
// time from its opening state.
TEST_F(StampaOfferteTest, TheMainWindowOpensAFreshWindowEachTime) {
    registerWindows();
    frmMain main;
    int openings = 0;
    // Each opening is counted, its opening state checked, then changed and closed with Esci;
    // anything but the offers window is closed with done(0) so the test does not wait on it.
    const auto check = [&openings](QWidget* modal) {
        ++openings;
        auto* offerte = qobject_cast<frmCercaOfferte*>(modal);
        if (!offerte) {
            ADD_FAILURE() << "not the offers window";
            static_cast<QDialog*>(modal)->done(0);
            return;
        }
        EXPECT_EQ(sortedKeys(offerte->lstOfferte), (QStringList{"K00012", "K00345", "K00701", "K10004"}));
        EXPECT_TRUE(offerte->optStatoLumo03[0]->isChecked());
        EXPECT_EQ(offerte->txtCodiceDitta->text(), QString());
        // Changes that the next opening must not see.
        offerte->optStatoLumo03[2]->click();
        offerte->txtCodiceDitta->setText(QStringLiteral("005"));
        offerte->imgEsci->click();
    };
    // A handler is set before each of the two ways in: the "Offerte" label and command image 1 of
    // the main window.
    whenModal(check);
    main.lblOfferte->click();
    whenModal(check);
    main.imgCommand[1]->click();
    // Two openings show that both the label and the command reach the offers window.
    EXPECT_EQ(openings, 2);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace
