// Taking over a project the back office proposes, and its activities.
#include "common/registrazionisospese.h"
#include "forms/fieldwidgets.h"
#include "projects/frmprogetti.h"
#include "projectsfixture.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

QJsonArray proposta(const char* numero, const char* stato, const char* serie, const char* budget) {
    return QJsonArray{"KORVEN",       numero,   "GD",     "MR", "123",
                      " Dott. Neri ", "010326", "300926", "1",  " Magazzino su cloud ",
                      stato,          "050326", serie,    "24", "00123",
                      "00001",        "",       budget,   ""};
}

class ImportazioneTest : public ProjectsTest {
  protected:
    void SetUp() override {
        ProjectsTest::SetUp();
        sim.updateState([](QJsonObject& s) {
            s.insert("progettiKorven", QJsonObject{{"2500", proposta("2500", "C", "A", "1500")},
                                                   {"950", proposta("950", "C", "A", "0")},
                                                   {"77", "KORVEN|77|GD"},
                                                   {"78", proposta("0", "A", "", "")}});
            s.insert("valoriR210", QJsonObject{{"A-24-123-1", "0"}});
        });
        w.carica(QString());
        w.show();
    }

    // Types the number and leaves the box for the description.
    void importa(const QString& numero) {
        w.txtIdManualeProgetto->clear();
        typeText(w.txtIdManualeProgetto, numero);
        moveFocus(w.txtIdManualeProgetto, w.txtDescrizione);
    }

    void rispostaAttivita(const QStringList& righe) {
        sim.addHandler("TRB372.int", "KORVEN", [righe](bosim::RunContext&) { return righe; });
    }

    QStringList attivita(int progetto, int numero) const {
        return row(
            QStringLiteral("SELECT hotLine, descrizione, operatore, responsabile, tipoAttivita, "
                           "dataConsegna, stato, dataStato, dataApertura, dataAssegnata, fasciaAssegnata, "
                           "orePreviste, forfaitPrevisto, extraFatturazione FROM attivita "
                           "WHERE idProgetto=%1 AND idAttivita=%2")
                .arg(progetto)
                .arg(numero));
    }

    frmProgetti w;
};

