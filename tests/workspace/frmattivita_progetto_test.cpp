/*
 * Tests how choosing a project loads the workspace. The project's type and its company's contract
 * flags decide the billing entries of both activity panels, the order tab's destinations and that
 * list's note tag, while type D turns the activity titles into pickers. It also covers a project
 * without a company, a project whose row is deleted after the list was filled, and the module tree
 * with its check boxes. A project with a company runs the back-office COF step for that company
 * when loaded.
 */
#include "workspace/workspacetest.h"

namespace {

class LoadTest : public WorkspaceTest {};

// What a project's type and its customer's contract flags offer.
TEST_F(LoadTest, ListsFollowTheProjectTypeAndTheContractFlags) {
    // A type-T project of company 245 without its own row for the flags test below.
    struct Case {
        // Each case gives the project to choose and what must follow from it: the consulting
        // billing entries and the one chosen, the hot-line entries, the destinations in order, and
        // the tag of the destination picture.
        int progetto;
        QStringList consulenza;
        QString sceltaConsulenza;
        QStringList hotLine;
        QStringList destinazioni;
        QString nota;
    };
    // Shorthands for the billing entries, shared by the cases.
    const QString g = QStringLiteral("G =Garanzia"), f = QStringLiteral("F =Da Fatturare"),
                  p = QStringLiteral("P =A Carico Progetto"),
                  r = QStringLiteral("R =Da Fatt. ad attività chiusa");
    const std::vector<Case> cases = {
        // Type S of company 600, whose flags hold F: no F destination, no note.
        {2404, {g}, g, {g}, {"I =Investimenti", "G =Garanzia", "S =Sviluppo"}, ""},
        // Type T with flags "F C".
        {2403,
         {g, f, r},
         f,
         {g, f},
         {"F =Fatturazione", "C =Contratto", "S =Sviluppo", "G =Garanzia"},
         "F C"},
        // Type P with empty flags.
        {2401,
         {g, f, p, r},
         f,
         {g, f, p},
         {"S =Sviluppo", "G =Garanzia", "I =Investimenti", "P =A Carico Progetto"},
         ""},
        // Type P with flags "F".
        {2405,
         {g, f, p, r},
         f,
         {g, f, p},
         {"F =Fatturazione", "S =Sviluppo", "G =Garanzia", "I =Investimenti", "P =A Carico Progetto"},
         "F"},
    };
    withWorkspace([&] {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.progetto);
            scegliProgetto(k.progetto);
            EXPECT_EQ(w.txtIdprogetto->text(), QString::number(k.progetto));
            EXPECT_EQ(items(w.panelConsulenza->cmbExtraFatturazione), k.consulenza);
            EXPECT_EQ(w.panelConsulenza->cmbExtraFatturazione->currentText(), k.sceltaConsulenza);
            EXPECT_EQ(items(w.panelHotLine->cmbExtraFatturazione), k.hotLine);
            // Whatever the type, the hot line starts on the Garanzia entry and no destination is
            // chosen.
            EXPECT_EQ(w.panelHotLine->cmbExtraFatturazione->currentText(), g);
            EXPECT_EQ(items(w.cmbDestinazioniLumo03), k.destinazioni);
            EXPECT_EQ(w.cmbDestinazioniLumo03->currentIndex(), -1);
            EXPECT_EQ(controlTag(w.picDestinazioneLumo03), k.nota);
            EXPECT_GT(w.cmbTipoTariffa->count(), 0);
        }
    });
    // There is one COF run per project chosen, in the order of the cases, each with its company
    // code.
    EXPECT_EQ(runs().filter(QStringLiteral("COF")),
              (QStringList{"TRB301.int COF,600,", "TRB301.int COF,245,", "TRB301.int COF,123,",
                           "TRB301.int COF,731,"}));
    // No case shows a box.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(LoadTest, TitlePickersOfTypeDProjects) {
    // Adds a type-D project of company 123, besides the seeded 2402.
    conn().execute(
        QStringLiteral("INSERT INTO progetti (idProgetto, descrizione, ditta, TipologiaProgetto, stato) "
                       "VALUES (2406, 'Attività varie Alfa', '123', 'D', 'A')"));
    withWorkspace([&] {
        // Company 600: both titles are picked.
        w.panelHotLine->txtDescrizioneAttivita->setText(QStringLiteral("Titolo di prima"));
        scegliProgetto(2402);
        EXPECT_FALSE(w.panelConsulenza->imgSelectDescrizione->isHidden());
        EXPECT_FALSE(w.panelHotLine->imgSelectDescrizione->isHidden());
        EXPECT_FALSE(w.panelConsulenza->txtDescrizioneAttivita->isEnabled());
        EXPECT_FALSE(w.panelHotLine->txtDescrizioneAttivita->isEnabled());
        // The consulting search button hides when the consulting title is picked.
        EXPECT_TRUE(w.panelConsulenza->imgCercaAttivitaProgetto->isHidden());
        EXPECT_TRUE(w.panelHotLine->txtDescrizioneAttivita->text().isEmpty());
        // Another company: only the hot-line title.
        scegliProgetto(2406);
        EXPECT_TRUE(w.panelConsulenza->imgSelectDescrizione->isHidden());
        EXPECT_FALSE(w.panelHotLine->imgSelectDescrizione->isHidden());
        EXPECT_TRUE(w.panelConsulenza->txtDescrizioneAttivita->isEnabled());
        EXPECT_FALSE(w.panelHotLine->txtDescrizioneAttivita->isEnabled());
        EXPECT_FALSE(w.panelConsulenza->imgCercaAttivitaProgetto->isHidden());
        // Any other type: both typed.
        scegliProgetto(2401);
        EXPECT_TRUE(w.panelConsulenza->imgSelectDescrizione->isHidden());
        EXPECT_TRUE(w.panelHotLine->imgSelectDescrizione->isHidden());
        EXPECT_TRUE(w.panelConsulenza->txtDescrizioneAttivita->isEnabled());
        EXPECT_TRUE(w.panelHotLine->txtDescrizioneAttivita->isEnabled());
    });
}

