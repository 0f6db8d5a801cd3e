/*
 * Exercises the four back-office calls that run TRB301.int on the server against the simulator of
 * the ExchangeTest fixture: sending a request, reading its billing, reading a company's
 * destinations, and deleting a request. Each case sets up the simulator's state or scripts its
 * reply lines, makes the call, then checks the result, the command journal, the log lines and the
 * error boxes shown. It also checks that no transfer files are left and that the busy cursor is
 * released. Loops that switch the simulator to refusing connections switch it back at the end of
 * each pass, so the next case can connect.
 */
#include "support/exchangetest.h"
#include "support/lettura.h"

#include "backoffice/richieste.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Header row written after the data line of every sent request: 30 names, each closed by a bar,
// matching the 30 bar-terminated fields of the data line.
const QByteArray kNames =
    "i-num|i-stato|i-dataDataApertura|i-data-chiusura|i-ditta|i-richiedente|i-id-chiamata|i-causale|"
    "i-caus-chiusura|i-descrizione|i-conf-s|i-conf-a|i-conf-n|i-conf-d|i-conf-r|i-prezzo|i-preventivo|"
    "i-prezzo-subi-ril-int|i-oper|i-progetto|i-tecnico-ass|i-prodotto|i-dt-int|i-mat-pom|i-tariffa|"
    "i-contrattoA1|i-contrattoA2|i-contrattoB1|i-contrattoB2|i-codicecontrattoac|";

// Second box that follows the specific error whenever a send (NON AGGIORNATO) or a deletion (NON
// CANCELLATO) is refused.
const QString kNotUpdated = QStringLiteral("LUMOXL NON AGGIORNATO");
const QString kNotDeleted = QStringLiteral("LUMOXL NON CANCELLATO");

// Request 567 of project 1234, open, with a contract reason A1.
LumoXLTrasferimento richiesta() {
    // Fields not set here go out as a single blank in the sent line, like the fourth field and the
    // 27th to 29th of kLine1.
    LumoXLTrasferimento r;
    r.idLumoXL = QStringLiteral("567");
    r.stato = QStringLiteral("A");
    r.dataApertura = QStringLiteral("01/03/2007");
    r.clienteRichiedente = QStringLiteral("Sig. Neri");
    r.riferimentoChiamataCliente = QStringLiteral("TK-99");
    r.causale = QStringLiteral("5S");
    r.causaleChiusura = QStringLiteral("5S");
    r.descrizione = QStringLiteral("Stampante bloccata");
    r.confSerie = QStringLiteral("A");
    r.confAnno = QStringLiteral("2007");
    r.confNumero = QStringLiteral("123");
    r.confDettaglio = QStringLiteral("1");
    r.confRiga = QStringLiteral("2");
    r.importoFattura = QStringLiteral("000000125,50");
    r.preventivo = QStringLiteral("000000000,00");
    r.costoEsterno = QStringLiteral("000000010,00");
    r.richiedente = QStringLiteral("RSP");
    r.tecnico = QStringLiteral("TEC");
    r.idProgetto = QStringLiteral("1234");
    r.tecnicoAssegnato = QStringLiteral("TEC");
    r.descrizioneProdotto = QStringLiteral("Laser 4000");
    r.dataAssegnata = QStringLiteral("02/03/2007");
    r.codiceFasciaAssegnata = QStringLiteral("M");
    r.codiceTipoTariffa = QStringLiteral("S");
    r.contrattoA1 = QStringLiteral("A1");
    r.codiceSezioneContratto = QStringLiteral("A1");
    return r;
}

// The data line this record must produce, with its 30 values in send order. The company is not
// among them; it travels as a cobrun parameter. Amounts are sent exactly as given.
const QByteArray kLine1 = "567|A|01/03/2007| |Sig. Neri|TK-99|5S|5S|Stampante bloccata|A|2007|123|1|2|"
                          "000000125,50|000000000,00|000000010,00|RSP|TEC|1234|TEC|Laser 4000|02/03/2007|M|S|"
                          "A1| | | |A1|";

// catchLocalFile is keyed on this program together with the function.
const QString kProgram = QStringLiteral("TRB301.int");

