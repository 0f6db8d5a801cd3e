// The planner's save without its window: the queue's positions are written
// all together or not at all, the user is told why, and a retry writes them.

#include "orders/ordersfixture.h"
#include "support/dbfaults.h"
#include "support/testdatabase.h"
#include "workorders/salvapriorita.h"

#include <functional>
#include <memory>

namespace {

// Every order is deleted, then three orders of programmer LB in state 6 are inserted, with
// positions 7, 3 and 12.
class SalvaPrioritaTest : public OrdersTestOn<DatabaseTest<false>> {
  protected:
    void SetUp() override {
        OrdersTestOn<DatabaseTest<false>>::SetUp();
        conn().execute(QStringLiteral("DELETE FROM lumo03"));
        for (const auto& [numero, posizione] : {std::pair{20001, 7}, {20002, 3}, {20003, 12}})
            conn().execute(QStringLiteral("INSERT INTO lumo03 (idProgetto, idLumo03, programmatore, stato, "
                                          "prioritaOperatore) VALUES (2401, %1, 'LB', '6', %2)")
                               .arg(numero)
                               .arg(posizione));
    }
    // Positions listed in order of order number, so the fixture's rows read "7,3,12".
    static QString posizioni() {
        RecordSet rs = conn().query(
            QStringLiteral("SELECT GROUP_CONCAT(prioritaOperatore ORDER BY idLumo03) FROM lumo03"));
        rs.moveFirst();
        return rs.field(0).toString();
    }
};

TEST_F(SalvaPrioritaTest, AFaultWritesNoPositionAndARetryWritesThemAll) {
    // The queue's order gives the positions: 20003 first, 20001 second, 20002 third.
    const CodaPriorita coda{{QStringLiteral("20003"), QStringLiteral("20001"), QStringLiteral("20002")}};
    struct Caso {
        const char* nome;
        std::function<std::shared_ptr<void>()> guasto;
        CodaPriorita coda;
        QString inizio; // how the message begins
    };
    const std::vector<Caso> casi = {
        {"every update refused",
         [] {
             return std::make_shared<WriteRefusal>(conn(), QStringLiteral("lumo03"),
                                                   QStringLiteral("UPDATE"));
         },
         coda, QStringLiteral("1644 - ")},
        {"the queue's table held by another connection",
         [] { return std::make_shared<TableHeld>(conn(), databaseName(), QStringLiteral("lumo03"), 1); },
         coda,
         QStringLiteral("Il database è occupato da un'altra operazione. Riprovare tra qualche istante.")},
        {"the last row refused",
         [] {
             // The trigger refuses only 20002, the last in the queue, so the updates of the rows
             // before it must be undone too.
             conn().execute(QStringLiteral(
                 "CREATE TRIGGER ultima_rifiutata BEFORE UPDATE ON lumo03 FOR EACH ROW BEGIN IF "
                 "NEW.idLumo03 = 20002 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Ordine bloccato'; "
                 "END IF; END"));
             // The guard owns no pointer; its deleter drops the trigger when the guard goes.
             return std::shared_ptr<void>(
                 nullptr, [](void*) { conn().execute(QStringLiteral("DROP TRIGGER ultima_rifiutata")); });
         },
         coda, QStringLiteral("1644 - ")},
        {"an order that is no number", [] { return std::shared_ptr<void>(); },
         CodaPriorita{{QStringLiteral("20003"), QStringLiteral("20001 OR 1=1"), QStringLiteral("20002")}},
         QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        boxes.shown.clear();
        {
            const std::shared_ptr<void> guasto = c.guasto();
            const EsitoSalvataggio esito = salvaPriorita(c.coda);
            EXPECT_EQ(esito.stato, EsitoSalvataggio::Stato::Fallito);
        }
        // Each fault leaves all three positions as they were.
        EXPECT_EQ(posizioni(), QStringLiteral("7,3,12"));
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(c.inizio)) << boxes.last().text.toStdString();
        EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
        EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
        // Logged as "ERRORE <number> <description>"; a lock wait, told in
        // words, keeps its number in the log.
        if (boxes.last().text.contains(QLatin1String(" - "))) {
            // The box's text before and after " - " is logged as "PC99 - ERRORE <number>
            // <description>".
            EXPECT_EQ(logLines().last(), QStringLiteral("PC99 - ERRORE ") +
                                             boxes.last().text.section(" - ", 0, 0) + " " +
                                             boxes.last().text.section(" - ", 1));
        } else {
            // The held table's message has no " - ", and the log still starts with the number
            // 1205.
            EXPECT_TRUE(logLines().last().startsWith(QStringLiteral("PC99 - ERRORE 1205 - ")))
                << logLines().last().toStdString();
        }

        // The retry, the fault gone.
        EXPECT_TRUE(salvaPriorita(coda).salvato());
        // Each order's position is its place in the queue: 20001 gets 2, 20002 gets 3, 20003 gets
        // 1.
        EXPECT_EQ(posizioni(), QStringLiteral("2,3,1"));
        // Positions restored to 7, 3 and 12 for the next case.
        conn().execute(QStringLiteral("UPDATE lumo03 SET prioritaOperatore = CASE idLumo03 WHEN 20001 THEN 7 "
                                      "WHEN 20002 THEN 3 ELSE 12 END"));
    }
}

} // namespace
