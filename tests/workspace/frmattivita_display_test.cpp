/*
 * Drives the activity display of the consulting and hot-line panels against seeded projects and
 * checks what each widget ends up showing. DisplayTest can add raw activity rows before the
 * workspace opens, and it turns time-sheet lists into "operator=hours" strings. Each test picks a
 * project with scegliProgetto before showing an activity. It shows one either by calling
 * displayAttivita directly or by clicking a search picture whose selector result is stubbed in
 * launcher.results. launcher.opened then records the arguments the panel passed. Stored days show
 * as six digits: day, month, then two-digit year.
 */
#include "workspace/workspacetest.h"

namespace {

class DisplayTest : public WorkspaceTest {
  protected:
    // Appends the values after a fixed list of 17 columns, so each parenthesized tuple must give
    // 17 values in that order; several tuples in one string insert several rows in one statement.
    void insertActivity(const QString& values) {
        conn().execute(
            QStringLiteral("INSERT INTO attivita (idProgetto, idAttivita, hotLine, descrizione, note, "
                           "operatore, responsabile, tipoAttivita, dataConsegna, stato, dataStato, "
                           "dataApertura, dataAssegnata, fasciaAssegnata, orePreviste, forfaitPrevisto, "
                           "extraFatturazione) VALUES ") +
            values);
    }
    // Reads top-level rows only and joins column 0 and column 1 with '=', so a row for Giulia
    // D'Angelo with 08.00 becomes "Giulia D'Angelo=08.00"; an empty list gives an empty
    // QStringList.
    QStringList hours(QTreeWidget* list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + QLatin1Char('=') + list->topLevelItem(i)->text(1);
        return out;
    }
};

TEST_F(DisplayTest, AConsultingActivityWithItsPlannedHoursAndTimeSheets) {
    withWorkspace([&] {
        scegliProgetto(2401);
        w.panelConsulenza->displayAttivita(2401, 1);
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("1"));
        EXPECT_EQ(w.panelConsulenza->txtDescrizioneAttivita->text(), QStringLiteral("Analisi dei requisiti"));
        EXPECT_EQ(w.panelConsulenza->txtNote->toPlainText(),
                  QStringLiteral("Incontri con l'ufficio acquisti e il magazzino."));
        EXPECT_EQ(w.panelConsulenza->txtDataConsegna->text(), QStringLiteral("150324"));
        EXPECT_EQ(w.panelConsulenza->txtDataStato->text(), QStringLiteral("050224"));
        EXPECT_EQ(w.panelConsulenza->txtDataAssegnataAttivita->text(), QStringLiteral("120224"));
        EXPECT_EQ(w.panelConsulenza->cmbOperatori->currentText(), QStringLiteral("Giulia D'Angelo"));
        EXPECT_EQ(w.panelConsulenza->cmbResponsabili->currentText(), QStringLiteral("Mario Rossi"));
        EXPECT_EQ(w.panelConsulenza->cmbTipoAttivita->currentText(), QStringLiteral("Consulenza"));
        EXPECT_EQ(w.panelConsulenza->cmbStato->currentText(), QStringLiteral("A Aperto"));
        // The caption of the second date field follows the state: an open activity labels it "Data
        // Apertura", and the closed one below labels it "Data Chiusura".
        EXPECT_EQ(w.lblFieldAttivita[1]->text(), QStringLiteral("Data Apertura"));
        EXPECT_EQ(w.panelConsulenza->cmbFasciaAssegnataAttivita->currentText(), QStringLiteral("Mattino"));
        EXPECT_EQ(w.panelConsulenza->cmbExtraFatturazione->currentText(),
                  QStringLiteral("P =A Carico Progetto"));
        EXPECT_FALSE(w.panelConsulenza->picOrePreviste->isHidden());
        EXPECT_EQ(w.panelConsulenza->txtOrePreviste->text(), QStringLiteral("16"));
        EXPECT_EQ(w.panelConsulenza->txtForfaitPrevisto->text(), QStringLiteral("0"));
        // Time sheets lock the billing mode and show per operator.
        EXPECT_FALSE(w.panelConsulenza->cmbExtraFatturazione->isEnabled());
        // In this list hours are written with a dot, while the hot-line list in a later test shows
        // its time sheet as "00:15" with a colon.
        EXPECT_EQ(hours(w.panelConsulenza->lstConsuntivoAttivita), QStringList{"Giulia D'Angelo=08.00"});

        // A closed activity billed F: no planned amounts, the closing date's caption.
        w.panelConsulenza->displayAttivita(2401, 2);
        EXPECT_EQ(w.panelConsulenza->cmbStato->currentText(), QStringLiteral("C Chiuso"));
        EXPECT_EQ(w.lblFieldAttivita[1]->text(), QStringLiteral("Data Chiusura"));
        EXPECT_EQ(w.panelConsulenza->cmbExtraFatturazione->currentText(), QStringLiteral("F =Da Fatturare"));
        EXPECT_TRUE(w.panelConsulenza->picForfaitPrevisto->isHidden());
        EXPECT_TRUE(w.panelConsulenza->txtForfaitPrevisto->text().isEmpty());
        EXPECT_EQ(w.panelConsulenza->cmbFasciaAssegnataAttivita->currentText(), QStringLiteral("Pomeriggio"));
    });
}

