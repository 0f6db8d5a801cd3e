// Saving work orders: the back office first, then the database, against the
// simulator and the private database.

#include "forms/windowentries.h"
#include "support/dbfaults.h"
#include "support/printing.h"
#include "workorders/lumo03paneltest.h"

namespace {

const QByteArray kEtichette =
    "o-num|o-formal|o-prev-prog|o-prev-fatt|o-imp-fatt|o-dest|o-modulo|o-des1|o-des2|o-des3|o-des4|o-des5|o-"
    "des6|"
    "o-ril|o-progr|o-causale|o-avanz|o-attenzione|o-release|o-progetto|o-priorita|o-documentazione|"
    "o-dataApertura|o-dataChiusura|\r\n";

class SaveTest : public Lumo03PanelTest {
  protected:
    int ordini() { return count("SELECT COUNT(*) FROM lumo03"); }
    QString riga(int ordine) {
        return column(
            "CONCAT_WS('|', idProgetto, dataApertura, IFNULL(dataAssegnata,'-'), IFNULL(dataStato,'-'), "
            "dataConsegna, IFNULL(dataFineProgrammazione,'-'), richiedente, clienteRichiedente, "
            "IFNULL(destinazione,'-'), IFNULL(priorita,'-'), oreProgrammazionePreviste, oreDaFatturare, "
            "importo, IFNULL(reparto,'-'), documentazione, modulo, programmatore, "
            "IFNULL(fasciaAssegnata,'-'), stato, IFNULL(prioritaOperatore,'-'), test, "
            "IFNULL(operatoreTest,'-'), CONCAT('[',flagTest,']'), TipoSpedizione, "
            "CONCAT('[',Prerequisiti,']'), IFNULL(note,'-'))",
            ordine);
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
};

TEST_F(SaveTest, ANewOrderTakesItsNumberGoesToTheBackOfficeThenToTheDatabase) {
    catchLocalFile("TRBPGM.int", "VAR");
    nuovoOrdine();
    ASSERT_EQ(stato(), "2");
    EXPECT_EQ(salva(), "COMPLETED");

    EXPECT_EQ(runs(), (QStringList{"TRBPGM.int ULT,", "TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_10008.txt",
                                   "TRBPGM.int FORF,600,/usr/tmp/lumo03_forf_2401.txt"}));
    // Typed quotes and backslashes travel as typed; "|" and line breaks
    // become blanks and shift no field.
    EXPECT_EQ(localFile(),
              QByteArray("10008| |0012|0010|000000400,00|F|MG|Stampa \"colli\" d'O\\Neri   riga "
                         "seconda| | | | | |NC|LB| |2|Dott. O'Neri \\  | |2401| |P|14/12/2026| |\r\n") +
                  kEtichette);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, "CREATO LUMO03 10008");
    EXPECT_EQ(boxes.last().title, "ATTENZIONE");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(p->chiaveOrdine(), "L10008");
    EXPECT_EQ(p->txtIDManualeLumo03->text(), "10008");

    EXPECT_EQ(riga(10008),
              "2401|2026-12-14|-|-|2026-12-31|-|NC|Dott. O'Neri \\ ||F|-|12.00|10.00|400.00|-|P|MG|LB|-|"
              "2|-|NO|-|[ ]|LIBERA|[]|-");
    EXPECT_EQ(column("descrizione", 10008), "Stampa \"colli\" d'O\\Neri | riga\nseconda");
    EXPECT_EQ(storia(10008), QStringList{"2|2026-12-14 10:30:00|LB"});
    EXPECT_EQ(published, (QList<QStringList>{{"nonAprire", "10008", "2026", "", ""}}));
    EXPECT_TRUE(mail.sent.isEmpty()); // only closed or annulled orders mail

