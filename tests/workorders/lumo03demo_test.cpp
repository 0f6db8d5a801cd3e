// The demo's round of a work order on the demo company and the simulator's
// demo seed: proposed, created, found, queued, closed and annulled.

#include "workorders/lumo03paneltest.h"

#include <QFile>
#include <QJsonDocument>

namespace {

// Panel fixture whose simulator also starts from the demo seed, so the back office holds the demo
// orders, counters and totals the tests below read.
class DemoTest : public Lumo03PanelTest {
  protected:
    void SetUp() override {
        Lumo03PanelTest::SetUp();
        QFile file(TestDatabase::sourceFile("tools/backoffice-sim/seeds/workorders.json"));
        // Without the seed file the test stops here instead of running against a back office with
        // no demo data.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject seed = QJsonDocument::fromJson(file.readAll()).object();
        ASSERT_FALSE(seed.isEmpty());
        // Each top-level key of the seed replaces the same key in the simulator's state; keys the
        // seed lacks stay as the base fixture left them.
        sim.updateState([&](QJsonObject& s) {
            for (auto it = seed.begin(); it != seed.end(); ++it)
                s.insert(it.key(), it.value());
        });
    }
    // Saves the panel's order with the Var function and returns the status as text; starting from
    // kStatusNonImpostato shows a status the save never set.
    QString salva() {
        salvalumo03::StatoElaborazione status = kStatusNonImpostato;
        p->executeAggiornaLumo03(FunzioneGestionale::Var, status);
        return testoStatus(status);
    }
};

TEST_F(DemoTest, TheSeedTellsTheDemoOrdersAsTheDatabaseHoldsThem) {
    scegliProgetto(2404);
    // For each demo order held by both stores, the seed's record must agree field by field with
    // the database row.
    for (const QString numero : {"10001", "10002", "10003", "10004", "10005", "10006"}) {
        SCOPED_TRACE(numero.toStdString());
        const QString rec =
            sim.state().value("lumo03").toObject().value(numero).toObject().value("record").toString();
        const QStringList f = rec.split('|');
        // The record has 25 pipe-separated fields: 20 is the project, 17 the state, 15 the
        // programmer, 1 the opening date, 8 the description and 23 the project's company.
        ASSERT_EQ(f.size(), 25);
        EXPECT_EQ(f[20], column("idProgetto", numero.toInt()));
        EXPECT_EQ(f[17], column("stato", numero.toInt()));
        EXPECT_EQ(f[15], column("programmatore", numero.toInt()));
        // The date is stored as yyyy-MM-dd and sent as ddMMyy, so 2024-03-05 must appear as
        // 050324.
        EXPECT_EQ(f[1],
                  QDate::fromString(column("dataApertura", numero.toInt()), "yyyy-MM-dd").toString("ddMMyy"));
        EXPECT_EQ(f[8], column("descrizione", numero.toInt()));
        EXPECT_EQ(f[23], value("SELECT ditta FROM progetti WHERE idProgetto=" + f[20]));
    }
    // The order the back office alone knows, on project 2401, and the
    // counter past it.
    const QString solo =
        sim.state().value("lumo03").toObject().value("10007").toObject().value("record").toString();
    EXPECT_EQ(solo.split('|').size(), 25);
    // 10007 has no database row, so only the back office knows it.
    EXPECT_EQ(column("idLumo03", 10007), "<none>");
    // The counter stands at 10007, so the next created order takes 10008, as checked further down.
    EXPECT_EQ(sim.state().value("contatori").toObject().value("odl").toInt(), 10007);
}

TEST_F(DemoTest, AnOrderIsProposedCreatedFoundQueuedClosedAndAnnulled) {
    // Proposed: known to the back office alone.
    scegliProgetto(2401);
    trova("10007");
    // A proposed order gets the R key, unlike the L key of an order read from the database.
    ASSERT_EQ(p->chiaveOrdine(), "R10007") << boxes.texts().join(";").toStdString();
    EXPECT_EQ(takeMessages(), QStringList{"Dati proposti da LUMO03."});
    EXPECT_EQ(p->txtDescrizioneLumo03->toPlainText(),
              "Inventario con i lettori di codici a barre: importazione delle letture nel magazzino");
    p->txtDataConsegnaLumo03->setText("150126");
    selectByText(p->cmbTesterLumo03, "Anna Verdi");
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_EQ(takeMessages(), QStringList{"CREATO LUMO03 10007"});

    // Created: a new order takes the next number.
    p->imgCmdLumo03[0]->click();
    p->txtDataConsegnaLumo03->setText("310126");
    p->txtClienteRichiedenteLumo03->setText("Dott. Carlo Neri");
    p->txtDescrizioneLumo03->setPlainText("Etichette per i pallet");
    selectByCode(p->cmbDocumentazioneLumo03, "T");
    selectByText(p->cmbTesterLumo03, "NO");
    selectByText(p->cmbRichiedenteLumo03, "Mario Rossi");
    selectByText(p->cmbProgrammatoreLumo03, "Anna Verdi");
    selectByCode(p->cmbModuloLumo03, "MG");
    selectByCode(p->cmbDestinazioniLumo03, "F");
    p->txtOreProgrammazionePrevisteLumo03->setText("6");
    p->txtOreDaFatturareLumo03->setText("6");
    // This command confirms and clears the panel, so the new order is saved with the next number.
    p->imgCmdLumo03[5]->click();
    EXPECT_EQ(takeMessages(), QStringList{"CREATO LUMO03 10008"});
    EXPECT_TRUE(p->txtIDManualeLumo03->text().isEmpty()); // "Conferma e pulisci maschera"

    // Found, then queued.
    scegliProgetto(2404);
    trova("10008");
    // Finding 10008 while 2404 is chosen switches the selector to the order's project, 2401.
    EXPECT_EQ(cmbProgetti->currentData().toInt(), 2401);
    ASSERT_EQ(p->chiaveOrdine(), "L10008");
    selectState(p->cmbAvanzamentoLumo03, "6");
    p->txtDataFineProgrammazioneLumo03->setText("230126");
    p->imgCmdLumo03[1]->click();
    EXPECT_TRUE(takeMessages().isEmpty());
    // A priority of 10000 marks the first place in the programmer's queue.
    EXPECT_EQ(column("CONCAT_WS('|', stato, prioritaOperatore)", 10008), "6|10000"); // the first of her queue

    // Closed, with its documentation.
    trova("10008");
    selectState(p->cmbAvanzamentoLumo03, "C");
    // Setting the text directly supplies the documentation that closing the order sends on.
    p->testoDocumentazioneODL = "Etichette: menu Magazzino > Pallet.";
    p->imgCmdLumo03[1]->click();
    EXPECT_TRUE(takeMessages().isEmpty());
    // The state date is the test clock's day, 14 December 2026.
    EXPECT_EQ(column("CONCAT_WS('|', stato, dataStato)", 10008), "C|2026-12-14");
    EXPECT_EQ(campoRicevuto("10008", "o-avanz"), "C");
    ASSERT_EQ(mail.sent.size(), 1);

    // Annulled.
    trova("10008");
    selectState(p->cmbAvanzamentoLumo03, "X");
    p->imgCmdLumo03[1]->click();
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(column("stato", 10008), "X");
    EXPECT_TRUE(sim.state().value("lumo03").toObject().value("10008").toObject().value("annullato").toBool());
    EXPECT_EQ(mail.sent.size(), 2);
    EXPECT_EQ(p->chiaveOrdine(), "");

    // History rows in insertion order record each state change: 2 at creation, 6 queued, C closed,
    // X annulled.
    RecordSet rs = conn().query("SELECT stato FROM flussolumo03 WHERE idLumo03=10008 ORDER BY id");
    QStringList storia;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        storia << rs.field(0).toString();
    EXPECT_EQ(storia, (QStringList{"2", "6", "C", "X"}));
}

} // namespace
