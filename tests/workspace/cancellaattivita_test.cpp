// Deleting a consulting activity or a hot-line call under the faults of
// either store: the user is told which store refused, and the next deletion
// from the same panel leaves the record in neither.
#include "support/dbfaults.h"
#include "workspace/workspacetest.h"

#include <functional>
#include <memory>

namespace {

// The confirmation question each deletion asks first; cancella queues a Yes for it, so every
// deletion, refused or not, begins with this message.
const QString kDomanda = QStringLiteral("Confermi cancellazione attivita selezionata?");
// The closing line of the single error box expected when the database itself refuses, in the cases
// whose messaggi list is empty.
const QString kRifiutataDalDatabase = QStringLiteral(
    "Il database ha rifiutato la cancellazione: l'attività non è stata cancellata né dal database "
    "né dal gestionale. Ripetere la cancellazione per completarla.");

// Each test runs twice: with the parameter false on the consulting panel, with it true on the
// hot-line panel.
class CancellaAttivitaTest : public WorkspaceTest, public ::testing::WithParamInterface<bool> {
  protected:
    bool hotLine() const { return GetParam(); }

    // Record 7 of project 2402, in both stores, without time sheets; shown
    // in its panel.
    void mostra() {
        // Clearing the row first lets mostra be called once per case without inserting a second
        // copy of record 7. hotLine is 'X' for the hot-line run and NULL otherwise.
        conn().execute(QStringLiteral("DELETE FROM attivita WHERE idProgetto=2402 AND idAttivita=7"));
        conn().execute(QStringLiteral("INSERT INTO attivita (idProgetto, idAttivita, hotLine, descrizione, "
                                      "stato, extraFatturazione) VALUES (2402, 7, %1, 'Da cancellare', 'A', "
                                      "'G')")
                           .arg(hotLine() ? QStringLiteral("'X'") : QStringLiteral("NULL")));
        // Puts the same record into the simulated back office under the key "2402/7", the key
        // nelGestionale looks for.
        sim.updateState([](QJsonObject& s) {
            QJsonObject records = s.value("attivita").toObject();
            records.insert("2402/7", QJsonObject{{"progetto", "2402"}, {"attivita", "7"}});
            s.insert("attivita", records);
        });
        // Found through the panel's own search.
        launcher.results[QStringLiteral("frmSelectLumoXXProgetto.getAttivitaSelezionata")] = {
            true, QStringLiteral("7")};
        (hotLine() ? w.panelHotLine->imgCercaAttivitaProgetto : w.panelConsulenza->imgCercaAttivitaProgetto)
            ->click();
        // Fails the case at once if the search did not bring record 7 into the panel, since every
        // later check reads this field.
        ASSERT_EQ(numeroMostrato(), QStringLiteral("7"));
    }
    void cancella() {
        // One Yes is queued per call, so each deletion answers its own confirmation question and
        // no answer is left over for the next.
        boxes.answers.enqueue(MsgAnswer::Yes);
        (hotLine() ? w.panelHotLine->imgCancellaAttivita : w.panelConsulenza->imgCancellaAttivita)->click();
    }
    QString numeroMostrato() const {
        return (hotLine() ? w.panelHotLine->txtIdattivita : w.panelConsulenza->txtIdattivita)->text();
    }
    // True only for exactly one matching row. After a completed deletion the count is 0.
    bool nelDatabase() {
        return count(QStringLiteral(
                   "SELECT COUNT(*) FROM attivita WHERE idProgetto=2402 AND idAttivita=7")) == 1;
    }
    bool nelGestionale() const { return sim.state().value("attivita").toObject().contains("2402/7"); }
};

TEST_P(CancellaAttivitaTest, ARefusedDeletionSaysWhichStoreRefusedAndTheNextOneFinishesIt) {
    using Guard = std::shared_ptr<void>;
    struct Caso {
        const char* nome;
        std::function<Guard()> guasto;
        // The messages after the question; empty: one error box ending with
        // the line that neither store was changed.
        QStringList messaggi;
        // Only the cut-off answer case expects false: the back office stores the deletion and then
        // the reply is lost, so the database row stays while the back-office record is gone.
        bool restaNelGestionale;
    };
    const QString kNonAggiornata = QStringLiteral("ATTIVITA NON AGGIORNATA");
    const Caso casi[] = {
        {"database refuses the delete",
         [] {
             return std::make_shared<WriteRefusal>(conn(), QStringLiteral("attivita"),
                                                   QStringLiteral("DELETE"));
         },
         {},
         true},
        {"table held by another connection",
         [this] {
             return std::make_shared<TableHeld>(conn(), databaseName(), QStringLiteral("attivita"), 1);
         },
         {},
         true},
        {"time entries held by another connection",
         [this] {
             // Holding the time entries instead of the activities gives a different message: one
             // naming the unreadable mandati of 2402/7, not the box saying neither store changed.
             return std::make_shared<TableHeld>(conn(), databaseName(), QStringLiteral("mandato_attivita"),
                                                1);
         },
         {QStringLiteral("Impossibile leggere i mandati dell'attività 2402/7: il database è occupato da "
                         "un'altra operazione. Riprovare tra qualche istante.")},
         true},
        {"back office refuses",
         [this] {
             // The back office answers with this error text, which the panel shows after "Errore
             // Cobol".
             sim.scriptReply({QStringLiteral("ATTIVITA BLOCCATA")});
             return Guard();
         },
         {QStringLiteral("Errore Cobol ATTIVITA BLOCCATA"), kNonAggiornata},
         true},
        {"back office down",
         [this] {
             sim.setRefuseConnections(true);
             return Guard();
         },
         {QStringLiteral("Errore Connessione SOCKET"), kNonAggiornata},
         true},
        {"back office deletes, its answer cut off",
         [this] {
             sim.storeThenDrop(QStringLiteral("TRB372.int"));
             return Guard();
         },
         {QStringLiteral("Errore Cobol"), kNonAggiornata},
         false},
    };
    withWorkspace([&] {
        scegliProgetto(2402);
        // Tab 4 for the hot-line run, 0 for consulting, matching the panel that mostra and
        // cancella use.
        tab(hotLine() ? 4 : 0);
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.nome);
            mostra();
            // Messages from earlier cases are cleared, so detto holds only this case's deletion.
            boxes.shown.clear();
            {
                // The block ends the guard's lifetime right after the deletion, so the checks and
                // the second deletion below run without the fault.
                const Guard guasto = c.guasto();
                cancella();
            }
            sim.setRefuseConnections(false);
            const QStringList detto = takeMessages();
            ASSERT_FALSE(detto.isEmpty());
            EXPECT_EQ(detto.first(), kDomanda);
            if (c.messaggi.isEmpty()) {
                // Question plus exactly one error box. The joined text is printed to show what was
                // said instead.
                ASSERT_EQ(detto.size(), 2) << detto.join(" / ").toStdString();
                // The box may start with the error's own details, so only its last line, after
                // "\r\n", must be the refusal text.
                EXPECT_TRUE(detto[1].endsWith(QStringLiteral("\r\n") + kRifiutataDalDatabase))
                    << detto[1].toStdString();
            } else {
                EXPECT_EQ(detto.mid(1), c.messaggi);
            }
            // In every case the database keeps the row, even when the back office already lost it.
            EXPECT_TRUE(nelDatabase());
            EXPECT_EQ(nelGestionale(), c.restaNelGestionale);
            // The panel still shows the record, ready for the deletion again.
            EXPECT_EQ(numeroMostrato(), QStringLiteral("7"));

            // The repeated deletion, with nothing failing, asks only the question and removes the
            // record from both stores, including the case where the back office no longer holds
            // it. The panel is then cleared.
            cancella();
            EXPECT_EQ(takeMessages(), QStringList{kDomanda});
            EXPECT_FALSE(nelDatabase());
            EXPECT_FALSE(nelGestionale());
            EXPECT_TRUE(numeroMostrato().isEmpty());
        }
    });
}

