/*
 * Tests the consulting panel of the workspace end to end, checking the boxes shown, the
 * simulator's journal of runs, the launcher's opened entries and the attivita table. A new
 * activity is booked in a fixed order: the back office is asked for a number (ULT), then takes the
 * record file (VAR) and the project's planned totals (FORF), and only then is the table written.
 * Each test builds one valid activity through ConsultingTest::newActivity, changes one thing, and
 * reads columns back. Deletions, refusals, retries, rules and time sheets are checked the same
 * way. In these tests, a table still holding 6 rows means nothing was written.
 */
#include "workspace/workspacetest.h"

#include "support/dbfaults.h"

namespace {

// Field-name line that closes the file sent with VAR. It is compared byte for byte after the
// record line, so its trailing "|\r\n" has to match the record line's own ending.
const QByteArray kNames =
    "progetto|attivita|operatore|responsabile|tipoattivita|dataconsegna|descrizione|stato|datastato|"
    "extraFatturazione|\r\n";

// Fixture: a new activity filled in through the panel's own controls, and a reader for one column
// or expression of a stored activity.
class ConsultingTest : public WorkspaceTest {
  protected:
    // A new activity of project 2401 that passes every rule.
    void newActivity() {
        // Fills the panel through its widgets, as a user would, so the same validation and
        // defaults run. Dates and billing are left as a new activity gets them; the stored row
        // later shows them as 2026-12-14 and F.
        scegliProgetto(2401);
        // Tab 0 is the consulting panel; the clicks below act on it.
        tab(0);
        w.panelConsulenza->imgNuovaAttivita->click();
        // The quote, backslash and apostrophe check that the text reaches the file and the table
        // unescaped.
        w.panelConsulenza->txtDescrizioneAttivita->setText(
            QStringLiteral("Verifica \"tecnica\" d'archivio \\ ok"));
        // The newline in the notes checks that a multi-line value survives the table.
        w.panelConsulenza->txtNote->setPlainText(QStringLiteral("Riga 1\nRiga 2 con l'apostrofo"));
        selectByText(w.panelConsulenza->cmbTipoAttivita, QStringLiteral("Tecnica"));
        selectByText(w.panelConsulenza->cmbOperatori, QStringLiteral("Giulia D'Angelo"));
        selectByText(w.panelConsulenza->cmbResponsabili, QStringLiteral("Mario Rossi"));
    }
    // The name is pasted into the SELECT as it stands, so callers pass expressions such as
    // CONCAT_WS(...) or COUNT(*) as well as a plain column. The project defaults to 2401.
    QString column(const QString& name, int attivita, int progetto = 2401) {
        return value(QStringLiteral("SELECT %1 FROM attivita WHERE idProgetto=%2 AND idAttivita=%3")
                         .arg(name)
                         .arg(progetto)
                         .arg(attivita));
    }
    // Counts rows across all projects. The tests compare it with 6, the count before any save, to
    // prove nothing was inserted.
    int activities() { return count(QStringLiteral("SELECT COUNT(*) FROM attivita")); }
};

TEST_F(ConsultingTest, ANewActivityTakesItsNumberGoesToTheBackOfficeThenToTheDatabase) {
    // Keeps the file sent with the VAR run, so localFile() can compare its bytes below.
    catchLocalFile(QStringLiteral("TRB372.int"), QStringLiteral("VAR"));
    withWorkspace([&] {
        newActivity();
        w.panelConsulenza->imgAggiornaAttivita->click();
        // The panel is cleared for the next one.
        EXPECT_TRUE(w.panelConsulenza->txtIdattivita->text().isEmpty());
        EXPECT_TRUE(w.panelConsulenza->txtDescrizioneAttivita->text().isEmpty());
    });
    // The order of runs is the booking order. ULT gives number 4, which then names both the VAR
    // file (attivita_2401_4) and the message; FORF sends the project's totals last.
    EXPECT_EQ(runs(), (QStringList{"TRB301.int COF,123,", "TRB372.int ULT,2401",
                                   "TRB372.int VAR,/usr/tmp/attivita_2401_4.txt",
                                   "TRB372.int FORF,/usr/tmp/attivita_forf_2401.txt"}));
    // The record line holds the project, the number, the operator and responsible codes, type T,
    // dates as dd/mm/yyyy and the description as typed, followed by kNames.
    EXPECT_EQ(localFile(),
              QByteArray("2401|4|GD|MR|T|14/12/2026|Verifica \"tecnica\" d'archivio \\ ok|A|14/12/2026|S|"
                         "C|\r\n") +
                  kNames);
    // Exactly one box, the information that the activity was created; no warning came before it.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("CREATA ATTIVITÀ 4"));
    EXPECT_EQ(boxes.last().title, QStringLiteral("ATTENZIONE"));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    // The mail entry is looked up by its position in the launcher's journal and receives the
    // project and the new number as strings.
    const auto mail = launcher.opened.at(launcher.entries().indexOf("frmAttivita.inviaMailNuovaAttivita"));
    EXPECT_EQ(mail.arguments, (QVariantList{QStringLiteral("2401"), QStringLiteral("4")}));

    // The description and notes read back exactly as typed, so neither the quote nor the backslash
    // nor the newline was altered.
    EXPECT_EQ(column("descrizione", 4), QStringLiteral("Verifica \"tecnica\" d'archivio \\ ok"));
    EXPECT_EQ(column("note", 4), QStringLiteral("Riga 1\nRiga 2 con l'apostrofo"));
    // CONCAT_WS skips NULLs, so each nullable column is wrapped in IFNULL(...,'-') to keep its
    // position. hotLine, fascia, hours and forfait stay NULL, and all four dates come out as the
    // state date 2026-12-14.
    EXPECT_EQ(
        column("CONCAT_WS('|', IFNULL(hotLine,'-'), operatore, responsabile, tipoAttivita, stato, dataStato, "
               "dataApertura, dataConsegna, dataAssegnata, IFNULL(fasciaAssegnata,'-'), "
               "IFNULL(orePreviste,'-'), "
               "IFNULL(forfaitPrevisto,'-'), extraFatturazione)",
               4),
        QStringLiteral("-|GD|MR|T|A|2026-12-14|2026-12-14|2026-12-14|2026-12-14|-|-|-|F"));
    // The project's planned totals after the save.
    const QJsonObject forf = sim.state().value("forfaitAttivita").toObject().value("2401").toObject();
    // Totals held by the simulator after FORF: no forfait and 16 planned hours for project 2401.
    EXPECT_EQ(forf.value("forfait").toString(), QStringLiteral("0"));
    EXPECT_EQ(forf.value("ore").toString(), QStringLiteral("16"));
    const QStringList log = logLines();
    // The log opens with Attivita=0, before a number is given, and closes with the number 4 given.
    EXPECT_TRUE(log.contains(QStringLiteral("PC07 - Attività - Aggiorno Attività Progetto=2401 Attivita=0")));
    EXPECT_TRUE(log.contains(
        QStringLiteral("PC07 - Attività - Fine Aggiornamento Attivita Progetto=2401 Attivita=4")));
}

// A loaded activity is saved with no changes, to check that what is read comes back written the
// same.
TEST_F(ConsultingTest, AShownActivityIsSavedBackAsItWasLoaded) {
    // The C++ "\\\\" becomes the SQL escape \\, so a single backslash is stored; \\r\\n likewise
    // stores CR LF. orePreviste is NULL and forfait 800.50.
    conn().execute(QStringLiteral(
        "INSERT INTO attivita (idProgetto, idAttivita, descrizione, note, operatore, responsabile, "
        "tipoAttivita, "
        "dataConsegna, stato, dataStato, dataApertura, dataAssegnata, fasciaAssegnata, orePreviste, "
        "forfaitPrevisto, "
        "extraFatturazione) VALUES (2401, 5, 'Collaudo \\\\ finale', 'Con \"virgolette\"\\r\\ne righe', "
        "'NC', 'GD', "
        "'P', '2025-01-31', 'A', '2025-01-10', '2025-01-02', '2025-01-15', 'P', NULL, 800.50, 'P')"));
    withWorkspace([&] {
        scegliProgetto(2401);
        w.panelConsulenza->displayAttivita(2401, 5);
        // The panel drops the trailing zero of 800.50.
        EXPECT_EQ(w.panelConsulenza->txtForfaitPrevisto->text(), QStringLiteral("800.5"));
        w.panelConsulenza->imgAggiornaAttivita->click();
        // Any box here would be a rule refusing the loaded values; the join lists them if one
        // appears.
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(" / ").toStdString();
    });
    // The row reads back as inserted, apart from two fields. dataApertura comes back as
    // 2025-01-10, the state date, not the inserted 2025-01-02. The NULL hours come back as 0.00.
    EXPECT_EQ(
        column(
            "CONCAT_WS('|', descrizione, note, operatore, responsabile, tipoAttivita, dataConsegna, stato, "
            "dataStato, dataApertura, dataAssegnata, fasciaAssegnata, orePreviste, forfaitPrevisto, "
            "extraFatturazione)",
            5),
        QStringLiteral("Collaudo \\ finale|Con \"virgolette\"\r\ne righe|NC|GD|P|2025-01-31|A|2025-01-10|"
                       "2025-01-10|2025-01-15|P|0.00|800.50|P"));
    // A shown activity keeps its number, so the back office is never asked for a new one.
    EXPECT_EQ(runs().filter("ULT").size(), 0);
}

// Each case spoils one field of a valid activity and must be stopped by exactly its own message.
TEST_F(ConsultingTest, EachRuleStopsTheSaveWithItsMessage) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString message;
    };
    // Shared by "neither" and "both": with billing P exactly one of planned hours or forfait must
    // be given.
    const QString ore = QStringLiteral("Specificare le ore previste o il Forfait Previsto.");
    // Hours must end in .00, .25, .50 or .75, or as minutes :00, :15, :30 or :45 (see 7:30 → 7.50
    // below).
    const QString quarti =
        QStringLiteral("Numero ore previste inserito non valido (NN o NN.25 o NN.50 o NN.75).");
    // Billing P (charged to the project) is what makes the hours and forfait rules apply.
    const auto billP = [&] {
        selectByText(w.panelConsulenza->cmbExtraFatturazione, QStringLiteral("P =A Carico Progetto"));
    };
    const std::vector<Case> cases = {
        {"blank title", [&] { w.panelConsulenza->txtDescrizioneAttivita->setText(QStringLiteral("   ")); },
         QStringLiteral("Specificare una descrizione per l'attività.")},
        {"no type", [&] { w.panelConsulenza->cmbTipoAttivita->setCurrentIndex(-1); },
         QStringLiteral("Selezionare il tipo di attività.")},
        {"state date", [&] { w.panelConsulenza->txtDataStato->setText(QStringLiteral("310226")); },
         QStringLiteral("Data stato non valida.")},
        {"assignment date",
         [&] { w.panelConsulenza->txtDataAssegnataAttivita->setText(QStringLiteral("1412")); },
         QStringLiteral("Data assegnata non valida.")},
        {"no state", [&] { w.panelConsulenza->cmbStato->setCurrentIndex(-1); },
         QStringLiteral("Selezionare la stato del progetto.")},
        {"no billing", [&] { w.panelConsulenza->cmbExtraFatturazione->setCurrentIndex(-1); },
         QStringLiteral("Specificare extra fatturazione dell'attività.")},
        {"P with neither", billP, ore},
        {"P with both",
         [&] {
             billP();
             typeText(w.panelConsulenza->txtOrePreviste, QStringLiteral("8"));
             typeText(w.panelConsulenza->txtForfaitPrevisto, QStringLiteral("500"));
         },
         ore},
        {"hours not in quarters",
         [&] {
             billP();
             // 8.3 is not a quarter of an hour, so it is refused.
             typeText(w.panelConsulenza->txtOrePreviste, QStringLiteral("8.3"));
         },
         quarti},
        {"hours and minutes not in quarters",
         [&] {
             billP();
             // 20 minutes is not a quarter of an hour, so 7:20 is refused.
             typeText(w.panelConsulenza->txtOrePreviste, QStringLiteral("7:20"));
         },
         quarti},
        {"delivery date", [&] { w.panelConsulenza->txtDataConsegna->clear(); },
         QStringLiteral("Data consegna non valida.")},
    };
    withWorkspace([&] {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            // Each case starts from a fresh activity, so one case's spoiled field cannot leak into
            // the next.
            newActivity();
            k.spoil();
            boxes.shown.clear();
            w.panelConsulenza->imgAggiornaAttivita->click();
            // The list holds exactly one message, so no rule before this one fired and nothing ran
            // after it.
            EXPECT_EQ(boxes.texts(), QStringList{k.message});
            EXPECT_EQ(boxes.last().title, QStringLiteral("ATTENZIONE"));
        }
    });
    // No TRB372 run at all: every rule is checked before the back office is asked for a number.
    EXPECT_TRUE(runs().filter(QStringLiteral("TRB372")).isEmpty());
    EXPECT_EQ(activities(), 6);
}

