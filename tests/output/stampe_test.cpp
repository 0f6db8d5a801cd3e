// The project and activity sheets on the demo company, seen through the
// preview seam.
#include "app/windows.h"
#include "common/session.h"
#include "forms/windowlauncher.h"
#include "orders/reportrenderer.h"
#include "output/stampe.h"
#include "support/dbfaults.h"
#include "support/fakes.h"
#include "support/logfile.h"
#include "support/outputfakes.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Truncate makes a shorter template fully replace a longer one. SecondPrintTakesTheTemplateAfresh
// depends on this when it rewrites the activity template between two prints.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Each test gets fresh reports, temp and log folders, and the print globals point at them. The
// sheets read their templates from reports, copy them into temp, and log under workstation PC07,
// which the expected rows and log lines carry.
class StampeTest : public DatabaseTest<true> {
  protected:
    void SetUp() override {
        // All three temporary folders must exist before the globals point at them; otherwise the
        // prints would read and write somewhere else.
        ASSERT_TRUE(reports.isValid() && temp.isValid() && logDir.isValid());
        gPathReports = reports.path();
        gPathTemp = temp.path();
        // The workstation id fills idUtente in the refilled report tables and begins each log
        // line. That is why the tests count rows with idUtente='PC07'.
        gIdPc = "PC07";
        gLog.fileName = logDir.filePath("Velmaro.log");
        // Small templates that show what each print hands them.
        writeFile(
            reports.filePath(kTemplateProgetto),
            "<p>[{{intestazione}}] "
            "{{descrizioneProgetto}}</p>{{#progetto}}<p>P{{idAttivita}}</p>{{/progetto}}"
            "{{#attivita}}<p>A{{idAttivita}} {{descrizioneAttivita}}</p>{{/attivita}}"
            "{{#ordini}}<p>O{{idLumo03}}</p>{{/ordini}}{{#progModuli}}<p>M{{modulo}}</p>{{/progModuli}}");
        // The activity template prints project/activity, description and user for each row, and
        // "nessuna" when the attivita section is empty. So a sheet filled with no rows would still
        // produce text, not an empty preview.
        writeFile(reports.filePath(kTemplateAttivita), "{{#attivita}}<p>{{idProgetto}}/{{idAttivita}} "
                                                       "{{descrizioneAttivita}} {{idUtente}}</p>{{/attivita}}"
                                                       "{{^attivita}}<p>nessuna</p>{{/attivita}}");
    }
    // The log folder goes away with the fixture, so the log name is cleared rather than left
    // pointing at a deleted folder.
    void TearDown() override { gLog.fileName.clear(); }

    // preview.shown collects every sheet shown, with its title, template path and rendered text.
    // cursor.busy and cursor.shownCount tell whether the busy cursor was raised and then lowered
    // again.
    FakeHostInfo host;
    RecordingBusyCursor cursor;
    RecordingReportPreview preview;
    QTemporaryDir reports, temp, logDir;
};

TEST_F(StampeTest, ProjectSheetRefillsBothTablesAndShowsItsRows) {
    // The expected text has no O10004, so the project sheet reads only the rows that belong to
    // this workstation.
    conn().execute("INSERT INTO progetto_lumo03_report (idProgetto, idLumo03, idUtente) VALUES "
                   "(2401, 10004, 'PC03')"); // another workstation's row is not printed

    executeStampaProgetto(true, "2401");

    ASSERT_EQ(preview.shown.size(), 1);
    EXPECT_EQ(preview.shown[0].title, "PROGETTO");
    EXPECT_EQ(preview.shown[0].templatePath, QDir(temp.path()).filePath("progetto.rpt"));
    // Each <p> of the template becomes one line of the preview text. The lines are the bracketed
    // heading, the three activity numbers from progetto, the three activities, the three orders in
    // the order the sheet's rows give them, then the two modules.
    EXPECT_EQ(preview.shown[0].text, "[A..123 24] Nuovo gestionale di magazzino\nP1\nP2\nP3\n"
                                     "A1 Analisi dei requisiti\nA2 Formazione utenti\nA3 Errore in stampa\n"
                                     "O10005\nO10002\nO10001\nMCG\nMMG");
    EXPECT_TRUE(QFile::exists(preview.shown[0].templatePath)); // the copy stays
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM progetto_attivita_report WHERE idProgetto=2401 AND idUtente='PC07'"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_lumo03_report WHERE idProgetto=2401 AND idUtente='PC07'"),
              3);
    // The cursor was shown at least once and is no longer busy, so the busy state wraps the print
    // and is undone afterwards.
    EXPECT_FALSE(cursor.busy);
    EXPECT_GE(cursor.shownCount, 1);
}

