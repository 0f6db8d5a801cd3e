/*
 * Tests the back-office call frames (transfer-file calls, file-less commands, inline calls and
 * reads) against a simulated server held by the fixture. Each test arranges the simulator with a
 * failing upload or run, a stalled or scripted reply, or the server down, and then makes one call.
 * It then inspects what the fixture collects: `boxes.shown`, `logLines()`, the busy `cursor`,
 * `sim.journal()` and the transfer folder. Boxes and journal build up across calls, so
 * table-driven tests clear them at the top of each case. The last tests cover the record-size
 * check, decimal formatting, blank defaults and the whole-text checks on codes and file names.
 */
#include "support/exchangetest.h"

#include "backoffice/callframe.h"
#include "backoffice/linechannel.h"
#include "backoffice/transferfields.h"

#include <functional>
#include <vector>

using bosim::JournalEntry;

namespace {

// Fixture helpers that build the standard calls the tests vary field by field, plus the expected
// log line and the cursor check used after every call.
class CallFrameTest : public ExchangeTest {
  protected:
    // A project record the way the project update sends it.
    TransferFileCall projectCall() {
        TransferFileCall call;
        call.program = QStringLiteral("TRB371.int");
        call.fileName = QStringLiteral("progetto1234.txt");
        // The first value holds a CR LF and an accented letter; the accepted test expects the CR
        // LF as two blanks and the letter as a single byte in the uploaded file.
        call.line1 = QStringLiteral("1234|Attività\r\nnuova| |");
        call.line2 = QStringLiteral("funz|progetto|descrizione");
        // The path after the function is the server file the upload writes; the journal expects
        // the same path in the `@put` line and in the `cobrun` line.
        call.parameters = QStringLiteral("VAR,/usr/tmp/progetto1234.txt");
        call.logText = QStringLiteral(
            "Scedulo Programma=TRB371.int Funzione=VAR FileParametri=/usr/tmp/progetto1234.txt");
        // Shown as the second error box on every failure of this call, after the box naming the
        // cause.
        call.notUpdatedMessage = QStringLiteral("PROGETTO NON AGGIORNATO");
        return call;
    }

    void acceptProjectUpdates() {
        // A handler returning no lines: the transfer-file call counts an empty reply as success,
        // unlike the file-less command, where an empty reply is a failure.
        sim.addHandler(QStringLiteral("TRB371.int"), QStringLiteral("VAR"),
                       [](bosim::RunContext&) { return QStringList{}; });
    }

    FilelessCommand deletion() {
        FilelessCommand cmd;
        cmd.program = QStringLiteral("TRB301.int");
        cmd.parameters = QStringLiteral("DEL,00567");
        cmd.logText = QStringLiteral("Scedulo Programma=TRB301.int Funzione=DEL Parametri=00567");
        // The reply must equal this text once blanks are trimmed; case counts, as the "del ok"
        // case in FilelessCommandReplies shows.
        cmd.confirmation = QStringLiteral("DEL OK");
        cmd.notDeletedMessage = QStringLiteral("LUMOXL NON CANCELLATO");
        return cmd;
    }

    static QString connectionFailedLine() {
        // Built from the same settings the call frame reads, so the expected log line follows
        // whatever host and port the fixture sets.
        return QStringLiteral("Errore Connessione SOCKET ") + gBackofficeSettings.host + QLatin1Char(':') +
               QString::number(gBackofficeSettings.port);
    }

