// Deleting a request under the faults of either store: the user is told
// which store refused, and the next deletion from the same panel leaves the
// request in neither.
#include "lumoxltest.h"

#include "support/dbfaults.h"

#include <functional>
#include <memory>

namespace {

const QString kDomanda = QStringLiteral("Confermi cancellazione lumoxl selezionato?");
const QString kSoloNelGestionale = QStringLiteral(
    "La richiesta è già stata cancellata dal gestionale ma non dal database: ripetere la cancellazione per "
    "completarla.");

class LumoXLDelete : public LumoXLTest {
  protected:
    bool nelDatabase(int id) {
        return value(QStringLiteral("SELECT COUNT(*) FROM lumoxl WHERE idLumoXL=%1").arg(id)) ==
               QStringLiteral("1");
    }
    bool nelGestionale(int id) const {
        return sim.state().value("lumoxl").toObject().contains(QString::number(id));
    }
    // Request 503 of project 2401, stored in both without interventions,
    // shown in the panel.
    void mostraRichiesta503InEntrambi() {
        conn().execute(QStringLiteral("DELETE FROM lumoxl WHERE idLumoXL=503"));
        conn().execute(QStringLiteral("INSERT INTO lumoxl (idProgetto, idLumoXL, descrizione, stato) "
                                      "VALUES (2401, 503, 'Stampante bloccata', 'A')"));
        sim.updateState([](QJsonObject& s) {
            QJsonObject richieste = s.value("lumoxl").toObject();
            richieste.insert("503", QJsonObject{});
            s.insert("lumoxl", richieste);
        });
        mostra(QStringLiteral("503"));
    }
};

TEST_F(LumoXLDelete, ARefusedDeletionSaysWhichStoreRefusedAndTheNextOneFinishesIt) {
    using Guard = std::shared_ptr<void>;
    struct Caso {
        const char* nome;
        std::function<Guard()> guasto;
        // The messages after the question; empty: one error box ending with
        // the line that the back office has already deleted the request.
        QStringList messaggi;
        bool restaNelGestionale;
    };
    const QStringList nonCancellato = {QStringLiteral("LUMOXL NON CANCELLATO")};
    const Caso casi[] = {
        {"database refuses the delete",
         [] {
             return std::make_shared<WriteRefusal>(conn(), QStringLiteral("lumoxl"),
                                                   QStringLiteral("DELETE"));
         },
         {},
         false},
        {"table held by another connection",
         [this] { return std::make_shared<TableHeld>(conn(), databaseName(), QStringLiteral("lumoxl"), 1); },
         {},
         false},
        {"back office refuses",
         [this] {
             sim.scriptReply(QStringList{QStringLiteral("LUMOXL FATTURATO")});
             return Guard();
         },
         {QStringLiteral("Errore Cobol LUMOXL FATTURATO"), QStringLiteral("LUMOXL NON CANCELLATO")},
         true},
        {"back office down",
         [this] {
             sim.setRefuseConnections(true);
             return Guard();
         },
         {QStringLiteral("Errore Connessione SOCKET"), QStringLiteral("LUMOXL NON CANCELLATO")},
         true},
        {"back office deletes, its answer cut off",
         [this] {
             sim.storeThenDrop(QStringLiteral("TRB301.int"));
             return Guard();
         },
         {QStringLiteral("Errore Cobol"), QStringLiteral("LUMOXL NON CANCELLATO")},
         false},
    };
    // A back office that no longer knows a request whose deletion this panel
    // never sent has not deleted it for the panel: the row stays.
    sim.updateState([](QJsonObject& s) {
        QJsonObject richieste = s.value("lumoxl").toObject();
        richieste.remove("501");
        s.insert("lumoxl", richieste);
    });
    mostra(QStringLiteral("501"));
    panel->enableLumoXL(); // an unknown request is locked; the deletion is what is tried here
    boxes.shown.clear();
    // Nor has a deletion that never reached the back office.
    sim.setRefuseConnections(true);
    panel->imgCancellaLumoXL->click();
    sim.setRefuseConnections(false);
    EXPECT_EQ(takeMessages(), (QStringList{kDomanda, QStringLiteral("Errore Connessione SOCKET"),
                                           QStringLiteral("LUMOXL NON CANCELLATO")}));
    panel->imgCancellaLumoXL->click();
    EXPECT_EQ(takeMessages(), (QStringList{kDomanda, QStringLiteral("Errore Cobol LUMOXL 501 INESISTENTE"),
                                           QStringLiteral("LUMOXL NON CANCELLATO")}));
    EXPECT_TRUE(nelDatabase(501));

    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        mostraRichiesta503InEntrambi();
        ASSERT_EQ(controlTag(panel->txtIdManualeLumoXL), QStringLiteral("L503"));
        boxes.shown.clear();
        {
            const Guard guasto = c.guasto();
            panel->imgCancellaLumoXL->click();
        }
        sim.setRefuseConnections(false);
        const QStringList detto = takeMessages();
        ASSERT_FALSE(detto.isEmpty());
        EXPECT_EQ(detto.first(), kDomanda);
        if (c.messaggi.isEmpty()) {
            ASSERT_EQ(detto.size(), 2) << detto.join(" / ").toStdString();
            EXPECT_TRUE(detto[1].endsWith(QStringLiteral("\r\n") + kSoloNelGestionale))
                << detto[1].toStdString();
        } else {
            EXPECT_EQ(detto.mid(1), c.messaggi);
        }
        EXPECT_TRUE(nelDatabase(503));
        EXPECT_EQ(nelGestionale(503), c.restaNelGestionale);
        // The panel still shows the request, ready for the deletion again.
        EXPECT_EQ(controlTag(panel->txtIdManualeLumoXL), QStringLiteral("L503"));

        panel->imgCancellaLumoXL->click();
        EXPECT_EQ(takeMessages(), QStringList{kDomanda});
        EXPECT_FALSE(nelDatabase(503));
        EXPECT_FALSE(nelGestionale(503));
        EXPECT_TRUE(controlTag(panel->txtIdManualeLumoXL).isEmpty());
        EXPECT_TRUE(panel->txtIdManualeLumoXL->text().isEmpty());
    }
}