TEST_F(StampeTest, ProjectWithoutConfirmationHasAnEmptyHeading) {
    // Project 2402 leaves the brackets empty and has one activity, with no orders and no modules.
    executeStampaProgetto(true, "2402");
    ASSERT_EQ(preview.shown.size(), 1);
    EXPECT_EQ(preview.shown[0].text, "[] Attività varie di Velmaro\nP1\nA1 Riunione di avanzamento");
}

TEST_F(StampeTest, ProjectSheetNeedsAChosenWholeProjectNumber) {
    // Five inputs are refused: not chosen, empty, trailing letters, a decimal and an eleven-digit
    // number. None shows a sheet, writes a row or leaves a template copy in temp.
    for (const auto& [chosen, box] :
         {std::pair{false, "2401"}, {true, ""}, {true, "24x"}, {true, "2401.5"}, {true, "99999999999"}}) {
        executeStampaProgetto(chosen, box);
        EXPECT_TRUE(preview.shown.isEmpty()) << box;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_attivita_report"), 0);
    EXPECT_FALSE(QFile::exists(temp.filePath("progetto.rpt")));
}

TEST_F(StampeTest, ActivitySheetsPickTheirActivity) {
    executeStampaAttivita("2401", "2");
    // The hot-line entry accepts spaces around the project number, and it prints with the same
    // template and title as an activity.
    executeStampaAttivitaHotLine(" 2401 ", "3");
    ASSERT_EQ(preview.shown.size(), 2);
    EXPECT_EQ(preview.shown[0].title, "ATTIVITA");
    EXPECT_EQ(preview.shown[0].text, "2401/2 Formazione utenti PC07");
    EXPECT_EQ(preview.shown[1].title, "ATTIVITA"); // a hot-line call prints like an activity
    EXPECT_EQ(preview.shown[1].text, "2401/3 Errore in stampa PC07");
    EXPECT_EQ(preview.shown[1].templatePath, QDir(temp.path()).filePath("attivita.rpt"));
    // Every activity of the project is refilled, the work-order table is not.
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_attivita_report WHERE idProgetto=2401"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_lumo03_report"), 0);
}