class RichiesteTest : public ExchangeTest {
  protected:
    // Looks up what the simulator stored for a request under its number in the "lumoxl" state. An
    // unknown number gives an empty object, which later cases use to prove that nothing was kept
    // or that a deletion took effect.
    QJsonObject request(const QString& number) const {
        return sim.state().value("lumoxl").toObject().value(number).toObject();
    }
};

// --- inviaLumoXL ---

TEST_F(RichiesteTest, RequestIsSentAndKept) {
    // Captures the parameter file written on the workstation for TRB301.int VAR, so localFile()
    // can show it with its \r\n line ends.
    catchLocalFile(kProgram, QStringLiteral("VAR"));
    EXPECT_TRUE(inviaLumoXL(FunzioneGestionale::Var, QStringLiteral("012"), richiesta()));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(localFile(), kLine1 + "\r\n" + kNames + "\r\n");
    // The parameter file is uploaded as /usr/tmp/lumoxl_<project>_<request>.txt, here
    // lumoxl_1234_567.txt, and passed after the function and the company, all comma-separated.
    EXPECT_EQ(sim.journal().commands(),
              (QStringList{"echo $$", "cobrun /usr/menu/TRB301.int VAR,012,/usr/tmp/lumoxl_1234_567.txt"}));
    EXPECT_EQ(logLines(), QStringList{"PC07 - Scedulo Programma=TRB301.int Funzione=VAR Parametri=012 "
                                      "FileParametri=/usr/tmp/lumoxl_1234_567.txt"});
    // Temporary transfer files must be gone and the busy cursor cleared even when the send
    // succeeds.
    EXPECT_TRUE(transferFiles().isEmpty());
    EXPECT_FALSE(cursor.busy);

    const QJsonObject kept = request("567");
    // The company appears in the stored record even though the data line does not carry it.
    EXPECT_EQ(kept.value("i-ditta").toString(), QStringLiteral("012"));
    EXPECT_EQ(kept.value("i-descrizione").toString(), QStringLiteral("Stampante bloccata"));
    EXPECT_EQ(kept.value("i-prezzo-sub").toString(), QStringLiteral("000000010,00"));
    EXPECT_EQ(kept.value("i-codicecontrattoac").toString(), QStringLiteral("A1"));
}

TEST_F(RichiesteTest, EmptyValuesAndLineBreaks) {
    catchLocalFile(kProgram, QStringLiteral("VAR"));
    LumoXLTrasferimento r = richiesta();
    r.descrizione = QStringLiteral("Carta\r\ninceppata|vassoio 2");
    r.clienteRichiedente = QStringLiteral("   ");
    r.riferimentoChiamataCliente = QStringLiteral("\r\n");
    r.dataAssegnata.clear();
    EXPECT_TRUE(inviaLumoXL(FunzioneGestionale::Var, QStringLiteral("012"), r));
    // Each CR, LF and bar inside a value becomes a blank, so the bar can stay the field separator.
    // An empty value becomes one blank, as the cleared assigned date shows.
    QByteArray line1 = kLine1;
    // Blanks alone make one blank; a line break alone is a value, two blanks.
    line1.replace("|Sig. Neri|TK-99|", "| |  |")
        .replace("Stampante bloccata", "Carta  inceppata vassoio 2")
        .replace("|02/03/2007|", "| |");
    EXPECT_EQ(localFile(), line1 + "\r\n" + kNames + "\r\n");
    // The stored description shows the same conversion, so the server receives the cleaned text.
    EXPECT_EQ(request("567").value("i-descrizione").toString(), QStringLiteral("Carta  inceppata vassoio 2"));

    // Nothing given: fields 1 and 2 empty, every other one a blank.
    sim.scriptReply(QStringList{});
    // With an empty record, the empty project and request numbers leave the file name as
    // lumoxl__.txt.
    EXPECT_TRUE(inviaLumoXL(FunzioneGestionale::Var, QStringLiteral("012"), LumoXLTrasferimento{}));
    // Two empty fields plus 28 blank ones make the 30 fields of the header.
    QByteArray blank = "||";
    for (int i = 0; i < 28; ++i)
        blank += " |";
    // The server's copy ends its lines with \n, unlike the \r\n of the local file.
    EXPECT_EQ(sim.serverFile(QStringLiteral("/usr/tmp/lumoxl__.txt")), blank + "\n" + kNames + "\n");
    EXPECT_EQ(sim.journal().commands().last(),
              QStringLiteral("cobrun /usr/menu/TRB301.int VAR,012,/usr/tmp/lumoxl__.txt"));
}

