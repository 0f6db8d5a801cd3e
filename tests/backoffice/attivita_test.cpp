/*
 * Tests the back-office activity senders and readers against a simulated server that records each
 * session's commands, keeps per-activity state and can be told to fail the next upload or run,
 * script a reply or refuse connections. Each sender writes a parameter file that the test captures
 * when it was first armed with catchLocalFile for the program and function, then runs the program
 * on the server, and shows failures as message boxes that expectErrorBoxes checks in order.
 * AttivitaDbTest adds a fresh database for the procedures that sum or update table attivita. Any
 * refused-connection setting is reset at the end of each case, because it persists, unlike the
 * next-call faults.
 */
#include "support/dbfaults.h"
#include "support/exchangetest.h"
#include "support/lettura.h"

#include "backoffice/attivita.h"
#include "backoffice/numerazione.h"
#include "backoffice/progettimoduli.h"
#include "common/errorbox.h"

#include <QJsonObject>

namespace {

// Header row that ends every activity file after the single data line; it names ten fields, while
// the data line also carries the tipo value as an eleventh field after extraFatturazione.
const QByteArray kNames =
    "progetto|attivita|operatore|responsabile|tipoattivita|dataconsegna|descrizione|stato|"
    "datastato|extraFatturazione|";

// Consulting activity 5 of project 1234: type A, state A, billed G (sent as N), no delivery date.
AttivitaTrasferimento consulenza() {
    // dataConsegna is left unset, which is why every expected line built from this activity has an
    // empty sixth field ("A||Analisi").
    AttivitaTrasferimento a;
    a.progetto = QStringLiteral("1234");
    a.attivita = QStringLiteral("5");
    a.descrizione = QStringLiteral("Analisi magazzino");
    a.operatore = QStringLiteral("AB");
    a.responsabile = QStringLiteral("CD");
    a.tipoAttivita = QStringLiteral("A");
    a.stato = QStringLiteral("A");
    a.dataStato = QStringLiteral("01/03/2007");
    a.extraFatturazione = QStringLiteral("N");
    // tipo comes out last in the file line and is kept by the simulator under the key "genere".
    a.tipo = QStringLiteral("C");
    return a;
}

// The one program every sender and the inquiry run, seen in the commands as /usr/menu/TRB372.int;
// catchLocalFile pairs it with the function name to pick the file to capture.
const QString kProgram = QStringLiteral("TRB372.int");

class AttivitaTest : public ExchangeTest {
  protected:
    // Keys are "progetto/attivita", e.g. "1234/5"; a key the simulator does not hold gives an
    // empty object, which the deletion test relies on.
    QJsonObject activity(const QString& key) const {
        return sim.state().value("attivita").toObject().value(key).toObject();
    }
};

// The same with a fresh database for the procedures that read or write table attivita.
class AttivitaDbTest : public WithSuiteDatabase<AttivitaTest> {
  protected:
    // forfait and ore are pasted into the statement as raw text, so callers pass "NULL" for a null
    // and numbers as literal strings; every row starts with stato 'A', operatore 'XY' and no
    // datastato, the baseline stateRow compares against to prove a row was left alone.
    static void insertActivity(int progetto, int attivita, const QString& forfait, const QString& ore) {
        conn().execute(QStringLiteral("INSERT INTO attivita (idProgetto, idAttivita, stato, operatore, "
                                      "forfaitPrevisto, orePreviste) VALUES (%1, %2, 'A', 'XY', %3, %4)")
                           .arg(progetto)
                           .arg(attivita)
                           .arg(forfait, ore));
    }