TEST_F(ConsultingTest, PlannedHoursTypedAsHoursAndMinutes) {
    withWorkspace([&] {
        newActivity();
        selectByText(w.panelConsulenza->cmbExtraFatturazione, QStringLiteral("P =A Carico Progetto"));
        // The second colon is refused by the box itself, as the next check shows.
        typeText(w.panelConsulenza->txtOrePreviste, QStringLiteral("7:30:"));
        EXPECT_EQ(w.panelConsulenza->txtOrePreviste->text(), QStringLiteral("7:30")); // one separator only
        w.panelConsulenza->imgAggiornaAttivita->click();
    });
    // 7:30 is stored in decimal hours as 7.50. The forfait, left empty, is stored as 0.00.
    EXPECT_EQ(column("CONCAT_WS('|', orePreviste, forfaitPrevisto, extraFatturazione)", 4),
              QStringLiteral("7.50|0.00|P"));
}

TEST_F(ConsultingTest, AnUnreachableServerOrARefusalLeavesTheDatabaseAndThePanel) {
    withWorkspace([&] {
        newActivity();
        // With the server gone, the save stops before anything is written. The panel keeps its
        // fields, so the user can retry.
        takeServerDown();
        boxes.shown.clear();
        w.panelConsulenza->imgAggiornaAttivita->click();
        EXPECT_EQ(boxes.texts(), (QStringList{"Errore Connessione SOCKET", "ATTIVITA NON AGGIORNATA"}));
        EXPECT_EQ(boxes.last().title, QStringLiteral("ERRORE"));
        EXPECT_EQ(w.panelConsulenza->txtDescrizioneAttivita->text(),
                  QStringLiteral("Verifica \"tecnica\" d'archivio \\ ok"));
        EXPECT_EQ(activities(), 6);
    });
}

