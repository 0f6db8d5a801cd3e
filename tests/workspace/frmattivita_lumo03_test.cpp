// The work-order panel in the workspace, on the demo data and the
// simulator's demo seed.

#include "lists/combos.h"
#include "support/dbfaults.h"
#include "support/roundtrip.h"
#include "workorders/lumo03panel.h"
#include "workspace/workspacetest.h"

#include <QFile>
#include <QJsonDocument>

namespace {

class WorkOrdersInWorkspaceTest : public WorkspaceTest {
  protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        QFile file(TestDatabase::sourceFile("tools/backoffice-sim/seeds/workorders.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject seed = QJsonDocument::fromJson(file.readAll()).object();
        ASSERT_FALSE(seed.isEmpty());
        // As the simulator takes seeds: objects key by key.
        sim.updateState([&](QJsonObject& s) {
            for (auto it = seed.begin(); it != seed.end(); ++it) {
                QJsonObject merged = s.value(it.key()).toObject();
                if (it.value().isObject()) {
                    const QJsonObject add = it.value().toObject();
                    for (auto a = add.begin(); a != add.end(); ++a)
                        merged.insert(a.key(), a.value());
                    s.insert(it.key(), merged);
                } else {
                    s.insert(it.key(), it.value());
                }
            }
            QJsonObject flags = s.value("destinazioniDitte").toObject();
            flags.insert("123", "F");
            s.insert("destinazioniDitte", flags);
        });
    }

    // Types the number into the order box and leaves it, as the user finds an order.
    void trova(const QString& numero) {
        Lumo03Panel* p = w.panelLumo03;
        p->txtIDManualeLumo03->setFocus();
        p->txtIDManualeLumo03->selectAll();
        typeText(p->txtIDManualeLumo03, numero);
        p->txtDataConsegnaLumo03->setFocus();
    }
    // A new order in the panel, filled as the user does.
    void nuovoOrdine() {
        Lumo03Panel* p = w.panelLumo03;
        p->imgCmdLumo03[0]->click();
        typeText(p->txtDataConsegnaLumo03, "310126");
        typeText(p->txtClienteRichiedenteLumo03, "Dott. Carlo Neri");
        p->txtDescrizioneLumo03->setPlainText("Etichette per i pallet");
        selectByCode(w.cmbDocumentazioneLumo03, "T");
        selectByText(w.cmbTesterLumo03, "NO");
        selectByText(w.cmbRichiedenteLumo03, "Mario Rossi");
        selectByText(w.cmbProgrammatoreLumo03, "Anna Verdi");
        selectByCode(w.cmbModuloLumo03, "MG");
        selectByCode(w.cmbDestinazioniLumo03, "S");
        typeText(p->txtOreProgrammazionePrevisteLumo03, "6");
    }
    void stato(const QString& codice) {
        w.cmbAvanzamentoLumo03->setCurrentIndex(getIndiceAvanzamentoLumo03(gAvanzamentiLumo03, codice));
    }
    static void selectByCode(QComboBox* combo, const QString& code) {
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).startsWith(code + QLatin1Char(' '))) {
                combo->setCurrentIndex(i);
                return;
            }
        ADD_FAILURE() << code.toStdString();
    }
    static QString column(const QString& name, int ordine) {
        return value(QStringLiteral("SELECT %1 FROM lumo03 WHERE idLumo03=%2").arg(name).arg(ordine));
    }

    RecordingMail mail;
};

