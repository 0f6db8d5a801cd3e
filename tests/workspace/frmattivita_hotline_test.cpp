/*
 * Exercises saving, validating and deleting hot-line calls on project 2401. A saved call is sent
 * to the back office through TRB372 runs, stored in the attivita table, and may book a time entry
 * through the kBooking entry. HotLineTest fills in a ready call, sets the stopwatch to a chosen
 * time followed by one real tick, and collects the argument lists of every booking the launcher
 * opened. The tests pin down the order a save follows: the panel's checks and the time entry's
 * checks come first, then the TRB372 runs, then the database row, then the booking. Other tests
 * cover a database failure after the back office took the call, a booking whose answer was lost,
 * and deletion.
 */
#include "workspace/workspacetest.h"

namespace {

// The launcher entry every time-entry booking goes through; bookings() keeps only opens of this
// entry.
const QString kBooking = QStringLiteral("frmMandatoAttivita.executeInserimentoMandatoGesHLSilent");

class HotLineTest : public WorkspaceTest {
  protected:
    // The hot-line panel on project 2401 with a call ready to save: closed,
    // billed G, operator Giulia.
    void apri() {
        tab(4);
        scegliProgetto(2401);
        w.panelHotLine->txtDescrizioneAttivita->setText(QStringLiteral("Errore in stampa"));
        selectByText(w.panelHotLine->cmbOperatori, QStringLiteral("Giulia D'Angelo"));
        selectByText(w.panelHotLine->cmbResponsabili, QStringLiteral("Mario Rossi"));
    }
    // The stopwatch one second before the time given, then one tick.
    void cronometro(const QString& dopoUnSecondo) {
        // Needs three colon-separated parts, as "hh:mm:ss".
        QStringList parts = dopoUnSecondo.split(QLatin1Char(':'));
        // One second is taken off so that the tick below adds it back: "00:05:40" gives 5*60+40-1
        // = 339 seconds.
        const int total = parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt() - 1;
        // The tag is written back as zero-padded hh:mm:ss, so 339 gives "00:05:39", and one tick
        // turns it into the time asked for.
        setControlTag(w.panelHotLine->contaMinuti, QStringLiteral("%1:%2:%3")
                                                       .arg(total / 3600, 2, 10, QLatin1Char('0'))
                                                       .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
                                                       .arg(total % 60, 2, 10, QLatin1Char('0')));
        w.panelHotLine->contaMinuti_Timer();
        // A failing ASSERT here returns from this helper only; the calling test carries on.
        ASSERT_EQ(w.panelHotLine->lblCronoHL->text(), dopoUnSecondo);
    }
    // Keeps launcher order, so last() is the newest booking. Arguments 3 and 4 are the duration in
    // decimal hours and as hh:mm, and argument 7 matches the Case field garanzia: true for G,
    // false for F.
    QList<QVariantList> bookings() const {
        QList<QVariantList> out;
        for (const auto& o : launcher.opened)
            if (o.entry == kBooking)
                out << o.arguments;
        return out;
    }
};

TEST_F(HotLineTest, ANewCallIsSavedAndBooksItsTimedDuration) {
    // Captures the file sent with the VAR run, so localFile() can return the line it held.
    catchLocalFile(QStringLiteral("TRB372.int"), QStringLiteral("VAR"));
    withWorkspace([&] {
        apri();
        w.panelHotLine->txtNote->setPlainText(QStringLiteral("Bolla senza logo"));
        EXPECT_TRUE(w.panelHotLine->contaMinuti->isActive());
        cronometro(QStringLiteral("00:05:40"));
        w.panelHotLine->imgAggiornaAttivita->click();
        // Saving stops the stopwatch and resets its label to zero.
        EXPECT_FALSE(w.panelHotLine->contaMinuti->isActive());
        EXPECT_EQ(w.panelHotLine->lblCronoHL->text(), QStringLiteral("00:00:00"));
        // Cleared for the next call of the same customer.
        EXPECT_TRUE(w.panelHotLine->txtIdattivita->text().isEmpty());
        EXPECT_TRUE(w.panelHotLine->txtNote->toPlainText().isEmpty());
        EXPECT_EQ(w.panelHotLine->txtDescrizioneAttivita->text(), QStringLiteral("Errore in stampa"));
        EXPECT_EQ(w.panelHotLine->cmbOperatori->currentText(), QStringLiteral("Giulia D'Angelo"));
        EXPECT_EQ(w.panelHotLine->cmbExtraFatturazione->currentText(), QStringLiteral("G =Garanzia"));
        EXPECT_EQ(w.panelHotLine->cmbStato->currentText(), QStringLiteral("C Chiuso"));
    });
    // A new call first asks the back office for the project's last number with ULT, then sends its
    // file with VAR; the file name carries project 2401 and call number 4.
    EXPECT_EQ(runs().filter("TRB372"),
              (QStringList{"TRB372.int ULT,2401", "TRB372.int VAR,/usr/tmp/attivita_2401_4.txt"}));
    // Pipe-separated, ending in CRLF: project, call number, operator and responsible codes, the
    // description and state C among them.
    EXPECT_TRUE(localFile().startsWith("2401|4|GD|MR|A|14/12/2026|Errore in stampa|C|14/12/2026|N|H|\r\n"));
    EXPECT_EQ(boxes.texts(), QStringList{"CREATA ATTIVITÀ HOTLINE 4"});
    // The stopwatch's 00:05:40 books 6 minutes, "00:06", that is 6/60 = 0.10 hours, "00.10"; the
    // last argument is true for the G billing apri leaves in place.
    EXPECT_EQ(bookings(),
              (QList<QVariantList>{{QStringLiteral("GD"), QStringLiteral("2401"), QStringLiteral("4"),
                                    QStringLiteral("00.10"), QStringLiteral("00:06"),
                                    QStringLiteral("141226"), QStringLiteral("C"), true}}));
    // Saving a hot-line call launches no mail entry.
    EXPECT_TRUE(launcher.entries().filter("inviaMail").isEmpty());
    // The stored row carries hotLine X even though apri never sets it.
    EXPECT_EQ(
        value(QStringLiteral("SELECT CONCAT_WS('|', hotLine, descrizione, note, stato, extraFatturazione) "
                             "FROM attivita WHERE idProgetto=2401 AND idAttivita=4")),
        QStringLiteral("X|Errore in stampa|Bolla senza logo|C|G"));
    EXPECT_TRUE(logLines().contains(
        QStringLiteral("PC07 - Attività - Fine Aggiornamento Attivita HotLine Progetto=2401 Attivita=4")));
}

TEST_F(HotLineTest, TheDurationFromTheStopwatchOrTyped) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;    // "" when it saves
        QStringList booked; // decimal and hh:mm; empty: nothing booked
        bool garanzia = true;
    };
    const QString durata = QStringLiteral("Durata intervento non valida (hh:mm).");
    // Worked numbers from the cases: 20 seconds books 1 minute (1/60 gives "00.02"), 5:20 books 5
    // (5/60 = 0.083 gives "00.08"), and 15 minutes gives "00.25".
    const std::vector<Case> cases = {
        {"twenty seconds", [&] { cronometro(QStringLiteral("00:00:20")); }, "", {"00.02", "00:01"}},
        {"five minutes twenty", [&] { cronometro(QStringLiteral("00:05:20")); }, "", {"00.08", "00:05"}},
        {"typed time wins",
         [&] {
             cronometro(QStringLiteral("00:05:20"));
             // A typed duration replaces the stopwatch's time, so 01:30 books 1.50 hours rather
             // than 5:20.
             w.panelHotLine->txtCronoManuale->setText(QStringLiteral("01:30"));
         },
         "",
         {"01.50", "01:30"}},
        {"closed with nothing", [&] { w.panelHotLine->contaMinuti->stop(); }, durata, {}},
        {"typed 1:30", [&] { w.panelHotLine->txtCronoManuale->setText(QStringLiteral("1:30")); }, durata, {}},
        {"typed 01:75",
         [&] { w.panelHotLine->txtCronoManuale->setText(QStringLiteral("01:75")); },
         durata,
         {}},
        {"open with nothing",
         [&] {
             w.panelHotLine->contaMinuti->stop();
             // Index 0 makes the call open; an open call with no duration saves without booking,
             // while a closed one is refused.
             w.panelHotLine->cmbStato->setCurrentIndex(0);
         },
         "",
         {}},
        {"closed, running, typed zero",
         [&] {
             cronometro(QStringLiteral("00:03:00"));
             // A typed "00:00" overrides the running stopwatch and books nothing, even on a closed
             // call.
             w.panelHotLine->txtCronoManuale->setText(QStringLiteral("00:00"));
         },
         "",
         {}},
        {"billed F",
         [&] {
             cronometro(QStringLiteral("00:15:00"));
             // An F billing still books, but with argument 7 false.
             selectByText(w.panelHotLine->cmbExtraFatturazione, QStringLiteral("F =Da Fatturare"));
         },
         "",
         {"00.25", "00:15"},
         false},
    };
    withWorkspace([&] {
        apri();
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            // Each case starts a new call, so the previous case's saved number does not stay on
            // the panel.
            w.panelHotLine->imgNuovaAttivita->click();
            // The note is the description of the call's time entry.
            w.panelHotLine->txtNote->setPlainText(QStringLiteral("Bolla senza logo"));
            k.arrange();
            // Counted before the click because bookings from earlier cases stay in
            // launcher.opened.
            const int before = static_cast<int>(bookings().size());
            boxes.shown.clear();
            w.panelHotLine->imgAggiornaAttivita->click();
            if (!k.message.isEmpty()) {
                EXPECT_EQ(boxes.texts(), QStringList{k.message});
                continue;
            }
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("CREATA ATTIVITÀ HOTLINE ")));
            const QList<QVariantList> all = bookings();
            if (k.booked.isEmpty()) {
                EXPECT_EQ(all.size(), before);
                continue;
            }
            ASSERT_EQ(all.size(), before + 1);
            // Only the two duration arguments are compared, since operator, project and call
            // number change from case to case.
            EXPECT_EQ(all.last().mid(3, 2), (QVariantList{k.booked[0], k.booked[1]}));
            EXPECT_EQ(all.last().at(7).toBool(), k.garanzia);
        }
    });
}

