/*
 * Tests the back-office simulator from both ends. It covers the parser that accepts only strictly
 * shaped cobrun lines, the answers given to refused lines, uploads kept inside a sandbox, and the
 * state file that carries counters between runs. It also covers the journal's entry and byte
 * bounds, the cut-off for a batch with no end, scripted faults after a run, and the standalone
 * binary with its seeds. The numbering helpers such as getUltimoNumeroOdl reach whichever
 * simulator gBackofficeSettings.port names, so every test that starts its own simulator or process
 * repoints that port before calling them.
 */
#include "support/backofficefixture.h"

#include "backoffice-sim/dispatcher.h"
#include "backoffice/csocket.h"
#include "backoffice/numerazione.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

namespace {

// Where a new number tells that the server could not be reached.
bool gIrraggiungibile = false;

// A trailing comma yields an empty last argument, a function with no comma yields no arguments,
// and a blank argument is kept as a blank. The program keeps only its file name, with the folder
// dropped.
TEST(SimulatorParser, TakesOnlyWellFormedCobrunLines) {
    const auto run = bosim::parseCobrun(QStringLiteral("cobrun /usr/menu/TRB301.int ULT,012,"));
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->program, QStringLiteral("TRB301.int"));
    EXPECT_EQ(run->function, QStringLiteral("ULT"));
    EXPECT_EQ(run->arguments, (QStringList{"012", ""}));
    const auto bare = bosim::parseCobrun(QStringLiteral("cobrun /usr/menu/TRB371.int MODULI"));
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->function, QStringLiteral("MODULI"));
    EXPECT_TRUE(bare->arguments.isEmpty());
    const auto blank = bosim::parseCobrun(QStringLiteral("cobrun /usr/menu/TRBPGM.int ORE, ,/usr/tmp/x.txt"));
    ASSERT_TRUE(blank.has_value());
    EXPECT_EQ(blank->arguments, (QStringList{" ", "/usr/tmp/x.txt"}));

    // Each rejected line differs from a good one by a single thing: a missing function, a doubled
    // space, another folder, a path escape, no .int suffix, shell syntax after the arguments,
    // upper case, or a leading space.
    for (const char* bad : {"cobrun /usr/menu/TRB371.int", "cobrun /usr/menu/TRB371.int  ULT,",
                            "cobrun  /usr/menu/TRB371.int ULT,", "cobrun /usr/prova/TRB371.int ULT,",
                            "cobrun /usr/menu/../bin/sh ULT,", "cobrun /usr/menu/TRB371 ULT,",
                            "cobrun /usr/menu/TRB371.int ULT,;id", "cobrun /usr/menu/TRB371.int ULT,$(id)",
                            "COBRUN /usr/menu/TRB371.int ULT,", " cobrun /usr/menu/TRB371.int ULT,"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(bosim::parseCobrun(QString::fromLatin1(bad)).has_value());
    }
}

// Adds nothing to BackofficeTest; its sim member is the simulator these tests drive and inspect.
class SimulatorTest : public BackofficeTest {};

// Four lines go in one batch and get four answers in order: a plain shell command, an unknown
// program, an unknown function, and a known line with a shell command appended. The absent marker
// proves that neither touch ran, and exactly two of the four refusals are journaled as rejections.
TEST_F(SimulatorTest, UnknownProgramsFunctionsAndCommandsAreAnsweredNotRun) {
    const QString marker = programFolder() + QStringLiteral("/executed");
    CSOCKET sock;
    sock.Connect(gBackofficeSettings.host, gBackofficeSettings.port);
    ASSERT_TRUE(
        sock.SENDCMD({QStringLiteral("touch ") + marker, QStringLiteral("cobrun /usr/menu/XYZ.int ULT,"),
                      QStringLiteral("cobrun /usr/menu/TRB371.int NOPE,"),
                      QStringLiteral("cobrun /usr/menu/TRB371.int ULT,;touch ") + marker}));
    // retValues is indexed from 1 in these calls.
    ASSERT_EQ(sock.RetCount(), 4);
    EXPECT_EQ(sock.retValues(1), QStringLiteral("sh: comando non disponibile"));
    EXPECT_EQ(sock.retValues(2), QStringLiteral("cobrun: /usr/menu/XYZ.int: programma non trovato"));
    EXPECT_EQ(sock.retValues(3), QStringLiteral("FUNZIONE NON PREVISTA NOPE"));
    EXPECT_EQ(sock.retValues(4), QStringLiteral("sh: riga rifiutata"));
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_EQ(sim.journal().rejections().size(), 2);
}