TEST_F(ImportazioneTest, LeavingTheNumberFillsTheWindow) {
    // The description is filled in beforehand so the test can show that the import overwrites it.
    w.txtDescrizione->setText(QStringLiteral("da perdere"));
    // Leaving the box makes three runs in order: the proposal, the confirmation summary for
    // company 123, and the value lookup. The lookup uses the confirmation key written with colons,
    // A:24:123:1.
    importa(QStringLiteral("2500"));
    // The proposal, then the economic summary of its confirmation.
    EXPECT_EQ(runs(), (QStringList{"TRB371.int KORVEN,2500", "TRB371.int CONF,123,",
                                   "TRB371.int VALR210,A:24:123:1"}));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Dati proposti da KORVEN.")});
    EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(w.lblIdProgetto->text(), QStringLiteral("2500"));
    EXPECT_EQ(w.txtIdManualeProgetto->text(), QStringLiteral("2500"));
    // The R tag marks the number as brought over from the back office. The later steps show how
    // keys clear it.
    EXPECT_EQ(controlTag(w.txtIdManualeProgetto), QStringLiteral("R"));
    EXPECT_EQ(w.cmbTipologiaProgetto->currentText(), QStringLiteral("Commerciali"));
    EXPECT_EQ(w.cmbGestori->currentText(), QStringLiteral("Giulia D'Angelo"));
    EXPECT_EQ(w.cmbCommerciali->currentText(), QStringLiteral("Mario Rossi"));
    EXPECT_EQ(w.cmbDitta->currentText(), QStringLiteral("123 Alfa Sistemi S.p.A."));
    // The proposal's state C is shown as "C Chiuso", and the date label follows the state.
    EXPECT_EQ(w.cmbStato->currentText(), QStringLiteral("C Chiuso"));
    EXPECT_EQ(w.lblDataStato->text(), QStringLiteral("Data Chiusura"));
    // The proposal's padded description is trimmed. The same text is also copied into the notes.
    EXPECT_EQ(w.txtDescrizione->text(), QStringLiteral("Magazzino su cloud"));
    EXPECT_EQ(w.txtNote->toPlainText(), QStringLiteral("Magazzino su cloud"));
    EXPECT_EQ(w.txtReferente->text(), QStringLiteral("Dott. Neri"));
    EXPECT_EQ(w.txtDataAccettazione->text(), QStringLiteral("010326"));
    EXPECT_EQ(w.txtDataConsegna->text(), QStringLiteral("300926"));
    EXPECT_EQ(w.txtDataStato->text(), QStringLiteral("050326"));
    EXPECT_EQ(w.txtPriorita->text(), QStringLiteral("1"));
    EXPECT_EQ(w.txtBudget->text(), QStringLiteral("1500"));
    // The proposal's series A, year 24, company 00123 and progressive 00001 give the shown text
    // "A..123 24". They also give the tag A-24-123-1, the same key used for the value lookup.
    EXPECT_EQ(w.txtConferma->text(), QStringLiteral("A..123 24"));
    EXPECT_EQ(controlTag(w.txtConferma), QStringLiteral("A-24-123-1"));

    // Leaving again without a change fills again: edits are lost.
    boxes.shown.clear();
    w.txtDescrizione->setText(QStringLiteral("modificata"));
    // Focus leaves with the number unchanged. The proposal is fetched a second time, which is why
    // the KORVEN run count becomes 2.
    moveFocus(w.txtIdManualeProgetto, w.txtDescrizione);
    EXPECT_EQ(w.txtDescrizione->text(), QStringLiteral("Magazzino su cloud"));
    EXPECT_EQ(runs().filter(QStringLiteral("KORVEN")).size(), 2);

    // Any key in the box drops the mark.
    pressKey(w.txtIdManualeProgetto, Qt::Key_Left);
    // A navigation key keeps the tag.
    EXPECT_EQ(controlTag(w.txtIdManualeProgetto), QStringLiteral("R"));
    // A typed character clears the tag. The box still reads 2500 afterwards, as the next check
    // expects.
    typeText(w.txtIdManualeProgetto, QStringLiteral("x"));
    EXPECT_EQ(controlTag(w.txtIdManualeProgetto), QString());
    EXPECT_EQ(w.txtIdManualeProgetto->text(), QStringLiteral("2500"));
}

TEST_F(ImportazioneTest, EnterMovesOnAndFills) {
    // The window is activated and events are processed first so that setFocus really lands. The
    // ASSERT stops the test if no focus can be had.
    w.activateWindow();
    QApplication::processEvents();
    w.txtIdManualeProgetto->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w.txtIdManualeProgetto);
    typeText(w.txtIdManualeProgetto, QStringLiteral("2500"));
    // Return moves focus out of the box. That triggers the same fill as leaving it with the mouse.
    pressKey(w.txtIdManualeProgetto, Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), w.txtIdManualeProgetto);
    EXPECT_EQ(w.lblIdProgetto->text(), QStringLiteral("2500"));
}

TEST_F(ImportazioneTest, ASmallNumberIsATechnicalProject) {
    importa(QStringLiteral("950"));
    EXPECT_EQ(w.lblIdProgetto->text(), QStringLiteral("950"));
    // 950 comes out as Tecnici, while 2500 in the other tests comes out as Commerciali.
    EXPECT_EQ(w.cmbTipologiaProgetto->currentText(), QStringLiteral("Tecnici"));
    // The proposal's state C is ignored, and the state is set to Aperto.
    EXPECT_EQ(w.cmbStato->currentText(), QStringLiteral("A Aperto")); // forced by the type
    EXPECT_EQ(controlTag(w.txtConferma), QString());                  // unlinked by the type
    // The texts stand even where the type hides their groups; a budget of 0 stays empty.
    EXPECT_EQ(w.txtReferente->text(), QStringLiteral("Dott. Neri"));
    EXPECT_EQ(w.txtDataConsegna->text(), QStringLiteral("300926"));
    // The proposal's budget "0" is shown as an empty box rather than as 0.
    EXPECT_EQ(w.txtBudget->text(), QString());
}