TEST_F(HotLineTest, RulesOfTheCallPanel) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString message;
    };
    const std::vector<Case> cases = {
        {"time-sheet date",
         [&] { w.panelHotLine->txtDataMandatinoHotline->setText(QStringLiteral("321226")); },
         QStringLiteral("Data mandatino non valida.")},
        {"no state", [&] { w.panelHotLine->cmbStato->setCurrentIndex(-1); },
         QStringLiteral("Selezionare lo stato del progetto.")},
        {"hours",
         [&] {
             // P shows planned hours, which must be whole or end in .25, .50 or .75, so 2.1 is
             // refused.
             selectByText(w.panelHotLine->cmbExtraFatturazione, QStringLiteral("P =A Carico Progetto"));
             w.panelHotLine->txtOrePreviste->setText(QStringLiteral("2.1"));
         },
         QStringLiteral("Numero ore previste non valido (NN o NN.25 o NN.50 o NN.75).")},
    };
    withWorkspace([&] {
        apri();
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            w.panelHotLine->imgNuovaAttivita->click();
            // Every case runs the stopwatch to one minute, so each refusal can be shown to leave
            // it stopped on "00:01:00".
            cronometro(QStringLiteral("00:01:00"));
            k.spoil();
            boxes.shown.clear();
            w.panelHotLine->imgAggiornaAttivita->click();
            EXPECT_EQ(boxes.texts(), QStringList{k.message});
            // A refused save leaves the stopwatch stopped on its time.
            EXPECT_EQ(w.panelHotLine->lblCronoHL->text(), QStringLiteral("00:01:00"));
            EXPECT_FALSE(w.panelHotLine->contaMinuti->isActive());
        }
    });
    // No case reached the back office, not even the ULT request, so these checks all run before
    // anything is sent.
    EXPECT_TRUE(runs().filter("TRB372").isEmpty());
}

