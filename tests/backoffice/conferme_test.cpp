/*
 * Tests the two readers of a company's confirmation lines, leggiConfermeDitta and
 * leggiConfermeDittaConSaldo, against the simulated back-office server. Each test either seeds the
 * simulator's state or scripts its reply, then calls a reader, usually through the Funzione table
 * so one body of checks covers both. It then compares the journal of commands, the log lines, the
 * error boxes shown and the fields of the returned KeyedList. Keys join series, year, number,
 * detail and line with "-". The numeric parts lose their leading zeros and the year is padded to
 * two digits.
 */
#include "support/exchangetest.h"
#include "support/lettura.h"

#include "backoffice/conferme.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Builds one seeded line as the simulator stores it under "conferme". Every value is a string and
// the date is fixed. The description is derived from r, so r "00002" gives "Riga 00002".
QJsonObject riga(const char* serie, const char* anno, const char* numero, const char* dettaglio,
                 const char* r, const char* articolo, const char* quantita, const char* prezzo,
                 const char* tipologia, const char* saldo) {
    return QJsonObject{{"serie", serie},
                       {"anno", anno},
                       {"numero", numero},
                       {"dettaglio", dettaglio},
                       {"riga", r},
                       {"data", "15/01/2026"},
                       {"articolo", articolo},
                       {"descrizione", QStringLiteral("Riga %1").arg(r)},
                       {"quantita", quantita},
                       {"prezzo", prezzo},
                       {"tipologia", tipologia},
                       {"saldo", saldo}};
}

// Pairs a reader with the program and function it must run, so a loop over kCnf and kConf checks
// commands, logs and messages for both with the same expectations.
struct Funzione {
    const char* name;
    std::function<KeyedList<CConferma>(const QString&)> call;
    QString program;
    QString function;
};

// The program and function text here are what the expected cobrun command, log line and error
// messages are built from.
const Funzione kCnf{"CNF", [](const QString& d) { return leggiConfermeDitta(d); }, "TRB301.int", "CNF"};
const Funzione kConf{"CONF", [](const QString& d) { return leggiConfermeDittaConSaldo(d); }, "TRB371.int",
                     "CONF"};

// The lines, or the read's failure.
Letto<KeyedList<CConferma>> letteDa(const Funzione& f, const QString& ditta) {
    return letto([&] { return f.call(ditta); });
}

class ConfermeTest : public ExchangeTest {
  protected:
    // Company "123" gets two lines and "245" an empty array. Any other code, such as "731", has no
    // entry at all. The second line's price "1.234,50" carries a thousands separator, so the
    // conversion gets exercised.
    void seed() {
        sim.updateState([](QJsonObject& s) {
            s.insert(QStringLiteral("conferme"),
                     QJsonObject{{"123", QJsonArray{riga("A", "26", "00123", "00001", "00001", "ORE-CONS",
                                                         "10", "55,00", "F", "1"),
                                                    riga("A", "26", "00123", "00001", "00002", "ORE-PGM",
                                                         "7,5", "1.234,50", "C", "0")}},
                                 {"245", QJsonArray{}}});
        });
    }

    // KeyedList is indexed from 1, so the loop runs from 1 to count inclusive.
    static QStringList keys(const KeyedList<CConferma>& list) {
        QStringList out;
        for (int i = 1; i <= list.count(); ++i)
            out << list.keyAt(i);
        return out;
    }

    // Every field of a line, in the order of the reply's body.
    static QStringList fields(const CConferma& c) {
        return {c.serie,    c.anno,        c.Numero,   c.dettaglio, c.riga,      c.Data,
                c.articolo, c.Descrizione, c.quantita, c.prezzo,    c.Tipologia, c.saldo};
    }
};

// CNF leaves Tipologia empty and saldo "0" where CONF gives the seeded "F"/"1" and "C"/"0". Prices
// are normalised: "55,00" becomes "55" and "1.234,50" becomes "1234,5".
TEST_F(ConfermeTest, LinesOfACompanyFromBothFunctions) {
    seed();
    for (const Funzione& f : {kCnf, kConf}) {
        SCOPED_TRACE(f.name);
        // The journal is cleared and the log size noted, so each pass of the loop checks only its
        // own commands and log lines.
        sim.clearJournal();
        const qsizetype logged = logLines().size();
        const KeyedList<CConferma> list = f.call(QStringLiteral("123"));

        EXPECT_EQ(sim.journal().commands(),
                  (QStringList{"echo $$", "cobrun /usr/menu/" + f.program + " " + f.function + ",123,"}));
        EXPECT_EQ(logLines().mid(logged), QStringList{"PC07 - Scedulo Programma=" + f.program +
                                                      " Funzione=" + f.function + " FileParametri=123"});
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_FALSE(cursor.busy);

        ASSERT_EQ(keys(list), (QStringList{"A-26-123-1-1", "A-26-123-1-2"}));
        const bool cnf = f.function == "CNF";
        EXPECT_EQ(fields(list.item(1)),
                  (QStringList{"A", "26", "123", "1", "1", "15/01/2026", "ORE-CONS", "Riga 00001", "10", "55",
                               cnf ? "" : "F", cnf ? "0" : "1"}));
        // The second line is fetched by key rather than by index, which checks that both lookups
        // reach the same item.
        EXPECT_EQ(fields(list.item(QStringLiteral("A-26-123-1-2"))),
                  (QStringList{"A", "26", "123", "1", "2", "15/01/2026", "ORE-PGM", "Riga 00002", "7,5",
                               "1234,5", cnf ? "" : "C", "0"}));
    }
}

