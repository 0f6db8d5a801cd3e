// An order's save or annulment whose database statement finds no row is
// never told as done: a save whose row another program deleted meanwhile is
// a failure after the booking, the order kept as one whose row is still to be
// inserted; an annulment of an order the database holds under another
// project is the database's failure after the back office annulled it,
// saying where the order is, while one the database holds nowhere is done.
// The database refusing the next write too leaves the same road; the other
// orders are untouched in both stores.
#include "support/dbfaults.h"
#include "workorders/lumo03paneltest.h"

#include <QJsonDocument>

namespace {

const QString kGiaAnnullato = "L'ordine è già stato annullato nel gestionale: il database non è stato "
                              "modificato. Ripetere l'annullamento per completarlo.";

class RigheAssentiOrdiniTest : public Lumo03PanelTest {
  protected:
    void SetUp() override {
        Lumo03PanelTest::SetUp();
        // The back office knows the demo's orders.
        sim.updateState([](QJsonObject& s) {
            QJsonObject ordini = s.value("lumo03").toObject();
            for (const char* n : {"10001", "10002"})
                ordini.insert(n, QJsonObject{{"ditta", "123"}, {"campi", QJsonObject{{"o-num", n}}}});
            s.insert("lumo03", ordini);
        });
    }
    // Finds the order as the user does, its project chosen.
    void mostra(const QString& numero) {
        trova(numero);
        boxes.shown.clear();
        sim.clearJournal();
    }
    void annulla() {
        selectState(p->cmbAvanzamentoLumo03, "X");
        p->txtDataChiusuraLumo03->setText("151226");
        p->imgCmdLumo03[1]->click();
    }
    // The order's row and its annulments in the history ("<none>" without a row).
    static QString ordine(int numero) {
        return value(QStringLiteral("SELECT CONCAT_WS('|', idProgetto, stato, descrizione, (SELECT COUNT(*) "
                                    "FROM flussolumo03 WHERE stato='X' AND idLumo03=%1)) FROM lumo03 WHERE "
                                    "idLumo03=%1")
                         .arg(numero));
    }
    bool annullatoNelGestionale(const QString& numero) const {
        return sim.state().value("lumo03").toObject().value(numero).toObject().value("annullato").toBool();
    }
    QString nelGestionale(const QString& numero) const {
        return QString::fromUtf8(
            QJsonDocument(sim.state().value("lumo03").toObject().value(numero).toObject()).toJson());
    }
    QStringList scritture() const {
        QStringList out;
        for (const QString& r : runs())
            if (r.contains(" VAR,") || r.contains(" DEL,"))
                out << r;
        return out;
    }
    // Every order but one, its row and history, as the database holds them.
    static QString altriOrdini(const QString& numero) {
        return value("SELECT GROUP_CONCAT(CONCAT_WS('|', idProgetto, idLumo03, stato, IFNULL(dataStato,'-'), "
                     "IFNULL(programmatore,'-'), oreProgrammazionePreviste, IFNULL(descrizione,'-')) "
                     "ORDER BY idLumo03 SEPARATOR ';') FROM lumo03 WHERE idLumo03<>" +
                     numero) +
               "/" +
               value("SELECT GROUP_CONCAT(CONCAT_WS('|', idLumo03, stato, dataStato, operatore) ORDER BY id "
                     "SEPARATOR ';') FROM flussolumo03 WHERE idLumo03<>" +
                     numero);
    }
    // The back office's orders but one, and the projects' totals.
    QString altriNelGestionale(const QString& numero) const {
        QJsonObject ordini = sim.state().value("lumo03").toObject();
        ordini.remove(numero);
        return QString::fromUtf8(QJsonDocument(ordini).toJson()) +
               QString::fromUtf8(QJsonDocument(sim.state().value("forfaitLumo03").toObject()).toJson());
    }
    static QString fallito(const QString& descrizione, const QString& riga) {
        return "-11 - " + descrizione + "\r\n" + riga;
    }
};

// Order 10001 shown and changed, its row deleted meanwhile by another
// program: booked, not told as saved; kept as "L'ordine 10001" under the key
// "R10001", which the panel takes. Saved while the database refuses the
// insert: still kept. Saved: its row inserted, no longer kept.
TEST_F(RigheAssentiOrdiniTest, AnOrderWhoseRowWentMeanwhileIsKeptAndItsSaveInsertsTheRow) {
    const QString ordine10002 = ordine(10002);
    const QString gestionale10002 = nelGestionale("10002");
    scegliProgetto(2401);
    mostra("10001");
    ASSERT_EQ(p->chiaveOrdine(), "L10001");
    p->txtDescrizioneLumo03->setPlainText("Giacenze per scaffale");
    exec("DELETE FROM lumo03 WHERE idLumo03=10001");

    EXPECT_EQ(salva(), "NOT_COMPLETED");
    EXPECT_EQ(boxes.texts(), QStringList{fallito("L'ordine 10001 risulta inesistente nel database.",
                                                 rigaSoloGestionale("10001"))});
    EXPECT_EQ(scritture(), QStringList{"TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_10001.txt"});
    EXPECT_EQ(ordine(10001), "<none>");
    EXPECT_EQ(registrazioniSospese().nomi(), QStringList{"L'ordine 10001"});
    EXPECT_EQ(p->chiaveOrdine(), "R10001");
    EXPECT_EQ(numberRead(p->txtIDManualeLumo03), "10001");
    EXPECT_TRUE(published.isEmpty());

    boxes.shown.clear();
    {
        WriteRefusal rifiuto(conn(), "lumo03", "INSERT");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().endsWith("\r\n" + rigaSoloGestionale("10001")))
        << boxes.texts().first().toStdString();
    EXPECT_EQ(ordine(10001), "<none>");
    EXPECT_EQ(registrazioniSospese().nomi(), QStringList{"L'ordine 10001"});
    EXPECT_EQ(p->chiaveOrdine(), "R10001");

    boxes.shown.clear();
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_EQ(boxes.texts(), QStringList{"CREATO LUMO03 10001"});
    EXPECT_EQ(ordine(10001), "2401|6|Giacenze per scaffale|0");
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(p->chiaveOrdine(), "L10001");
    EXPECT_EQ(scritture().size(), 3);
    EXPECT_EQ(campoRicevuto("10001", "o-num"), "10001");
    EXPECT_EQ(ordine(10002), ordine10002);
    EXPECT_EQ(nelGestionale("10002"), gestionale10002);
}

// Order 10001 shown, then moved to project 2402 by another program: its
// annulment goes to the back office, and the database, whose statement names
// 2401, does not annul it: the failure says where it is, with the line that
// the back office annulled it. The retry says the same; with the row back
// under 2401 and the database refusing the write, the refusal and the same
// line; then annulled in both stores, with its history row.
TEST_F(RigheAssentiOrdiniTest, AnAnnulmentTheDatabaseCannotTakeSaysWhereTheOrderIs) {
    const QString ordine10002 = ordine(10002);
    scegliProgetto(2401);
    mostra("10001");
    ASSERT_EQ(p->chiaveOrdine(), "L10001");
    exec("UPDATE lumo03 SET idProgetto=2402 WHERE idLumo03=10001");
    const QString altrove = fallito("L'ordine 10001 è nel database sotto il progetto 2402.", kGiaAnnullato);

    annulla();
    EXPECT_EQ(boxes.texts(), QStringList{altrove});
    EXPECT_EQ(scritture(), QStringList{"TRBPGM.int DEL,10001"});
    EXPECT_TRUE(annullatoNelGestionale("10001"));
    EXPECT_EQ(ordine(10001), "2402|6|Stampa delle giacenze per ubicazione|0");
    EXPECT_EQ(p->chiaveOrdine(), "L10001");
    EXPECT_TRUE(published.isEmpty());
    EXPECT_TRUE(mail.sent.isEmpty());

    boxes.shown.clear();
    sim.clearJournal();
    annulla();
    EXPECT_EQ(boxes.texts(), QStringList{altrove});
    EXPECT_EQ(scritture(), QStringList{});
    EXPECT_EQ(ordine(10001), "2402|6|Stampa delle giacenze per ubicazione|0");

    exec("UPDATE lumo03 SET idProgetto=2401 WHERE idLumo03=10001");
    boxes.shown.clear();
    {
        WriteRefusal rifiuto(conn(), "lumo03", "UPDATE");
        annulla();
    }
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().endsWith("\r\n" + kGiaAnnullato))
        << boxes.texts().first().toStdString();
    EXPECT_EQ(ordine(10001), "2401|6|Stampa delle giacenze per ubicazione|0");