TEST_F(HotLineTest, ARetryAfterADatabaseFailureBooksTheSameCallOnce) {
    withWorkspace([&] {
        apri();
        w.panelHotLine->txtNote->setPlainText(QStringLiteral("Bolla senza logo"));
        // A typed duration, so the test can check that it survives the failure.
        w.panelHotLine->txtCronoManuale->setText(QStringLiteral("00:10"));
        {
            // The back office takes the call, the database refuses it.
            const QString trigger =
                QStringLiteral("CREATE TRIGGER rifiuta_chiamata BEFORE INSERT ON attivita "
                               "FOR EACH ROW SIGNAL SQLSTATE '45000' "
                               "SET MESSAGE_TEXT = 'scrittura rifiutata'");
            // The trigger makes every insert into attivita fail, and it is dropped right after the
            // click so that the retry below succeeds.
            conn().execute(trigger);
            w.panelHotLine->imgAggiornaAttivita->click();
            conn().execute(QStringLiteral("DROP TRIGGER rifiuta_chiamata"));
        }
        const QStringList failure = takeMessages();
        ASSERT_EQ(failure.size(), 1);
        EXPECT_TRUE(failure.first().endsWith(QStringLiteral(
            "L'attività 2401/4 è già stata inviata al gestionale: il database non è stato modificato. Per "
            "completarla, ripetere il salvataggio (anche dopo aver chiuso la finestra: scegliere il progetto "
            "2401, cercare la chiamata con la ricerca accanto a \"N° Hot Line\" e salvare).")))
            << failure.first().toStdString();
        EXPECT_EQ(w.panelHotLine->txtCronoManuale->text(), QStringLiteral("00:10"));
        // The panel shows the number the back office holds it under.
        EXPECT_EQ(w.panelHotLine->txtIdattivita->text(), QStringLiteral("4"));
        // The booking only follows a successful database write, so the failed save booked nothing.
        EXPECT_TRUE(bookings().isEmpty());
        w.panelHotLine->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{"CREATA ATTIVITÀ HOTLINE 4"});
    });
    // The retry sends the same file again without another ULT, so it reuses number 4.
    EXPECT_EQ(runs().filter("TRB372"),
              (QStringList{"TRB372.int ULT,2401", "TRB372.int VAR,/usr/tmp/attivita_2401_4.txt",
                           "TRB372.int VAR,/usr/tmp/attivita_2401_4.txt"}));
    // After the retry sim's state holds one call under 2401/, the database has one row above the
    // seeded activity 3, and there is exactly one booking.
    EXPECT_EQ(sim.state().value("attivita").toObject().keys().filter(QStringLiteral("2401/")).size(), 1);
    EXPECT_EQ(bookings().size(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attivita WHERE idProgetto=2401 AND idAttivita>3")),
              1);
}

