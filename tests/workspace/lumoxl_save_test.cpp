// Saving the request panel: back office first, database second.
#include "lumoxltest.h"

#include "common/cp1252.h"
#include "support/dbfaults.h"

namespace {

// The field names the program writes as the record file's second line. There are 30, each followed
// by "|", so splitting a record line on "|" gives 31 parts, the last one empty.
const QString kNomi = QStringLiteral(
    "i-num|i-stato|i-dataDataApertura|i-data-chiusura|i-ditta|i-richiedente|i-id-chiamata|i-causale|"
    "i-caus-chiusura|i-descrizione|i-conf-s|i-conf-a|i-conf-n|i-conf-d|i-conf-r|i-prezzo|i-preventivo|"
    "i-prezzo-subi-ril-int|i-oper|i-progetto|i-tecnico-ass|i-prodotto|i-dt-int|i-mat-pom|i-tariffa|"
    "i-contrattoA1|i-contrattoA2|i-contrattoB1|i-contrattoB2|i-codicecontrattoac|");

// Adds three helpers to the panel fixture: one reads back the record file caught from a VAR or STP
// run, one checks that the panel is emptied after a save, and one reads a stored row.
class LumoXLSave : public LumoXLTest {
  protected:
    // The lines of the record file as the program wrote it.
    QStringList righeFile() const { return fromCp1252(localFile()).split(QStringLiteral("\r\n")); }
    // The state a successful save leaves behind. There is no request number and no kept-number
    // tag, and the opening date box is back to 141226, the day the new requests here open on
    // (stored as 2026-12-14). The state is "A Aperto", the tariff and requester lists have nothing
    // chosen, and the alternative-amount picture is hidden.
    void expectPannelloVuoto() {
        const LumoXLPanel& p = *panel;
        EXPECT_TRUE(p.txtIdManualeLumoXL->text().isEmpty());
        // The tag is where a new request's back-office number is kept as "R" plus the number.
        // Empty means no number is waiting for a retry.
        EXPECT_TRUE(controlTag(p.txtIdManualeLumoXL).isEmpty());
        EXPECT_EQ(p.txtDataApertura->text(), QStringLiteral("141226"));
        EXPECT_TRUE(p.txtClienteRichiedente->text().isEmpty());
        EXPECT_TRUE(p.txtDescrizioneLumoXL->toPlainText().isEmpty());
        EXPECT_TRUE(p.txtCausaleSezioneContratto->text().isEmpty());
        EXPECT_EQ(p.cmbTipoTariffa->currentIndex(), -1);
        EXPECT_EQ(p.cmbRichiedenti->currentIndex(), -1);
        EXPECT_EQ(p.cmbStatoLumoXl->currentText(), QStringLiteral("A Aperto"));
        EXPECT_TRUE(p.picImportoAlternativo->isHidden());
    }
    // Reads each named column of request id through colonna and joins them with "|", so one
    // comparison covers many columns. A Null column comes back as the text "NULL".
    QString riga(int id, const QStringList& colonne) {
        QStringList out;
        for (const QString& c : colonne)
            out << colonna(c, id);
        return out.join(QLatin1Char('|'));
    }
};

// A chosen user the lists no longer hold stops the save with a message.
TEST_F(LumoXLSave, AChosenUserThatCannotBeReadStopsTheSave) {
    // The same check runs for the requester list and the technician list.
    for (QComboBox* combo : {panel->cmbRichiedenti, panel->cmbTecnici}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        compilaNuova();
        // Item data 999 is a user code that no list holds, so the chosen user cannot be resolved
        // when saving.
        combo->addItem(QStringLiteral("Utente cessato"), 999);
        combo->setCurrentIndex(combo->count() - 1);
        // Cleared so that the size check counts only the boxes of this save.
        boxes.shown.clear();
        panel->imgAggiornaLumoXL->click();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("5 - "))) << boxes.last().text.toStdString();
        // The panel still holds the typed values, because the save stopped before the panel is
        // emptied.
        EXPECT_EQ(panel->txtClienteRichiedente->text(), QStringLiteral("Sig. Bruno Galli"));
        // Takes the added user away again, so the list is as before for the next pass.
        combo->removeItem(combo->count() - 1);
    }
    // Neither the number request (ULT) nor the booking (VAR) ran, and the three rows the fixture
    // starts with are all that is stored.
    EXPECT_TRUE(runs().filter(QStringLiteral("ULT")).isEmpty());
    EXPECT_TRUE(runs().filter(QStringLiteral("VAR")).isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM lumoxl")), QStringLiteral("3"));
}

