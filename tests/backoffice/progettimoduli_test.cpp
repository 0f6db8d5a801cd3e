/*
 * Exercises the back-office project calls inviaVariazioneProgetto, inviaModuliProgetto,
 * leggiProgettoGestionale with campiProgettoGestionale, and leggiCatalogoModuli against the
 * simulator held by the ExchangeTest fixture. Each test primes the simulator with state, a
 * scripted reply or a failure, makes the call, and then checks the captured local file, the
 * journal of uploads and commands, the log lines, the message boxes shown, the busy cursor and the
 * state the simulator kept. Failure tables run many cases through one fixture, so each loop resets
 * boxes and connection refusal before arranging its case. Reads go through letto, which gives the
 * value via oppure and the failure code in errore.
 */
#include "support/exchangetest.h"
#include "support/lettura.h"

#include "backoffice/progettimoduli.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Expected second line of the project file, compared as Latin-1 bytes after the data line and its
// CRLF; it holds seventeen names.
const QString kNames = QStringLiteral("funz|progetto|gestore|commerciale|ditta|referente|datarichiesta|"
                                      "dataconsegna|priorita|descrizione|stato|datastato|confserie|confanno|"
                                      "confnum|confdett|confriga");

// The arguments of inviaVariazioneProgetto, in call order.
struct Progetto {
    // Defaults give the data line checked in the first test; each test overrides only the fields
    // it is about.
    QString numero = QStringLiteral("1234");
    QString descrizione = QStringLiteral("Nuovo gestionale");
    QString gestore = QStringLiteral("GRS");
    QString commerciale = QStringLiteral("BNC");
    QString ditta = QStringLiteral("123");
    QString referente = QStringLiteral("Mario Rossi");
    QString dataRichiesta = QStringLiteral("01/02/2026");
    QString dataConsegna = QStringLiteral("15/03/2026");
    QString stato = QStringLiteral("A");
    QString dataStato = QStringLiteral("02/02/2026");
    // Left empty so the file shows it as a single blank.
    QString priorita;
    QString budget = QStringLiteral("0");
    // Confirmation fields start empty; each one is written as a single blank.
    QString serie, anno, numeroConf, dettaglio, riga;

    // Budget is passed before the confirmation fields but is written after them: with the defaults
    // it lands at field index 16 as "0", after five blanks.
    bool invia() const {
        return inviaVariazioneProgetto(numero, descrizione, gestore, commerciale, ditta, referente,
                                       dataRichiesta, dataConsegna, stato, dataStato, priorita, budget, serie,
                                       anno, numeroConf, dettaglio, riga);
    }
};

// Program name, run as /usr/menu/TRB371.int by cobrun.
const QString kProgram = QStringLiteral("TRB371.int");

class ProgettiModuliTest : public ExchangeTest {
  protected:
    // A name missing from the simulator state yields an empty object, which the failure tests rely
    // on.
    QJsonObject stateObject(const QString& name) const { return sim.state().value(name).toObject(); }
};

// --- inviaVariazioneProgetto ---

