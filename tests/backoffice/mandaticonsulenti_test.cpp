/*
 * Checks the consultant work-order exchange with the simulated back office: bookings through
 * trasferisciMandatoAttivita and trasferisciNuovoMandatoHL, deletions through
 * cancellaMandatoAttivita, and the CNT, DTFT and INFO reads. Each test makes the call, then
 * compares what the simulator recorded (runs, uploads, server files, its JSON state) with the log
 * lines and message boxes the code produced. The fixture's sim, boxes and log persist within a
 * test. Loops therefore clear boxes or the journal per case, and compare only the log lines added
 * since the case began. Many tests end by checking that the local transfer folder was emptied.
 */
#include "support/timesheetexchangetest.h"

#include "backoffice/mandaticonsulenti.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace {

using bosim::JournalEntry;

// Header row written after the single data line of every booking file, with the data fields in the
// same order; it is compared after toCp1252, like the rest of the file's bytes.
const QString kNomiCampi = QStringLiteral("m-num|m-op|m-data|m-prog|m-att|m-caus|m-ore-contr|m-ore-extra|"
                                          "m-ore-perse|m-des|m-dir-chia|m-trasf|");

// A consultant entry as the time-sheet window supplies it.
struct Campi {
    QString operatore = QStringLiteral("ROSS");
    QString data = QStringLiteral("14/02/2005");
    QString idProgetto = QStringLiteral("1796");
    QString idAttivita = QStringLiteral("3");
    QString causale = QStringLiteral("F");
    QString oreContratto = QStringLiteral("02,50");
    QString oreExtraContratto = QStringLiteral("00,00");
    QString orePerse = QStringLiteral("00,25");
    QString descrizione = QStringLiteral("Installazione server");
    QString dirittoChiamata = QStringLiteral("S");
    QString trasferta = QStringLiteral("N");
    // Empty by default; an empty value still takes its place in the file, written as one blank.
    QString idLumo03 = QString();
};

// Books an existing number, passing every Campi field in the order trasferisciMandatoAttivita
// takes them; the default Campi yields the data line ROSS|14/02/2005|1796|3|F|... seen in the
// expected files.
bool prenota(const QString& mandato, const Campi& c = {}) {
    return trasferisciMandatoAttivita(mandato, c.operatore, c.data, c.idProgetto, c.idAttivita, c.causale,
                                      c.oreContratto, c.oreExtraContratto, c.orePerse, c.descrizione,
                                      c.dirittoChiamata, c.trasferta, c.idLumo03);
}

// numero is an output: on success it holds the number the back office assigned, 1000001 for the
// first hot-line entry; some failures set it to 0, others leave what the caller passed.
bool prenotaHL(QString& numero, const Campi& c = {}) {
    return trasferisciNuovoMandatoHL(numero, c.operatore, c.data, c.idProgetto, c.idAttivita, c.causale,
                                     c.oreContratto, c.oreExtraContratto, c.orePerse, c.descrizione,
                                     c.dirittoChiamata, c.trasferta, c.idLumo03);
}

class MandatiConsulentiTest : public TimesheetExchangeTest {
  protected:
    // One archive (GES, HL or NA) of the simulator's mandatiAttivita state, keyed by six-digit
    // number; a missing archive gives an empty object, so contains() is false.
    QJsonObject archivio(const QString& nome) const {
        return sim.state().value("mandatiAttivita").toObject().value(nome).toObject();
    }
};

// --- Number ranges ---