TEST_F(LumoXLSave, ANewRequestTakesItsNumberThenTheBackOfficeThenTheRow) {
    // Catches the file passed to the VAR run, so righeFile can read what the program wrote.
    catchLocalFile(QStringLiteral("TRB301.int"), QStringLiteral("VAR"));
    compilaNuova();
    panel->imgAggiornaLumoXL->click();

    // ULT comes first and returns 20001. That number then names the record file sent with VAR,
    // together with project 2403.
    EXPECT_EQ(runs(), (QStringList{QStringLiteral("TRB301.int ULT,245,"),
                                   QStringLiteral("TRB301.int VAR,245,/usr/tmp/lumoxl_2403_20001.txt")}));
    const QStringList righe = righeFile();
    ASSERT_GE(righe.size(), 2);
    // Dates are written as dd/MM/yyyy. Empty fields are written as a single blank, and amounts as
    // nine zero-padded digits, a comma and two decimals.
    EXPECT_EQ(righe[0],
              QStringLiteral("20001|A|14/12/2026| |Sig. Bruno Galli|TK-0999|4N|4N|Disco guasto| | | | | "
                             "|000000000,00|000000000,00|000000000,00|MR|NC|2403|NC|Dell PowerEdge T150|"
                             "15/12/2026|M|H|A1| | |B2|A2|"));
    EXPECT_EQ(righe[1], kNomi);
    // No file transfer ran besides the back-office calls.
    EXPECT_TRUE(transferFiles().isEmpty());

    // A new request ends with this information box naming the number the back office gave.
    expectMessages(boxes, {QStringLiteral("CREATO LUMOXL 20001")}, QStringLiteral("ATTENZIONE"),
                   MsgIcon::Information);
    // The row is inserted under the back office's number. An empty closing date is stored as Null.
    EXPECT_EQ(
        riga(20001, {"idProgetto", "dataApertura", "dataAssegnata", "dataChiusura", "richiedente", "tecnico",
                     "clienteRichiedente", "riferimentoChiamataCliente", "causale", "causaleChiusura",
                     "descrizioneSezioneContratto", "flagContratto", "tipoTariffa", "importoAlternativo",
                     "orePreviste", "forfaitPrevisto", "fasciaAssegnata", "stato"}),
        QStringLiteral("2403|2026-12-14|2026-12-15|NULL|MR|NC|Sig. Bruno Galli|TK-0999|A2|A2|"
                       "Assistenza Hardware Server|N|H|45.50|0.00|0.00|M|A"));
    // Amounts the panel leaves empty are stored as 0.00, while the flags and confirmation fields
    // stay Null.
    EXPECT_EQ(
        riga(20001, {"importoFattura", "costoEsterno", "costoInterno", "costoMateriale", "valoreMateriale",
                     "ore", "flagSospeso", "flagFatturato", "ConfermaSerie", "ConfermaNumero", "recuperato"}),
        QStringLiteral("0.00|0.00|0.00|0.00|0.00|0.00|NULL|NULL|NULL|NULL|NULL"));
    EXPECT_EQ(riga(20001, {"descrizione", "descrizioneProdotto", "note"}),
              QStringLiteral("Disco guasto|Dell PowerEdge T150|Chiamare prima delle 9"));
    expectPannelloVuoto();
}