    // operatore, stato, datastato of one row, "NULL" for null.
    static QStringList stateRow(int progetto, int attivita) {
        RecordSet rs = conn().query(QStringLiteral("SELECT operatore, stato, datastato FROM attivita WHERE "
                                                   "idProgetto=%1 AND idAttivita=%2")
                                        .arg(progetto)
                                        .arg(attivita));
        // Anything but exactly one row gives an empty list, so a missing or doubled row fails the
        // three-element comparison instead of passing by chance.
        if (rs.recordCount() != 1)
            return {};
        rs.moveFirst();
        QStringList out;
        for (const char* f : {"operatore", "stato", "datastato"}) {
            const Field v = rs.field(QString::fromLatin1(f));
            // Nulls are spelled out so a cleared operator or date is told apart from an empty
            // string.
            out << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        return out;
    }
};

// --- inviaAttivita ---

TEST_F(AttivitaTest, ConsultingActivityIsSentAndKept) {
    // Armed before the call, so the file written for function VAR is the one localFile() returns.
    catchLocalFile(kProgram, QStringLiteral("VAR"));
    EXPECT_TRUE(inviaAttivita(consulenza(), FunzioneGestionale::Var));
    EXPECT_TRUE(boxes.shown.isEmpty());
    // One data line and then the header, each ended by CR LF; the empty delivery date shows as
    // "||".
    EXPECT_EQ(localFile(), "1234|5|AB|CD|A||Analisi magazzino|A|01/03/2007|N|C|\r\n" + kNames + "\r\n");
    EXPECT_EQ(sim.journal().commands(),
              (QStringList{"echo $$", "cobrun /usr/menu/TRB372.int VAR,/usr/tmp/attivita_1234_5.txt"}));
    EXPECT_EQ(logLines(), QStringList{"PC07 - Scedulo Programma=TRB372.int Funzione=VAR "
                                      "FileParametri=/usr/tmp/attivita_1234_5.txt"});
    // No transfer file is expected here after a success, as in each failure case below.
    EXPECT_TRUE(transferFiles().isEmpty());
    EXPECT_FALSE(cursor.busy);

    // The simulator keeps what the run received, so the kept fields confirm the file was read
    // field by field.
    const QJsonObject kept = activity("1234/5");
    EXPECT_EQ(kept.value("descrizione").toString(), QStringLiteral("Analisi magazzino"));
    EXPECT_EQ(kept.value("extraFatturazione").toString(), QStringLiteral("N"));
    EXPECT_EQ(kept.value("genere").toString(), QStringLiteral("C"));
}

// In this form the project, activity, description, state "A" and tipo "H" are the only values
// passed; all the others are empty.
TEST_F(AttivitaTest, EmptyFieldsAndTheTwelveArgumentForm) {
    catchLocalFile(kProgram, QStringLiteral("VAR"));
    // A new hot-line activity without type, billing flag, people or dates.
    EXPECT_TRUE(inviaAttivita(QStringLiteral("1234"), QStringLiteral("6"), QStringLiteral("Blocco stampante"),
                              QString(), QString(), QString(), QString(), QStringLiteral("A"), QString(),
                              QString(), QStringLiteral("H"), FunzioneGestionale::Var));
    // Empty fields stay empty except the type of activity and the billing flag, which each come
    // out as a single blank: "...|A|| |H|".
    EXPECT_EQ(localFile(), "1234|6||| ||Blocco stampante|A|| |H|\r\n" + kNames + "\r\n");
    EXPECT_EQ(activity("1234/6").value("genere").toString(), QStringLiteral("H"));
}

TEST_F(AttivitaTest, BarsAndLineBreaksInValuesKeepTheFields) {
    catchLocalFile(kProgram, QStringLiteral("VAR"));
    AttivitaTrasferimento a = consulenza();
    // Holds a bar, a CR LF pair and a non-ASCII letter, the three cases the file format has to
    // handle.
    a.descrizione = QStringLiteral("Stampe|etichette\r\nnuove è");
    a.operatore = QStringLiteral("A|B");
    EXPECT_TRUE(inviaAttivita(a, FunzioneGestionale::Var));
    // Each bar and each of CR and LF becomes one blank, so "\r\n" gives two blanks, and è is
    // written as the single Latin-1 byte \xE8; the bar in the operator gives "A B".
    EXPECT_EQ(localFile(),
              "1234|5|A B|CD|A||Stampe etichette  nuove \xE8|A|01/03/2007|N|C|\r\n" + kNames + "\r\n");
    EXPECT_EQ(activity("1234/5").value("descrizione").toString(),
              QStringLiteral("Stampe etichette  nuove è"));
    EXPECT_EQ(activity("1234/5").value("stato").toString(), QStringLiteral("A"));
}

// The first send seeds the kept activity so the deletion has something to remove; the journal is
// cleared so only the DEL session is checked.
TEST_F(AttivitaTest, DeletionSendsTheSameFileWithDel) {
    EXPECT_TRUE(inviaAttivita(consulenza(), FunzioneGestionale::Var));
    catchLocalFile(kProgram, QStringLiteral("DEL"));
    sim.clearJournal();
    EXPECT_TRUE(inviaAttivita(consulenza(), FunzioneGestionale::Del));
    // Deletion writes exactly the same file as an update; only the function passed to the program
    // changes.
    EXPECT_EQ(localFile(), "1234|5|AB|CD|A||Analisi magazzino|A|01/03/2007|N|C|\r\n" + kNames + "\r\n");
    EXPECT_EQ(sim.journal().commands().last(),
              QStringLiteral("cobrun /usr/menu/TRB372.int DEL,/usr/tmp/attivita_1234_5.txt"));
    // After DEL the simulator no longer holds 1234/5.
    EXPECT_TRUE(activity("1234/5").isEmpty());
    EXPECT_EQ(logLines().last(), QStringLiteral("PC07 - Scedulo Programma=TRB372.int Funzione=DEL "
                                                "FileParametri=/usr/tmp/attivita_1234_5.txt"));
}

// The senders share the frame's failures, each with its own message.
TEST_F(AttivitaTest, SenderFailures) {
    // Each sender is called through the same fault table; only the closing message and the
    // handling of an unreachable server differ.
    struct Sender {
        const char* name;
        std::function<bool()> send;
        QString notUpdated;
        // inviaStatoAttivita reports a refused connection on its own; inviaAttivita stays silent
        // unless asked, as the last test shows.
        bool tellsServerDown; // an unreachable server told as well
    };
    const std::vector<Sender> senders = {
        {"inviaAttivita", [] { return inviaAttivita(consulenza(), FunzioneGestionale::Var); },
         "ATTIVITA NON AGGIORNATA", false},
        {"inviaStatoAttivita",
         [] {
             return inviaStatoAttivita(QStringLiteral("1234"), QStringLiteral("5"), QStringLiteral("AB"),
                                       QStringLiteral("C"), QStringLiteral("15/03/2007"));
         },
         "ATTIVITA NON AGGIORNATA", true},
    };
    // Each fault arms the simulator for the next call only, except "server down", which stays on
    // until reset.
    struct Fault {
        const char* name;
        std::function<void()> arrange;
        QStringList messages; // before the not-updated message; empty: none at all
    };
    const std::vector<Fault> faults = {
        {"upload refused", [&] { sim.failNextUpload(); }, {"Trasferimento in Errore"}},
        {"run fails", [&] { sim.failNextRun(); }, {"Errore Cobol"}},
        {"one reply line",
         [&] { sim.scriptReply({QStringLiteral("ERRORE 35 attivita")}); },
         {"Errore Cobol ERRORE 35 attivita"}},
        {"several reply lines",
         [&] {
             // Only the first reply line goes into the message, even though a later line reads
             // "@OK".
             sim.scriptReply({QStringLiteral("RIGA 1"), QStringLiteral("@OK")});
         },
         {"Errore Cobol RIGA 1"}},
        {"server down", [&] { sim.setRefuseConnections(true); }, {}},
    };
    for (const Sender& s : senders) {
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(s.name) + ": " + f.name);
            boxes.shown.clear();
            f.arrange();
            EXPECT_FALSE(s.send());
            QStringList messages = f.messages;
            // Worked case: inviaStatoAttivita with "server down" expects "Errore Connessione
            // SOCKET" then "ATTIVITA NON AGGIORNATA"; inviaAttivita with the same fault expects no
            // box at all.
            if (messages.isEmpty() && s.tellsServerDown)
                messages << QStringLiteral("Errore Connessione SOCKET");
            // The not-updated message is appended only when some earlier message is expected, so a
            // silent failure stays fully silent.
            expectErrorBoxes(messages.isEmpty() ? QStringList{} : messages + QStringList{s.notUpdated});
            EXPECT_TRUE(transferFiles().isEmpty());
            EXPECT_FALSE(cursor.busy);
            // Reset here, since a refused connection would otherwise carry into the next case.
            sim.setRefuseConnections(false);
        }
    }
}