TEST_F(ProgettiModuliTest, ProjectWithoutPriorityOrConfirmationIsSentAndKept) {
    // Captures the file written for this program and function so localFile() returns its bytes.
    catchLocalFile(kProgram, QStringLiteral("VAR"));
    EXPECT_TRUE(Progetto{}.invia());

    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(cursor.busy);
    // Both the empty priority and the empty confirmation fields come out as " ", the line ends
    // with a trailing "|" before CRLF, and the names line follows.
    EXPECT_EQ(localFile(),
              "1234|GRS|BNC|123|Mario Rossi|01/02/2026|15/03/2026| |Nuovo gestionale|A|02/02/2026"
              "| | | | | |0|\r\n" +
                  kNames.toLatin1() + "\r\n");
    // Exactly one upload, to /usr/tmp/progetto followed by the project number and .txt, with
    // conversion on.
    const auto up = sim.journal().uploads();
    ASSERT_EQ(up.size(), 1);
    EXPECT_EQ(up[0].text, QStringLiteral("/usr/tmp/progetto1234.txt"));
    EXPECT_TRUE(up[0].conversion);
    // "echo $$" runs before cobrun, whose argument is the function, a comma, and the uploaded
    // path.
    EXPECT_EQ(sim.journal().commands(),
              (QStringList{"echo $$", "cobrun /usr/menu/TRB371.int VAR,/usr/tmp/progetto1234.txt"}));
    EXPECT_EQ(
        logLines(),
        QStringList{
            "PC07 - Scedulo Programma=TRB371.int Funzione=VAR FileParametri=/usr/tmp/progetto1234.txt"});
    EXPECT_TRUE(transferFiles().isEmpty());

    // The simulator keeps the project under its number, with the blanks exactly as sent.
    const QJsonObject kept = stateObject(QStringLiteral("progetti")).value(QStringLiteral("1234")).toObject();
    EXPECT_EQ(kept.value(QStringLiteral("descrizione")).toString(), QStringLiteral("Nuovo gestionale"));
    EXPECT_EQ(kept.value(QStringLiteral("priorita")).toString(), QStringLiteral(" "));
    EXPECT_EQ(kept.value(QStringLiteral("confSerie")).toString(), QStringLiteral(" "));
    EXPECT_EQ(kept.value(QStringLiteral("budget")).toString(), QStringLiteral("0"));
}

TEST_F(ProgettiModuliTest, ConfirmationPriorityAndSeparatorsInTypedValues) {
    catchLocalFile(kProgram, QStringLiteral("VAR"));
    Progetto p;
    // Holds a "|", a CRLF and a non-ASCII letter, which the file must carry without shifting
    // fields.
    p.descrizione = QStringLiteral("Migrazione|fase 2\r\nserver è nuovo");
    p.referente = QStringLiteral("Rossi | Bianchi");
    p.priorita = QStringLiteral("2");
    p.budget = QStringLiteral("15000");
    p.serie = QStringLiteral("A");
    p.anno = QStringLiteral("26");
    p.numeroConf = QStringLiteral("00123");
    p.dettaglio = QStringLiteral("00001");
    p.riga = QStringLiteral("00002");
    // Confirmation values fill indexes 11 to 15 and the budget index 16.
    EXPECT_TRUE(p.invia());
    EXPECT_TRUE(boxes.shown.isEmpty());

    // A "|" or a line break becomes a blank: the fields stay where they belong.
    EXPECT_EQ(localFile(),
              "1234|GRS|BNC|123|Rossi   Bianchi|01/02/2026|15/03/2026|2|Migrazione fase 2  server "
              "\xE8 nuovo|A|02/02/2026|A|26|00123|00001|00002|15000|\r\n" +
                  kNames.toLatin1() + "\r\n");
    // The kept description carries the same substitutions, so "|fase" became " fase" and CRLF two
    // blanks; è is written to the file as the single Latin-1 byte \xE8.
    const QJsonObject kept = stateObject(QStringLiteral("progetti")).value(QStringLiteral("1234")).toObject();
    EXPECT_EQ(kept.value(QStringLiteral("descrizione")).toString(),
              QStringLiteral("Migrazione fase 2  server è nuovo"));
    EXPECT_EQ(kept.value(QStringLiteral("stato")).toString(), QStringLiteral("A"));
    EXPECT_EQ(kept.value(QStringLiteral("confNumero")).toString(), QStringLiteral("00123"));
    EXPECT_EQ(kept.value(QStringLiteral("budget")).toString(), QStringLiteral("15000"));
}

// Whitespace in the priority goes through unchanged, but a blank-only series still becomes one
// blank.
TEST_F(ProgettiModuliTest, BlankPriorityIsSentAsTypedOnlyAnEmptyOneBecomesABlank) {
    catchLocalFile(kProgram, QStringLiteral("VAR"));
    Progetto p;
    p.priorita = QStringLiteral("  ");
    p.serie = QStringLiteral("   ");
    EXPECT_TRUE(p.invia());
    // Takes the data line only (up to the first '\r'); eighteen parts, because the trailing "|"
    // adds an empty one.
    const QList<QByteArray> fields = localFile().split('\r').first().split('|');
    ASSERT_EQ(fields.size(), 18);
    // Index 7 is the priority, sent as the two blanks typed.
    EXPECT_EQ(fields[7], "  ");
    // Index 11 is the confirmation series: "   " became " ".
    EXPECT_EQ(fields[11], " ");
}