// Each of the three variants of TRB371's ULT (a value, no comma, two commas) is refused with a
// single answer line. The form accepted elsewhere is "ULT," with one empty argument.
TEST_F(SimulatorTest, NumberingHandlersCheckTheirParameters) {
    CSOCKET sock;
    sock.Connect(gBackofficeSettings.host, gBackofficeSettings.port);
    for (const char* parameters : {"ULT,1", "ULT", "ULT,,"}) {
        SCOPED_TRACE(parameters);
        ASSERT_TRUE(sock.SENDCOBRUN(QStringLiteral("TRB371.int"), QString::fromLatin1(parameters)));
        ASSERT_EQ(sock.RetCount(), 1);
        EXPECT_TRUE(sock.retValues(1).startsWith(QStringLiteral("ERRORE PARAMETRI")));
    }
    // These argument lists are refused too; only the answer's prefix is checked.
    ASSERT_TRUE(sock.SENDCOBRUN(QStringLiteral("TRB372.int"), QStringLiteral("ULT,12")));
    EXPECT_TRUE(sock.retValues(1).startsWith(QStringLiteral("ERRORE PARAMETRI")));
    ASSERT_TRUE(sock.SENDCOBRUN(QStringLiteral("TRB301.int"), QStringLiteral("ULT,012")));
    EXPECT_TRUE(sock.retValues(1).startsWith(QStringLiteral("ERRORE PARAMETRI")));
}

// A second simulator with its own sandbox on a free port, started with start(0); the client is
// pointed at it for the rest of the test.
TEST_F(SimulatorTest, UploadsLandInsideTheSandbox) {
    QTemporaryDir sandbox;
    bosim::BackofficeSimulator boxed;
    boxed.setSandbox(sandbox.path());
    ASSERT_TRUE(boxed.start(0));
    gBackofficeSettings.port = boxed.port();

    const QString local = programFolder() + QStringLiteral("/d.txt");
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("doc\r\n");
    f.close();
    CSOCKET sock;
    sock.Connect(gBackofficeSettings.host, gBackofficeSettings.port);
    // Server paths land under the sandbox with the leading slash dropped, so /usr/doc/10001
    // becomes usr/doc/10001 there.
    ASSERT_TRUE(sock.SNDFILE(local, QStringLiteral("/usr/doc/10001")));
    // With the extra true, the upload reads back through serverFile as "doc\n" with the CR gone.
    // The upload without it keeps "doc\r\n" byte for byte.
    ASSERT_TRUE(sock.SNDFILE(local, QStringLiteral("/usr/tmp/d.txt"), true));
    // A target that climbs out with .. is refused, and SNDFILE reports the failure.
    EXPECT_FALSE(sock.SNDFILE(local, QStringLiteral("/usr/tmp/../../d.txt"), true));
    QFile doc(sandbox.filePath(QStringLiteral("usr/doc/10001")));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    EXPECT_EQ(doc.readAll(), QByteArray("doc\r\n"));
    EXPECT_TRUE(QFileInfo::exists(sandbox.filePath(QStringLiteral("usr/tmp/d.txt"))));
    EXPECT_EQ(boxed.serverFile(QStringLiteral("/usr/tmp/d.txt")), QByteArray("doc\n"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(sandbox.path()).dir().filePath(QStringLiteral("d.txt"))));
}