TEST_F(DisplayTest, BillingModesTheListDoesNotHoldAndMissingValues) {
    // Three rows: mode R in project 2404, a null mode in 2404, and a null mode with a null time
    // band in 2401, so the same null can be compared across projects.
    insertActivity(QStringLiteral("(2404, 1, NULL, 'Ritirata', NULL, 'NC', NULL, 'S', NULL, 'A', "
                                  "'2024-05-02', NULL, NULL, NULL, NULL, NULL, "
                                  "'R'), (2404, 2, NULL, 'Senza modalità', NULL, NULL, NULL, NULL, "
                                  "'2024-05-10', 'A', '2024-05-02', NULL, NULL, "
                                  "NULL, NULL, NULL, NULL), (2401, 4, NULL, 'Senza modalità', NULL, NULL, "
                                  "NULL, 'T', NULL, 'A', '2024-05-02', "
                                  "NULL, NULL, NULL, NULL, NULL, NULL)"));
    withWorkspace([&] {
        scegliProgetto(2404); // type S: G only
        w.panelConsulenza->displayAttivita(2404, 1);
        // A mode the list no longer offers shows the code stored.
        EXPECT_EQ(w.panelConsulenza->cmbExtraFatturazione->currentText(), QStringLiteral("R"));
        EXPECT_TRUE(w.panelConsulenza->txtDataConsegna->text().isEmpty()); // no delivery date: not today
        // Activity 1 of 2401 has time sheets that lock the mode; this freshly inserted row leaves
        // it editable.
        EXPECT_TRUE(w.panelConsulenza->cmbExtraFatturazione->isEnabled());
        EXPECT_EQ(w.panelConsulenza->cmbTipoAttivita->currentText(), QStringLiteral("Sviluppo"));
        w.panelConsulenza->displayAttivita(2404, 2);
        // A null mode in project 2404 shows G, the only mode the comment above says its list
        // offers; the same null in 2401 shows F further down.
        EXPECT_EQ(w.panelConsulenza->cmbExtraFatturazione->currentText(), QStringLiteral("G =Garanzia"));
        EXPECT_EQ(w.panelConsulenza->cmbTipoAttivita->currentText(),
                  QStringLiteral("Consulenza")); // Null: as cleared
        scegliProgetto(2401);
        w.panelConsulenza->displayAttivita(2401, 4);
        EXPECT_EQ(w.panelConsulenza->cmbExtraFatturazione->currentText(), QStringLiteral("F =Da Fatturare"));
        // A null time band selects no entry at all (index -1) rather than matching an empty text.
        EXPECT_EQ(w.panelConsulenza->cmbFasciaAssegnataAttivita->currentIndex(), -1);
    });
}