// One failure row: a trace name, the step that primes the simulator, and the boxes expected in
// order.
struct SendFailure {
    const char* name;
    std::function<void(bosim::BackofficeSimulator&)> arrange;
    QStringList messages;
};

TEST_F(ProgettiModuliTest, ProjectFailuresShowTheirMessagesAndReturnFalse) {
    // Every case ends with PROGETTO NON AGGIORNATO. A scripted reply's first line is appended to
    // "Errore Cobol", and a lone "@OK" also counts as a failure here, unlike in the KORVEN read.
    const std::vector<SendFailure> cases{
        {"upload",
         [](auto& s) { s.failNextUpload(); },
         {"Trasferimento in Errore", "PROGETTO NON AGGIORNATO"}},
        {"run", [](auto& s) { s.failNextRun(); }, {"Errore Cobol", "PROGETTO NON AGGIORNATO"}},
        {"reply",
         [](auto& s) {
             s.scriptReply(QStringList{"ERRORE TRACCIATO PROGETTO", "altro"});
         },
         {"Errore Cobol ERRORE TRACCIATO PROGETTO", "PROGETTO NON AGGIORNATO"}},
        {"lone @OK",
         [](auto& s) { s.scriptReply(QStringList{"@OK"}); },
         {"Errore Cobol @OK", "PROGETTO NON AGGIORNATO"}},
        {"connect",
         [](auto& s) { s.setRefuseConnections(true); },
         {"Errore Connessione SOCKET", "PROGETTO NON AGGIORNATO"}},
    };
    for (const SendFailure& f : cases) {
        SCOPED_TRACE(f.name);
        boxes.shown.clear();
        sim.setRefuseConnections(false);
        sim.setState({});
        f.arrange(sim);
        EXPECT_FALSE(Progetto{}.invia());
        expectErrorBoxes(f.messages);
        EXPECT_TRUE(transferFiles().isEmpty());
        EXPECT_FALSE(cursor.busy);
        // A failed send keeps no project.
        EXPECT_TRUE(stateObject(QStringLiteral("progetti")).isEmpty());
    }
}

// A number with letters, shell text, a path or nothing at all is refused with the same boxes as a
// Cobol error.
TEST_F(ProgettiModuliTest, AProjectNumberThatIsNotANumberIsRefusedBeforeConnecting) {
    for (const QString& numero :
         {QStringLiteral("12a4"), QStringLiteral("1234;rm"), QString(), QStringLiteral("../1")}) {
        SCOPED_TRACE(numero.toStdString());
        boxes.shown.clear();
        Progetto p;
        p.numero = numero;
        EXPECT_FALSE(p.invia());
        expectErrorBoxes({"Errore Cobol", "PROGETTO NON AGGIORNATO"});
    }
    // No session was opened for any of the four numbers.
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
    EXPECT_TRUE(transferFiles().isEmpty());
}

// --- inviaModuliProgetto ---

