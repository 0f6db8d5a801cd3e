#include "common/error.h"
#include "db/lumo03queries.h"
#include "db/rigaattesa.h"
#include "support/fakes.h"
#include "support/testdatabase.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

class Lumo03QueriesDb : public DatabaseTest<> {
  protected:
    void SetUp() override {
        conn().execute("DELETE FROM flussolumo03");
        conn().execute("DELETE FROM lumo03");
    }

    void at(int y, int m, int d, int hh, int mm, int ss) {
        host.clock = QDateTime(QDate(y, m, d), QTime(hh, mm, ss));
    }

    // The history of an order, oldest first: "state|yyyy-mm-dd hh:mm:ss|operator".
    static QStringList history(int ordine) {
        RecordSet rs = conn().query(QStringLiteral("SELECT CONCAT_WS('|', stato, DATE_FORMAT(dataStato, "
                                                   "'%Y-%m-%d %H:%i:%s'), operatore, IFNULL(nota,'-')) "
                                                   "FROM flussolumo03 WHERE idLumo03=%1 ORDER BY id")
                                        .arg(ordine));
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.field(0).toString();
        return out;
    }

    static QString column(const QString& name, int ordine) {
        RecordSet rs =
            conn().query(QStringLiteral("SELECT %1 FROM lumo03 WHERE idLumo03=%2").arg(name).arg(ordine));
        if (rs.recordCount() != 1)
            return QStringLiteral("<no row>");
        rs.moveFirst();
        return rs.field(0).isNull() ? QStringLiteral("NULL") : rs.field(0).toString();
    }

    FakeHostInfo host;
};

TEST_F(Lumo03QueriesDb, TheHistoryIsDatedByTheState) {
    at(2008, 3, 10, 14, 5, 30);
    EXPECT_TRUE(registraFlussoLumo03("10001", {"10/03/2008", "", "1", "LB"}));
    // Neither the state nor the programmer changed: nothing.
    at(2008, 3, 11, 8, 0, 0);
    EXPECT_TRUE(registraFlussoLumo03("10001", {"10/03/2008", "", "1", "LB"}));
    // Only the programmer changed: the moment of the save.
    EXPECT_TRUE(registraFlussoLumo03("10001", {"10/03/2008", "", "1", "AV"}));
    at(2008, 3, 12, 9, 15, 0);
    EXPECT_TRUE(registraFlussoLumo03("10001", {"10/03/2008", "", "6", "AV"}));
    // The first closing carries the closing date typed, with the time of the save.
    at(2008, 3, 25, 9, 0, 0);
    EXPECT_TRUE(registraFlussoLumo03("10001", {"10/03/2008", "20/03/2008", "C", "AV"}));
    // Reopened and closed again: the moment of that save.
    at(2008, 4, 1, 10, 0, 0);
    EXPECT_TRUE(registraFlussoLumo03("10001", {"10/03/2008", "20/03/2008", "A", "AV"}));
    at(2008, 4, 2, 11, 30, 0);
    EXPECT_TRUE(registraFlussoLumo03("10001", {"10/03/2008", "28/03/2008", "C", "AV"}));
    // An annulment after a closing: the moment of the annulment.
    at(2008, 4, 3, 12, 0, 0);
    EXPECT_TRUE(registraFlussoLumo03("10001", {"", "28/03/2008", "X", "AV"}));
    EXPECT_EQ(history(10001), (QStringList{"1|2008-03-10 14:05:30|LB|-", "1|2008-03-11 08:00:00|AV|-",
                                           "6|2008-03-12 09:15:00|AV|-", "C|2008-03-20 09:00:00|AV|-",
                                           "A|2008-04-01 10:00:00|AV|-", "C|2008-04-02 11:30:00|AV|-",
                                           "X|2008-04-03 12:00:00|AV|-"}));
}

