// The request panel inside the workspace, on the demo company and the
// simulator's demo requests.
#include "workspace/workspacetest.h"

#include "workspace/lumoxlpanel.h"

namespace {

// The base SetUp runs before semeRichieste, so the workspace setup is in place when semeRichieste
// runs.
class LumoXLWorkspaceTest : public WorkspaceTest {
  protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        semeRichieste();
    }
    LumoXLPanel& p() { return *w.lumoXL; }
    // A request counts as editable only when both the customer field and the delete button are
    // enabled. For the read-only 502 both are off, while save and the reason picker stay on.
    bool aperta() { return p().txtClienteRichiedente->isEnabled() && p().imgCancellaLumoXL->isEnabled(); }
};

TEST_F(LumoXLWorkspaceTest, TheDemoRequestsOpenOnTheirTabEditableOrReadOnly) {
    // With no project given, opening request 501 shows its tab (picCampi[3]) and takes the
    // project, 2403, from the request itself.
    withWorkspace(QString(), QStringLiteral("501"), QString(), [&] {
        EXPECT_FALSE(w.picCampi[3]->isHidden());
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2403"));
        EXPECT_EQ(controlTag(p().txtIdManualeLumoXL), QStringLiteral("L501"));
        EXPECT_EQ(p().txtDescrizioneLumoXL->toPlainText(),
                  QStringLiteral("Il server non si avvia dopo il blackout"));
        EXPECT_TRUE(aperta());
    });
    // Opening the request shows no message box.
    EXPECT_TRUE(boxes.shown.isEmpty());

    // The project passed is 2401, yet 502's own project 2403 is the one loaded, and 502 opens
    // read-only.
    withWorkspace(QStringLiteral("2401"), QStringLiteral("502"), QString(), [&] {
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2403"));
        EXPECT_EQ(controlTag(p().txtIdManualeLumoXL), QStringLiteral("L502"));
        EXPECT_FALSE(aperta());
        EXPECT_TRUE(p().imgAggiornaLumoXL->isEnabled());
        EXPECT_TRUE(p().imgSelectCausale->isEnabled());
    });
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(LumoXLWorkspaceTest, ANewRequestIsSavedAndAStoredOneDeleted) {
    withWorkspace([&] {
        scegliProgetto(2403);
        tab(1);
        EXPECT_TRUE(aperta());
        EXPECT_GT(p().cmbTipoTariffa->count(), 0);
        selectByText(p().cmbRichiedenti, QStringLiteral("Mario Rossi"));
        selectByText(p().cmbTecnici, QStringLiteral("Niccolò Conti"));
        p().txtClienteRichiedente->setText(QStringLiteral("Sig. Bruno Galli"));
        p().txtCausaleSezioneContratto->setText(QStringLiteral("B1 Assistenza Rete (Senza Contratto)"));
        p().txtDescrizioneLumoXL->setPlainText(QStringLiteral("Rete lenta"));
        selectByText(p().cmbTipoTariffa, QStringLiteral("S =Tariffa standard"));
        p().imgAggiornaLumoXL->click();
        // The new request takes number 20001. Once it is saved, the number field is cleared for
        // the next one.
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("CREATO LUMOXL 20001")});
        EXPECT_EQ(value(QStringLiteral("SELECT idProgetto FROM lumoxl WHERE idLumoXL=20001")),
                  QStringLiteral("2403"));
        EXPECT_TRUE(w.txtIdManualeLumoXL->text().isEmpty());

        // The stored request 503 of another project, found by its number and deleted.
        w.txtIdManualeLumoXL->setText(QStringLiteral("503"));
        // Finding 503 by its number switches the workspace to that request's project, 2401, before
        // the delete.
        w.lumoXL->executeCercaLumoXL();
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2401"));
        p().imgCancellaLumoXL->click();
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Confermi cancellazione lumoxl selezionato?")});
        EXPECT_EQ(value(QStringLiteral("SELECT idProgetto FROM lumoxl WHERE idLumoXL=503")),
                  QStringLiteral("<none>"));
        EXPECT_TRUE(w.txtIdManualeLumoXL->text().isEmpty());
    });
    // Loading a project asks for its work-order destinations (COF) as well.
    EXPECT_EQ(runs().filter(QStringLiteral("TRB301.int")),
              (QStringList{QStringLiteral("TRB301.int COF,245,"), QStringLiteral("TRB301.int ULT,245,"),
                           QStringLiteral("TRB301.int VAR,245,/usr/tmp/lumoxl_2403_20001.txt"),
                           QStringLiteral("TRB301.int COF,123,"), QStringLiteral("TRB301.int FAT,00503"),
                           QStringLiteral("TRB301.int DEL,00503")}));
    // The simulator's store drops 503 too, so the delete reaches both the database and the
    // simulator.
    EXPECT_FALSE(sim.state().value("lumoxl").toObject().contains("503"));
}

} // namespace