TEST_F(ProgettiModuliTest, ModulesAreSentAsOneLineWithoutNames) {
    // Module codes are trimmed (" CD " becomes "CD") and joined after the number on a single line,
    // with no names line.
    catchLocalFile(kProgram, QStringLiteral("MODMOD"));
    EXPECT_TRUE(
        inviaModuliProgetto(QStringLiteral("000001234"), {QStringLiteral("AB"), QStringLiteral(" CD ")}));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(localFile(), QByteArray("000001234|AB|CD\r\n"));
    EXPECT_EQ(sim.journal().commands(),
              (QStringList{"echo $$", "cobrun /usr/menu/TRB371.int MODMOD,/usr/tmp/moduli000001234.txt"}));
    EXPECT_EQ(logLines(), QStringList{"PC07 - Scedulo Programma=TRB371.int Funzione=MODMOD "
                                      "FileParametri=/usr/tmp/moduli000001234.txt"});
    // The number is sent with its leading zeros, but the simulator keys it as "1234".
    EXPECT_EQ(stateObject(QStringLiteral("moduliProgetti")).value(QStringLiteral("1234")).toArray(),
              (QJsonArray{"AB", "CD"}));
    EXPECT_TRUE(transferFiles().isEmpty());

    // No modules: the number alone; the back office empties the project's list.
    EXPECT_TRUE(inviaModuliProgetto(QStringLiteral("000001234"), {}));
    // Only the number and CRLF are sent, and the simulator stores an empty list.
    EXPECT_EQ(localFile(), QByteArray("000001234\r\n"));
    EXPECT_TRUE(
        stateObject(QStringLiteral("moduliProgetti")).value(QStringLiteral("1234")).toArray().isEmpty());
}

TEST_F(ProgettiModuliTest, ASeparatorInAModuleCodeDoesNotAddAModule) {
    catchLocalFile(kProgram, QStringLiteral("MODMOD"));
    EXPECT_TRUE(
        inviaModuliProgetto(QStringLiteral("000001234"), {QStringLiteral("A|B"), QStringLiteral("C\r\nD")}));
    // "A|B" stays one module "A B", and the CRLF becomes two blanks, so two codes give exactly two
    // modules.
    EXPECT_EQ(localFile(), QByteArray("000001234|A B|C  D\r\n"));
    EXPECT_EQ(stateObject(QStringLiteral("moduliProgetti")).value(QStringLiteral("1234")).toArray(),
              (QJsonArray{"A B", "C  D"}));
}

TEST_F(ProgettiModuliTest, ModuleFailuresShowTheirMessagesAndReturnFalse) {
    // Unlike the project send, a run failure names the program and "funz MODMOD", and a refused
    // connection shows no box at all.
    const std::vector<SendFailure> cases{
        {"upload", [](auto& s) { s.failNextUpload(); }, {"Trasferimento in Errore", "MODULI NON AGGIORNATI"}},
        {"run",
         [](auto& s) { s.failNextRun(); },
         {"Errore Cobol TRB371.int funz MODMOD", "MODULI NON AGGIORNATI"}},
        {"reply",
         [](auto& s) { s.scriptReply(QStringList{"ERRORE TRACCIATO MODULI"}); },
         {"Errore Cobol ERRORE TRACCIATO MODULI", "MODULI NON AGGIORNATI"}},
        {"connect", [](auto& s) { s.setRefuseConnections(true); }, {}},
    };
    for (const SendFailure& f : cases) {
        SCOPED_TRACE(f.name);
        boxes.shown.clear();
        sim.setRefuseConnections(false);
        f.arrange(sim);
        EXPECT_FALSE(inviaModuliProgetto(QStringLiteral("000001234"), {QStringLiteral("AB")}));
        expectErrorBoxes(f.messages);
        EXPECT_TRUE(transferFiles().isEmpty());
    }
    EXPECT_TRUE(stateObject(QStringLiteral("moduliProgetti")).isEmpty());

    // Clears the journal so that the sessions check covers only the call with the bad number.
    sim.setRefuseConnections(false);
    boxes.shown.clear();
    sim.clearJournal();
    // A number containing a blank and a letter is refused before connecting, with the run-failure
    // boxes.
    EXPECT_FALSE(inviaModuliProgetto(QStringLiteral("1234 x"), {QStringLiteral("AB")}));
    expectErrorBoxes({"Errore Cobol TRB371.int funz MODMOD", "MODULI NON AGGIORNATI"});
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
}

// --- leggiProgettoGestionale ---