TEST_F(RichiesteTest, AcceptanceOfTheReply) {
    const QString print = QStringLiteral("Errore Cobol - Stampa non eseguita: \r\n");
    struct Case {
        QStringList reply;
        bool result;
        QStringList messages;
    };
    // An empty reply counts as success. Otherwise a later line carrying @OK, in any case and with
    // leading blanks allowed, succeeds silently; @OK on the first line alone is not enough.
    // Failing that, a second line starting with STAMPA in any case still succeeds, but warns that
    // printing failed, quoting the first line untouched; STAMPA on the third line does not count.
    // Anything else fails with the first line after "Errore Cobol", even a single empty line.
    const std::vector<Case> cases = {
        {{}, true, {}},
        {{"@OK"}, false, {"Errore Cobol @OK", kNotUpdated}},
        {{"REGISTRATO", "@ok "}, true, {}},
        {{"A", "B", "  @OK fine"}, true, {}},
        {{"ERR", "STAMPA NON ESEGUITA"}, true, {print + "ERR"}},
        {{" ERR ", "  stampa ko", "ALTRO"}, true, {print + " ERR "}},
        {{"ERR", "STAMPA", "@OK"}, true, {}},
        {{"ERR", "ALTRO"}, false, {"Errore Cobol ERR", kNotUpdated}},
        {{"ERR", "X", "STAMPA"}, false, {"Errore Cobol ERR", kNotUpdated}},
        {{"STAMPA NON ESEGUITA"}, false, {"Errore Cobol STAMPA NON ESEGUITA", kNotUpdated}},
        {{""}, false, {"Errore Cobol ", kNotUpdated}},
    };
    // Both functions accepted by the sender must read the reply the same way.
    for (const FunzioneGestionale function : {FunzioneGestionale::Var, FunzioneGestionale::Stp}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((testo(function) + ": " + c.reply.join(QLatin1Char('/'))).toStdString());
            boxes.shown.clear();
            sim.scriptReply(c.reply);
            EXPECT_EQ(inviaLumoXL(function, QStringLiteral("012"), richiesta()), c.result);
            expectErrorBoxes(c.messages);
            // No reply, accepted or not, may leave a transfer file behind.
            EXPECT_TRUE(transferFiles().isEmpty());
        }
    }
}

TEST_F(RichiesteTest, PrintingThroughTheSimulator) {
    // With Stp the simulator records the printed request number in stampeLumoXL.
    EXPECT_TRUE(inviaLumoXL(FunzioneGestionale::Stp, QStringLiteral("012"), richiesta()));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(sim.journal().commands().last(),
              QStringLiteral("cobrun /usr/menu/TRB301.int STP,012,/usr/tmp/lumoxl_1234_567.txt"));
    EXPECT_EQ(sim.state().value("stampeLumoXL").toArray(), QJsonArray{"567"});

    // With the printer stopped, the simulator replies with a registration line and then a print
    // failure. By the acceptance rules this succeeds with only the warning, and the record stays
    // stored.
    sim.updateState([](QJsonObject& s) { s.insert("stampanteFerma", true); });
    EXPECT_TRUE(inviaLumoXL(FunzioneGestionale::Stp, QStringLiteral("012"), richiesta()));
    expectErrorBoxes({"Errore Cobol - Stampa non eseguita: \r\nLUMOXL 567 REGISTRATO"});
    EXPECT_FALSE(request("567").isEmpty());
}

