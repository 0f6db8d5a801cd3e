// Failures that are no read in the workspace's commands: a window a command
// opens that fails, or a statement stopped by no database error, is shown by
// the command; none leaves through the event loop or ends in the log alone.
#include "workspace/workspacetest.h"

#include "support/dbfaults.h"
#include "workspace/lumoxlpanel.h"

#include <functional>
#include <optional>

namespace {

class ComandiGuastiTest : public WorkspaceTest {
  protected:
    // Requests are seeded before each test; richiesta501 relies on request 501 being found.
    void SetUp() override {
        WorkspaceTest::SetUp();
        semeRichieste();
    }
};

TEST_F(ComandiGuastiTest, EveryCommandShowsAFailureThatIsNoRead) {
    // Message expected when a window fails to open: the failure text given to launcher.failures,
    // after "-1 - ".
    const QString guasta = QStringLiteral("-1 - finestra guasta");
    const QString interrotta = QStringLiteral("-1 - lettura interrotta");
    // Loads request 501 on project 2403 and checks that its tag and new-time-sheet command show it
    // loaded. It picks the first technician when none is chosen.
    const auto richiesta501 = [&] {
        scegliProgetto(2403);
        tab(1);
        w.txtIdManualeLumoXL->setText(QStringLiteral("501"));
        w.lumoXL->executeCercaLumoXL();
        ASSERT_EQ(controlTag(w.txtIdManualeLumoXL), QStringLiteral("L501"));
        ASSERT_TRUE(w.lumoXL->imgNuovoMandatoLumoXL->isEnabled());
        if (w.lumoXL->cmbTecnici->currentIndex() < 0)
            w.lumoXL->cmbTecnici->setCurrentIndex(0);
    };
    const auto consulenza = [&] {
        scegliProgetto(2401);
        tab(0);
    };
    // Each case fills exactly one of finestra and istruzione; the other stays empty and is skipped
    // by the loop.
    const struct {
        const char* nome;
        std::function<void()> prima; // with nothing failing
        QString finestra;            // the window entry that fails, or
        QString istruzione;          // the statement that is stopped
        std::function<void()> comando;
        QString letto;
    } casi[] = {
        // The consulting panel.
        {"Nuova Attività",
         consulenza,
         {},
         QStringLiteral("SELECT TipologiaProgetto FROM progetti"),
         [&] { w.panelConsulenza->imgNuovaAttivita->click(); },
         interrotta},
        {"activity's note",
         consulenza,
         kEntryText,
         {},
         [&] { w.panelConsulenza->imgEspandiNotaAttivita->click(); },
         guasta},
        {"activity search",
         consulenza,
         kEntrySelezionaAttivita,
         {},
         [&] { w.panelConsulenza->imgCercaAttivitaProgetto->click(); },
         guasta},
        {"an entry of the activity's hours",
         [&] {
             consulenza();
             w.mostraAttivita(2401, 1);
         },
         kEntryMandatoOperatore,
         {},
         [&] {
             // The activity shown must have one hour entry. Its double-click is emitted directly
             // on the first item.
             QTreeWidget* ore = w.panelConsulenza->lstConsuntivoAttivita;
             ASSERT_EQ(ore->topLevelItemCount(), 1);
             ore->topLevelItem(0)->setSelected(true);
             emit ore->itemDoubleClicked(ore->topLevelItem(0), 0);
         },
         guasta},
        {"activity's new time sheet",
         [&] {
             consulenza();
             w.mostraAttivita(2401, 1);
         },
         kEntryInserimentoMandatoAttivita,
         {},
         [&] { w.panelConsulenza->imgNuovoMandatoAttivita->click(); },
         guasta},
        // The preset titles of the type-D project.
        {"title picker",
         [&] {
             scegliProgetto(2402);
             tab(0);
         },
         {},
         QStringLiteral("FROM titoliattivita"),
         [&] { w.panelConsulenza->imgSelectDescrizione->click(); },
         interrotta},
        // The request panel.
        {"request's section",
         richiesta501,
         kEntrySezioniContrattoSeleziona,
         {},
         [&] { w.lumoXL->imgSelectCausale->click(); },
         guasta},
        {"request's section, the project",
         richiesta501,
         {},
         QStringLiteral("SELECT * FROM progetti WHERE idProgetto=2403"),
         [&] { w.lumoXL->imgSelectCausale->click(); },
         interrotta},
        {"request's note",
         richiesta501,
         kEntryText,
         {},
         [&] { w.lumoXL->imgEspandiNoteLumoXL->click(); },
         guasta},
        {"request's new time sheet",
         richiesta501,
         kEntryInserimentoMandatoLumoXL,
         {},
         [&] { w.lumoXL->imgNuovoMandatoLumoXL->click(); },
         guasta},
        // The project's commands.
        {"Nuovo Progetto", consulenza, kEntryProgetti, {}, [&] { w.imgCmdProgetto[0]->click(); }, guasta},
        {"Visualizza Progetto",
         consulenza,
         kEntryProgetti,
         {},
         [&] { w.imgCmdProgetto[1]->click(); },
         guasta},
        {"Stampa Progetto",
         consulenza,
         kEntryStampaProgetto,
         {},
         [&] { w.imgCmdProgetto[2]->click(); },
         guasta},
        {"contract's sections",
         consulenza,
         kEntrySezioniContrattoVisualizza,
         {},
         [&] { w.imgCmdProgetto[3]->click(); },
         guasta},
        {"project search", consulenza, kEntryCercaProgetti, {}, [&] { w.imgCercaProgetto->click(); }, guasta},
    };
    withWorkspace([&] {
        for (const auto& c : casi) {
            SCOPED_TRACE(c.nome);
            c.prima();
            // Discards whatever prima showed, so letti holds only the command's messages.
            takeMessages();
            {
                // The statement is stopped only while ferma lives; the enclosing block destroys it
                // before the next case.
                std::optional<StatementInterrupted> ferma;
                if (!c.istruzione.isEmpty())
                    ferma.emplace(conn(), c.istruzione);
                if (!c.finestra.isEmpty())
                    launcher.failures.insert(c.finestra, QStringLiteral("finestra guasta"));
                // A failure that escapes as an exception fails the case here instead of leaving
                // through the event loop.
                EXPECT_NO_THROW(c.comando());
                // Cleared inside the block so the next case's prima runs with no window failing.
                launcher.failures.clear();
            }
            const QStringList letti = takeMessages();
            // Exactly one message per case. Two or none would mean a second report or a silent
            // failure.
            EXPECT_EQ(letti, QStringList{c.letto}) << letti.join('\n').toStdString();
        }
        // Esci: what fails as the window goes is shown, and the window still goes.
        launcher.failures.insert(kEntryReportUnload, QStringLiteral("finestra guasta"));
    });
    // After withWorkspace the exit has run under the report-unload failure: the window is closed
    // anyway, and that failure's message is the only one left.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(takeMessages(), QStringList{guasta});
}

} // namespace