TEST_F(StampeTest, ActivitySheetNeedsTwoWholeNumbersOtherThanZero) {
    // Each pair goes through both entries, so there are twelve calls in all. The inputs cover an
    // empty field, a zero in either field, trailing letters and a non-numeric project.
    for (const auto& [progetto, attivita] :
         {std::pair{"", "1"}, {"2401", ""}, {"0", "1"}, {"2401", "0"}, {"2401", "1a"}, {"abc", "1"}}) {
        executeStampaAttivita(progetto, attivita);
        executeStampaAttivitaHotLine(progetto, attivita);
    }
    EXPECT_TRUE(preview.shown.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM progetto_attivita_report"), 0);
}

// A refill the database refuses never lets the sheet show the rows of the
// last print: the user is told and nothing is shown.
TEST_F(StampeTest, ARefillTheDatabaseRefusesStopsTheSheetWithAMessage) {
    // Each case refuses one kind of statement on one table while the print runs. The name is only
    // for SCOPED_TRACE.
    const struct {
        const char* name;
        const char* table;
        const char* operation;
        bool activitySheet; // the activity sheet refills only the activities
    } cases[] = {
        {"project sheet, activities not deleted", "progetto_attivita_report", "DELETE", false},
        {"project sheet, activities not written", "progetto_attivita_report", "INSERT", false},
        {"project sheet, orders not deleted", "progetto_lumo03_report", "DELETE", false},
        {"project sheet, orders not written", "progetto_lumo03_report", "INSERT", false},
        {"activity sheet, activities not deleted", "progetto_attivita_report", "DELETE", true},
        {"activity sheet, activities not written", "progetto_attivita_report", "INSERT", true},
    };
    RecordingMessageBox boxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto print = [&] {
            if (c.activitySheet)
                executeStampaAttivita("2401", "2");
            else
                executeStampaProgetto(true, "2401");
        };
        // The last print left its rows.
        print();
        // The first print fills the tables. A refused refill would therefore leave real rows that
        // a wrongly shown preview could display.
        ASSERT_EQ(preview.shown.size(), 1);
        preview.shown.clear();
        boxes.shown.clear();
        {
            // The refusal lasts only for this block. Leaving the block lifts it, before the checks
            // and before the next case prints again.
            WriteRefusal refusal(conn(), c.table, c.operation);
            print();
        }
        EXPECT_TRUE(preview.shown.isEmpty());
        ASSERT_EQ(boxes.shown.size(), 1);
        // Only the start, the database's error number, and the fixed closing sentence after a CRLF
        // are checked. The text between them can vary.
        EXPECT_TRUE(boxes.last().text.startsWith("1644 - ")) << boxes.last().text.toStdString();
        EXPECT_TRUE(boxes.last().text.endsWith("\r\nI dati della stampa non sono stati aggiornati: la stampa "
                                               "non è stata eseguita."))
            << boxes.last().text.toStdString();
        EXPECT_FALSE(cursor.busy);
    }
}

TEST_F(StampeTest, SecondPrintTakesTheTemplateAfresh) {
    // The first print leaves a copy in temp. The second print must copy the template again, or it
    // would render the old copy instead of "nuovo 1".
    executeStampaAttivita("2401", "1");
    writeFile(reports.filePath(kTemplateAttivita), "{{#attivita}}<p>nuovo {{idAttivita}}</p>{{/attivita}}");
    executeStampaAttivita("2401", "1");
    ASSERT_EQ(preview.shown.size(), 2);
    EXPECT_EQ(preview.shown[1].text, "nuovo 1");
}

TEST_F(StampeTest, MissingTemplateShowsNothing) {
    QFile::remove(reports.filePath(kTemplateAttivita));
    // A stale copy already in temp must not stand in for the missing template: nothing is shown
    // and the stale copy is removed.
    writeFile(temp.filePath("attivita.rpt"), "{{#attivita}}<p>copia vecchia</p>{{/attivita}}");
    executeStampaAttivita("2401", "1");
    EXPECT_TRUE(preview.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(temp.filePath("attivita.rpt")));
    EXPECT_FALSE(cursor.busy);
}