// The seeded counter 12344 becomes 12345 on the first run and 12346 on the second. Each new number
// is the stored one plus one, and each run reads what the previous one wrote back; the file ends
// at 12346.
TEST_F(SimulatorTest, StateFileCarriesTheCountersAcrossRuns) {
    QTemporaryDir dir;
    const QString stateFile = dir.filePath(QStringLiteral("state.json"));
    {
        QFile seed(stateFile);
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write(R"({"contatori": {"odl": 12344}})");
    }
    for (const qint32 expected : {12345, 12346}) {
        // A fresh simulator on each pass, so only the state file links the two runs.
        bosim::BackofficeSimulator run;
        ASSERT_TRUE(run.useStateFile(stateFile));
        ASSERT_TRUE(run.start(0));
        gBackofficeSettings.port = run.port();
        EXPECT_EQ(getUltimoNumeroOdl(&gIrraggiungibile), expected);
    }
    QFile saved(stateFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(saved.readAll())["contatori"]["odl"].toInt(), 12346);
}

// A raw client that writes its command lines all at once, without "@ec", and
// counts the acknowledgements; the answer is how many came before the
// simulator stopped answering or closed.
int sendUnendedBatch(quint16 port, const QString& tag, int lines) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // -1 tells the caller that no connection came within two seconds.
    if (!socket.waitForConnected(2000))
        return -1;
    QByteArray all;
    for (int i = 1; i <= lines; ++i)
        all += tag.toLatin1() + ' ' + QByteArray::number(i) + '\n';
    // All lines go out in one write, so the simulator receives them as a single batch.
    socket.write(all);
    int acks = 0;
    QByteArray buffer;
    // The loop stops once every line is acknowledged, when the server closes, or after two seconds
    // with nothing new. Acks are recounted over the whole buffer, so an ack split across two reads
    // is counted once it is complete.
    while (acks < lines && socket.state() == QAbstractSocket::ConnectedState &&
           socket.waitForReadyRead(2000)) {
        buffer += socket.readAll();
        acks = static_cast<int>(buffer.count("@ack\n"));
    }
    // A last readAll picks up bytes that arrived together with the close.
    buffer += socket.readAll();
    return static_cast<int>(buffer.count("@ack\n"));
}

TEST_F(SimulatorTest, TheJournalKeepsTheMostRecentTenThousandEntries) {
    // Six clients of 999 lines each: each line is one line in, one
    // acknowledgement out, so 6 x (1 connection + 1998) = 11,994 entries come
    // in and the first 1,994 go: the first client's connection and its lines
    // 1 to 997 (line 997 without its acknowledgement).
    for (int client = 1; client <= 6; ++client)
        ASSERT_EQ(sendUnendedBatch(sim.port(), QStringLiteral("client%1").arg(client), 999), 999);
    const bosim::Journal journal = sim.journal();
    EXPECT_EQ(journal.entries.size(), 10000);
    const QStringList received = journal.commands();
    ASSERT_FALSE(received.isEmpty());
    EXPECT_EQ(received.last(), QStringLiteral("client6 999"));
    EXPECT_FALSE(received.contains(QStringLiteral("client1 1")));
    EXPECT_FALSE(received.contains(QStringLiteral("client1 997")));
    // The oldest surviving entry is the Sent acknowledgement of client1 997. That makes client1
    // 998 the first received command left.
    EXPECT_EQ(received.first(), QStringLiteral("client1 998"));
    EXPECT_EQ(journal.entries.first().kind, bosim::JournalEntry::Kind::Sent);
}

