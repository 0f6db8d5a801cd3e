/*
 * Tests leggiValoreConferma, which asks TRB371.int VALR210 for a confirmation's value with its
 * four parts joined by colons. A value seeded for R210 is used when present; otherwise the
 * header's lines are summed. Replies are read in the workstation's decimal format, and failures
 * surface through the Letto's errore code, with or without a message box. Parts with anything but
 * letters and digits never reach the server.
 */
#include "support/exchangetest.h"
#include "support/lettura.h"

#include "backoffice/valoreconferma.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// One confirmation line in the simulator's state; only numero, riga, quantita and prezzo vary,
// with series A and year 24 fixed.
QJsonObject riga(const char* numero, const char* riga, const char* quantita, const char* prezzo) {
    return QJsonObject{{"serie", "A"},         {"anno", "24"},     {"numero", numero},  {"dettaglio", "1"},
                       {"riga", riga},         {"data", "d"},      {"articolo", "ART"}, {"descrizione", "x"},
                       {"quantita", quantita}, {"prezzo", prezzo}, {"tipologia", "S"},  {"saldo", "0"}};
}

class ValoreConfermaTest : public ExchangeTest {};

// The value of A-24-123-1, or the read's failure.
Letto<double> valoreA24() {
    return letto([] { return leggiValoreConferma("A", "24", "123", "1"); });
}

TEST_F(ValoreConfermaTest, SeededValueElseTheSumOfTheHeaderLines) {
    sim.setState(QJsonObject{{"conferme", QJsonObject{{"123", QJsonArray{riga("123", "1", "10", "150,50"),
                                                                         riga("123", "2", "2", "1.000"),
                                                                         riga("124", "1", "1", "99")}}}},
                             {"valoriR210", QJsonObject{{"B-23-87-1", "3500,00"}}}});
    EXPECT_DOUBLE_EQ(leggiValoreConferma("A", "24", "123", "1"), 3505.0);
    // Padded parts still reach the same header.
    EXPECT_DOUBLE_EQ(leggiValoreConferma("A", "24", "00123", "00001"), 3505.0);
    EXPECT_DOUBLE_EQ(leggiValoreConferma("B", "23", "87", "1"), 3500.0);
    // An unknown confirmation gives 0 and shows no box.
    EXPECT_DOUBLE_EQ(leggiValoreConferma("Z", "24", "1", "1"), 0.0);
    // The parts are sent exactly as given, leading zeros included.
    EXPECT_EQ(runs(), (QStringList{"TRB371.int VALR210,A:24:123:1", "TRB371.int VALR210,A:24:00123:00001",
                                   "TRB371.int VALR210,B:23:87:1", "TRB371.int VALR210,Z:24:1:1"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(ValoreConfermaTest, AnUnlinkedProjectStillAsks) {
    // Empty parts are still sent, as VALR210,:::, and the empty answer gives 0.
    EXPECT_DOUBLE_EQ(leggiValoreConferma("", "", "", ""), 0.0);
    EXPECT_EQ(runs(), QStringList{"TRB371.int VALR210,:::"});
}

// A value is read only when the first line starts with exactly the @VALORE CONFERMA prefix and its
// separator matches host.decimal; later lines are ignored. Any other reply, including none, sets
// kErroreRispostaIlleggibile, makes oppure() return 0, and shows no box.
TEST_F(ValoreConfermaTest, RepliesReadInTheWorkstationFormat) {
    struct Case {
        const char* name;
        QStringList reply;
        QString decimal;
        double expected;
        long errore = 0; // the read's failure, 0 for none
    };
    const long illeggibile = kErroreRispostaIlleggibile;
    const std::vector<Case> cases{
        {"comma", {"@VALORE CONFERMA 1000"}, ",", 1000},
        {"decimals", {"@VALORE CONFERMA 999,99", "ignorata"}, ",", 999.99},
        {"point workstation", {"@VALORE CONFERMA 999.99"}, ".", 999.99},
        // No value: never 0.
        {"comma on a point workstation", {"@VALORE CONFERMA 999,99"}, ".", 0, illeggibile},
        {"not a number", {"@VALORE CONFERMA mille"}, ",", 0, illeggibile},
        {"another prefix", {"@VALORE CONFERMAX 1000"}, ",", 0, illeggibile},
        {"an error line", {"ERRORE CONFERMA 000000123"}, ",", 0, illeggibile},
        {"no line", {}, ",", 0, illeggibile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.decimal = c.decimal;
        sim.scriptReply(c.reply);
        const Letto<double> l = valoreA24();
        EXPECT_DOUBLE_EQ(l.oppure(), c.expected);
        EXPECT_EQ(l.errore, c.errore);
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// A failed or stalled run has already shown Errore Cobol, so errore is kErroreGiaSegnalato. An
// unreachable server shows nothing and reports kErroreGestionaleIrraggiungibile.
TEST_F(ValoreConfermaTest, FailuresThrowTheReadsFailure) {
    sim.failNextRun();
    Letto<double> l = valoreA24();
    EXPECT_DOUBLE_EQ(l.oppure(), 0.0);
    EXPECT_EQ(l.errore, kErroreGiaSegnalato);
    expectErrorBoxes({"Errore Cobol"});
    boxes.shown.clear();

    sim.stallNextRun();
    l = valoreA24();
    EXPECT_DOUBLE_EQ(l.oppure(), 0.0);
    EXPECT_EQ(l.errore, kErroreGiaSegnalato);
    expectErrorBoxes({"Errore Cobol"});
    boxes.shown.clear();

    takeServerDown();
    l = valoreA24();
    EXPECT_DOUBLE_EQ(l.oppure(), 0.0);
    EXPECT_EQ(l.errore, kErroreGestionaleIrraggiungibile);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// A semicolon, a space, shell syntax or a minus sign in any part gives 0 before anything is sent:
// the simulator journals no command, and no box is shown.
TEST_F(ValoreConfermaTest, PartsOtherThanLettersAndDigitsAreNeverSent) {
    for (const QStringList& parts :
         {QStringList{"A;id", "24", "1", "1"}, QStringList{"A", "2 4", "1", "1"},
          QStringList{"A", "24", "1$(x)", "1"}, QStringList{"A", "24", "1", "-1"}}) {
        SCOPED_TRACE(parts.join('|').toStdString());
        EXPECT_DOUBLE_EQ(leggiValoreConferma(parts[0], parts[1], parts[2], parts[3]), 0.0);
    }
    EXPECT_TRUE(sim.journal().commands().isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace
