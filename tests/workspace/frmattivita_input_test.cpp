/*
 * Tests of how the activity panels in the workspace handle input, and of what they do when a
 * database query fails. InputTest reads the single title list w.lstTitoloAttivita, which both the
 * consulting panel and the hot-line panel open. Each test drives the widgets inside withWorkspace.
 * Some checks run after that call returns, on recorded message boxes, launcher entries, program
 * runs and database rows. FailureTest renames a table partway through a flow so that the next
 * query fails, then checks the error box and the state that is left.
 */
#include "workspace/workspacetest.h"

#include "workspace/lumoxlpanel.h"

#include <QApplication>

namespace {

class InputTest : public WorkspaceTest {
  protected:
    // Collects the item texts in list order, so the tests compare both the content and the sort
    // order.
    QStringList titles() {
        QStringList out;
        for (int i = 0; i < w.lstTitoloAttivita->count(); ++i)
            out << w.lstTitoloAttivita->item(i)->text();
        return out;
    }
    // The control tag "V" is the open state. A closed list is also emptied and moved above the
    // window (y < 0), so visibility alone would not show whether it is open.
    bool titlesShown() { return controlTag(w.lstTitoloAttivita) == QLatin1String("V"); }
    // Fails the test unless exactly one item has exactly this title. Selecting that item is enough
    // to make the panel act on the choice, as the next tests show; no click is sent.
    void pick(const QString& title) {
        const auto found = w.lstTitoloAttivita->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << title.toStdString();
        found.first()->setSelected(true);
    }
};

// Each click on the picker icon toggles the list. When open, it sits ten twips below the title
// box, in window coordinates. When closed, it is emptied and moved off-screen.
TEST_F(InputTest, ThePickerTogglesUnderItsTitleBox) {
    withWorkspace([&] {
        scegliProgetto(2402);
        w.panelConsulenza->imgSelectDescrizione->click();
        EXPECT_TRUE(titlesShown());
        EXPECT_EQ(titles(),
                  (QStringList{"Analisi dei requisiti", "Formazione utenti", "Installazione e configurazione",
                               "Riunione di avanzamento", "Verifica dell'archivio"}));
        // The expected position comes from the box's bottom-left corner, mapped from the box's
        // coordinates to the window's.
        const QPoint underBox = w.panelConsulenza->txtDescrizioneAttivita->mapTo(
            &w, QPoint(0, w.panelConsulenza->txtDescrizioneAttivita->height() + twips(10)));
        EXPECT_EQ(w.lstTitoloAttivita->pos(), underBox);
        w.panelConsulenza->imgSelectDescrizione->click();
        EXPECT_FALSE(titlesShown());
        EXPECT_EQ(w.lstTitoloAttivita->count(), 0);
        EXPECT_LT(w.lstTitoloAttivita->y(), 0);

        // Delete in the list closes it without a choice.
        w.panelConsulenza->imgSelectDescrizione->click();
        // Delete closes the list without choosing, so the title box stays empty.
        pressKey(w.lstTitoloAttivita, Qt::Key_Delete);
        EXPECT_FALSE(titlesShown());
        EXPECT_TRUE(w.panelConsulenza->txtDescrizioneAttivita->text().isEmpty());

        // A tab switch hides it too.
        w.panelConsulenza->imgSelectDescrizione->click();
        // Switching to tab 4 (the hot-line panel) also closes the open list.
        tab(4);
        EXPECT_FALSE(titlesShown());
    });
}

// On project 2402, picking "Riunione di avanzamento" loads activity 1, which has no operator and
// the type Commerciale. After the choice the list closes.
TEST_F(InputTest, PickingAConsultingTitleShowsTheActivityThatBearsIt) {
    withWorkspace([&] {
        scegliProgetto(2402);
        w.panelConsulenza->imgSelectDescrizione->click();
        pick(QStringLiteral("Riunione di avanzamento"));
        EXPECT_FALSE(titlesShown());
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("1"));
        EXPECT_EQ(w.panelConsulenza->txtDescrizioneAttivita->text(),
                  QStringLiteral("Riunione di avanzamento"));
        EXPECT_EQ(w.panelConsulenza->cmbOperatori->currentIndex(), -1);
        EXPECT_EQ(w.panelConsulenza->cmbTipoAttivita->currentText(), QStringLiteral("Commerciale"));

        // A title no activity bears empties the panel, title included.
        w.panelConsulenza->imgSelectDescrizione->click();
        // "Verifica dell'archivio" is offered as a title, but no activity of the project carries
        // it, so the panel is cleared.
        pick(QStringLiteral("Verifica dell'archivio"));
        EXPECT_TRUE(w.panelConsulenza->txtIdattivita->text().isEmpty());
        EXPECT_TRUE(w.panelConsulenza->txtDescrizioneAttivita->text().isEmpty());
    });
    // Checked after the workspace closes: neither choice raised a message box.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The hot-line description box is disabled, so the picker is the only way to set it here. Picking
// a title leaves the id empty, so saving creates a new activity, number 2 on project 2402, and the
// row is checked in the database.
TEST_F(InputTest, AHotLineTitleIsOnlyFilledInAndTheCallSaves) {
    withWorkspace([&] {
        tab(4);
        scegliProgetto(2402);
        EXPECT_FALSE(w.panelHotLine->txtDescrizioneAttivita->isEnabled());
        w.panelHotLine->imgSelectDescrizione->click();
        EXPECT_EQ(titles(), (QStringList{"Supporto telefonico", "Errore in stampa", "Problema di accesso"}));
        pick(QStringLiteral("Problema di accesso"));
        EXPECT_EQ(w.panelHotLine->txtDescrizioneAttivita->text(), QStringLiteral("Problema di accesso"));
        EXPECT_TRUE(w.panelHotLine->txtIdattivita->text().isEmpty());
        w.panelHotLine->cmbStato->setCurrentIndex(0);
        w.panelHotLine->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{"CREATA ATTIVITÀ HOTLINE 2"});
    });
    EXPECT_EQ(
        value(QStringLiteral("SELECT descrizione FROM attivita WHERE idProgetto=2402 AND idAttivita=2")),
        QStringLiteral("Problema di accesso"));
}

// Type-ahead builds a prefix: "Ni" selects Niccolò Conti, and adding "x" matches no one and clears
// the selection. A key that is not a letter resets the prefix, so "g" then matches Giulia D'Angelo
// on its own. Delete clears the choice.
TEST_F(InputTest, TypeAheadInTheOperatorLists) {
    withWorkspace([&] {
        scegliProgetto(2401);
        typeText(w.panelConsulenza->cmbOperatori, QStringLiteral("Ni"));
        EXPECT_EQ(w.panelConsulenza->cmbOperatori->currentText(), QStringLiteral("Niccolò Conti"));
        typeText(w.panelConsulenza->cmbOperatori, QStringLiteral("x"));
        EXPECT_EQ(w.panelConsulenza->cmbOperatori->currentIndex(), -1);
        // Any other key empties what was typed.
        typeText(w.panelConsulenza->cmbOperatori, QStringLiteral("-"));
        typeText(w.panelConsulenza->cmbOperatori, QStringLiteral("g"));
        EXPECT_EQ(w.panelConsulenza->cmbOperatori->currentText(), QStringLiteral("Giulia D'Angelo"));
        pressKey(w.panelConsulenza->cmbOperatori, Qt::Key_Delete);
        EXPECT_EQ(w.panelConsulenza->cmbOperatori->currentIndex(), -1);
    });
}