// Saving a shown request must keep the stored values the panel does not edit, while the back
// office still gets the record.
TEST_F(LumoXLSave, AStoredRequestIsWrittenBackWithItsHiddenValues) {
    catchLocalFile(QStringLiteral("TRB301.int"), QStringLiteral("VAR"));
    // 502 is locked by the back office; saving is still offered, and the back office judges it.
    mostra(QStringLiteral("502"));
    panel->imgAggiornaLumoXL->click();
    // A stored request asks for no number. FAT runs with its id padded to five digits (502 gives
    // 00502), and then VAR books the record.
    EXPECT_EQ(runs(), (QStringList{QStringLiteral("TRB301.int FAT,00502"),
                                   QStringLiteral("TRB301.int VAR,245,/usr/tmp/lumoxl_2403_502.txt")}));
    // Billed by a tariff on a covered reason: the question, and no creation message.
    EXPECT_EQ(takeMessages(),
              QStringList{QStringLiteral("Stai creando un LUMOXL a pagamento su un contratto. Continui? ")});
    // The first record line, split into its 31 parts.
    const QStringList campi = righeFile().value(0).split(QLatin1Char('|'));
    // importoFattura 112.50 is written as 000000112,50.
    EXPECT_EQ(campi.value(14), QStringLiteral("000000112,50"));
    // Part 16 carries costoEsterno: 10.00 is written as 000000010,00.
    EXPECT_EQ(campi.value(16), QStringLiteral("000000010,00"));
    EXPECT_EQ(campi.value(6), QStringLiteral("1S"));
    // Hours, costs, the suspension flag, the closing reason and date, and a Null note come back
    // unchanged. flagFatturato and costoInterno take the values the save always gives them.
    EXPECT_EQ(
        riga(502, {"importoFattura", "ore", "costoEsterno", "costoMateriale", "valoreMateriale",
                   "costoInterno", "importoAlternativo", "orePreviste", "forfaitPrevisto", "flagSospeso",
                   "flagFatturato", "causaleChiusura", "stato", "dataChiusura", "note"}),
        QStringLiteral("112.50|2.50|10.00|15.00|25.00|0.00|45.00|0.00|0.00|N|NULL|B2|C|2024-04-09|NULL"));
    expectPannelloVuoto();

    // A planned request keeps its planned hours and flat amount, and no agreed amount.
    mostra(QStringLiteral("503"));
    // Planned hours are typed as hours:minutes, so 7:30 becomes 7 + 30/60 = 7.50 in orePreviste.
    panel->txtOrePrevisteLumoXL->setText(QStringLiteral("7:30"));
    panel->txtDescrizioneProdotto->setText(QStringLiteral("Lettori"));
    panel->imgAggiornaLumoXL->click();
    EXPECT_EQ(takeMessages(), QStringList{});
    // The flat amount 300.00 and tariff P stay as stored, and the agreed amount is 0.00.
    EXPECT_EQ(riga(503, {"orePreviste", "forfaitPrevisto", "importoAlternativo", "tipoTariffa", "stato"}),
              QStringLiteral("7.50|300.00|0.00|P|L"));
}