TEST_F(ProgettiModuliTest, ProjectProposedByTheBackOfficeComesBackAsReceived) {
    // Nineteen fields; the last one is a single blank.
    const QString record =
        QStringLiteral("X|0042|GRS|BNC|123|Mario Rossi|010226|150326|1|Rinnovo|A|020226|A|26|"
                       "00123|00001|00002|5000| ");
    // Seeded under "42" while the read asks for "0042": the simulator finds the record despite the
    // leading zeros.
    sim.updateState([&](QJsonObject& s) {
        s.insert(QStringLiteral("progettiKorven"), QJsonObject{{QStringLiteral("42"), record}});
    });
    // The record comes back unchanged.
    EXPECT_EQ(leggiProgettoGestionale(QStringLiteral("0042")), record);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(cursor.busy);
    // The code is passed directly on the command line, so the log shows Parametri= rather than
    // FileParametri=.
    EXPECT_EQ(sim.journal().commands(), (QStringList{"echo $$", "cobrun /usr/menu/TRB371.int KORVEN,0042"}));
    EXPECT_EQ(logLines(), QStringList{"PC07 - Scedulo Programma=TRB371.int Funzione=KORVEN Parametri=0042"});

    // Leading zeros stay ("0042"), but the blank-only last field comes back as an empty string.
    const std::optional<QStringList> campi = campiProgettoGestionale(record);
    ASSERT_TRUE(campi.has_value());
    EXPECT_EQ(campi->size(), 19);
    EXPECT_EQ(campi->at(1), QStringLiteral("0042"));
    EXPECT_EQ(campi->at(9), QStringLiteral("Rinnovo"));
    EXPECT_EQ(campi->at(17), QStringLiteral("5000"));
    EXPECT_EQ(campi->at(18), QString());
}

// Dates sent as dd/mm/yyyy come back as ddmmyy, e.g. 01/02/2026 becomes 010226.
TEST_F(ProgettiModuliTest, AProjectSentEarlierIsProposedWithSixDigitDates) {
    EXPECT_TRUE(Progetto{}.invia());
    const QString record = leggiProgettoGestionale(QStringLiteral("1234"));
    const std::optional<QStringList> campi = campiProgettoGestionale(record);
    ASSERT_TRUE(campi.has_value()) << record.toStdString();
    EXPECT_EQ(campi->at(1), QStringLiteral("1234"));
    EXPECT_EQ(campi->at(2), QStringLiteral("GRS"));
    EXPECT_EQ(campi->at(6), QStringLiteral("010226"));
    EXPECT_EQ(campi->at(7), QStringLiteral("150326"));
    EXPECT_EQ(campi->at(9), QStringLiteral("Nuovo gestionale"));
    EXPECT_EQ(campi->at(11), QStringLiteral("020226"));
    EXPECT_EQ(campi->at(17), QStringLiteral("0"));
}

TEST_F(ProgettiModuliTest, RecordFieldCountMustBeNineteen) {
    // The count is of "|"-separated parts: 18 separators give 19 parts and pass, while 19 or 17
    // separators give 20 or 18 parts and an empty string gives none.
    EXPECT_FALSE(campiProgettoGestionale(QStringLiteral("a|b|c")).has_value());
    EXPECT_FALSE(campiProgettoGestionale(QString(18, QLatin1Char('|')) + QStringLiteral("|")).has_value());
    EXPECT_FALSE(campiProgettoGestionale(QString(17, QLatin1Char('|'))).has_value());
    EXPECT_TRUE(campiProgettoGestionale(QString(18, QLatin1Char('|'))).has_value());
    EXPECT_FALSE(campiProgettoGestionale(QString()).has_value());
}

// One KORVEN reply row: the scripted lines, the value the read should give, the boxes expected,
// and the failure code.
struct KorvenCase {
    const char* name;
    QStringList reply;
    QString result;
    QStringList messages;
    long errore; // the read's failure, 0 for none
};

