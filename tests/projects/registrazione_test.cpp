// The project windows as the main window opens them, through the windows
// registered at start-up.
#include "app/frmmain.h"
#include "app/windows.h"
#include "projects/frmcercaprogetti.h"
#include "projects/frmprogetti.h"
#include "projectsfixture.h"
#include "support/keyinput.h"
#include "support/modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// Runs the project windows through the windows that start-up registers instead of the recording
// launcher, so each test sees the real modal windows that frmMain opens.
class RegistrazioneTest : public ProjectsTest {
  protected:
    void SetUp() override {
        ProjectsTest::SetUp();
        registerWindows();
        setWindowLauncher(nullptr); // the registered windows, not the recording launcher
    }
};

TEST_F(RegistrazioneTest, NuovoProgettoOpensAnEmptyEditor) {
    frmMain main;
    bool opened = false;
    // The handler runs once the modal editor is shown; clicking imgEsci closes it, which lets
    // imgCommand_Click return to the checks below.
    whenModal([&](QWidget* modal) {
        auto* editor = qobject_cast<frmProgetti*>(modal);
        ASSERT_NE(editor, nullptr);
        opened = true;
        EXPECT_EQ(editor->lblIdProgetto->text(), QString());
        EXPECT_EQ(editor->txtDataStato->text(), QStringLiteral("141226"));
        click(editor->imgEsci);
    });
    // Command 2 must open the editor, as the handler asserts.
    main.imgCommand_Click(2);
    EXPECT_TRUE(opened);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(RegistrazioneTest, ModificaProgettoSearchesThenOpensTheChosenProject) {
    frmMain main;
    QString shown;
    whenModal([&](QWidget* modal) {
        auto* search = qobject_cast<frmCercaProgetti*>(modal);
        ASSERT_NE(search, nullptr);
        // Registered before imgConferma is clicked, so the editor that the search opens for the
        // chosen project is caught by this nested handler and closed.
        whenModal([&](QWidget* next) {
            auto* editor = qobject_cast<frmProgetti*>(next);
            ASSERT_NE(editor, nullptr);
            shown = editor->lblIdProgetto->text() + QLatin1Char(' ') + editor->txtDescrizione->text();
            click(editor->imgEsci);
        });
        click(search->imgCercaProgetto);
        // Selects the row whose third column reads 2403; if no row matches, nothing is selected.
        for (int i = 0; i < search->lstProgetti->topLevelItemCount(); ++i)
            if (search->lstProgetti->topLevelItem(i)->text(2) == QLatin1String("2403"))
                search->lstProgetti->topLevelItem(i)->setSelected(true);
        click(search->imgConferma);
    });
    main.imgCommand_Click(3);
    EXPECT_EQ(shown, QStringLiteral("2403 Assistenza tecnica L'Officina del Caffè"));
}

// Leaving the search with imgEsci must open no editor, so the handler runs exactly once.
TEST_F(RegistrazioneTest, ModificaProgettoWithoutAChoiceOpensNothingMore) {
    frmMain main;
    int modals = 0;
    whenModal([&](QWidget* modal) {
        ++modals;
        click(qobject_cast<frmCercaProgetti*>(modal)->imgEsci);
    });
    main.imgCommand_Click(3);
    EXPECT_EQ(modals, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(RegistrazioneTest, ThePickerOfTheEditorReturnsTheChosenLine) {
    // Seeds two confirmation lines, both of number 87, series A and year 23, under the key 731, so
    // the picker has exactly two lines to list.
    sim.updateState([](QJsonObject& s) {
        s.insert("conferme",
                 QJsonObject{{"731", QJsonArray{rigaConferma("A", "23", "87", "1", "1", "2500", "0"),
                                                rigaConferma("A", "23", "87", "2", "1", "1000", "0")}}});
    });
    frmProgetti editor;
    editor.carica(QStringLiteral("2405"));
    pressKey(editor.txtConferma, Qt::Key_Delete);
    whenModal([&](QWidget* modal) {
        auto* tree = modal->findChild<QTreeWidget*>(QStringLiteral("lstConferme"));
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        // Picks the second line (riga 2); the field then shows its series, number and year, so
        // either line gives the same text.
        tree->topLevelItem(1)->setSelected(true);
        click(modal->findChild<CommandImage*>(QStringLiteral("imgConferma")));
    });
    click(editor.imgCercaConferme);
    EXPECT_EQ(editor.txtConferma->text(), QStringLiteral("A...87 23"));
}

} // namespace
