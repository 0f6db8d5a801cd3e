// The work-order sheet and the rendering of an order's page and PDF into its
// folder, on the demo company with small templates that show what they are
// handed.
#include "orders/ordersfixture.h"
#include "output/modelabreports.h"
#include "output/stampalumo03.h"
#include "support/dbfaults.h"
#include "support/outputfakes.h"
#include "support/testdatabase.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// 30 dashes, the rule that opens and closes each annotations block.
const QByteArray kRule(30, '-');

// Order 10001 of project 2401, opened on 4 March 2024, as the panel holds it.
OrdineDaStampare ordine10001(const QString& note, const QString& documentazione) {
    // Project 2401, order key L10001 and a six-digit opening date, followed by the panel's note
    // and documentation texts in that order.
    return {QStringLiteral("2401"), QStringLiteral("L10001"), QStringLiteral("040324"), note, documentazione};
}

// The fixture's templates replace the demo's: a page template with markers where the links go, a
// PDF template printing the order, its descriptions and both texts in brackets, and a sheet
// template. The page and PDF are made by executeStampaLumo03ReportManager, the sheet by
// executeStampaLumo03.
class WorkOrderRendering : public OrdersTestOn<DatabaseTest<true>> {
  protected:
    void SetUp() override {
        OrdersTestOn<DatabaseTest<true>>::SetUp();
        // The markers inside the conAnnotazioni and conDocumentazione sections are replaced by
        // links to the order's text files, as expectedPage shows.
        writeBytes(
            path("reports/lumo03HTML.rep"),
            "<html><head><title>ODL {{ordine}}</title></head><body>"
            "{{#lumo03}}<p>{{descrizione}}</p>{{/lumo03}}{{^lumo03}}<p>nessuno</p>{{/lumo03}}"
            "{{#conAnnotazioni}}<p>ANNOTAZIONI_POSIZIONE_ANNOTAZIONI</p>{{/conAnnotazioni}}"
            "{{#conDocumentazione}}<p>DOCUMENTAZIONE_POSIZIONE_DOCUMENTAZIONE</p>{{/conDocumentazione}}"
            "</body></html>");
        writeBytes(path("reports/lumo03.rep"),
                   "<p>{{ordine}} {{#lumo03}}{{descrizione}}{{/lumo03}}</p>"
                   "<p>A[{{testoAnnotazioni}}]</p><p>D[{{testoDocumentazione}}]</p>");
        writeBytes(path("reports/lumo_03.rpt"), "<p>{{titolo}}|{{#lumo03}}{{idLumo03}} {{descrizione}} "
                                                "{{nomeProgrammatore}}{{/lumo03}}</p>");
    }