// Each value fails the sender's checks: a project with ";", an activity with a path, a function
// inviaAttivita does not accept, and a project with a blank.
TEST_F(AttivitaTest, UncheckedValuesNeverReachTheServer) {
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"project with a command",
         [] {
             AttivitaTrasferimento a = consulenza();
             a.progetto = QStringLiteral("1234;rm");
             return inviaAttivita(a, FunzioneGestionale::Var);
         }},
        {"activity with a path",
         [] {
             AttivitaTrasferimento a = consulenza();
             a.attivita = QStringLiteral("../5");
             return inviaAttivita(a, FunzioneGestionale::Var);
         }},
        {"unknown function", [] { return inviaAttivita(consulenza(), FunzioneGestionale::Stp); }},
        {"state of a project that is not a number",
         [] {
             return inviaStatoAttivita(QStringLiteral("12 4"), QStringLiteral("5"), QString(),
                                       QStringLiteral("C"), QString());
         }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        boxes.shown.clear();
        EXPECT_FALSE(call());
        // A refused value is reported with the same two boxes as a failed run.
        expectErrorBoxes({"Errore Cobol", "ATTIVITA NON AGGIORNATA"});
    }
    // Checked across all four calls: none of them opened a session, so the checks run before any
    // connection.
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
    EXPECT_TRUE(transferFiles().isEmpty());
}

// --- inviaStatoAttivita ---

