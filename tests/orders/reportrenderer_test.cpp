// The report renderer: filling templates from datasets, the template copy,
// PDF and HTML exports and the preview.
#include "common/session.h"
#include "orders/reportrenderer.h"
#include "support/fakes.h"
#include "support/outputfakes.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the whole file, or empty bytes when it cannot be opened.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates any earlier content; a failed open fails the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The database comes from DatabaseTest, and the rows below are inserted once for the whole suite.
class ReportRendererTest : public DatabaseTest<> {
  protected:
    static void SetUpTestSuite() {
        DatabaseTest<>::SetUpTestSuite();
        // The MG description holds < and &, to check HTML escaping; CG holds a letter beyond
        // ASCII.
        conn().execute("INSERT INTO moduli (idProgetto, modulo, descrizione) VALUES "
                       "(1,'MG','Magazzino <& ricambi>'),(1,'CG','Contabilità'),(2,'FE','Fatture')");
        // One order row, id 7, with a date and decimal hours to check how values are formatted.
        conn().execute("INSERT INTO lumo03 (idProgetto, idLumo03, descrizione, dataApertura, "
                       "oreProgrammazionePreviste) VALUES (1, 7, 'Prima', '2024-03-04', 12.50)");
    }

    // Each test points gPathReports and gPathTemp at its own fresh temporary folders.
    void SetUp() override {
        ASSERT_TRUE(reports.isValid());
        ASSERT_TRUE(temp.isValid());
        gPathReports = reports.path();
        gPathTemp = temp.path();
    }

    // Writes a template into the reports folder and returns its full path.
    QString templateFile(const QString& name, const QByteArray& text) {
        const QString path = reports.filePath(name);
        writeFile(path, text);
        return path;
    }

    // Rows of one project's modules, in module order. Project 99 has none, which gives an empty
    // dataset.
    static ReportQuery moduli(qint32 idProgetto) {
        return {"SELECT modulo, descrizione FROM moduli WHERE idProgetto = ? ORDER BY modulo",
                {SqlValue::integer(idProgetto)}};
    }

    FakeHostInfo host;
    QTemporaryDir reports;
    QTemporaryDir temp;
};

TEST_F(ReportRendererTest, FillsHeaderRowsParametersAndEmptySections) {
    // Outside any section, {{modulo}} takes CG, the value in the first row of righe. An inverted
    // section renders once for an empty dataset or a false parameter.
    Report report(templateFile("t.rpt",
                               "{{titolo}}|{{intestazione}}|{{dataStampa}}|{{modulo}}|"
                               "{{#righe}}[{{modulo}}={{descrizione}}]{{/righe}}|{{^vuoto}}nessuno{{/vuoto}}|"
                               "{{#ordine}}{{dataApertura}} {{oreProgrammazionePreviste}}{{/ordine}}|"
                               "{{numero}}{{#flag}}+{{/flag}}{{^spento}}-{{/spento}}"));
    report.setTitle("PROGETTO");
    report.setHeading("A..123 24");
    report.setDataset("righe", moduli(1));
    report.setDataset("vuoto", moduli(99));
    report.setDataset("ordine", {"SELECT * FROM lumo03 WHERE idLumo03 = ?", {SqlValue::integer(7)}});
    report.setParameter("numero", 7);
    report.setParameter("flag", true);
    report.setParameter("spento", false);

    ASSERT_TRUE(report.fill()) << report.lastError().toStdString();
    // The print date comes from the fake host's clock. The description is HTML-escaped, 2024-03-04
    // prints as 04/03/2024 and 12.50 as 12,50.
    EXPECT_EQ(report.html(),
              "PROGETTO|A..123 24|14/12/2026|CG|[CG=Contabilità][MG=Magazzino &lt;&amp; ricambi&gt;]|"
              "nessuno|04/03/2024 12,50|7+-");

    // A dataset given again replaces its query.
    report.setDataset("righe", moduli(2));
    ASSERT_TRUE(report.fill());
    EXPECT_TRUE(report.html().contains("[FE=Fatture]"));
    EXPECT_FALSE(report.html().contains("[CG="));
}