// Interventions that cannot be counted are told as the read it is, never as
// a save: nothing is asked, and the request stays in both stores.
TEST_F(LumoXLDelete, InterventionsThatCannotBeCountedAreToldAsARead) {
    mostraRichiesta503InEntrambi();
    boxes.shown.clear();
    {
        TableHeld held(conn(), databaseName(), QStringLiteral("mandato_lumoxl"), 1);
        panel->imgCancellaLumoXL->click();
    }
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral(
                                  "Impossibile leggere gli interventi della richiesta 503: il database è "
                                  "occupato da un'altra operazione. Riprovare tra qualche istante.")});
    EXPECT_TRUE(nelDatabase(503));
    EXPECT_TRUE(nelGestionale(503));
    EXPECT_EQ(controlTag(panel->txtIdManualeLumoXL), QStringLiteral("L503"));
}

// The second click after a first attempt: a back office that no longer knows
// the request has deleted it for the panel only when the first attempt may
// have reached it; one that refused, or could not be reached, has deleted
// nothing, and the row stays.
TEST_F(LumoXLDelete, OnlyADeletionThatMayHaveReachedTheBackOfficeIsFinishedWhenItNoLongerKnowsTheRequest) {
    struct Caso {
        const char* nome;
        std::function<void()> guasto;
        QStringList primi; // the messages of the first attempt, after the question
        bool finita;       // deleted by the second click
    };
    const Caso casi[] = {
        {"back office refuses",
         [this] { sim.scriptReply(QStringList{QStringLiteral("LUMOXL FATTURATO")}); },
         {QStringLiteral("Errore Cobol LUMOXL FATTURATO"), QStringLiteral("LUMOXL NON CANCELLATO")},
         false},
        {"back office down",
         [this] { sim.setRefuseConnections(true); },
         {QStringLiteral("Errore Connessione SOCKET"), QStringLiteral("LUMOXL NON CANCELLATO")},
         false},
        {"answer cut off",
         [this] { sim.storeThenDrop(QStringLiteral("TRB301.int")); },
         {QStringLiteral("Errore Cobol"), QStringLiteral("LUMOXL NON CANCELLATO")},
         true},
        {"answer with a line too many",
         [this] { sim.extraLines(QStringLiteral("TRB301.int"), {QStringLiteral("RIGA IN PIU")}); },
         {QStringLiteral("Errore Cobol: non specificato. "), QStringLiteral("LUMOXL NON CANCELLATO")},
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        mostraRichiesta503InEntrambi();
        ASSERT_EQ(controlTag(panel->txtIdManualeLumoXL), QStringLiteral("L503"));
        boxes.shown.clear();
        c.guasto();
        panel->imgCancellaLumoXL->click();
        sim.setRefuseConnections(false);
        EXPECT_EQ(takeMessages(), QStringList{kDomanda} + c.primi);
        EXPECT_TRUE(nelDatabase(503));

        // Meanwhile the back office no longer knows the request, whoever removed it.
        sim.updateState([](QJsonObject& s) {
            QJsonObject richieste = s.value("lumoxl").toObject();
            richieste.remove("503");
            s.insert("lumoxl", richieste);
        });
        panel->imgCancellaLumoXL->click();
        if (c.finita) {
            EXPECT_EQ(takeMessages(), QStringList{kDomanda});
            EXPECT_FALSE(nelDatabase(503));
            EXPECT_TRUE(controlTag(panel->txtIdManualeLumoXL).isEmpty());
        } else {
            EXPECT_EQ(takeMessages(),
                      (QStringList{kDomanda, QStringLiteral("Errore Cobol LUMOXL 503 INESISTENTE"),
                                   QStringLiteral("LUMOXL NON CANCELLATO")}));
            EXPECT_TRUE(nelDatabase(503));
            EXPECT_EQ(controlTag(panel->txtIdManualeLumoXL), QStringLiteral("L503"));
        }
    }
}

// Shown again after its database half was refused, a request the back office
// no longer knows is locked like any other it refuses to change, but its
// deletion stays at hand and finishes it; one whose deletion was never sent
// stays locked.
TEST_F(LumoXLDelete, ARequestShownAgainAfterARefusedDatabaseHalfIsStillDeleted) {
    mostraRichiesta503InEntrambi();
    boxes.shown.clear();
    {
        const WriteRefusal rifiuto(conn(), QStringLiteral("lumoxl"), QStringLiteral("DELETE"));
        panel->imgCancellaLumoXL->click();
    }
    ASSERT_TRUE(nelDatabase(503));
    ASSERT_FALSE(nelGestionale(503));
    takeMessages();

    // Shown again: the back office no longer knows it.
    mostra(QStringLiteral("503"));
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("ERRORE COBOL LUMOXL 503 INESISTENTE")});
    EXPECT_FALSE(panel->txtDescrizioneLumoXL->isEnabled());
    EXPECT_TRUE(panel->imgCancellaLumoXL->isEnabled());
    sim.clearJournal();
    panel->imgCancellaLumoXL->click();
    EXPECT_EQ(takeMessages(), QStringList{kDomanda});
    EXPECT_FALSE(nelDatabase(503));
    EXPECT_TRUE(runs().filter(QStringLiteral("DEL,")).isEmpty()); // the back office's part was done
    EXPECT_TRUE(controlTag(panel->txtIdManualeLumoXL).isEmpty());

    // Never sent: locked, the deletion too.
    sim.updateState([](QJsonObject& s) {
        QJsonObject richieste = s.value("lumoxl").toObject();
        richieste.remove("501");
        s.insert("lumoxl", richieste);
    });
    mostra(QStringLiteral("501"));
    takeMessages();
    EXPECT_FALSE(panel->imgCancellaLumoXL->isEnabled());
}

} // namespace