TEST_F(RichiesteTest, FrameFailuresOfTheSender) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QStringList messages;
    };
    // Each case breaks a different stage: connection, upload of the parameter file, run, and a
    // reply that never ends. Each must return false, show that stage's error followed by NON
    // AGGIORNATO, leave no transfer files and release the cursor.
    const std::vector<Case> cases = {
        {"server down", [&] { sim.setRefuseConnections(true); }, {"Errore Connessione SOCKET", kNotUpdated}},
        {"upload refused", [&] { sim.failNextUpload(); }, {"Trasferimento in Errore", kNotUpdated}},
        {"run fails", [&] { sim.failNextRun(); }, {"Errore Cobol", kNotUpdated}},
        {"reply never ends", [&] { sim.stallNextRun(); }, {"Errore Cobol", kNotUpdated}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        c.arrange();
        EXPECT_FALSE(inviaLumoXL(FunzioneGestionale::Var, QStringLiteral("012"), richiesta()));
        expectErrorBoxes(c.messages);
        EXPECT_TRUE(transferFiles().isEmpty());
        EXPECT_FALSE(cursor.busy);
        // Undoes the refusal set by the first case so the later ones reach the server.
        sim.setRefuseConnections(false);
    }
    // No failed attempt leaves the request stored.
    EXPECT_TRUE(request("567").isEmpty());
}