TEST_F(LumoXLSave, TextsAreStoredAsTypedAndEmptyOnesAsNull) {
    compilaNuova();
    LumoXLPanel& p = *panel;
    p.txtClienteRichiedente->clear();
    // The backslash and "n" are typed as two plain characters and must not turn into a line break.
    // The "|" is kept in the database.
    typeText(p.txtClienteRichiedente, QStringLiteral("D'Amico \\n x|y"));
    // Quotes and a semicolon must reach the column as written.
    p.txtRifChiamataCliente->setText(QStringLiteral("Rif \"1\"; DROP"));
    // A cleared note is stored as Null.
    p.txtNoteLumoXL->clear();
    // Text made only of blanks counts as empty, so it is stored as Null.
    p.txtDescrizioneProdotto->setText(QStringLiteral("   "));
    // The blanks around the text are trimmed. CR LF is stored as LF in the database and becomes a
    // single space in the record.
    p.txtDescrizioneLumoXL->setPlainText(QStringLiteral("  due\r\nrighe  "));
    // A two-digit year of 89 becomes 2089, while 99 in the next box becomes 1999.
    p.txtDataAssegnataLumoXL->setText(QStringLiteral("010189"));
    p.txtDataChiusuraLumoXL->setText(QStringLiteral("010199"));
    catchLocalFile(QStringLiteral("TRB301.int"), QStringLiteral("VAR"));
    p.imgAggiornaLumoXL->click();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("CREATO LUMOXL 20001")});
    EXPECT_EQ(riga(20001, {"clienteRichiedente", "riferimentoChiamataCliente", "note", "descrizioneProdotto",
                           "dataAssegnata", "dataChiusura"}),
              QStringLiteral("D'Amico \\n x|y|Rif \"1\"; DROP|NULL|NULL|2089-01-01|1999-01-01"));
    // Line breaks stay inside a text, blanks around it go.
    EXPECT_EQ(colonna(QStringLiteral("descrizione"), 20001), QStringLiteral("due\nrighe"));
    // In the record a "|" is a blank, so no field moves.
    const QStringList campi = righeFile().value(0).split(QLatin1Char('|'));
    // 30 fields plus the empty part after the trailing "|". A "|" inside a text would have added a
    // part.
    ASSERT_EQ(campi.size(), 31);
    // In the record the "|" typed in the customer text is replaced by a blank.
    EXPECT_EQ(campi[4], QStringLiteral("D'Amico \\n x y"));
    // Part 3 is the closing date, and part 22 the assigned date.
    EXPECT_EQ(campi[3], QStringLiteral("01/01/1999"));
    EXPECT_EQ(campi[22], QStringLiteral("01/01/2089"));
    EXPECT_EQ(campi[8], QStringLiteral("due righe"));
}

// An assigned date left empty is stored as Null and sent blank: for a new
// request, and for a stored one whose date is taken away (501's is its
// opening date).
TEST_F(LumoXLSave, AnEmptyAssignedDateIsStoredAsNullAndSentBlank) {
    // Two passes share this catch: a new request first, then stored request 501.
    catchLocalFile(QStringLiteral("TRB301.int"), QStringLiteral("VAR"));
    compilaNuova();
    panel->txtDataAssegnataLumoXL->clear();
    panel->imgAggiornaLumoXL->click();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("CREATO LUMOXL 20001")});
    EXPECT_EQ(colonna(QStringLiteral("dataAssegnata"), 20001), QStringLiteral("NULL"));
    // Part 22 of the record is the assigned date, sent as a single blank when empty.
    EXPECT_EQ(righeFile().value(0).split(QLatin1Char('|')).value(22), QStringLiteral(" "));

    mostra(QStringLiteral("501"));
    // 501 starts with an assigned date, so clearing it is a real change.
    ASSERT_EQ(panel->txtDataAssegnataLumoXL->text(), QStringLiteral("020424"));
    panel->txtDataAssegnataLumoXL->clear();
    // No answer is queued for the question, and the save goes on as for a yes.
    panel->imgAggiornaLumoXL->click();
    // Billed by a tariff on a covered reason: the question, answered yes.
    EXPECT_EQ(takeMessages(),
              QStringList{QStringLiteral("Stai creando un LUMOXL a pagamento su un contratto. Continui? ")});
    EXPECT_EQ(colonna(QStringLiteral("dataAssegnata"), 501), QStringLiteral("NULL"));
    EXPECT_EQ(righeFile().value(0).split(QLatin1Char('|')).value(22), QStringLiteral(" "));
}

