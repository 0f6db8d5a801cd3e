/*
 * Tests the confirmation value refresh. aggiornaValoriConfermaLumoXL runs TRB301.int VALCONF with
 * a start date and writes each "PREZZO CNF|id|value" line into lumoxl.
 * aggiornaValoriFatturatoProgetti runs TRB371.int VALCONF and writes six numbered values into a
 * project's valoreFatturato columns. UpdateValoriConferme runs the two in that order, skips the
 * second when the first fails, and reports the outcome in one box and one log line. Replies come
 * either from the simulator's seeded valoriConferma state or from a scripted reply.
 */
#include "support/timesheetexchangetest.h"

#include "backoffice/valoriconferme.h"
#include "common/error.h"
#include "db/backofficequeries.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

class ValoriConfermeTest : public WithSuiteDatabase<BackofficeTest> {
  protected:
    // Rows 20001 to 20004 start at valoreConferma 7 and projects 2001 and 2002 with no values. Any
    // value other than 7, or anything but NULL, was therefore written by the code under test.
    void SetUp() override {
        BackofficeTest::SetUp();
        conn().execute(QStringLiteral("DELETE FROM lumoxl"));
        conn().execute(QStringLiteral("DELETE FROM progetti"));
        for (int id : {20001, 20002, 20003, 20004})
            conn().execute(QStringLiteral("INSERT INTO lumoxl (idProgetto, idLumoXL, valoreConferma) "
                                          "VALUES (1, %1, 7)")
                               .arg(id));
        for (int id : {2001, 2002})
            conn().execute(QStringLiteral("INSERT INTO progetti (idProgetto) VALUES (%1)").arg(id));
    }

    // The stored value as text; these rows read back with two decimals, as in 7.00.
    static QString valoreConferma(int id) {
        RecordSet rs =
            conn().query(QStringLiteral("SELECT valoreConferma FROM lumoxl WHERE idLumoXL=%1").arg(id));
        rs.moveFirst();
        return rs.field("valoreConferma").toString();
    }
    // The six columns in the order the reply's pairs fill them; NULL marks a column never written.
    static QStringList valoriFatturato(int id) {
        RecordSet rs =
            conn().query(QStringLiteral("SELECT valoreFatturato, valoreFatturatoCONS, valoreFatturatoODL, "
                                        "valoreFatturatoATC, valoreFatturatoMODL, valoreFatturatoALTR "
                                        "FROM progetti WHERE idProgetto=%1")
                             .arg(id));
        rs.moveFirst();
        QStringList out;
        for (int i = 0; i < 6; ++i)
            out << (rs.field(i).isNull() ? QStringLiteral("NULL") : rs.field(i).toString());
        return out;
    }

    // Seeds the requests and projects from which the simulator's VALCONF runs build their reply
    // lines.
    void seed(const QJsonArray& requests, const QJsonArray& projects) {
        sim.updateState([&](QJsonObject& s) {
            s.insert("valoriConferma", QJsonObject{{"lumoxl", requests}, {"progetti", projects}});
        });
    }

    // The date key is added only when a date is given.
    static QJsonObject request(const char* id, const char* value, const char* date = "") {
        QJsonObject r{{"idLumoXL", id}, {"valore", value}};
        if (*date)
            r.insert("data", date);
        return r;
    }
    static QJsonObject project(const char* id, const QStringList& values) {
        return QJsonObject{{"idProgetto", id}, {"valori", QJsonArray::fromStringList(values)}};
    }

    void expectErrorBoxes(const QStringList& texts) {
        expectMessages(boxes, texts, QStringLiteral("ERRORE"), MsgIcon::Critical);
    }
};

// Six pairs of a number and a value, as a project line carries them after its id; the values read
// as 1500, 200, 12.50, 0, 10 and 1.
const QStringList kSixPairs = {"1", "001500", "2", "000200", "3", "12,50",
                               "4", "0",      "5", "000010", "6", "000001"};