// The preset runs when focus leaves the responsible combo. It fills the operator only if none is
// chosen yet and the responsible person is also in the operator list.
TEST_F(InputTest, TheResponsiblePresetsTheOperatorWhenLeft) {
    withWorkspace([&] {
        scegliProgetto(2401);
        w.panelConsulenza->cmbResponsabili->setFocus();
        selectByText(w.panelConsulenza->cmbResponsabili, QStringLiteral("Giulia D'Angelo"));
        w.panelConsulenza->txtDataConsegna->setFocus();
        EXPECT_EQ(w.panelConsulenza->cmbOperatori->currentText(), QStringLiteral("Giulia D'Angelo"));
        // A chosen operator stays.
        selectByText(w.panelConsulenza->cmbOperatori, QStringLiteral("Niccolò Conti"));
        w.panelConsulenza->cmbResponsabili->setFocus();
        w.panelConsulenza->txtDataConsegna->setFocus();
        EXPECT_EQ(w.panelConsulenza->cmbOperatori->currentText(), QStringLiteral("Niccolò Conti"));
        // A responsible who is no operator presets nothing.
        w.panelConsulenza->cmbOperatori->setCurrentIndex(-1);
        w.panelConsulenza->cmbResponsabili->setFocus();
        selectByText(w.panelConsulenza->cmbResponsabili, QStringLiteral("Mario Rossi"));
        w.panelConsulenza->txtDataConsegna->setFocus();
        EXPECT_EQ(w.panelConsulenza->cmbOperatori->currentIndex(), -1);
    });
}

// The filters act on typed keys only. The date box keeps digits up to six, so "1a4122679" becomes
// "141226". The hours box allows one dot, the forfait box allows none, and description and notes
// drop "|". The extra-billing choice is made first, before any typing.
TEST_F(InputTest, KeyFiltersOfTheActivityFields) {
    withWorkspace([&] {
        scegliProgetto(2401);
        selectByText(w.panelConsulenza->cmbExtraFatturazione, QStringLiteral("P =A Carico Progetto"));
        w.panelConsulenza->txtDataStato->clear();
        typeText(w.panelConsulenza->txtDataStato, QStringLiteral("1a4122679"));
        EXPECT_EQ(w.panelConsulenza->txtDataStato->text(), QStringLiteral("141226"));
        pressKey(w.panelConsulenza->txtDataStato, Qt::Key_Backspace);
        typeText(w.panelConsulenza->txtDataStato, QStringLiteral("5"));
        EXPECT_EQ(w.panelConsulenza->txtDataStato->text(), QStringLiteral("141225"));
        typeText(w.panelConsulenza->txtOrePreviste, QStringLiteral("7.5.:"));
        EXPECT_EQ(w.panelConsulenza->txtOrePreviste->text(), QStringLiteral("7.5"));
        typeText(w.panelConsulenza->txtForfaitPrevisto, QStringLiteral("1.500"));
        EXPECT_EQ(w.panelConsulenza->txtForfaitPrevisto->text(), QStringLiteral("1500"));
        typeText(w.panelConsulenza->txtDescrizioneAttivita, QStringLiteral("a|b"));
        EXPECT_EQ(w.panelConsulenza->txtDescrizioneAttivita->text(), QStringLiteral("ab"));
        typeText(w.panelHotLine->txtNote, QStringLiteral("c|d"));
        EXPECT_EQ(w.panelHotLine->txtNote->toPlainText(), QStringLiteral("cd"));
        // Text the program sets is kept as it is.
        w.panelConsulenza->txtOrePreviste->setText(QStringLiteral("800.5"));
        EXPECT_EQ(w.panelConsulenza->txtOrePreviste->text(), QStringLiteral("800.5"));
    });
}

// Only digits go into the request number ("2a0" gives "20"), and Return moves focus out of the
// box.
TEST_F(InputTest, TheRequestNumberBoxMovesOnWithEnter) {
    withWorkspace([&] {
        scegliProgetto(2401);
        tab(1);
        w.txtIdManualeLumoXL->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w.txtIdManualeLumoXL);
        typeText(w.txtIdManualeLumoXL, QStringLiteral("2a0"));
        EXPECT_EQ(w.txtIdManualeLumoXL->text(), QStringLiteral("20"));
        // The key event carries "\r" as its text, as a real Return key would.
        pressKey(w.txtIdManualeLumoXL, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_NE(QApplication::focusWidget(), w.txtIdManualeLumoXL);
    });
}

