/*
 * Tests the order (LUMO03) exchanges with the back office through the simulator: sending a record
 * (VAR), reading it back (KORVEN), cancelling it (DEL), reading worked hours (ORELAV), sending
 * progress (VARAV), uploading documentation and sending a project's forfait totals (FORF). The
 * OrdiniTest fixture gives a sample order, reads orders kept in the simulator's state, captures
 * the local transfer file while the back-office program runs, and runs tables of failure cases.
 * Each test checks the uploaded bytes, the commands, the log lines, the error boxes, the hourglass
 * and that no transfer file is left behind.
 */
#include "support/lettura.h"
#include "support/timesheetexchangetest.h"

#include "backoffice/ordini.h"

#include <QJsonObject>
#include <memory>

using bosim::JournalEntry;

namespace {

// The name line that follows the data line in a VAR file: 24 labels, each followed by "|", in the
// same order as the data fields.
const QString kLabels = QStringLiteral(
    "o-num|o-formal|o-prev-prog|o-prev-fatt|o-imp-fatt|o-dest|o-modulo|o-des1|o-des2|o-des3|o-des4|o-des5|"
    "o-des6|o-ril|o-progr|o-causale|o-avanz|o-attenzione|o-release|o-progetto|o-priorita|o-documentazione|"
    "o-dataApertura|o-dataChiusura|");

class OrdiniTest : public BackofficeTest {
  protected:
    // A sample order for project 1234, order 5678 and company 012. Its richiedente, programmatore,
    // codiceReparto, codiceStatoLumo03 and clienteRichiedente fields land in o-ril, o-progr,
    // o-causale, o-avanz and o-attenzione.
    static TracciatoLumo03 ordine() {
        TracciatoLumo03 o;
        o.idProgetto = QStringLiteral("1234");
        o.idLumo03 = QStringLiteral("5678");
        o.ditta = QStringLiteral("012");
        o.oreProgrammazionePreviste = QStringLiteral("0012");
        o.oreDaFatturare = QStringLiteral("0010");
        o.importo = QStringLiteral("000001500,50");
        o.codiceDestinazione = QStringLiteral("C");
        o.modulo = QStringLiteral("VE");
        o.descrizione = QStringLiteral("Stampa fatture");
        o.richiedente = QStringLiteral("ROSSI");
        o.programmatore = QStringLiteral("BIANCHI");
        o.codiceReparto = QStringLiteral("P");
        o.codiceStatoLumo03 = QStringLiteral("A");
        o.clienteRichiedente = QStringLiteral("Verdi/MARIO");
        o.codiceDocumentazione = QStringLiteral("N");
        o.dataApertura = QStringLiteral("03/02/2025");
        return o;
    }

    // Checks that the boxes shown are exactly these texts, each with the "ERRORE" title and the
    // critical icon.
    void expectErrorBoxes(const QStringList& texts) {
        expectMessages(boxes, texts, QStringLiteral("ERRORE"), MsgIcon::Critical);
    }

    QJsonObject storedOrder(const QString& number) const {
        // Gives an empty object when the simulator keeps no order under this number.
        return sim.state().value("lumo03").toObject().value(number).toObject();
    }

    // Keeps the local transfer file as it is while the program runs, then
    // answers with the lines given.
    void captureLocalFile(const QString& function, const QString& name, const QStringList& reply = {}) {
        // The functions remove their transfer file once the run is over, so the file is read
        // inside the simulator's run handler. It is read from the same folder that transferFiles()
        // later checks is empty.
        const QString path = transferFolderPath() + QLatin1Char('/') + name;
        // The handler gets a copy of the shared pointer, so what it reads lands in the fixture's
        // buffer.
        auto captured = m_localFile;
        sim.addHandler(QStringLiteral("TRBPGM.int"), function, [path, captured, reply](bosim::RunContext&) {
            QFile f(path);
            // If the file cannot be opened, the buffer keeps its earlier contents.
            if (f.open(QIODevice::ReadOnly))
                *captured = f.readAll();
            return reply;
        });
    }
    // Gives the bytes captured by the last handler that ran, or an empty array if none ran.
    QByteArray localFile() const { return *m_localFile; }

    // A row of a table of failures: the number the call is given, how the
    // simulator is set up, the messages shown.
    struct NumberCase {
        const char* name;
        QString number;
        std::function<void()> arrange;
        QStringList messages;
        // This field is read only by the KORVEN table. The other tables leave it at 0.
        long errore = 0; // for a read: its failure, 0 for none
    };
    // Runs each row through call (which checks the result) and checks the
    // messages and the hourglass.
    template <class Call> void checkNumberCases(const std::vector<NumberCase>& cases, Call call) {
        // The box list is cleared for each row, so every row's messages are checked on their own.
        for (const NumberCase& c : cases) {
            SCOPED_TRACE(c.name);
            boxes.shown.clear();
            c.arrange();
            call(c.number);
            expectErrorBoxes(c.messages);
            EXPECT_FALSE(cursor.busy);
        }
    }