TEST_F(RichiesteTest, UncheckedSenderValuesNeverReachTheServer) {
    struct Case {
        const char* name;
        FunzioneGestionale function;
        QString ditta;
        LumoXLTrasferimento record;
    };
    LumoXLTrasferimento pathInName = richiesta();
    pathInName.idProgetto = QStringLiteral("../1234");
    LumoXLTrasferimento letters = richiesta();
    letters.idLumoXL = QStringLiteral("56a");
    // Values refused before any connection: a company with a semicolon, which would land in the
    // cobrun command line; an empty company; Del, since only Var and Stp are sent this way; a
    // project carrying a path into the file name; and a request number with letters.
    const std::vector<Case> cases = {
        {"company with a command", FunzioneGestionale::Var, "012;ls", richiesta()},
        {"empty company", FunzioneGestionale::Var, "", richiesta()},
        {"another function", FunzioneGestionale::Del, "012", richiesta()},
        {"project with a path", FunzioneGestionale::Var, "012", pathInName},
        {"request with letters", FunzioneGestionale::Var, "012", letters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        EXPECT_FALSE(inviaLumoXL(c.function, c.ditta, c.record));
        expectErrorBoxes({"Errore Cobol", kNotUpdated});
    }
    // An empty session list proves the channel was never opened.
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
    EXPECT_TRUE(transferFiles().isEmpty());
}

// --- leggiFatturazioneLumoXL ---

TEST_F(RichiesteTest, BillingStateAndPricesFromTheBackOffice) {
    // One price is given as a string with a point, one as a JSON number, and the CNF price is
    // absent.
    sim.updateState([](QJsonObject& s) {
        s.insert(
            "fatturazioneLumoXL",
            QJsonObject{{"567", QJsonObject{{"modificabile", "S"}, {"prezzoS", "125.5"}, {"prezzoX", 150}}}});
    });
    QString s = "x", x = "y", cnf = "z";
    EXPECT_EQ(leggiFatturazioneLumoXL(QStringLiteral("567"), s, x, cnf), QStringLiteral("S"));
    // Prices come back in the mask of nine integer digits and two decimals: 125.5 gives
    // 000000125,50, 150 gives 000000150,00, and the missing CNF price gives zero.
    EXPECT_EQ((QStringList{s, x, cnf}), (QStringList{"000000125,50", "000000150,00", "000000000,00"}));
    // The request number is zero-padded to five digits: 567 becomes 00567.
    EXPECT_EQ(sim.journal().commands(), (QStringList{"echo $$", "cobrun /usr/menu/TRB301.int FAT,00567"}));
    // The blanks after FAT are part of the expected log line.
    EXPECT_EQ(logLines(),
              QStringList{"PC07 - Scedulo Programma=TRB301.int Funzione=FAT      Parametri=00567"});
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(cursor.busy);

    // The mask's decimal point is the workstation's.
    host.decimal = QStringLiteral(".");
    // 0567 pads to the same 00567.
    EXPECT_EQ(leggiFatturazioneLumoXL(QStringLiteral("0567"), s, x, cnf), QStringLiteral("S"));
    EXPECT_EQ(s, QStringLiteral("000000125.50"));
    EXPECT_EQ(sim.journal().commands().last(), QStringLiteral("cobrun /usr/menu/TRB301.int FAT,00567"));

    // A request the back office does not know.
    boxes.shown.clear();
    // A seven-digit number is passed neither padded nor cut. The unknown request answers N, with
    // the simulator's error shown.
    EXPECT_EQ(leggiFatturazioneLumoXL(QStringLiteral("1234567"), s, x, cnf), QStringLiteral("N"));
    expectErrorBoxes({"ERRORE COBOL LUMOXL 1234567 INESISTENTE"});
    EXPECT_EQ(sim.journal().commands().last(), QStringLiteral("cobrun /usr/menu/TRB301.int FAT,1234567"));
}

TEST_F(RichiesteTest, ReadingTheBillingReply) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString result;
        QStringList prices; // standard, specialist, confirmation
        QStringList messages;
        long errore = 0; // the read's failure, 0 for none
    };
    const QStringList untouched = {"s", "x", "c"};
    // Builds an arrange step that scripts the given reply lines.
    const auto reply = [this](QStringList lines) { return [this, lines] { sim.scriptReply(lines); }; };
    // The first line must read MODIFICABILE and a letter in any case, returned upper-cased. A bare
    // MODIFICABILE gives an empty answer without error; any other first line gives N and an error
    // quoting it. Lines two, three and four are each tested on their own for PREZZO S, X and CNF,
    // in that order only, even after a wrong first line. A price takes the text up to a second
    // point or comma and is rounded to two decimals, so 99.999 gives 000000100,00. A line without
    // a number leaves its output untouched.
    const std::vector<Case> cases = {
        {"modifiable, no prices", reply({"MODIFICABILE S"}), "S", untouched, {}},
        {"small letters", reply({"modificabile n"}), "N", untouched, {}},
        {"line too short for the answer", reply({"MODIFICABILE"}), "", untouched, {}},
        {"another first line",
         reply({"NON MODIFICABILE"}),
         "N",
         untouched,
         {"ERRORE COBOL NON MODIFICABILE"}},
        {"prices read after a wrong first line",
         reply({"non modificabile", "PREZZO S 10"}),
         "N",
         {"000000010,00", "x", "c"},
         {"ERRORE COBOL non modificabile"}},
        {"all three prices",
         reply({"MODIFICABILE S", "prezzo s 125.5", "PREZZO X 7", "PREZZO CNF 1"}),
         "S",
         {"000000125,50", "000000007,00", "000000001,00"},
         {}},
        {"each line tested on its own",
         reply({"MODIFICABILE S", "ALTRO", "", "PREZZO CNF   99.999xyz"}),
         "S",
         {"s", "x", "000000100,00"},
         {}},
        {"price lines out of place",
         reply({"MODIFICABILE S", "PREZZO X 5", "PREZZO S 6"}),
         "S",
         untouched,
         {}},
        {"a decimal comma",
         reply({"MODIFICABILE S", "PREZZO S 12,50", "PREZZO X 000000007,25", "PREZZO CNF 150,50"}),
         "S",
         {"000000012,50", "000000007,25", "000000150,50"},
         {}},
        {"reading stops at a second separator",
         reply({"MODIFICABILE S", "PREZZO S 12.5,7"}),
         "S",
         {"000000012,50", "x", "c"},
         {}},
        {"price line without a number",
         reply({"MODIFICABILE S", "PREZZO S ", "PREZZO X abc"}),
         "S",
         untouched,
         {}},
        // A read that fails gives no answer: not even "N".
        {"no reply line", reply({}), "", untouched, {"ERRORE COBOL"}, kErroreGiaSegnalato},
        {"run fails",
         [this] { sim.failNextRun(); },
         "",
         untouched,
         {"ERRORE PROGRAMMA COBOL FUNZIONE 'FAT'"},
         kErroreGiaSegnalato},
        {"server down",
         [this] { sim.setRefuseConnections(true); },
         "",
         untouched,
         {},
         kErroreGestionaleIrraggiungibile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        c.arrange();
        // Outputs start with marker letters so each case shows which ones the read overwrote.
        QString s = "s", x = "x", cnf = "c";
        const Letto<QString> l =
            letto([&] { return leggiFatturazioneLumoXL(QStringLiteral("567"), s, x, cnf); });
        EXPECT_EQ(l.oppure(), c.result);
        EXPECT_EQ(l.errore, c.errore);
        EXPECT_EQ((QStringList{s, x, cnf}), c.prices);
        expectErrorBoxes(c.messages);
        EXPECT_FALSE(cursor.busy);
        // Undoes the refusal of the server-down case before the next pass.
        sim.setRefuseConnections(false);
    }
}