TEST_F(ImportazioneTest, NumbersThatBringNothing) {
    // Zero, empty and all-zero numbers are skipped before any run, so no message box appears
    // either.
    for (const char* numero : {"0", "", "000"}) {
        importa(QString::fromLatin1(numero));
    }
    EXPECT_TRUE(runs().isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());

    // A number the back office does not know: its message; the window stays
    // cleared, for a new project, with the number in its box.
    w.lblIdProgetto->setText(QStringLiteral("2401"));
    w.txtDescrizione->setText(QStringLiteral("qualcosa"));
    importa(QStringLiteral("12"));
    // The number is zero-padded to four digits before it is sent: 12 goes out as 0012.
    EXPECT_EQ(runs(), QStringList{QStringLiteral("TRB371.int KORVEN,0012")});
    // The simulator has no record 0012, so the back office's own error text is shown.
    expectErrorBoxes({"ERRORE COBOL PROGETTO 0012 INESISTENTE"});
    EXPECT_EQ(w.lblIdProgetto->text(), QString());
    EXPECT_EQ(w.txtDescrizione->text(), QString());
    EXPECT_EQ(w.txtIdManualeProgetto->text(), QStringLiteral("12"));
    EXPECT_EQ(controlTag(w.txtIdManualeProgetto), QString());

    // A malformed record, and one without a project number.
    for (const char* numero : {"77", "78"}) {
        SCOPED_TRACE(numero);
        boxes.shown.clear();
        importa(QString::fromLatin1(numero));
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Il progetto 0 risulta inesistente.")});
        EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
        EXPECT_EQ(w.lblIdProgetto->text(), QString());
        EXPECT_EQ(controlTag(w.txtIdManualeProgetto), QString());
    }

    // The server down: said, not taken as a project that is not there; the
    // window cleared, the number left in its box.
    boxes.shown.clear();
    // A refused connection gets its own message naming the number. The window is still cleared,
    // but the number stays in its box.
    takeServerDown();
    importa(QStringLiteral("2500"));
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Impossibile leggere il progetto 2500 dal gestionale: il "
                                         "gestionale non è raggiungibile.")});
    EXPECT_EQ(w.lblIdProgetto->text(), QString());
    EXPECT_EQ(w.txtIdManualeProgetto->text(), QStringLiteral("2500"));
    EXPECT_EQ(controlTag(w.txtIdManualeProgetto), QString());
}