TEST_F(MandatiConsulentiTest, NumberRangesChooseFunctionAndNumber) {
    // Traced from the rows: 0..999999 go to GES padded to six digits (42 -> 000042);
    // 1000000..1999999 go to GESHL and archive HL with the leading 1 dropped (1000123 -> 000123);
    // 5000000..5999999 go to GESNA and NA the same way; 2000000..4999999 and 6000000 upward stay
    // GES with all seven digits.
    struct Case {
        const char* mandato;
        const char* funzione; // booking; the deletion is DEL + the same suffix
        const char* numero;
        const char* archivio;
    };
    const std::vector<Case> cases = {
        {"42", "GES", "000042", "GES"},       {"999999", "GES", "999999", "GES"},
        {"1000000", "GESHL", "000000", "HL"}, {"1000123", "GESHL", "000123", "HL"},
        {"1999999", "GESHL", "999999", "HL"}, {"2000000", "GES", "2000000", "GES"},
        {"4999999", "GES", "4999999", "GES"}, {"5000000", "GESNA", "000000", "NA"},
        {"5999999", "GESNA", "999999", "NA"}, {"6000000", "GES", "6000000", "GES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mandato);
        const QString mandato = QString::fromLatin1(c.mandato);
        const QString funzione = QString::fromLatin1(c.funzione);
        const QString numero = QString::fromLatin1(c.numero);
        // Deletion is DEL plus what follows GES: GES -> DEL, GESHL -> DELHL, GESNA -> DELNA.
        const QString del = QStringLiteral("DEL") + funzione.mid(3);
        // The file is named after the number as passed, so 1000123 gives mand_att_1000123.txt
        // while the back office receives 000123.
        const QString file = QStringLiteral("mand_att_") + mandato + QStringLiteral(".txt");
        // Only the journal is cleared per case, so runs() holds this case's two runs, while the
        // log keeps growing and its current length marks where this case's lines begin.
        sim.clearJournal();
        const qsizetype logged = logLines().size();

        EXPECT_EQ(funzioneMandato(mandato, false).funzione, funzione);
        EXPECT_EQ(funzioneMandato(mandato, true).funzione, del);
        EXPECT_EQ(funzioneMandato(mandato, true).numero, numero);

        EXPECT_TRUE(prenota(mandato));
        // Booking then deleting proves both reach the same archive key, and leaves the slot empty
        // for the next case.
        EXPECT_TRUE(archivio(QString::fromLatin1(c.archivio)).contains(numero));
        EXPECT_TRUE(gestionaleFatto(cancellaMandatoAttivita(mandato)));
        EXPECT_FALSE(archivio(QString::fromLatin1(c.archivio)).contains(numero));

        // The booking run carries function, number and server path of the upload; the deletion has
        // no file. The booking's log line has a blank after Parametri=, the deletion's has none,
        // and both are pinned exactly.
        EXPECT_EQ(runs(), (QStringList{"TRBKNS.int " + funzione + "," + numero + ",/usr/tmp/" + file,
                                       "TRBKNS.int " + del + "," + numero}));
        EXPECT_EQ(
            logLines().mid(logged),
            (QStringList{"PC07 - Scedulo Programma=TRBKNS.int Funzione=" + funzione +
                             " Parametri= " + numero + " FileParametri=/usr/tmp/" + file,
                         "PC07 - Scedulo Programma=TRBKNS.int Funzione=" + del + " Parametri=" + numero}));
    }
    expectMessages({});
    EXPECT_TRUE(transferFiles().isEmpty());
}

// --- Booking with a number ---

TEST_F(MandatiConsulentiTest, BookingWritesTheRecordAndItsLabels) {
    // The local file, seen while the back office runs: CR LF line ends.
    QByteArray local;
    // The local file is gone once the booking returns, so a handler on TRBKNS.int GESHL captures
    // its bytes during the run; answering no lines counts as success.
    const QString path = transferFolderPath() + QStringLiteral("/mand_att_1000123.txt");
    sim.addHandler(QStringLiteral("TRBKNS.int"), QStringLiteral("GESHL"), [&local, path](bosim::RunContext&) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            local = f.readAll();
        return QStringList{};
    });
    Campi c;
    c.operatore = QString();
    c.descrizione = QStringLiteral("Rete\r\nuffici | piano terra");
    c.idLumo03 = QStringLiteral("10077");
    EXPECT_TRUE(prenota(QStringLiteral("1000123"), c));
    expectMessages({});

    // Empty operator: one blank. Line breaks and a "|" inside the description
    // become blanks, so every later field keeps its place.
    EXPECT_EQ(
        local,
        QByteArray(" |14/02/2005|1796|3|F|02,50|00,00|00,25|Rete  uffici   piano terra|S|N|10077|\r\n") +
            toCp1252(kNomiCampi) + "\r\n");
    // Exactly one upload, to the server path, with the conversion flag set; its bytes are the
    // local file with CR LF turned into LF, matching the LF ends of server files.
    const QList<JournalEntry> up = sim.journal().uploads();
    ASSERT_EQ(up.size(), 1);
    EXPECT_EQ(up[0].text, QStringLiteral("/usr/tmp/mand_att_1000123.txt"));
    EXPECT_TRUE(up[0].conversion);
    EXPECT_EQ(up[0].data, QByteArray(local).replace("\r\n", "\n"));
    EXPECT_TRUE(transferFiles().isEmpty());
}