TEST_F(ReportRendererTest, FailuresAreReported) {
    // A missing template makes fill fail with a message.
    Report missing(reports.filePath("nessuno.rpt"));
    EXPECT_FALSE(missing.fill());
    EXPECT_FALSE(missing.lastError().isEmpty());

    // An unclosed section is a template error.
    Report broken(templateFile("rotto.rpt", "{{#righe}}senza fine"));
    broken.setDataset("righe", moduli(1));
    EXPECT_FALSE(broken.fill());
    EXPECT_FALSE(broken.lastError().isEmpty());

    Report badQuery(templateFile("ok.rpt", "{{#righe}}x{{/righe}}"));
    // A failing query is reported as the dataset name followed by ": " and the error.
    badQuery.setDataset("righe", {"SELECT * FROM tabella_che_non_esiste", {}});
    EXPECT_FALSE(badQuery.fill());
    EXPECT_TRUE(badQuery.lastError().startsWith("righe: ")) << badQuery.lastError().toStdString();

    // Preview and PDF export of a report that cannot fill must show nothing and write no file.
    RecordingReportPreview preview;
    EXPECT_FALSE(missing.preview());
    EXPECT_FALSE(missing.exportPdf(temp.filePath("x.pdf")));
    EXPECT_TRUE(preview.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(temp.filePath("x.pdf")));
}

TEST_F(ReportRendererTest, CopyRitualReplacesTheEarlierCopy) {
    templateFile("progetto.rpt", "nuovo");
    writeFile(temp.filePath("progetto.rpt"), "vecchio");
    // The template is copied from the reports folder into temp, overwriting the older copy there.
    const QString copy = copyReportTemplate("progetto.rpt");
    EXPECT_EQ(copy, QDir(temp.path()).filePath("progetto.rpt"));
    EXPECT_EQ(readFile(copy), "nuovo");

    // Without its template the earlier copy is gone all the same: nothing renders.
    QFile::remove(reports.filePath("progetto.rpt"));
    // With no template, the same temp path still comes back, but the old copy is removed, so it
    // can no longer render.
    EXPECT_EQ(copyReportTemplate("progetto.rpt"), copy);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(Report(copy).fill());
}

TEST_F(ReportRendererTest, PdfExportHeadless) {
    Report report(templateFile("m.rpt",
                               "<html><body><h1>{{titolo}}</h1>"
                               "{{#righe}}<p>{{modulo}} {{descrizione}}</p>{{/righe}}</body></html>"));
    report.setTitle("MODULI");
    report.setDataset("righe", moduli(1));
    const QString pdf = temp.filePath("moduli.pdf");
    // The export fills the report itself; the check only looks for a PDF header and a page object.
    ASSERT_TRUE(report.exportPdf(pdf)) << report.lastError().toStdString();
    const QByteArray bytes = readFile(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.contains("/Type /Page"));

    // A folder that does not exist: reported, nothing written.
    const QString nowhere = temp.filePath("manca/moduli.pdf");
    EXPECT_FALSE(report.exportPdf(nowhere));
    // The error message begins with the path that could not be written.
    EXPECT_TRUE(report.lastError().startsWith(nowhere));
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST_F(ReportRendererTest, HtmlExportWritesTheFilledPage) {
    Report report(templateFile("p.rep", "<p>{{numero}}</p>{{#conNote}}MARCA_NOTE{{/conNote}}"));
    report.setParameter("numero", "100\r\n01\r"); // one LF per line end
    report.setParameter("conNote", true);
    const QString page = temp.filePath("100010.html");
    // exportHtml fills the report itself, with no earlier call to fill.
    ASSERT_TRUE(report.exportHtml(page));
    EXPECT_EQ(readFile(page), "<p>100\n01\n</p>MARCA_NOTE");

    EXPECT_FALSE(report.exportHtml(temp.filePath("manca/pagina.html")));
    EXPECT_FALSE(report.lastError().isEmpty());
}

TEST_F(ReportRendererTest, PreviewShowsTheLaidOutTextUnderItsTitle) {
    // The preview must get the title, the template path, and the text with its tags removed, one
    // line per paragraph and not escaped.
    RecordingReportPreview preview;
    const QString path =
        templateFile("m.rpt", "<p>{{intestazione}}</p>{{#righe}}<p>{{descrizione}}</p>{{/righe}}");
    Report report(path);
    report.setTitle("ATTIVITA");
    report.setHeading("Intestazione");
    report.setDataset("righe", moduli(1));
    ASSERT_TRUE(report.preview());
    ASSERT_EQ(preview.shown.size(), 1);
    EXPECT_EQ(preview.shown[0].title, "ATTIVITA");
    EXPECT_EQ(preview.shown[0].templatePath, path);
    EXPECT_EQ(preview.shown[0].text, "Intestazione\nContabilità\nMagazzino <& ricambi>");
}

} // namespace