TEST_F(ConsultingTest, ARefusedUpdateWritesNothing) {
    withWorkspace([&] {
        scegliProgetto(2401);
        w.panelConsulenza->displayAttivita(2401, 2);
        w.panelConsulenza->txtDescrizioneAttivita->setText(QStringLiteral("Formazione rinviata"));
        // The simulator answers the next run with this text, which the panel shows after "Errore
        // Cobol".
        sim.scriptReply({QStringLiteral("ERRORE 35 attivita")});
        boxes.shown.clear();
        w.panelConsulenza->imgAggiornaAttivita->click();
        EXPECT_EQ(boxes.texts(), (QStringList{"Errore Cobol ERRORE 35 attivita", "ATTIVITA NON AGGIORNATA"}));
        // The panel still shows activity 2, and the table keeps the description it had before the
        // edit.
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("2"));
    });
    EXPECT_EQ(column("descrizione", 2), QStringLiteral("Formazione utenti"));
}

TEST_F(ConsultingTest, ANumberAlreadyTakenInTheDatabaseIsRefusedBeforeTheBackOfficeBooksIt) {
    // The number the back office hands out is already taken in the database.
    conn().execute(QStringLiteral(
        "INSERT INTO attivita (idProgetto, idAttivita, descrizione) VALUES (2401, 4, 'Già qui')"));
    // The taken number is caught after ULT gives 4 but before VAR. So no VAR run appears, the
    // existing row keeps stato NULL (read as '-') and no mail is opened.
    withWorkspace([&] {
        newActivity();
        boxes.shown.clear();
        w.panelConsulenza->imgAggiornaAttivita->click();
        EXPECT_EQ(boxes.texts(),
                  (QStringList{"Il numero 4 dato dal gestionale è già di un'attività del database: "
                               "l'attività non è stata registrata.",
                               "ATTIVITA NON AGGIORNATA"}));
        EXPECT_EQ(boxes.last().title, QStringLiteral("ERRORE"));
        EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
        EXPECT_FALSE(w.panelConsulenza->txtDescrizioneAttivita->text().isEmpty());
        // The number field is emptied while the typed fields stay, so a second save asks for a new
        // number.
        EXPECT_TRUE(w.panelConsulenza->txtIdattivita->text().isEmpty());
    });
    EXPECT_TRUE(runs().filter("TRB372.int VAR").isEmpty());
    EXPECT_EQ(column("CONCAT_WS('|', descrizione, IFNULL(stato, '-'))", 4), QStringLiteral("Già qui|-"));
    EXPECT_TRUE(launcher.entries().filter("inviaMail").isEmpty());
}