TEST_F(WorkOrdersInWorkspaceTest, TheWorkspaceProposesCreatesFindsQueuesClosesAndAnnulsAnOrder) {
    withWorkspace([&] {
        Lumo03Panel* p = w.panelLumo03;
        ASSERT_NE(p, nullptr);
        scegliProgetto(2401);
        tab(2);
        ASSERT_TRUE(p->txtDataAperturaLumo03->isEnabled());

        // Proposed by the back office.
        trova("10007");
        EXPECT_EQ(controlTag(w.txtIDManualeLumo03), "R10007");
        EXPECT_EQ(takeMessages(), (QStringList{"Dati proposti da LUMO03."}));
        EXPECT_EQ(p->cmbDestinazioniLumo03->currentText(), "F =Fatturazione");
        typeText(p->txtDataConsegnaLumo03, "150126");
        selectByText(w.cmbTesterLumo03, "Anna Verdi");
        p->imgCmdLumo03[1]->click();
        EXPECT_EQ(takeMessages(), (QStringList{"CREATO LUMO03 10007"}));

        // A new order takes the back office's next number.
        nuovoOrdine();
        p->imgCmdLumo03[1]->click();
        EXPECT_EQ(takeMessages(), (QStringList{"CREATO LUMO03 10008"}));

        // Found from another project, then queued, closed and annulled.
        scegliProgetto(2404);
        trova("10008");
        EXPECT_EQ(w.txtIdprogetto->text(), "2401");
        EXPECT_EQ(controlTag(w.txtIDManualeLumo03), "L10008");
        stato("6");
        typeText(p->txtDataFineProgrammazioneLumo03, "230126");
        p->imgCmdLumo03[1]->click();
        EXPECT_EQ(column("CONCAT_WS('|', stato, prioritaOperatore)", 10008), "6|10000");

        trova("10008");
        stato("C");
        EXPECT_EQ(p->txtDataChiusuraLumo03->text(), "141226");
        p->testoDocumentazioneODL = "Menu Magazzino > Pallet";
        p->imgCmdLumo03[1]->click();
        EXPECT_EQ(column("stato", 10008), "C");

        trova("10008");
        stato("X");
        p->imgCmdLumo03[1]->click();
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(controlTag(w.txtIDManualeLumo03), "");
    });
    EXPECT_EQ(column("CONCAT_WS('|', idProgetto, stato, dataStato)", 10008), "2401|X|2026-12-14");
    EXPECT_EQ(column("CONCAT_WS('|', idProgetto, stato, programmatore)", 10007), "2401|2|LB");
    EXPECT_TRUE(sim.state().value("lumo03").toObject().value("10008").toObject().value("annullato").toBool());
    EXPECT_EQ(value("SELECT documentazione FROM documentazionelumo03 WHERE idlumo03=10008"),
              "Menu Magazzino > Pallet");
    EXPECT_EQ(mail.sent.size(), 2);
    EXPECT_EQ(runs().filter("ULT,").size(), 1);
}

// A new order the back office took and the database did not: the workspace
// asks before it leaves the order panel with it, by Esci or by another
// project chosen, and No keeps both as they were.
TEST_F(WorkOrdersInWorkspaceTest, TheWorkspaceAsksBeforeLeavingAnOrderTheDatabaseDidNotTake) {
    const QString domanda =
        QStringLiteral("L'ordine 10008 è nel gestionale ma non nel database.\r\n"
                       "Per completarlo, digitare 10008 in \"N° Ordine\" degli ordini di "
                       "lavoro e salvare.\r\nLasciare comunque la registrazione in sospeso?");
    withWorkspace([&] {
        Lumo03Panel* p = w.panelLumo03;
        scegliProgetto(2401);
        tab(2);
        nuovoOrdine();
        {
            RowsHeld held(conn(), databaseName(), "lumo03");
            p->imgCmdLumo03[1]->click();
        }
        const QStringList salvataggio = takeMessages();
        ASSERT_EQ(salvataggio.size(), 1);
        EXPECT_TRUE(salvataggio.first().contains("L'ordine 10008 è già stato inviato al gestionale"))
            << salvataggio.first().toStdString();
        EXPECT_EQ(p->txtIDManualeLumo03->text(), "10008");

        boxes.answers.enqueue(MsgAnswer::No);
        w.imgEsci->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(takeMessages(), QStringList{domanda});

        boxes.answers.enqueue(MsgAnswer::No);
        scegliProgetto(2404);
        EXPECT_EQ(takeMessages(), QStringList{domanda});
        EXPECT_EQ(w.txtIdprogetto->text(), "2401");
        EXPECT_EQ(p->txtIDManualeLumo03->text(), "10008");
        EXPECT_EQ(controlTag(w.txtIDManualeLumo03), "R10008");
        EXPECT_EQ(p->txtDescrizioneLumo03->toPlainText(), "Etichette per i pallet");
        // The fixture's Esci is answered yes: the order stays kept.
        boxes.answers.enqueue(MsgAnswer::Yes);
    });
    EXPECT_EQ(boxes.texts(), QStringList{domanda});
    EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::Ordine, "10008"));
    EXPECT_EQ(column("COUNT(*)", 10008), "0");
}

} // namespace