// The print button saves first and then prints through STP, which takes the place of VAR.
TEST_F(LumoXLSave, PrintingWithSaving) {
    compilaNuova();
    panel->imgStampaLumoXL->click();
    // The first run is ULT for the number. STP carries the record file for 20001.
    EXPECT_EQ(runs().value(1), QStringLiteral("TRB301.int STP,245,/usr/tmp/lumoxl_2403_20001.txt"));
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("CREATO LUMOXL 20001")});
    // The simulator has logged one print.
    EXPECT_EQ(sim.state().value("stampeLumoXL").toArray().size(), 1);

    // The back office saved but could not print: the user is told, the save goes on.
    sim.updateState([](QJsonObject& s) { s.insert("stampanteFerma", true); });
    // Shows the request just created, so this print is a save of a stored request.
    mostra(QStringLiteral("20001"));
    boxes.shown.clear();
    panel->txtClienteRichiedente->setText(QStringLiteral("Altro"));
    panel->imgStampaLumoXL->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    // The error box names the request as registered, and the row and panel are handled as after a
    // good save.
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Errore Cobol - Stampa non eseguita: \r\nLUMOXL 20001 REGISTRATO"));
    EXPECT_EQ(boxes.last().title, QStringLiteral("ERRORE"));
    EXPECT_EQ(colonna(QStringLiteral("clienteRichiedente"), 20001), QStringLiteral("Altro"));
    EXPECT_TRUE(panel->txtClienteRichiedente->text().isEmpty());
}