TEST_F(Lumo03QueriesDb, FirstRowsAndOtherOrders) {
    at(2026, 12, 14, 10, 30, 0);
    // Another order's history does not count.
    ASSERT_TRUE(registraFlussoLumo03("10002", {"01/12/2026", "", "2", "LB"}));
    // A first row in state 2 takes the opening date; an annulment with no
    // earlier closing takes the closing date.
    EXPECT_TRUE(registraFlussoLumo03("10003", {"05/12/2026", "", "2", "LB"}));
    EXPECT_TRUE(registraFlussoLumo03("10004", {"", "07/12/2026", "X", "LB"}));
    // A queue state is always now, and an empty date takes today rather
    // than a date the database cannot read.
    EXPECT_TRUE(registraFlussoLumo03("10005", {"05/12/2026", "", "6", "LB"}));
    EXPECT_TRUE(registraFlussoLumo03("10006", {"", "", "C", "LB"}));
    EXPECT_TRUE(registraFlussoLumo03("10007", {"", "", "1", ""}));
    EXPECT_EQ(history(10003), QStringList{"2|2026-12-05 10:30:00|LB|-"});
    EXPECT_EQ(history(10004), QStringList{"X|2026-12-07 10:30:00|LB|-"});
    EXPECT_EQ(history(10005), QStringList{"6|2026-12-14 10:30:00|LB|-"});
    EXPECT_EQ(history(10006), QStringList{"C|2026-12-14 10:30:00|LB|-"});
    EXPECT_EQ(history(10007), QStringList{"1|2026-12-14 10:30:00||-"});
}

TEST_F(Lumo03QueriesDb, TheHistoryTakesAnyTextAndThrowsItsFailures) {
    at(2026, 12, 14, 10, 30, 0);
    // State and operator reach the statement escaped.
    EXPECT_TRUE(registraFlussoLumo03("10001", {"", "", "6", "O'Neil\\"}));
    EXPECT_EQ(history(10001), QStringList{"6|2026-12-14 10:30:00|O'Neil\\|-"});
    // A newest row without operator cannot be compared: nothing is written.
    conn().execute(
        "INSERT INTO flussolumo03 (idLumo03, stato, dataStato, operatore) VALUES (10002, '1', NOW(), NULL)");
    EXPECT_FALSE(registraFlussoLumo03("10002", {"", "", "2", "LB"}));
    EXPECT_EQ(history(10002).size(), 1);
    // An order that is not a whole number runs no statement: its failure is
    // the caller's.
    EXPECT_THROW(registraFlussoLumo03("10003 OR 1=1", {"", "", "1", "LB"}), VelmaroError);
    EXPECT_THROW(registraFlussoLumo03("", {"", "", "1", "LB"}), VelmaroError);
    EXPECT_EQ(conn().query("SELECT * FROM flussolumo03").recordCount(), 2);
}

Lumo03Fields campiOrdine() {
    Lumo03Fields f;
    f.idProgetto = "2401";
    f.idLumo03 = "10010";
    f.dataApertura = "14/12/2026";
    f.richiedente = "NC";
    f.clienteRichiedente = "Dott. O'Neri \\ |";
    f.oreProgrammazionePreviste = "12.00";
    f.oreDaFatturare = "00.00";
    f.importo = "000000400.00";
    f.stato = "1";
    f.test = "NO";
    f.operatoreTest = "FAKE_NO";
    return f;
}

TEST_F(Lumo03QueriesDb, AnOrderIsWrittenWithItsTexts) {
    salvaLumo03(true, campiOrdine(), "Nota con l'apostrofo\nseconda riga", "");
    EXPECT_EQ(column("idProgetto", 10010), "2401");
    EXPECT_EQ(column("clienteRichiedente", 10010), "Dott. O'Neri \\ |");
    EXPECT_EQ(column("oreProgrammazionePreviste", 10010), "12.00");
    EXPECT_EQ(column("importo", 10010), "400.00");
    EXPECT_EQ(column("note", 10010), "Nota con l'apostrofo\nseconda riga");
    EXPECT_EQ(column("descrizione", 10010), "NULL");
    // A second save only updates; an empty note becomes Null.
    Lumo03Fields f = campiOrdine();
    f.stato = "2";
    salvaLumo03(false, f, "", "Descrizione");
    EXPECT_EQ(column("stato", 10010), "2");
    EXPECT_EQ(column("note", 10010), "NULL");
    EXPECT_EQ(column("descrizione", 10010), "Descrizione");
}

TEST_F(Lumo03QueriesDb, AFailedSaveLeavesTheDatabaseAsItWas) {
    // The referent does not fit its column: the UPDATE is refused after the
    // key row went in, and the key row goes too.
    Lumo03Fields f = campiOrdine();
    f.clienteRichiedente = QString(300, QLatin1Char('x'));
    EXPECT_THROW(salvaLumo03(true, f, "nota", "descrizione"), VelmaroError);
    EXPECT_EQ(column("idProgetto", 10010), "<no row>");
    EXPECT_FALSE(conn().inTransaction());
    // A value the builder refuses stops before anything is written.
    f = campiOrdine();
    f.dataApertura = "31/02/2026";
    EXPECT_THROW(salvaLumo03(true, f, "nota", "descrizione"), VelmaroError);
    EXPECT_EQ(column("idProgetto", 10010), "<no row>");
}