    // The order's folder in the document tree, under the year of its opening date.
    QString folder() const { return path("doc/2024/10001"); }
    QString page() const { return folder() + "/10001.html"; }
    // The page of order 10001 as the small template makes it, with the links
    // the flags bring.
    static QByteArray expectedPage(bool annotazioni, bool documentazione) {
        QByteArray page = "<html><head><title>ODL 10001</title></head><body>"
                          "<p>Stampa delle giacenze per ubicazione</p>";
        if (annotazioni)
            page += "<p><a href=\"./10001.annotazioni.txt\">Annotazioni interne ODL</a></p>";
        if (documentazione)
            page += "<p><a href=\"./10001.documentazione.txt\">Documentazione ODL</a></p>";
        return page + "</body></html>";
    }
    // The annotations file as written: a rule, an author and time header between asterisk lines,
    // the trimmed text and a closing rule, all with CRLF line ends.
    static QByteArray block(const QByteArray& text) {
        return kRule +
               "\r\n***\r\nAutore    : Luca Bianchi PC99\r\nData      : 14/12/2026 14:05\r\n***\r\n\r\n" +
               text + "\r\n\r\n" + kRule + "\r\n";
    }
    // Hidden entries are included and sorted by name, so any stray file shows up in the
    // comparison.
    QStringList entries(const char* relative) const {
        return QDir(path(relative))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    // Records every preview instead of showing it.
    RecordingReportPreview preview;
    // Records whether the busy cursor is still set.
    RecordingBusyCursor cursor;
};

TEST_F(WorkOrderRendering, TheFirstRenderingFillsTheOrderFolder) {
    // true gives no preview, as the checks below expect, and the padded note and documentation
    // show the trimming.
    executeStampaLumo03ReportManager(ordine10001("  Prima nota  ", "  Menu: Magazzino\r\nStampe  "), true);

    // The trimmed note sits inside its block.
    EXPECT_EQ(readAll(folder() + "/10001.annotazioni.txt"), block("Prima nota"));
    // The documentation file holds the trimmed text alone, with its CRLF kept.
    EXPECT_EQ(readAll(folder() + "/10001.documentazione.txt"), QByteArray("Menu: Magazzino\r\nStampe"));
    EXPECT_EQ(readAll(page()), expectedPage(true, true));
    EXPECT_TRUE(readAll(folder() + "/10001.pdf").startsWith("%PDF"));
    // Exactly these four files and nothing else.
    EXPECT_EQ(entries("doc/2024/10001"),
              (QStringList{"10001.annotazioni.txt", "10001.documentazione.txt", "10001.html", "10001.pdf"}));
    // The outputs and template copies stay in the temporary folder.
    EXPECT_EQ(readAll(path("tmp/100010.html")), expectedPage(true, true));
    EXPECT_EQ(readAll(path("tmp/10001.pdf")), readAll(folder() + "/10001.pdf"));
    EXPECT_EQ(readAll(path("tmp/10001.documentazione.txt")), QByteArray("Menu: Magazzino\r\nStampe"));
    EXPECT_EQ(readAll(path("tmp/lumo03.rep")), readAll(path("reports/lumo03.rep")));
    EXPECT_EQ(readAll(path("tmp/lumo03HTML.rep")), readAll(path("reports/lumo03HTML.rep")));
    EXPECT_TRUE(preview.shown.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The files found are kept and read; the page and the PDF are made afresh.
TEST_F(WorkOrderRendering, ASecondRenderingKeepsTheFilesAndRemakesPageAndPdf) {
    executeStampaLumo03ReportManager(ordine10001("Prima nota", "Menu: Magazzino\r\nStampe"), true);
    // The junk written into the page and PDF shows whether they are rewritten.
    writeBytes(page(), "vecchia");
    writeBytes(folder() + "/10001.pdf", "vecchio");

    // An empty note and a different documentation text, both overridden by the files already
    // stored.
    executeStampaLumo03ReportManager(ordine10001("", "Altro testo"), false);

    EXPECT_EQ(readAll(folder() + "/10001.annotazioni.txt"), block("Prima nota"));
    EXPECT_EQ(readAll(folder() + "/10001.documentazione.txt"), QByteArray("Menu: Magazzino\r\nStampe"));
    EXPECT_EQ(readAll(page()), expectedPage(true, true));
    EXPECT_TRUE(readAll(folder() + "/10001.pdf").startsWith("%PDF"));
    // false shows the PDF preview once.
    ASSERT_EQ(preview.shown.size(), 1);
    EXPECT_EQ(preview.shown[0].title, "LUMO03");
    EXPECT_EQ(preview.shown[0].templatePath, path("tmp/lumo03.rep"));
    // The preview text is the PDF template filled from the folder's files, with the block's rules
    // and CRLFs coming out as single spaces.
    EXPECT_EQ(preview.shown[0].text.toStdString(),
              ("10001 Stampa delle giacenze per ubicazione\nA[" + QString(kRule) +
               " *** Autore : Luca Bianchi PC99 Data : 14/12/2026 14:05 *** Prima nota " + QString(kRule) +
               " ]\nD[Menu: Magazzino Stampe]")
                  .toStdString());
}

// Without a four-digit year (or with the root missing) nothing reaches the
// document tree; the outputs are still made, with the panel's texts.
TEST_F(WorkOrderRendering, WithoutAFolderOnlyTheTemporaryOutputsAreMade) {
    struct Case {
        const char* name;
        QString apertura;
        bool rootMissing;
    };
    for (const Case& c : {Case{"empty date", "", false}, Case{"short date", "0403", false},
                          Case{"missing root", "040324", true}}) {
        SCOPED_TRACE(c.name);
        // Each case sets the document root, and a missing root must not be created.
        gPathDocumentazione = path(c.rootMissing ? "missing" : "doc");
        // These are removed so that each case has to produce its outputs again.
        for (const char* file : {"tmp/100010.html", "tmp/10001.pdf"})
            QFile::remove(path(file));
        preview.shown.clear();
        OrdineDaStampare o = ordine10001("Nota del pannello", "Testo del pannello");
        o.dataApertura = c.apertura;

        executeStampaLumo03ReportManager(o, false);

        EXPECT_TRUE(entries("doc").isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path("missing")));
        // No links, since no text files were written.
        EXPECT_EQ(readAll(path("tmp/100010.html")), expectedPage(false, false));
        EXPECT_TRUE(readAll(path("tmp/10001.pdf")).startsWith("%PDF"));
        ASSERT_EQ(preview.shown.size(), 1);
        // The panel's texts go straight into the PDF.
        EXPECT_EQ(preview.shown[0].text,
                  "10001 Stampa delle giacenze per ubicazione\nA[Nota del pannello]\nD[Testo del pannello]");
    }
}

TEST_F(WorkOrderRendering, AFailedPageExportStillGivesThePdf) {
    // Without the page template the page export fails.
    QFile::remove(path("reports/lumo03HTML.rep"));

    executeStampaLumo03ReportManager(ordine10001("Prima nota", QString()), true);

    EXPECT_FALSE(QFileInfo::exists(page()));
    EXPECT_FALSE(QFileInfo::exists(path("tmp/100010.html")));
    // The PDF and the annotations are still written.
    EXPECT_TRUE(readAll(folder() + "/10001.pdf").startsWith("%PDF"));
    EXPECT_EQ(readAll(folder() + "/10001.annotazioni.txt"), block("Prima nota"));
    // An empty documentation text writes no file.
    EXPECT_FALSE(QFileInfo::exists(folder() + "/10001.documentazione.txt"));
}

// No project, a new order or one the back office only proposed: nothing at
// all, neither in the folders nor on the screen.
TEST_F(WorkOrderRendering, OnlyAStoredOrderOfAProjectIsRenderedOrPrinted) {
    // A project 0, an empty project, an empty key and a key starting with R are all turned away.
    for (const auto& [progetto, chiave] : {std::pair{"0", "L10001"}, std::pair{"", "L10001"},
                                           std::pair{"2401", ""}, std::pair{"2401", "R10001"}}) {
        SCOPED_TRACE(std::string(progetto) + "/" + chiave);
        OrdineDaStampare o = ordine10001("Nota", "Testo");
        o.idProgetto = QString::fromLatin1(progetto);
        o.chiaveOrdine = QString::fromLatin1(chiave);
        executeStampaLumo03ReportManager(o, false);
        // Both the rendering and the sheet are tried for each case.
        executeStampaLumo03(o);
    }
    EXPECT_TRUE(entries("doc").isEmpty());
    EXPECT_TRUE(entries("tmp").isEmpty());
    EXPECT_TRUE(preview.shown.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
    // Not even the log is written.
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(WorkOrderRendering, TheSheetShowsTheStoredOrder) {
    // The panel's texts are ignored, because the sheet reads the stored order.
    executeStampaLumo03(ordine10001("non letta", "non letto"));

    ASSERT_EQ(preview.shown.size(), 1);
    EXPECT_EQ(preview.shown[0].title, "LUMO03");
    // The sheet template is copied to the temporary folder first.
    EXPECT_EQ(preview.shown[0].templatePath, path("tmp/lumo_03.rpt"));
    EXPECT_EQ(preview.shown[0].text, "LUMO03|10001 Stampa delle giacenze per ubicazione Luca Bianchi");
    const QString copy = path("tmp/lumo_03.rpt");
    // The old copy is deleted, the template is copied and then the report is set up.
    EXPECT_EQ(logLines(),
              (QStringList{"PC99 - Inizio STAMPA", "PC99 - STAMPA - Cancellazione di " + copy,
                           "PC99 - STAMPA - Copia di " + path("reports/lumo_03.rpt") + " in " + copy,
                           "PC99 - STAMPA - Inizio impostazioni CrystalReport", "PC99 - STAMPA - Fine"}));
    // The busy cursor is reset when the print ends.
    EXPECT_FALSE(cursor.busy);
    EXPECT_TRUE(entries("doc").isEmpty()); // the print writes no folder
}

TEST_F(WorkOrderRendering, TheSheetOfAnOrderNotStoredIsRefused) {
    // L99999 is not stored.
    executeStampaLumo03({QStringLiteral("2401"), QStringLiteral("L99999"), QStringLiteral("040324"), {}, {}});

    expectMessages(boxes, {"Impossibile accedere informazioni Ordine selezionato"}, "ERRORE",
                   MsgIcon::Exclamation);
    EXPECT_TRUE(preview.shown.isEmpty());
    // Only the start line is logged, because the refusal comes before the copy.
    EXPECT_EQ(logLines(), QStringList{"PC99 - Inizio STAMPA"});
}

// The order or its rows that cannot be read (a table of the sheet held by
// another connection): told once as a read, and no sheet, page or PDF is made
// without them. The sheet reads the order itself first: not read is no
// "order not found".
TEST_F(WorkOrderRendering, RowsThatCannotBeReadAreToldAndMakeNothing) {
    // The wording for a read that failed, which differs from the not-found message and is titled
    // VELMARO instead of ERRORE.
    const QStringList detto{"Impossibile leggere l'ordine 10001: il database è occupato da un'altra "
                            "operazione. Riprovare tra qualche istante."};
    for (const char* tabella : {"nomiutenti", "lumo03"}) {
        SCOPED_TRACE(tabella);
        boxes.shown.clear();
        {
            // The table stays held until the end of this block, so only the call inside it meets
            // the held table.
            TableHeld held(conn(), databaseName(), tabella, 1);
            executeStampaLumo03(ordine10001("", ""));
        }
        // The read failure is reported once.
        expectMessages(boxes, detto, "VELMARO", MsgIcon::Exclamation);
        EXPECT_TRUE(preview.shown.isEmpty());

        boxes.shown.clear();
        {
            TableHeld held(conn(), databaseName(), tabella, 1);
            executeStampaLumo03ReportManager(ordine10001("Prima nota", ""), false);
        }
        expectMessages(boxes, detto, "VELMARO", MsgIcon::Exclamation);
        EXPECT_TRUE(preview.shown.isEmpty());
        // No page or PDF exists, either in the folder or in the temporary folder.
        for (const QString& file :
             {page(), folder() + "/10001.pdf", path("tmp/100010.html"), path("tmp/10001.pdf")})
            EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    }
}

TEST_F(WorkOrderRendering, TheNoteFormulaTellsWhetherTheOrderHasANote) {
    // A note of only blanks, to check that it counts as no note.
    conn().execute("UPDATE lumo03 SET note='   ' WHERE idLumo03=10003");
    struct Case {
        qint32 progetto, ordine;
        const char* expected;
    };
    // A negative project or order gives no formula at all, and an order that is not stored gives
    // NULL. Otherwise the formula tells whether the note has any non-blank text.
    for (const Case& c :
         {Case{-1, 10001, ""}, Case{2401, -1, ""}, Case{2401, 99999, "NULL"},
          Case{2401, 10001, "hasNoteLumo03=True"}, Case{2404, 10001, "hasNoteLumo03=True"},
          Case{2401, 10002, "hasNoteLumo03=False"}, Case{2404, 10003, "hasNoteLumo03=False"}}) {
        SCOPED_TRACE(std::to_string(c.progetto) + "/" + std::to_string(c.ordine));
        EXPECT_EQ(getFormulaNoteLumo03(c.progetto, c.ordine), QString::fromLatin1(c.expected));
    }
    // A read that fails is no order without a note, nor no order at all.
    TableHeld held(conn(), databaseName(), "lumo03", 1);
    // A held table makes the read fail with an exception rather than with one of the results
    // above.
    EXPECT_THROW(getFormulaNoteLumo03(2401, 10001), VelmaroError);
}

} // namespace