// With a byte bound of 3000, four 1000-byte uploads cannot all stay, so the oldest entries go
// until the rest fits. The test measures each entry as its data bytes plus two bytes per text
// character (QString holds UTF-16).
TEST_F(SimulatorTest, TheJournalKeepsTheMostRecentBytesOfUploads) {
    sim.setJournalLimits(100000, 3000);
    const QString local = programFolder() + QStringLiteral("/big.txt");
    CSOCKET sock;
    sock.Connect(gBackofficeSettings.host, gBackofficeSettings.port);
    for (char c : {'a', 'b', 'c', 'd'}) {
        QFile f(local);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, c));
        f.close();
        ASSERT_TRUE(sock.SNDFILE(local, QStringLiteral("/usr/tmp/big.txt")));
    }
    const bosim::Journal journal = sim.journal();
    qint64 bytes = 0;
    for (const bosim::JournalEntry& e : journal.entries)
        bytes += e.data.size() + e.text.size() * 2;
    EXPECT_LE(bytes, 3000);
    const QList<bosim::JournalEntry> uploads = journal.uploads();
    ASSERT_FALSE(uploads.isEmpty());
    EXPECT_LE(uploads.size(), 2);
    EXPECT_EQ(uploads.last().data, QByteArray(1000, 'd'));
    // The files themselves are not the journal's: the last one is stored whole.
    EXPECT_EQ(sim.serverFile(QStringLiteral("/usr/tmp/big.txt")), QByteArray(1000, 'd'));

    // Even an entry above the bound stays, as the only one.
    sim.setJournalLimits(100000, 10);
    ASSERT_TRUE(sock.SNDFILE(local, QStringLiteral("/usr/tmp/big.txt")));
    EXPECT_EQ(sim.journal().entries.size(), 1);
}

// Of 1500 lines, 1000 are acknowledged. The 1001st is journaled as received and not kept, and the
// connection is then closed with the recorded reason; no later line is journaled.
TEST_F(SimulatorTest, ABatchThatNeverEndsIsCutOffAtAThousandLines) {
    EXPECT_EQ(sendUnendedBatch(sim.port(), QStringLiteral("line"), 1500), 1000);
    const bosim::Journal journal = sim.journal();
    EXPECT_EQ(journal.commands().size(), 1001); // the one too many is journaled, not kept
    bool closed = false;
    for (const bosim::JournalEntry& e : journal.entries)
        closed = closed || (e.kind == bosim::JournalEntry::Kind::Closed &&
                            e.text == QStringLiteral("gruppo di comandi oltre 1000 righe"));
    EXPECT_TRUE(closed);
    // A well-behaved client is still served.
    EXPECT_EQ(getUltimoNumeroOdl(&gIrraggiungibile), 10000);
}

// The faults that test a save's retry: the run is carried out (the counter
// moves) but its answer is late, cut off or followed by an extra line; or the
// server goes away right after one program's run.
TEST_F(SimulatorTest, FaultsAfterTheRunWasCarriedOut) {
    // Reads the live counter straight from the simulator's state, independent of what the client
    // was answered.
    const auto counter = [this] { return sim.state().value("contatori").toObject().value("odl").toInt(); };
    // getUltimoNumeroOdl goes through TRBPGM.int, as the faults keyed on that program show.
    // Stalling it after the store takes 10000 while the client sees no answer.
    sim.storeThenStall(QStringLiteral("TRBPGM.int"));
    EXPECT_EQ(getUltimoNumeroOdl(&gIrraggiungibile), -1); // the answer never came
    EXPECT_EQ(counter(), 10000);                          // but the number was taken

    sim.storeThenDrop(QStringLiteral("TRBPGM.int"));
    EXPECT_EQ(getUltimoNumeroOdl(&gIrraggiungibile), -1);
    EXPECT_EQ(counter(), 10001);

    // The two faulted runs used 10000 and 10001, so this run answers 10002 and the extra line
    // after it is ignored.
    sim.extraLines(QStringLiteral("TRBPGM.int"), {QStringLiteral("RIGA IN PIU")});
    EXPECT_EQ(getUltimoNumeroOdl(&gIrraggiungibile), 10002); // the first line is the answer

    // A reply waiting for another program leaves this one alone.
    sim.storeThenStall(QStringLiteral("TRB371.int"));
    EXPECT_EQ(getUltimoNumeroOdl(&gIrraggiungibile), 10003);
    EXPECT_EQ(getUltimoNumeroProgetto(&gIrraggiungibile), -1);

    // This run is answered with 10004, and the server refuses connections afterwards. The next
    // call fails to connect and sets its own flag. Once reopened, the counter continues at 10005,
    // since the refused call took no number.
    sim.refuseAfterNextRun(QStringLiteral("TRBPGM.int"));
    EXPECT_EQ(getUltimoNumeroOdl(&gIrraggiungibile), 10004);
    bool connectFailed = false;
    EXPECT_EQ(getUltimoNumeroOdl(&connectFailed), -1);
    EXPECT_TRUE(connectFailed);
    sim.setRefuseConnections(false);
    EXPECT_EQ(getUltimoNumeroOdl(&gIrraggiungibile), 10005);
}