TEST_F(LumoXLSave, RefusedOrUnreachableBackOfficeLeavesTheDatabaseAndThePanel) {
    // Unreachable when the number is asked.
    compilaNuova();
    // The number request cannot reach the back office, so the save stops before any number is
    // taken.
    takeServerDown();
    panel->imgAggiornaLumoXL->click();
    expectErrorBoxes({QStringLiteral("Errore Connessione SOCKET"), QStringLiteral("LUMOXL NON AGGIORNATO")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM lumoxl")), QStringLiteral("3"));
    EXPECT_EQ(panel->txtClienteRichiedente->text(), QStringLiteral("Sig. Bruno Galli"));
    EXPECT_TRUE(controlTag(panel->txtIdManualeLumoXL).isEmpty());

    // Refused: the back office's messages; the number taken is kept out of sight for a retry.
    ASSERT_TRUE(sim.start(0));
    gBackofficeSettings.port = sim.port();
    boxes.shown.clear();
    // Every VAR gets this error line, which the panel shows after "Errore Cobol ".
    sim.addHandler(QStringLiteral("TRB301.int"), QStringLiteral("VAR"),
                   [](bosim::RunContext&) { return QStringList{QStringLiteral("ERRORE TRACCIATO")}; });
    panel->imgAggiornaLumoXL->click();
    expectErrorBoxes(
        {QStringLiteral("Errore Cobol ERRORE TRACCIATO"), QStringLiteral("LUMOXL NON AGGIORNATO")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM lumoxl")), QStringLiteral("3"));
    EXPECT_EQ(panel->txtClienteRichiedente->text(), QStringLiteral("Sig. Bruno Galli"));
    // A number was taken, but neither the number box nor its tag shows it.
    EXPECT_TRUE(controlTag(panel->txtIdManualeLumoXL).isEmpty());
    EXPECT_TRUE(panel->txtIdManualeLumoXL->text().isEmpty());

    // Accepted at last: under the number it gave, asked for once.
    catchLocalFile(QStringLiteral("TRB301.int"), QStringLiteral("VAR"));
    boxes.shown.clear();
    // The retry asks for no second number. It books 20001 again, so the runs hold one ULT and two
    // VARs, and a fourth row is inserted.
    panel->imgAggiornaLumoXL->click();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("CREATO LUMOXL 20001")});
    EXPECT_EQ(runs(), (QStringList{QStringLiteral("TRB301.int ULT,245,"),
                                   QStringLiteral("TRB301.int VAR,245,/usr/tmp/lumoxl_2403_20001.txt"),
                                   QStringLiteral("TRB301.int VAR,245,/usr/tmp/lumoxl_2403_20001.txt")}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM lumoxl")), QStringLiteral("4"));
}

TEST_F(LumoXLSave, ANewRequestOrAFindLetsTheKeptNumberGo) {
    // The booking refused: the number stays with the panel's request...
    const auto rifiutaPrenotazione = [this] {
        // One scripted error reply for the next VAR only, so later saves succeed.
        bosim::ScriptedReply rifiuto;
        rifiuto.lines = {QStringLiteral("ERRORE TRACCIATO")};
        rifiuto.program = QStringLiteral("TRB301.int");
        rifiuto.function = QStringLiteral("VAR");
        sim.scriptReply(rifiuto);
        // The refused save leaves the number it took (20001, and 20003 in the second round) with
        // the panel's request.
        panel->imgAggiornaLumoXL->click();
        // The error boxes of the refusal are cleared, so the later checks see only the next save.
        boxes.shown.clear();
    };
    // ...until "Nuova Richiesta" starts another one,
    compilaNuova();
    rifiutaPrenotazione();
    // A new request drops the kept number. The next save asks again and gets 20002, without
    // reusing 20001.
    compilaNuova();
    panel->imgAggiornaLumoXL->click();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("CREATO LUMOXL 20002")});

    // or the finder turns the panel to another request.
    compilaNuova();
    rifiutaPrenotazione();
    // Finding another request (9999) drops the kept 20003, so the next save gets 20004. The row
    // count is 3 + 2 = 5.
    mostra(QStringLiteral("9999"));
    boxes.shown.clear();
    compilaCampi();
    panel->imgAggiornaLumoXL->click();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("CREATO LUMOXL 20004")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM lumoxl")), QStringLiteral("5"));
}

// Typing stops where the one-line boxes' columns (or the panel) stop.
TEST_F(LumoXLSave, TheOneLineBoxesTakeWhatTheirColumnsHold) {
    scegliProgetto(2403);
    // 51 characters are typed and 50 are kept, as for the call reference.
    typeText(panel->txtClienteRichiedente, QString(51, QLatin1Char('c')));
    EXPECT_EQ(panel->txtClienteRichiedente->text().size(), 50);
    typeText(panel->txtRifChiamataCliente, QString(51, QLatin1Char('r')));
    EXPECT_EQ(panel->txtRifChiamataCliente->text().size(), 50);
    // The product text stops at 255 of 256.
    typeText(panel->txtDescrizioneProdotto, QString(256, QLatin1Char('h')));
    EXPECT_EQ(panel->txtDescrizioneProdotto->text().size(), 255);
}

TEST_F(LumoXLSave, NothingIsSentWithoutProjectCompanyOrValidFields) {
    // No project: nothing at all.
    panel->imgAggiornaLumoXL->click();
    // With no project chosen the click does nothing, not even a message.
    EXPECT_TRUE(boxes.shown.isEmpty());

    // A check fails, or the question is answered No: nothing is sent.
    compilaNuova();
    // Three decimals fail the amount check, and the save stops with this message.
    panel->txtImportoFattura->setText(QStringLiteral("1.505"));
    panel->imgAggiornaLumoXL->click();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Per Importo Fattura max 2 decimali.")});
    panel->txtImportoFattura->clear();
    // A contract reason with tariff H raises the question, and the queued No stops the save.
    panel->txtCausaleSezioneContratto->setText(
        QStringLiteral("A1 Assistenza Operativa Server Dell PowerEdge T150 (Con Contratto)"));
    boxes.answers.enqueue(MsgAnswer::No);
    panel->imgAggiornaLumoXL->click();
    EXPECT_EQ(takeMessages(),
              QStringList{QStringLiteral("Stai creando un LUMOXL a pagamento su un contratto. Continui? ")});

    // A project without a customer company: the error box before anything goes out.
    panel->txtCausaleSezioneContratto->setText(
        QStringLiteral("A2 Assistenza Hardware Server (Senza Contratto)"));
    // A Null company and a company of only blanks give the same critical box.
    for (const char* ditta : {"NULL", "'   '"}) {
        conn().execute(QStringLiteral("UPDATE progetti SET ditta=%1 WHERE idProgetto=2403").arg(ditta));
        panel->imgAggiornaLumoXL->click();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.last().text,
                  QStringLiteral("94 - Invalid use of Null\r\nNessun dato è stato salvato."));
        EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
        EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
        boxes.shown.clear();
    }
    // Nothing reached the back office or the table in any of these cases.
    EXPECT_TRUE(runs().filter(QStringLiteral("ULT")).isEmpty());
    EXPECT_TRUE(runs().filter(QStringLiteral("VAR")).isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM lumoxl")), QStringLiteral("3"));
}

} // namespace

namespace {

// A new request the back office took and the database refused: the number
// box shows the back office's number (kept as the key of a new request), and
// the retry from the panel books under it once and inserts the row.
TEST_F(LumoXLSave, ANewRequestTheDatabaseRefusedIsRetriedUnderTheBackOfficesNumber) {
    // Each case builds one database fault. It is held as shared_ptr<void> so that different fault
    // types fit in one vector, and it lasts as long as the pointer.
    struct Caso {
        const char* nome;
        std::function<std::shared_ptr<void>()> guasto;
    };
    // One fault holds the table's rows, and the other interrupts the INSERT after the back office
    // has taken the record.
    const std::vector<Caso> casi = {
        {"its rows held",
         [&] { return std::make_shared<RowsHeld>(conn(), databaseName(), QStringLiteral("lumoxl"), 1); }},
        {"its write interrupted",
         [&] {
             return std::make_shared<StatementInterrupted>(conn(), QStringLiteral("INSERT INTO lumoxl"));
         }},
    };
    // Each case gets the next number, 20001 then 20002.
    int numero = 20001;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString n = QString::number(numero);
        compilaNuova();
        boxes.shown.clear();
        {
            // The fault is released when the block ends, so the retry below runs without it.
            const std::shared_ptr<void> guasto = c.guasto();
            panel->imgAggiornaLumoXL->click();
        }
        ASSERT_EQ(boxes.shown.size(), 1);
        // The message tells the user that the back office already has the request under its
        // number.
        EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("La richiesta ") + n +
                                               QStringLiteral(" è già stata inviata al gestionale")))
            << boxes.last().text.toStdString();
        // The number box shows the back office's number, and the tag marks it with "R" as the key
        // of a new request.
        EXPECT_EQ(panel->txtIdManualeLumoXL->text(), n);
        EXPECT_EQ(controlTag(panel->txtIdManualeLumoXL), QStringLiteral("R") + n);
        // The row was not inserted.
        EXPECT_EQ(colonna(QStringLiteral("COUNT(*)"), numero), QStringLiteral("0"));

        boxes.shown.clear();
        // The retry asks for no new number and inserts the row under the shown number.
        panel->imgAggiornaLumoXL->click();
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("CREATO LUMOXL ") + n});
        EXPECT_EQ(colonna(QStringLiteral("CONCAT_WS('|', idProgetto, clienteRichiedente)"), numero),
                  QStringLiteral("2403|Sig. Bruno Galli"));
        expectPannelloVuoto();
        ++numero;
    }
    // One number each, each booked twice under it.
    EXPECT_EQ(runs().filter(QStringLiteral("ULT")).size(), 2);
    // Each number is booked twice under the same file, once before the database failure and once
    // on the retry.
    EXPECT_EQ(runs().filter(QStringLiteral("VAR")),
              (QStringList{QStringLiteral("TRB301.int VAR,245,/usr/tmp/lumoxl_2403_20001.txt"),
                           QStringLiteral("TRB301.int VAR,245,/usr/tmp/lumoxl_2403_20001.txt"),
                           QStringLiteral("TRB301.int VAR,245,/usr/tmp/lumoxl_2403_20002.txt"),
                           QStringLiteral("TRB301.int VAR,245,/usr/tmp/lumoxl_2403_20002.txt")}));
    // The simulator holds exactly the two requests, once each.
    EXPECT_EQ(sim.state().value("lumoxl").toObject().keys().filter(QStringLiteral("2000")).size(), 2);
    // No registration is left waiting after the retries succeed.
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

} // namespace