// An empty array and a company with no entry both give an empty list, and neither shows a box.
TEST_F(ConfermeTest, ACompanyWithoutLinesGivesAnEmptyListSilently) {
    seed();
    EXPECT_EQ(leggiConfermeDitta(QStringLiteral("245")).count(), 0);
    EXPECT_EQ(leggiConfermeDittaConSaldo(QStringLiteral("731")).count(), 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The year "5" becomes "05" in both key and field, and "00123" becomes "123". Blanks around the
// article and description are trimmed, and "10,50" becomes "10,5". With only ten fields, Tipologia
// stays empty and saldo stays "0".
TEST_F(ConfermeTest, FieldsAreConvertedAsTheHeaderIsKeyed) {
    sim.scriptReply(QStringList{"@CNF A|5|00123|00001|00002|01/02/2026| ART1 | Ore consulenza |10,50|12,5",
                                "@CNF FINE CONFERME"});
    const KeyedList<CConferma> list = leggiConfermeDitta(QStringLiteral("123"));
    ASSERT_EQ(keys(list), QStringList{"A-05-123-1-2"});
    EXPECT_EQ(fields(list.item(1)), (QStringList{"A", "05", "123", "1", "2", "01/02/2026", "ART1",
                                                 "Ore consulenza", "10,5", "12,5", "", "0"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Thousands separators and zero decimals are dropped: "1.000.000" gives "1000000" and "300000,00"
// gives "300000". A minus sign is kept.
TEST_F(ConfermeTest, LargeQuantitiesAndPricesAreWrittenInPlainDigits) {
    sim.scriptReply(
        QStringList{"@CNF A|26|1|1|1|d|a|x|100000|300000,00", "@CNF A|26|1|1|2|d|a|x|1.000.000|-2000000"});
    KeyedList<CConferma> list = leggiConfermeDitta(QStringLiteral("123"));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ((QStringList{list.item(1).quantita, list.item(1).prezzo}), (QStringList{"100000", "300000"}));
    EXPECT_EQ((QStringList{list.item(2).quantita, list.item(2).prezzo}),
              (QStringList{"1000000", "-2000000"}));

    // With the host's decimal separator set to ".", a value written with "." keeps its fractional
    // part: "300000.5" stays as it is.
    host.decimal = QStringLiteral(".");
    sim.scriptReply(QStringList{"@CNF A|26|1|1|1|d|a|x|100000|300000.5"});
    list = leggiConfermeDittaConSaldo(QStringLiteral("123"));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ((QStringList{list.item(1).quantita, list.item(1).prezzo}), (QStringList{"100000", "300000.5"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The empty number, detail and line fields become "0" in the key, while the year "XX" is used as
// received. The second line has only six fields, so every field after Data keeps its initial
// value.
TEST_F(ConfermeTest, OddFieldsKeepTheirInitialOrReceivedValue) {
    sim.scriptReply(QStringList{"@CNF B|XX||||d|a|x|dieci|", "@CNF C|2026|7|1|1|d"});
    const KeyedList<CConferma> list = leggiConfermeDittaConSaldo(QStringLiteral("123"));
    ASSERT_EQ(keys(list), (QStringList{"B-XX-0-0-0", "C-2026-7-1-1"}));
    EXPECT_EQ(list.item(1).anno, QStringLiteral("XX")); // not a number: as received
    EXPECT_EQ(list.item(1).quantita, QString());        // not a number: empty
    EXPECT_EQ(list.item(1).prezzo, QString());
    EXPECT_EQ(list.item(2).Descrizione, QString()); // field missing
    EXPECT_EQ(list.item(2).Tipologia, QString());   // CONF without fields 10 and 11
    EXPECT_EQ(list.item(2).saldo, QString());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// One scripted reply, with the keys and error boxes it must produce and the failure code the read
// must report.
struct ReplyCase {
    const char* name;
    QStringList reply;
    QStringList keys;
    QStringList messages;
    long errore; // the read's failure, 0 for none
};

// Lines after an end line are ignored, and the end line is matched regardless of case. "0001" and
// "01" normalise to the same key as l1, so only the first line with that key is kept. Both
// functions read lines marked "@CNF".
TEST_F(ConfermeTest, ReplyLinesAreReadUpToTheEndLine) {
    const QString l1 = "@CNF A|26|1|1|1|d|art|desc|1|10";
    const QString l2 = "@CNF A|26|1|1|2|d|art|desc|1|10";
    const std::vector<ReplyCase> cases{
        {"lower-case end line", {l1, "@CNF fine conferme", l2}, {"A-26-1-1-1"}, {}, 0},
        {"no end line", {l1, l2}, {"A-26-1-1-1", "A-26-1-1-2"}, {}, 0},
        {"same key twice", {l1, "@CNF A|26|0001|01|1|altra", "@CNF FINE CONFERME"}, {"A-26-1-1-1"}, {}, 0},
        // No list, not even the lines before the wrong one.
        {"third line not @CNF",
         {l1, l2, "ERRORE DITTA", "@CNF A|26|1|1|3|d"},
         {},
         {"ERRORE COBOL ERRORE DITTA"},
         kErroreGiaSegnalato},
        {"lower-case marker",
         {"@cnf A|26|1|1|1|d"},
         {},
         {"ERRORE COBOL @cnf A|26|1|1|1|d"},
         kErroreGiaSegnalato},
        {"fewer than six fields skipped",
         {"@CNF A|26|1|1|1", l2, "@CNF FINE CONFERME"},
         {"A-26-1-1-2"},
         {},
         0},
        {"empty reply", {}, {}, {"ERRORE COBOL"}, kErroreGiaSegnalato},
        {"only the end line", {"@CNF FINE CONFERME"}, {}, {}, 0},
    };
    for (const Funzione& f : {kCnf, kConf}) {
        for (const ReplyCase& r : cases) {
            SCOPED_TRACE(std::string(f.name) + ": " + r.name);
            // Boxes are cleared so that expectErrorBoxes sees only this case's messages.
            boxes.shown.clear();
            sim.scriptReply(r.reply);
            const Letto<KeyedList<CConferma>> l = letteDa(f, QStringLiteral("123"));
            // In every failing case here the expected keys are empty, so oppure yields no lines
            // whenever errore is set.
            EXPECT_EQ(keys(l.oppure()), r.keys);
            EXPECT_EQ(l.errore, r.errore);
            expectErrorBoxes(r.messages);
        }
    }
}

// Codes of any length other than three are refused, including the empty code and " 12 " with its
// blanks. The same two-line message appears for both functions.
TEST_F(ConfermeTest, ACompanyCodeNotThreeCharactersLongIsRefusedWithoutLogOrCall) {
    for (const Funzione& f : {kCnf, kConf}) {
        for (const QString& ditta :
             {QStringLiteral("12"), QStringLiteral("1234"), QString(), QStringLiteral(" 12 ")}) {
            SCOPED_TRACE(std::string(f.name) + ": " + ditta.toStdString());
            boxes.shown.clear();
            const Letto<KeyedList<CConferma>> l = letteDa(f, ditta);
            EXPECT_EQ(l.oppure().count(), 0);
            EXPECT_EQ(l.errore, kErroreGiaSegnalato);
            expectErrorBoxes(
                {"ERRORE PROGRAMMA COBOL FUNZIONE '" + f.function + "'\r\nPARAMETRO DITTA NON SPECIFICATO."});
        }
    }
    // Checked after both loops: no refused code wrote a log line or opened a session.
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
}

// These codes have three characters, so they pass the length check but are still refused. The
// message is shorter, and no session is opened.
TEST_F(ConfermeTest, ACompanyCodeOfAnotherShapeIsNotSent) {
    for (const Funzione& f : {kCnf, kConf}) {
        for (const QString& ditta : {QStringLiteral("1;2"), QStringLiteral("1 2"), QStringLiteral("1,2")}) {
            SCOPED_TRACE(std::string(f.name) + ": " + ditta.toStdString());
            boxes.shown.clear();
            const Letto<KeyedList<CConferma>> l = letteDa(f, ditta);
            EXPECT_EQ(l.oppure().count(), 0);
            EXPECT_EQ(l.errore, kErroreGiaSegnalato);
            expectErrorBoxes({"ERRORE PROGRAMMA COBOL FUNZIONE '" + f.function + "'"});
        }
    }
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
}

// The first loop makes the run fail after one line: the line is not returned and the box names the
// function. With the server down, the failure is kErroreGestionaleIrraggiungibile, no box is shown
// and the busy cursor is released.
TEST_F(ConfermeTest, RunAndConnectFailures) {
    seed();
    for (const Funzione& f : {kCnf, kConf}) {
        SCOPED_TRACE(f.name);
        boxes.shown.clear();
        sim.failNextRun({"@CNF A|26|1|1|1|d"});
        const Letto<KeyedList<CConferma>> l = letteDa(f, QStringLiteral("123"));
        EXPECT_EQ(l.oppure().count(), 0);
        EXPECT_EQ(l.errore, kErroreGiaSegnalato);
        expectErrorBoxes({"ERRORE PROGRAMMA COBOL FUNZIONE '" + f.function + "'"});
    }
    boxes.shown.clear();
    takeServerDown();
    for (const Funzione& f : {kCnf, kConf}) {
        const Letto<KeyedList<CConferma>> l = letteDa(f, QStringLiteral("123"));
        EXPECT_EQ(l.oppure().count(), 0);
        EXPECT_EQ(l.errore, kErroreGestionaleIrraggiungibile);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(cursor.busy);
}

} // namespace