TEST_F(ValoriConfermeTest, StartDateAndItsCentury) {
    // A six-digit ddmmyy becomes dd/mm/yyyy; here years 04 and 49 fall in the 2000s and 50 in the
    // 1900s. Fewer digits or a non-digit give an empty string.
    EXPECT_EQ(dataInizioValoriConferme("010104"), "01/01/2004");
    EXPECT_EQ(dataInizioValoriConferme("311249"), "31/12/2049");
    EXPECT_EQ(dataInizioValoriConferme("010150"), "01/01/1950");
    EXPECT_EQ(dataInizioValoriConferme("0101"), "");
    EXPECT_EQ(dataInizioValoriConferme("01;104"), "");
}

// The date 010104 reaches TRB301 as 01/01/2004, and each program run is preceded by its own echo
// $$. Request 20002, with blanks and a comma, is stored as 12.50. The busy callbacks run once
// each, show before close.
TEST_F(ValoriConfermeTest, RefreshWritesRequestsThenProjectsAndReports) {
    seed({request("20001", "001500"), request("20002", " 12,5 ", "15/03/2004"),
          request("20003", "999", "31/12/2003")},
         {project("2001", kSixPairs)});
    QStringList busy;
    UpdateValoriConferme("010104", {[&] { busy << "mostra"; }, [&] { busy << "chiudi"; }});

    EXPECT_EQ(busy, (QStringList{"mostra", "chiudi"}));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, "Aggiornamento terminato correttamente.");
    EXPECT_EQ(boxes.last().title, "VELMARO");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(logLines(),
              QStringList{"PC07 - UpdateValoriConferme - Aggiornamento terminato correttamente."});
    EXPECT_FALSE(cursor.busy);

    EXPECT_EQ(sim.journal().commands(),
              (QStringList{"echo $$", "cobrun /usr/menu/TRB301.int VALCONF,01/01/2004", "echo $$",
                           "cobrun /usr/menu/TRB371.int VALCONF"}));
    EXPECT_EQ(valoreConferma(20001), "1500.00");
    EXPECT_EQ(valoreConferma(20002), "12.50");
    EXPECT_EQ(valoreConferma(20003), "7.00"); // confirmed before the start date
    EXPECT_EQ(valoriFatturato(2001), (QStringList{"1500.00", "200.00", "12.50", "0.00", "10.00", "1.00"}));
    EXPECT_EQ(valoriFatturato(2002), QStringList(6, "NULL"));
}