TEST_F(RichiesteTest, BillingInquiryWithABadNumber) {
    // Letters, an empty number, a semicolon, a leading blank and eleven digits are all refused
    // before any session: the FAT error is shown and the outputs stay untouched.
    for (const QString& bad : {QStringLiteral("56a"), QString(), QStringLiteral("5;id"),
                               QStringLiteral(" 567"), QStringLiteral("12345678901")}) {
        SCOPED_TRACE(bad.toStdString());
        boxes.shown.clear();
        QString s = "s", x = "x", cnf = "c";
        EXPECT_EQ(letto([&] { return leggiFatturazioneLumoXL(bad, s, x, cnf); }).errore, kErroreGiaSegnalato);
        expectErrorBoxes({"ERRORE PROGRAMMA COBOL FUNZIONE 'FAT'"});
        EXPECT_EQ(s, QStringLiteral("s"));
    }
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
}

// --- leggiCofDitta ---

TEST_F(RichiesteTest, DestinationsOfACompany) {
    // The simulator maps company 012 to destinations "F C".
    sim.updateState([](QJsonObject& s) { s.insert("destinazioniDitte", QJsonObject{{"012", "F C"}}); });
    EXPECT_EQ(leggiCofDitta(QStringLiteral("012")), QStringLiteral("F C"));
    // The company is passed as COF,012, with a trailing comma, and logged under FileParametri.
    EXPECT_EQ(sim.journal().commands(), (QStringList{"echo $$", "cobrun /usr/menu/TRB301.int COF,012,"}));
    EXPECT_EQ(logLines(), QStringList{"PC07 - Scedulo Programma=TRB301.int Funzione=COF FileParametri=012"});
    EXPECT_TRUE(boxes.shown.isEmpty());

    // An unknown company gives an empty value with the error already shown.
    const Letto<QString> l = letto([] { return leggiCofDitta(QStringLiteral("013")); });
    EXPECT_EQ(l.oppure(), QString());
    EXPECT_EQ(l.errore, kErroreGiaSegnalato);
    expectErrorBoxes({"ERRORE COBOL DITTA 013 INESISTENTE"});
}

TEST_F(RichiesteTest, ReadingTheDestinationsReply) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString result;
        QStringList messages;
        long errore = 0; // the read's failure, 0 for none
    };
    const auto reply = [this](QStringList lines) { return [this, lines] { sim.scriptReply(lines); }; };
    const long shown = kErroreGiaSegnalato;
    // A single reply line must start with @COF in capitals. The character after the marker is
    // skipped whatever it is, and the trimmed rest is the answer: @COFXF followed by blanks gives
    // F, and a bare @COF gives an empty answer without error. Two lines or none fail with a bare
    // ERRORE COBOL; a lower-case marker fails quoting the line.
    const std::vector<Case> cases = {
        {"marker, blank, letters", reply({"@COF F C"}), "F C", {}},
        {"any character after the marker", reply({"@COFXF  "}), "F", {}},
        {"marker alone", reply({"@COF"}), "", {}},
        {"marker in small letters", reply({"@cof F C"}), "", {"ERRORE COBOL @cof F C"}, shown},
        {"two lines", reply({"@COF F", "@COF C"}), "", {"ERRORE COBOL"}, shown},
        {"no line", reply({}), "", {"ERRORE COBOL"}, shown},
        {"run fails", [this] { sim.failNextRun(); }, "", {"ERRORE PROGRAMMA COBOL FUNZIONE 'COF'"}, shown},
        {"server down", [this] { sim.setRefuseConnections(true); }, "", {}, kErroreGestionaleIrraggiungibile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        c.arrange();
        const Letto<QString> l = letto([] { return leggiCofDitta(QStringLiteral("012")); });
        EXPECT_EQ(l.oppure(), c.result);
        EXPECT_EQ(l.errore, c.errore);
        expectErrorBoxes(c.messages);
        EXPECT_FALSE(cursor.busy);
        sim.setRefuseConnections(false);
    }
}