TEST_F(ConsultingTest, ARetryBooksUnderTheNumberKeptUntilThePanelIsCleared) {
    withWorkspace([&] {
        newActivity();
        // The number is given, then the server is gone.
        sim.refuseAfterNextRun(QStringLiteral("TRB372.int"));
        w.panelConsulenza->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(), (QStringList{"Errore Connessione SOCKET", "ATTIVITA NON AGGIORNATA"}));
        // The field is empty, yet the number is kept: the retry books as 4 without a new ULT.
        EXPECT_TRUE(w.panelConsulenza->txtIdattivita->text().isEmpty());
        sim.setRefuseConnections(false);
        w.panelConsulenza->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{"CREATA ATTIVITÀ 4"});

        // A cleared panel lets an unsaved number go.
        newActivity();
        sim.refuseAfterNextRun(QStringLiteral("TRB372.int"));
        w.panelConsulenza->imgAggiornaAttivita->click();
        sim.setRefuseConnections(false);
        // Clearing the panel drops the kept number 5. The save that follows asks again and gets 6,
        // so 5 is never stored.
        w.panelConsulenza->imgNuovaAttivita->click();
        newActivity();
        boxes.shown.clear();
        w.panelConsulenza->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{"CREATA ATTIVITÀ 6"});
    });
    // Three ULT runs: the first attempt, the attempt that got 5, and the one that got 6. The retry
    // of 4 asked for none. VAR counts only the two bookings that reached the back office.
    EXPECT_EQ(runs().filter("ULT").size(), 3);
    EXPECT_EQ(runs().filter("VAR").size(), 2);
    EXPECT_EQ(column("descrizione", 4), QStringLiteral("Verifica \"tecnica\" d'archivio \\ ok"));
    EXPECT_EQ(column("COUNT(*)", 5), QStringLiteral("0"));
    EXPECT_EQ(column("descrizione", 6), QStringLiteral("Verifica \"tecnica\" d'archivio \\ ok"));
}