TEST_F(DisplayTest, TheOwnTypeDProjectLeavesTheOperatorToChoose) {
    // Project 2406 is created here as a type-D project with ditta '123', so that the same activity
    // values can be shown under two projects.
    conn().execute(
        QStringLiteral("INSERT INTO progetti (idProgetto, descrizione, ditta, TipologiaProgetto, stato) "
                       "VALUES (2406, 'Attività varie Alfa', '123', 'D', 'A')"));
    insertActivity(
        QStringLiteral("(2402, 2, NULL, 'Formazione utenti', NULL, 'GD', 'MR', 'A', '2024-06-28', 'A', "
                       "'2024-06-03', NULL, NULL, NULL, NULL, NULL, 'F'), (2406, 1, NULL, 'Formazione "
                       "utenti', NULL, 'GD', 'MR', 'A', '2024-06-28', 'A', '2024-06-03', NULL, NULL, NULL, "
                       "NULL, NULL, 'F')"));
    withWorkspace([&] {
        scegliProgetto(2402);
        w.panelConsulenza->displayAttivita(2402, 2);
        EXPECT_EQ(w.panelConsulenza->txtDescrizioneAttivita->text(), QStringLiteral("Formazione utenti"));
        // The row in 2402 stores operator GD, yet no operator is selected here, while the stored
        // responsible MR is.
        EXPECT_EQ(w.panelConsulenza->cmbOperatori->currentIndex(), -1);
        EXPECT_EQ(w.panelConsulenza->cmbResponsabili->currentText(), QStringLiteral("Mario Rossi"));
        scegliProgetto(2406);
        w.panelConsulenza->displayAttivita(2406, 1);
        // The identical row under 2406 does select its stored operator.
        EXPECT_EQ(w.panelConsulenza->cmbOperatori->currentText(), QStringLiteral("Giulia D'Angelo"));
    });
}

TEST_F(DisplayTest, TheOtherKindOrANegativeNumber) {
    withWorkspace([&] {
        scegliProgetto(2401);
        w.panelConsulenza->displayAttivita(2401, 2);
        // A negative project number leaves the panel as the previous call filled it, so the id
        // still reads "2".
        w.panelConsulenza->displayAttivita(-1, 2);
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("2"));
        // Activity 3 of 2401 is a hot-line call: the consulting panel clears its fields instead of
        // loading it.
        w.panelConsulenza->displayAttivita(2401, 3); // a hot-line call
        EXPECT_TRUE(w.panelConsulenza->txtIdattivita->text().isEmpty());
        EXPECT_TRUE(w.panelConsulenza->txtDescrizioneAttivita->text().isEmpty());
        // After clearing, the state date holds the same day the hot-line test below calls today,
        // not a stored value.
        EXPECT_EQ(w.panelConsulenza->txtDataStato->text(), QStringLiteral("141226"));
    });
}