TEST_F(ProgettiModuliTest, KorvenRepliesAreJudgedByLineCountThenMarker) {
    // One or two lines whose trimmed first line is exactly "@OK" succeed; the second line is
    // returned untrimmed, and a lone "@OK" gives an empty result. Otherwise the box is "ERRORE
    // COBOL" with a blank and the first line from its fourth character on, so "@KOPROGETTO 42
    // INESISTENTE" gives "ERRORE COBOL PROGETTO 42 INESISTENTE" and "@ok" leaves just the trailing
    // blank. Zero or three lines give "ERRORE COBOL" alone.
    const std::vector<KorvenCase> cases{
        {"record", {" @OK ", " rec|ord "}, " rec|ord ", {}, 0},
        {"lone @OK", {"@OK"}, "", {}, 0},
        {"three lines", {"@OK", "rec", "altro"}, "", {"ERRORE COBOL"}, kErroreGiaSegnalato},
        {"no line", {}, "", {"ERRORE COBOL"}, kErroreGiaSegnalato},
        {"other marker",
         {"@KOPROGETTO 42 INESISTENTE"},
         "",
         {"ERRORE COBOL PROGETTO 42 INESISTENTE"},
         kErroreGiaSegnalato},
        {"lower case", {"@ok", "rec"}, "", {"ERRORE COBOL "}, kErroreGiaSegnalato},
    };
    for (const KorvenCase& k : cases) {
        SCOPED_TRACE(k.name);
        boxes.shown.clear();
        sim.scriptReply(k.reply);
        // letto runs the read and records its failure; oppure gives the value, which is empty
        // whenever errore is set in these cases.
        const Letto<QString> l = letto([] { return leggiProgettoGestionale(QStringLiteral("0042")); });
        EXPECT_EQ(l.oppure(), k.result);
        EXPECT_EQ(l.errore, k.errore);
        expectErrorBoxes(k.messages);
    }
}

TEST_F(ProgettiModuliTest, KorvenFailuresThrowTheReadsFailure) {
    // Each call below takes a different path to the same empty result.
    const auto korven = [](const QString& codice) {
        return letto([&] { return leggiProgettoGestionale(codice); });
    };
    // Unknown to the back office.
    Letto<QString> l = korven(QStringLiteral("9999"));
    EXPECT_EQ(l.oppure(), QString());
    EXPECT_EQ(l.errore, kErroreGiaSegnalato);
    expectErrorBoxes({"ERRORE COBOL PROGETTO 9999 INESISTENTE"});

    boxes.shown.clear();
    // A failed run names the KORVEN function in its box.
    sim.failNextRun();
    l = korven(QStringLiteral("0042"));
    EXPECT_EQ(l.oppure(), QString());
    EXPECT_EQ(l.errore, kErroreGiaSegnalato);
    expectErrorBoxes({"ERRORE PROGRAMMA COBOL FUNZIONE 'KORVEN'"});

    boxes.shown.clear();
    sim.clearJournal();
    // A code with shell text gets the run-failure box without any session being opened.
    l = korven(QStringLiteral("42;ls"));
    EXPECT_EQ(l.oppure(), QString());
    EXPECT_EQ(l.errore, kErroreGiaSegnalato);
    expectErrorBoxes({"ERRORE PROGRAMMA COBOL FUNZIONE 'KORVEN'"});
    EXPECT_TRUE(sim.journal().sessions().isEmpty());

    boxes.shown.clear();
    // With the server down, the failure code differs and no box is shown, but the busy cursor is
    // still cleared.
    takeServerDown();
    l = korven(QStringLiteral("0042"));
    EXPECT_EQ(l.oppure(), QString());
    EXPECT_EQ(l.errore, kErroreGestionaleIrraggiungibile);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(cursor.busy);
}

// --- leggiCatalogoModuli ---

void seedCatalogue(bosim::BackofficeSimulator& sim) {
    // Replaces the catalogue with two entries, AB and CD, in this order.
    sim.updateState([](QJsonObject& s) {
        s.insert(QStringLiteral("catalogoModuli"),
                 QJsonArray{QJsonObject{{"codice", "AB"}, {"descrizione", "Contabilita"}},
                            QJsonObject{{"codice", "CD"}, {"descrizione", "Magazzino"}}});
    });
}