// The built binary, started with port 0 and a sandbox, prints the address it bound. The test reads
// that address up to the first newline and takes the port after 127.0.0.1. The state.json found
// after kill holds 10001, so the counter reached the file without a clean exit.
TEST_F(SimulatorTest, TheBinaryServesTheChannel) {
    const QString binary =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../velmaro-backoffice-sim");
    // The build makes the simulator before this test program.
    ASSERT_TRUE(QFileInfo::exists(binary)) << binary.toStdString();
    QTemporaryDir sandbox;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(
        binary, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--sandbox"), sandbox.path()});
    ASSERT_TRUE(process.waitForStarted());
    QString said;
    // Reading stops at the first newline or after five seconds with no output. Merged channels let
    // the address come from either stdout or stderr.
    while (!said.contains(QLatin1Char('\n')) && process.waitForReadyRead(5000))
        said += QString::fromLocal8Bit(process.readAll());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(said);
    ASSERT_TRUE(m.hasMatch()) << said.toStdString();
    gBackofficeSettings.port = m.captured(1).toInt();
    EXPECT_EQ(getUltimoNumeroOdl(&gIrraggiungibile), 10000);
    EXPECT_EQ(getUltimoNumeroOdl(&gIrraggiungibile), 10001);
    process.kill();
    process.waitForFinished();
    QFile state(sandbox.filePath(QStringLiteral("state.json")));
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(state.readAll())["contatori"]["odl"].toInt(), 10001);
}

// The simulator binary on a free port; the port, or 0 when it did not start.
int startBinary(QProcess& process, const QStringList& arguments) {
    const QString binary =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../velmaro-backoffice-sim");
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The port option always comes first, followed by the caller's arguments.
    process.start(binary, QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    if (!process.waitForStarted())
        return 0;
    QString said;
    while (!said.contains(QLatin1Char('\n')) && process.waitForReadyRead(5000))
        said += QString::fromLocal8Bit(process.readAll());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(said);
    // 0 also when the process started but printed no address in time.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Two seeds passed with --seed build the first state: the counter from the custom seed and the
// activities from the demo workspace. The second start continues at 20002 rather than 20001, so
// the seeds do not reset a state that already exists. A seed that is not JSON makes the binary
// exit with code 2 without printing a port.
TEST_F(SimulatorTest, SeedsMakeANewStateOnly) {
    QTemporaryDir sandbox;
    const QString seed = sandbox.filePath(QStringLiteral("seed.json"));
    QFile f(seed);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"contatori": {"odl": 20000}})");
    f.close();
    const QString demo = QStringLiteral(VELMARO_SOURCE_DIR "/tools/backoffice-sim/seeds/workspace.json");
    const QStringList arguments = {QStringLiteral("--sandbox"), sandbox.filePath(QStringLiteral("bo")),
                                   QStringLiteral("--seed"),    seed,
                                   QStringLiteral("--seed"),    demo};
    for (int expected : {20001, 20002}) {
        QProcess process;
        const int port = startBinary(process, arguments);
        ASSERT_NE(port, 0);
        gBackofficeSettings.port = port;
        EXPECT_EQ(getUltimoNumeroOdl(&gIrraggiungibile), expected);
        if (expected == 20001) {
            EXPECT_EQ(getUltimoNumeroAttivita(QStringLiteral("2401")), 4); // past the demo's activities
        }
        process.kill();
        process.waitForFinished();
    }
    QFile bad(seed);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not json");
    bad.close();
    QProcess refused;
    EXPECT_EQ(startBinary(refused, {QStringLiteral("--seed"), seed}), 0);
    refused.waitForFinished();
    EXPECT_EQ(refused.exitCode(), 2);
}

} // namespace