    // The second save of the same panel updates the row.
    boxes.shown.clear();
    sim.clearJournal();
    p->txtNoteLumo03->setPlainText("Nota interna");
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_EQ(runs(), (QStringList{"TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_10008.txt",
                                   "TRBPGM.int FORF,600,/usr/tmp/lumo03_forf_2401.txt"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(ordini(), 7);
    EXPECT_EQ(column("note", 10008), "Nota interna");
    EXPECT_EQ(storia(10008).size(), 1);
}

TEST_F(SaveTest, AProposedOrderIsStoredUnderItsOwnNumber) {
    sim.updateState([](QJsonObject& s) {
        s.insert(
            "lumo03",
            QJsonObject{
                {"10007", QJsonObject{{"ditta", "123"},
                                      {"record", "10007|011226||4||||MG|Lettore barcode||||||MR|AV|P|1|Sig. "
                                                 "Galli|N|2401|||123|"}}}});
    });
    scegliProgetto(2401);
    trova("010007");
    ASSERT_EQ(p->chiaveOrdine(), "R10007");
    p->txtDataConsegnaLumo03->setText("201226");
    selectByText(p->cmbTesterLumo03, "SI");
    boxes.shown.clear();
    sim.clearJournal();
    salva();
    EXPECT_EQ(runs(), (QStringList{"TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_10007.txt",
                                   "TRBPGM.int FORF,600,/usr/tmp/lumo03_forf_2401.txt"}));
    EXPECT_EQ(boxes.texts(), QStringList{"CREATO LUMO03 10007"});
    EXPECT_EQ(p->chiaveOrdine(), "L10007");
    EXPECT_EQ(p->txtIDManualeLumo03->text(), "10007");
    EXPECT_EQ(
        column(
            "CONCAT_WS('|', idProgetto, dataApertura, programmatore, stato, test, IFNULL(operatoreTest,'-'), "
            "flagTest, oreProgrammazionePreviste)",
            10007),
        "2401|2026-12-01|AV|1|SI|-|X|4.00");
    boxes.shown.clear();
    salva();
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(SaveTest, ALoadedOrderIsUpdatedAndKeepsItsQueuePosition) {
    catchLocalFile("TRBPGM.int", "VAR");
    scegliProgetto(2401);
    trova("10001");
    p->txtDescrizioneLumo03->setPlainText("Stampa delle giacenze per scaffale");
    sim.clearJournal();
    salva();
    EXPECT_EQ(runs(), (QStringList{"TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_10001.txt",
                                   "TRBPGM.int FORF,600,/usr/tmp/lumo03_forf_2401.txt"}));
    EXPECT_TRUE(
        localFile().startsWith("10001| |0012|0010|000000600,00|F|MG|Stampa delle giacenze per scaffale| | "
                               "| | | |NC|LB|P|6|Dott. Carlo Neri| |2401| |T|04/03/2024| |\r\n"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(riga(10001), "2401|2024-03-04|2024-03-05|-|2024-06-28|2024-06-14|NC|Dott. Carlo Neri|F|-|12.00|"
                           "10.00|600.00|P|T|MG|LB|M|6|10000|SI Anna Verdi|AV|[X]|LIBERA|[Versione 5.2 del "
                           "gestionale]|Ordinare per scaffale e ripiano.");
    EXPECT_EQ(column("descrizione", 10001), "Stampa delle giacenze per scaffale");
    // The same state and programmer: no history row.
    EXPECT_EQ(storia(10001).size(), 2);
}

// The acceptance and offer dates have boxes only in their states ("4" and
// "3"): a hidden box keeps the stored date, a shown one stores what it shows.
// Order 10001 is stored in "6", accepted on 4 March 2024.
TEST_F(SaveTest, AHiddenDateKeepsItsStoredValueAShownOneWhatItShows) {
    struct Case {
        const char* titolo;
        const char* offertaMemorizzata; // SQL value
        const char* stato;              // nullptr: as stored
        const char* accettazione;       // typed in its box; nullptr: as shown
        const char* atteso;             // dataAccettazione|dataOfferta
    };
    const Case cases[] = {
        {"unchanged", "'2024-02-20'", nullptr, nullptr, "2024-03-04|2024-02-20"},
        {"unchanged, no offer", "NULL", nullptr, nullptr, "2024-03-04|-"},
        {"accepted on a typed day", "'2024-02-20'", "4", "150324", "2024-03-15|2024-02-20"},
        {"acceptance cleared", "'2024-02-20'", "4", "", "-|2024-02-20"},
        {"offered today", "'2024-02-20'", "3", nullptr, "2024-03-04|2026-12-14"},
    };
    scegliProgetto(2401);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titolo);
        conn().execute(QStringLiteral("UPDATE lumo03 SET stato='6', dataAccettazione='2024-03-04', "
                                      "dataOfferta=%1 WHERE idLumo03=10001")
                           .arg(QString::fromLatin1(c.offertaMemorizzata)));
        trova("10001");
        ASSERT_EQ(p->chiaveOrdine(), "L10001");
        if (c.stato)
            selectState(p->cmbAvanzamentoLumo03, c.stato);
        if (c.accettazione) {
            ASSERT_FALSE(p->picDataAccettazioneLumo03->isHidden());
            p->txtDataAccettazioneLumo03->setText(c.accettazione);
        }
        boxes.shown.clear();
        EXPECT_EQ(salva(), "COMPLETED") << boxes.texts().join(";").toStdString();
        EXPECT_EQ(column("CONCAT_WS('|', IFNULL(dataAccettazione,'-'), IFNULL(dataOfferta,'-'))", 10001),
                  c.atteso);
    }
}

// A new order started after 10001 (boxes of both dates hidden in its state)
// by "Pulisci Maschera" or "Conferma e pulisci maschera" stores no date kept
// for 10001's hidden boxes: the new order's state hides them too.
TEST_F(SaveTest, ANewOrderStoresNoDateKeptForTheOrderShownBefore) {
    conn().execute("UPDATE lumo03 SET dataOfferta='2024-02-20' WHERE idLumo03=10001");
    scegliProgetto(2401);
    int numero = 10008;
    for (const int comando : {0, 5}) {
        SCOPED_TRACE(comando);
        trova("10001");
        ASSERT_EQ(p->chiaveOrdine(), "L10001");
        p->imgCmdLumo03[comando]->click();
        ASSERT_EQ(p->chiaveOrdine(), "");
        compilaNuovoOrdine();
        ASSERT_TRUE(p->picDataAccettazioneLumo03->isHidden());
        ASSERT_TRUE(p->picDataOffertaLumo03->isHidden());
        boxes.shown.clear();
        ASSERT_EQ(salva(), "COMPLETED") << boxes.texts().join(";").toStdString();
        EXPECT_EQ(column("CONCAT_WS('|', IFNULL(dataAccettazione,'-'), IFNULL(dataOfferta,'-'))", numero),
                  "-|-");
        ++numero;
    }
    EXPECT_EQ(column("CONCAT_WS('|', dataAccettazione, dataOfferta)", 10001), "2024-03-04|2024-02-20");
}

TEST_F(SaveTest, TheTestersAndTheHotLinesProgrammer) {
    gRichiedentiOdl.add(COperatore{"HL", "Hot Line", "C", ""}, "HL");
    loadComboOperatori(p->cmbRichiedenteLumo03, gRichiedentiOdl);
    struct Case {
        const char* tester;
        const char* stored;
    };
    const Case cases[] = {{"SI", "SI|-|X"}, {"NO", "NO|-| "}, {"Sara Bruno", "SI Sara Bruno|SB|X"}};
    int numero = 10008;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tester);
        nuovoOrdine();
        p->txtClienteRichiedenteLumo03->setText("Sig. Rossi");
        selectByText(p->cmbRichiedenteLumo03, "Hot Line");
        selectByText(p->cmbProgrammatoreLumo03, "Anna Verdi");
        selectByText(p->cmbTesterLumo03, c.tester);
        salva();
        EXPECT_EQ(column("CONCAT_WS('|', test, IFNULL(operatoreTest,'-'), flagTest)", numero), c.stored);
        EXPECT_EQ(column("clienteRichiedente", numero), "Sig. Rossi/Anna Verdi");
        EXPECT_EQ(campoRicevuto(QString::number(numero), "o-attenzione"), "Sig. Rossi/Anna Verdi");
        EXPECT_EQ(campoRicevuto(QString::number(numero), "o-ril"), "HL");
        ++numero;
    }
}

TEST_F(SaveTest, EmptyHoursAreZeroAndAnEmptyNoteIsNull) {
    nuovoOrdine();
    selectByCode(p->cmbDestinazioniLumo03, "G");
    p->txtOreProgrammazionePrevisteLumo03->clear();
    p->txtNoteLumo03->setPlainText("   ");
    salva();
    EXPECT_EQ(
        column("CONCAT_WS('|', oreProgrammazionePreviste, oreDaFatturare, importo, IFNULL(note,'-'))", 10008),
        "0.00|0.00|0.00|-");
    EXPECT_EQ(campoRicevuto("10008", "o-prev-prog"), "0000");
    EXPECT_EQ(campoRicevuto("10008", "o-imp-fatt"), "000000000,00");
}

TEST_F(SaveTest, AnOrderEnteringAQueueGoesBehindTheOthers) {
    // LB, company type P, has order 10001 in state "6" at 10000.
    nuovoOrdine();
    selectState(p->cmbAvanzamentoLumo03, "6");
    p->txtDataFineProgrammazioneLumo03->setText("201226");
    salva();
    EXPECT_EQ(column("prioritaOperatore", 10008), "10001");
    // Saved again without a new find: the state as found is still none.
    salva();
    EXPECT_EQ(column("prioritaOperatore", 10008), "10002");
    // Found again in "6", another save leaves the position alone.
    trova("10008");
    salva();
    EXPECT_EQ(column("prioritaOperatore", 10008), "10002");

    // Sara Bruno, company type C: a position when her order leaves the queue.
    conn().execute("UPDATE lumo03 SET stato='6', dataFineProgrammazione='2024-12-01' WHERE idLumo03=10006");
    trova("10006");
    selectState(p->cmbAvanzamentoLumo03, "C");
    p->txtDataChiusuraLumo03->setText("151226");
    p->txtClienteRichiedenteLumo03->setText("Sig. Fabbri");
    selectByText(p->cmbTesterLumo03, "NO");
    boxes.shown.clear();
    salva();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(";").toStdString();
    EXPECT_EQ(column("CONCAT_WS('|', stato, prioritaOperatore, dataStato)", 10006), "C|10000|2026-12-15");
    EXPECT_TRUE(runs().contains("TRBKNS.int DTFT,,"));
}

// A programmer the list no longer offers (a user no longer active) keeps the
// queue rule of the company type of the user's row, read as the master lists
// read it: a type stored "P " is "P". Order 10001 of LB put in the queue again
// goes behind LB's queued orders.
TEST_F(SaveTest, AProgrammerNoLongerOfferedKeepsTheQueueRuleOfItsType) {
    conn().execute("UPDATE lumo03 SET stato='4', prioritaOperatore=NULL WHERE idLumo03=10001");
    conn().execute("UPDATE nomiutenti SET utenteNonAttivo='X', SOCIETA='P ' WHERE codice_utente='LB'");
    loadUtentiSessione();
    loadComboOperatori(p->cmbProgrammatoreLumo03, gProgrammatori);
    const QString posto = value("SELECT IFNULL(MAX(prioritaOperatore), 9999) + 1 FROM lumo03 WHERE "
                                "programmatore='LB' AND stato='6'");
    scegliProgetto(2401);
    trova("10001");
    ASSERT_EQ(p->cmbProgrammatoreLumo03->currentText(), "LB");
    selectState(p->cmbAvanzamentoLumo03, "6");
    boxes.shown.clear();
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(column("CONCAT_WS('|', stato, programmatore, IFNULL(prioritaOperatore, '-'))", 10001),
              "6|LB|" + posto);
}

// The referent is stored with the operator beside it only for the hot line:
// after "Conferma Ordine e continua" the window shows the referent as stored.
// Order 10001's programmer LB, no longer offered, leaves the stored
// "/Luca Bianchi" beside the referent when the order is shown.
TEST_F(SaveTest, AfterASaveTheReferentIsShownAsStored) {
    conn().execute("UPDATE nomiutenti SET utenteNonAttivo='X' WHERE codice_utente='LB'");
    loadUtentiSessione();
    loadComboOperatori(p->cmbProgrammatoreLumo03, gProgrammatori);
    scegliProgetto(2401);
    trova("10001");
    ASSERT_EQ(p->txtClienteRichiedenteLumo03->text(), "Dott. Carlo Neri");
    ASSERT_EQ(p->lblBarraOperatore->text(), "/Luca Bianchi");
    p->imgCmdLumo03[1]->click();
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(column("clienteRichiedente", 10001), "Dott. Carlo Neri");
    EXPECT_EQ(p->txtClienteRichiedenteLumo03->text(), "Dott. Carlo Neri");
    EXPECT_EQ(p->lblBarraOperatore->text(), "");
    EXPECT_EQ(p->chiaveOrdine(), "L10001");

    // A hot-line order keeps its programmer beside the referent, as stored.
    conn().execute("UPDATE nomiutenti SET utenteNonAttivo=NULL WHERE codice_utente='LB'");
    loadUtentiSessione();
    loadComboOperatori(p->cmbProgrammatoreLumo03, gProgrammatori);
    gRichiedentiOdl.add(COperatore{"HL", "Hot Line", "C", ""}, "HL");
    loadComboOperatori(p->cmbRichiedenteLumo03, gRichiedentiOdl);
    nuovoOrdine();
    selectByText(p->cmbRichiedenteLumo03, "Hot Line");
    selectByText(p->cmbProgrammatoreLumo03, "Anna Verdi");
    p->txtClienteRichiedenteLumo03->setText("  Sig. Rossi  ");
    p->imgCmdLumo03[1]->click();
    EXPECT_EQ(boxes.texts(), QStringList{"CREATO LUMO03 10008"});
    EXPECT_EQ(column("clienteRichiedente", 10008), "Sig. Rossi/Anna Verdi");
    EXPECT_EQ(p->txtClienteRichiedenteLumo03->text(), "Sig. Rossi");
    EXPECT_EQ(p->lblBarraOperatore->text(), "/Anna Verdi");
}

TEST_F(SaveTest, ClosingAnOrderSendsItsDocumentationAndMailsTheRequester) {
    scegliProgetto(2401);
    trova("10001");
    selectState(p->cmbAvanzamentoLumo03, "C");
    ASSERT_EQ(p->txtDataChiusuraLumo03->text(), "141226");
    p->testoDocumentazioneODL = "Manuale d'uso\r\nseconda riga";
    p->imgCmdLumo03[5]->click();

    EXPECT_EQ(sim.serverFile("/usr/doc/10001"), QByteArray("Manuale d'uso\nseconda riga\r\n"));
    EXPECT_EQ(value("SELECT documentazione FROM documentazionelumo03 WHERE idlumo03=10001"),
              "Manuale d'uso\nseconda riga");
    EXPECT_EQ(column("CONCAT_WS('|', stato, dataStato)", 10001), "C|2026-12-14");
    EXPECT_EQ(storia(10001).last(), "C|2026-12-14 10:30:00|LB");
    ASSERT_EQ(mail.sent.size(), 1);
    EXPECT_EQ(mail.sent[0].message.recipients, QStringList{"niccolo.conti@example.com"});
    EXPECT_TRUE(mail.sent[0].message.subject.contains("Chiusura ODL N° 10001"));
    // Published: "Conferma e pulisci maschera" starts a new order.
    EXPECT_EQ(published.size(), 1);
    EXPECT_EQ(published[0][4], "Manuale d'uso\nseconda riga");
    EXPECT_EQ(p->chiaveOrdine(), "");
    EXPECT_TRUE(p->txtIDManualeLumo03->text().isEmpty());
    EXPECT_TRUE(p->txtDescrizioneLumo03->toPlainText().isEmpty());

    // Not published: the panel keeps the order.
    publishes = false;
    trova("10001");
    p->imgCmdLumo03[5]->click();
    EXPECT_EQ(p->chiaveOrdine(), "L10001");
}

TEST_F(SaveTest, NothingIsSentOrWrittenWhenTheSaveCannotStart) {
    // No project shown.
    salvalumo03::StatoElaborazione status = kStatusNonImpostato;
    p->executeAggiornaLumo03(FunzioneGestionale::Var, status);
    EXPECT_EQ(testoStatus(status), "NOT_COMPLETED");
    // A failing check.
    nuovoOrdine();
    p->txtDescrizioneLumo03->setPlainText(" ");
    salva();
    EXPECT_EQ(takeMessages(), QStringList{"Specificare una descrizione per il LUMO03."});
    // No programmer, none from the requester: stopped before the back office.
    nuovoOrdine();
    selectByText(p->cmbRichiedenteLumo03, "Mario Rossi");
    p->cmbProgrammatoreLumo03->setCurrentIndex(-1);
    EXPECT_EQ(salva(), "NOT_COMPLETED");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, "91 - Operatore dell'ordine non specificato");
    EXPECT_EQ(boxes.last().title, "VELMARO");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(runs().isEmpty());
    EXPECT_EQ(ordini(), 6);
}

TEST_F(SaveTest, BackOfficeFailuresLeaveTheDatabaseAlone) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"no number",
         [&] { sim.scriptReply({"ERR99 NUMERATORE BLOCCATO"}); },
         {"ERRORE COBOL ERR99 NUMERATORE BLOCCATO"}},
        {"run failed", [&] { sim.failNextRun(); }, {"ERRORE PROGRAMMA COBOL FUNZIONE 'ULT'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nuovoOrdine();
        boxes.shown.clear();
        c.fault();
        EXPECT_EQ(salva(), "NOT_COMPLETED");
        expectErrorBoxes(c.messages);
        EXPECT_EQ(p->chiaveOrdine(), "");
        EXPECT_EQ(ordini(), 6);
        EXPECT_FALSE(runs().contains("TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_10008.txt"));
    }

    // The back office refuses a stored order: the row stays as it was.
    scegliProgetto(2401);
    trova("10002");
    p->txtDescrizioneLumo03->setPlainText("cambiata");
    boxes.shown.clear();
    sim.scriptReply({"ERR12 ORDINE BLOCCATO"});
    salva();
    expectErrorBoxes({"Errore Cobol ERR12 ORDINE BLOCCATO", "LUMO03 NON AGGIORNATO"});
    EXPECT_EQ(column("descrizione", 10002), "Import degli articoli dal vecchio archivio");

    // The server cannot be reached for a number: said, nothing written.
    nuovoOrdine();
    boxes.shown.clear();
    takeServerDown();
    salva();
    expectErrorBoxes({"Errore Connessione SOCKET", "LUMO03 NON AGGIORNATO"});
    EXPECT_EQ(ordini(), 6);
}

TEST_F(SaveTest, ADatabaseFailureAfterTheBackOfficeWritesNothingAndSaysSo) {
    nuovoOrdine();
    {
        // The history row is refused: the order's row goes with it.
        WriteRefusal refusal(conn(), "flussolumo03", "INSERT");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    EXPECT_TRUE(runs().contains("TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_10008.txt"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith("1644 - ")) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.endsWith(
        "\r\nL'ordine 10008 è già stato inviato al gestionale: il database non è stato modificato. Per "
        "completarlo, ripetere il salvataggio (anche dopo aver lasciato l'ordine: digitare 10008 in \"N° "
        "Ordine\" e salvare)."));
    EXPECT_EQ(boxes.last().title, "VELMARO");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_EQ(ordini(), 6);
    // The panel shows the number the back office holds the order under.
    EXPECT_EQ(p->txtIDManualeLumo03->text(), "10008");
    EXPECT_EQ(p->chiaveOrdine(), "R10008");
    EXPECT_TRUE(storia(10008).isEmpty());
    EXPECT_TRUE(published.isEmpty());

    // Saved again from the same panel: the order the back office already
    // holds is booked again under its number and written once.
    boxes.shown.clear();
    sim.clearJournal();
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_EQ(runs().first(), "TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_10008.txt");
    EXPECT_EQ(boxes.texts(), QStringList{"CREATO LUMO03 10008"});
    EXPECT_EQ(p->chiaveOrdine(), "L10008");
    EXPECT_EQ(ordini(), 7);
    EXPECT_EQ(storia(10008).size(), 1);
    EXPECT_EQ(sim.state().value("contatori").toObject().value("odl").toInt(), 10008);
}

TEST_F(SaveTest, ANewOrderLetsItsKeptNumberGoWhenThePanelIsCleared) {
    nuovoOrdine();
    bosim::ScriptedReply rifiuto;
    rifiuto.lines = {"ERR12 ORDINE BLOCCATO"};
    rifiuto.program = "TRBPGM.int";
    rifiuto.function = "VAR";
    sim.scriptReply(rifiuto);
    EXPECT_EQ(salva(), "NOT_COMPLETED");
    EXPECT_TRUE(runs().contains("TRBPGM.int ULT,"));
    EXPECT_EQ(p->numeroNuovoOrdine.numero(), 10008);
    // "Pulisci Maschera": the next order is another one.
    p->imgCmdLumo03[0]->click();
    EXPECT_FALSE(p->numeroNuovoOrdine.assegnato());
}

TEST_F(SaveTest, AReferentItsColumnCannotHoldIsRefusedBeforeTheBackOffice) {
    nuovoOrdine();
    // Longer than its column (the program may set what typing cannot).
    p->txtClienteRichiedenteLumo03->setText(QString(300, 'x'));
    EXPECT_EQ(salva(), "NOT_COMPLETED");
    expectMessages(boxes, {"Il campo Referente accetta al massimo 255 caratteri."}, "ATTENZIONE",
                   MsgIcon::Information);
    EXPECT_TRUE(runs().isEmpty());
    EXPECT_EQ(ordini(), 6);
    // Typing stops at the box's limit, within the column.
    p->txtClienteRichiedenteLumo03->clear();
    typeText(p->txtClienteRichiedenteLumo03, QString(60, 'y'));
    EXPECT_EQ(p->txtClienteRichiedenteLumo03->text(), QString(50, 'y'));
}

} // namespace

TEST_F(SaveTest, AnOrderWhoseDocumentationCouldNotBeReadIsNeitherSavedNorPublished) {
    const QStringList detto{"Non è stato possibile leggere per intero la documentazione dell'ordine 10001: "
                            "nessun dato è stato salvato. Scegliere di nuovo l'ordine con la ricerca accanto "
                            "al suo numero, o digitarne di nuovo il numero, e ripetere il salvataggio."};
    scegliProgetto(2401);
    {
        TableHeld held(conn(), databaseName(), "documentazionelumo03", 1);
        trova("10001");
    }
    ASSERT_EQ(p->chiaveOrdine(), "L10001");
    boxes.shown.clear();
    sim.clearJournal();
    EXPECT_EQ(salva(), "NOT_COMPLETED");
    EXPECT_EQ(boxes.texts(), detto);
    EXPECT_TRUE(runs().isEmpty());
    // Its page is refused as the command it is: nothing was being saved.
    boxes.shown.clear();
    p->imgCmdLumo03_Click(2);
    EXPECT_EQ(
        boxes.texts(),
        QStringList{"Non è stato possibile leggere per intero la documentazione dell'ordine 10001: il "
                    "comando \"Ordine on line\" non è stato eseguito. Scegliere di nuovo l'ordine con la "
                    "ricerca accanto al suo numero, o digitarne di nuovo il numero, e ripetere il comando."});
    EXPECT_TRUE(published.isEmpty());

    // Found again, the order is whole and saves as ever.
    boxes.shown.clear();
    trova("10001");
    sim.clearJournal();
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(" / ").toStdString();
    EXPECT_EQ(runs().first(), "TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_10001.txt");
}

TEST_F(SaveTest, NuovoAfterAnOrderThatCouldNotBeReadStartsANewOrderThatSaves) {
    scegliProgetto(2401);
    {
        TableHeld held(conn(), databaseName(), "lumo03", 1);
        trova("10001");
    }
    boxes.shown.clear();
    ASSERT_EQ(salva(), "NOT_COMPLETED");
    ASSERT_EQ(boxes.texts(),
              QStringList{"Non è stato possibile leggere per intero l'ordine 10001: nessun dato "
                          "è stato salvato. Scegliere di nuovo l'ordine con la ricerca accanto al suo "
                          "numero, o digitarne di nuovo il numero, e ripetere il salvataggio."});

    // "Nuovo": the order not read is gone from the panel, and with it the refusal.
    boxes.shown.clear();
    sim.clearJournal();
    nuovoOrdine();
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_EQ(boxes.texts(), QStringList{"CREATO LUMO03 10008"});
    EXPECT_EQ(runs().value(1), "TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_10008.txt");
    EXPECT_EQ(column("idProgetto", 10008), "2401");
}

// A new order the back office took while the database held its table: the
// box names the number and the way to finish it, the panel keeps it, and
// leaving it asks. Typed back after another order, it shows as booked, and
// its save books it again under that number and writes its row: one order in
// each store, one number asked for.
TEST_F(SaveTest, ANewOrderTheDatabaseDidNotTakeIsKeptAskedForAndFinishedUnderItsNumber) {
    nuovoOrdine();
    p->PrerequisitiLumo03.Prerequisiti = "Versione 5";
    {
        RowsHeld held(conn(), databaseName(), "lumo03");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, kMessaggioAttesaBlocco + "\r\n" + rigaSoloGestionale("10008"));
    EXPECT_EQ(ordini(), 6);
    EXPECT_EQ(p->txtIDManualeLumo03->text(), "10008");
    EXPECT_EQ(p->chiaveOrdine(), "R10008");
    EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::Ordine, "10008"));
    const QString descrizione = p->txtDescrizioneLumo03->toPlainText();

    // "Pulisci Maschera", the workspace leaving the panel, another order
    // typed: each asks, and No keeps the order as it was.
    const std::vector<std::pair<const char*, std::function<void()>>> lasciare = {
        {"Pulisci Maschera", [&] { p->imgCmdLumo03[0]->click(); }},
        {"the workspace", [&] { EXPECT_FALSE(p->lasciaRecordSospeso()); }},
        {"another order typed", [&] { trova("10001"); }},
        {"the number box emptied", [&] { trova(""); }},
    };
    for (const auto& [nome, lascia] : lasciare) {
        SCOPED_TRACE(nome);
        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::No);
        lascia();
        EXPECT_EQ(boxes.texts(), QStringList{domandaSospeso("10008")});
        EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
        EXPECT_EQ(p->txtIDManualeLumo03->text(), "10008");
        EXPECT_EQ(p->chiaveOrdine(), "R10008");
        EXPECT_EQ(p->txtDescrizioneLumo03->toPlainText(), descrizione);
    }
    // The same number again is no other order: nothing asked.
    boxes.shown.clear();
    trova("10008");
    EXPECT_EQ(boxes.texts(), QStringList{});
    // Yes: another order is shown, and the program still keeps this one.
    boxes.answers.enqueue(MsgAnswer::Yes);
    trova("10001");
    EXPECT_EQ(boxes.texts(), QStringList{domandaSospeso("10008")});
    EXPECT_EQ(p->chiaveOrdine(), "L10001");
    EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::Ordine, "10008"));
    EXPECT_TRUE(p->lasciaRecordSospeso());

    // Typed back: the order as booked, not the back office's proposal.
    p->executeNuovoLumo03();
    boxes.shown.clear();
    sim.clearJournal();
    trova("10008");
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(p->chiaveOrdine(), "R10008");
    EXPECT_EQ(p->txtDescrizioneLumo03->toPlainText(), descrizione);
    EXPECT_EQ(p->cmbProgrammatoreLumo03->currentText(), "Luca Bianchi");
    EXPECT_EQ(p->PrerequisitiLumo03.Prerequisiti, "Versione 5");
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_EQ(runs(), (QStringList{"TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_10008.txt",
                                   "TRBPGM.int FORF,600,/usr/tmp/lumo03_forf_2401.txt"}));
    EXPECT_EQ(boxes.texts(), QStringList{"CREATO LUMO03 10008"});
    EXPECT_EQ(p->chiaveOrdine(), "L10008");
    EXPECT_EQ(ordini(), 7);
    EXPECT_EQ(riga(10008),
              "2401|2026-12-14|-|-|2026-12-31|-|NC|Dott. O'Neri \\ ||F|-|12.00|10.00|400.00|-|P|MG|LB|-|"
              "2|-|NO|-|[ ]|LIBERA|[Versione 5]|-");
    EXPECT_EQ(storia(10008), QStringList{"2|2026-12-14 10:30:00|LB"});
    // One order in the back office under that number, and one number asked.
    EXPECT_EQ(sim.state().value("contatori").toObject().value("odl").toInt(), 10008);
    EXPECT_EQ(campoRicevuto("10008", "o-num"), "10008");
    EXPECT_FALSE(sim.state().value("lumo03").toObject().contains("10009"));
    EXPECT_FALSE(registrazioniSospese().contiene(GenereRegistrazione::Ordine, "10008"));
    // Nothing held any more: leaving asks nothing.
    boxes.shown.clear();
    p->imgCmdLumo03[0]->click();
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(p->chiaveOrdine(), "");
}