TEST_F(ConsultingTest, AnEmptiedAssignmentDateIsStoredAsNull) {
    withWorkspace([&] {
        newActivity();
        // An empty assignment date is accepted, unlike the short "1412" among the rules, and
        // stored as NULL while the other dates keep 2026-12-14.
        w.panelConsulenza->txtDataAssegnataAttivita->clear();
        w.panelConsulenza->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{"CREATA ATTIVITÀ 4"});
    });
    EXPECT_EQ(column("CONCAT_WS('|', IFNULL(dataAssegnata,'NULL'), dataStato, dataConsegna)", 4),
              QStringLiteral("NULL|2026-12-14|2026-12-14"));
}

TEST_F(ConsultingTest, NewTimeSheetSavesSilentlyThenOpensTheConsultantWindow) {
    // The time sheet the window will book, there already.
    conn().execute(
        QStringLiteral("INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, "
                       "idAttivita, oreContratto) VALUES ('GD', 0, 110, '2026-12-14', 2401, 4, 2.00)"));
    withWorkspace([&] {
        newActivity();
        // The command saves the new activity as 4, then opens the time sheet window with operator,
        // project and number.
        w.panelConsulenza->imgNuovoMandatoAttivita->click();
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("4"));
        EXPECT_EQ(w.panelConsulenza->txtDescrizioneAttivita->text(),
                  QStringLiteral("Verifica \"tecnica\" d'archivio \\ ok"));
        // Once the activity has a time sheet, billing can no longer be changed.
        EXPECT_FALSE(w.panelConsulenza->cmbExtraFatturazione->isEnabled());
        ASSERT_EQ(w.panelConsulenza->lstConsuntivoAttivita->topLevelItemCount(), 1);
        EXPECT_EQ(w.panelConsulenza->lstConsuntivoAttivita->topLevelItem(0)->text(1),
                  QStringLiteral("02.00"));
    });
    EXPECT_EQ(boxes.texts(), QStringList{"CREATA ATTIVITÀ 4"});
    const int at =
        static_cast<int>(launcher.entries().indexOf("frmMandatoAttivita.executeInserimentoMandatoExt"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(launcher.opened[at].arguments,
              (QVariantList{QStringLiteral("GD"), QStringLiteral("2401"), QStringLiteral("4")}));
    EXPECT_EQ(column("descrizione", 4), QStringLiteral("Verifica \"tecnica\" d'archivio \\ ok"));
}

TEST_F(ConsultingTest, NewTimeSheetWithoutOperatorOrWithAnInvalidPanel) {
    withWorkspace([&] {
        newActivity();
        w.panelConsulenza->cmbOperatori->setCurrentIndex(-1);
        w.panelConsulenza->imgNuovoMandatoAttivita->click();
        // With no operator the activity is still created as 4, and only the time sheet is refused.
        // takeMessages drains the boxes, as the next line checks.
        EXPECT_EQ(takeMessages(), (QStringList{"CREATA ATTIVITÀ 4", "Specificare l'operatore del mandato"}));
        EXPECT_EQ(boxes.shown.isEmpty(), true);
        newActivity();
        w.panelConsulenza->txtDescrizioneAttivita->clear();
        w.panelConsulenza->imgNuovoMandatoAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{"Specificare una descrizione per l'attività."});
    });
    EXPECT_TRUE(launcher.entries().filter("frmMandatoAttivita").isEmpty());
    // The activity was saved without an operator, so the column reads as NULL.
    EXPECT_EQ(column("operatore", 4), QStringLiteral("NULL"));
}

