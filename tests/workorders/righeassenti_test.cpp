// An order's save or annulment whose database statement finds no row is
// never told as done: a save whose row another program deleted meanwhile is
// a failure after the booking, the order kept as one whose row is still to be
// inserted; an annulment of an order the database holds under another
// project, or not at all, is the database's failure after the back office
// annulled it, saying where the order is. The database refusing the next
// write too leaves the same road; the other orders are untouched in both
// stores.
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
// line; then annulled in both stores, with its history row. An order whose
// row is gone is not annulled in the database either, and says so.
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

    // 10002, its row gone.
    mostra("10002");
    ASSERT_EQ(p->chiaveOrdine(), "L10002");
    exec("DELETE FROM lumo03 WHERE idLumo03=10002");
    annulla();
    EXPECT_EQ(boxes.texts(),
              QStringList{fallito("L'ordine 10002 risulta inesistente nel database.", kGiaAnnullato)});
    EXPECT_EQ(scritture(), QStringList{"TRBPGM.int DEL,10002"});
    EXPECT_TRUE(annullatoNelGestionale("10002"));
    EXPECT_EQ(ordine(10002), "<none>");
    EXPECT_EQ(count("SELECT COUNT(*) FROM flussolumo03 WHERE idLumo03=10002 AND stato='X'"), 0);
    EXPECT_NE(ordine10002, "<none>");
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