namespace {

// A stored order shown and saved without a change keeps its row; 10003 is
// billed to "C" on project 2404, of type S, which no longer offers it.
TEST_F(WorkOrdersInWorkspaceTest, AStoredOrderSavedWithoutAChangeKeepsItsRow) {
    struct Ordine {
        int numero;
        const char* destinazione; // the list's text shown
    };
    const Ordine ordini[] = {{10003, "C"}, {10001, "F =Fatturazione"}};
    for (const Ordine& o : ordini) {
        SCOPED_TRACE(o.numero);
        const QString sql = QStringLiteral("SELECT * FROM lumo03 WHERE idLumo03=%1").arg(o.numero);
        const auto prima = rigaPerColonna(sql);
        withWorkspace([&] {
            scegliProgetto(2401);
            tab(2);
            trova(QString::number(o.numero));
            EXPECT_EQ(w.panelLumo03->cmbDestinazioniLumo03->currentText(), QString::fromUtf8(o.destinazione));
            w.panelLumo03->imgCmdLumo03[1]->click();
            EXPECT_EQ(takeMessages(), QStringList{});
        });
        // The rules give these on every save: the dates the order's state does
        // not carry are emptied, the test flag follows the test field, and the
        // contact is stored without the programmer a hot-line order adds.
        QStringList cambiate =
            colonneCambiate(prima, rigaPerColonna(sql), {"dataStato", "dataAccettazione", "flagTest"});
        cambiate.removeAll(
            QStringLiteral("clienteRichiedente: Dott. Carlo Neri/Luca Bianchi -> Dott. Carlo Neri"));
        EXPECT_EQ(cambiate, QStringList{});
    }
}

// Order 10001's requester (NC), programmer (LB) and tester (AV), each no
// longer active and so no longer offered by its list: shown, the list shows
// the stored code; saved without a change, the check that asks for that
// person passes, and each is kept in the row and sent to the back office.
TEST_F(WorkOrdersInWorkspaceTest, AStoredOrderKeepsThePeopleItsListsNoLongerOffer) {
    struct Caso {
        const char* inattivi; // the users no longer active
        const char* lista;    // the combo of the one person, or "" for all three
    };
    const Caso casi[] = {{"'NC'", "cmbRichiedenteLumo03"},
                         {"'LB'", "cmbProgrammatoreLumo03"},
                         {"'AV'", "cmbTesterLumo03"},
                         {"'NC', 'LB', 'AV'", ""}};
    const QString sql = "SELECT * FROM lumo03 WHERE idLumo03=10001";
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.inattivi);
        exec("UPDATE nomiutenti SET utenteNonAttivo=NULL WHERE codice_utente IN ('NC', 'LB', 'AV')");
        exec(QStringLiteral("UPDATE nomiutenti SET utenteNonAttivo='X' WHERE codice_utente IN (%1)")
                 .arg(QString::fromLatin1(caso.inattivi)));
        loadUtentiSessione();
        const auto prima = rigaPerColonna(sql);
        withWorkspace([&] {
            scegliProgetto(2401);
            tab(2);
            trova("10001");
            const std::pair<QComboBox*, QString> mostrati[] = {
                {w.cmbRichiedenteLumo03, "NC"}, {w.cmbProgrammatoreLumo03, "LB"}, {w.cmbTesterLumo03, "AV"}};
            for (const auto& [lista, codice] : mostrati) {
                if (*caso.lista == '\0' || lista->objectName() == QLatin1String(caso.lista)) {
                    EXPECT_EQ(lista->currentText(), codice) << caso.lista;
                }
            }
            w.panelLumo03->imgCmdLumo03[1]->click();
            EXPECT_EQ(takeMessages(), QStringList{});
        });
        // As in the round trip above; the test flag stays as the kept tester gives it.
        QStringList cambiate = colonneCambiate(prima, rigaPerColonna(sql), {"dataStato", "dataAccettazione"});
        cambiate.removeAll(
            QStringLiteral("clienteRichiedente: Dott. Carlo Neri/Luca Bianchi -> Dott. Carlo Neri"));
        EXPECT_EQ(cambiate, QStringList{});
        EXPECT_EQ(column("CONCAT_WS('|', richiedente, programmatore, test, operatoreTest, flagTest)", 10001),
                  "NC|LB|SI Anna Verdi|AV|X");
        const QJsonObject inviato =
            sim.state().value("lumo03").toObject().value("10001").toObject().value("campi").toObject();
        EXPECT_EQ(inviato.value("o-ril").toString(), "NC");
        EXPECT_EQ(inviato.value("o-progr").toString(), "LB");
    }
}

// A programmer no longer offered keeps the queue rule of the company type of
// the user's row: order 10001 of LB (type P) put in the queue again takes the
// place after LB's queued orders.
TEST_F(WorkOrdersInWorkspaceTest, AProgrammerNoLongerOfferedKeepsTheQueueRule) {
    exec("UPDATE lumo03 SET stato='4', prioritaOperatore=NULL WHERE idLumo03=10001");
    exec("UPDATE nomiutenti SET utenteNonAttivo='X' WHERE codice_utente='LB'");
    loadUtentiSessione();
    // The place after the last queued order of LB (10000 for an empty queue).
    const QString posto = value(
        "SELECT IFNULL(MAX(prioritaOperatore), 9999) + 1 FROM lumo03 WHERE programmatore='LB' AND stato='6'");
    withWorkspace([&] {
        scegliProgetto(2401);
        tab(2);
        trova("10001");
        EXPECT_EQ(w.cmbProgrammatoreLumo03->currentText(), "LB");
        stato("6");
        w.panelLumo03->imgCmdLumo03[1]->click();
        EXPECT_EQ(takeMessages(), QStringList{});
    });
    EXPECT_EQ(column("CONCAT_WS('|', stato, programmatore, prioritaOperatore)", 10001), "6|LB|" + posto);
}

} // namespace