    boxes.shown.clear();
    annulla();
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(ordine(10001), "2401|X|Stampa delle giacenze per ubicazione|1");
    EXPECT_EQ(published.size(), 1);
    EXPECT_EQ(ordine(10002), ordine10002);
}

// An order shown, its row deleted by another program before the annulment
// (10006), or after an annulment whose database part was refused, the save
// then sending the user to the annulment (10002; 10001 typed back first,
// which shows the back office's order): the annulment is done, as every
// deletion of a record nowhere in the database. Annulled in the back office,
// no row and no history row in the database, nothing said, no page and no
// mail, the panel left as for a new order, the annulment no longer pending;
// the other orders untouched in both stores.
TEST_F(RigheAssentiOrdiniTest, AnAnnulmentOfAnOrderNowhereInTheDatabaseIsDone) {
    sim.updateState([](QJsonObject& s) {
        QJsonObject ordini = s.value("lumo03").toObject();
        ordini.insert("10006", QJsonObject{{"ditta", "123"}, {"campi", QJsonObject{{"o-num", "10006"}}}});
        ordini.insert("10001",
                      QJsonObject{{"ditta", "123"},
                                  {"record", "10001|040324||12|10|600|F|MG|Stampa delle giacenze per "
                                             "ubicazione||||||NC|LB|P|6|Dott. Carlo Neri|T|2401|||123|"}});
        s.insert("lumo03", ordini);
    });
    const struct {
        const char* numero;
        int progetto;
        const char* stato;   // as stored
        bool primaRifiutato; // the database refused a first annulment, the row still there
        bool digitato;       // then the number typed back, the row gone
    } casi[] = {{"10006", 2404, "1", false, false},
                {"10002", 2401, "A", true, false},
                {"10001", 2401, "6", true, true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.numero);
        const QString n = c.numero;
        const QString altriPrima = altriOrdini(n);
        const QString gestionalePrima = altriNelGestionale(n);
        const QString rigaPrima = ordine(n.toInt());
        ASSERT_NE(rigaPrima, "<none>");
        scegliProgetto(c.progetto);
        mostra(n);
        ASSERT_EQ(p->chiaveOrdine(), "L" + n);
        QStringList inviati;
        if (c.primaRifiutato) {
            {
                WriteRefusal rifiuto(conn(), "lumo03", "UPDATE");
                annulla();
            }
            ASSERT_EQ(boxes.texts().size(), 1);
            EXPECT_TRUE(boxes.texts().first().endsWith("\r\n" + kGiaAnnullato))
                << boxes.texts().first().toStdString();
            EXPECT_EQ(ordine(n.toInt()), rigaPrima);
            inviati = scritture();
            sim.clearJournal();
            exec("DELETE FROM lumo03 WHERE idLumo03=" + n);
            if (c.digitato) {
                mostra(n);
                ASSERT_EQ(p->chiaveOrdine(), "R" + n);
                // What the back office's order lacks for the checks.
                p->txtDataConsegnaLumo03->setText("280624");
                p->txtDataFineProgrammazioneLumo03->setText("140624");
                selectByText(p->cmbTesterLumo03, "SI");
            }
            // Saved in another state, it would be kept active: the save sends
            // the user to the annulment.
            boxes.shown.clear();
            selectState(p->cmbAvanzamentoLumo03, c.stato);
            EXPECT_EQ(salva(), "NOT_COMPLETED");
            EXPECT_EQ(boxes.texts(), QStringList{"L'ordine " + n +
                                                 " è già stato annullato nel gestionale: nessun dato è stato "
                                                 "salvato. Ripetere l'annullamento per completarlo."})
                << boxes.texts().join(';').toStdString();
            boxes.shown.clear();
        } else {
            exec("DELETE FROM lumo03 WHERE idLumo03=" + n);
        }
        annulla();
        inviati << scritture();

        EXPECT_EQ(boxes.texts(), QStringList{}) << boxes.texts().join(';').toStdString();
        EXPECT_EQ(inviati, QStringList{"TRBPGM.int DEL," + n});
        EXPECT_TRUE(annullatoNelGestionale(n));
        EXPECT_EQ(ordine(n.toInt()), "<none>");
        EXPECT_EQ(count("SELECT COUNT(*) FROM flussolumo03 WHERE stato='X' AND idLumo03=" + n), 0);
        EXPECT_FALSE(cancellazioniInviate(GenereCancellazione::AnnullamentoOrdine).inviata(n));
        EXPECT_TRUE(registrazioniSospese().vuoto());
        EXPECT_TRUE(published.isEmpty());
        EXPECT_TRUE(mail.sent.isEmpty());
        EXPECT_EQ(p->chiaveOrdine(), "");
        EXPECT_EQ(p->txtIDManualeLumo03->text(), "");
        EXPECT_EQ(altriOrdini(n), altriPrima);
        EXPECT_EQ(altriNelGestionale(n), gestionalePrima);
        boxes.shown.clear();
    }
}