TEST_F(LoadTest, AProjectWithoutCompanyTellsOnceAndLoadsTheRest) {
    // A type-P project whose company code is empty, with a company name row for that empty code.
    conn().execute(
        QStringLiteral("INSERT INTO progetti (idProgetto, descrizione, ditta, TipologiaProgetto, stato) "
                       "VALUES (2407, 'Senza ditta', '', 'P', 'A')"));
    conn().execute(QStringLiteral("INSERT INTO nomiditte (codice_ditta, ditta) VALUES ('', 'Nessuna')"));
    withWorkspace([&] {
        scegliProgetto(2407);
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2407"));
        EXPECT_EQ(items(w.cmbDestinazioniLumo03),
                  (QStringList{"S =Sviluppo", "G =Garanzia", "I =Investimenti", "P =A Carico Progetto"}));
    });
    // The missing company is told once, in an ERRORE box, and COF is not run. The rest still
    // loads, with the type-P destinations.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("ERRORE PROGRAMMA COBOL FUNZIONE 'COF'\r\nPARAMETRO DITTA NON SPECIFICATO."));
    EXPECT_EQ(boxes.last().title, QStringLiteral("ERRORE"));
    EXPECT_TRUE(runs().filter(QStringLiteral("COF")).isEmpty());
}

TEST_F(LoadTest, AProjectWhoseRowIsGoneOffersNothing) {
    withWorkspace([&] {
        scegliProgetto(2401);
        ASSERT_GT(w.panelConsulenza->cmbExtraFatturazione->count(), 0);
        // The row is deleted after the list was filled, so 2404 can still be chosen.
        conn().execute(QStringLiteral("DELETE FROM progetti WHERE idProgetto=2404"));
        scegliProgetto(2404);
        // Choosing it empties the id, the billing, tariff and destination lists, and the module
        // tree that 2401 had filled.
        EXPECT_TRUE(w.txtIdprogetto->text().isEmpty());
        EXPECT_EQ(w.panelConsulenza->cmbExtraFatturazione->count(), 0);
        EXPECT_EQ(w.panelHotLine->cmbExtraFatturazione->count(), 0);
        EXPECT_EQ(w.cmbTipoTariffa->count(), 0);
        EXPECT_EQ(w.cmbDestinazioniLumo03->count(), 0);
        EXPECT_EQ(w.lstModuliProgetto->topLevelItemCount(), 0);
    });
}

TEST_F(LoadTest, ModulesOfTheProjectWithTheirCheckBoxes) {
    withWorkspace([&] {
        scegliProgetto(2401);
        ASSERT_EQ(w.lstModuliProgetto->topLevelItemCount(), 2);
        QStringList codes;
        for (int i = 0; i < 2; ++i) {
            const QTreeWidgetItem* row = w.lstModuliProgetto->topLevelItem(i);
            codes << row->text(0) + QLatin1Char('=') + row->text(1);
            EXPECT_EQ(row->checkState(0), Qt::Unchecked);
        }
        // The test does not depend on row order, so the codes are sorted before comparing; each
        // row starts unticked.
        codes.sort();
        EXPECT_EQ(codes, (QStringList{"CG=Contabilità generale", "MG=Magazzino"}));
        // The header tree names the column.
        EXPECT_EQ(w.lstHeadModuli->topLevelItem(0)->text(0), QStringLiteral("MODULO"));
    });
}

} // namespace