// A sheet that cannot be filled is told once and logged once: rows that could
// not be read as the read they are, a template missing or broken as the print
// not made. No preview either way.
TEST_F(StampeTest, ASheetThatCannotBeFilledIsToldAndLogged) {
    const QString occupato =
        QStringLiteral("il database è occupato da un'altra operazione. Riprovare tra qualche istante.");
    const struct {
        const char* name;
        // Each fault returns a guard that holds the fault for as long as it lives. The file faults
        // return an empty pointer because their change stays in place until the next SetUp.
        std::function<std::shared_ptr<void>()> fault;
        bool activitySheet;
        // %1 in the box and log texts stands for the path of the template's copy in temp; conCopia
        // below fills it in.
        QString box; // %1: the template's copy
        QString log;
    } cases[] = {
        {"project sheet, modules held",
         [] { return std::make_shared<TableHeld>(conn(), databaseName(), QStringLiteral("moduli"), 1); },
         false, QStringLiteral("Impossibile leggere i dati della stampa del progetto 2401: ") + occupato,
         QStringLiteral("PC07 - LETTURA NON RIUSCITA - i dati della stampa del progetto 2401 - 1205 - ")},
        {"activity sheet, template missing",
         [this] {
             QFile::remove(reports.filePath(kTemplateAttivita));
             return std::shared_ptr<void>();
         },
         true, QStringLiteral("-1 - Template non disponibile: %1\r\nLa stampa non è stata eseguita."),
         QStringLiteral("PC07 - STAMPA - ERRORE -1 - Template non disponibile: %1")},
        {"project sheet, template broken",
         [this] {
             writeFile(reports.filePath(kTemplateProgetto), "{{#progetto}}<p>P</p>");
             return std::shared_ptr<void>();
         },
         false, QStringLiteral("-1 - %1: "), QStringLiteral("PC07 - STAMPA - ERRORE -1 - %1: ")},
    };
    RecordingMessageBox boxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        // Removing the log before each case makes the counts below see only the lines of that
        // case.
        QFile::remove(gLog.fileName);
        QString copy;
        {
            // The fault lives exactly as long as the print; the closing brace releases it, for
            // example lifting the hold on moduli before the checks run.
            const std::shared_ptr<void> fault = c.fault();
            if (c.activitySheet) {
                executeStampaAttivita("2401", "1");
                copy = QDir(temp.path()).filePath(kTemplateAttivita);
            } else {
                executeStampaProgetto(true, "2401");
                copy = QDir(temp.path()).filePath(kTemplateProgetto);
            }
        }
        EXPECT_TRUE(preview.shown.isEmpty());
        ASSERT_EQ(boxes.shown.size(), 1);
        const auto conCopia = [&](const QString& text) {
            // Only texts containing %1 receive the copy's path; the others are compared as
            // written.
            return text.contains(QLatin1String("%1")) ? text.arg(copy) : text;
        };
        EXPECT_TRUE(boxes.last().text.startsWith(conCopia(c.box))) << boxes.last().text.toStdString();
        // The failure box must not contain the stem salvat anywhere.
        EXPECT_FALSE(boxes.last().text.contains(QStringLiteral("salvat"))) << boxes.last().text.toStdString();
        EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
        // The one line of the failure; the lock wait's number stays in it.
        const QStringList log = readLogMessages(gLog.fileName);
        const QString line = conCopia(c.log);
        // ERRORE and LETTURA lines together must number exactly one. This way a failure is neither
        // logged twice nor logged under both heads.
        EXPECT_EQ(log.filter(QStringLiteral("ERRORE")).size() + log.filter(QStringLiteral("LETTURA")).size(),
                  1)
            << log.join('\n').toStdString();
        // Exactly one line must also begin with the expected prefix: workstation, head, number
        // and, in the template cases, the copy's path.
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const QString& l) { return l.startsWith(line); }),
                  1)
            << log.join('\n').toStdString();
        EXPECT_FALSE(cursor.busy);
    }
}

// A sheet that prints shows its preview and nothing else: no box, no error
// in the log.
TEST_F(StampeTest, ASheetThatPrintsShowsNoBoxAndLogsNoError) {
    // boxes records every message box from here on. An empty list plus no ERRORE line shows that
    // all three prints ran without reporting anything.
    RecordingMessageBox boxes;
    QFile::remove(gLog.fileName);
    executeStampaProgetto(true, "2401");
    executeStampaAttivita("2401", "1");
    executeStampaAttivitaHotLine("2401", "3");
    EXPECT_EQ(preview.shown.size(), 3);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    const QStringList log = readLogMessages(gLog.fileName);
    EXPECT_TRUE(log.filter(QStringLiteral("ERRORE")).isEmpty()) << log.join('\n').toStdString();
}

// The templates we ship render with the demo company.
class ShippedTemplatesTest : public StampeTest {
  protected:
    // The base SetUp runs first, then the shipped files replace its small templates. Each file is
    // removed first because QFile::copy does not overwrite an existing file.
    void SetUp() override {
        StampeTest::SetUp();
        for (const char* name :
             {"progetto.rpt", "attivita.rpt", "lumo_03.rpt", "lumo03.rep", "lumo03HTML.rep"}) {
            QFile::remove(reports.filePath(name));
            ASSERT_TRUE(
                QFile::copy(TestDatabase::sourceFile(QString("reports/") + name), reports.filePath(name)))
                << name;
        }
    }
};