TEST_F(Lumo03QueriesDb, TheAnnulmentMarksTheOrderUnderItsProject) {
    salvaLumo03(true, campiOrdine(), "", "");
    EXPECT_EQ(annullaLumo03(10010, 2401, "15/12/2026"), QDate(2026, 12, 14));
    EXPECT_EQ(column("stato", 10010), "X");
    EXPECT_EQ(column("dataStato", 10010), "2026-12-15");
    // The same annulment again changes no value of the row: still done.
    EXPECT_EQ(annullaLumo03(10010, 2401, "15/12/2026"), QDate(2026, 12, 14));
    // Under another project nothing changes, and the annulment is not done:
    // its failure says where the order is, and no history row is left.
    salvaLumo03(false, campiOrdine(), "", "");
    const auto rifiutato = [](const std::function<void()>& annulla) {
        try {
            annulla();
        } catch (const VelmaroError& e) {
            return QString::number(e.number()) + QStringLiteral(" ") + e.description();
        }
        return QStringLiteral("<annullato>");
    };
    EXPECT_EQ(rifiutato([] { annullaLumo03(10010, 2402, "16/12/2026", QStringLiteral("LB")); }),
              QString::number(kErroreRigaAssente) +
                  QStringLiteral(" L'ordine 10010 è nel database sotto il progetto 2401."));
    EXPECT_EQ(column("stato", 10010), "1");
    EXPECT_EQ(history(10010), QStringList{});
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_THROW(annullaLumo03(10010, 2401, "16/12"), VelmaroError);
    EXPECT_EQ(column("stato", 10010), "1");
}

// The annulment is the order's deletion: an order the database holds nowhere
// (another program removed its row) is done there, with no history row and
// no opening date; the other orders keep their rows and history.
TEST_F(Lumo03QueriesDb, AnAnnulmentOfAnOrderNowhereInTheDatabaseIsDone) {
    at(2026, 12, 14, 10, 30, 0);
    salvaLumo03(true, campiOrdine(), "", "");
    ASSERT_TRUE(registraFlussoLumo03("10010", {"14/12/2026", "", "1", "NC"}));
    const auto righe = [] {
        RecordSet rs =
            conn().query("SELECT CONCAT_WS('|', idLumo03, idProgetto, stato, IFNULL(dataStato,'-')) "
                         "FROM lumo03 ORDER BY idLumo03");
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.field(0).toString();
        return out;
    };
    const QStringList prima = righe();
    std::optional<QDate> apertura = QDate(2000, 1, 1);
    EXPECT_NO_THROW(apertura = annullaLumo03(10011, 2401, "16/12/2026", QStringLiteral("LB")));
    EXPECT_EQ(apertura, std::nullopt);
    EXPECT_EQ(history(10011), QStringList{});
    EXPECT_EQ(righe(), prima);
    EXPECT_EQ(history(10010), QStringList{"1|2026-12-14 10:30:00|NC|-"});
    EXPECT_FALSE(conn().inTransaction());
}

// The history row of an annulment names the order's programmer as stored,
// whatever operator the caller holds: the annulment changes no programmer.
// An order stored without one takes the caller's.
TEST_F(Lumo03QueriesDb, TheAnnulmentsHistoryNamesTheStoredProgrammer) {
    at(2026, 12, 15, 9, 0, 0);
    Lumo03Fields f = campiOrdine();
    f.programmatore = "LB";
    salvaLumo03(true, f, "", "");
    f.idLumo03 = "10011";
    f.programmatore.clear();
    salvaLumo03(true, f, "", "");
    EXPECT_EQ(annullaLumo03(10010, 2401, "15/12/2026", QStringLiteral("AV")), QDate(2026, 12, 14));
    EXPECT_EQ(annullaLumo03(10011, 2401, "15/12/2026", QStringLiteral("AV")), QDate(2026, 12, 14));
    EXPECT_EQ(history(10010), QStringList{"X|2026-12-15 09:00:00|LB|-"});
    EXPECT_EQ(history(10011), QStringList{"X|2026-12-15 09:00:00|AV|-"});
    EXPECT_EQ(column("programmatore", 10010), "LB");
    EXPECT_EQ(column("programmatore", 10011), "NULL");
}

} // namespace