TEST_F(DisplayTest, HotLineCallsFoundThroughTheSelector) {
    insertActivity(
        QStringLiteral("(2402, 3, 'X', 'Supporto telefonico', NULL, 'GD', 'MR', 'T', '2024-06-28', 'A', "
                       "'2024-06-03', NULL, NULL, NULL, 4.00, NULL, 'P'), (2401, 4, 'X', 'Errore in "
                       "stampa', NULL, 'GD', 'MR', 'T', NULL, 'A', '2024-06-03', NULL, NULL, NULL, 4.50, "
                       "NULL, 'P')"));
    const QString selector = QStringLiteral("frmSelectLumoXXProgetto.getAttivitaSelezionata");
    withWorkspace([&] {
        tab(4);
        scegliProgetto(2401);
        // One tick starts the stopwatch, so the checks below can show that choosing a call resets
        // it to 00:00:00 and stops it.
        w.panelHotLine->contaMinuti_Timer();
        launcher.results[selector] = {true, QStringLiteral("3")};
        w.panelHotLine->imgCercaAttivitaProgetto->click();
        // The hot-line search passes the project, an empty string and "Y"; the consulting search
        // later passes "N" in the same place.
        EXPECT_EQ(launcher.opened.last().arguments,
                  (QVariantList{QStringLiteral("2401"), QString(), QStringLiteral("Y")}));
        EXPECT_EQ(w.panelHotLine->txtIdattivita->text(), QStringLiteral("3"));
        EXPECT_EQ(w.panelHotLine->cmbExtraFatturazione->currentText(), QStringLiteral("G =Garanzia"));
        EXPECT_FALSE(w.panelHotLine->cmbExtraFatturazione->isEnabled()); // one time sheet
        EXPECT_EQ(w.panelHotLine->txtDataMandatinoHotline->text(), QStringLiteral("141226")); // closed: today
        EXPECT_EQ(w.panelHotLine->lblCronoHL->text(), QStringLiteral("00:00:00"));
        EXPECT_FALSE(w.panelHotLine->contaMinuti->isActive());
        EXPECT_EQ(hours(w.panelHotLine->lstConsuntivoAttivita), QStringList{"Giulia D'Angelo=00:15"});

        // Billing mode P in a project that offers it.
        launcher.results[selector] = {true, QStringLiteral("4")};
        w.panelHotLine->imgCercaAttivitaProgetto->click();
        EXPECT_EQ(w.panelHotLine->cmbExtraFatturazione->currentText(),
                  QStringLiteral("P =A Carico Progetto"));
        // A stored 4.50 drops its trailing zero and shows as "4.5".
        EXPECT_EQ(w.panelHotLine->txtOrePreviste->text(), QStringLiteral("4.5"));
        EXPECT_EQ(w.panelHotLine->txtDataMandatinoHotline->text(),
                  QStringLiteral("030624")); // open: its own date
        EXPECT_TRUE(w.panelHotLine->cmbExtraFatturazione->isEnabled());

        // ... and in a type-D project, whose list stops at F.
        scegliProgetto(2402);
        launcher.results[selector] = {true, QStringLiteral("3")};
        w.panelHotLine->imgCercaAttivitaProgetto->click();
        EXPECT_EQ(w.panelHotLine->txtIdattivita->text(), QStringLiteral("3"));
        // P is stored and no longer offered: it shows as stored.
        EXPECT_EQ(w.panelHotLine->cmbExtraFatturazione->currentText(), QStringLiteral("P"));
        // Even though P is not in this project's list, the planned-hours picture stays visible for
        // the stored P.
        EXPECT_FALSE(w.panelHotLine->picOrePreviste->isHidden());

        // Leaving the selector without a choice empties the panel.
        launcher.results.remove(selector);
        w.panelHotLine->imgCercaAttivitaProgetto->click();
        EXPECT_TRUE(w.panelHotLine->txtIdattivita->text().isEmpty());
        EXPECT_TRUE(w.panelHotLine->txtNote->toPlainText().isEmpty());
    });
}

TEST_F(DisplayTest, ConsultingSearchAndTheLongDescriptionEditor) {
    const QString selector = QStringLiteral("frmSelectLumoXXProgetto.getAttivitaSelezionata");
    withWorkspace([&] {
        scegliProgetto(2403);
        launcher.results[selector] = {true, QStringLiteral("1")};
        w.panelConsulenza->imgCercaAttivitaProgetto->click();
        EXPECT_EQ(launcher.opened.last().arguments,
                  (QVariantList{QStringLiteral("2403"), QString(), QStringLiteral("N")}));
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("1"));
        // Project 2403's activity 1 stores mode R, which its list offers with the full caption.
        EXPECT_EQ(w.panelConsulenza->cmbExtraFatturazione->currentText(),
                  QStringLiteral("R =Da Fatt. ad attività chiusa"));

        // The stubbed editor result contains a newline, which the note keeps exactly.
        launcher.results[QStringLiteral("frmText.getText")] = {true,
                                                               QStringLiteral("Nuovo server\ne backup")};
        w.panelConsulenza->imgEspandiNotaAttivita->click();
        // The editor gets a single argument, the activity's current note, and its result then
        // replaces the note.
        EXPECT_EQ(launcher.opened.last().arguments,
                  QVariantList{QStringLiteral("Nuovo server e backup notturno.")});
        EXPECT_EQ(w.panelConsulenza->txtNote->toPlainText(), QStringLiteral("Nuovo server\ne backup"));

        launcher.results.remove(selector);
        // With no stubbed choice the consulting selector empties the panel, as the hot-line one
        // does.
        w.panelConsulenza->imgCercaAttivitaProgetto->click();
        EXPECT_TRUE(w.panelConsulenza->txtIdattivita->text().isEmpty());
        EXPECT_TRUE(w.panelConsulenza->txtDescrizioneAttivita->text().isEmpty());
    });
}

} // namespace
