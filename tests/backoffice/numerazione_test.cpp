/*
 * Tests the five number-request functions (project, consultant, LumoXL, activity, order) against
 * the fixture's back-office simulator. One table of Member rows holds, for each function, the
 * expected cobrun line, log text, reply prefix, first number and reply-failure value, so most
 * tests loop over all five rows. The tests cover the normal run and its session transcript, run
 * and reply failures with their messages, a server that is down, the unreachable flag, how the
 * reply line is parsed, counters seeded in the simulator's state, and parameters refused before
 * any session opens.
 */
#include "support/backofficefixture.h"

#include "backoffice/numerazione.h"

#include <QJsonObject>

namespace {

// Where a new number tells that the server could not be reached.
bool gIrraggiungibile = false;

// One row per number function: how to call it and what the simulator and the log must show when it
// succeeds or fails.
struct Member {
    const char* name;
    std::function<qint32()> call;
    QString command; // the cobrun line
    QString logText; // after the workstation tag
    QString prefix;  // of a good reply
    qint32 first;    // the simulator's first number
    // Returned when the reply is refused or missing and when the server is down. It is -1 for
    // every member except MandatoNA, which returns 0. A run failure returns -1 for all five
    // members.
    qint32 replyFailure;
};

// A consultant number for a caller that does not ask why none came.
qint32 mandatoNA() {
    // The unreachable flag is dropped, so this row behaves like a caller that never asks why no
    // number came.
    bool connessioneFallita = false;
    return getUltimoNumeroMandatoNA(&connessioneFallita);
}

// Builds a fresh table on each call. The project and order rows pass the shared gIrraggiungibile
// flag, and the LumoXL and activity rows pass fixed company and project codes.
std::vector<Member> members() {
    return {
        {"Progetto", [] { return getUltimoNumeroProgetto(&gIrraggiungibile); },
         "cobrun /usr/menu/TRB371.int ULT,",
         "Scedulo Programma=TRB371.int Funzione=ULT      Parametri=", "Numero Progetto ", 2001, -1},
        {"MandatoNA", [] { return mandatoNA(); }, "cobrun /usr/menu/TRBKNS.int ULT,",
         "Scedulo Programma=TRBKNS.int Funzione=ULT      Parametri=", "@MANDATO NA ", 5000001, 0},
        {"LumoXL", [] { return getUltimoNumeroLumoXL(QStringLiteral("012")); },
         "cobrun /usr/menu/TRB301.int ULT,012,",
         "Scedulo Programma=TRB301.int Funzione=ULT      Parametri=012", "Numero LumoXL=", 20001, -1},
        {"Attivita", [] { return getUltimoNumeroAttivita(QStringLiteral("0012")); },
         "cobrun /usr/menu/TRB372.int ULT,0012",
         "Scedulo Programma=TRB372.int Funzione=ULT      Parametri=0012", "Numero Attivita ", 1, -1},
        {"Odl", [] { return getUltimoNumeroOdl(&gIrraggiungibile); }, "cobrun /usr/menu/TRBPGM.int ULT,",
         "Scedulo Programma=TRBPGM.int Funzione=ULT      Parametri=", "Numero Odl=", 10000, -1},
    };
}

// Adds one check to the back-office fixture: exactly one error box was shown, with the given text.
class NumerazioneTest : public BackofficeTest {
  protected:
    void expectOnlyMessage(const QString& text) {
        // ASSERT_EQ returns from the helper when the list differs, so last() is never read on an
        // empty list.
        ASSERT_EQ(boxes.texts(), QStringList{text});
        EXPECT_EQ(boxes.last().title, QStringLiteral("ERRORE"));
        EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    }
};

// Each member is called twice, and the second call must give first + 1. The journal then shows a
// new session (its "echo $$") before each run.
TEST_F(NumerazioneTest, EachMemberRunsItsUltAndReadsTheNumber) {
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        // The journal is cleared for each member, but the log is not, so only the lines written
        // after the recorded size are compared.
        sim.clearJournal();
        const qsizetype logged = logLines().size();
        EXPECT_EQ(m.call(), m.first);
        EXPECT_EQ(m.call(), m.first + 1); // the back office keeps counting
        EXPECT_EQ(sim.journal().commands(), (QStringList{"echo $$", m.command, "echo $$", m.command}));
        EXPECT_EQ(logLines().mid(logged), (QStringList{"PC07 - " + m.logText, "PC07 - " + m.logText}));
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_FALSE(cursor.busy);
    }
}

// Each client line gets "@ack" and is closed by "@ec". The server's output follows, the client
// answers "@ok", and the server ends with "@ec". The zero-padded reply "002001" is read as 2001.
TEST_F(NumerazioneTest, TranscriptOfANumberRequest) {
    EXPECT_EQ(getUltimoNumeroProgetto(&gIrraggiungibile), 2001);
    const bosim::Journal j = sim.journal();
    EXPECT_EQ(j.transcript(j.lastSession()),
              (QStringList{"C: echo $$", "S: @ack", "C: @ec", "S: 4001", "C: @ok", "S: @ec",
                           "C: cobrun /usr/menu/TRB371.int ULT,", "S: @ack", "C: @ec",
                           "S: Numero Progetto 002001", "C: @ok", "S: @ec"}));
}