TEST_F(ValoriConfermeTest, ValueFields) {
    struct Case {
        const char* name;
        QString field;
        QString stored;
    };
    // A value is trimmed, its comma read as the decimal point, and anything after the number
    // dropped. Six characters is no length limit.
    const std::vector<Case> cases = {
        {"six characters", "001500", "1500.00"},
        {"blanks around", "  42  ", "42.00"},
        // Larger amounts and cents are kept whole rather than cut.
        {"longer amount", "1234567,89", "1234567.89"},
        {"cents beyond six characters", "12345,67", "12345.67"},
        {"something after the six characters", "150,00EUR", "150.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.scriptReply({"PREZZO CNF|20001|" + c.field});
        EXPECT_TRUE(aggiornaValoriConfermaLumoXL("010104"));
        EXPECT_EQ(valoreConferma(20001), c.stored);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ValoriConfermeTest, LabelIgnoresCaseAndBlanks) {
    // Blanks around the label and the id, any letter case, and a trailing "|" on a request line
    // are all accepted.
    sim.scriptReply({" prezzo cnf |20004|000300|", "Prezzo Cnf| 20001 |5"});
    EXPECT_TRUE(aggiornaValoriConfermaLumoXL("010104"));
    EXPECT_EQ(valoreConferma(20004), "300.00");
    EXPECT_EQ(valoreConferma(20001), "5.00");
}

TEST_F(ValoriConfermeTest, ReplyWithoutLinesChangesNothing) {
    // With nothing seeded, both runs return no lines; the refresh still reports success and writes
    // no row.
    UpdateValoriConferme("010104");
    EXPECT_EQ(boxes.texts(), QStringList{"Aggiornamento terminato correttamente."});
    EXPECT_EQ(valoreConferma(20001), "7.00");
    EXPECT_EQ(valoriFatturato(2001), QStringList(6, "NULL"));
}

TEST_F(ValoriConfermeTest, FailingRequestRefreshSkipsTheProjects) {
    seed({request("20001", "000100"), request("20002", "000200")}, {project("2001", kSixPairs)});
    // The FINE label is not PREZZO CNF, so reading stops there. 20001 stays written, 20003 after
    // it is never applied, the first box quotes the bad line, and TRB371 never runs.
    sim.scriptReply({"PREZZO CNF|20001|000100", "FINE|20002|000200", "PREZZO CNF|20003|000300"});
    UpdateValoriConferme("010104");
    ASSERT_EQ(boxes.texts(), (QStringList{"ERRORE COBOL TRB301.int: FINE|20002|000200",
                                          "Errori in fase di  aggiornamento."}));
    EXPECT_EQ(boxes.shown[0].title, "ERRORE");
    EXPECT_EQ(boxes.shown[1].title, "VELMARO");
    EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Critical);
    EXPECT_EQ(logLines(), QStringList{"PC07 - UpdateValoriConferme - Errori in fase di  aggiornamento."});
    EXPECT_FALSE(sim.journal().commands().contains("cobrun /usr/menu/TRB371.int VALCONF"));
    // Lines before the failure stay applied.
    EXPECT_EQ(valoreConferma(20001), "100.00");
    EXPECT_EQ(valoreConferma(20002), "7.00");
    EXPECT_EQ(valoreConferma(20003), "7.00");
    EXPECT_EQ(valoriFatturato(2001), QStringList(6, "NULL"));
}

TEST_F(ValoriConfermeTest, RequestLinesThatDoNotRead) {
    const QStringList lines = {
        "PREZZO CNF|20001",         // too few fields
        "PREZZO CNF|20001|100|200", // too many
        "PREZZO CNF||100",          // no request number: not request 0
        "PREZZO CNF|abc|100",       // nor this
        "PREZZO CNF|20001|",        // no value
        "PREZZO CNF|20001|abcdef",  // a value that is not a number
        "",                         // an empty line
    };
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        boxes.shown.clear();
        sim.scriptReply({line});
        EXPECT_FALSE(aggiornaValoriConfermaLumoXL("010104"));
        expectErrorBoxes({"ERRORE COBOL TRB301.int: " + line});
        EXPECT_FALSE(cursor.busy);
    }
    // None of the unreadable lines wrote any row.
    RecordSet rs = conn().query("SELECT COUNT(*) AS n FROM lumoxl WHERE valoreConferma <> 7");
    rs.moveFirst();
    EXPECT_EQ(rs.field("n").toInt(), 0);
}

TEST_F(ValoriConfermeTest, ProjectLinesThatDoNotRead) {
    const QString head = QStringLiteral("PREZZO CNF|2001|");
    const QStringList lines = {
        head + kSixPairs.mid(0, 11).join('|'),                              // incomplete sixth pair
        head + (kSixPairs + QStringList{"7", "7"}).join('|'),               // a seventh pair
        head + QStringList(kSixPairs).replaceInStrings("3", "x").join('|'), // a first member not a number
        "PREZZO CNF|x|" + kSixPairs.join('|'),
        "CNF|2001|" + kSixPairs.join('|'),
    };
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        boxes.shown.clear();
        sim.scriptReply({line});
        EXPECT_FALSE(aggiornaValoriFatturatoProgetti());
        expectErrorBoxes({"ERRORE COBOL TRB371.int: " + line});
    }
    EXPECT_EQ(valoriFatturato(2001), QStringList(6, "NULL"));

    // A final "|" after the last pair is no extra field.
    sim.scriptReply({head + kSixPairs.join('|') + "|"});
    EXPECT_TRUE(aggiornaValoriFatturatoProgetti());
    EXPECT_EQ(valoriFatturato(2001), (QStringList{"1500.00", "200.00", "12.50", "0.00", "10.00", "1.00"}));
}