// The time-sheet entry point is launched only once a technician is chosen. Its arguments are the
// technician's code and the request number.
TEST_F(InputTest, NewTechnicianTimeSheetFromTheRequestPanel) {
    const QString entry = QStringLiteral("frmMandatoLumoXL.executeInserimentoMandatoExt");
    withWorkspace([&] {
        scegliProgetto(2403);
        tab(1);
        w.imgNuovoMandatoLumoXL->click(); // no request number
        // Request 501 read, its number typed and left (the back office lets it change).
        semeRichieste();
        w.txtIdManualeLumoXL->setText(QStringLiteral("501"));
        w.lumoXL->executeCercaLumoXL();
        // Drops the lookup's messages, so the next check sees only the missing-technician warning.
        takeMessages();
        w.cmbTecnici->setCurrentIndex(-1);
        w.imgNuovoMandatoLumoXL->click(); // no technician
        EXPECT_EQ(takeMessages(), QStringList{"Specificare l'operatore del mandato"});
        // The failed check must not have reached the launcher.
        EXPECT_TRUE(launcher.entries().filter(entry).isEmpty());
        selectByText(w.cmbTecnici, QStringLiteral("Niccolò Conti"));
        w.imgNuovoMandatoLumoXL->click();
        ASSERT_EQ(launcher.entries().filter(entry).size(), 1);
        EXPECT_EQ(launcher.opened.last().arguments,
                  (QVariantList{QStringLiteral("NC"), QStringLiteral("501")}));
    });
}

} // namespace

namespace {

class FailureTest : public WorkspaceTest {};

// Renaming mandato_attivita makes the time-sheet check fail after the deletion is confirmed with
// Yes. The second box shows an error starting "1146 - " under the title VELMARO. The activity
// stays loaded, no TRB372 run is recorded, and the project still has one activity row.
TEST_F(FailureTest, ADatabaseFailureOfTheTimeSheetCheckStopsTheDeletion) {
    withWorkspace([&] {
        scegliProgetto(2402);
        w.panelConsulenza->displayAttivita(2402, 1);
        conn().execute(QStringLiteral("RENAME TABLE mandato_attivita TO mandato_attivita_via"));
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.panelConsulenza->imgCancellaAttivita->click();
        ASSERT_EQ(boxes.shown.size(), 2);
        EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("1146 - ")))
            << boxes.last().text.toStdString();
        EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("1"));
    });
    EXPECT_TRUE(runs().filter("TRB372").isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attivita WHERE idProgetto=2402")), 1);
}

// The table is renamed after the list opened, so only the lookup for the selected title fails. The
// title is still filled in and the list closes. The rename is reversed inside the workspace so
// that the steps after it find the table.
TEST_F(FailureTest, ADatabaseFailureOfTheTitleLookupIsShown) {
    withWorkspace([&] {
        scegliProgetto(2402);
        w.panelConsulenza->imgSelectDescrizione->click();
        conn().execute(QStringLiteral("RENAME TABLE attivita TO attivita_via"));
        const auto found =
            w.lstTitoloAttivita->findItems(QStringLiteral("Formazione utenti"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        found.first()->setSelected(true);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("1146 - ")));
        EXPECT_EQ(w.panelConsulenza->txtDescrizioneAttivita->text(), QStringLiteral("Formazione utenti"));
        EXPECT_NE(controlTag(w.lstTitoloAttivita), QStringLiteral("V"));
        conn().execute(QStringLiteral("RENAME TABLE attivita_via TO attivita"));
    });
}

} // namespace