// Runs every member through every fault, then through a prefix written in other letters.
TEST_F(NumerazioneTest, FailureValuesAndMessages) {
    const QString runFailed = QStringLiteral("ERRORE PROGRAMMA COBOL FUNZIONE 'ULT'");
    // A 5000-character reply line counts as a run failure, not as a refused reply.
    const QString longLine(5000, QLatin1Char('9'));
    struct Fault {
        const char* name;
        std::function<void(bosim::BackofficeSimulator&)> arrange;
        bool replyFailure; // else the run-failure value -1
        QString message;   // empty: none
    };
    const std::vector<Fault> faults = {
        {"run fails", [](auto& s) { s.failNextRun(); }, false, runFailed},
        {"dropped mid-batch", [](auto& s) { s.failNextRun({QStringLiteral("Numero")}); }, false, runFailed},
        {"reply line too long", [&](auto& s) { s.scriptReply({longLine}); }, false, runFailed},
        {"reply never ends", [](auto& s) { s.stallNextRun(); }, false, runFailed},
        {"no reply line", [](auto& s) { s.scriptReply(QStringList{}); }, true,
         QStringLiteral("ERRORE COBOL")},
        {"other prefix", [](auto& s) { s.scriptReply({QStringLiteral("ERRORE FILE 35")}); }, true,
         QStringLiteral("ERRORE COBOL ERRORE FILE 35")},
    };
    for (const Member& m : members()) {
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(m.name) + ": " + f.name);
            boxes.shown.clear();
            f.arrange(sim);
            // Worked case: for MandatoNA, "no reply line" returns 0 (its reply-failure value),
            // while "run fails" returns -1.
            EXPECT_EQ(m.call(), f.replyFailure ? m.replyFailure : -1);
            expectOnlyMessage(f.message);
            EXPECT_FALSE(cursor.busy);
        }
        // The prefix is matched with its letter case, so the lowered prefix followed by "7" is
        // refused and shown whole after "ERRORE COBOL ".
        SCOPED_TRACE(std::string(m.name) + ": prefix in another letter case");
        boxes.shown.clear();
        // upper holds the prefix in lower case, for example "numero progetto 7".
        const QString upper = m.prefix.toLower() + QStringLiteral("7");
        sim.scriptReply({upper});
        EXPECT_EQ(m.call(), m.replyFailure);
        expectOnlyMessage(QStringLiteral("ERRORE COBOL ") + upper);
    }
}

// With the server down, each function returns its reply-failure value and shows no box.
TEST_F(NumerazioneTest, ServerDownIsSilent) {
    takeServerDown();
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.call(), m.replyFailure);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(cursor.busy);
}

// The flag starts true so the test shows that a success clears it. Only the unreachable server
// sets it.
TEST_F(NumerazioneTest, TheProjectNumberTellsAnUnreachableServerApart) {
    bool failed = true;
    EXPECT_EQ(getUltimoNumeroProgetto(&failed), 2001);
    EXPECT_FALSE(failed);
    sim.scriptReply(QStringList{});
    EXPECT_EQ(getUltimoNumeroProgetto(&failed), -1);
    EXPECT_FALSE(failed); // a reply without a line is not a lost server
    takeServerDown();
    EXPECT_EQ(getUltimoNumeroProgetto(&failed), -1);
    EXPECT_TRUE(failed);
    // Only the empty reply produced a box. The call made while the server was down added none.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ERRORE COBOL")});
}

