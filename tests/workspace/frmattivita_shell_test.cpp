/*
 * Tests the activity workspace as a whole window: what opening with no arguments shows, and how a
 * request or order number given at opening picks the tab and the project. It checks that the
 * consulting and hot-line panels are one class placed in their own frames, and that each change of
 * the chosen project loads it once. It also covers how tabs show panels and drive the hot-line
 * stopwatch, the scroll bar on small screens, the workstation right to open projects, and the
 * project commands. The fixture's helpers tell which panels show, which tab caption is coloured,
 * and how many COF runs, used as the count of project loads, were made.
 */
#include "workspace/workspacetest.h"

#include "forms/frmcommon.h"
#include "workorders/lumo03panel.h"

#include <tuple>

namespace {

class ShellTest : public WorkspaceTest {
  protected:
    // Which of the five panels show.
    QList<bool> panels() {
        QList<bool> out;
        for (int i = 0; i < 5; ++i)
            out << !w.picCampi[i]->isHidden();
        return out;
    }
    // Returns a tab caption's text colour; kLabelColour marks the current tab.
    QColor tabColour(int i) { return w.lblTab[i]->palette().color(QPalette::WindowText); }
    // Counts the COF runs in the back-office log, which the tests use as the number of project
    // loads.
    int cofRuns() { return static_cast<int>(runs().filter(QStringLiteral("TRB301.int COF")).size()); }
};

TEST_F(ShellTest, OpeningWithNothingGivenClearsAndDisablesTheRecordPanels) {
    withWorkspace([&] {
        // Opening with no arguments shows the window with none of the five listed projects chosen.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("ATTIVITA"));
        EXPECT_EQ(w.cmbProgetti->currentIndex(), -1);
        EXPECT_EQ(w.cmbProgetti->count(), 5);
        EXPECT_TRUE(w.txtIdprogetto->text().isEmpty());
        // Only the first panel shows, and its tab is the coloured one.
        EXPECT_EQ(panels(), (QList<bool>{true, false, false, false, false}));
        EXPECT_EQ(tabColour(0), kLabelColour);
        EXPECT_NE(tabColour(4), kLabelColour);
        // Consulting, request, order and hot-line panels cleared and disabled ...
        EXPECT_EQ(w.panelConsulenza->txtDataStato->text(), QStringLiteral("141226"));
        EXPECT_EQ(w.panelConsulenza->cmbTipoAttivita->currentText(), QStringLiteral("Consulenza"));
        EXPECT_EQ(w.panelHotLine->cmbStato->currentText(), QStringLiteral("C Chiuso"));
        EXPECT_TRUE(w.panelConsulenza->picOrePreviste->isHidden());
        // Each field is named in the failure message, so a failing field can be told apart.
        for (QWidget* field : {static_cast<QWidget*>(w.panelConsulenza->cmbOperatori),
                               static_cast<QWidget*>(w.panelConsulenza->txtNote),
                               static_cast<QWidget*>(w.panelConsulenza->txtDescrizioneAttivita),
                               static_cast<QWidget*>(w.panelHotLine->txtDescrizioneAttivita),
                               static_cast<QWidget*>(w.cmbTecnici), static_cast<QWidget*>(w.cmbModuloLumo03),
                               static_cast<QWidget*>(w.panelHotLine->cmbOperatori)})
            EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
        // ... the modules panel is not.
        EXPECT_TRUE(w.imgAggiornaModuli->isEnabled());
        // The twelve lists are filled from the master lists.
        EXPECT_EQ(items(w.panelConsulenza->cmbOperatori), (QStringList{"Giulia D'Angelo", "Niccolò Conti"}));
        EXPECT_EQ(items(w.panelHotLine->cmbResponsabili), (QStringList{"Giulia D'Angelo", "Mario Rossi"}));
        // The order tab's tester list starts with SI, its module list is filled, and the scanner
        // button does not show.
        EXPECT_EQ(w.cmbTesterLumo03->itemText(0), QStringLiteral("SI"));
        EXPECT_EQ(w.cmbModuloLumo03->count() > 0, true);
        EXPECT_FALSE(w.imgScannerLumo03->isVisible());
        // On this screen size there is no scroll bar.
        EXPECT_TRUE(w.hScrollShiftForm->isHidden());
    });
    // The log holds these four lines in this order and nothing else.
    EXPECT_EQ(logLines(),
              (QStringList{"PC07 - IN -> Attività - Load combo", "PC07 - IN -> Attività - FIne Load combo",
                           "PC07 - IN -> Attività - Caricata lista moduli",
                           "PC07 - IN -> Attività - PARTE FINALE"}));
    // This is the only launcher call at opening, and no box is shown.
    EXPECT_EQ(launcher.entries(), QStringList{"frmReport.unload"});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// A control of the activity panel, by member.
template <auto Member> QWidget* controllo(const AttivitaPanel* panel) {
    // Reads one member from a panel, so the table below can take the same member of both panels
    // through one function pointer.
    return panel->*Member;
}

TEST_F(ShellTest, BothActivityPanelsAreOneClassWithTheControlsOfTheirKind) {
    struct Controllo {
        QWidget* (*membro)(const AttivitaPanel*);
        const char* consulenza; // nullptr: the hot line's only
        const char* hotLine;    // nullptr: the consulting panel's only
    };
    // Each row pairs a member with the object name it must have on the consulting panel and on the
    // hot-line panel.
    const Controllo controlli[] = {
        {controllo<&AttivitaPanel::txtIdattivita>, "txtIdattivita", "txtIdAttivitaHotLine"},
        {controllo<&AttivitaPanel::imgCercaAttivitaProgetto>, "imgCercaAttivitaProgetto",
         "imgCercaAttivitaProgettoHotline"},
        {controllo<&AttivitaPanel::txtDataStato>, "txtDataStato", "txtDataStatoHotLine"},
        {controllo<&AttivitaPanel::picDescrizioneAttivita>, "picDescrizioneAttivita",
         "picDescrizioneAttivitaHotLine"},
        {controllo<&AttivitaPanel::txtDescrizioneAttivita>, "txtDescrizioneAttivita",
         "txtDescrizioneAttivitaHotline"},
        {controllo<&AttivitaPanel::imgSelectDescrizione>, "imgSelectDescrizione",
         "imgSelectDescrizioneHotLine"},
        {controllo<&AttivitaPanel::txtNote>, "txtNote", "txtNoteHotLine"},
        {controllo<&AttivitaPanel::imgEspandiNotaAttivita>, "imgEspandiNotaAttivita",
         "imgEspandiNoteAttivitaHotLine"},
        {controllo<&AttivitaPanel::cmbTipoAttivita>, "cmbTipoAttivita", "cmbTipoAttivitaHotLine"},
        {controllo<&AttivitaPanel::cmbExtraFatturazione>, "cmbExtraFatturazione",
         "cmbExtraFatturazioneHotLine"},
        {controllo<&AttivitaPanel::cmbResponsabili>, "cmbResponsabili", "cmbResponsabiliHotLine"},
        {controllo<&AttivitaPanel::picOrePreviste>, "picOrePreviste", "picOrePrevisteHotLine"},
        {controllo<&AttivitaPanel::txtOrePreviste>, "txtOrePreviste", "txtOrePrevisteHotLine"},
        {controllo<&AttivitaPanel::picForfaitPrevisto>, "picForfaitPrevisto", "picForfaitPrevistoHotLine"},
        {controllo<&AttivitaPanel::txtForfaitPrevisto>, "txtForfaitPrevisto", "txtForfaitPrevistoHotLine"},
        {controllo<&AttivitaPanel::cmbOperatori>, "cmbOperatori", "cmbOperatoriHotLine"},
        {controllo<&AttivitaPanel::txtDataAssegnataAttivita>, "txtDataAssegnataAttivita",
         "txtDataAssegnataHotLine"},
        {controllo<&AttivitaPanel::cmbFasciaAssegnataAttivita>, "cmbFasciaAssegnataAttivita",
         "cmbFasciaAssegnataHotLine"},
        {controllo<&AttivitaPanel::txtDataConsegna>, "txtDataConsegna", "txtDataConsegnaHotLine"},
        {controllo<&AttivitaPanel::cmbStato>, "cmbStato", "cmbStatoHotLine"},
        {controllo<&AttivitaPanel::lstViewHeadConsuntivoAttivita>, "lstViewHeadConsuntivoAttivita",
         "lstViewHeadConsuntivoHotLine"},
        {controllo<&AttivitaPanel::lstConsuntivoAttivita>, "lstConsuntivoAttivita", "lstConsuntivoHotLine"},
        {controllo<&AttivitaPanel::imgNuovaAttivita>, "imgNuovaAttivita", "imgNuovaAttivitaHotLine"},
        {controllo<&AttivitaPanel::imgAggiornaAttivita>, "imgAggiornaAttivita", "imgAggiornaAttivitaHotLine"},
        {controllo<&AttivitaPanel::imgStampaAttivita>, "imgStampaAttivita", "imgStampaAttivitaHotLine"},
        {controllo<&AttivitaPanel::imgCancellaAttivita>, "imgCancellaAttivita", "imgCancellaAttivitaHotLine"},
        {controllo<&AttivitaPanel::imgNuovoMandatoAttivita>, "imgNuovoMandatoAttivita", nullptr},
        {controllo<&AttivitaPanel::lblCronoHL>, nullptr, "lblCronoHL"},
        {controllo<&AttivitaPanel::txtCronoManuale>, nullptr, "txtCronoManuale"},
        {controllo<&AttivitaPanel::txtDataMandatinoHotline>, nullptr, "txtDataMandatinoHotline"},
    };
    // Each panel reports its own kind.
    EXPECT_EQ(w.panelConsulenza->genere(), workspace::GenereAttivita::Consulenza);
    EXPECT_EQ(w.panelHotLine->genere(), workspace::GenereAttivita::HotLine);
    for (const Controllo& c : controlli) {
        // Each panel is checked against its own name column and its own frame: picCampi[0] for
        // consulting and picCampi[4] for the hot line.
        for (const auto& [panel, name, frame] : {std::tuple(w.panelConsulenza, c.consulenza, w.picCampi[0]),
                                                 std::tuple(w.panelHotLine, c.hotLine, w.picCampi[4])}) {
            QWidget* control = c.membro(panel);
            if (!name) {
                // A member that only the other kind has must be null here.
                EXPECT_EQ(control, nullptr);
                continue;
            }
            // The member is the control of that name, inside its kind's frame.
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(control, w.findChild<QWidget*>(QString::fromLatin1(name))) << name;
            EXPECT_TRUE(frame->isAncestorOf(control)) << name;
        }
    }
    // The window's caption arrays hold both panels' captions.
    EXPECT_EQ(w.lblFieldAttivita[1], w.panelConsulenza->lblFieldAttivita[1]);
    EXPECT_EQ(w.lblFieldAttivita[15], w.panelHotLine->lblFieldAttivita[15]);
    EXPECT_EQ(w.lblBottoniAttivita[4], w.panelConsulenza->lblBottoniAttivita[4]);
    EXPECT_EQ(w.lblBottoniAttivita[14], w.panelHotLine->lblBottoniAttivita[14]);
    // Controls in an array keep the "name(index)" object-name form.
    EXPECT_EQ(w.lblBottoniAttivita[4]->objectName(), QStringLiteral("lblBottoniAttivita(4)"));
    EXPECT_EQ(w.lblFieldAttivita[15]->objectName(), QStringLiteral("lblFieldAttivita(15)"));
    // The hot-line timer is found in the window by its name.
    EXPECT_EQ(w.findChild<QTimer*>(QStringLiteral("contaMinuti")), w.panelHotLine->contaMinuti);
}

TEST_F(ShellTest, ARequestNumberWinsOverAnOrderNumber) {
    // Request 501 belongs to project 2403: the finder moves the workspace there.
    withWorkspace(QStringLiteral("2401"), QStringLiteral("501"), QStringLiteral("10001"), [&] {
        // Panel 3 shows while tab 1 is coloured, and the order number box stays empty.
        EXPECT_EQ(panels(), (QList<bool>{false, false, false, true, false}));
        EXPECT_EQ(tabColour(1), kLabelColour);
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2403"));
        EXPECT_EQ(w.txtIdManualeLumoXL->text(), QStringLiteral("501"));
        EXPECT_TRUE(w.txtIDManualeLumo03->text().isEmpty());
        EXPECT_TRUE(w.panelConsulenza->cmbOperatori->isEnabled());
    });
}

TEST_F(ShellTest, AnOrderNumberOpensTheOrdersTab) {
    // Only an order number is given, so panel 2 shows with the number in its box.
    withWorkspace(QString(), QString(), QStringLiteral("10001"), [&] {
        EXPECT_EQ(panels(), (QList<bool>{false, false, true, false, false}));
        EXPECT_EQ(w.txtIDManualeLumo03->text(), QStringLiteral("10001"));
        EXPECT_TRUE(w.cmbModuloLumo03->isEnabled());
        // The order finder chose the order's project, which loads it and
        // enables every panel.
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2401"));
        // The found order is stored in the box's tag as L followed by its number.
        EXPECT_EQ(controlTag(w.txtIDManualeLumo03), QStringLiteral("L10001"));
        EXPECT_TRUE(w.cmbTecnici->isEnabled());
    });
}

TEST_F(ShellTest, EveryChangeOfTheChosenProjectRunsTheLoadOnce) {
    withWorkspace([&] {
        // Choosing a project runs COF once and enables the record panels.
        scegliProgetto(2401);
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2401"));
        EXPECT_EQ(cofRuns(), 1);
        EXPECT_TRUE(w.panelConsulenza->cmbOperatori->isEnabled());
        // The same project again is no change.
        w.cmbProgetti->setCurrentIndex(w.cmbProgetti->currentIndex());
        EXPECT_EQ(cofRuns(), 1);
        // A search refills the list and loads the project found, once.
        launcher.results[QStringLiteral("frmCercaProgetti.getProgettoSelezionato")] = {
            true, QStringLiteral("2403")};
        w.imgCercaProgetto->click();
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2403"));
        EXPECT_EQ(cofRuns(), 2);
        // No project: the record panels empty and disabled.
        w.cmbProgetti->setCurrentIndex(-1);
        EXPECT_TRUE(w.txtIdprogetto->text().isEmpty());
        EXPECT_FALSE(w.panelConsulenza->cmbOperatori->isEnabled());
        // Unlike at opening, clearing the choice also disables the modules button, and no load
        // runs.
        EXPECT_FALSE(w.imgAggiornaModuli->isEnabled());
        EXPECT_EQ(cofRuns(), 2);
    });
}

TEST_F(ShellTest, TypingInTheProjectListClearsAndLoadsByTheLettersTyped) {
    withWorkspace([&] {
        // Typing a letter loads the project the list selects for it, here 2403. A letter that
        // selects none clears the choice and disables the panels.
        typeText(w.cmbProgetti, QStringLiteral("l"));
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2403"));
        typeText(w.cmbProgetti, QStringLiteral("x"));
        EXPECT_EQ(w.cmbProgetti->currentIndex(), -1);
        EXPECT_TRUE(w.txtIdprogetto->text().isEmpty());
        EXPECT_FALSE(w.panelConsulenza->cmbOperatori->isEnabled());
    });
}

TEST_F(ShellTest, TabsMoveBetweenPanelsAndDriveTheStopwatch) {
    withWorkspace([&] {
        // The hot line shows alone, and without a project its stopwatch does not start.
        tab(4);
        EXPECT_EQ(panels(), (QList<bool>{false, false, false, false, true}));
        EXPECT_FALSE(w.panelHotLine->contaMinuti->isActive()); // no project
        scegliProgetto(2401);
        EXPECT_TRUE(w.panelHotLine->contaMinuti->isActive()); // loaded while the hot line shows
        // The timer slot is called directly, one call per counted second, so three calls give
        // three seconds.
        for (int i = 0; i < 3; ++i)
            w.panelHotLine->contaMinuti_Timer();
        EXPECT_EQ(w.panelHotLine->lblCronoHL->text(), QStringLiteral("00:00:03"));

        tab(1); // a call keeps counting over the requests
        EXPECT_TRUE(w.panelHotLine->contaMinuti->isActive());
        EXPECT_EQ(w.panelHotLine->lblCronoHL->text(), QStringLiteral("00:00:03"));
        EXPECT_EQ(tabColour(1), kLabelColour);
        EXPECT_NE(tabColour(4), kLabelColour);

        // Leaving the hot line for tab 0, 2 or 3 stops the stopwatch and resets it to zero. Only
        // the requests tab keeps it running.
        for (int t : {0, 2, 3}) {
            tab(4);
            w.panelHotLine->contaMinuti_Timer();
            tab(t);
            EXPECT_FALSE(w.panelHotLine->contaMinuti->isActive()) << t;
            EXPECT_EQ(w.panelHotLine->lblCronoHL->text(), QStringLiteral("00:00:00")) << t;
        }
        // A cancelled search resets the stopwatch and keeps the project.
        tab(4);
        w.panelHotLine->contaMinuti_Timer();
        // No search result is queued, so the search ends as cancelled.
        w.imgCercaProgetto->click();
        EXPECT_FALSE(w.panelHotLine->contaMinuti->isActive());
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2401"));
    });
    // Showing the hot line and the requests writes a log line for each.
    EXPECT_TRUE(logLines().contains(QStringLiteral("PC07 - Attività - HOT LINE")));
    EXPECT_TRUE(logLines().contains(QStringLiteral("PC07 - Attività - ASSISTENZA TECNICA")));
}

TEST_F(ShellTest, TheStopwatchCountsSecondsMinutesAndHours) {
    // Each pair is the stored time before a tick and the text after it. Seconds carry into
    // minutes, minutes carry into hours, and hours past 99 take a third digit.
    const std::vector<std::pair<QString, QString>> ticks = {{"00:00:00", "00:00:01"},
                                                            {"00:00:59", "00:01:00"},
                                                            {"00:59:59", "01:00:00"},
                                                            {"99:59:59", "100:00:00"}};
    for (const auto& [from, to] : ticks) {
        // The stopwatch keeps its time in the timer's tag. A tick reads the tag, adds a second and
        // writes both tag and label, so the next tick goes on from there.
        setControlTag(w.panelHotLine->contaMinuti, from);
        w.panelHotLine->contaMinuti_Timer();
        EXPECT_EQ(w.panelHotLine->lblCronoHL->text(), to) << from.toStdString();
        EXPECT_EQ(controlTag(w.panelHotLine->contaMinuti), to);
    }
}

TEST_F(ShellTest, ASmallScreenShowsTheBarAndTwoChangesBringEverythingBack) {
    // The screen size is set before the window opens, which is when the bar is decided.
    host.screen = QSize(800, 600);
    const int designHeight = w.height();
    withWorkspace([&] {
        EXPECT_FALSE(w.hScrollShiftForm->isHidden());
        // The window grows by 255 twips for the bar and moves to the top of the screen.
        EXPECT_EQ(w.height(), designHeight + twips(255));
        EXPECT_EQ(w.y(), 0);
        const QList<QWidget*> moved = {w.picProgetto, w.picTabs, w.picCampi[0], w.picCampi[4],
                                       w.picBottoniProgetto};
        QList<int> lefts;
        for (QWidget* m : moved)
            lefts << m->x();
        // Value 1 moves each panel left by a quarter of a record panel's width, rounded; for
        // example, a width of 1000 gives 250. Panels at 0 go to minus a quarter, and the buttons
        // keep their offset.
        const int quarter = qRound(w.picCampi[0]->width() / 4.0);
        w.hScrollShiftForm->setValue(1);
        EXPECT_EQ(w.picProgetto->x(), -quarter);
        EXPECT_EQ(w.picCampi[2]->x(), -quarter);
        EXPECT_EQ(w.picBottoniProgetto->x(), lefts.last() - quarter);
        // Back at 0, every moved panel returns to where it was before the scroll.
        w.hScrollShiftForm->setValue(0);
        for (int i = 0; i < moved.size(); ++i)
            EXPECT_EQ(moved[i]->x(), lefts[i]) << moved[i]->objectName().toStdString();
    });
}

TEST_F(ShellTest, OtherScreensHaveNoBar) {
    // Neither a larger screen nor a shorter one of the same width gets the bar, and the height
    // stays as designed.
    for (const QSize screen : {QSize(1024, 768), QSize(800, 480)}) {
        host.screen = screen;
        frmAttivita other;
        const int designHeight = other.height();
        // The checks run from the callback, and Esci closes the window so that execute returns
        // before the next size is tried.
        whenModal([&](QWidget*) {
            EXPECT_TRUE(other.hScrollShiftForm->isHidden());
            EXPECT_EQ(other.height(), designHeight);
            other.imgEsci->click();
        });
        other.execute(QString(), QString(), QString());
    }
}

TEST_F(ShellTest, AWorkstationWithoutTheRightOnlyViewsProjects) {
    struct Case {
        const char* pc;
        bool mayOpen;
    };
    for (const Case& k : {Case{"PC07", true}, Case{"PC04", false}, Case{"PC99", false}}) {
        // The workstation id is set before the window is built; of these, only PC07 may open
        // projects.
        gIdPc = QString::fromLatin1(k.pc);
        frmAttivita other;
        whenModal([&](QWidget*) {
            EXPECT_EQ(other.imgCmdProgetto[0]->isEnabled(), k.mayOpen) << k.pc;
            EXPECT_EQ(other.lblBottoniProgetto[0]->isEnabled(), k.mayOpen) << k.pc;
            // The second caption follows the right, yet its button opens the project editor either
            // way.
            EXPECT_EQ(other.lblBottoniProgetto[1]->text(), k.mayOpen ? QStringLiteral("Modifica Progetto")
                                                                     : QStringLiteral("Visualizza Progetto"));
            other.cmbProgetti->setCurrentIndex(other.cmbProgetti->findData(2401));
            launcher.opened.clear();
            other.imgCmdProgetto[1]->click();
            EXPECT_EQ(launcher.entries(), QStringList{"frmProgetti.execute"});
            other.imgEsci->click();
        });
        other.execute(QString(), QString(), QString());
    }
}

TEST_F(ShellTest, ProjectCommands) {
    withWorkspace([&] {
        // Without a project only the print and the new project do something.
        for (int i = 0; i < 4; ++i)
            w.imgCmdProgetto[i]->click();
        EXPECT_EQ(launcher.entries(),
                  (QStringList{"frmProgetti.execute", "frmAttivita.executeStampaProgetto"}));
        // The editor gets an empty id; the print gets an empty id and false.
        EXPECT_EQ(launcher.opened[0].arguments, QVariantList{QString()});
        EXPECT_EQ(launcher.opened[1].arguments, (QVariantList{QString(), false}));

        scegliProgetto(2401);
        launcher.opened.clear();
        w.imgCmdProgetto[1]->click();
        w.imgCmdProgetto[2]->click();
        w.imgCmdProgetto[3]->click();
        ASSERT_EQ(launcher.opened.size(), 3);
        EXPECT_EQ(launcher.opened[0].entry, QStringLiteral("frmProgetti.execute"));
        EXPECT_EQ(launcher.opened[0].arguments, QVariantList{QStringLiteral("2401")});
        // With 2401, the print gets its id and true. The third command opens the contract sections
        // with the project's company code 123 and a date.
        EXPECT_EQ(launcher.opened[1].arguments, (QVariantList{QStringLiteral("2401"), true}));
        EXPECT_EQ(launcher.opened[2].entry, QStringLiteral("frmListaSezioniContratto.visualizza"));
        EXPECT_EQ(launcher.opened[2].arguments,
                  (QVariantList{QStringLiteral("123"), QStringLiteral("14/12/2026")}));

        // A new project: the editor, then no project chosen, panels left as they were.
        launcher.opened.clear();
        w.imgCmdProgetto[0]->click();
        EXPECT_EQ(launcher.entries(), QStringList{"frmProgetti.execute"});
        // After the editor no project is chosen, yet the panels stay enabled as they were.
        EXPECT_EQ(w.cmbProgetti->currentIndex(), -1);
        EXPECT_TRUE(w.txtIdprogetto->text().isEmpty());
        EXPECT_TRUE(w.panelConsulenza->cmbOperatori->isEnabled());
    });
    // Closing the window ends with the report unload.
    EXPECT_EQ(launcher.entries().last(), QStringLiteral("frmReport.unload"));
}

// "Nuovo Progetto" leaves no project shown, and so no order: the order tab's
// number box is emptied with every other field, and the order found before
// is no longer the one a save would write.
TEST_F(ShellTest, ANewProjectLeavesNoOrderNumberBehind) {
    withWorkspace([&] {
        scegliProgetto(2401);
        tab(2);
        w.txtIDManualeLumo03->setText(QStringLiteral("10001"));
        // The order is looked up and its messages are dropped, so before "Nuovo Progetto" an order
        // is found and its description is filled.
        w.panelLumo03->executeCercaLumo03();
        takeMessages();
        ASSERT_EQ(controlTag(w.txtIDManualeLumo03), QStringLiteral("L10001"));
        ASSERT_FALSE(w.panelLumo03->txtDescrizioneLumo03->toPlainText().isEmpty());

        w.imgCmdProgetto[0]->click();
        EXPECT_EQ(launcher.entries().last(), QStringLiteral("frmProgetti.execute"));
        EXPECT_TRUE(w.txtIdprogetto->text().isEmpty());
        EXPECT_TRUE(w.panelLumo03->txtDescrizioneLumo03->toPlainText().isEmpty());
        EXPECT_TRUE(w.txtIDManualeLumo03->text().isEmpty());
        EXPECT_TRUE(controlTag(w.txtIDManualeLumo03).isEmpty());
        // The window no longer reports any order as shown.
        EXPECT_EQ(w.ordineMostrato(), std::nullopt);

        // The order found again shows whole.
        scegliProgetto(2401);
        w.txtIDManualeLumo03->setText(QStringLiteral("10001"));
        w.panelLumo03->executeCercaLumo03();
        EXPECT_EQ(controlTag(w.txtIDManualeLumo03), QStringLiteral("L10001"));
        // A second lookup after choosing the project again fills the tag and the description as
        // before.
        EXPECT_EQ(w.panelLumo03->txtDescrizioneLumo03->toPlainText(),
                  QStringLiteral("Stampa delle giacenze per ubicazione"));
    });
}

TEST_F(ShellTest, PrintingAnActivityNeedsProjectAndActivity) {
    // The window is opened on project 2401 with activity 1.
    withWorkspace(QStringLiteral("2401"), QStringLiteral("1"), QString(), [&] {
        tab(0);
        launcher.opened.clear();
        // Printing from this state opens nothing. Once activity 2 of 2401 is displayed, the print
        // opens with project and activity passed as strings.
        w.panelConsulenza->imgStampaAttivita->click();
        EXPECT_TRUE(launcher.opened.isEmpty());
        w.panelConsulenza->displayAttivita(2401, 2);
        w.panelConsulenza->imgStampaAttivita->click();
        ASSERT_EQ(launcher.opened.size(), 1);
        EXPECT_EQ(launcher.opened[0].entry, QStringLiteral("frmAttivita.executeStampaAttivita"));
        EXPECT_EQ(launcher.opened[0].arguments, (QVariantList{QStringLiteral("2401"), QStringLiteral("2")}));
    });
}

} // namespace