// A stored order changed while the database held its table: the back office
// has the change, the database the old row. The box names it, leaving asks,
// and typed back it shows the change as booked, whose save writes it.
TEST_F(SaveTest, AStoredOrderChangeTheDatabaseDidNotTakeIsShownAsBookedWhenTypedBack) {
    scegliProgetto(2401);
    trova("10002");
    p->txtDescrizioneLumo03->setPlainText("Import cambiato");
    boxes.shown.clear();
    {
        RowsHeld held(conn(), databaseName(), "lumo03");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, kMessaggioAttesaBlocco + "\r\n" + rigaSoloGestionale("10002"));
    EXPECT_EQ(p->chiaveOrdine(), "L10002");
    EXPECT_EQ(column("descrizione", 10002), "Import degli articoli dal vecchio archivio");

    boxes.shown.clear();
    boxes.answers.enqueue(MsgAnswer::Yes);
    trova("10001");
    EXPECT_EQ(boxes.texts(), QStringList{domandaSospeso("10002", "La modifica dell'ordine 10002")});
    boxes.shown.clear();
    trova("10002");
    EXPECT_EQ(p->chiaveOrdine(), "L10002");
    EXPECT_EQ(p->txtDescrizioneLumo03->toPlainText(), "Import cambiato");
    // An entry of its hours changed in its sheet: the order shown again is
    // still the change as booked.
    launcher.results[kEntryMandatoProgrammatore] = {true, "2004"};
    launcher.results[kEntryModificaMandatoLumo03] = {true, false};
    ASSERT_EQ(p->lstConsuntivoLumo03->topLevelItemCount(), 1);
    p->lstConsuntivoLumo03->topLevelItem(0)->setSelected(true);
    p->lstConsuntivoLumo03_DblClick();
    EXPECT_EQ(launcher.entries().last(), kEntryModificaMandatoLumo03);
    EXPECT_EQ(p->txtDescrizioneLumo03->toPlainText(), "Import cambiato");
    EXPECT_EQ(p->chiaveOrdine(), "L10002");
    sim.clearJournal();
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(runs().value(0), "TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_10002.txt");
    EXPECT_EQ(column("descrizione", 10002), "Import cambiato");
    EXPECT_EQ(ordini(), 6);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// An order the back office proposed, saved while the database held its
// rows, is an order the database never held: it is named as the order, not
// as a change, in the question before it is left and at Esci, beside a kept
// change of a stored order, also after it is saved again and typed back
// with the database refusing each time.
TEST_F(SaveTest, AProposedOrderTheDatabaseDidNotTakeIsNamedAsTheOrder) {
    sim.updateState([](QJsonObject& s) {
        s.insert("lumo03", QJsonObject{{"10007", QJsonObject{{"ditta", "123"},
                                                             {"record", "10007|011226||4||||MG|Lettore "
                                                                        "barcode||||||MR|AV|P|1|Sig. "
                                                                        "Galli|N|2401|||123|"}}}});
    });
    scegliProgetto(2401);
    trova("10002");
    p->txtDescrizioneLumo03->setPlainText("Import cambiato");
    {
        RowsHeld held(conn(), databaseName(), "lumo03");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    boxes.answers.enqueue(MsgAnswer::Yes);
    trova("10007");
    ASSERT_EQ(p->chiaveOrdine(), "R10007");
    p->txtDataConsegnaLumo03->setText("201226");
    selectByText(p->cmbTesterLumo03, "SI");
    const QStringList nomi{"La modifica dell'ordine 10002", "L'ordine 10007"};
    const QString esci =
        "Sono nel gestionale ma non nel database:\r\nLa modifica dell'ordine 10002\r\nL'ordine "
        "10007\r\nChiudendo il programma non potranno più essere completati da qui.\r\nUscire "
        "comunque?";
    for (const char* volta : {"saved", "saved again", "typed back and saved"}) {
        SCOPED_TRACE(volta);
        if (QString(volta).startsWith("typed back"))
            trova("10007");
        boxes.shown.clear();
        {
            RowsHeld held(conn(), databaseName(), "lumo03");
            EXPECT_EQ(salva(), "NOT_COMPLETED");
        }
        EXPECT_EQ(boxes.texts(), QStringList{kMessaggioAttesaBlocco + "\r\n" + rigaSoloGestionale("10007")});
        EXPECT_EQ(registrazioniSospese().nomi(), nomi);
        EXPECT_EQ(p->chiaveOrdine(), "R10007");

        boxes.shown.clear();
        boxes.answers.enqueue(MsgAnswer::No);
        EXPECT_FALSE(p->lasciaRecordSospeso());
        boxes.answers.enqueue(MsgAnswer::No);
        EXPECT_FALSE(esciConRegistrazioniSospese());
        EXPECT_EQ(boxes.texts(), (QStringList{domandaSospeso("10007"), esci}));
    }
    EXPECT_EQ(ordini(), 6);
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_EQ(ordini(), 7);
    EXPECT_EQ(registrazioniSospese().nomi(), QStringList{"La modifica dell'ordine 10002"});
}

namespace {

// The project's totals the back office last took: "oreprogr|orefatt|importo".
QString forfaitRicevuto(const bosim::BackofficeSimulator& sim, const QString& progetto) {
    const QJsonObject t = sim.state().value("forfaitLumo03").toObject().value(progetto).toObject();
    return t.value("oreprogr").toString() + "|" + t.value("orefatt").toString() + "|" +
           t.value("importo").toString();
}

} // namespace

// A stored order changed while the database held its rows, beside a new
// order kept the same way: the change is named as the change not stored, in
// the question and in the list the main window's Esci reads, also after a
// second save the database refuses; the new order keeps its own name.
TEST_F(SaveTest, AChangeOfAStoredOrderIsNamedAsTheChangeNotStored) {
    nuovoOrdine();
    {
        RowsHeld held(conn(), databaseName(), "lumo03");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    boxes.answers.enqueue(MsgAnswer::Yes);
    trova("10002");
    p->txtDescrizioneLumo03->setPlainText("Import cambiato");
    boxes.shown.clear();
    {
        RowsHeld held(conn(), databaseName(), "lumo03");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    // The save's box keeps its words.
    EXPECT_EQ(boxes.texts(), QStringList{kMessaggioAttesaBlocco + "\r\n" + rigaSoloGestionale("10002")});
    EXPECT_EQ(registrazioniSospese().nomi(),
              (QStringList{"L'ordine 10008", "La modifica dell'ordine 10002"}));

    // Saved again, refused again: the same change, kept once.
    boxes.shown.clear();
    sim.clearJournal();
    {
        RowsHeld held(conn(), databaseName(), "lumo03");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    EXPECT_EQ(runs().value(0), "TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_10002.txt");
    EXPECT_EQ(registrazioniSospese().nomi(),
              (QStringList{"L'ordine 10008", "La modifica dell'ordine 10002"}));
    EXPECT_EQ(column("descrizione", 10002), "Import degli articoli dal vecchio archivio");

    // Leaving it asks about the change; No keeps it shown.
    boxes.shown.clear();
    boxes.answers.enqueue(MsgAnswer::No);
    trova("10001");
    EXPECT_EQ(boxes.texts(), QStringList{domandaSospeso("10002", "La modifica dell'ordine 10002")});
    EXPECT_EQ(p->txtIDManualeLumo03->text(), "10002");
    EXPECT_EQ(p->txtDescrizioneLumo03->toPlainText(), "Import cambiato");

    // The new order, saved again and refused again, is still the order.
    boxes.answers.enqueue(MsgAnswer::Yes);
    trova("10008");
    {
        RowsHeld held(conn(), databaseName(), "lumo03");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    boxes.shown.clear();
    boxes.answers.enqueue(MsgAnswer::No);
    EXPECT_FALSE(p->lasciaRecordSospeso());
    EXPECT_EQ(boxes.texts(), QStringList{domandaSospeso("10008")});
    EXPECT_EQ(registrazioniSospese().nomi(),
              (QStringList{"L'ordine 10008", "La modifica dell'ordine 10002"}));

    // Both finished: one row each, nothing kept.
    EXPECT_EQ(salva(), "COMPLETED");
    trova("10002");
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_EQ(column("descrizione", 10002), "Import cambiato");
    EXPECT_EQ(ordini(), 7);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// The project's totals the back office gets after an order is saved count
// each order the program keeps once, with the values it was booked with: a
// new order the database did not take, and a stored order's change in place
// of its row's older values. Kept again after a second refusal, finished one
// after the other, the totals stay the same.
TEST_F(SaveTest, TheProjectsTotalsCountEachKeptOrderOnceAsBooked) {
    // Stored: 10001 12|10|600, 10002 8|0|0, 10005 10|10|550.
    const QString conservati = "45,00|31,00|1600,50";
    nuovoOrdine();
    p->txtImportoDaFatturareLumo03->setText("400.5"); // 12|10|400.5
    {
        RowsHeld held(conn(), databaseName(), "lumo03");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    boxes.answers.enqueue(MsgAnswer::Yes);
    trova("10001");
    p->txtOreProgrammazionePrevisteLumo03->setText("15");
    p->txtOreDaFatturareLumo03->setText("11");
    p->txtImportoDaFatturareLumo03->setText("650");
    {
        RowsHeld held(conn(), databaseName(), "lumo03");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    ASSERT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Ordine), (QStringList{"10008", "10001"}));
    EXPECT_FALSE(runs().contains("TRBPGM.int FORF,600,/usr/tmp/lumo03_forf_2401.txt"));

    // Another order of the project saved: the totals hold both as booked.
    boxes.answers.enqueue(MsgAnswer::Yes);
    trova("10002");
    sim.clearJournal();
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_TRUE(runs().contains("TRBPGM.int FORF,600,/usr/tmp/lumo03_forf_2401.txt"));
    EXPECT_EQ(forfaitRicevuto(sim, "2401"), conservati);

    // The new order saved again while the database still refuses: kept,
    // and no totals go.
    trova("10008");
    sim.clearJournal();
    {
        RowsHeld held(conn(), databaseName(), "lumo03");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    EXPECT_FALSE(runs().contains("TRBPGM.int FORF,600,/usr/tmp/lumo03_forf_2401.txt"));
    EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Ordine), (QStringList{"10008", "10001"}));

    // Finished one after the other: its row counts now, the other as booked.
    sim.clearJournal();
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_TRUE(runs().contains("TRBPGM.int FORF,600,/usr/tmp/lumo03_forf_2401.txt"));
    EXPECT_EQ(forfaitRicevuto(sim, "2401"), conservati);
    boxes.shown.clear();
    trova("10001");
    EXPECT_EQ(p->txtOreProgrammazionePrevisteLumo03->text(), "15");
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_EQ(forfaitRicevuto(sim, "2401"), conservati);
    EXPECT_EQ(column("CONCAT_WS('|', oreProgrammazionePreviste, oreDaFatturare, importo)", 10001),
              "15.00|11.00|650.00");
    EXPECT_EQ(ordini(), 7);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// An order moved to another project while the database held its rows is
// booked under the new project only: the old project's totals leave it out.
TEST_F(SaveTest, AnOrderKeptUnderAnotherProjectLeavesTheOldProjectsTotals) {
    nuovoOrdine();
    {
        RowsHeld held(conn(), databaseName(), "lumo03");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    boxes.answers.enqueue(MsgAnswer::Yes);
    trova("10002"); // 8|0|0 under 2401
    launcher.results["frmCercaProgetti.getProgettoSelezionato"] = {true, "2404"};
    sim.clearJournal();
    {
        RowsHeld held(conn(), databaseName(), "lumo03");
        p->imgChangeProjectLumo03->click();
    }
    EXPECT_EQ(runs().value(0), "TRBPGM.int VAR,600,/usr/tmp/lumo03_2404_10002.txt");
    EXPECT_EQ(column("idProgetto", 10002), "2401");
    ASSERT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Ordine), (QStringList{"10008", "10002"}));
    // 10001 and 10005 stored, 10008 kept with 12|10|400.
    EXPECT_TRUE(runs().contains("TRBPGM.int FORF,600,/usr/tmp/lumo03_forf_2401.txt"));
    EXPECT_EQ(forfaitRicevuto(sim, "2401"), "34,00|30,00|1550,00");
}

// "Conferma" with the state "X" annuls the order shown, never a number typed
// over it (its box not left) that the database does not hold: the click
// finds that number as leaving the box does (nothing, or the back office's
// proposal) and stops, with two orders kept that stay kept; the proposal,
// which the database lacks, is not annulled either when asked again. A find
// that fails is told as the read it is. The order shown is annulled as ever
// once it is shown again.
TEST_F(SaveTest, ANumberTypedOverTheOrderShownThatTheDatabaseLacksIsNotAnnulled) {
    const auto seed = [this](const QString& numero) {
        sim.updateState([&](QJsonObject& s) {
            QJsonObject ordini = s.value("lumo03").toObject();
            ordini.insert(numero, QJsonObject{{"ditta", "123"}, {"campi", QJsonObject{{"o-num", numero}}}});
            s.insert("lumo03", ordini);
        });
    };
    const auto annullato = [this](const QString& numero) {
        return sim.state().value("lumo03").toObject().value(numero).toObject().value("annullato").toBool();
    };
    const auto storiaX = [] { return count("SELECT COUNT(*) FROM flussolumo03 WHERE stato='X'"); };
    // Two orders kept: a new one and a stored one's change.
    nuovoOrdine();
    {
        RowsHeld held(conn(), databaseName(), "lumo03");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    boxes.answers.enqueue(MsgAnswer::Yes);
    trova("10002");
    p->txtDescrizioneLumo03->setPlainText("Import cambiato");
    {
        RowsHeld held(conn(), databaseName(), "lumo03");
        EXPECT_EQ(salva(), "NOT_COMPLETED");
    }
    const QStringList tenuti = registrazioniSospese().nomi();
    ASSERT_EQ(tenuti.size(), 2);
    // 10003 is stored in the back office, its row gone from the database.
    seed("10001");
    seed("10003");
    conn().execute("DELETE FROM lumo03 WHERE idLumo03=10003");
    boxes.answers.enqueue(MsgAnswer::Yes);
    trova("10001");
    boxes.answers.clear();

    struct Caso {
        const char* numero;
        QStringList messaggi; // what leaving the box says
        QString chiave;       // the panel's key after the click
    };
    const std::vector<Caso> casi = {
        {"10099", {"ERRORE COBOL ODL 10099 NON PRESENTE"}, ""},
        {"10003", {"Dati proposti da LUMO03."}, "R10003"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero);
        trova("10001");
        selectState(p->cmbAvanzamentoLumo03, "X");
        p->txtDataChiusuraLumo03->setText("151226");
        boxes.shown.clear();
        sim.clearJournal();
        p->txtIDManualeLumo03->setText(c.numero);
        p->imgCmdLumo03[1]->click();
        EXPECT_EQ(boxes.texts(), c.messaggi) << boxes.texts().join(";").toStdString();
        EXPECT_FALSE(runs().join(";").contains("DEL,") || runs().join(";").contains("VAR,"))
            << runs().join(";").toStdString();
        EXPECT_EQ(p->chiaveOrdine(), c.chiave);
        EXPECT_EQ(p->txtIDManualeLumo03->text(), c.chiave.mid(1));
    }
    // The proposal, annulled as shown: the database lacks it, so it is not
    // annulled until it is saved.
    selectState(p->cmbAvanzamentoLumo03, "X");
    boxes.shown.clear();
    sim.clearJournal();
    p->imgCmdLumo03[1]->click();
    EXPECT_EQ(
        boxes.texts(),
        QStringList{"L'ordine 10003 è nel gestionale ma non nel database: l'ordine non è stato annullato. "
                    "Per annullarlo, digitare 10003 in \"N° Ordine\" degli ordini di lavoro, salvarlo e "
                    "ripetere l'annullamento."});
    EXPECT_TRUE(runs().isEmpty()) << runs().join('\n').toStdString();
    EXPECT_FALSE(annullato("10003"));
    EXPECT_FALSE(annullato("10001"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM lumo03 WHERE idLumo03=10003"), 0);
    EXPECT_EQ(column("stato", 10001), "6");
    EXPECT_EQ(storiaX(), 0);
    EXPECT_EQ(registrazioniSospese().nomi(), tenuti);
    EXPECT_TRUE(published.isEmpty());
    EXPECT_TRUE(mail.sent.isEmpty());

    // The find cannot read the order: told as the read, nothing sent.
    trova("10001");
    selectState(p->cmbAvanzamentoLumo03, "X");
    boxes.shown.clear();
    sim.clearJournal();
    p->txtIDManualeLumo03->setText("10099");
    {
        TableHeld held(conn(), databaseName(), "lumo03", 1);
        p->imgCmdLumo03[1]->click();
    }
    EXPECT_EQ(boxes.texts(), QStringList{"Impossibile leggere l'ordine 10099: il database è occupato da "
                                         "un'altra operazione. Riprovare tra qualche istante."});
    EXPECT_TRUE(runs().isEmpty());
    EXPECT_EQ(p->txtIDManualeLumo03->text(), "10099");
    EXPECT_EQ(column("stato", 10001), "6");

    // Its own number back: found again, and annulled at the next click.
    boxes.shown.clear();
    p->txtIDManualeLumo03->setText("10001");
    p->imgCmdLumo03[1]->click();
    EXPECT_EQ(p->chiaveOrdine(), "L10001");
    EXPECT_EQ(column("stato", 10001), "6");
    selectState(p->cmbAvanzamentoLumo03, "X");
    p->txtDataChiusuraLumo03->setText("151226");
    sim.clearJournal();
    p->imgCmdLumo03[1]->click();
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(runs(), QStringList{"TRBPGM.int DEL,10001"});
    EXPECT_TRUE(annullato("10001"));
    EXPECT_EQ(column("stato", 10001), "X");
    EXPECT_EQ(registrazioniSospese().nomi(), tenuti);
}