// A field that is empty or only blanks reaches the server file as one blank: the two-blank
// activity, the empty description and call-right flag, the unset idLumo03. The stored record keeps
// that blank, while filled fields stay as given.
TEST_F(MandatiConsulentiTest, BookingKeepsTheFieldsInTheBackOffice) {
    Campi c;
    c.descrizione = QString();
    c.idAttivita = QStringLiteral("  ");
    c.dirittoChiamata = QString();
    EXPECT_TRUE(prenota(QStringLiteral("42"), c));
    EXPECT_EQ(sim.serverFile(QStringLiteral("/usr/tmp/mand_att_42.txt")),
              QByteArray("ROSS|14/02/2005|1796| |F|02,50|00,00|00,25| | |N| |\n") + toCp1252(kNomiCampi) +
                  "\n");
    const QJsonObject r = archivio(QStringLiteral("GES")).value(QStringLiteral("000042")).toObject();
    EXPECT_EQ(r.value("operatore").toString(), QStringLiteral("ROSS"));
    EXPECT_EQ(r.value("oreContratto").toString(), QStringLiteral("02,50"));
    EXPECT_EQ(r.value("descrizione").toString(), QStringLiteral(" "));
}

// Each failure returns false and shows the cause, then MANDATO NON AGGIORNATO. With two reply
// lines only the first appears. logged marks whether the Scedulo line was written; a server that
// is down adds its socket line instead, and no case adds anything else.
TEST_F(MandatiConsulentiTest, BookingFailures) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QStringList messages;
        bool logged; // the log line comes only after a good upload
    };
    const std::vector<Case> cases = {
        {"upload fails",
         [&] { sim.failNextUpload(); },
         {"Trasferimento in Errore", "MANDATO NON AGGIORNATO"},
         false},
        {"run fails", [&] { sim.failNextRun(); }, {"Errore Cobol", "MANDATO NON AGGIORNATO"}, true},
        {"a reply line",
         [&] { sim.scriptReply({QStringLiteral("ERRORE FILE 35")}); },
         {"Errore Cobol ERRORE FILE 35", "MANDATO NON AGGIORNATO"},
         true},
        {"two reply lines",
         [&] {
             sim.scriptReply({QStringLiteral("RIGA 1"), QStringLiteral("RIGA 2")});
         },
         {"Errore Cobol RIGA 1", "MANDATO NON AGGIORNATO"},
         true},
        // The user pressed save: an unreachable server is said.
        {"server down",
         [&] { takeServerDown(); },
         {"Errore Connessione SOCKET", "MANDATO NON AGGIORNATO"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        c.arrange();
        // The log length is taken after arranging, so only lines the booking itself writes are
        // counted.
        const qsizetype logged = logLines().size();
        EXPECT_FALSE(prenota(QStringLiteral("42")));
        expectMessages(c.messages);
        const QStringList righe = logLines().mid(logged);
        EXPECT_EQ(righe.filter(QStringLiteral("Scedulo")).size(), c.logged ? 1 : 0);
        // Only an unreachable server adds its own line, as the user is told.
        EXPECT_EQ(righe.filter(QStringLiteral("Errore Connessione SOCKET")).size(),
                  QByteArray(c.name) == "server down" ? 1 : 0);
        EXPECT_EQ(righe.size(), righe.filter(QRegularExpression("Scedulo|Errore Connessione SOCKET")).size());
        EXPECT_TRUE(transferFiles().isEmpty());
    }
}

// A read that found the server down leaves its logged failure behind; the
// booking after it still logs its own.
TEST_F(MandatiConsulentiTest, ABookingAfterAFailedReadLogsItsOwnLostConnection) {
    // Exact log line for a refused connection, built from the configured host and port.
    const QString socket = QStringLiteral("PC07 - Errore Connessione SOCKET ") + gBackofficeSettings.host +
                           QLatin1Char(':') + QString::number(gBackofficeSettings.port);
    takeServerDown();
    // With the server down a read reports kErroreGestionaleIrraggiungibile and shows no box; it
    // has logged its Scedulo line before the socket line.
    EXPECT_EQ(letto([] { return leggiDataFatturazione(); }).errore, kErroreGestionaleIrraggiungibile);
    EXPECT_EQ(logLines(),
              (QStringList{"PC07 - Scedulo Programma=TRBKNS.int Funzione=DTFT FileParametri=", socket}));
    expectMessages({});

    EXPECT_FALSE(prenota(QStringLiteral("42")));
    expectMessages({"Errore Connessione SOCKET", "MANDATO NON AGGIORNATO"});
    // The read's two lines stay first; the booking adds only its own socket line, with no Scedulo
    // line since its upload never happened.
    EXPECT_EQ(logLines().mid(2), QStringList{socket});
}

// Each value is empty or holds something besides digits. Booking, deletion and the CNT read each
// refuse it with their usual messages, and INFO refuses a project id with non-digits the same way.
// No session, upload or Scedulo line may follow.
TEST_F(MandatiConsulentiTest, UncheckedNumbersNeverReachTheServer) {
    for (const char* bad : {"", "12a", "42;reboot", "-5", "1 2"}) {
        SCOPED_TRACE(bad);
        boxes.shown.clear();
        EXPECT_FALSE(prenota(QString::fromLatin1(bad)));
        expectMessages({"Errore Cobol", "MANDATO NON AGGIORNATO"});
        boxes.shown.clear();
        EXPECT_FALSE(gestionaleFatto(cancellaMandatoAttivita(QString::fromLatin1(bad))));
        expectMessages({"Errore Cobol", "MANDATO NON CANCELLATO"});
        boxes.shown.clear();
        EXPECT_EQ(letto([&] { return leggiNumeroMandatoLibero(QString::fromLatin1(bad)); }).errore,
                  kErroreGiaSegnalato);
        expectMessages({"ERRORE PROGRAMMA COBOL FUNZIONE 'CNT'"});
    }
    boxes.shown.clear();
    EXPECT_EQ(
        letto([] { return leggiTipiOreMandato(QStringLiteral("17$(id)"), QStringLiteral("3")); }).errore,
        kErroreGiaSegnalato);
    expectMessages({"ERRORE PROGRAMMA COBOL FUNZIONE 'INFO'"});
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
    EXPECT_TRUE(transferFiles().isEmpty());
    EXPECT_FALSE(logLines().join('\n').contains(QStringLiteral("Scedulo")));
}

// --- New hot-line booking ---

TEST_F(MandatiConsulentiTest, NewHotLineEntryGetsItsNumber) {
    // The blanks around the PC id are dropped in the file name mand_att_PC07.txt; both runs carry
    // an empty number, and the simulator answers 1000001, then 1000002.
    gIdPc = QStringLiteral(" PC07 ");
    QString numero;
    EXPECT_TRUE(prenotaHL(numero));
    EXPECT_EQ(numero, QStringLiteral("1000001"));
    EXPECT_TRUE(prenotaHL(numero));
    EXPECT_EQ(numero, QStringLiteral("1000002"));
    expectMessages({});
    EXPECT_EQ(runs(), (QStringList{"TRBKNS.int GESHL,,/usr/tmp/mand_att_PC07.txt",
                                   "TRBKNS.int GESHL,,/usr/tmp/mand_att_PC07.txt"}));
    EXPECT_TRUE(logLines().first().endsWith(QStringLiteral(
        " - Scedulo Programma=TRBKNS.int Funzione=GESHL FileParametri=/usr/tmp/mand_att_PC07.txt")));
    EXPECT_EQ(sim.serverFile(QStringLiteral("/usr/tmp/mand_att_PC07.txt")),
              QByteArray("ROSS|14/02/2005|1796|3|F|02,50|00,00|00,25|Installazione server|S|N| |\n") +
                  toCp1252(kNomiCampi) + "\n");
    // The entry is there under the number the window then uses.
    EXPECT_TRUE(archivio(QStringLiteral("HL")).contains(QStringLiteral("000001")));
    EXPECT_TRUE(gestionaleFatto(cancellaMandatoAttivita(QStringLiteral("1000001"))));
    EXPECT_FALSE(archivio(QStringLiteral("HL")).contains(QStringLiteral("000001")));
    EXPECT_TRUE(transferFiles().isEmpty());
}

TEST_F(MandatiConsulentiTest, NewHotLineReplies) {
    const QStringList noNumber = {"Errore Cobol @MANDATO HL 0", "MANDATO NON AGGIORNATO"};
    struct Case {
        const char* name;
        QStringList reply;
        bool result;
        QString numero; // as it stands afterwards; the caller passes "x"
        QStringList messages;
    };
    // Accepted only: exactly one line starting with @MANDATO HL, then, after trimming, a whole
    // number from 1 to 2147483647. If the label is there but the number is unusable, numero
    // becomes 0. If the line is something else, starts with a blank or has a second line after it,
    // numero keeps the caller's x. Refusals show Errore Cobol with the first line as received,
    // then MANDATO NON AGGIORNATO.
    const std::vector<Case> cases = {
        {"a number", {"@MANDATO HL 1000456"}, true, "1000456", {}},
        {"trailing blanks", {"@MANDATO HL  1000456  "}, true, "1000456", {}},
        {"number 0", {"@MANDATO HL 0"}, false, "0", noNumber},
        {"letters",
         {"@MANDATO HL abc"},
         false,
         "0",
         {"Errore Cobol @MANDATO HL abc", "MANDATO NON AGGIORNATO"}},
        {"no digits", {"@MANDATO HL"}, false, "0", {"Errore Cobol @MANDATO HL", "MANDATO NON AGGIORNATO"}},
        // Neither a negative nor a broken number may become the entry's key.
        {"negative",
         {"@MANDATO HL -5"},
         false,
         "0",
         {"Errore Cobol @MANDATO HL -5", "MANDATO NON AGGIORNATO"}},
        {"trailing garbage",
         {"@MANDATO HL 1000456X"},
         false,
         "0",
         {"Errore Cobol @MANDATO HL 1000456X", "MANDATO NON AGGIORNATO"}},
        // Beyond 32 bits: never wrapped round to a small number (4294967297
        // would be entry 1).
        {"largest number", {"@MANDATO HL 2147483647"}, true, "2147483647", {}},
        {"beyond 32 bits",
         {"@MANDATO HL 4294967297"},
         false,
         "0",
         {"Errore Cobol @MANDATO HL 4294967297", "MANDATO NON AGGIORNATO"}},
        {"fraction",
         {"@MANDATO HL 12.5"},
         false,
         "0",
         {"Errore Cobol @MANDATO HL 12.5", "MANDATO NON AGGIORNATO"}},
        {"other line",
         {"ERRORE FILE 35"},
         false,
         "x",
         {"Errore Cobol ERRORE FILE 35", "MANDATO NON AGGIORNATO"}},
        {"leading blank",
         {" @MANDATO HL 1000456"},
         false,
         "x",
         {"Errore Cobol  @MANDATO HL 1000456", "MANDATO NON AGGIORNATO"}},
        {"two lines",
         {"@MANDATO HL 1000456", "ALTRO"},
         false,
         "x",
         {"Errore Cobol @MANDATO HL 1000456", "MANDATO NON AGGIORNATO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        sim.scriptReply(c.reply);
        // x lets the test tell an untouched numero from one set to 0.
        QString numero = QStringLiteral("x");
        EXPECT_EQ(prenotaHL(numero), c.result);
        EXPECT_EQ(numero, c.numero);
        expectMessages(c.messages);
        EXPECT_TRUE(transferFiles().isEmpty());
    }
}

// A caller that asks is told, instead of a message, when the reply that
// carries the number was lost or cannot be read: the entry may be booked. A
// refusal (a number below 1, an error line) and a failure before the run are
// said as ever.
TEST_F(MandatiConsulentiTest, NewHotLineTellsWhatAFailureLeftUnknown) {
    const QString na = QStringLiteral("MANDATO NON AGGIORNATO");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool result;
        bool rispostaPersa;
        const char* rigaIllegibile;
        QStringList messages;
    };
    // Builds an arrange step scripting the given lines; righe is captured by value since the step
    // runs after this call returns.
    const auto risposta = [this](const QStringList& righe) {
        return [this, righe] { sim.scriptReply(righe); };
    };
    // rispostaPersa is set when the simulator stores the entry, then drops or stalls the
    // connection. rigaIllegibile holds the line when the label is present but the number cannot be
    // read, or a second line follows. Either way the result is false and no box appears. Zero,
    // negative, another line, a failed upload or a refused connection leave both empty and show
    // the usual boxes.
    const std::vector<Case> cases = {
        {"a number", risposta({"@MANDATO HL 1000456"}), true, false, "", {}},
        {"cut off", [&] { sim.storeThenDrop(QStringLiteral("TRBKNS.int")); }, false, true, "", {}},
        {"late", [&] { sim.storeThenStall(QStringLiteral("TRBKNS.int")); }, false, true, "", {}},
        {"letters", risposta({"@MANDATO HL abc"}), false, false, "@MANDATO HL abc", {}},
        {"trailing garbage", risposta({"@MANDATO HL 1000456X"}), false, false, "@MANDATO HL 1000456X", {}},
        {"fraction", risposta({"@MANDATO HL 12.5"}), false, false, "@MANDATO HL 12.5", {}},
        {"no digits", risposta({"@MANDATO HL"}), false, false, "@MANDATO HL", {}},
        {"two lines", risposta({"@MANDATO HL 1000456", "ALTRO"}), false, false, "@MANDATO HL 1000456", {}},
        {"number 0", risposta({"@MANDATO HL 0"}), false, false, "", {"Errore Cobol @MANDATO HL 0", na}},
        {"negative", risposta({"@MANDATO HL -5"}), false, false, "", {"Errore Cobol @MANDATO HL -5", na}},
        {"other line", risposta({"ERRORE FILE 35"}), false, false, "", {"Errore Cobol ERRORE FILE 35", na}},
        {"upload fails", [&] { sim.failNextUpload(); }, false, false, "", {"Trasferimento in Errore", na}},
        {"server down",
         [&] { sim.setRefuseConnections(true); },
         false,
         false,
         "",
         {"Errore Connessione SOCKET", na}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Connections are re-allowed at every case start so the server-down state cannot carry
        // over.
        sim.setRefuseConnections(false);
        boxes.shown.clear();
        c.arrange();
        QString numero;
        RispostaIncerta incerta;
        const Campi k;
        EXPECT_EQ(trasferisciNuovoMandatoHL(numero, k.operatore, k.data, k.idProgetto, k.idAttivita,
                                            k.causale, k.oreContratto, k.oreExtraContratto, k.orePerse,
                                            k.descrizione, k.dirittoChiamata, k.trasferta, k.idLumo03,
                                            &incerta),
                  c.result);
        EXPECT_EQ(incerta.rispostaPersa, c.rispostaPersa);
        EXPECT_EQ(incerta.rigaIllegibile, QString::fromLatin1(c.rigaIllegibile));
        // forseRegistrato is true exactly when either field is set.
        EXPECT_EQ(incerta.forseRegistrato(), c.rispostaPersa || *c.rigaIllegibile);
        expectMessages(c.messages);
        EXPECT_TRUE(transferFiles().isEmpty());
    }
}

TEST_F(MandatiConsulentiTest, NewHotLineFailures) {
    // An empty reply shows one box whose text begins with 9 - and leaves numero at x.
    QString numero = QStringLiteral("x");
    sim.scriptReply(QStringList{});
    EXPECT_FALSE(prenotaHL(numero));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("9 - ")));
    EXPECT_EQ(numero, QStringLiteral("x"));
    EXPECT_TRUE(transferFiles().isEmpty());

    boxes.shown.clear();
    sim.failNextUpload();
    EXPECT_FALSE(prenotaHL(numero));
    expectMessages({"Trasferimento in Errore", "MANDATO NON AGGIORNATO"});

    boxes.shown.clear();
    sim.failNextRun();
    EXPECT_FALSE(prenotaHL(numero));
    expectMessages({"Errore Cobol", "MANDATO NON AGGIORNATO"});

    boxes.shown.clear();
    takeServerDown();
    EXPECT_FALSE(prenotaHL(numero));
    expectMessages({"Errore Connessione SOCKET", "MANDATO NON AGGIORNATO"});
    // After upload, run and connection failures numero is still x.
    EXPECT_EQ(numero, QStringLiteral("x"));
    EXPECT_TRUE(transferFiles().isEmpty());
}

// --- Deletion ---

TEST_F(MandatiConsulentiTest, DeletionReplies) {
    const QString nd = QStringLiteral("MANDATO NON CANCELLATO");
    // Only a single DEL OK line, blanks aside, confirms; an extra line or none gives the
    // unspecified error. With no arrange step the simulator reports 000042 as unknown, since
    // nothing was booked.
    const std::vector<ReplyCase<bool>> cases = {
        {"between blanks", [&] { sim.scriptReply({QStringLiteral(" DEL OK ")}); }, true, {}},
        {"plus a line",
         [&] {
             sim.scriptReply({QStringLiteral("DEL OK"), QStringLiteral("ALTRO")});
         },
         false,
         {"Errore Cobol: non specificato. ", nd}},
        {"no line", [&] { sim.scriptReply(QStringList{}); }, false, {"Errore Cobol: non specificato. ", nd}},
        {"unknown entry", [] {}, false, {"Errore Cobol MANDATO INESISTENTE 000042", nd}},
        {"run fails", [&] { sim.failNextRun(); }, false, {"Errore Cobol", nd}},
    };
    checkReplies(cases, [] { return gestionaleFatto(cancellaMandatoAttivita(QStringLiteral("42"))); });
    // Unreachable: silent, and no log line (it comes after connecting).
    boxes.shown.clear();
    // 5000042 lies in the GESNA range, so the silent unreachable path is checked for a converted
    // number.
    takeServerDown();
    const qsizetype logged = logLines().size();
    EXPECT_FALSE(gestionaleFatto(cancellaMandatoAttivita(QStringLiteral("5000042"))));
    expectMessages({});
    EXPECT_EQ(logLines().size(), logged);
}

// --- CNT ---

TEST_F(MandatiConsulentiTest, NumberCheck) {
    // CNT runs with the number as passed; the log line pads the function name before Parametri,
    // and that spacing is pinned.
    EXPECT_TRUE(leggiNumeroMandatoLibero(QStringLiteral("000042")));
    EXPECT_EQ(runs(), QStringList{"TRBKNS.int CNT,000042"});
    EXPECT_EQ(logLines(),
              QStringList{"PC07 - Scedulo Programma=TRBKNS.int Funzione=CNT     Parametri=000042"});
    // A number in use is refused by the back office.
    EXPECT_TRUE(prenota(QStringLiteral("42")));
    EXPECT_FALSE(leggiNumeroMandatoLibero(QStringLiteral("42")));
    expectMessages({"ERRORE COBOL CNT NUMERO GIA' UTILIZZATO 000042"});

    // The OK line is matched without regard to case and may carry more text or further lines, but
    // a leading blank defeats it. No line gives ERRORE COBOL, a failed run the message naming CNT;
    // the fifth field is the read's error code.
    const std::vector<ReplyCase<bool>> cases = {
        {"small letters", [&] { sim.scriptReply({QStringLiteral("cnt numero ok")}); }, true, {}},
        {"with the number",
         [&] {
             sim.scriptReply({QStringLiteral("CNT NUMERO OK 000042"), QStringLiteral("X")});
         },
         true,
         {}},
        {"leading blank",
         [&] { sim.scriptReply({QStringLiteral(" CNT NUMERO OK")}); },
         false,
         {"ERRORE COBOL  CNT NUMERO OK"}},
        {"no line", [&] { sim.scriptReply(QStringList{}); }, false, {"ERRORE COBOL"}, kErroreGiaSegnalato},
        {"run fails",
         [&] { sim.failNextRun(); },
         false,
         {"ERRORE PROGRAMMA COBOL FUNZIONE 'CNT'"},
         kErroreGiaSegnalato},
        {"server down", [&] { takeServerDown(); }, false, {}, kErroreGestionaleIrraggiungibile},
    };
    checkReads(cases, [] { return leggiNumeroMandatoLibero(QStringLiteral("000043")); });
}

// --- DTFT ---

TEST_F(MandatiConsulentiTest, InvoicingDate) {
    // DTFT is answered from the simulator's dataFatturazione; the run carries no number and no
    // file.
    sim.updateState([](QJsonObject& s) { s.insert("dataFatturazione", "31/01/2005"); });
    EXPECT_EQ(leggiDataFatturazione(), QStringLiteral("31/01/2005"));
    EXPECT_EQ(runs(), QStringList{"TRBKNS.int DTFT,,"});
    EXPECT_EQ(logLines(), QStringList{"PC07 - Scedulo Programma=TRBKNS.int Funzione=DTFT FileParametri="});
    expectMessages({});

    // Where an empty date is allowed (the work-order save's closing check), it is given as read.
    sim.scriptReply({QStringLiteral("@DATA FATTURA  ")});
    EXPECT_EQ(leggiDataFatturazione(true), QString());
    expectMessages({});

    const QString dtft = QStringLiteral("ERRORE PROGRAMMA COBOL FUNZIONE 'DTFT'");
    // Blanks around the line are trimmed and exactly one line is required. A different label, a
    // failed run and, without the flag, an empty date all show the message naming DTFT.
    const std::vector<ReplyCase<QString>> cases = {
        {"blanks around",
         [&] { sim.scriptReply({QStringLiteral("  @DATA FATTURA  12/12/2004  ")}); },
         "12/12/2004",
         {}},
        {"two lines",
         [&] {
             sim.scriptReply({QStringLiteral("@DATA FATTURA 12/12/2004"), QStringLiteral("@DATA FATTURA")});
         },
         "",
         {"ERRORE COBOL"},
         kErroreGiaSegnalato},
        {"no line", [&] { sim.scriptReply(QStringList{}); }, "", {"ERRORE COBOL"}, kErroreGiaSegnalato},
        {"other line",
         [&] { sim.scriptReply({QStringLiteral("@DATA FATT 12/12/2004")}); },
         "",
         {dtft},
         kErroreGiaSegnalato},
        // A date the back office left empty is no date.
        {"empty date",
         [&] { sim.scriptReply({QStringLiteral("@DATA FATTURA  ")}); },
         "",
         {dtft},
         kErroreGiaSegnalato},
        {"run fails", [&] { sim.failNextRun(); }, "", {dtft}, kErroreGiaSegnalato},
        {"server down", [&] { takeServerDown(); }, "", {}, kErroreGestionaleIrraggiungibile},
    };
    checkReads(cases, [] { return leggiDataFatturazione(); });
}

// --- INFO (asks the database whether the project is of company 600) ---

class InfoTipiOreTest : public WithSuiteDatabase<MandatiConsulentiTest> {
  protected:
    // Runs once per suite: project 1796 belongs to company 012, 1800 to company 600.
    static void SetUpTestSuite() {
        WithSuiteDatabase::SetUpTestSuite();
        conn().execute(
            QStringLiteral("INSERT INTO progetti (idProgetto, ditta) VALUES (1796, '012'), (1800, '600')"));
    }
};

TEST_F(InfoTipiOreTest, FlagsFromTheBackOffice) {
    // Flags come back as trasferta|ore contratto|ore extra|ore perse. 1796/3 sets trasferta and
    // ore perse false, giving N|Y|Y|N; the unlisted 1796/4 gives all Y.
    sim.updateState([](QJsonObject& s) {
        s.insert("infoTipiOre",
                 QJsonObject{{"1796/3", QJsonObject{{"trasferta", false}, {"orePerse", false}}}});
    });
    EXPECT_EQ(leggiTipiOreMandato(QStringLiteral("1796"), QStringLiteral("3")), QStringLiteral("N|Y|Y|N"));
    EXPECT_EQ(leggiTipiOreMandato(QStringLiteral("1796"), QStringLiteral("4")), QStringLiteral("Y|Y|Y|Y"));
    // Company 600 never books contract hours.
    EXPECT_EQ(leggiTipiOreMandato(QStringLiteral("1800"), QStringLiteral("1")), QStringLiteral("Y|N|Y|Y"));
    expectMessages({});
    // Project padded to nine digits, then activity to four: 1796 and 3 give 0000017960003.
    EXPECT_EQ(runs(), (QStringList{"TRBKNS.int INFO,0000017960003", "TRBKNS.int INFO,0000017960004",
                                   "TRBKNS.int INFO,0000018000001"}));
    EXPECT_EQ(
        logLines().first(),
        QStringLiteral("PC07 - Scedulo Programma=TRBKNS.int Funzione=INFO     Parametri=0000017960003"));
}

// Without the database the company-600 rule cannot be applied: the flags
// would offer contract hours that project may not book.
TEST_F(InfoTipiOreTest, ADatabaseFailureFailsTheQuestion) {
    // Reopen's destructor reconnects at scope exit, even after a failed assertion, so later tests
    // in the suite find the database open.
    conn().close();
    struct Reopen {
        ~Reopen() { TestDatabase::connect(databaseName()); }
    } reopen;
    // The database's own failure reaches the caller, which tells it; no flag is given.
    try {
        const QString flags = leggiTipiOreMandato(QStringLiteral("1800"), QStringLiteral("1"));
        ADD_FAILURE() << "flags given: " << flags.toStdString();
    } catch (const VelmaroError& e) {
        // Not an error that letturaGestionaleFallita counts as a failed back-office read; it
        // carries a nonzero number.
        EXPECT_FALSE(letturaGestionaleFallita(e)) << e.number();
        EXPECT_NE(e.number(), 0);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(InfoTipiOreTest, RepliesNotAsExpected) {
    const QStringList four = {"TRASFERTA SI", "ORE CONTRATTO SI", "ORE EXTRA CONTRATTO SI", "ORE PERSE SI"};
    // Each line is trimmed and compared without regard to case, NO giving N; exactly four lines
    // are required, so three, five or none show ERRORE COBOL.
    const std::vector<ReplyCase<QString>> cases = {
        {"blanks around",
         [&] {
             sim.scriptReply({"  TRASFERTA SI ", " ORE CONTRATTO SI", four[2], four[3]});
         },
         "Y|Y|Y|Y",
         {}},
        {"small letters",
         [&] {
             sim.scriptReply({"trasferta si", four[1], "ORE EXTRA CONTRATTO NO", four[3]});
         },
         "N|Y|N|Y",
         {}},
        {"three lines", [&] { sim.scriptReply(four.mid(0, 3)); }, "", {"ERRORE COBOL"}, kErroreGiaSegnalato},
        {"five lines",
         [&] { sim.scriptReply(four + QStringList{"ALTRO"}); },
         "",
         {"ERRORE COBOL"},
         kErroreGiaSegnalato},
        {"no line", [&] { sim.scriptReply(QStringList{}); }, "", {"ERRORE COBOL"}, kErroreGiaSegnalato},
        {"run fails",
         [&] { sim.failNextRun(); },
         "",
         {"ERRORE PROGRAMMA COBOL FUNZIONE 'INFO'"},
         kErroreGiaSegnalato},
        {"server down", [&] { takeServerDown(); }, "", {}, kErroreGestionaleIrraggiungibile},
    };
    checkReads(cases, [] { return leggiTipiOreMandato(QStringLiteral("1796"), QStringLiteral("3")); });
}

} // namespace