// The call books its time entry right after it: a value either would refuse
// stops the save before anything is sent, and the panel keeps the call.
TEST_F(HotLineTest, TheTimeEntrysChecksRunBeforeTheCallIsBooked) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString message;
    };
    const std::vector<Case> cases = {
        {"duration in letters", [&] { w.panelHotLine->txtCronoManuale->setText(QStringLiteral("ab:cd")); },
         QStringLiteral("Durata intervento non valida (hh:mm).")},
        {"minutes in letters", [&] { w.panelHotLine->txtCronoManuale->setText(QStringLiteral("01:cd")); },
         QStringLiteral("Durata intervento non valida (hh:mm).")},
        {"no note", [&] { w.panelHotLine->txtNote->clear(); },
         QStringLiteral("Specificare una descrizione per il Mandato.")},
        {"note longer than the entry's description",
         [&] { w.panelHotLine->txtNote->setPlainText(QString(300, QLatin1Char('n'))); },
         QStringLiteral("Il campo Descrizione per Fatturazione accetta al massimo 257 caratteri.")},
        {"no operator", [&] { w.panelHotLine->cmbOperatori->setCurrentIndex(-1); },
         QStringLiteral("Selezionare l'operatore.")},
    };
    withWorkspace([&] {
        apri();
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            w.panelHotLine->imgNuovaAttivita->click();
            // Reselected every round because the last case clears the operator.
            selectByText(w.panelHotLine->cmbOperatori, QStringLiteral("Giulia D'Angelo"));
            w.panelHotLine->txtNote->setPlainText(QStringLiteral("Bolla senza logo"));
            cronometro(QStringLiteral("00:05:00"));
            k.spoil();
            boxes.shown.clear();
            w.panelHotLine->imgAggiornaAttivita->click();
            EXPECT_EQ(boxes.texts(), QStringList{k.message});
            // The id stays empty, so a refused save never takes a call number.
            EXPECT_TRUE(w.panelHotLine->txtIdattivita->text().isEmpty());
        }
        // Without a duration no entry is booked, so none of its checks holds
        // the call back.
        w.panelHotLine->imgNuovaAttivita->click();
        // An open call with no duration books nothing, so the time entry's checks cannot block it.
        w.panelHotLine->contaMinuti->stop();
        w.panelHotLine->cmbStato->setCurrentIndex(0);
        boxes.shown.clear();
        w.panelHotLine->imgAggiornaAttivita->click();
        EXPECT_EQ(boxes.texts(), QStringList{"CREATA ATTIVITÀ HOTLINE 4"});
    });
    // Only the final save reached the back office, as number 4, so none of the refused saves used
    // up a number.
    EXPECT_EQ(runs().filter("TRB372"),
              (QStringList{"TRB372.int ULT,2401", "TRB372.int VAR,/usr/tmp/attivita_2401_4.txt"}));
    // The final call had no duration and no refused save got as far as booking, so nothing at all
    // was booked.
    EXPECT_TRUE(bookings().isEmpty());
}

