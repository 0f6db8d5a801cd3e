// The saves and deletions of requests, activities, orders and projects judge
// their statement by its own count of rows: a save that writes a row's own
// values is done, one whose row is gone (or under another project) is not,
// and a deletion whose record is nowhere in the table is done.
#include "common/error.h"
#include "db/attivitadb.h"
#include "db/lumo03queries.h"
#include "db/lumoxldb.h"
#include "db/progettiqueries.h"
#include "db/rigaattesa.h"
#include "support/testdatabase.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class RigheAssentiDb : public DatabaseTest<> {
  protected:
    void SetUp() override {
        for (const char* tabella : {"lumoxl", "attivita", "lumo03", "flussolumo03", "progetti"})
            exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabella));
    }

    // How a write ended: "fatto", or the failure's number and text.
    static QString esito(const std::function<void()>& scrivi) {
        try {
            scrivi();
        } catch (const VelmaroError& e) {
            return QString::number(e.number()) + QStringLiteral(" ") + e.description();
        }
        return QStringLiteral("fatto");
    }
    static QString assente(const QString& testo) {
        return QString::number(kErroreRigaAssente) + QStringLiteral(" ") + testo;
    }
};

// Each save, on its record: a first save changes the row, the same save again
// changes no value (MariaDB counts no row) and is still done; with the row
// deleted meanwhile it fails, naming the record, and leaves nothing written
// (not the long texts either); a request moved to another project is named
// with it.
TEST_F(RigheAssentiDb, ASaveWhoseRowIsGoneIsNotDone) {
    const struct {
        const char* nome;
        QString seme;    // the stored row
        QString riga;    // the row, whatever its project
        QString via;     // another program deleting it
        QString altrove; // the row moved to another project ("" for a record keyed by its number)
        std::function<void(const QString& valore)> salva;
        QString testoLetto; // a long text the save writes, read back
        QString inesistente;
        QString sottoAltro;
    } casi[] = {
        {"richiesta", "INSERT INTO lumoxl (idProgetto, idLumoXL, stato) VALUES (2403, 601, 'A')",
         "SELECT CONCAT_WS('|', idProgetto, stato, IFNULL(note, '-')) FROM lumoxl WHERE idLumoXL=601",
         "DELETE FROM lumoxl WHERE idLumoXL=601", "UPDATE lumoxl SET idProgetto=2401 WHERE idLumoXL=601",
         [](const QString& v) {
             scriviLumoXL({.idProgetto = "2403", .idLumoXL = "601", .stato = v}, false,
                          QStringLiteral("nota ") + v, "", "");
         },
         "SELECT IFNULL(note, '-') FROM lumoxl WHERE idLumoXL=601",
         "La richiesta 601 risulta inesistente nel database.",
         "La richiesta 601 è nel database sotto il progetto 2401."},
        {"attività", "INSERT INTO attivita (idProgetto, idAttivita, stato) VALUES (2403, 9, 'A')",
         "SELECT CONCAT_WS('|', idProgetto, stato, IFNULL(note, '-')) FROM attivita WHERE idAttivita=9",
         "DELETE FROM attivita WHERE idAttivita=9", "",
         [](const QString& v) {
             salvaAttivita({.idProgetto = "2403", .idAttivita = "9", .stato = v}, false, false,
                           QStringLiteral("nota ") + v, "");
         },
         "SELECT IFNULL(note, '-') FROM attivita WHERE idAttivita=9",
         "L'attività 2403/9 risulta inesistente nel database.", ""},
        {"ordine", "INSERT INTO lumo03 (idProgetto, idLumo03, stato) VALUES (2401, 10090, '1')",
         "SELECT CONCAT_WS('|', idProgetto, stato, IFNULL(note, '-')) FROM lumo03 WHERE idLumo03=10090",
         "DELETE FROM lumo03 WHERE idLumo03=10090", "",
         [](const QString& v) {
             salvaLumo03(false,
                         {.idProgetto = "2401",
                          .idLumo03 = "10090",
                          .stato = v,
                          .test = "NO",
                          .operatoreTest = "FAKE_NO"},
                         QStringLiteral("nota ") + v, "");
         },
         "SELECT IFNULL(note, '-') FROM lumo03 WHERE idLumo03=10090",
         "L'ordine 10090 risulta inesistente nel database.", ""},
        {"progetto", "INSERT INTO progetti (idProgetto, stato) VALUES (2490, 'A')",
         "SELECT CONCAT_WS('|', idProgetto, stato) FROM progetti WHERE idProgetto=2490",
         "DELETE FROM progetti WHERE idProgetto=2490", "",
         [](const QString& v) {
             inTransazione([&] {
                 aggiornaProgetto({.idProgetto = "2490", .stato = v});
                 aggiornaNoteProgetto("2490", QStringLiteral("nota ") + v);
             });
         },
         "SELECT IFNULL(note, '-') FROM progetti WHERE idProgetto=2490",
         "Il progetto 2490 risulta inesistente nel database.", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        exec(c.seme);
        EXPECT_EQ(esito([&] { c.salva("C"); }), "fatto");
        EXPECT_EQ(value(c.testoLetto), "nota C");
        // Nothing changes: no row counted, and still done.
        EXPECT_EQ(esito([&] { c.salva("C"); }), "fatto");

        if (!c.altrove.isEmpty()) {
            exec(c.altrove);
            const QString spostata = value(c.riga);
            EXPECT_EQ(esito([&] { c.salva("A"); }), assente(c.sottoAltro));
            EXPECT_EQ(value(c.riga), spostata);
        }

        exec(c.via);
        EXPECT_EQ(esito([&] { c.salva("A"); }), assente(c.inesistente));
        EXPECT_EQ(value(c.riga), "<none>");
        EXPECT_FALSE(conn().inTransaction());
    }
}

// A request's deletion under its project deletes it; one the table no longer
// holds is done (both stores agree); one under another project is not
// deleted, and the failure names that project. An activity's or a project's
// key is its whole identity: a row already gone is a deletion done.
TEST_F(RigheAssentiDb, ADeletionOfARecordNowhereIsDoneOneElsewhereIsNot) {
    exec("INSERT INTO lumoxl (idProgetto, idLumoXL) VALUES (2403, 601), (2403, 602)");
    EXPECT_EQ(esito([] { cancellaLumoXL("2403", "601"); }), "fatto");
    EXPECT_EQ(count("SELECT COUNT(*) FROM lumoxl WHERE idLumoXL=601"), 0);
    EXPECT_EQ(esito([] { cancellaLumoXL("2403", "601"); }), "fatto");
    EXPECT_EQ(esito([] { cancellaLumoXL("2402", "602"); }),
              assente("La richiesta 602 è nel database sotto il progetto 2403."));
    EXPECT_EQ(value("SELECT idProgetto FROM lumoxl WHERE idLumoXL=602"), "2403");
    EXPECT_EQ(progettoLumoXL("602"), std::optional<QString>("2403"));
    EXPECT_EQ(progettoLumoXL("601"), std::nullopt);

    bool chiesto = false;
    EXPECT_EQ(esito([&] { EXPECT_TRUE(cancellaAttivita("2403", "9", [&] { return chiesto = true; })); }),
              "fatto");
    EXPECT_TRUE(chiesto);
    EXPECT_EQ(esito([] { eliminaProgetto("2490"); }), "fatto");
}

} // namespace
