// What other windows reach of the open workspace through the launcher: the
// consulting panel for the time sheets' selector and open/close dialog, and
// the sheet and pages of the work order it shows.

#include "app/windows.h"
#include "forms/windowentries.h"
#include "output/stampalumo03.h"
#include "support/outputfakes.h"
#include "support/testfiles.h"
#include "workorders/lumo03panel.h"
#include "workspace/workspacetest.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Checks which window entries, registered with the launcher, reach the open workspace through
// openWindow. Without a workspace, each entry returns not chosen, shows no box and leaves the
// activity rows alone. With one open, the entries show, read and delete the consulting activity,
// and print the order the panel has found, either into its folder or as a preview. SetUp clears
// the launcher and registers the windows after the base setup, and TearDown restores the fixture's
// launcher before the base teardown.
class WorkspaceEntriesTest : public WorkspaceTest {
  protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        setWindowLauncher(nullptr);
        registerWindows();
    }
    void TearDown() override {
        setWindowLauncher(&launcher);
        WorkspaceTest::TearDown();
    }
};

TEST_F(WorkspaceEntriesTest, WithoutAnOpenWorkspaceNothingIsReached) {
    // Each pair is an entry name and the arguments the open-workspace test passes it, so every
    // entry is tried with well-formed input.
    for (const auto& [entry, args] :
         {std::pair{kEntryDisplayAttivita, QVariantList{qint64(2401), qint64(1)}},
          std::pair{kEntryOperatoreAttivita, QVariantList{}},
          std::pair{kEntryCancellaAttivita, QVariantList{"DEL", true}},
          std::pair{QStringLiteral("frmAttivita.executeStampaLumo03"), QVariantList{"10001"}},
          std::pair{QStringLiteral("frmAttivita.executeStampaLumo03ReportManager"),
                    QVariantList{"10001", true}}}) {
        SCOPED_TRACE(entry.toStdString());
        EXPECT_FALSE(openWindow(entry, args).chosen);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    // Six is the row count the seeded data starts with, so an unchanged count shows the delete
    // entry wrote nothing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM attivita"), 6);
}

TEST_F(WorkspaceEntriesTest, TheTimeSheetsShowReadAndDeleteTheConsultingActivity) {
    withWorkspace([&] {
        scegliProgetto(2402);
        // Project 2402 is loaded but the entry asks for 2401/1, so the panel shows an activity
        // from outside the loaded project.
        ASSERT_TRUE(openWindow(kEntryDisplayAttivita, {qint64(2401), qint64(1)}).chosen);
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), "1");
        EXPECT_EQ(w.panelConsulenza->txtDescrizioneAttivita->text(), "Analisi dei requisiti");
        EXPECT_EQ(openWindow(kEntryOperatoreAttivita).value.toString(), "GD");

        // The deletion acts on the loaded project and the shown number, and
        // being silent leaves the panel as it was.
        ASSERT_TRUE(openWindow(kEntryDisplayAttivita, {qint64(2402), qint64(1)}).chosen);
        // Its operator MR is not among the consultants: no choice, no code.
        const WindowResult none = openWindow(kEntryOperatoreAttivita);
        // Chosen stays true with an empty value: an operator outside the consultants yields no
        // code rather than a refusal.
        EXPECT_TRUE(none.chosen);
        EXPECT_EQ(none.value.toString(), "");
        boxes.answers.enqueue(MsgAnswer::Yes);
        // The queued Yes answers the confirmation this entry raises; the rows checked after the
        // workspace closes show it deleted 2402/1, not 2401/1.
        openWindow(kEntryCancellaAttivita, {"DEL", true});
        EXPECT_EQ(takeMessages(), QStringList{"Confermi cancellazione attivita selezionata?"});
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), "1");
        EXPECT_EQ(w.panelConsulenza->txtDescrizioneAttivita->text(), "Riunione di avanzamento");
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM attivita WHERE idProgetto=2402 AND idAttivita=1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM attivita WHERE idProgetto=2401 AND idAttivita=1"), 1);
    // The deletion is also sent to the back office as a DEL run naming a file built from project
    // and activity.
    EXPECT_TRUE(runs().contains("TRB372.int DEL,/usr/tmp/attivita_2402_1.txt"));
}

TEST_F(WorkspaceEntriesTest, TheOrderPrintsReachTheOrderTheWorkspaceShows) {
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    // The print entries write under these folders through the globals set below, which are cleared
    // at the end so later tests start without them.
    for (const char* folder : {"doc", "tmp", "reports"})
        ASSERT_TRUE(QDir(tree.path()).mkpath(QString::fromLatin1(folder)));
    gPathDocumentazione = tree.filePath("doc");
    gPathTemp = tree.filePath("tmp");
    gPathReports = tree.filePath("reports");
    for (const QString& name : {kTemplateLumo03Html, kTemplateLumo03Pdf, kTemplateLumo03Stampa})
        ASSERT_TRUE(
            QFile::copy(TestDatabase::sourceFile("reports/" + name), tree.filePath("reports/" + name)));
    RecordingReportPreview preview;
    const QString folder = tree.filePath("doc/2024/10001");

    withWorkspace([&] {
        scegliProgetto(2401);
        tab(2);
        w.txtIDManualeLumo03->setText("10001");
        w.panelLumo03->executeCercaLumo03();
        ASSERT_EQ(controlTag(w.txtIDManualeLumo03), "L10001");

        // Order 10002 is not the one the workspace shows, so the entry refuses and no folder is
        // made, not even for 10001.
        EXPECT_FALSE(openWindow("frmAttivita.executeStampaLumo03ReportManager", {"10002", true}).chosen);
        EXPECT_FALSE(QFileInfo::exists(folder));

        // For the shown order, this entry renders both the HTML and the PDF into the order's
        // folder without opening a preview.
        EXPECT_TRUE(openWindow("frmAttivita.executeStampaLumo03ReportManager", {"10001", true}).chosen);
        EXPECT_TRUE(readAll(folder + "/10001.html").contains("Stampa delle giacenze per ubicazione"));
        EXPECT_TRUE(readAll(folder + "/10001.pdf").startsWith("%PDF"));
        EXPECT_TRUE(preview.shown.isEmpty());

        // The plain print entry instead hands its text to the preview, once, under the title
        // LUMO03.
        EXPECT_TRUE(openWindow("frmAttivita.executeStampaLumo03", {"10001"}).chosen);
        ASSERT_EQ(preview.shown.size(), 1);
        EXPECT_EQ(preview.shown[0].title, "LUMO03");
        EXPECT_TRUE(preview.shown[0].text.contains("Stampa delle giacenze per ubicazione"));
    });
    gPathDocumentazione.clear();
    gPathTemp.clear();
    gPathReports.clear();
}

} // namespace