  private:
    // Shared with the run handlers, so it outlives each handler's copy.
    std::shared_ptr<QByteArray> m_localFile = std::make_shared<QByteArray>();
};

// --- inviaLumo03 ---

TEST_F(OrdiniTest, InviaLumo03SendsTheRecordAndTheBackOfficeKeepsIt) {
    // The description is 59 'a', CR LF and 339 'b', 400 characters in all. CR and LF each become a
    // blank, so o-des1 ends with a blank and o-des2 starts with one. Six 60-character fields hold
    // only 360 characters, so the last 40 'b' are not sent.
    TracciatoLumo03 o = ordine();
    // 400 characters with a line break at character 60, and a typed "|".
    o.descrizione = QString(59, QLatin1Char('a')) + QStringLiteral("\r\n") + QString(339, QLatin1Char('b'));
    // The typed "|" is turned into a blank, so it cannot split the field.
    o.clienteRichiedente = QStringLiteral("Verdi|Rossi/MARIO");
    ASSERT_TRUE(inviaLumo03(o));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(cursor.busy);
    // The local transfer file is gone once the call returns.
    EXPECT_TRUE(transferFiles().isEmpty());

    // Empty fields such as o-formal, o-release, o-priorita and o-dataChiusura are sent as a single
    // blank.
    const QString line1 = "5678| |0012|0010|000001500,50|C|VE|" + QString(59, 'a') + " | " +
                          QString(59, 'b') + "|" + QString(60, 'b') + "|" + QString(60, 'b') + "|" +
                          QString(60, 'b') + "|" + QString(60, 'b') +
                          "|ROSSI|BIANCHI|P|A|Verdi Rossi/MARIO| |1234| |N|03/02/2025| |";
    const QList<JournalEntry> up = sim.journal().uploads();
    ASSERT_EQ(up.size(), 1);
    EXPECT_EQ(up[0].text, QStringLiteral("/usr/tmp/lumo03_1234_5678.txt"));
    EXPECT_TRUE(up[0].conversion);
    // The upload is made with conversion and carries LF line ends in CP1252. The local file in the
    // next test has CRLF.
    EXPECT_EQ(up[0].data, toCp1252(line1 + "\n" + kLabels + "\n"));
    EXPECT_EQ(sim.journal().commands(),
              (QStringList{"echo $$", "cobrun /usr/menu/TRBPGM.int VAR,012,/usr/tmp/lumo03_1234_5678.txt"}));
    EXPECT_EQ(logLines(), QStringList{"PC07 - Scedulo Programma=TRBPGM.int Funzione=VAR Parametri=012 "
                                      "FileParametri=/usr/tmp/lumo03_1234_5678.txt"});

    const QJsonObject stored = storedOrder("5678");
    EXPECT_EQ(stored.value("ditta").toString(), "012");
    EXPECT_EQ(stored.value("campi").toObject().value("o-attenzione").toString(), "Verdi Rossi/MARIO");
    // The stored o-des2 is the blank from the line break followed by 59 'b'.
    EXPECT_EQ(stored.value("campi").toObject().value("o-des2").toString(), " " + QString(59, 'b'));
}

// An empty description fills all six description fields with one blank each, and an empty opening
// date becomes a blank too.
TEST_F(OrdiniTest, InviaLumo03LocalFileHasTwoCrLfLinesAndBlanksForEmptyFields) {
    captureLocalFile("VAR", "lumo03_1234_5678.txt");
    TracciatoLumo03 o = ordine();
    o.descrizione.clear();
    o.dataApertura.clear();
    ASSERT_TRUE(inviaLumo03(o));
    EXPECT_EQ(localFile(),
              toCp1252("5678| |0012|0010|000001500,50|C|VE| | | | | | |ROSSI|BIANCHI|P|A|Verdi/MARIO| "
                       "|1234| |N| | |\r\n" +
                       kLabels + "\r\n"));
}

// A reply with no line, or with a last line containing "@ok" in any letter case and with blanks
// around it, succeeds. A "Stampa non eseguita" line also succeeds, but shows that line joined with
// the first line. A lone "@OK" line or two other lines fail, showing "Errore Cobol" with the first
// line and then the not-updated message.
TEST_F(OrdiniTest, InviaLumo03Replies) {
    const QString notUpdated = QStringLiteral("LUMO03 NON AGGIORNATO");
    struct Case {
        const char* name;
        QStringList reply;
        bool result;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"no line", {}, true, {}},
        {"last line @OK", {"stampa eseguita", "  @ok fine "}, true, {}},
        {"print not made",
         {"ERR 7 stampante", "Stampa non eseguita", "x"},
         true,
         {"Errore Cobol - Stampa non eseguita: \r\nERR 7 stampante"}},
        {"one @OK line", {"@OK"}, false, {"Errore Cobol @OK", notUpdated}},
        {"two other lines", {"ERR 12", "record bloccato"}, false, {"Errore Cobol ERR 12", notUpdated}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        sim.scriptReply(c.reply);
        EXPECT_EQ(inviaLumo03(ordine()), c.result);
        expectErrorBoxes(c.messages);
        EXPECT_TRUE(transferFiles().isEmpty());
    }
}

// Every failure returns false, leaves no transfer file and stores nothing. When the company or
// order number is malformed, or the server is down, no session is opened at all.
TEST_F(OrdiniTest, InviaLumo03Failures) {
    const QString notUpdated = QStringLiteral("LUMO03 NON AGGIORNATO");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        TracciatoLumo03 ordine;
        QStringList messages;
        bool connected;
    };
    TracciatoLumo03 badCompany = ordine();
    badCompany.ditta = QStringLiteral("012;ls");
    TracciatoLumo03 badNumber = ordine();
    badNumber.idLumo03 = QStringLiteral("56 78");
    const std::vector<Case> cases = {
        {"upload refused",
         [&] { sim.failNextUpload(); },
         ordine(),
         {"Trasferimento in Errore", notUpdated},
         true},
        {"run fails", [&] { sim.failNextRun(); }, ordine(), {"Errore Cobol", notUpdated}, true},
        {"company code not a code", [] {}, badCompany, {"Errore Cobol", notUpdated}, false},
        {"order number not a number", [] {}, badNumber, {"Errore Cobol", notUpdated}, false},
        {"no server", [&] { takeServerDown(); }, ordine(), {"Errore Connessione SOCKET", notUpdated}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        sim.clearJournal();
        c.arrange();
        // Unlike the number functions, a missing server here shows "Errore Connessione SOCKET"
        // before the not-updated message.
        EXPECT_FALSE(inviaLumo03(c.ordine));
        expectErrorBoxes(c.messages);
        EXPECT_TRUE(transferFiles().isEmpty());
        if (!c.connected) {
            EXPECT_TRUE(sim.journal().sessions().isEmpty());
        }
        EXPECT_TRUE(storedOrder("5678").isEmpty());
    }
}

// --- leggiPropostaLumo03 ---

TEST_F(OrdiniTest, KorvenReturnsTheStoredOrderAsA25FieldRecord) {
    // The description is longer than one 60-character field, so it must be split across fields and
    // joined again when read back.
    TracciatoLumo03 o = ordine();
    o.descrizione = QString(60, QLatin1Char('x')) + QStringLiteral(" seconda parte");
    ASSERT_TRUE(inviaLumo03(o));
    sim.clearJournal();

    const QString record = leggiPropostaLumo03(QStringLiteral("5678"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(sim.journal().commands(), (QStringList{"echo $$", "cobrun /usr/menu/TRBPGM.int KORVEN,5678"}));
    EXPECT_EQ(logLines().last(), "PC07 - Scedulo Programma=TRBPGM.int Funzione=KORVEN Parametri=5678");

    // The KORVEN record splits into 25 fields. The date 03/02/2025 comes back as "030225", the
    // description is spread over fields 8 to 13, the project is field 20 and the company field 23.
    const QStringList f = campiLumo03Gestionale(record);
    ASSERT_EQ(f.size(), 25) << record.toStdString();
    EXPECT_EQ(f[1], "030225");
    EXPECT_EQ(f[3], "0012");
    EXPECT_EQ(f[5], "000001500,50");
    EXPECT_EQ(f[7], "VE");
    EXPECT_EQ((f.mid(8, 6).join(QString())).trimmed(), o.descrizione);
    EXPECT_EQ(f[14], "ROSSI");
    EXPECT_EQ(f[15], "BIANCHI");
    EXPECT_EQ(f[17], "A");
    EXPECT_EQ(f[18], "Verdi/MARIO");
    EXPECT_EQ(f[19], "N");
    EXPECT_EQ(f[20], "1234");
    EXPECT_EQ(f[23], "012");
}

// A record seeded directly into the simulator's state comes back byte for byte, with no
// reformatting.
TEST_F(OrdiniTest, KorvenAnswersASeededRecordUnchanged) {
    const QString seeded = QStringLiteral("777|010125| |8|8|100| C|VE|Prima| parte| | | | |ROSSI|BIANCHI|P|A|"
                                          "Verdi| N|0|| |600|");
    // Only the "record" key is set. The simulator answers this record instead of building one from
    // stored fields.
    sim.updateState([&](QJsonObject& s) {
        s.insert("lumo03", QJsonObject{{"777", QJsonObject{{"record", seeded}}}});
    });
    EXPECT_EQ(leggiPropostaLumo03(QStringLiteral("777")), seeded);
    EXPECT_EQ(campiLumo03Gestionale(seeded).size(), 25);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Rows with errore 0 return "" without throwing: the unknown-order message, "ERR12" shown as
// "ERRORE COBOL 12", a lone "@OK" with no box, and "@ok" in small letters giving "ERRORE COBOL "
// with its trailing blank. The other rows throw with kErroreGiaSegnalato after a box, or with
// kErroreGestionaleIrraggiungibile and no box.
TEST_F(OrdiniTest, KorvenFailures) {
    const QString runFailed = QStringLiteral("ERRORE PROGRAMMA COBOL FUNZIONE 'KORVEN'");
    const std::vector<NumberCase> cases = {
        {"unknown order", "4321", [] {}, {"ERRORE COBOL ODL 4321 NON PRESENTE"}},
        {"error code dropped", "4321", [&] { sim.scriptReply({"ERR12"}); }, {"ERRORE COBOL 12"}},
        {"three lines",
         "4321",
         [&] {
             sim.scriptReply({"@OK", "a", "b"});
         },
         {"ERRORE COBOL"},
         kErroreGiaSegnalato},
        {"no line", "4321", [&] { sim.scriptReply(QStringList{}); }, {"ERRORE COBOL"}, kErroreGiaSegnalato},
        {"@OK alone", "4321", [&] { sim.scriptReply({" @OK "}); }, {}},
        {"marker in small letters",
         "4321",
         [&] {
             sim.scriptReply({"@ok", "x"});
         },
         {"ERRORE COBOL "}},
        {"run fails", "4321", [&] { sim.failNextRun(); }, {runFailed}, kErroreGiaSegnalato},
        {"typed text not a number", "12;rm", [] {}, {runFailed}, kErroreGiaSegnalato},
        {"no server", "4321", [&] { takeServerDown(); }, {}, kErroreGestionaleIrraggiungibile},
    };
    // No record: the back office's own answer gives "", a failed read throws.
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        c.arrange();
        // letto catches the read's failure. oppure() gives "" when the read failed, and errore
        // gives the failure code, or 0 when there was none.
        const Letto<QString> l = letto([&] { return leggiPropostaLumo03(c.number); });
        EXPECT_EQ(l.oppure(), QString());
        EXPECT_EQ(l.errore, c.errore);
        expectErrorBoxes(c.messages);
        EXPECT_FALSE(cursor.busy);
    }
    // The typed "12;rm" never reached the command line.
    EXPECT_FALSE(sim.journal().commands().contains("cobrun /usr/menu/TRBPGM.int KORVEN,12;rm"));
}

TEST_F(OrdiniTest, RecordsOfAnotherFieldCountAreNotTaken) {
    // A record is taken only if splitting on "|" gives exactly 25 parts. The part after the final
    // "|" counts: 24 "x" joined plus "|" gives 25 parts, while adding "|x|" gives 26.
    const QString f24 = QStringList(24, QStringLiteral("x")).join('|');
    EXPECT_TRUE(campiLumo03Gestionale(f24).isEmpty());
    EXPECT_TRUE(campiLumo03Gestionale(f24 + "|x|").isEmpty());
    EXPECT_TRUE(campiLumo03Gestionale(QString()).isEmpty());
    EXPECT_EQ(campiLumo03Gestionale(f24 + "|").size(), 25);
}

// --- inviaAnnullamentoLumo03 ---

TEST_F(OrdiniTest, AnnullamentoConfirmedByTheBackOffice) {
    // The number goes to DEL as typed, leading zero included, and the simulator marks its stored
    // order 5678 as cancelled.
    ASSERT_TRUE(inviaLumo03(ordine()));
    sim.clearJournal();
    EXPECT_TRUE(gestionaleFatto(inviaAnnullamentoLumo03(QStringLiteral("05678"))));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(sim.journal().commands(), (QStringList{"echo $$", "cobrun /usr/menu/TRBPGM.int DEL,05678"}));
    EXPECT_EQ(logLines().last(), "PC07 - Scedulo Programma=TRBPGM.int Funzione=DEL Parametri=05678");
    EXPECT_TRUE(storedOrder("5678").value("annullato").toBool());
}

// Anything other than the one confirming line fails. The unknown-order text is shown after "Errore
// Cobol ", two lines or no line show "non specificato", and a malformed number shows "Errore
// Cobol" without running DEL. A missing server shows no box.
TEST_F(OrdiniTest, AnnullamentoFailures) {
    const QString notDone = QStringLiteral("LUMO03 NON ANNULLATO");
    const std::vector<NumberCase> cases = {
        {"unknown order", "09999", [] {}, {"Errore Cobol ERRODL 09999 NON PRESENTE", notDone}},
        {"two lines",
         "05678",
         [&] {
             sim.scriptReply({"DEL OK", "DEL OK"});
         },
         {"Errore Cobol: non specificato. ", notDone}},
        {"no line",
         "05678",
         [&] { sim.scriptReply(QStringList{}); },
         {"Errore Cobol: non specificato. ", notDone}},
        {"run fails", "05678", [&] { sim.failNextRun(); }, {"Errore Cobol", notDone}},
        {"not a number", "5678 x", [] {}, {"Errore Cobol", notDone}},
        {"no server", "05678", [&] { takeServerDown(); }, {}},
    };
    // gestionaleFatto turns the EsitoComando into true only when the back office did the
    // cancellation.
    checkNumberCases(
        cases, [](const QString& number) { EXPECT_FALSE(gestionaleFatto(inviaAnnullamentoLumo03(number))); });
}

// A refusal (two boxes) and an unreachable server (no box) give different EsitoComando values, so
// callers can tell them apart.
TEST_F(OrdiniTest, AnnullamentoTellsAnUnreachableServerApart) {
    // Refused by the back office: its messages.
    EXPECT_EQ(inviaAnnullamentoLumo03(QStringLiteral("09999")), EsitoComando::Rifiutato);
    EXPECT_EQ(boxes.texts().size(), 2);
    boxes.shown.clear();
    takeServerDown();
    EXPECT_EQ(inviaAnnullamentoLumo03(QStringLiteral("05678")), EsitoComando::Irraggiungibile);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// --- leggiOreLavorateLumo03 ---

TEST_F(OrdiniTest, OreLavorateFromTheBackOffice) {
    // The hours are stored under "5678", and "05678" still finds them. An order with no hours
    // gives "0.00".
    sim.updateState([](QJsonObject& s) { s.insert("oreLavorateOdl", QJsonObject{{"5678", "12.50"}}); });
    EXPECT_EQ(leggiOreLavorateLumo03(QStringLiteral("05678")), QStringLiteral("12.50"));
    EXPECT_EQ(leggiOreLavorateLumo03(QStringLiteral("4321")), QStringLiteral("0.00"));
    // Only the first call's session is checked, because the second call adds its own.
    EXPECT_EQ(sim.journal().commands().mid(0, 2),
              (QStringList{"echo $$", "cobrun /usr/menu/TRBPGM.int ORELAV,05678"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(logLines().isEmpty()); // this inquiry writes no log line
}

TEST_F(OrdiniTest, OreLavorateAddsUpTheProgrammersBookings) {
    // The bookings for "5678" and "05678" both count, while order "9" does not: 08,50 + 1,25 gives
    // 9.75. Decimal commas are read and a dot is written.
    sim.updateState([](QJsonObject& s) {
        s.insert("mandatiLumo03", QJsonObject{{"1", QJsonObject{{"odl", "5678"}, {"ore", "08,50"}}},
                                              {"2", QJsonObject{{"odl", "05678"}, {"ore", "1,25"}}},
                                              {"3", QJsonObject{{"odl", "9"}, {"ore", "3,00"}}}});
    });
    EXPECT_EQ(leggiOreLavorateLumo03(QStringLiteral("5678")), QStringLiteral("9.75"));
}

// The "@ORE LAV" marker must be in capitals. Blanks around the value and any later lines are
// dropped. Every other reply fails with a box and kErroreGiaSegnalato, except a missing server,
// which fails with no box.
TEST_F(OrdiniTest, OreLavorateReplies) {
    const QString runFailed = QStringLiteral("ERRORE PROGRAMMA COBOL FUNZIONE 'ORELAV'");
    struct Case {
        const char* name;
        QString number;
        std::function<void()> arrange;
        QString result;
        QStringList messages;
        long errore = 0; // the read's failure, 0 for none
    };
    const long shown = kErroreGiaSegnalato;
    const std::vector<Case> cases = {
        {"marker, blanks, further lines",
         "5678",
         [&] {
             sim.scriptReply({"@ORE LAV   7.25  ", "altro"});
         },
         "7.25",
         {}},
        {"marker in small letters",
         "5678",
         [&] { sim.scriptReply({"@ore lav 12.50"}); },
         "",
         {"ERRORE COBOL @ore lav 12.50"},
         shown},
        {"no line", "5678", [&] { sim.scriptReply(QStringList{}); }, "", {"ERRORE COBOL"}, shown},
        {"run fails", "5678", [&] { sim.failNextRun(); }, "", {runFailed}, shown},
        {"not a number", "", [] {}, "", {runFailed}, shown},
        {"no server", "5678", [&] { takeServerDown(); }, "", {}, kErroreGestionaleIrraggiungibile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        c.arrange();
        const Letto<QString> l = letto([&] { return leggiOreLavorateLumo03(c.number); });
        EXPECT_EQ(l.oppure(), c.result);
        EXPECT_EQ(l.errore, c.errore);
        expectErrorBoxes(c.messages);
    }
}

// --- inviaAvanzamentoODL ---

TEST_F(OrdiniTest, AvanzamentoSendsTheProgressRecordWithoutNameLine) {
    // The progress file is named after the workstation. It holds only "number|progress|" and CRLF,
    // with no name line, and is run with VARAV and the company code.
    captureLocalFile("VARAV", "lumo03_PC07_VARAV.txt");
    EXPECT_TRUE(inviaAvanzamentoODL(QStringLiteral("5678"), QStringLiteral("012"), QStringLiteral("3")));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(localFile(), QByteArray("5678|3|\r\n"));
    EXPECT_EQ(
        sim.journal().commands(),
        (QStringList{"echo $$", "cobrun /usr/menu/TRBPGM.int VARAV,012,/usr/tmp/lumo03_PC07_VARAV.txt"}));
    EXPECT_EQ(logLines(), QStringList{"PC07 - Schedulo Programma=TRBPGM.int Funzione=VARAV Parametri=012 "
                                      "FileParametri=/usr/tmp/lumo03_PC07_VARAV.txt"});
    EXPECT_TRUE(transferFiles().isEmpty());
}

// The back office writes the progress into o-avanz of the stored order. The uploaded copy has an
// LF line end.
TEST_F(OrdiniTest, AvanzamentoIsKeptByTheBackOffice) {
    ASSERT_TRUE(inviaLumo03(ordine()));
    EXPECT_TRUE(inviaAvanzamentoODL(QStringLiteral("5678"), QStringLiteral("012"), QStringLiteral("3")));
    EXPECT_EQ(storedOrder("5678").value("campi").toObject().value("o-avanz").toString(), "3");
    EXPECT_EQ(sim.journal().uploads().last().data, QByteArray("5678|3|\n"));
}

// Success needs more than one reply line with "@OK" as the last. Unlike VAR, a "STAMPA" line is no
// exception here. An empty company or number fails with no box and no upload, and "0/12" fails
// with "Errore Cobol" before any upload.
TEST_F(OrdiniTest, AvanzamentoRepliesAndFailures) {
    const QString notUpdated = QStringLiteral("ERRORE COBOL AVANZAMENTO ODL 5678 NON AGGIORNATO");
    struct Case {
        const char* name;
        QString number;
        QString company;
        std::function<void()> arrange;
        bool result;
        QStringList messages;
        bool connects;
    };
    const std::vector<Case> cases = {
        {"two lines ending @OK",
         "5678",
         "012",
         [&] {
             sim.scriptReply({"x", "@OK"});
         },
         true,
         {},
         true},
        {"one @OK line",
         "5678",
         "012",
         [&] { sim.scriptReply({"@OK"}); },
         false,
         {"Errore Cobol aggiornamento avanzamento ODL 5678\r\n@OK", notUpdated},
         true},
        {"no print rule here",
         "5678",
         "012",
         [&] {
             sim.scriptReply({"ERR", "STAMPA"});
         },
         false,
         {"Errore Cobol aggiornamento avanzamento ODL 5678\r\nERR", notUpdated},
         true},
        {"upload refused",
         "5678",
         "012",
         [&] { sim.failNextUpload(); },
         false,
         {"Trasferimento in Errore", notUpdated},
         true},
        {"run fails", "5678", "012", [&] { sim.failNextRun(); }, false, {"Errore Cobol", notUpdated}, true},
        {"empty company", "5678", "", [] {}, false, {}, false},
        {"empty number", "", "012", [] {}, false, {}, false},
        {"company not a code", "5678", "0/12", [] {}, false, {"Errore Cobol", notUpdated}, false},
        {"no server", "5678", "012", [&] { takeServerDown(); }, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        sim.clearJournal();
        c.arrange();
        EXPECT_EQ(inviaAvanzamentoODL(c.number, c.company, QStringLiteral("3")), c.result);
        expectErrorBoxes(c.messages);
        EXPECT_TRUE(transferFiles().isEmpty());
        if (!c.connects) {
            EXPECT_TRUE(sim.journal().uploads().isEmpty());
        }
    }
}

// --- inviaDocumentazioneODL ---

class DocumentazioneTest : public OrdiniTest {
  protected:
    // Points gPathTemp at a fresh temporary folder, so the tests can list and check the local
    // documentation files. TearDown puts the old path back.
    void SetUp() override {
        OrdiniTest::SetUp();
        ASSERT_TRUE(m_temp.isValid());
        m_savedTemp = gPathTemp;
        gPathTemp = m_temp.path();
    }
    void TearDown() override {
        gPathTemp = m_savedTemp;
        OrdiniTest::TearDown();
    }
    // Lists only files, so a folder created inside would not count.
    QStringList tempFiles() const { return QDir(m_temp.path()).entryList(QDir::Files); }

    QTemporaryDir m_temp;
    QString m_savedTemp;
};

// testo is changed in place: CR LF becomes LF. The file goes to /usr/doc/<order> without
// conversion, in CP1252 (è as 0xE8) with CR LF at the end. No program is run, and the temporary
// file is removed afterwards.
TEST_F(DocumentazioneTest, SendsTheTextToUsrDocUnderTheOrderNumber) {
    QString testo = QStringLiteral("Prima riga\r\nSeconda è qui");
    inviaDocumentazioneODL(QStringLiteral("1234"), QStringLiteral("5678"), testo);
    EXPECT_EQ(testo, QStringLiteral("Prima riga\nSeconda è qui"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    const QList<JournalEntry> up = sim.journal().uploads();
    ASSERT_EQ(up.size(), 1);
    EXPECT_EQ(up[0].text, "/usr/doc/5678");
    EXPECT_FALSE(up[0].conversion);
    EXPECT_EQ(sim.serverFile("/usr/doc/5678"), QByteArray("Prima riga\nSeconda \xE8 qui\r\n"));
    // No program runs for the documentation.
    EXPECT_EQ(sim.journal().commands(), QStringList{"echo $$"});
    EXPECT_EQ(logLines(), QStringList{"PC07 - Spedisco il file della documentazione su 127.0.0.1"});
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_FALSE(cursor.busy);
}

// Text made only of blanks and line breaks sends nothing, opens no session and leaves testo
// unchanged.
TEST_F(DocumentazioneTest, BlankTextDoesNothing) {
    QString testo = QStringLiteral("  \r\n ");
    inviaDocumentazioneODL(QStringLiteral("1234"), QStringLiteral("5678"), testo);
    EXPECT_EQ(testo, QStringLiteral("  \r\n "));
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// After a refused upload the local file, named after the order, stays in the temporary folder.
TEST_F(DocumentazioneTest, FailedUploadLeavesTheLocalFile) {
    sim.failNextUpload();
    QString testo = QStringLiteral("testo");
    inviaDocumentazioneODL(QStringLiteral("1234"), QStringLiteral("5678"), testo);
    expectErrorBoxes({"ERRORE SPEDIZIONE DOCUMENTAZIONE"});
    EXPECT_EQ(tempFiles(), QStringList{"5678"});
    EXPECT_FALSE(cursor.busy);
}

// A missing server shows no box and still removes the local file.
TEST_F(DocumentazioneTest, NoServerIsSilentAndRemovesTheLocalFile) {
    takeServerDown();
    QString testo = QStringLiteral("testo");
    inviaDocumentazioneODL(QStringLiteral("1234"), QStringLiteral("5678"), testo);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(tempFiles().isEmpty());
}

// An order number that is a path, or a missing temporary folder, takes the error path: one box
// with the Information icon, one log line naming the project and the ODL, and no session opened.
TEST_F(DocumentazioneTest, UnexpectedErrorsTakeTheErrorPath) {
    struct Case {
        const char* name;
        QString number;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"order number that is a path", "../5678", [] {}},
        {"temporary folder missing", "5678", [&] { gPathTemp = m_temp.filePath("manca"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        sim.clearJournal();
        c.arrange();
        const qsizetype logged = logLines().size();
        QString testo = QStringLiteral("testo");
        inviaDocumentazioneODL(QStringLiteral("1234"), c.number, testo);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.last().text,
                  "Errore nell'aggiornamento della documentazione dell'Ordine su " + c.number);
        EXPECT_EQ(boxes.last().title, "ERRORE");
        EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
        const QStringList added = logLines().mid(logged);
        ASSERT_EQ(added.size(), 1);
        EXPECT_TRUE(added[0].startsWith(
            "PC07 - Aggiornamento Documentazione Remota progetto=1234 ODL=" + c.number + " Errore: "))
            << added[0].toStdString();
        EXPECT_TRUE(sim.journal().sessions().isEmpty());
        EXPECT_FALSE(cursor.busy);
    }
    // The path-like order number must not have written a file outside the temporary folder.
    EXPECT_FALSE(QFile::exists(m_temp.filePath("../5678")));
}

// --- inviaForfaitLumo03 ---

class ForfaitTest : public WithSuiteDatabase<OrdiniTest> {
  protected:
    // Inserts a row into the suite's lumo03 table. The values are written into the SQL unquoted,
    // as numbers.
    static void insertOrder(int progetto, int ordine, const QString& ore, const QString& fatt,
                            const QString& imp) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO lumo03 (idProgetto, idLumo03, oreProgrammazionePreviste, oreDaFatturare, "
                "importo) VALUES (%1, %2, %3, %4, %5)")
                .arg(progetto)
                .arg(ordine)
                .arg(ore, fatt, imp));
    }
};

// Project 9's rows add up to hours 12.50 + 4 = 16,50, billed hours 10 + 2.5 = 12,50 and amount
// 1000.25 + 500 = 1500,25, all written with a decimal comma. Project 8's row is left out.
TEST_F(ForfaitTest, SendsTheProjectTotalsInTheWorkstationFormat) {
    insertOrder(9, 101, "12.50", "10", "1000.25");
    insertOrder(9, 102, "4", "2.5", "500");
    insertOrder(8, 103, "99", "99", "99");
    captureLocalFile("FORF", "lumo03_forf_9.txt");
    EXPECT_TRUE(inviaForfaitLumo03(QStringLiteral("9")));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(localFile(), QByteArray("9|16,50|12,50|1500,25\r\nprogetto|oreprogr|orefatt|importo\r\n"));
    EXPECT_EQ(sim.journal().commands(),
              (QStringList{"echo $$", "cobrun /usr/menu/TRBPGM.int FORF,600,/usr/tmp/lumo03_forf_9.txt"}));
    EXPECT_EQ(logLines(), QStringList{"PC07 - Scedulo Programma=TRBPGM.int Funzione=FORF Parametri=600 "
                                      "FileParametri=/usr/tmp/lumo03_forf_9.txt"});
    EXPECT_TRUE(transferFiles().isEmpty());
}

// A project with no rows sends "0" for each total, and the simulator keeps the amount as "0".
TEST_F(ForfaitTest, ProjectWithoutOrdersSendsZeros) {
    host.decimal = QStringLiteral(".");
    EXPECT_TRUE(inviaForfaitLumo03(QStringLiteral("77")));
    EXPECT_EQ(sim.journal().uploads().last().data,
              QByteArray("77|0|0|0\nprogetto|oreprogr|orefatt|importo\n"));
    EXPECT_EQ(
        sim.state().value("forfaitLumo03").toObject().value("77").toObject().value("importo").toString(),
        "0");
}

// Unlike the number functions, a missing server here shows "Errore Connessione SOCKET" before the
// not-updated message.
TEST_F(ForfaitTest, Failures) {
    const QString notUpdated = QStringLiteral("FORFAIT LUMO03 NON AGGIORNATO");
    const std::vector<NumberCase> cases = {
        {"reply line", "77", [&] { sim.scriptReply({"ERR 3"}); }, {"Errore Cobol ERR 3", notUpdated}},
        {"upload refused", "77", [&] { sim.failNextUpload(); }, {"Trasferimento in Errore", notUpdated}},
        {"run fails", "77", [&] { sim.failNextRun(); }, {"Errore Cobol", notUpdated}},
        {"no server", "77", [&] { takeServerDown(); }, {"Errore Connessione SOCKET", notUpdated}},
    };
    // Each row must fail and leave no transfer file.
    checkNumberCases(cases, [this](const QString& project) {
        EXPECT_FALSE(inviaForfaitLumo03(project));
        EXPECT_TRUE(transferFiles().isEmpty());
    });
}

// A project id that is not a number stops with one box starting "13 - " before any query runs or
// any session opens.
TEST_F(ForfaitTest, ProjectIdThatIsNotANumberStopsBeforeTheQuery) {
    EXPECT_FALSE(inviaForfaitLumo03(QStringLiteral("9) OR (1=1")));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith("13 - ")) << boxes.last().text.toStdString();
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
    EXPECT_FALSE(cursor.busy);
}

} // namespace