// "Crea Nuovo Mandato" on an activity, or a project, not read whole is
// refused as that command: it did not run, and the route repeats it.
TEST_F(ConsultingTest, NewTimeSheetOnARecordNotReadWholeIsRefusedAsThatCommand) {
    struct Caso {
        const char* nome;
        bool progettoPrima;           // the project loaded whole before
        QString interrotta;           // a piece of the statement that fails
        std::function<void()> mostra; // run with the statement failing
        QString rifiuto;
    };
    const std::vector<Caso> casi = {
        {"the activity not read", true, QStringLiteral("SELECT * FROM attivita WHERE"),
         [&] { w.mostraAttivita(2401, 1); },
         QStringLiteral(
             "Non è stato possibile leggere per intero l'attività 2401/1: il comando \"Crea Nuovo "
             "Mandato\" non è stato eseguito. Scegliere di nuovo l'attività con la ricerca accanto al "
             "suo numero e ripetere il comando.")},
        {"the project's type not read", false, QStringLiteral("SELECT TipologiaProgetto FROM progetti"),
         [&] { scegliProgetto(2401); },
         QStringLiteral("Non è stato possibile leggere per intero il progetto 2401: il comando \"Crea Nuovo "
                        "Mandato\" non è stato eseguito. Scegliere di nuovo il progetto nell'elenco dei "
                        "progetti e ripetere il comando.")},
    };
    withWorkspace([&] {
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.nome);
            // Choosing 2404 first makes the 2401 choice below a fresh read of the project.
            scegliProgetto(2404);
            if (c.progettoPrima)
                scegliProgetto(2401);
            tab(0);
            {
                // The interruption lasts only for c.mostra, so only that read fails and the
                // command below runs normally.
                StatementInterrupted interrotta(conn(), c.interrotta);
                c.mostra();
            }
            // An operator is set if the failed read left none, so the refusal seen is not
            // "Specificare l'operatore del mandato".
            if (w.panelConsulenza->cmbOperatori->currentIndex() < 0)
                selectByText(w.panelConsulenza->cmbOperatori, QStringLiteral("Giulia D'Angelo"));
            boxes.shown.clear();
            w.panelConsulenza->imgNuovoMandatoAttivita->click();
            EXPECT_EQ(boxes.texts(), QStringList{c.rifiuto});
            EXPECT_EQ(boxes.last().title, QStringLiteral("ATTENZIONE"));
        }
    });
    // The refusal comes before anything else: nothing is sent, no window opens and the table still
    // has its 6 rows.
    EXPECT_TRUE(runs().filter("TRB372").isEmpty());
    EXPECT_TRUE(launcher.entries().filter("frmMandatoAttivita").isEmpty());
    EXPECT_EQ(activities(), 6);
}