// The booking of a call's time entry lost its answer: the entry may be
// there. Saving the call again books another one only after a yes.
TEST_F(HotLineTest, ACallWhoseTimeEntryMayBeBookedAsksBeforeBookingAnother) {
    const QString domanda = QStringLiteral("Il mandato dell'attività 4 potrebbe essere già stato registrato "
                                           "dal gestionale.\r\nRegistrarlo di nuovo?");
    // Reopens call 4 through the stubbed selector, types a new duration and queues the answer for
    // the next question box.
    const auto salvaDiNuovo = [&](MsgAnswer risposta) {
        launcher.results[QStringLiteral("frmSelectLumoXXProgetto.getAttivitaSelezionata")] = {
            true, QStringLiteral("4")};
        w.panelHotLine->imgCercaAttivitaProgetto->click();
        ASSERT_EQ(w.panelHotLine->txtIdattivita->text(), QStringLiteral("4"));
        w.panelHotLine->txtCronoManuale->setText(QStringLiteral("00:20"));
        boxes.shown.clear();
        boxes.answers.enqueue(risposta);
        w.panelHotLine->imgAggiornaAttivita->click();
    };
    withWorkspace([&] {
        apri();
        w.panelHotLine->txtNote->setPlainText(QStringLiteral("Bolla senza logo"));
        w.panelHotLine->txtCronoManuale->setText(QStringLiteral("00:10"));
        // The booking answers "may be stored": no number.
        launcher.results[kBooking] = {true, QString()};
        w.panelHotLine->imgAggiornaAttivita->click();
        ASSERT_EQ(bookings().size(), 1);

        // Answering No asks the question and books nothing.
        salvaDiNuovo(MsgAnswer::No);
        ASSERT_EQ(boxes.texts(), QStringList{domanda});
        EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
        EXPECT_EQ(bookings().size(), 1);

        // A yes books it; its number settles the doubt.
        launcher.results[kBooking] = {true, QStringLiteral("1000003")};
        salvaDiNuovo(MsgAnswer::Yes);
        EXPECT_EQ(boxes.texts(), QStringList{domanda});
        EXPECT_EQ(bookings().size(), 2);

        // The numbered booking settled the doubt, so this save asks nothing and books a third
        // time.
        salvaDiNuovo(MsgAnswer::No);
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_EQ(bookings().size(), 3);
        // The queued No was never used because no box asked, so clearing it keeps it from reaching
        // later boxes.
        boxes.answers.clear();
    });
    // The call itself was saved each time, under its one number.
    EXPECT_EQ(runs().filter("TRB372.int VAR").size(), 4);
    EXPECT_EQ(runs().filter("TRB372.int ULT").size(), 1);
}

TEST_F(HotLineTest, DeletingACallSendsNoTotalsAndClearsThePanel) {
    withWorkspace([&] {
        apri();
        // An open call with no duration saves without booking, which gives call 4 to delete.
        w.panelHotLine->contaMinuti->stop();
        w.panelHotLine->cmbStato->setCurrentIndex(0);
        w.panelHotLine->imgAggiornaAttivita->click();
        launcher.results[QStringLiteral("frmSelectLumoXXProgetto.getAttivitaSelezionata")] = {
            true, QStringLiteral("4")};
        w.panelHotLine->imgCercaAttivitaProgetto->click();
        ASSERT_EQ(w.panelHotLine->txtIdattivita->text(), QStringLiteral("4"));
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::Yes);
        w.panelHotLine->imgCancellaAttivita->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Confermi cancellazione attivita selezionata?"});
        EXPECT_TRUE(w.panelHotLine->txtIdattivita->text().isEmpty());
    });
    // Deletion sends the same file with DEL, and no FORF run follows it.
    EXPECT_EQ(runs().filter("TRB372").last(), QStringLiteral("TRB372.int DEL,/usr/tmp/attivita_2401_4.txt"));
    EXPECT_TRUE(runs().filter("FORF").isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attivita WHERE idProgetto=2401 AND idAttivita=4")),
              0);
    // The save wrote its closing line; the deletion writes none.
    EXPECT_EQ(logLines().filter(QStringLiteral("Fine Aggiornamento Attivita HotLine")).size(), 1);
}

} // namespace
