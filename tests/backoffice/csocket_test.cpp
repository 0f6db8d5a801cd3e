/*
 * Tests CSOCKET, the client of the back-office command channel, against the simulator. Connect
 * runs "echo $$" to learn the remote process number. Each later command batch sends its lines,
 * then "@ec", and reads output lines, answering each with "@ok", until a line that trims to "@ec".
 * It stores them for RetCount and retValues. Uploads and downloads move files with optional
 * line-end conversion. The tests follow the journal's transcript and the ERRSOCKET codes,
 * including the refusals of lines a shell would interpret.
 */
#include "support/backofficefixture.h"

#include "backoffice/csocket.h"
#include "common/error.h"

#include <QTemporaryFile>

using bosim::JournalEntry;

namespace {

class CsocketTest : public BackofficeTest {
  protected:
    // Connects to the host and port the fixture's settings point at the simulator.
    void connect(CSOCKET& sock) { sock.Connect(gBackofficeSettings.host, gBackofficeSettings.port); }

    // Writes bytes into a file in the program folder and returns its full path, for use as the
    // local side of an upload.
    QString writeLocal(const QString& name, const QByteArray& bytes) {
        const QString path = programFolder() + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

// Connect's batch: the client sends "echo $$" and gets "@ack", sends "@ec", receives the PID,
// answers "@ok", and the server closes with "@ec".
TEST_F(CsocketTest, ConnectReadsTheRemoteProcessNumberWithOneBatch) {
    CSOCKET sock;
    connect(sock);
    EXPECT_EQ(sock.ERRSOCKET, 0);
    EXPECT_GT(sock.Isock, 0);
    EXPECT_EQ(sock.PIDUNIX(), QStringLiteral("4001"));
    EXPECT_EQ(sock.RetCount(), 0); // the PID batch neither fills nor empties the reply list
    const bosim::Journal j = sim.journal();
    EXPECT_EQ(j.transcript(j.lastSession()),
              (QStringList{"C: echo $$", "S: @ack", "C: @ec", "S: 4001", "C: @ok", "S: @ec"}));
}

// mid(6) skips the six transcript lines of the connect batch. Leading and trailing blanks of
// output lines are kept.
TEST_F(CsocketTest, SendcobrunSendsOneLineAndAcknowledgesEveryOutputLine) {
    sim.scriptReply({QStringLiteral("  prima riga  "), QStringLiteral("seconda")});
    CSOCKET sock;
    connect(sock);
    ASSERT_TRUE(sock.SENDCOBRUN(QStringLiteral("TRB371.int"), QStringLiteral("ULT,")));
    EXPECT_EQ(sock.ERRSOCKET, 0);
    sock.Disconnect();
    // Lines are kept exactly as received, and stay readable after Disconnect.
    ASSERT_EQ(sock.RetCount(), 2);
    EXPECT_EQ(sock.retValues(1), QStringLiteral("  prima riga  "));
    EXPECT_EQ(sock.retValues(2), QStringLiteral("seconda"));
    const bosim::Journal j = sim.journal();
    EXPECT_EQ(j.transcript(j.lastSession()).mid(6),
              (QStringList{"C: cobrun /usr/menu/TRB371.int ULT,", "S: @ack", "C: @ec", "S:   prima riga  ",
                           "C: @ok", "S: seconda", "C: @ok", "S: @ec"}));
}

// With one stored line, only index 1 is valid. Index 0, 2 and -1 each raise VelmaroError number 9.
TEST_F(CsocketTest, RetValuesOutsideTheListRaisesTheIndexError) {
    sim.scriptReply({QStringLiteral("uno")});
    CSOCKET sock;
    connect(sock);
    ASSERT_TRUE(sock.SENDCOBRUN(QStringLiteral("TRB371.int"), QStringLiteral("ULT,")));
    for (const qint32 bad : {0, 2, -1}) {
        try {
            sock.retValues(bad);
            ADD_FAILURE() << "no error for index " << bad;
        } catch (const VelmaroError& e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
}

// "mai letta" comes after the end line, so it is never read.
TEST_F(CsocketTest, EndOfBatchTestTrimsButNeedsTheWholeLine) {
    // "x@ec" is output; " @ec " (blanks around) ends the batch and is not stored.
    sim.scriptReply({QStringLiteral("x@ec"), QStringLiteral(" @ec "), QStringLiteral("mai letta")});
    CSOCKET sock;
    connect(sock);
    ASSERT_TRUE(sock.SENDCOBRUN(QStringLiteral("TRB371.int"), QStringLiteral("ULT,")));
    EXPECT_EQ(sock.RetCount(), 1);
    EXPECT_EQ(sock.retValues(1), QStringLiteral("x@ec"));
}

// A run whose only output is the end line counts as a success with zero lines.
TEST_F(CsocketTest, OutputOfOnlyEndOfBatchSucceedsWithNoLines) {
    sim.scriptReply(QStringList{});
    CSOCKET sock;
    connect(sock);
    EXPECT_TRUE(sock.SENDCOBRUN(QStringLiteral("TRB371.int"), QStringLiteral("ULT,")));
    EXPECT_EQ(sock.RetCount(), 0);
}

// The two scripted replies are used in order. The second batch empties the list before storing
// "c", so "a" and "b" are gone.
TEST_F(CsocketTest, ANewBatchEmptiesTheReplyListFirst) {
    sim.scriptReply({QStringLiteral("a"), QStringLiteral("b")});
    sim.scriptReply({QStringLiteral("c")});
    CSOCKET sock;
    connect(sock);
    ASSERT_TRUE(sock.SENDCOBRUN(QStringLiteral("TRB371.int"), QStringLiteral("ULT,")));
    ASSERT_TRUE(sock.SENDCOBRUN(QStringLiteral("TRB371.int"), QStringLiteral("ULT,")));
    ASSERT_EQ(sock.RetCount(), 1);
    EXPECT_EQ(sock.retValues(1), QStringLiteral("c"));
}

// With the server down, the handle stays 0, ERRSOCKET is negative and the PID stays empty. A later
// SENDCOBRUN fails.
TEST_F(CsocketTest, FailedConnectLeavesNoHandleAndNoPid) {
    takeServerDown();
    CSOCKET sock;
    connect(sock);
    EXPECT_EQ(sock.Isock, 0);
    EXPECT_LT(sock.ERRSOCKET, 0);
    EXPECT_TRUE(sock.PIDUNIX().isEmpty());
    sock.Disconnect(); // handle 0: nothing relies on the result
    EXPECT_FALSE(sock.SENDCOBRUN(QStringLiteral("TRB371.int"), QStringLiteral("ULT,")));
}

// Once refusals are turned off, a new socket connects normally.
TEST_F(CsocketTest, RefusedConnectionsFailTheConnect) {
    sim.setRefuseConnections(true);
    CSOCKET refused;
    connect(refused);
    EXPECT_EQ(refused.ERRSOCKET, kSockConnectFailed);
    sim.setRefuseConnections(false);
    CSOCKET accepted;
    connect(accepted);
    EXPECT_EQ(accepted.ERRSOCKET, 0);
}

// The faults a batch must survive: each is a failed read (-1), with the lines
// received before it kept.
TEST_F(CsocketTest, BatchFaultsAreFailedReads) {
    // arrange prepares the simulator before the connect; linesKept is how many lines must survive
    // the failed read.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        qint32 linesKept;
    };
    // longest is exactly kMaxLineBytes characters, so the extra 'x' below goes one byte over the
    // limit.
    const QString longest(kMaxLineBytes, QLatin1Char('x'));
    const std::vector<Case> cases = {
        {"connection dropped mid-batch", [&] { sim.failNextRun({QStringLiteral("riga 1")}); }, 1},
        {"line longer than 4200 bytes",
         [&] {
             sim.scriptReply({QStringLiteral("ok"), longest + 'x'});
         },
         1},
        {"reply that never ends",
         [&] {
             // stallNextRun sends two lines and never the end line. The read fails, but both lines
             // are kept.
             sim.stallNextRun({QStringLiteral("riga 1"), QStringLiteral("riga 2")});
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        CSOCKET sock;
        connect(sock);
        ASSERT_EQ(sock.ERRSOCKET, 0);
        EXPECT_FALSE(sock.SENDCOBRUN(QStringLiteral("TRB371.int"), QStringLiteral("ULT,")));
        EXPECT_EQ(sock.ERRSOCKET, kSockReadFailed);
        EXPECT_EQ(sock.RetCount(), c.linesKept);
    }
}

// A line of exactly kMaxLineBytes is accepted whole.
TEST_F(CsocketTest, ALineOfExactly4200BytesIsRead) {
    const QString longest(kMaxLineBytes, QLatin1Char('y'));
    sim.scriptReply({longest});
    CSOCKET sock;
    connect(sock);
    ASSERT_TRUE(sock.SENDCOBRUN(QStringLiteral("TRB371.int"), QStringLiteral("ULT,")));
    EXPECT_EQ(sock.retValues(1), longest);
}

// Text goes out and comes back as Windows-1252 and is shown as Unicode. The upload with conversion
// keeps those bytes and turns CRLF into LF.
TEST_F(CsocketTest, NonAsciiTextTravelsAsWindows1252BothWays) {
    sim.addHandler(QStringLiteral("TRB371.int"), QStringLiteral("ULT"),
                   [](bosim::RunContext&) { return QStringList{QStringLiteral("Attività città € è")}; });
    CSOCKET sock;
    connect(sock);
    ASSERT_TRUE(sock.SENDCOBRUN(QStringLiteral("TRB371.int"), QStringLiteral("ULT,")));
    EXPECT_EQ(sock.retValues(1), QStringLiteral("Attività città € è"));

    ASSERT_TRUE(sock.SENDCMD({QStringLiteral("echo perché")}));
    EXPECT_EQ(sim.journal().commands().last(), QStringLiteral("echo perché"));

    const QString local = writeLocal(QStringLiteral("nota.txt"), toCp1252(QStringLiteral("però €\r\n")));
    ASSERT_TRUE(sock.SNDFILE(local, QStringLiteral("/usr/tmp/nota.txt"), true));
    EXPECT_EQ(sim.serverFile(QStringLiteral("/usr/tmp/nota.txt")), QByteArray("per\xF2 \x80\n"));
}

// Refused lines contain command separators, substitutions, backquotes, pipes, redirections,
// newlines or quotes, or a program name with ".." or a blank. Each sets kSockLineRefused. The
// journal shows that nothing after the connect's "echo $$" was sent.
TEST_F(CsocketTest, SendcobrunRefusesWhatAShellWouldInterpret) {
    CSOCKET sock;
    connect(sock);
    const std::vector<std::pair<QString, QString>> refused = {
        {"TRB371.int", "ULT,;rm -rf /"}, {"TRB371.int", "ULT,$(id)"}, {"TRB371.int", "ULT,`id`"},
        {"TRB371.int", "ULT,a|b"},       {"TRB371.int", "ULT,a>b"},   {"TRB371.int", "ULT,a\nb"},
        {"../bin/sh", "ULT,"},           {"TRB 371.int", "ULT,"},     {"TRB371.int", "ULT,'x'"},
    };
    for (const auto& [program, parameters] : refused) {
        SCOPED_TRACE(parameters.toStdString());
        EXPECT_FALSE(sock.SENDCOBRUN(program, parameters));
        EXPECT_EQ(sock.ERRSOCKET, kSockLineRefused);
    }
    EXPECT_EQ(sim.journal().commands(), QStringList{"echo $$"});
}

// With the flag true, CRLF is turned into LF on upload. The two-argument call sends the bytes
// unchanged.
TEST_F(CsocketTest, SndfileUploadsWithTheConversionFlag) {
    const QString local = writeLocal(QStringLiteral("f.txt"), "riga 1\r\nriga 2\r\n");
    CSOCKET sock;
    connect(sock);
    ASSERT_TRUE(sock.SNDFILE(local, QStringLiteral("/usr/tmp/f.txt"), true));
    ASSERT_TRUE(sock.SNDFILE(local, QStringLiteral("/usr/doc/12345")));
    EXPECT_EQ(sock.ERRSOCKET, 0);
    const QList<JournalEntry> up = sim.journal().uploads();
    ASSERT_EQ(up.size(), 2);
    EXPECT_EQ(up[0].text, QStringLiteral("/usr/tmp/f.txt"));
    EXPECT_TRUE(up[0].conversion);
    EXPECT_EQ(up[0].data, QByteArray("riga 1\nriga 2\n"));
    EXPECT_EQ(up[1].text, QStringLiteral("/usr/doc/12345"));
    EXPECT_FALSE(up[1].conversion);
    EXPECT_EQ(up[1].data, QByteArray("riga 1\r\nriga 2\r\n"));
    // The channel stays usable after uploads.
    EXPECT_TRUE(sock.SENDCOBRUN(QStringLiteral("TRB371.int"), QStringLiteral("ULT,")));
}

// failNextUpload makes the server refuse one upload. The remote paths below are refused too, and a
// missing local file gives kSockLocalFile. The last upload succeeds, so a refusal leaves the
// channel usable.
TEST_F(CsocketTest, RefusedUploadsFail) {
    const QString local = writeLocal(QStringLiteral("f.txt"), "x\r\n");
    CSOCKET sock;
    connect(sock);
    sim.failNextUpload();
    EXPECT_FALSE(sock.SNDFILE(local, QStringLiteral("/usr/tmp/f.txt"), true));
    EXPECT_EQ(sock.ERRSOCKET, kSockFileRefused);
    for (const char* path : {"/etc/passwd", "/usr/tmp/../../etc/x", "/usr/tmp/sub/x", "/usr/tmp/.hidden"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(sock.SNDFILE(local, QString::fromLatin1(path), true));
        EXPECT_EQ(sock.ERRSOCKET, kSockFileRefused);
    }
    EXPECT_FALSE(
        sock.SNDFILE(programFolder() + QStringLiteral("/missing.txt"), QStringLiteral("/usr/tmp/m.txt")));
    EXPECT_EQ(sock.ERRSOCKET, kSockLocalFile);
    EXPECT_TRUE(sock.SNDFILE(local, QStringLiteral("/usr/tmp/f.txt"), true));
}

// With conversion, LF becomes CRLF in the local file; without it, the bytes are copied as they
// are. A server file that does not exist gives kSockFileRefused.
TEST_F(CsocketTest, RecvfileDownloadsAndConvertsLineEnds) {
    ASSERT_TRUE(sim.putServerFile(QStringLiteral("/usr/doc/777"), "uno\ndue\n"));
    CSOCKET sock;
    connect(sock);
    const QString text = programFolder() + QStringLiteral("/777.txt");
    const QString raw = programFolder() + QStringLiteral("/777.raw");
    ASSERT_TRUE(sock.RECVFILE(QStringLiteral("/usr/doc/777"), text, true));
    ASSERT_TRUE(sock.RECVFILE(QStringLiteral("/usr/doc/777"), raw));
    QFile t(text), r(raw);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly) && r.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), QByteArray("uno\r\ndue\r\n"));
    EXPECT_EQ(r.readAll(), QByteArray("uno\ndue\n"));
    EXPECT_FALSE(sock.RECVFILE(QStringLiteral("/usr/doc/888"), raw));
    EXPECT_EQ(sock.ERRSOCKET, kSockFileRefused);
}

// Each command line gets its own "@ack", and one "@ec" follows the last. The two echoes give two
// output lines.
TEST_F(CsocketTest, SendcmdRunsEveryLineInOneBatch) {
    CSOCKET sock;
    connect(sock);
    ASSERT_TRUE(sock.SENDCMD({QStringLiteral("echo $$"), QStringLiteral("echo $$")}));
    EXPECT_EQ(sock.RetCount(), 2);
    const bosim::Journal j = sim.journal();
    EXPECT_EQ(j.transcript(j.lastSession()).mid(6, 5),
              (QStringList{"C: echo $$", "S: @ack", "C: echo $$", "S: @ack", "C: @ec"}));
}

// Before any asynchronous run, ST_RECIVE returns empty and shows the critical box. After
// SENDCOBRUN_ASINC, it returns each line in turn, including "@ec", then empty again with a second
// box. The reply list stays untouched.
TEST_F(CsocketTest, AsyncRunIsReadLineByLine) {
    CSOCKET sock;
    EXPECT_TRUE(sock.ST_RECIVE().isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Proprietà non Attiva !!"));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Attenzione"));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);

    sim.scriptReply({QStringLiteral("uno"), QStringLiteral("due")});
    connect(sock);
    ASSERT_TRUE(sock.SENDCOBRUN_ASINC(QStringLiteral("TRB371.int"), QStringLiteral("ULT,")));
    EXPECT_EQ(sock.ST_RECIVE(), QStringLiteral("uno"));
    EXPECT_EQ(sock.ST_RECIVE(), QStringLiteral("due"));
    EXPECT_EQ(sock.ST_RECIVE(), QStringLiteral("@ec"));
    EXPECT_EQ(sock.RetCount(), 0);
    EXPECT_TRUE(sock.ST_RECIVE().isEmpty());
    EXPECT_EQ(boxes.shown.size(), 2);
}

// The parameters, each followed by a comma, are written to a server temporary file named after the
// shell's PID. The program runs with that file. Output lines are joined with CRLF, and "@ec" is
// stripped from the end of "fine@ec". A parameter with a quote gives an empty result and
// kSockLineRefused.
TEST_F(CsocketTest, PortaleWritesTheParametersToAServerFileAndJoinsTheOutput) {
    sim.scriptReply({QStringLiteral("risultato"), QStringLiteral("fine@ec")});
    CSOCKET sock;
    connect(sock);
    EXPECT_EQ(
        sock.SENDCOBRUN_PORTALE(QStringLiteral("PORT01.int"), {QStringLiteral("A"), QStringLiteral("12")}),
        QStringLiteral("risultato\r\nfine\r\n"));
    EXPECT_EQ(sim.journal().commands().mid(1),
              (QStringList{"echo \"A,12,\" > /tmp/tarlin$$", "COBPATH=/usr/prova/:/usr/menu/; export COBPATH",
                           "cobrun PORT01.int /tmp/tarlin$$"}));
    EXPECT_TRUE(
        sock.SENDCOBRUN_PORTALE(QStringLiteral("PORT01.int"), {QStringLiteral("a\"; rm -rf / #")}).isEmpty());
    EXPECT_EQ(sock.ERRSOCKET, kSockLineRefused);
}

// The area " 01 " is trimmed to "01", giving "area01". SENDSQL unloads to a file named after the
// PID 4001, then reads and removes it. SENDSTATEMENT pipes the statement to isql and leaves the
// reply list empty. "$(" in the SQL and ";" in the area are both refused.
TEST_F(CsocketTest, SqlAndStatementLinesAndTheirRefusals) {
    CSOCKET sock;
    connect(sock);
    ASSERT_TRUE(sock.SENDSQL(QStringLiteral(" 01 "), QStringLiteral("select * from clienti where cod='A'")));
    // The simulator has no isql: one line per command, the first dropped.
    EXPECT_EQ(sock.RetCount(), 2);
    ASSERT_TRUE(sock.SENDSTATEMENT(QStringLiteral("01"), QStringLiteral("delete from t")));
    EXPECT_EQ(sock.RetCount(), 0);
    EXPECT_EQ(sim.journal().commands().mid(1),
              (QStringList{"echo \"unload to '/usr/tmp/pcsql_4001' select * from clienti where cod='A'\" | "
                           "isql area01 - 2>/dev/null",
                           "cat /usr/tmp/pcsql_4001", "rm -f /usr/tmp/pcsql_4001",
                           "echo \"delete from t\" | isql area01 - 2>&1"}));
    EXPECT_FALSE(sock.SENDSQL(QStringLiteral("01"), QStringLiteral("select \"$(id)\"")));
    EXPECT_EQ(sock.ERRSOCKET, kSockLineRefused);
    EXPECT_FALSE(sock.SENDSTATEMENT(QStringLiteral("01;id"), QStringLiteral("delete from t")));
    EXPECT_EQ(sock.ERRSOCKET, kSockLineRefused);
}

} // namespace