// An activity not read whole is not deleted: the refusal names the deletion
// and the route that shows the activity again (on project 2402, of type D,
// the consulting panel offers its titles, the hot-line panel its search), and
// that route, followed as written once the table is free, lets the deletion
// through.
TEST_P(CancellaAttivitaTest, ADeletionOfAnActivityNotReadWholeNamesTheDeletionAndItsRoute) {
    // The route the refusal names depends on the panel: the hot-line panel searches again, the
    // consulting panel picks the title from its list.
    const QString rotta = hotLine()
                              ? QStringLiteral("Scegliere di nuovo l'attività con la ricerca accanto al "
                                               "suo numero")
                              : QStringLiteral("Scegliere di nuovo il titolo dell'attività dall'elenco "
                                               "dei titoli");
    const QString rifiuto =
        QStringLiteral("Non è stato possibile leggere per intero l'attività 2402/7: nessun "
                       "dato è stato cancellato. ") +
        rotta + QStringLiteral(" e ripetere la cancellazione.");
    withWorkspace([&] {
        scegliProgetto(2402);
        tab(hotLine() ? 4 : 0);
        mostra();
        takeMessages();
        CommandImage* cerca = hotLine() ? w.panelHotLine->imgCercaAttivitaProgetto
                                        : w.panelConsulenza->imgCercaAttivitaProgetto;
        {
            TableHeld tenuta(conn(), databaseName(), QStringLiteral("attivita"), 1);
            cerca->click();
        }
        ASSERT_EQ(takeMessages().size(), 1);
        // With the table free again, the deletion is still refused because the shown activity was
        // not read whole. Neither store changes.
        cancella();
        EXPECT_EQ(takeMessages(), QStringList{rifiuto});
        EXPECT_TRUE(nelDatabase());
        EXPECT_TRUE(nelGestionale());

        // The route, as written.
        if (hotLine()) {
            cerca->click();
        } else {
            // The consulting route: a title matching the description inserted in mostra is added
            // and selected, which shows activity 7 again with no message.
            w.lstTitoloAttivita->addItem(QStringLiteral("Da cancellare"));
            w.lstTitoloAttivita->item(w.lstTitoloAttivita->count() - 1)->setSelected(true);
        }
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(numeroMostrato(), QStringLiteral("7"));
        cancella();
        EXPECT_EQ(takeMessages(), QStringList{kDomanda});
        EXPECT_FALSE(nelDatabase());
        EXPECT_FALSE(nelGestionale());
    });
}

// Names each instance after its panel instead of the parameter's index.
INSTANTIATE_TEST_SUITE_P(Generi, CancellaAttivitaTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "HotLine" : "Consulenza"); });

} // namespace