// Same three steps as for the project number, but the failure value here is 0.
TEST_F(NumerazioneTest, TheConsultantNumberTellsAnUnreachableServerApart) {
    bool failed = true;
    EXPECT_EQ(getUltimoNumeroMandatoNA(&failed), 5000001);
    EXPECT_FALSE(failed);
    sim.scriptReply(QStringList{});
    EXPECT_EQ(getUltimoNumeroMandatoNA(&failed), 0);
    EXPECT_FALSE(failed); // a reply without a line is not a lost server
    takeServerDown();
    EXPECT_EQ(getUltimoNumeroMandatoNA(&failed), 0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ERRORE COBOL")});
}

// Same three steps for the order number, which fails with -1.
TEST_F(NumerazioneTest, TheOrderNumberTellsAnUnreachableServerApart) {
    bool failed = true;
    EXPECT_EQ(getUltimoNumeroOdl(&failed), 10000);
    EXPECT_FALSE(failed);
    sim.scriptReply(QStringList{});
    EXPECT_EQ(getUltimoNumeroOdl(&failed), -1);
    EXPECT_FALSE(failed); // a reply without a line is not a lost server
    takeServerDown();
    EXPECT_EQ(getUltimoNumeroOdl(&failed), -1);
    EXPECT_TRUE(failed);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ERRORE COBOL")});
}

// Each reply line is parsed with the given call. The simulator sends a second line, which must be
// ignored. Refused lines must show "ERRORE COBOL " followed by the line, and accepted ones show no
// box.
TEST_F(NumerazioneTest, ReadingTheNumber) {
    struct Case {
        std::function<qint32()> call;
        QString line;
        qint32 expected; // the reply-failure value when the reply is refused
        bool refused;
    };
    // Uses the shared unreachable flag, which these cases never read.
    const auto progetto = [] { return getUltimoNumeroProgetto(&gIrraggiungibile); };
    const auto lumoxl = [] { return getUltimoNumeroLumoXL(QStringLiteral("012")); };
    const auto attivita = [] { return getUltimoNumeroAttivita(QStringLiteral("1234")); };
    const auto odl = [] { return getUltimoNumeroOdl(&gIrraggiungibile); };
    const std::vector<Case> cases = {
        {progetto, "Numero Progetto 000123", 123, false},
        {progetto, "Numero Progetto   2403  ", 2403, false}, // blanks around the number
        {mandatoNA, "@MANDATO NA 5000042", 5000042, false},
        // The character after these two prefixes is a separator and is skipped.
        {lumoxl, "Numero LumoXL:456", 456, false},
        {lumoxl, "Numero LumoXL9456", 456, false},
        {odl, "Numero Odl 10077", 10077, false},
        // Anything but a whole positive number would book over another record.
        {progetto, "Numero Progetto 2403X", -1, true},
        {progetto, "Numero Progetto123 abc", -1, true},
        {progetto, "Numero Progetto", -1, true},
        {progetto, "Numero Progetto 0", 0, false}, // each caller refuses a number below 1
        {progetto, "Numero Progetto -12", -1, true},
        {mandatoNA, "@MANDATO NA 12X4", 0, true},
        {lumoxl, "Numero LumoXL=4 56", -1, true},
        {odl, "Numero Odl=99999999999", -1, true}, // too large for the result
        // Beyond 32 bits a number must not wrap round to one that names
        // another record (4294967297 would be 1).
        {progetto, "Numero Progetto 2147483647", 2147483647, false},
        {progetto, "Numero Progetto 2147483648", -1, true},
        {odl, "Numero Odl=4294967297", -1, true},
        {mandatoNA, "@MANDATO NA 4294967297", 0, true},
        {attivita, "Numero Attivita  12.5", -1, true},
        {attivita, "Numero Attivita 0000", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        boxes.shown.clear();
        // Only the first reply line is read. The second line checks that later lines cannot change
        // the result.
        sim.scriptReply({c.line, QStringLiteral("righe seguenti ignorate")});
        EXPECT_EQ(c.call(), c.expected);
        if (c.refused)
            expectOnlyMessage(QStringLiteral("ERRORE COBOL ") + c.line);
        else
            EXPECT_TRUE(boxes.shown.isEmpty());
    }
}

// The "progetti" counter 4711 yields 4712 and is written back. Project "0012" uses the key
// "attivita/12", so the leading zeros are dropped, while "0013" has no counter and starts at 1.
TEST_F(NumerazioneTest, CountersComeFromTheSimulatorState) {
    sim.setState(QJsonObject{{"contatori", QJsonObject{{"progetti", 4711}, {"attivita/12", 7}}}});
    EXPECT_EQ(getUltimoNumeroProgetto(&gIrraggiungibile), 4712);
    EXPECT_EQ(getUltimoNumeroAttivita(QStringLiteral("0012")), 8);
    EXPECT_EQ(getUltimoNumeroAttivita(QStringLiteral("0013")), 1); // numbered per project
    // The simulator's state holds the incremented project counter after the call.
    EXPECT_EQ(sim.state().value("contatori").toObject().value("progetti").toInt(), 4712);
}

// A malformed project or company code returns -1 with the run-failed message. No session is opened
// and no "Scedulo" line is logged.
TEST_F(NumerazioneTest, UncheckedParametersNeverReachTheServer) {
    const std::vector<std::pair<const char*, std::function<qint32()>>> calls = {
        {"project with a command", [] { return getUltimoNumeroAttivita(QStringLiteral("12;reboot")); }},
        {"project not a number", [] { return getUltimoNumeroAttivita(QStringLiteral("12a")); }},
        {"empty project", [] { return getUltimoNumeroAttivita(QString()); }},
        {"company with a substitution", [] { return getUltimoNumeroLumoXL(QStringLiteral("$(id)")); }},
        {"company with a blank", [] { return getUltimoNumeroLumoXL(QStringLiteral("01 2")); }},
        {"empty company", [] { return getUltimoNumeroLumoXL(QString()); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        boxes.shown.clear();
        EXPECT_EQ(call(), -1);
        expectOnlyMessage(QStringLiteral("ERRORE PROGRAMMA COBOL FUNZIONE 'ULT'"));
    }
    // No session in the journal means that none of the six calls reached the simulator.
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
    EXPECT_FALSE(logLines().join(QLatin1Char('\n')).contains(QStringLiteral("Scedulo")));
}

} // namespace