TEST_F(ImportazioneTest, SavingTakesOverTheProjectAndItsActivities) {
    // Activity 3 is already stored as a hot-line call.
    conn().execute(QStringLiteral("INSERT INTO attivita (idProgetto, idAttivita, hotLine, descrizione) "
                                  "VALUES (2500, 3, 'X', 'Chiamata')"));
    // Fields after @ATTIVITA are, in order: project, activity, operator, manager, type, delivery
    // date, description, state, a date, a billing code and a last code. These lines cover a
    // foreign project (2501), activity 0, padded numbers (" 02500 ", " 004 "), quotes and a
    // backslash, and several billing codes.
    rispostaAttivita({"@ATTIVITA|2500|1|GD|MR|A|15/03/2026|Analisi|A|01/03/2026|S|C|",
                      "@ATTIVITA|2500|2|NC|MR|T|16/03/2026||C|02/03/2026|N|H|",
                      "@ATTIVITA|2500|3|NC|MR|T|16/03/2026|Doppia|C|02/03/2026|G|C|",
                      "@ATTIVITA|2501|1|NC|MR|T|16/03/2026|Altro progetto|C|02/03/2026|G|C|",
                      "@ATTIVITA|2500|0|NC|MR|T|16/03/2026|Senza numero|C|02/03/2026|G|C|",
                      "@ATTIVITA| 02500 | 004 |GD|MR|A||Titolo 'quoted' \\ x|C|05/03/2026|P|C|",
                      "@ATTIVITA|2500|5|GD|MR|A||Rimborso|C|05/03/2026|R|C|",
                      "@ATTIVITA|2500|6|GD|MR|A||Altro codice|C|05/03/2026|Z|C|"});
    importa(QStringLiteral("2500"));
    boxes.shown.clear();
    // The journal is cleared after the fill, so runs() below lists only the calls made by the
    // save.
    sim.clearJournal();
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    // Per the expected runs, the save makes two value lookups, then a VAR run with a project file.
    // The activities are fetched last, with TRB372.
    EXPECT_EQ(runs(), (QStringList{"TRB371.int VALR210,A:24:123:1", "TRB371.int VALR210,A:24:123:1",
                                   "TRB371.int VAR,/usr/tmp/progetto2500.txt", "TRB372.int KORVEN,2500"}));
    // The stored valoreConferma "0" is the value the fixture gave for key A-24-123-1.
    EXPECT_EQ(row("SELECT descrizione, note, stato, TipologiaProgetto, confermaSerie, valoreConferma "
                  "FROM progetti WHERE idProgetto=2500"),
              (QStringList{"Magazzino su cloud", "Magazzino su cloud", "C", "P", "A", "0"}));
    // Billing code S is stored as F. Because the last code is C, hotLine stays NULL. State A sets
    // dataApertura to the same date as dataStato and dataAssegnata; dates go from dd/mm/yyyy to
    // ISO form.
    EXPECT_EQ(attivita(2500, 1),
              (QStringList{"NULL", "Analisi", "GD", "MR", "A", "2026-03-15", "A", "2026-03-01", "2026-03-01",
                           "2026-03-01", "NULL", "NULL", "NULL", "F"}));
    // With last code H, hotLine becomes X. The empty description is stored as NULL, billing code N
    // is stored as G, and state C leaves dataApertura NULL.
    EXPECT_EQ(attivita(2500, 2), (QStringList{"X", "NULL", "NC", "MR", "T", "2026-03-16", "C", "2026-03-02",
                                              "NULL", "2026-03-02", "NULL", "NULL", "NULL", "G"}));
    EXPECT_EQ(attivita(2500, 3).mid(0, 3), (QStringList{"X", "Chiamata", "NULL"})); // left as it was
    // Padded numbers are read as activity 4 of project 2500. Quotes and the backslash are stored
    // as-is.
    EXPECT_EQ(attivita(2500, 4).at(1), QStringLiteral("Titolo 'quoted' \\ x"));
    EXPECT_EQ(attivita(2500, 4).at(13), QStringLiteral("P"));
    // Codes P, R and Z are stored unchanged.
    EXPECT_EQ(attivita(2500, 5).at(13), QStringLiteral("R"));
    EXPECT_EQ(attivita(2500, 6).at(13), QStringLiteral("Z"));
    EXPECT_EQ(rowCount("SELECT * FROM attivita WHERE idProgetto=2501"), 0);
    // Activities 1 to 6 make six rows. The 2501 line and the activity-0 line added none.
    EXPECT_EQ(rowCount("SELECT * FROM attivita WHERE idProgetto=2500"), 6);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The busy cursor is released once the save ends.
    EXPECT_FALSE(cursor.busy);
}