    void expectHourglassRestored() {
        // The hourglass was shown at least once and is no longer busy at the end, whether the call
        // succeeded or failed.
        EXPECT_GE(cursor.shownCount, 1);
        EXPECT_FALSE(cursor.busy);
    }
};

// --- Transfer-file call ---

TEST_F(CallFrameTest, TransferFileAcceptedUploadsRunsAndDeletesTheFile) {
    acceptProjectUpdates();
    EXPECT_TRUE(runTransferFileCall(projectCall()));
    EXPECT_TRUE(boxes.shown.isEmpty());
    expectHourglassRestored();
    EXPECT_TRUE(transferFiles().isEmpty());
    // A single log line, written before connecting, which is the default for this call; each log
    // line carries the "PC07 - " prefix.
    EXPECT_EQ(
        logLines(),
        QStringList{
            "PC07 - Scedulo Programma=TRB371.int Funzione=VAR FileParametri=/usr/tmp/progetto1234.txt"});

    const bosim::Journal j = sim.journal();
    // Each session opens with "echo $$"; the run goes out as `cobrun` with the program under
    // /usr/menu/ and the parameters as given.
    EXPECT_EQ(j.commands(),
              (QStringList{"echo $$", "cobrun /usr/menu/TRB371.int VAR,/usr/tmp/progetto1234.txt"}));
    const QList<JournalEntry> up = j.uploads();
    ASSERT_EQ(up.size(), 1);
    EXPECT_EQ(up[0].text, QStringLiteral("/usr/tmp/progetto1234.txt"));
    EXPECT_TRUE(up[0].conversion);
    // CR LF inside a value: two blanks; Windows-1252; line ends as LF on the server.
    EXPECT_EQ(up[0].data, QByteArray("1234|Attivit\xE0  nuova| |\nfunz|progetto|descrizione\n"));
    // The upload comes before the run, on the same connection.
    EXPECT_EQ(
        j.transcript(j.lastSession()).mid(6, 4),
        (QStringList{QStringLiteral("C: @put 1 %1 /usr/tmp/progetto1234.txt").arg(up[0].data.size()),
                     "S: @ok", "C: cobrun /usr/menu/TRB371.int VAR,/usr/tmp/progetto1234.txt", "S: @ack"}));
}

TEST_F(CallFrameTest, TransferFileFailures) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QStringList messages;
        bool ran;
    };
    // `ran` says whether the run reached the server. A refused upload stops after "echo $$",
    // giving one command; every other case gives two.
    const std::vector<Case> cases = {
        {"upload refused",
         [&] { sim.failNextUpload(); },
         {"Trasferimento in Errore", "PROGETTO NON AGGIORNATO"},
         false},
        {"run fails", [&] { sim.failNextRun(); }, {"Errore Cobol", "PROGETTO NON AGGIORNATO"}, true},
        {"connection dropped mid-run",
         [&] { sim.failNextRun({QStringLiteral("parziale")}); },
         {"Errore Cobol", "PROGETTO NON AGGIORNATO"},
         true},
        {"reply that never ends",
         [&] { sim.stallNextRun(); },
         {"Errore Cobol", "PROGETTO NON AGGIORNATO"},
         true},
        {"reply lines",
         [&] {
             // Of the scripted lines, only the first is appended to "Errore Cobol " in the box;
             // "altro" never appears.
             sim.scriptReply({QStringLiteral("ERR 12 record"), QStringLiteral("altro")});
         },
         {"Errore Cobol ERR 12 record", "PROGETTO NON AGGIORNATO"},
         true},
    };
    acceptProjectUpdates();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes and journal are cleared per case; the simulator's fail, stall and script settings
        // apply to the next run only, so they need no reset.
        boxes.shown.clear();
        sim.clearJournal();
        c.arrange();
        EXPECT_FALSE(runTransferFileCall(projectCall()));
        expectErrorBoxes(c.messages);
        // The local transfer file is gone after every failure too, not only after success.
        EXPECT_TRUE(transferFiles().isEmpty());
        EXPECT_EQ(sim.journal().commands().size(), c.ran ? 2 : 1);
        expectHourglassRestored();
    }
}

TEST_F(CallFrameTest, TransferFileWithTheServerDownIsSilentAndStillDeletesTheFile) {
    takeServerDown();
    EXPECT_FALSE(runTransferFileCall(projectCall()));
    // With `reportConnectFailure` left unset, a server that is down shows no box; only the log
    // records that the call never went.
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(transferFiles().isEmpty());
    // The log says the call never went.
    EXPECT_EQ(logLines(),
              (QStringList{"PC07 - " + projectCall().logText, "PC07 - " + connectionFailedLine()}));

    TransferFileCall loud = projectCall();
    loud.reportConnectFailure = true;
    loud.notUpdatedMessage = QStringLiteral("LUMOXL NON AGGIORNATO");
    EXPECT_FALSE(runTransferFileCall(loud));
    // The box reads only "Errore Connessione SOCKET" with no server, while the log line written
    // for it carries host and port.
    expectErrorBoxes({"Errore Connessione SOCKET", "LUMOXL NON AGGIORNATO"});
    // What the user was told is in the log too, with the server it tried.
    EXPECT_EQ(logLines().mid(2), (QStringList{"PC07 - " + loud.logText,
                                              "PC07 - Errore Connessione SOCKET " + gBackofficeSettings.host +
                                                  ":" + QString::number(gBackofficeSettings.port)}));
}