TEST_F(AttivitaTest, StateFileAsPassed) {
    // The state sender uses function VARS and its own file name, stattivita_1234_5.txt.
    catchLocalFile(kProgram, QStringLiteral("VARS"));
    EXPECT_TRUE(inviaStatoAttivita(QStringLiteral("1234"), QStringLiteral("5"), QString(),
                                   QStringLiteral("C"), QString()));
    // Five fields written as passed: the empty operator and date stay empty, with no blank as in
    // the full activity file.
    EXPECT_EQ(localFile(), QByteArray("1234|5||C||\r\nprogetto|attivita|operatore|stato|datastato|\r\n"));
    EXPECT_EQ(sim.journal().commands().last(),
              QStringLiteral("cobrun /usr/menu/TRB372.int VARS,/usr/tmp/stattivita_1234_5.txt"));
    EXPECT_EQ(logLines(), QStringList{"PC07 - Scedulo Programma=TRB372.int Funzione=VARS "
                                      "FileParametri=/usr/tmp/stattivita_1234_5.txt"});
    // The simulator's kept activity takes the new state.
    EXPECT_EQ(activity("1234/5").value("stato").toString(), QStringLiteral("C"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// --- leggiAttivitaGestionale ---

TEST_F(AttivitaTest, ActivitiesOfAProjectFromTheBackOffice) {
    // One activity seeded, one received.
    sim.updateState([](QJsonObject& s) {
        // Seeds one activity of project 1234 with several fields missing and one of project 999,
        // which must not appear in the result.
        s.insert("attivita", QJsonObject{{"1234/12", QJsonObject{{"progetto", "1234"},
                                                                 {"attivita", "12"},
                                                                 {"operatore", "EF"},
                                                                 {"descrizione", "Corso utenti"},
                                                                 {"stato", "A"},
                                                                 {"genere", "H"}}},
                                         {"999/1", QJsonObject{{"progetto", "999"}, {"attivita", "1"}}}});
    });
    // Adds 1234/5 through the sender itself, so the inquiry has to return both a seeded and a sent
    // record.
    ASSERT_TRUE(inviaAttivita(consulenza(), FunzioneGestionale::Var));
    sim.clearJournal();
    const QStringList records = leggiAttivitaGestionale(QStringLiteral("1234"));
    // Records come back without the "@ATTIVITA|" marker, 5 before 12, with every missing field
    // empty and the genere value last.
    EXPECT_EQ(records, (QStringList{"1234|5|AB|CD|A||Analisi magazzino|A|01/03/2007|N|C|",
                                    "1234|12|EF||||Corso utenti|A|||H|"}));
    // The inquiry passes the project directly on the command line, so no file is uploaded and the
    // log reads "Parametri=" rather than "FileParametri=".
    EXPECT_EQ(sim.journal().commands(), (QStringList{"echo $$", "cobrun /usr/menu/TRB372.int KORVEN,1234"}));
    EXPECT_EQ(logLines().last(),
              QStringLiteral("PC07 - Scedulo Programma=TRB372.int Funzione=KORVEN Parametri=1234"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(cursor.busy);
}

TEST_F(AttivitaTest, ActivityRepliesAndFailures) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QStringList result;
        QStringList messages;
        // kErroreGiaSegnalato marks a failure already shown in a box;
        // kErroreGestionaleIrraggiungibile marks a refused connection, which shows nothing.
        long errore; // the read's failure, 0 for none
    };
    const QString a1 = QStringLiteral("@ATTIVITA|1234|1|AB|");
    // The blanks around x must survive, since records are returned untrimmed.
    const QString a2 = QStringLiteral("@ATTIVITA|1234|2| x |");
    const std::vector<Case> cases = {
        {"records kept untrimmed",
         [&] {
             sim.scriptReply({a1, a2});
         },
         {"1234|1|AB|", "1234|2| x |"},
         {},
         0},
        {"marker alone gives an empty record",
         [&] { sim.scriptReply({QStringLiteral("@ATTIVITA|")}); },
         {""},
         {},
         0},
        {"a third line of another kind",
         [&] {
             // Every reply line must carry the marker; one stray line fails the whole read, and
             // the box quotes the first reply line.
             sim.scriptReply({a1, a2, QStringLiteral("FINE")});
         },
         {},
         {"ERRORE COBOL " + a1},
         kErroreGiaSegnalato},
        {"marker in small letters",
         [&] { sim.scriptReply({QStringLiteral("@attivita|1234|1|")}); },
         {},
         {"ERRORE COBOL @attivita|1234|1|"},
         kErroreGiaSegnalato},
        {"marker after a blank",
         [&] { sim.scriptReply({" " + a1}); },
         {},
         {"ERRORE COBOL  " + a1},
         kErroreGiaSegnalato},
        {"no reply line", [&] { sim.scriptReply(QStringList{}); }, {}, {"ERRORE COBOL"}, kErroreGiaSegnalato},
        {"run fails",
         [&] { sim.failNextRun(); },
         {},
         {"ERRORE PROGRAMMA COBOL FUNZIONE 'KORVEN'"},
         kErroreGiaSegnalato},
        {"server down", [&] { sim.setRefuseConnections(true); }, {}, {}, kErroreGestionaleIrraggiungibile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        c.arrange();
        // letto runs the read and records its failure code; l.oppure() is expected empty in every
        // failing case.
        const Letto<QStringList> l = letto([] { return leggiAttivitaGestionale(QStringLiteral("1234")); });
        EXPECT_EQ(l.oppure(), c.result);
        EXPECT_EQ(l.errore, c.errore);
        expectErrorBoxes(c.messages);
        EXPECT_FALSE(cursor.busy);
        // Reset after each case so "server down" does not leak into the next.
        sim.setRefuseConnections(false);
    }
}

TEST_F(AttivitaTest, InquiryWithAProjectThatIsNotANumber) {
    // An empty project, one with ";" and one with a trailing blank are all refused; the last shows
    // that leading zeros do not rescue a blank.
    for (const QString& bad : {QStringLiteral("12;ls"), QString(), QStringLiteral("0012 ")}) {
        SCOPED_TRACE(bad.toStdString());
        boxes.shown.clear();
        const Letto<QStringList> l = letto([&] { return leggiAttivitaGestionale(bad); });
        EXPECT_TRUE(l.oppure().isEmpty());
        EXPECT_EQ(l.errore, kErroreGiaSegnalato);
        // The refusal is reported as a failed KORVEN run.
        expectErrorBoxes({"ERRORE PROGRAMMA COBOL FUNZIONE 'KORVEN'"});
    }
    // None of the refused projects opened a session.
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
}

// --- inviaForfaitAttivita ---

TEST_F(AttivitaDbTest, ForfaitTotalsOfAllActivitiesOfTheProject) {
    // Project 1234: forfait 1500.50 + 200 = 1700.50, ore 10.25 + NULL = 10.25, the null left out
    // of the sum; project 1235's row is excluded.
    insertActivity(1234, 1, "1500.50", "10.25");
    insertActivity(1234, 2, "200", "NULL");
    insertActivity(1235, 1, "99", "1");
    catchLocalFile(kProgram, QStringLiteral("FORF"));
    EXPECT_TRUE(inviaForfaitAttivita(QStringLiteral("1234")));
    // The workstation's separator, no thousands separator, no trailing zeros, no "|" at the end.
    EXPECT_EQ(localFile(), QByteArray("1234|1700,5|10,25\r\nprogetto|forfait|ore|\r\n"));
    EXPECT_EQ(sim.journal().commands().last(),
              QStringLiteral("cobrun /usr/menu/TRB372.int FORF,/usr/tmp/attivita_forf_1234.txt"));
    EXPECT_EQ(logLines(), QStringList{"PC07 - Scedulo Programma=TRB372.int Funzione=FORF "
                                      "FileParametri=/usr/tmp/attivita_forf_1234.txt"});
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The simulator keeps the received totals per project under forfaitAttivita, with the same
    // formatting as the file.
    EXPECT_EQ(sim.state().value("forfaitAttivita").toObject().value("1234").toObject(),
              (QJsonObject{{"forfait", "1700,5"}, {"ore", "10,25"}}));

    // Changing the workstation's decimal separator changes only the separator in the written
    // totals.
    host.decimal = QStringLiteral(".");
    EXPECT_TRUE(inviaForfaitAttivita(QStringLiteral("1234")));
    EXPECT_EQ(localFile(), QByteArray("1234|1700.5|10.25\r\nprogetto|forfait|ore|\r\n"));
}

// Project 4321 has only null values and 1234 has no rows; both give "0|0", so an empty sum is
// written as zero.
TEST_F(AttivitaDbTest, ProjectWithoutActivitiesOrValuesSendsZeros) {
    insertActivity(4321, 1, "NULL", "NULL");
    catchLocalFile(kProgram, QStringLiteral("FORF"));
    EXPECT_TRUE(inviaForfaitAttivita(QStringLiteral("1234")));
    EXPECT_EQ(localFile(), QByteArray("1234|0|0\r\nprogetto|forfait|ore|\r\n"));
    EXPECT_TRUE(inviaForfaitAttivita(QStringLiteral("4321")));
    EXPECT_EQ(localFile(), QByteArray("4321|0|0\r\nprogetto|forfait|ore|\r\n"));
}

TEST_F(AttivitaDbTest, ForfaitFailures) {
    // The forfait sender closes every failure with its own message instead of the activity one.
    const QString notUpdated = QStringLiteral("FORFAIT ATTIVITA NON AGGIORNATO");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {"upload refused", [&] { sim.failNextUpload(); }, {"Trasferimento in Errore", notUpdated}},
        {"run fails", [&] { sim.failNextRun(); }, {"Errore Cobol", notUpdated}},
        {"reply line", [&] { sim.scriptReply({QStringLiteral("ERR")}); }, {"Errore Cobol ERR", notUpdated}},
        {"server down", [&] { sim.setRefuseConnections(true); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        c.arrange();
        EXPECT_FALSE(inviaForfaitAttivita(QStringLiteral("1234")));
        expectErrorBoxes(c.messages);
        EXPECT_TRUE(transferFiles().isEmpty());
        sim.setRefuseConnections(false);
    }

    // Asked to, the sender tells a server out of reach as well.
    boxes.shown.clear();
    sim.setRefuseConnections(true);
    EXPECT_FALSE(inviaForfaitAttivita(QStringLiteral("1234"), true));
    sim.setRefuseConnections(false);
    expectErrorBoxes({"Errore Connessione SOCKET", notUpdated});

    // A project number that would change the statement is refused before it runs.
    boxes.shown.clear();
    sim.clearJournal();
    // Refused with the boxes of a failed run and, checked next, without a session.
    EXPECT_FALSE(inviaForfaitAttivita(QStringLiteral("1 OR 1=1")));
    expectErrorBoxes({"Errore Cobol", notUpdated});
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
}

TEST_F(AttivitaDbTest, FailingSumStatementTakesTheErrorPath) {
    // Renaming the column makes the sum statement fail; it is renamed back before the assertions
    // so an early ASSERT cannot leave the table altered for later tests.
    conn().execute(QStringLiteral("ALTER TABLE attivita RENAME COLUMN forfaitPrevisto TO forfaitVecchio"));
    EXPECT_FALSE(inviaForfaitAttivita(QStringLiteral("1234")));
    conn().execute(QStringLiteral("ALTER TABLE attivita RENAME COLUMN forfaitVecchio TO forfaitPrevisto"));
    ASSERT_EQ(boxes.shown.size(), 1);
    // The box text opens with the statement's error number and a " - ", titled ERRORE.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("1054 - ")));
    EXPECT_EQ(boxes.last().title, QStringLiteral("ERRORE"));
    // The database failure stops the send before any session or transfer file.
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
    EXPECT_TRUE(transferFiles().isEmpty());
    EXPECT_FALSE(cursor.busy);
}

// --- aggiornaStatoAttivita ---

TEST_F(AttivitaDbTest, ClosingAnActivityUpdatesBackOfficeThenDatabase) {
    // The back office is updated first with VARS, then the row; the date 15/03/2007 is stored as
    // 2007-03-15.
    insertActivity(1234, 5, "0", "0");
    catchLocalFile(kProgram, QStringLiteral("VARS"));
    EXPECT_TRUE(aggiornaStatoAttivita(QStringLiteral("1234"), QStringLiteral("5"), QStringLiteral("AB"),
                                      QStringLiteral("C"), QStringLiteral("15/03/2007")));
    EXPECT_EQ(localFile(),
              QByteArray("1234|5|AB|C|15/03/2007|\r\nprogetto|attivita|operatore|stato|datastato|\r\n"));
    EXPECT_EQ(stateRow(1234, 5), (QStringList{"AB", "C", "2007-03-15"}));
    // Two log lines: the scheduling line from the send, then the database update with activity and
    // state.
    EXPECT_EQ(logLines(), (QStringList{"PC07 - Scedulo Programma=TRB372.int Funzione=VARS "
                                       "FileParametri=/usr/tmp/stattivita_1234_5.txt",
                                       "PC07 - Aggiorna stato attivita 5 Stato=C"}));
    EXPECT_TRUE(boxes.shown.isEmpty());

    // Reopened without operator or date.
    EXPECT_TRUE(aggiornaStatoAttivita(QStringLiteral("1234"), QStringLiteral("5"), QString(),
                                      QStringLiteral("A"), QString()));
    // An empty operator and date are sent empty and stored as NULL, clearing the earlier values.
    EXPECT_EQ(localFile(), QByteArray("1234|5||A||\r\nprogetto|attivita|operatore|stato|datastato|\r\n"));
    EXPECT_EQ(stateRow(1234, 5), (QStringList{"NULL", "A", "NULL"}));
}

// Row 6 shows the update touches only the addressed activity.
TEST_F(AttivitaDbTest, QuotesInTheOperatorStayInsideTheValue) {
    insertActivity(1234, 5, "0", "0");
    insertActivity(1234, 6, "0", "0");
    EXPECT_TRUE(aggiornaStatoAttivita(QStringLiteral("1234"), QStringLiteral("5"), QStringLiteral("O'B"),
                                      QStringLiteral("C"), QString()));
    // The operator is stored exactly as given, quote included.
    EXPECT_EQ(stateRow(1234, 5), (QStringList{"O'B", "C", "NULL"}));
    EXPECT_EQ(stateRow(1234, 6), (QStringList{"XY", "A", "NULL"}));
}

TEST_F(AttivitaDbTest, NothingHappensForZeroNumbersOrAnEmptyState) {
    insertActivity(1234, 5, "0", "0");
    // Activity "0", project "0", an empty activity and an empty state each make the call return
    // false.
    const std::vector<QStringList> calls = {
        {"1234", "0", "AB", "C"}, {"0", "5", "AB", "C"}, {"1234", "", "AB", "C"}, {"1234", "5", "AB", ""}};
    for (const QStringList& a : calls) {
        SCOPED_TRACE(a.join(QLatin1Char(',')).toStdString());
        EXPECT_FALSE(aggiornaStatoAttivita(a[0], a[1], a[2], a[3], QStringLiteral("15/03/2007")));
    }
    // Those cases do nothing at all: no box, no log line, no session and an unchanged row.
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
    EXPECT_EQ(stateRow(1234, 5), (QStringList{"XY", "A", "NULL"}));
}

TEST_F(AttivitaDbTest, RefusedStateLeavesTheDatabaseAlone) {
    insertActivity(1234, 5, "0", "0");
    // A reply line from the run means the back office refused the state.
    sim.scriptReply({QStringLiteral("ATTIVITA BLOCCATA")});
    EXPECT_FALSE(aggiornaStatoAttivita(QStringLiteral("1234"), QStringLiteral("5"), QStringLiteral("AB"),
                                       QStringLiteral("C"), QStringLiteral("15/03/2007")));
    expectErrorBoxes({"Errore Cobol ATTIVITA BLOCCATA", "ATTIVITA NON AGGIORNATA"});
    // The database is written only after a successful send, so the row keeps its baseline.
    EXPECT_EQ(stateRow(1234, 5), (QStringList{"XY", "A", "NULL"}));
    EXPECT_EQ(logLines().size(), 1); // no "Aggiorna stato" line
}

TEST_F(AttivitaDbTest, FailingStatementShowsTheErrorTitledVelmaro) {
    insertActivity(1234, 5, "0", "0");
    // A state longer than its column: the strict server refuses the statement.
    EXPECT_FALSE(aggiornaStatoAttivita(QStringLiteral("1234"), QStringLiteral("5"), QStringLiteral("AB"),
                                       QStringLiteral("CHIUSA"), QStringLiteral("15/03/2007")));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("1406 - "))) << boxes.last().text.toStdString();
    // Database failures from this update are titled VELMARO with a critical icon, unlike the
    // ERRORE title of the forfait sum.
    EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    // The back office has the new state, the database the old one.
    EXPECT_EQ(activity("1234/5").value("stato").toString(), QStringLiteral("CHIUSA"));
    EXPECT_EQ(stateRow(1234, 5), (QStringList{"XY", "A", "NULL"}));

    // A state date that is not a date fails the same way.
    boxes.shown.clear();
    // 31 February is no real date, so the database write fails and shows a box titled VELMARO.
    EXPECT_FALSE(aggiornaStatoAttivita(QStringLiteral("1234"), QStringLiteral("5"), QStringLiteral("AB"),
                                       QStringLiteral("C"), QStringLiteral("31/02/2007")));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("13 - ")));
    EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
    EXPECT_EQ(stateRow(1234, 5), (QStringList{"XY", "A", "NULL"}));
}

// Asked for how far it got, the update leaves the database failure to its
// caller: nothing shown, the error given back with the state sent.
TEST_F(AttivitaDbTest, AFailingStatementIsGivenBackWhenTheCallerTellsIt) {
    insertActivity(1234, 5, "0", "0");
    // inviato tells the send succeeded, scritto that the row was written, errore carries the
    // database failure if any.
    EsitoStatoAttivita esito;
    EXPECT_FALSE(aggiornaStatoAttivita(QStringLiteral("1234"), QStringLiteral("5"), QStringLiteral("AB"),
                                       QStringLiteral("CHIUSA"), QStringLiteral("15/03/2007"), &esito));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(esito.inviato);
    EXPECT_FALSE(esito.scritto);
    ASSERT_TRUE(esito.errore.has_value());
    // The database error number is given back instead of shown.
    EXPECT_EQ(esito.errore->number(), 1406);
    EXPECT_EQ(activity("1234/5").value("stato").toString(), QStringLiteral("CHIUSA"));
    EXPECT_EQ(stateRow(1234, 5), (QStringList{"XY", "A", "NULL"}));

    // Both stores updated; then nothing to do for activity 0, the last
    // outcome not carried over.
    EXPECT_TRUE(aggiornaStatoAttivita(QStringLiteral("1234"), QStringLiteral("5"), QStringLiteral("AB"),
                                      QStringLiteral("C"), QStringLiteral("15/03/2007"), &esito));
    // Success sets both flags and clears the error left by the previous call.
    EXPECT_TRUE(esito.inviato && esito.scritto && !esito.errore);
    EXPECT_FALSE(aggiornaStatoAttivita(QStringLiteral("1234"), QStringLiteral("0"), QStringLiteral("AB"),
                                       QStringLiteral("C"), QStringLiteral("15/03/2007"), &esito));
    // The call for activity 0 does nothing and resets every field rather than keeping the last
    // outcome.
    EXPECT_FALSE(esito.inviato || esito.scritto || esito.errore);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// A change of state that does not reach both stores is told, never only
// logged: a server out of reach, and a database that waited out a held lock,
// said in the program's words with what was done.
TEST_F(AttivitaDbTest, AStateThatDoesNotReachBothStoresIsTold) {
    insertActivity(1234, 9, "0", "0");
    sim.setRefuseConnections(true);
    // A refused connection stops before the database, so the row keeps its baseline.
    EXPECT_FALSE(aggiornaStatoAttivita(QStringLiteral("1234"), QStringLiteral("9"), QStringLiteral("AB"),
                                       QStringLiteral("C"), QStringLiteral("15/03/2007")));
    sim.setRefuseConnections(false);
    expectErrorBoxes({"Errore Connessione SOCKET", "ATTIVITA NON AGGIORNATA"});
    EXPECT_EQ(stateRow(1234, 9), (QStringList{"XY", "A", "NULL"}));

    boxes.shown.clear();
    {
        // RowsHeld keeps a lock on attivita for the block's lifetime; the update waits it out and
        // fails, and the lock is released at the block's end before the assertions.
        RowsHeld tenute(conn(), databaseName(), QStringLiteral("attivita"), 1);
        EXPECT_FALSE(aggiornaStatoAttivita(QStringLiteral("1234"), QStringLiteral("9"), QStringLiteral("AB"),
                                           QStringLiteral("C"), QStringLiteral("15/03/2007")));
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    // One box: the waiting message followed by what was done, naming the activity as "1234/9".
    EXPECT_EQ(boxes.last().text,
              kMessaggioAttesaBlocco + QStringLiteral("\r\nLo stato dell'attività 1234/9 è "
                                                      "stato inviato al gestionale, ma non "
                                                      "è stato scritto nel database."));
    EXPECT_EQ(activity("1234/9").value("stato").toString(), QStringLiteral("C"));
    EXPECT_EQ(stateRow(1234, 9), (QStringList{"XY", "A", "NULL"}));
    // The failure with its "1205 - " error text is logged exactly once, besides being shown.
    EXPECT_EQ(logLines()
                  .filter(QStringLiteral("Stato dell'attività 1234/9 non scritto nel database: 1205 - "))
                  .size(),
              1)
        << logLines().join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// The workspace wants to hear of a server it cannot reach; other callers do not.
TEST_F(AttivitaTest, AnUnreachableServerIsToldOnlyWhenTheCallerAsks) {
    // Starts true so the call is seen to clear it on success.
    bool down = true;
    // For project 1234 the simulator answers 1 here.
    EXPECT_EQ(getUltimoNumeroAttivita(QStringLiteral("1234"), &down), 1);
    EXPECT_FALSE(down);
    sim.setRefuseConnections(true);
    // A refused connection gives -1, sets the flag and shows no box, leaving the caller to report
    // it.
    EXPECT_EQ(getUltimoNumeroAttivita(QStringLiteral("1234"), &down), -1);
    EXPECT_TRUE(down);
    expectErrorBoxes({});

    EXPECT_FALSE(inviaAttivita(consulenza(), FunzioneGestionale::Var));
    EXPECT_FALSE(inviaModuliProgetto(QStringLiteral("000001234"), {QStringLiteral("AB")}));
    expectErrorBoxes({});
    // The extra true argument asks each sender to report a refused connection, followed by its own
    // not-updated message.
    EXPECT_FALSE(inviaAttivita(consulenza(), FunzioneGestionale::Var, true));
    EXPECT_FALSE(inviaModuliProgetto(QStringLiteral("000001234"), {QStringLiteral("AB")}, true));
    expectErrorBoxes({"Errore Connessione SOCKET", "ATTIVITA NON AGGIORNATA", "Errore Connessione SOCKET",
                      "MODULI NON AGGIORNATI"});
    EXPECT_TRUE(transferFiles().isEmpty());
}

} // namespace