TEST_F(ImportazioneTest, AFailingActivityStopsTheRestAndTheSaveEnds) {
    // Activity 2 has 31 February, a date that does not exist.
    rispostaAttivita({"@ATTIVITA|2500|1|GD|MR|A|15/03/2026|Prima|A|01/03/2026|S|C|",
                      "@ATTIVITA|2500|2|GD|MR|A|31/02/2026|Data impossibile|A|01/03/2026|S|C|",
                      "@ATTIVITA|2500|3|GD|MR|A|15/03/2026|Terza|A|01/03/2026|S|C|"});
    importa(QStringLiteral("2500"));
    boxes.shown.clear();
    click(w.imgConferma);
    // One box only: the failure text comes first, followed by a line saying the project was saved.
    ASSERT_EQ(boxes.shown.size(), 1);
    // The failure, then the line that the project stands.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("13 - "))) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("\r\nIl progetto 2500 è stato salvato.")))
        << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_FALSE(cursor.busy);
    // Activity 1 is kept. Activity 3, which comes after the failing one, is never written.
    EXPECT_EQ(rowCount("SELECT * FROM attivita WHERE idProgetto=2500 AND idAttivita=1"), 1);
    EXPECT_EQ(rowCount("SELECT * FROM attivita WHERE idProgetto=2500 AND idAttivita>1"), 0);
    EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=2500"), 1);
    // The dialog still closes as accepted, because the project row was saved.
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(ImportazioneTest, NoActivitiesNoImport) {
    // An empty list of lines stands for the back office's empty answer.
    rispostaAttivita({});
    importa(QStringLiteral("2500"));
    boxes.shown.clear();
    click(w.imgConferma);
    expectErrorBoxes({"ERRORE COBOL"}); // the back office's empty answer
    // The project stays saved even though no activities came over.
    EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=2500"), 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(ImportazioneTest, ActivitiesNotBroughtOverAfterTheSaveAreSaidWithTheWayToFinish) {
    rispostaAttivita({"@ATTIVITA|2500|1|GD|MR|A|15/03/2026|Analisi|A|01/03/2026|S|C|"});
    importa(QStringLiteral("2500"));
    boxes.shown.clear();
    // The project is booked; then the back office cannot be reached.
    bosim::ScriptedReply booked;
    booked.runHandler = true;
    booked.program = QStringLiteral("TRB371.int");
    booked.function = QStringLiteral("VAR");
    booked.refuseAfter = true;
    sim.scriptReply(booked);
    click(w.imgConferma);
    ASSERT_EQ(boxes.shown.size(), 1) << boxes.texts().join('\n').toStdString();
    // The message says the project was saved and why the activities are missing. It then tells how
    // to finish: recall the number with "N° Korven" and save again.
    EXPECT_EQ(
        boxes.last().text,
        QStringLiteral("Il progetto 2500 è stato salvato, ma le sue attività non sono state importate dal "
                       "gestionale: il gestionale non è raggiungibile.\r\nPer importarle richiamare il "
                       "progetto 2500 con \"N° Korven\" e salvarlo di nuovo."));
    EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=2500"), 1);
    EXPECT_EQ(rowCount("SELECT * FROM attivita WHERE idProgetto=2500"), 0);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const QStringList log = logLines();
    // The log line after the scheduling of TRB372 KORVEN must be the socket error for the local
    // simulator.
    const qsizetype korven =
        log.lastIndexOf(QRegularExpression(".*Scedulo Programma=TRB372.int Funzione=KORVEN.*"));
    ASSERT_GE(korven, 0) << log.join('\n').toStdString();
    ASSERT_LT(korven + 1, log.size());
    EXPECT_TRUE(log[korven + 1].contains(QStringLiteral("Errore Connessione SOCKET 127.0.0.1:")))
        << log.join('\n').toStdString();

    // The retry the message names brings them over.
    sim.setRefuseConnections(false);
    // A fresh window repeats the same fill-and-save steps as importa.
    frmProgetti again;
    again.carica(QString());
    again.show();
    again.txtIdManualeProgetto->clear();
    typeText(again.txtIdManualeProgetto, QStringLiteral("2500"));
    moveFocus(again.txtIdManualeProgetto, again.txtDescrizione);
    boxes.shown.clear();
    click(again.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    // The single activity is brought over this time, and no message is shown.
    EXPECT_EQ(rowCount("SELECT * FROM attivita WHERE idProgetto=2500"), 1);
}

// Projects taken over from the back office and kept (the database held
// their rows) are the projects themselves, not changes of stored ones: each
// is named as the project in the question before it is left, at the main
// window's Esci and in the window's own Esci, also after a second save the
// database refuses.
TEST_F(ImportazioneTest, AProjectTakenOverAndKeptIsNamedAsTheProject) {
    // This builds the question shown before leaving a project that is in the back office but not
    // in the database. It names the project twice: once as the subject, and once as the number to
    // retype.
    const auto domanda = [](const QString& n) {
        return QStringLiteral("Il progetto ") + n +
               QStringLiteral(" è nel gestionale ma non nel database.\r\nPer completarlo, digitare ") + n +
               QStringLiteral(" in \"N° Korven\" di un nuovo progetto e salvare.\r\nLasciare comunque la "
                              "registrazione in sospeso?");
    };
    // RowsHeld holds the progetti rows only inside its block, so the save fails while it lasts.
    // After each such save, exactly one box appears and the window stays open.
    const auto salvaTenuto = [&] {
        boxes.shown.clear();
        {
            RowsHeld held(conn(), databaseName(), QStringLiteral("progetti"));
            click(w.imgConferma);
        }
        EXPECT_EQ(boxes.shown.size(), 1) << boxes.texts().join('\n').toStdString();
        EXPECT_TRUE(w.isVisible());
    };
    importa(QStringLiteral("2500"));
    salvaTenuto();
    boxes.shown.clear();
    // The Yes answers the question about the pending 2500, which comes before the proposal message
    // for 950.
    boxes.answers.enqueue(MsgAnswer::Yes);
    importa(QStringLiteral("950"));
    EXPECT_EQ(boxes.texts(),
              (QStringList{domanda(QStringLiteral("2500")), QStringLiteral("Dati proposti da KORVEN.")}));
    ASSERT_EQ(w.lblIdProgetto->text(), QStringLiteral("950"));
    salvaTenuto();
    const QStringList nomi{QStringLiteral("Il progetto 2500"), QStringLiteral("Il progetto 950")};
    // Both pending saves are listed by project name, in the order they were kept.
    EXPECT_EQ(registrazioniSospese().nomi(), nomi);
    EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto IN (2500, 950)"), 0);
    // Neither project has a database row, yet both are booked in the simulated back office.
    EXPECT_TRUE(sim.state().value("progetti").toObject().contains("2500"));
    EXPECT_TRUE(sim.state().value("progetti").toObject().contains("950"));

    // The main window's Esci, answered No.
    boxes.shown.clear();
    boxes.answers.enqueue(MsgAnswer::No);
    // Answered No, the main window's Esci returns false. Its text lists each pending name on its
    // own line after ":\r\n".
    EXPECT_FALSE(esciConRegistrazioniSospese());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral(":\r\n") + nomi.join(QStringLiteral("\r\n")) +
                                           QStringLiteral("\r\n")))
        << boxes.last().text.toStdString();

    // 2500 typed back and saved while the database still refuses: the same name.
    boxes.shown.clear();
    boxes.answers.enqueue(MsgAnswer::Yes);
    importa(QStringLiteral("2500"));
    // Typing 2500 back asks about 950, the project now pending in the window.
    EXPECT_EQ(boxes.texts(), QStringList{domanda(QStringLiteral("950"))});
    ASSERT_EQ(w.txtDescrizione->text(), QStringLiteral("Magazzino su cloud"));
    salvaTenuto();
    // The second refused save of 2500 keeps the same names, with no duplicate added.
    EXPECT_EQ(registrazioniSospese().nomi(), nomi);
    boxes.shown.clear();
    boxes.answers.enqueue(MsgAnswer::No);
    // The window's own Esci asks about 2500. Answered No, the window stays open.
    click(w.imgEsci);
    EXPECT_EQ(boxes.texts(), QStringList{domanda(QStringLiteral("2500"))});
    EXPECT_TRUE(w.isVisible());
}

} // namespace