TEST_F(ShippedTemplatesTest, ProjectAndActivitySheets) {
    executeStampaProgetto(true, "2401");
    executeStampaAttivita("2402", "1");
    ASSERT_EQ(preview.shown.size(), 2);
    const QString& project = preview.shown[0].text;
    for (const char* expected :
         {"Progetto N° 2401", "A..123 24", "Nuovo gestionale di magazzino", "Alfa Sistemi S.p.A.",
          "Analisi dei requisiti", "Giulia D'Angelo", "Stampa delle giacenze per ubicazione",
          "F - Fatturazione", "Contabilità generale", "Avvio previsto a settembre.", "01/02/2024", "15000"})
        EXPECT_TRUE(project.contains(QString::fromUtf8(expected))) << expected;
    // No leftover {{ means every tag in the shipped project template found a value.
    EXPECT_FALSE(project.contains("{{"));
    EXPECT_TRUE(preview.shown[1].text.contains("Attività N° 1 del progetto N° 2402"));
    EXPECT_TRUE(preview.shown[1].text.contains("Riunione di avanzamento"));
}

TEST_F(ShippedTemplatesTest, WorkOrderTemplatesReadTheOrderByNumber) {
    // copyReportTemplate supplies the file each Report is built from. All three work-order
    // templates get the queryLumo03Report dataset for order 10001.
    Report page(copyReportTemplate("lumo03HTML.rep"));
    page.setDataset("lumo03", queryLumo03Report(10001));
    page.setParameter("ordine", 10001);
    // With conAnnotazioni true the annotations placeholder is rendered; with conDocumentazione
    // false the documentation placeholder is not.
    page.setParameter("conAnnotazioni", true);
    page.setParameter("conDocumentazione", false);
    ASSERT_TRUE(page.exportHtml(temp.filePath("100010.html"))) << page.lastError().toStdString();
    EXPECT_TRUE(page.html().contains("Stampa delle giacenze per ubicazione"));
    EXPECT_TRUE(page.html().contains("ANNOTAZIONI_POSIZIONE_ANNOTAZIONI"));
    EXPECT_FALSE(page.html().contains("DOCUMENTAZIONE_POSIZIONE_DOCUMENTAZIONE"));

    Report pdf(copyReportTemplate("lumo03.rep"));
    pdf.setDataset("lumo03", queryLumo03Report(10001));
    pdf.setParameter("ordine", 10001);
    pdf.setParameter("testoAnnotazioni", "Prima annotazione");
    pdf.setParameter("testoDocumentazione", "");
    ASSERT_TRUE(pdf.exportPdf(temp.filePath("10001.pdf"))) << pdf.lastError().toStdString();
    EXPECT_TRUE(pdf.html().contains("Prima annotazione"));
    EXPECT_TRUE(pdf.html().contains("Niccolò Conti"));

    Report sheet(copyReportTemplate("lumo_03.rpt"));
    sheet.setTitle("LUMO03");
    sheet.setDataset("lumo03", queryLumo03Report(10001));
    ASSERT_TRUE(sheet.fill());
    EXPECT_TRUE(sheet.html().contains("Ordine di lavoro N° 10001"));
}

} // namespace

namespace {

// The workspace reaches the sheets through the launcher entries start-up
// registers.
TEST_F(StampeTest, TheWorkspacesPrintEntriesReachTheSheets) {
    // Clearing the launcher first leaves only the entries that registerWindows adds.
    setWindowLauncher(nullptr);
    registerWindows();
    // The project entry takes the number first and the chosen flag second, which is the reverse of
    // executeStampaProgetto's argument order.
    openWindow(QStringLiteral("frmAttivita.executeStampaProgetto"), {QStringLiteral("2401"), true});
    openWindow(QStringLiteral("frmAttivita.executeStampaAttivita"),
               {QStringLiteral("2401"), QStringLiteral("1")});
    ASSERT_EQ(preview.shown.size(), 2);
    EXPECT_TRUE(preview.shown.at(0).text.contains(QStringLiteral("P")))
        << preview.shown.at(0).text.toStdString();
    EXPECT_TRUE(preview.shown.at(1).text.contains(QStringLiteral("2401/1")))
        << preview.shown.at(1).text.toStdString();
}

} // namespace