// Order 10002 changed and booked while another program deleted its row:
// kept, entry 2004 (Luca Bianchi's 4 hours) untouched. Shown again, the
// order shows those hours as while its row was there; saved, its row is
// inserted and the hours are the same.
TEST_F(RigheAssentiOrdiniTest, AKeptOrderWhoseRowWentShowsTheHoursOfItsStoredEntries) {
    const auto mandati = [] {
        return value(
            "SELECT GROUP_CONCAT(CONCAT_WS('|', mandato, operatore, oreLavorate)) FROM mandato_lumo03 "
            "WHERE idLumo03=10002");
    };
    const auto ore = [this] {
        QStringList righe;
        for (int i = 0; i < p->lstConsuntivoLumo03->topLevelItemCount(); ++i)
            righe << p->lstConsuntivoLumo03->topLevelItem(i)->text(0) + "|" +
                         p->lstConsuntivoLumo03->topLevelItem(i)->text(1);
        return righe;
    };
    ASSERT_EQ(mandati(), "2004|LB|4.00");
    const QString ordine10001 = ordine(10001);
    const QString gestionale10001 = nelGestionale("10001");
    scegliProgetto(2401);
    mostra("10002");
    ASSERT_EQ(p->chiaveOrdine(), "L10002");
    EXPECT_EQ(ore(), QStringList{"Luca Bianchi|4"});
    p->txtDescrizioneLumo03->setPlainText("Import degli articoli");
    exec("DELETE FROM lumo03 WHERE idLumo03=10002");
    EXPECT_EQ(salva(), "NOT_COMPLETED");
    EXPECT_EQ(registrazioniSospese().nomi(), QStringList{"L'ordine 10002"});
    EXPECT_EQ(ordine(10002), "<none>");

    mostra("10002");
    EXPECT_EQ(p->chiaveOrdine(), "R10002");
    EXPECT_EQ(p->txtDescrizioneLumo03->toPlainText(), "Import degli articoli");
    EXPECT_EQ(ore(), QStringList{"Luca Bianchi|4"});
    EXPECT_EQ(mandati(), "2004|LB|4.00");

    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(ordine(10002), "2401|A|Import degli articoli|0");
    mostra("10002");
    EXPECT_EQ(ore(), QStringList{"Luca Bianchi|4"});
    EXPECT_EQ(mandati(), "2004|LB|4.00");
    EXPECT_EQ(ordine(10001), ordine10001);
    EXPECT_EQ(nelGestionale("10001"), gestionale10001);
}

} // namespace
