// Annulling orders, the command column, moving an order to another project
// and the time sheets of the hours list.

#include "forms/windowentries.h"
#include "support/dbfaults.h"
#include "workorders/lumo03paneltest.h"

#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

class CommandsTest : public Lumo03PanelTest {
  protected:
    QString annulla() {
        p->executeCancellaLumo03();
        return column("CONCAT_WS('|', stato, IFNULL(dataStato,'-'))", 10001);
    }
    QStringList storia(int ordine) {
        RecordSet rs = conn().query(QStringLiteral("SELECT CONCAT_WS('|', stato, dataStato, operatore) FROM "
                                                   "flussolumo03 WHERE idLumo03=%1 ORDER BY id")
                                        .arg(ordine));
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.field(0).toString();
        return out;
    }
    bool annullataNelGestionale(const QString& numero) {
        return sim.state().value("lumo03").toObject().value(numero).toObject().value("annullato").toBool();
    }
    void seedOrdine(const QString& numero) {
        sim.updateState([&](QJsonObject& s) {
            QJsonObject orders = s.value("lumo03").toObject();
            orders.insert(numero, QJsonObject{{"ditta", "123"}, {"campi", QJsonObject{{"o-num", numero}}}});
            s.insert("lumo03", orders);
        });
    }
};

TEST_F(CommandsTest, AnnullingGoesToTheBackOfficeFirst) {
    seedOrdine("10001");
    scegliProgetto(2401);
    trova("10001");
    selectState(p->cmbAvanzamentoLumo03, "X");
    ASSERT_EQ(p->txtDataChiusuraLumo03->text(), "141226");
    p->txtDataChiusuraLumo03->setText("151226");
    sim.clearJournal();
    // "Conferma Ordine e continua" with the state "X" annuls.
    p->imgCmdLumo03[1]->click();

    EXPECT_EQ(runs(), QStringList{"TRBPGM.int DEL,10001"});
    EXPECT_TRUE(annullataNelGestionale("10001"));
    EXPECT_EQ(column("CONCAT_WS('|', stato, dataStato)", 10001), "X|2026-12-15");
    EXPECT_EQ(storia(10001).last(), "X|2026-12-15 10:30:00|LB");
    EXPECT_EQ(published, (QList<QStringList>{{"nonAprire", "10001", "2024", "", ""}}));
    ASSERT_EQ(mail.sent.size(), 1);
    EXPECT_TRUE(mail.sent[0].message.subject.contains("Annullamento ODL N° 10001"));
    // Left as for a new order.
    EXPECT_EQ(p->chiaveOrdine(), "");
    EXPECT_TRUE(p->txtIDManualeLumo03->text().isEmpty());
    EXPECT_TRUE(p->txtDescrizioneLumo03->toPlainText().isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// An order whose programmer the list no longer offers (a user no longer
// active) is annulled under its stored programmer, as it is saved.
TEST_F(CommandsTest, AnOrderWhoseProgrammerIsNoLongerOfferedIsAnnulled) {
    conn().execute("UPDATE nomiutenti SET utenteNonAttivo='X' WHERE codice_utente='LB'");
    loadUtentiSessione();
    loadComboOperatori(p->cmbProgrammatoreLumo03, gProgrammatori);
    seedOrdine("10001");
    scegliProgetto(2401);
    trova("10001");
    ASSERT_EQ(p->cmbProgrammatoreLumo03->currentText(), "LB");
    selectState(p->cmbAvanzamentoLumo03, "X");
    p->txtDataChiusuraLumo03->setText("151226");
    sim.clearJournal();
    p->imgCmdLumo03[1]->click();

    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(runs(), QStringList{"TRBPGM.int DEL,10001"});
    EXPECT_TRUE(annullataNelGestionale("10001"));
    EXPECT_EQ(column("CONCAT_WS('|', stato, dataStato)", 10001), "X|2026-12-15");
    EXPECT_EQ(storia(10001).last(), "X|2026-12-15 10:30:00|LB");
}

// The annulment acts on the order as stored: boxes changed after the order
// was read (its programmer, opening date, description, hours) are neither
// written nor taken by what follows it (the history row names the stored
// programmer, the page the stored opening year); no other order, and no
// project's totals, are touched in either store.
TEST_F(CommandsTest, AnAnnulmentActsOnTheOrderAsStoredNotOnBoxesChangedAfterTheRead) {
    seedOrdine("10001");
    seedOrdine("10002");
    const auto riga = [this] {
        return column("CONCAT_WS('|', idProgetto, programmatore, dataApertura, descrizione, "
                      "oreProgrammazionePreviste, importo, note)",
                      10001);
    };
    const auto altri = [] {
        return value("SELECT GROUP_CONCAT(CONCAT_WS('|', idProgetto, idLumo03, stato, IFNULL(dataStato,'-'), "
                     "programmatore) ORDER BY idLumo03 SEPARATOR ';') FROM lumo03 WHERE idLumo03<>10001") +
               "/" +
               value("SELECT GROUP_CONCAT(CONCAT_WS('|', idLumo03, stato, dataStato, operatore) ORDER BY id "
                     "SEPARATOR ';') FROM flussolumo03 WHERE idLumo03<>10001");
    };
    // The back office's state without the annulment's mark of 10001.
    const auto gestionale = [this] {
        QJsonObject s = sim.state();
        QJsonObject ordini = s.value("lumo03").toObject();
        QJsonObject o = ordini.value("10001").toObject();
        o.remove("annullato");
        ordini.insert("10001", o);
        s.insert("lumo03", ordini);
        return s;
    };
    scegliProgetto(2401);
    trova("10001");
    const QString rigaPrima = riga();
    const QString altriPrima = altri();
    const QStringList storiaPrima = storia(10001);
    const QJsonObject gestionalePrima = gestionale();

    selectByText(p->cmbProgrammatoreLumo03, "Anna Verdi");
    p->txtDataAperturaLumo03->setText("040325");
    p->txtDescrizioneLumo03->setPlainText("Altra descrizione");
    p->txtOreProgrammazionePrevisteLumo03->setText("99");
    selectState(p->cmbAvanzamentoLumo03, "X");
    p->txtDataChiusuraLumo03->setText("151226");
    sim.clearJournal();
    p->imgCmdLumo03[1]->click();

    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(runs(), QStringList{"TRBPGM.int DEL,10001"});
    EXPECT_TRUE(annullataNelGestionale("10001"));
    EXPECT_EQ(gestionale(), gestionalePrima);
    EXPECT_EQ(column("CONCAT_WS('|', stato, dataStato)", 10001), "X|2026-12-15");
    EXPECT_EQ(riga(), rigaPrima);
    EXPECT_EQ(storia(10001), storiaPrima + QStringList{"X|2026-12-15 10:30:00|LB"});
    EXPECT_EQ(published, (QList<QStringList>{{"nonAprire", "10001", "2024", "", ""}}));
    EXPECT_EQ(mail.sent.size(), 1);
    EXPECT_EQ(altri(), altriPrima);
}

TEST_F(CommandsTest, AnAnnulmentTheBackOfficeRefusesChangesNothing) {
    scegliProgetto(2401);
    trova("10001"); // unknown to the back office
    p->txtDataChiusuraLumo03->setText("151226");
    EXPECT_EQ(annulla(), "6|2024-03-05");
    expectErrorBoxes({"Errore Cobol ERRODL 10001 NON PRESENTE", "LUMO03 NON ANNULLATO"});
    EXPECT_EQ(storia(10001).size(), 2);
    EXPECT_TRUE(published.isEmpty());
    EXPECT_TRUE(mail.sent.isEmpty());
    EXPECT_EQ(p->chiaveOrdine(), "L10001");

    // A closing date that is no date stops before the back office.
    boxes.shown.clear();
    sim.clearJournal();
    p->txtDataChiusuraLumo03->setText("311326");
    EXPECT_EQ(annulla(), "6|2024-03-05");
    expectMessages(boxes, {"Data Chiusura non valida."}, "ATTENZIONE", MsgIcon::Information);
    EXPECT_TRUE(runs().isEmpty());

    // The server cannot be reached: said.
    boxes.shown.clear();
    p->txtDataChiusuraLumo03->clear();
    takeServerDown();
    EXPECT_EQ(annulla(), "6|2024-03-05");
    expectErrorBoxes({"Errore Connessione SOCKET", "LUMO03 NON ANNULLATO"});
    // The empty date took today.
    EXPECT_EQ(p->txtDataChiusuraLumo03->text(), "141226");
}

TEST_F(CommandsTest, OnlyAStoredOrCountedOrderIsAnnulled) {
    scegliProgetto(2401);
    p->executeCancellaLumo03(); // a new order
    p->txtIDManualeLumo03->setText("10001");
    p->executeCancellaLumo03(); // a number without its key
    EXPECT_TRUE(runs().isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
    // A stored order without a programmer: nothing reaches the back office.
    trova("10002");
    sim.clearJournal();
    p->cmbProgrammatoreLumo03->setCurrentIndex(-1);
    p->executeCancellaLumo03();
    expectMessages(boxes, {"91 - Operatore dell'ordine non specificato"}, "VELMARO", MsgIcon::Critical);
    EXPECT_TRUE(runs().isEmpty());
}

TEST_F(CommandsTest, ADatabaseFailureAfterTheBackOfficeAnnulledSaysSo) {
    seedOrdine("10001");
    scegliProgetto(2401);
    trova("10001");
    DtVelmaroEnv::instance().LumoConn.close();
    p->executeCancellaLumo03();
    TestDatabase::connect(databaseName());

    EXPECT_TRUE(annullataNelGestionale("10001"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.contains(" - "));
    EXPECT_TRUE(boxes.last().text.endsWith(
        "\r\nL'ordine è già stato annullato nel gestionale: il database non è stato modificato. "
        "Ripetere l'annullamento per completarlo."));
    EXPECT_EQ(boxes.last().title, "VELMARO");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_EQ(column("stato", 10001), "6");
    EXPECT_EQ(storia(10001).size(), 2);
    EXPECT_TRUE(published.isEmpty());
    EXPECT_TRUE(mail.sent.isEmpty());
    EXPECT_EQ(p->chiaveOrdine(), "L10001");
}

// An annulment the back office took and the database did not is finished
// before the order is saved again: saved in another state, the database
// would keep active an order the back office holds annulled. Also with a
// second order annulled the same way, and with the database refusing the
// first retry.
TEST_F(CommandsTest, AnOrderTheBackOfficeAnnulledIsNotSavedActiveUntilTheAnnulmentIsFinished) {
    const QString rifiuto = QStringLiteral(
        " è già stato annullato nel gestionale: nessun dato è stato salvato. Ripetere l'annullamento per "
        "completarlo.");
    const auto annullataAMeta = [this](const QString& numero) {
        seedOrdine(numero);
        trova(numero);
        DtVelmaroEnv::instance().LumoConn.close();
        p->executeCancellaLumo03();
        TestDatabase::connect(databaseName());
        EXPECT_TRUE(annullataNelGestionale(numero));
    };
    scegliProgetto(2401);
    annullataAMeta("10001");
    annullataAMeta("10002");
    const QString stato10002 = column("stato", 10002);

    for (const char* numero : {"10001", "10002"}) {
        SCOPED_TRACE(numero);
        trova(numero);
        const QString prima = column("stato", QString(numero).toInt());
        p->txtDescrizioneLumo03->setPlainText("Descrizione cambiata");
        boxes.shown.clear();
        sim.clearJournal();
        EXPECT_EQ(salva(), "NOT_COMPLETED");
        expectMessages(boxes, {QStringLiteral("L'ordine ") + numero + rifiuto}, "ATTENZIONE",
                       MsgIcon::Information);
        EXPECT_TRUE(runs().isEmpty()) << runs().join('\n').toStdString();
        EXPECT_EQ(column("stato", QString(numero).toInt()), prima);
        EXPECT_NE(column("descrizione", QString(numero).toInt()), "Descrizione cambiata");
        EXPECT_TRUE(annullataNelGestionale(numero));
    }

    // The annulment repeated with the database refusing again is still
    // unfinished; repeated once more it finishes, and 10002 is still refused.
    trova("10001");
    DtVelmaroEnv::instance().LumoConn.close();
    p->executeCancellaLumo03();
    TestDatabase::connect(databaseName());
    EXPECT_NE(column("stato", 10001), "X");
    trova("10001");
    boxes.shown.clear();
    p->executeCancellaLumo03();
    EXPECT_EQ(column("stato", 10001), "X");
    trova("10002");
    boxes.shown.clear();
    EXPECT_EQ(salva(), "NOT_COMPLETED");
    expectMessages(boxes, {QStringLiteral("L'ordine 10002") + rifiuto}, "ATTENZIONE", MsgIcon::Information);
    EXPECT_EQ(column("stato", 10002), stato10002);
}

// Each store refusing in turn: the message says which, and annulling again
// from the panel finishes it, also with a back office that no longer knows
// an order once annulled.
TEST_F(CommandsTest, AnAnnulmentEitherStoreRefusedIsFinishedByTheRetry) {
    sim.addHandler("TRBPGM.int", "DEL", [](bosim::RunContext& c) -> QStringList {
        QJsonObject ordini = c.state().value("lumo03").toObject();
        const QString n = QString::number(c.arguments().value(0).toInt());
        QJsonObject ordine = ordini.value(n).toObject();
        if (!ordini.contains(n) || ordine.value("annullato").toBool())
            return {"ERRODL " + c.arguments().value(0) + " NON PRESENTE"};
        ordine.insert("annullato", true);
        ordini.insert(n, ordine);
        c.state().insert("lumo03", ordini);
        return {"DEL OK"};
    });
    const QString giaAnnullato = "\r\nL'ordine è già stato annullato nel gestionale: il database non è stato "
                                 "modificato. Ripetere l'annullamento per completarlo.";
    struct Caso {
        const char* nome;
        std::function<std::shared_ptr<void>()> guasto;
        QStringList messaggi; // the back office's boxes; empty: one box ending in giaAnnullato
        bool nelGestionale;
    };
    const std::vector<Caso> casi = {
        {"the back office refuses",
         [this] {
             sim.scriptReply({"ERR12 ORDINE BLOCCATO"});
             return std::shared_ptr<void>();
         },
         {"Errore Cobol ERR12 ORDINE BLOCCATO", "LUMO03 NON ANNULLATO"},
         false},
        {"the database refuses the state",
         [] { return std::make_shared<WriteRefusal>(conn(), "lumo03", "UPDATE"); },
         {},
         true},
        {"the database refuses the history row",
         [] { return std::make_shared<WriteRefusal>(conn(), "flussolumo03", "INSERT"); },
         {},
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        conn().execute("UPDATE lumo03 SET stato='6', dataStato='2024-03-05' WHERE idLumo03=10001");
        conn().execute("DELETE FROM flussolumo03 WHERE idLumo03=10001 AND stato='X'");
        seedOrdine("10001");
        published.clear();
        mail.sent.clear();
        scegliProgetto(2401);
        trova("10001");
        p->txtDataChiusuraLumo03->setText("151226");
        boxes.shown.clear();
        {
            const std::shared_ptr<void> guasto = c.guasto();
            EXPECT_EQ(annulla(), "6|2024-03-05");
        }
        if (!c.messaggi.isEmpty()) {
            expectErrorBoxes(c.messaggi);
        } else {
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_TRUE(boxes.last().text.endsWith(giaAnnullato)) << boxes.last().text.toStdString();
        }
        EXPECT_EQ(annullataNelGestionale("10001"), c.nelGestionale);
        EXPECT_EQ(storia(10001).size(), 2);
        EXPECT_EQ(p->chiaveOrdine(), "L10001");

        // The retry from the same panel.
        boxes.shown.clear();
        p->executeCancellaLumo03();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(";").toStdString();
        EXPECT_EQ(column("CONCAT_WS('|', stato, dataStato)", 10001), "X|2026-12-15");
        EXPECT_EQ(storia(10001).size(), 3);
        EXPECT_TRUE(annullataNelGestionale("10001"));
        EXPECT_EQ(published.size(), 1);
        EXPECT_EQ(mail.sent.size(), 1);
        EXPECT_EQ(p->chiaveOrdine(), "");
    }
}

TEST_F(CommandsTest, TheCommandColumn) {
    scegliProgetto(2401);
    trova("10005");
    p->txtNoteLumo03->setPlainText("  Nota  ");
    // "  Ordine   on line ": the stored order's page, opened.
    p->imgCmdLumo03[2]->click();
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(published[0],
              (QStringList{"apri", "10005", "2024", "Nota",
                           "Stampa etichette colli\r\nMenu: Magazzino > Spedizioni > Etichette.\r\n"
                           "L'etichetta riporta il numero d'ordine e il peso."}));
    // "Pulisci Maschera".
    p->imgCmdLumo03[0]->click();
    EXPECT_EQ(p->chiaveOrdine(), "");
    EXPECT_TRUE(p->txtIDManualeLumo03->text().isEmpty());
    // A new order is not published.
    p->imgCmdLumo03[2]->click();
    EXPECT_EQ(published.size(), 1);
    // "Conferma Ordine e continua" on an empty panel: the checks speak.
    p->imgCmdLumo03[1]->click();
    EXPECT_EQ(takeMessages(), QStringList{"Specificare il referente per il LUMO03."});
}

TEST_F(CommandsTest, ANewProgrammerTimeSheetFromThePanel) {
    QTemporaryDir documenti;
    gPathDocumentazione = documenti.path();
    p->neighbours.cartellaOrdine = [&](const QString& anno, const QString& numero) {
        return documenti.path() + "/" + anno + "/" + numero;
    };
    p->neighbours.annotazioniDelFile = [](const QString& path, bool) {
        return "Ultima annotazione da " + path;
    };
    sim.updateState([](QJsonObject& s) { s.insert("oreLavorateOdl", QJsonObject{{"10001", "11.00"}}); });
    scegliProgetto(2401);
    trova("10001");
    p->cmbProgrammatoreLumo03->setCurrentIndex(-1);
    p->imgCmdLumo03[4]->click();
    // No folder yet: the order is rendered first; no programmer: said.
    EXPECT_EQ(renders, 1);
    expectMessages(boxes, {"Specificare l'operatore del mandato"}, "VELMARO", MsgIcon::Information);
    EXPECT_TRUE(launcher.opened.isEmpty());

    ASSERT_TRUE(QDir().mkpath(documenti.path() + "/2024/10001"));
    selectByText(p->cmbProgrammatoreLumo03, "Anna Verdi");
    p->imgCmdLumo03[4]->click();
    EXPECT_EQ(renders, 1);
    ASSERT_EQ(launcher.entries(), QStringList{"frmMandatoLumo03.executeInserimentoMandatoExt"});
    EXPECT_EQ(launcher.opened[0].arguments, (QVariantList{"10001", "AV"}));
    EXPECT_EQ(p->txtNoteLumo03->toPlainText(),
              "Ultima annotazione da " + documenti.path() + "/2024/10001/10001.annotazioni.txt");
    EXPECT_EQ(p->txtOreLavorate->text(), "11.00");
}

TEST_F(CommandsTest, AnEntryOfTheHoursListOpensForChanging) {
    scegliProgetto(2401);
    trova("10001");
    ASSERT_EQ(p->lstConsuntivoLumo03->topLevelItemCount(), 1);
    // Nothing selected: nothing opens.
    p->lstConsuntivoLumo03_DblClick();
    EXPECT_TRUE(launcher.opened.isEmpty());

    p->lstConsuntivoLumo03->topLevelItem(0)->setSelected(true);
    p->lstConsuntivoLumo03_DblClick(); // the picker answers nothing
    EXPECT_EQ(launcher.entries(), QStringList{"frmMandatiAttivitaOperatore.getMandatoProgrammatore"});
    EXPECT_EQ(launcher.opened[0].arguments, (QVariantList{"LB", "10001"}));

    launcher.results["frmMandatiAttivitaOperatore.getMandatoProgrammatore"] = {true, "2002"};
    // The entry is changed meanwhile: the order shows its new hours.
    launcher.results["frmMandatoLumo03.executeModificaMandatoExt"] = {};
    conn().execute("UPDATE mandato_lumo03 SET oreLavorate=4.25 WHERE mandato=2002");
    p->lstConsuntivoLumo03->topLevelItem(0)->setSelected(true);
    p->lstConsuntivoLumo03_DblClick();
    ASSERT_EQ(launcher.opened.size(), 3);
    EXPECT_EQ(launcher.opened[2].entry, "frmMandatoLumo03.executeModificaMandatoExt");
    EXPECT_EQ(launcher.opened[2].arguments, (QVariantList{"LB", "2002"}));
    EXPECT_EQ(p->lstConsuntivoLumo03->topLevelItem(0)->text(1), "10,75");
}

TEST_F(CommandsTest, AnOrderMovesToAnotherProject) {
    scegliProgetto(2401);
    trova("10002");
    p->txtNoteLumo03->setPlainText("Nota spostata");
    launcher.results["frmCercaProgetti.getProgettoSelezionato"] = {true, "2404"};
    sim.clearJournal();
    p->imgChangeProjectLumo03->click();

    EXPECT_EQ(column("CONCAT_WS('|', idProgetto, note, descrizione)", 10002),
              "2404|Nota spostata|Import degli articoli dal vecchio archivio");
    EXPECT_EQ(runs(),
              (QStringList{"TRBPGM.int VAR,600,/usr/tmp/lumo03_2404_10002.txt",
                           "TRBPGM.int FORF,600,/usr/tmp/lumo03_forf_2404.txt",
                           "TRBPGM.int FORF,600,/usr/tmp/lumo03_forf_2401.txt", "TRBPGM.int ORELAV,10002"}));
    // The old project's totals no longer hold the order.
    EXPECT_EQ(
        sim.state().value("forfaitLumo03").toObject().value("2401").toObject().value("oreprogr").toString(),
        "22,00");
    EXPECT_EQ(cmbProgetti->currentData().toInt(), 2404);
    EXPECT_EQ(txtIdprogetto->text(), "2404");
    EXPECT_EQ(p->chiaveOrdine(), "L10002");

    // A search left without a choice moves nothing.
    launcher.results.clear();
    sim.clearJournal();
    p->imgChangeProjectLumo03->click();
    EXPECT_TRUE(runs().isEmpty());
}

// An order moved after its boxes changed: it is saved with them under the
// new project, whose totals the back office gets as the database holds them
// after the save; the old project's go without the order. No other project's
// totals, and no other order, change in either store.
TEST_F(CommandsTest, AMovedOrdersTotalsGoAsStoredToBothProjects) {
    seedOrdine("10002");
    const auto forfait = [this](const QString& progetto) {
        return sim.state()
            .value("forfaitLumo03")
            .toObject()
            .value(progetto)
            .toObject()
            .value("oreprogr")
            .toString();
    };
    const auto altriForfait = [this] {
        QJsonObject t = sim.state().value("forfaitLumo03").toObject();
        t.remove("2401");
        t.remove("2404");
        return t;
    };
    const auto altri = [] {
        return value(
            "SELECT GROUP_CONCAT(CONCAT_WS('|', idProgetto, idLumo03, stato, oreProgrammazionePreviste, "
            "IFNULL(note,'-')) ORDER BY idLumo03 SEPARATOR ';') FROM lumo03 WHERE idLumo03<>10002");
    };
    const auto altriNelGestionale = [this] {
        QJsonObject ordini = sim.state().value("lumo03").toObject();
        ordini.remove("10002");
        return ordini;
    };
    scegliProgetto(2401);
    trova("10002");
    const QString altriPrima = altri();
    const QJsonObject altriForfaitPrima = altriForfait();
    const QJsonObject gestionalePrima = altriNelGestionale();
    p->txtOreProgrammazionePrevisteLumo03->setText("5");
    launcher.results["frmCercaProgetti.getProgettoSelezionato"] = {true, "2404"};
    sim.clearJournal();
    p->imgChangeProjectLumo03->click();

    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(column("CONCAT_WS('|', idProgetto, oreProgrammazionePreviste)", 10002), "2404|5.00");
    EXPECT_EQ(campoRicevuto("10002", "o-prev-prog") + "|" + campoRicevuto("10002", "o-progetto"),
              "0005|2404");
    // 2404: 20 + 6 + 4 of its orders, 5 of the moved one; 2401: 12 + 10.
    EXPECT_EQ(forfait("2404"), "35,00");
    EXPECT_EQ(forfait("2401"), "22,00");
    EXPECT_EQ(altriForfait(), altriForfaitPrima);
    EXPECT_EQ(altri(), altriPrima);
    EXPECT_EQ(altriNelGestionale(), gestionalePrima);
}

// Every command shows a failure that is no read (a window it opens that
// fails, the order's render): none ends in the log alone.
TEST_F(CommandsTest, EveryCommandShowsAFailureThatIsNoRead) {
    QTemporaryDir documenti;
    bool cartella = true; // whether the order has its folder
    p->neighbours.cartellaOrdine = [&](const QString& anno, const QString& numero) {
        return cartella ? documenti.path() : documenti.path() + "/" + anno + "/" + numero;
    };
    const QString guasta = QStringLiteral("-1 - finestra guasta");
    const struct {
        const char* nome;
        QString finestra; // the window entry that fails
        std::function<void()> comando;
    } casi[] = {
        {"Crea Nuovo Mandato", kEntryInserimentoMandatoLumo03, [&] { p->imgCmdLumo03[4]->click(); }},
        {"Crea Nuovo Mandato, the order rendered first",
         {},
         [&] {
             cartella = false;
             p->neighbours.renderOrderIntoFolder = []() -> bool {
                 throw std::runtime_error("finestra guasta");
             };
             p->imgCmdLumo03[4]->click();
         }},
        {"an entry of the hours list", kEntryMandatoProgrammatore,
         [&] {
             QTreeWidgetItem* riga = p->lstConsuntivoLumo03->topLevelItem(0);
             riga->setSelected(true);
             emit p->lstConsuntivoLumo03->itemDoubleClicked(riga, 0);
         }},
        {"an entry of the hours list, its sheet", kEntryModificaMandatoLumo03,
         [&] {
             launcher.results[kEntryMandatoProgrammatore] = {true, "2002"};
             QTreeWidgetItem* riga = p->lstConsuntivoLumo03->topLevelItem(0);
             riga->setSelected(true);
             emit p->lstConsuntivoLumo03->itemDoubleClicked(riga, 0);
         }},
        {"Documentazione", kEntryText, [&] { p->imgDocumentazione->click(); }},
        {"Prerequisiti", kEntryPrerequisiti, [&] { p->imgPrerequisitiLumo03->click(); }},
        {"Istruzioni per la spedizione", kEntryIstruzioniSpedizione,
         [&] { p->imgIstruzioniSpedizioneLumo03->click(); }},
    };
    const auto render = p->neighbours.renderOrderIntoFolder;
    scegliProgetto(2401);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        trova("10001");
        ASSERT_EQ(p->chiaveOrdine(), "L10001");
        ASSERT_EQ(p->lstConsuntivoLumo03->topLevelItemCount(), 1);
        boxes.shown.clear();
        if (!c.finestra.isEmpty())
            launcher.failures.insert(c.finestra, QStringLiteral("finestra guasta"));
        EXPECT_NO_THROW(c.comando());
        launcher.failures.clear();
        launcher.results.clear();
        cartella = true;
        p->neighbours.renderOrderIntoFolder = render;
        EXPECT_EQ(boxes.texts(), QStringList{guasta}) << boxes.texts().join('\n').toStdString();
    }
}

} // namespace