TEST_F(CallFrameTest, TransferFileJudgeAndLogAfterUpload) {
    sim.scriptReply({QStringLiteral("riga"), QStringLiteral(" @ok ")});
    TransferFileCall call = projectCall();
    QStringList seen;
    // `judgeReply` replaces the built-in judgement and receives every reply line untrimmed, here
    // `{"riga", " @ok "}`; it accepts because the trimmed, upper-cased last line starts with
    // "@OK".
    call.judgeReply = [&](const QStringList& lines) {
        seen = lines;
        return lines.last().trimmed().toUpper().startsWith(QStringLiteral("@OK"));
    };
    // With `AfterUpload`, the "Scedulo" line is written only once the upload has succeeded, so the
    // refused upload below adds no line.
    call.logAt = TransferFileCall::LogAt::AfterUpload;
    EXPECT_TRUE(runTransferFileCall(call));
    EXPECT_EQ(seen, (QStringList{"riga", " @ok "}));
    EXPECT_EQ(logLines().size(), 1);

    // A refused upload leaves no log line when the line comes after the upload.
    sim.failNextUpload();
    EXPECT_FALSE(runTransferFileCall(call));
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(CallFrameTest, TransferFileUnexpectedErrorsTakeTheErrorPath) {
    TransferFileCall tooLong = projectCall();
    // One character past the 32,767 the record line holds (see `transferRecord` below); the error
    // surfaces as a "number - text" box, here "6 - Overflow".
    tooLong.line1 = QString(32768, QLatin1Char('x'));
    EXPECT_FALSE(runTransferFileCall(tooLong));
    expectErrorBoxes({"6 - Overflow"});

    boxes.shown.clear();
    TransferFileCall throwing = projectCall();
    // An error thrown by `judgeReply` takes the same path: the box shows its number and text, and
    // the transfer file is still deleted.
    throwing.judgeReply = [](const QStringList&) -> bool { throw VelmaroError(9, QStringLiteral("Indice")); };
    sim.scriptReply(QStringList{});
    EXPECT_FALSE(runTransferFileCall(throwing));
    expectErrorBoxes({"9 - Indice"});
    EXPECT_TRUE(transferFiles().isEmpty());

    boxes.shown.clear();
    sim.clearJournal();
    // With the transfer folder gone, the local write fails with error 75 before any session opens;
    // the journal shows none, so the file is written before connecting.
    ASSERT_TRUE(QDir(transferFolderPath()).removeRecursively());
    EXPECT_FALSE(runTransferFileCall(projectCall()));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("75 - ")));
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
    expectHourglassRestored();
}

TEST_F(CallFrameTest, TransferFileRefusesUncheckedParametersWithoutConnecting) {
    TransferFileCall call = projectCall();
    // Unchecked parameters are refused with the usual Cobol error boxes and never sent.
    call.parametersChecked = false;
    EXPECT_FALSE(runTransferFileCall(call));
    expectErrorBoxes({"Errore Cobol", "PROGETTO NON AGGIORNATO"});

    boxes.shown.clear();
    call = projectCall();
    // A file name with a path part is refused the same way. Neither this call nor the one above
    // opened a session or wrote a "Scedulo" line, so the checks run before logging and connecting.
    call.fileName = QStringLiteral("../progetto.txt");
    EXPECT_FALSE(runTransferFileCall(call));
    expectErrorBoxes({"Errore Cobol", "PROGETTO NON AGGIORNATO"});
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
    EXPECT_FALSE(logLines().join(QLatin1Char('\n')).contains(QStringLiteral("Scedulo")));
}