TEST_F(ConsultingTest, AChosenUserThatCannotBeReadStopsTheSave) {
    withWorkspace([&] {
        for (QComboBox* combo : {w.panelConsulenza->cmbOperatori, w.panelConsulenza->cmbResponsabili}) {
            SCOPED_TRACE(combo->objectName().toStdString());
            newActivity();
            // An entry that is no longer in the users' list.
            combo->addItem(QStringLiteral("Utente cessato"), 999);
            combo->setCurrentIndex(combo->count() - 1);
            w.panelConsulenza->imgAggiornaAttivita->click();
            const QStringList detto = takeMessages();
            ASSERT_EQ(detto.size(), 1);
            EXPECT_TRUE(detto.first().startsWith(QStringLiteral("5 - "))) << detto.first().toStdString();
            // The panel keeps what was typed.
            EXPECT_EQ(w.panelConsulenza->txtDescrizioneAttivita->text(),
                      QStringLiteral("Verifica \"tecnica\" d'archivio \\ ok"));
            // The extra entry is removed so the next combo's case, and any later test step, starts
            // from the real list.
            combo->removeItem(combo->count() - 1);
        }
    });
    EXPECT_TRUE(runs().filter("TRB372").isEmpty());
    EXPECT_EQ(activities(), 6);
}

TEST_F(ConsultingTest, DeletionAsksSendsAndDeletes) {
    withWorkspace([&] {
        scegliProgetto(2402);
        w.panelConsulenza->displayAttivita(2402, 1);
        // Even a panel that would not pass the checks is deleted.
        w.panelConsulenza->cmbExtraFatturazione->setCurrentIndex(-1);
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.panelConsulenza->imgCancellaAttivita->click();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.last().text, QStringLiteral("Confermi cancellazione attivita selezionata?"));
        EXPECT_EQ(boxes.last().title, QStringLiteral("ATTENZIONE"));
        EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
        EXPECT_TRUE(w.panelConsulenza->txtIdattivita->text().isEmpty());
    });
    // The last two runs are DEL with the activity's file, then FORF to send the project's totals
    // again.
    EXPECT_EQ(runs().mid(runs().size() - 2),
              (QStringList{"TRB372.int DEL,/usr/tmp/attivita_2402_1.txt",
                           "TRB372.int FORF,/usr/tmp/attivita_forf_2402.txt"}));
    EXPECT_EQ(column("COUNT(*)", 1, 2402), QStringLiteral("0"));
}

TEST_F(ConsultingTest, ARefusedDeletionKeepsTheRowAndThePanel) {
    withWorkspace([&] {
        scegliProgetto(2402);
        w.panelConsulenza->displayAttivita(2402, 1);
        boxes.answers.enqueue(MsgAnswer::Yes);
        // The back office refuses the DEL, so the panel keeps activity 1, the row stays, and no
        // FORF follows.
        sim.scriptReply({QStringLiteral("ATTIVITA BLOCCATA")});
        w.panelConsulenza->imgCancellaAttivita->click();
        EXPECT_EQ(takeMessages(), (QStringList{"Confermi cancellazione attivita selezionata?",
                                               "Errore Cobol ATTIVITA BLOCCATA", "ATTIVITA NON AGGIORNATA"}));
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("1"));
    });
    EXPECT_EQ(column("descrizione", 1, 2402), QStringLiteral("Riunione di avanzamento"));
    EXPECT_TRUE(runs().filter("FORF").isEmpty());
}