// Each failure returns false with one ERRORE box naming the program or the socket, and leaves the
// cursor idle. takeServerDown holds for the later cases too, which is why the last case arranges
// nothing.
TEST_F(ValoriConfermeTest, ChannelFailures) {
    struct Case {
        const char* name;
        std::function<bool()> call;
        std::function<void()> arrange;
        QString message;
    };
    const std::vector<Case> cases = {
        {"request run fails", [] { return aggiornaValoriConfermaLumoXL("010104"); },
         [&] { sim.failNextRun(); }, "ERRORE COBOL TRB301.int"},
        {"project run fails", [] { return aggiornaValoriFatturatoProgetti(); }, [&] { sim.failNextRun(); },
         "ERRORE COBOL TRB371.int"},
        {"date not six digits", [] { return aggiornaValoriConfermaLumoXL("01-01-04"); }, [] {},
         "ERRORE COBOL TRB301.int"},
        {"no server (requests)", [] { return aggiornaValoriConfermaLumoXL("010104"); },
         [&] { takeServerDown(); }, "Errore Connessione SOCKET"},
        {"no server (projects)", [] { return aggiornaValoriFatturatoProgetti(); }, [] {},
         "Errore Connessione SOCKET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        c.arrange();
        EXPECT_FALSE(c.call());
        expectErrorBoxes({c.message});
        EXPECT_FALSE(cursor.busy);
    }
}

// The 17-digit value is too large for the column, so the database refuses that update. The refresh
// stops with one box, keeping 20001's earlier write and never reaching 20003.
TEST_F(ValoriConfermeTest, StatementTheDatabaseRefusesEndsTheRefresh) {
    // Too large for the column.
    sim.scriptReply({"PREZZO CNF|20001|000001", "PREZZO CNF|20002|99999999999999999", "PREZZO CNF|20003|3"});
    EXPECT_FALSE(aggiornaValoriConfermaLumoXL("010104"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().title, "ERRORE");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_EQ(valoreConferma(20001), "1.00");
    EXPECT_EQ(valoreConferma(20003), "7.00");
}

// The statements turn the comma into a point and insert ids and values as they are. An id or value
// that is not a plain number, or a project with fewer than six values, throws VelmaroError.
TEST_F(ValoriConfermeTest, StatementTexts) {
    EXPECT_EQ(sqlUpdateValoreConfermaLumoXL("20001", "12,5"),
              "UPDATE lumoxl SET valoreConferma=12.5 WHERE idLumoXL=20001");
    EXPECT_EQ(sqlUpdateValoriFatturatoProgetto("2001", {"1", "2,5", "3", "4", "5", "6"}),
              "UPDATE progetti SET valoreFatturato=1, valoreFatturatoCONS=2.5, valoreFatturatoODL=3, "
              "valoreFatturatoATC=4, valoreFatturatoMODL=5, valoreFatturatoALTR=6 WHERE idProgetto=2001");
    EXPECT_THROW(sqlUpdateValoreConfermaLumoXL("1 OR 1=1", "1"), VelmaroError);
    EXPECT_THROW(sqlUpdateValoreConfermaLumoXL("1", "1; DROP TABLE lumoxl"), VelmaroError);
    EXPECT_THROW(sqlUpdateValoriFatturatoProgetto("1", {"1", "2"}), VelmaroError);
}

// The switch must appear in upper case inside some argument: -valconf does not count, while
// /a-VALCONFb does. Without it nothing is asked, nothing is logged, and false is returned. With it
// the log line is written and the date is asked once; an empty answer ends there with true and no
// session.
TEST_F(ValoriConfermeTest, CommandLineEntry) {
    int asked = 0;
    auto askNothing = [&] {
        ++asked;
        return QString();
    };
    EXPECT_FALSE(eseguiAggiornaValoriConferme({}, askNothing));
    EXPECT_FALSE(eseguiAggiornaValoriConferme({"-valconf"}, askNothing));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(logLines().isEmpty());

    // The switch anywhere on the line; no date given: no refresh.
    EXPECT_TRUE(eseguiAggiornaValoriConferme({"x", "/a-VALCONFb"}, askNothing));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(logLines(), QStringList{"PC07 - AggiornaValoriConfermeFromExtern"});
    EXPECT_TRUE(sim.journal().sessions().isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());

    seed({request("20001", "000100")}, {});
    EXPECT_TRUE(eseguiAggiornaValoriConferme({"-VALCONF"}, [] { return QStringLiteral("010104"); }));
    EXPECT_EQ(boxes.texts(), QStringList{"Aggiornamento terminato correttamente."});
    EXPECT_EQ(valoreConferma(20001), "100.00");
}

} // namespace