TEST_F(RichiesteTest, CompanyCodeOfAnotherShapeNeverOpensTheChannel) {
    // Codes that are two or four characters long, empty, or contain a semicolon or a blank are
    // refused up front with the parameter error, before any session or log line.
    for (const QString& bad : {QStringLiteral("12"), QString(), QStringLiteral("0123"), QStringLiteral("0;2"),
                               QStringLiteral("0 2")}) {
        SCOPED_TRACE(bad.toStdString());
        boxes.shown.clear();
        EXPECT_EQ(letto([&] { return leggiCofDitta(bad); }).errore, kErroreGiaSegnalato);
        expectErrorBoxes({"ERRORE PROGRAMMA COBOL FUNZIONE 'COF'\r\nPARAMETRO DITTA NON SPECIFICATO."});
    }
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_FALSE(cursor.busy);
}

// --- inviaCancellazioneLumoXL ---

TEST_F(RichiesteTest, DeletionIsConfirmed) {
    // The request must exist in the simulator before it can be deleted. Clearing the journal makes
    // the command list start with the deletion.
    ASSERT_TRUE(inviaLumoXL(FunzioneGestionale::Var, QStringLiteral("012"), richiesta()));
    sim.clearJournal();
    // Deleting by the padded number 00567 removes the record stored as 567.
    EXPECT_TRUE(gestionaleFatto(inviaCancellazioneLumoXL(QStringLiteral("00567"))));
    EXPECT_EQ(sim.journal().commands(), (QStringList{"echo $$", "cobrun /usr/menu/TRB301.int DEL,00567"}));
    EXPECT_EQ(logLines().last(),
              QStringLiteral("PC07 - Scedulo Programma=TRB301.int Funzione=DEL Parametri=00567"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(request("567").isEmpty());

    // Gone already.
    EXPECT_FALSE(gestionaleFatto(inviaCancellazioneLumoXL(QStringLiteral("00567"))));
    // A second deletion fails with the simulator's not-found text followed by NON CANCELLATO.
    expectErrorBoxes({"Errore Cobol LUMOXL 567 INESISTENTE", kNotDeleted});
}

TEST_F(RichiesteTest, ReadingTheDeletionReply) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool result;
        QStringList messages;
    };
    const auto reply = [this](QStringList lines) { return [this, lines] { sim.scriptReply(lines); }; };
    const QString unspecified = QStringLiteral("Errore Cobol: non specificato. ");
    // Only a single line reading DEL OK in capitals, after trimming, confirms the deletion. An
    // extra line or no line gives the unspecified error, a lower-case confirmation fails quoting
    // it, and a refused connection returns false without any box.
    const std::vector<Case> cases = {
        {"padded confirmation", reply({"  DEL OK  "}), true, {}},
        {"confirmation and another line", reply({"DEL OK", "ALTRO"}), false, {unspecified, kNotDeleted}},
        {"no line", reply({}), false, {unspecified, kNotDeleted}},
        {"small letters", reply({"del ok"}), false, {"Errore Cobol del ok", kNotDeleted}},
        {"run fails", [this] { sim.failNextRun(); }, false, {"Errore Cobol", kNotDeleted}},
        {"server down", [this] { sim.setRefuseConnections(true); }, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        c.arrange();
        EXPECT_EQ(gestionaleFatto(inviaCancellazioneLumoXL(QStringLiteral("00567"))), c.result);
        expectErrorBoxes(c.messages);
        EXPECT_FALSE(cursor.busy);
        sim.setRefuseConnections(false);
    }
}

TEST_F(RichiesteTest, DeletionWithABadNumber) {
    // A semicolon or a comma would alter the comma-separated cobrun parameters. These and an empty
    // number are refused before any session is opened.
    for (const QString& bad : {QStringLiteral("5;x"), QString(), QStringLiteral("00567,1")}) {
        SCOPED_TRACE(bad.toStdString());
        boxes.shown.clear();
        EXPECT_FALSE(gestionaleFatto(inviaCancellazioneLumoXL(bad)));
        expectErrorBoxes({"Errore Cobol", kNotDeleted});
    }
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
}

} // namespace