TEST_F(ConsultingTest, DeletionRefusedWithTimeSheetsOrNotConfirmed) {
    withWorkspace([&] {
        scegliProgetto(2401);
        w.panelConsulenza->imgCancellaAttivita->click(); // empty panel: the question, then nothing
        EXPECT_EQ(takeMessages(), QStringList{"Confermi cancellazione attivita selezionata?"});

        // Activity 2 has time sheets: No stops at the question, and Yes is refused by the time
        // sheet check before anything is sent.
        w.panelConsulenza->displayAttivita(2401, 2);
        boxes.answers.enqueue(MsgAnswer::No);
        w.panelConsulenza->imgCancellaAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{"Confermi cancellazione attivita selezionata?"});

        boxes.answers.enqueue(MsgAnswer::Yes);
        w.panelConsulenza->imgCancellaAttivita->click();
        EXPECT_EQ(takeMessages(),
                  (QStringList{"Confermi cancellazione attivita selezionata?",
                               "ATTIVITA con Mandati. La cancellazione non verrà effettuata."}));
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("2"));
    });
    EXPECT_TRUE(runs().filter("TRB372").isEmpty());
    EXPECT_EQ(activities(), 6);
}

TEST_F(ConsultingTest, ChangingATimeSheetFromTheTotals) {
    const QString picker = QStringLiteral("frmMandatiAttivitaOperatore.getMandatoOperatore");
    withWorkspace([&] {
        scegliProgetto(2401);
        w.panelConsulenza->displayAttivita(2401, 1);
        ASSERT_EQ(w.panelConsulenza->lstConsuntivoAttivita->topLevelItemCount(), 1);
        QTreeWidgetItem* row = w.panelConsulenza->lstConsuntivoAttivita->topLevelItem(0);
        // With no row selected, a double click opens nothing.
        emit w.panelConsulenza->lstConsuntivoAttivita->itemDoubleClicked(row, 0); // no row chosen
        EXPECT_TRUE(launcher.entries().filter(picker).isEmpty());

        row->setSelected(true);
        // Now the picker is opened, but with no result queued it gives no time sheet, so no time
        // sheet window follows.
        emit w.panelConsulenza->lstConsuntivoAttivita->itemDoubleClicked(row, 0); // the picker gives nothing
        EXPECT_EQ(launcher.entries().filter("frmMandatoAttivita").size(), 0);

        // The time sheet changes the activity meanwhile.
        conn().execute(
            QStringLiteral("UPDATE attivita SET stato='C' WHERE idProgetto=2401 AND idAttivita=1"));
        // The picker now returns time sheet 102, which the modify window receives together with
        // the operator.
        launcher.results[picker] = {true, QStringLiteral("102")};
        row = w.panelConsulenza->lstConsuntivoAttivita->topLevelItem(0);
        row->setSelected(true);
        emit w.panelConsulenza->lstConsuntivoAttivita->itemDoubleClicked(row, 0);
        EXPECT_EQ(w.panelConsulenza->cmbStato->currentText(), QStringLiteral("C Chiuso"));
        EXPECT_EQ(w.panelConsulenza->txtIdattivita->text(), QStringLiteral("1"));
    });
    QList<RecordingLauncher::Opened> mandati;
    for (const auto& o : launcher.opened)
        if (o.entry.contains(QLatin1String("Mandat")))
            mandati << o;
    // The three entries are the two picker opens (operator, project, activity) and the single
    // modify window.
    ASSERT_EQ(mandati.size(), 3);
    EXPECT_EQ(mandati[0].arguments,
              (QVariantList{QStringLiteral("GD"), QStringLiteral("2401"), QStringLiteral("1")}));
    EXPECT_EQ(mandati[2].entry, QStringLiteral("frmMandatoAttivita.executeModificaMandatoExt"));
    EXPECT_EQ(mandati[2].arguments, (QVariantList{QStringLiteral("GD"), QStringLiteral("102")}));
}

} // namespace