TEST_F(CallFrameTest, TransferFileWithoutNameLineAndWithoutReplacement) {
    acceptProjectUpdates();
    // A second function of the same program, registered to accept this call's `MODMOD` parameters.
    sim.addHandler(QStringLiteral("TRB371.int"), QStringLiteral("MODMOD"),
                   [](bosim::RunContext&) { return QStringList{}; });
    TransferFileCall call = projectCall();
    call.fileName = QStringLiteral("moduli000001234.txt");
    call.line1 = QStringLiteral("000001234|AB|CD");
    // With no second line and line breaks kept as they are, the server file holds the single
    // record followed by LF.
    call.line2.reset();
    call.replaceLineBreaks = false;
    call.parameters = QStringLiteral("MODMOD,/usr/tmp/moduli000001234.txt");
    EXPECT_TRUE(runTransferFileCall(call));
    EXPECT_EQ(sim.serverFile(QStringLiteral("/usr/tmp/moduli000001234.txt")),
              QByteArray("000001234|AB|CD\n"));
}

// --- File-less command ---

TEST_F(CallFrameTest, FilelessCommandReplies) {
    struct Case {
        QStringList reply;
        bool result;
        QStringList messages;
    };
    // Replies are compared after trimming and by case. No line, or more than one line, gives
    // "Errore Cobol: non specificato. " rather than quoting a reply.
    const std::vector<Case> cases = {
        {{"DEL OK"}, true, {}},
        {{"  DEL OK  "}, true, {}},
        {{"del ok"}, false, {"Errore Cobol del ok", "LUMOXL NON CANCELLATO"}},
        {{"DEL KO 12"}, false, {"Errore Cobol DEL KO 12", "LUMOXL NON CANCELLATO"}},
        {{}, false, {"Errore Cobol: non specificato. ", "LUMOXL NON CANCELLATO"}},
        {{"DEL OK", "DEL OK"}, false, {"Errore Cobol: non specificato. ", "LUMOXL NON CANCELLATO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.join(QLatin1Char('/')).toStdString());
        boxes.shown.clear();
        sim.clearJournal();
        sim.scriptReply(c.reply);
        // `gestionaleFatto` turns the outcome into a yes/no; in this table it is true only for the
        // trimmed "DEL OK" replies.
        EXPECT_EQ(gestionaleFatto(runFilelessCommand(deletion())), c.result);
        expectErrorBoxes(c.messages);
        EXPECT_EQ(sim.journal().commands(),
                  (QStringList{"echo $$", "cobrun /usr/menu/TRB301.int DEL,00567"}));
        expectHourglassRestored();
    }
    // The log is not cleared between cases, so its first line is the first case's "Scedulo" line.
    EXPECT_EQ(logLines().first(),
              QStringLiteral("PC07 - Scedulo Programma=TRB301.int Funzione=DEL Parametri=00567"));
}

TEST_F(CallFrameTest, FilelessCommandFailures) {
    sim.failNextRun();
    EXPECT_FALSE(gestionaleFatto(runFilelessCommand(deletion())));
    expectErrorBoxes({"Errore Cobol", "LUMOXL NON CANCELLATO"});

    boxes.shown.clear();
    FilelessCommand unchecked = deletion();
    unchecked.parametersChecked = false;
    EXPECT_FALSE(gestionaleFatto(runFilelessCommand(unchecked)));
    expectErrorBoxes({"Errore Cobol", "LUMOXL NON CANCELLATO"});

    boxes.shown.clear();
    takeServerDown();
    FilelessCommand afterConnect = deletion();
    // Logging after connect with the server down leaves no log line, and this command shows no box
    // for a failed connection.
    afterConnect.logAt = FilelessCommand::LogAt::AfterConnect;
    const qsizetype logged = logLines().size();
    EXPECT_FALSE(gestionaleFatto(runFilelessCommand(afterConnect)));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(logLines().size(), logged); // no connection, no log line
}

// How the command ended, for a caller that must know whether the back office
// may have carried it out: only an answer read whole, or a command that never
// left, says that it did not.
TEST_F(CallFrameTest, FilelessCommandTellsHowItEnded) {
    const QString absent = QStringLiteral("LUMOXL 567 INESISTENTE");
    struct Case {
        const char* name;
        std::function<void(FilelessCommand&)> prepare;
        EsitoComando esito;
        QStringList messages;
    };
    // Outcomes by case. `Confermato` and `Assente` show no box; `Rifiutato` and `Interrotto` show
    // the Cobol error pair; `Irraggiungibile` is silent.
    const std::vector<Case> cases = {
        {"confirmed",
         [this](FilelessCommand&) { sim.scriptReply(QStringList{"  DEL OK "}); },
         EsitoComando::Confermato,
         {}},
        {"absent after a deletion sent before",
         [&](FilelessCommand& c) {
             // A trimmed reply equal to `absentReply` gives `Assente`; the next case sends the
             // same text without setting it and gets `Rifiutato`.
             c.absentReply = absent;
             sim.scriptReply(QStringList{" " + absent + " "});
         },
         EsitoComando::Assente,
         {}},
        {"absent, not sent before",
         [&](FilelessCommand&) { sim.scriptReply(QStringList{absent}); },
         EsitoComando::Rifiutato,
         {"Errore Cobol " + absent, "LUMOXL NON CANCELLATO"}},
        {"refused",
         [this](FilelessCommand&) { sim.scriptReply(QStringList{"LUMOXL FATTURATO"}); },
         EsitoComando::Rifiutato,
         {"Errore Cobol LUMOXL FATTURATO", "LUMOXL NON CANCELLATO"}},
        {"parameters not checked",
         [](FilelessCommand& c) { c.parametersChecked = false; },
         EsitoComando::Rifiutato,
         {"Errore Cobol", "LUMOXL NON CANCELLATO"}},
        {"line refused by the channel",
         [](FilelessCommand& c) { c.parameters = "DEL,00567;ls"; },
         EsitoComando::Rifiutato,
         {"Errore Cobol", "LUMOXL NON CANCELLATO"}},
        {"no line",
         [this](FilelessCommand&) { sim.scriptReply(QStringList{}); },
         EsitoComando::Interrotto,
         {"Errore Cobol: non specificato. ", "LUMOXL NON CANCELLATO"}},
        {"a line too many",
         [this](FilelessCommand&) {
             // Two confirmations count as an answer not read whole, so the outcome is `Interrotto`
             // rather than `Confermato`.
             sim.scriptReply(QStringList{"DEL OK", "DEL OK"});
         },
         EsitoComando::Interrotto,
         {"Errore Cobol: non specificato. ", "LUMOXL NON CANCELLATO"}},
        {"dropped after the confirmation",
         [this](FilelessCommand&) { sim.failNextRun({"DEL OK"}); },
         EsitoComando::Interrotto,
         {"Errore Cobol", "LUMOXL NON CANCELLATO"}},
        {"no answer in time",
         [this](FilelessCommand&) { sim.stallNextRun(); },
         EsitoComando::Interrotto,
         {"Errore Cobol", "LUMOXL NON CANCELLATO"}},
        {"server down", [this](FilelessCommand&) { takeServerDown(); }, EsitoComando::Irraggiungibile, {}},
    };
    // The server is taken down in the last case and stays down, so that case must stay last or the
    // cases after it would all be unreachable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        FilelessCommand cmd = deletion();
        c.prepare(cmd);
        EXPECT_EQ(runFilelessCommand(cmd), c.esito);
        expectErrorBoxes(c.messages);
    }
}

// --- Inline call ---

TEST_F(CallFrameTest, InlineCallOutcomes) {
    InlineCall call;
    call.program = QStringLiteral("TRB371.int");
    call.function = QStringLiteral("KORVEN");
    call.parameters = QStringLiteral("KORVEN,0012");
    call.logText = QStringLiteral("Scedulo Programma=TRB371.int Funzione=KORVEN Parametri=0012");

    // An inline call does not judge its reply: the lines come back as sent, "@OK" included, with
    // no box shown.
    sim.scriptReply({QStringLiteral("@OK"), QStringLiteral("0|12|AB")});
    InlineReply reply = runInlineCall(call);
    EXPECT_EQ(reply.outcome, InlineReply::Outcome::Replied);
    EXPECT_EQ(reply.lines, (QStringList{"@OK", "0|12|AB"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(sim.journal().commands().last(), QStringLiteral("cobrun /usr/menu/TRB371.int KORVEN,0012"));

    sim.failNextRun();
    reply = runInlineCall(call);
    // A failed run shows one box naming the function, not the not-updated pair of the other
    // frames.
    EXPECT_EQ(reply.outcome, InlineReply::Outcome::RunFailed);
    expectErrorBoxes({"ERRORE PROGRAMMA COBOL FUNZIONE 'KORVEN'"});

    boxes.shown.clear();
    call.parametersChecked = false;
    reply = runInlineCall(call);
    EXPECT_EQ(reply.outcome, InlineReply::Outcome::RunFailed);
    expectErrorBoxes({"ERRORE PROGRAMMA COBOL FUNZIONE 'KORVEN'"});

    boxes.shown.clear();
    call.parametersChecked = true;
    // With the server down, the outcome carries the socket error and shows nothing, leaving the
    // telling to the caller.
    takeServerDown();
    reply = runInlineCall(call);
    EXPECT_EQ(reply.outcome, InlineReply::Outcome::ConnectFailed);
    EXPECT_EQ(reply.errSocket, kSockConnectFailed);
    EXPECT_TRUE(boxes.shown.isEmpty());
    expectHourglassRestored();
    // Each time the hourglass is shown it is also cleared, including on the connect-failure path.
    EXPECT_EQ(cursor.shownCount, cursor.clearedCount);
}

// --- Reads that fail, and the log of a connection that failed ---

TEST_F(CallFrameTest, AReadWithTheServerDownThrowsUnreachableAndLogsTheFailure) {
    InlineCall call;
    call.program = QStringLiteral("TRB301.int");
    call.function = QStringLiteral("DTFT");
    call.parameters = QStringLiteral("DTFT,");
    call.logText = QStringLiteral("Scedulo Programma=TRB301.int Funzione=DTFT");
    takeServerDown();
    try {
        // A read with the server down throws `kErroreGestionaleIrraggiungibile`, and
        // `motivoLettura` turns that error into the reason text for the window.
        leggiDalGestionale(call);
        ADD_FAILURE() << "no error";
    } catch (const VelmaroError& e) {
        EXPECT_EQ(e.number(), kErroreGestionaleIrraggiungibile);
        EXPECT_EQ(motivoLettura(e), QStringLiteral("il gestionale non è raggiungibile."));
    }
    // Nothing shown yet: the window tells it in its own words.
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The log still pairs the "Scedulo" line with the failed connection, though no box was shown.
    EXPECT_EQ(logLines(), (QStringList{"PC07 - " + call.logText, "PC07 - " + connectionFailedLine()}));
}

TEST_F(CallFrameTest, AReadWhoseRunFailsOrRepliesWronglyThrowsAlreadyShown) {
    InlineCall call;
    call.program = QStringLiteral("TRB371.int");
    call.function = QStringLiteral("KORVEN");
    call.parameters = QStringLiteral("KORVEN,0012");
    call.logText = QStringLiteral("Scedulo Programma=TRB371.int Funzione=KORVEN Parametri=0012");
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString shown;
    } cases[] = {
        {"run fails", [&] { sim.failNextRun(); }, QStringLiteral("ERRORE PROGRAMMA COBOL FUNZIONE 'KORVEN'")},
        {"no reply line", [&] { sim.scriptReply(QStringList{}); }, QStringLiteral("ERRORE COBOL")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        c.arrange();
        try {
            leggiDalGestionale(call);
            ADD_FAILURE() << "no error";
        } catch (const VelmaroError& e) {
            // Here the box is shown before the throw, and `kErroreGiaSegnalato` tells the caller
            // not to show it again.
            EXPECT_EQ(e.number(), kErroreGiaSegnalato);
        }
        expectErrorBoxes({c.shown});
    }
    sim.scriptReply({QStringLiteral("0|12|AB")});
    // A good read returns the reply lines; it needs no "@OK" line first.
    EXPECT_EQ(leggiDalGestionale(call), QStringList{"0|12|AB"});
}

// Every call frame: the "Scedulo" line of a call that could not connect is
// followed by the failure, once, also when the caller then shows it.
TEST_F(CallFrameTest, TheLogNeverReadsAsACommandThatWent) {
    InlineCall inquiry;
    inquiry.program = QStringLiteral("TRB301.int");
    inquiry.function = QStringLiteral("INFO");
    inquiry.parameters = QStringLiteral("INFO,2401,03");
    inquiry.logText = QStringLiteral("Scedulo Programma=TRB301.int Funzione=INFO Parametri=2401,03");
    TransferFileCall loud = projectCall();
    loud.reportConnectFailure = true;
    FilelessCommand command = deletion();
    // Set explicitly so the command writes its "Scedulo" line before connecting, like the other
    // cases in this table.
    command.logAt = FilelessCommand::LogAt::BeforeConnect;
    const struct {
        const char* name;
        QString scedulo;
        std::function<void()> call;
    } cases[] = {
        {"inline call", inquiry.logText, [&] { runInlineCall(inquiry); }},
        {"inquiry", inquiry.logText, [&] { EXPECT_FALSE(runInquiry(inquiry)); }},
        {"transfer-file call", projectCall().logText,
         [&] { EXPECT_FALSE(runTransferFileCall(projectCall())); }},
        {"transfer-file call that tells the user", loud.logText,
         [&] { EXPECT_FALSE(runTransferFileCall(loud)); }},
        {"file-less command", command.logText,
         [&] { EXPECT_EQ(runFilelessCommand(command), EsitoComando::Irraggiungibile); }},
        {"inline call, then the connection error shown", inquiry.logText,
         [&] {
             runInlineCall(inquiry);
             // Showing the connection error after the call must not log the failure a second time;
             // the expectation is still exactly two lines.
             showConnectionError();
         }},
    };
    takeServerDown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log builds up across cases, so each case compares only the lines it added.
        const qsizetype before = logLines().size();
        c.call();
        EXPECT_EQ(logLines().mid(before),
                  (QStringList{"PC07 - " + c.scedulo, "PC07 - " + connectionFailedLine()}));
    }
    // A call whose line is written only once it has connected leaves no line.
    TransferFileCall afterUpload = projectCall();
    // With the line written only after the upload, a call that cannot connect writes nothing.
    afterUpload.logAt = TransferFileCall::LogAt::AfterUpload;
    qsizetype before = logLines().size();
    EXPECT_FALSE(runTransferFileCall(afterUpload));
    EXPECT_EQ(logLines().size(), before);
    // Shown without a call before it, the failure is logged as ever.
    before = logLines().size();
    // With no call before it, `showConnectionError` writes the failure line itself.
    showConnectionError();
    EXPECT_EQ(logLines().mid(before), QStringList{"PC07 - " + connectionFailedLine()});
}

// --- Field helpers ---

// The record's line holds 32,767 characters, 2,000 of them kept for the
// fields that are not typed texts: a text that leaves no room is named, with
// the room it has, before anything is written or sent.
TEST_F(CallFrameTest, TheRecordCheckNamesTheTextThereIsNoRoomFor) {
    struct Case {
        const char* name;
        QList<TestoRecord> testi;
        std::optional<QString> messaggio;
    };
    const auto testo = [](const char* campo, qsizetype n) {
        return TestoRecord{QString::fromUtf8(campo), QString(n, u'x')};
    };
    // In these cases, a text's room is 30,767 minus one per text and minus the other texts,
    // floored at zero. Examples: 30,767 − 2 − 765 = 30,000; 30,767 − 2 − 20,000 = 10,765; for
    // "Note", 30,767 − 2 − 40,000 gives 0. The text named is the one at which the running total
    // first goes over.
    const std::vector<Case> cases = {
        {"short texts", {testo("Titolo", 100), testo("Referente", 255)}, std::nullopt},
        {"one text at the limit", {testo("Titolo", 30766)}, std::nullopt},
        {"one character more",
         {testo("Titolo", 30767)},
         QStringLiteral("Il campo Titolo accetta al massimo 30766 caratteri.")},
        {"a paste of 100,000 beside another text",
         {testo("Referente", 765), testo("Descrizione", 100000)},
         QStringLiteral("Il campo Descrizione accetta al massimo 30000 caratteri.")},
        {"two texts that fit alone, not together",
         {testo("Descrizione", 20000), testo("Descrizione Hardware", 20001)},
         QStringLiteral("Il campo Descrizione Hardware accetta al massimo 10765 caratteri.")},
        {"no room left at all",
         {testo("Note", 40000), testo("Titolo", 40000)},
         QStringLiteral("Il campo Note accetta al massimo 0 caratteri.")},
        {"NUL",
         {testo("Titolo", 10), {QStringLiteral("Referente"), QStringLiteral("a") + QChar(0)}},
         QStringLiteral("Il campo Referente contiene un carattere non ammesso.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verificaRecordTrasferimento(c.testi), c.messaggio);
    }

    // What passes, written with a full reserve of other fields, makes a
    // record the transfer file takes.
    const QString riga = transferRecord({QString(30766, u'x'), QString(1999, u'0')});
    EXPECT_EQ(riga.size(), 32767);
    const QString path = transferFolder() + QStringLiteral("/limite.txt");
    EXPECT_NO_THROW(writeTransferFile(path, riga, std::nullopt));
    EXPECT_THROW(writeTransferFile(path, riga + u'x', std::nullopt), VelmaroError);
    QFile::remove(path);
}

TEST_F(CallFrameTest, FormattaDecimaleVirgola) {
    // The mask sets the integer width and the decimals; the output always uses a comma. Halves
    // round up (0,125 → 00,13), a dot in the input is a thousands mark and is dropped, a minus
    // goes before the padding, and longer integers are not cut. Blank input gives zeros; text that
    // is not a number comes back unchanged.
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {"", "000000000.00", "000000000,00"},
        {"   ", "000000000.00", "000000000,00"},
        {"", "00.00", "00,00"},
        {"12,5", "000000000.00", "000000012,50"},
        {" 12,5 ", "000000000.00", "000000012,50"},
        {"8,25", "00.00", "08,25"},
        {"8", "00.00", "08,00"},
        {"0,125", "00.00", "00,13"},
        {"12,345", "000000000.00", "000000012,35"},
        {"1.234,5", "000000000.00", "000001234,50"},
        {"-12,5", "000000000.00", "-000000012,50"},
        {"1234567890", "000000000.00", "1234567890,00"},
        {"abc", "000000000.00", "abc"},
    };
    for (const auto& [value, mask, expected] : cases) {
        SCOPED_TRACE((value + QLatin1Char(' ') + mask).toStdString());
        EXPECT_EQ(formattaDecimaleVirgola(value, mask), expected);
    }
    // With the host's decimal mark set to a dot, the input's dot is read as the decimal separator,
    // and the output still uses a comma.
    host.decimal = QStringLiteral(".");
    EXPECT_EQ(formattaDecimaleVirgola(QStringLiteral("12.5"), QStringLiteral("000000000.00")),
              QStringLiteral("000000012,50"));
}

TEST_F(CallFrameTest, ValoreSeVuoto) {
    // The replacement is returned only when the value is empty or all spaces; any other value,
    // blanks around it included, is kept as it is.
    EXPECT_EQ(valoreSeVuoto(QString(), QStringLiteral(" ")), QStringLiteral(" "));
    EXPECT_EQ(valoreSeVuoto(QStringLiteral("   "), QStringLiteral(" ")), QStringLiteral(" "));
    EXPECT_EQ(valoreSeVuoto(QStringLiteral(" a "), QStringLiteral(" ")), QStringLiteral(" a "));
    // Only blanks count as empty: a line break or a tab is a value of its own.
    EXPECT_EQ(valoreSeVuoto(QStringLiteral("\r\n"), QStringLiteral(" ")), QStringLiteral("\r\n"));
    EXPECT_EQ(valoreSeVuoto(QStringLiteral(" \t "), QStringLiteral(" ")), QStringLiteral(" \t "));
}

} // namespace

namespace {

// Codes and transfer-file names go bare on the server's command line: the
// whole text must pass, so a trailing line feed, CR, tab or NUL is refused.
TEST(CallFrameChecks, CodesAndFileNamesAreCheckedWhole) {
    // Each tail is appended to an otherwise good value, so a check that matched only a prefix, or
    // ignored line ends, would let it through.
    const QString tails[] = {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\t"),
                             QString(QChar(0))};
    // The second argument caps the length: "ABC123" has 6 characters, passing at 10 and failing at
    // 5.
    EXPECT_TRUE(isCode(QStringLiteral("ABC123"), 10));
    EXPECT_FALSE(isCode(QStringLiteral("ABC123"), 5));
    EXPECT_TRUE(isPlainFileName(QStringLiteral("progetto_12.txt")));
    // A leading dot is refused as well.
    EXPECT_FALSE(isPlainFileName(QStringLiteral(".hidden")));
    for (const QString& tail : tails) {
        EXPECT_FALSE(isCode(QStringLiteral("ABC") + tail, 10)) << tail.toStdString();
        EXPECT_FALSE(isPlainFileName(QStringLiteral("progetto_12.txt") + tail)) << tail.toStdString();
        EXPECT_FALSE(isWholeNumber(QStringLiteral("12") + tail)) << tail.toStdString();
    }
}

} // namespace