TEST_F(ProgettiModuliTest, CatalogueOfModulesFromTheBackOffice) {
    seedCatalogue(sim);
    // Positions start at 1, and each key is "M" plus the code. CDitta is reused here: codiceDitta
    // holds the module code and nomeDitta its description, and items can also be looked up by key.
    const KeyedList<CDitta> moduli = leggiCatalogoModuli();
    ASSERT_EQ(moduli.count(), 2);
    EXPECT_EQ(moduli.keyAt(1), QStringLiteral("MAB"));
    EXPECT_EQ(moduli.item(1).codiceDitta, QStringLiteral("AB"));
    EXPECT_EQ(moduli.item(1).nomeDitta, QStringLiteral("Contabilita"));
    EXPECT_EQ(moduli.item(QStringLiteral("MCD")).nomeDitta, QStringLiteral("Magazzino"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    // MODULI runs with no argument, so the log ends with an empty Parametri=.
    EXPECT_EQ(sim.journal().commands(), (QStringList{"echo $$", "cobrun /usr/menu/TRB371.int MODULI"}));
    EXPECT_EQ(logLines(), QStringList{"PC07 - Scedulo Programma=TRB371.int Funzione=MODULI Parametri="});
}

struct ModuliCase {
    const char* name;
    QStringList reply;
    QStringList keys;
    QStringList descriptions;
    QStringList messages;
    long errore; // leggiCatalogoModuli's failure, 0 for none
};

TEST_F(ProgettiModuliTest, CatalogueRepliesLineByLine) {
    // Each line must start with exactly "@MODULO"; the rest is split at "|", code and description
    // are trimmed, and further parts are ignored. A missing separator gives an empty description,
    // and a repeated code keeps its first description. One wrong line spoils the whole list, and
    // the box then carries the first reply line from its fourth character on: "@MODULOAB|Alfa"
    // gives "DULOAB|Alfa", and " @MODULOAB|Alfa" gives "ODULOAB|Alfa".
    const std::vector<ModuliCase> cases{
        {"trimmed, extra elements ignored",
         {"@MODULO  AB | Alfa |x", "@MODULOCD|Ci"},
         {"MAB", "MCD"},
         {"Alfa", "Ci"},
         {},
         0},
        {"no separator", {"@MODULOXY"}, {"MXY"}, {""}, {}, 0},
        {"code twice keeps the first", {"@MODULOAB|Prima", "@MODULOAB|Seconda"}, {"MAB"}, {"Prima"}, {}, 0},
        {"lower-case marker spoils the list",
         {"@MODULOAB|Alfa", "@moduloCD|Ci"},
         {},
         {},
         {"ERRORE COBOL DULOAB|Alfa"},
         kErroreGiaSegnalato},
        {"leading blank is a wrong line",
         {" @MODULOAB|Alfa"},
         {},
         {},
         {"ERRORE COBOL ODULOAB|Alfa"},
         kErroreGiaSegnalato},
        {"no line", {}, {}, {}, {"ERRORE COBOL"}, kErroreGiaSegnalato},
    };
    // Collects keys and descriptions by position, from 1 to count, so both order and duplicates
    // are checked.
    const auto expectModules = [](const KeyedList<CDitta>& moduli, const ModuliCase& m) {
        QStringList keys, descriptions;
        for (int i = 1; i <= moduli.count(); ++i) {
            keys << moduli.keyAt(i);
            descriptions << moduli.item(i).nomeDitta;
        }
        EXPECT_EQ(keys, m.keys);
        EXPECT_EQ(descriptions, m.descriptions);
    };
    for (const ModuliCase& m : cases) {
        SCOPED_TRACE(m.name);
        boxes.shown.clear();
        sim.scriptReply(m.reply);
        // The list, or the read's failure after the message.
        const Letto<KeyedList<CDitta>> l = letto([] { return leggiCatalogoModuli(); });
        expectModules(l.oppure(), m);
        EXPECT_EQ(l.errore, m.errore);
        expectErrorBoxes(m.messages);
    }
}

// With nothing seeded or scripted, the simulator answers MODULI with a non-empty list.
TEST_F(ProgettiModuliTest, SimulatorHasACatalogueOfItsOwn) {
    EXPECT_GT(leggiCatalogoModuli().count(), 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace
