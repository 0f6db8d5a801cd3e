// The dataset statement of the offer print, run on the demo data.
#include "db/offertequeries.h"
#include "support/testdatabase.h"

namespace {

class OfferteQueriesTest : public DatabaseTest<true> {
  protected:
    // The base set-up runs first, so these three orders go into the database it has prepared, and
    // they stay there for every test of the suite.
    static void SetUpTestSuite() {
        DatabaseTest<true>::SetUpTestSuite();
        // 20001 has no programmer, 20002 a requester who is not a user,
        // 20003 a programmer who left.
        conn().execute(QStringLiteral(
            "INSERT INTO lumo03 (idProgetto, idLumo03, descrizione, richiedente, destinazione, stato, "
            "programmatore, importo) VALUES (2404, 20001, 'Senza programmatore', 'FE', 'C', 'B', NULL, 10), "
            "(2404, 20002, 'Da esterno', 'ZZ', 'C', 'B', 'SB', 20), "
            "(2404, 20003, 'Programmatore uscito', 'FE', 'F', 'B', 'XX', 30)"));
    }
};

TEST_F(OfferteQueriesTest, TheNumbersGoIntoTheInListAsShown) {
    const auto sql = sqlStampaOfferte({QStringLiteral("00012"), QStringLiteral("00345")});
    ASSERT_TRUE(sql);
    // The numbers go into the IN list exactly as given, leading zeros kept and joined by a bare
    // comma, so "00012" is not rewritten as 12.
    EXPECT_TRUE(sql->contains(QStringLiteral(" WHERE (LUMO03.idLUMO03 IN (00012,00345)) GROUP BY ")));
    EXPECT_TRUE(sql->startsWith(QStringLiteral("SELECT LUMO03.idLUMO03, LUMO03.dataApertura, ")));
    EXPECT_TRUE(sql->endsWith(QStringLiteral("LUMO03.oreDaFatturare, LUMO03.importo ; ")));
}

TEST_F(OfferteQueriesTest, OnlyDigitsGoIntoTheStatement) {
    // Every list here must be refused as a whole. The lists are an empty one, one where a single
    // entry of two is not digits, a leading blank, a minus sign and a null string.
    for (const QStringList& numeri :
         {QStringList{}, QStringList{QStringLiteral("12"), QStringLiteral("1) OR (1=1")},
          QStringList{QStringLiteral(" 12")}, QStringList{QStringLiteral("-12")}, QStringList{QString()}})
        EXPECT_FALSE(sqlStampaOfferte(numeri)) << numeri.join(u'|').toStdString();
}

TEST_F(OfferteQueriesTest, EveryChosenOrderIsPrintedEvenWithoutProgrammerOrKnownRequester) {
    // Order 10004 comes from the demo data; the other three are the rows the suite's set-up adds.
    const auto query = queryStampaOfferte(
        {QStringLiteral("10004"), QStringLiteral("20001"), QStringLiteral("20002"), QStringLiteral("20003")});
    ASSERT_TRUE(query);
    RecordSet rs = runReportQuery(*query);
    QStringList rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList values;
        // A null field is written as "NULL", so a missing programmer or an unmatched name stays
        // visible in the joined row text.
        for (const char* column : {"idLUMO03", "richiedente", "operatore", "RagioneSociale", "importo"})
            values << (rs.field(QString::fromLatin1(column)).isNull()
                           ? QStringLiteral("NULL")
                           : rs.field(QString::fromLatin1(column)).toString());
        // The later of the two "utente" columns: the programmer's name.
        values << (rs.field(13).isNull() ? QStringLiteral("NULL") : rs.field(13).toString());
        rows << values.join(u'|');
    }
    // Sorted, so the comparison does not depend on the order in which the statement returns its
    // rows.
    rows.sort();
    // In 20003 the programmer XX matches no user, so both the operator and the name come out NULL,
    // yet the order is still printed. In 20002 the requester ZZ is no user, yet the row keeps its
    // programmer, SB.
    EXPECT_EQ(rows, (QStringList{"10004|SB|SB|Velmaro Servizi Informatici S.r.l.|330.00|Sara Bruno",
                                 "20001|FE|NULL|Velmaro Servizi Informatici S.r.l.|10.00|NULL",
                                 "20002|ZZ|SB|Velmaro Servizi Informatici S.r.l.|20.00|Sara Bruno",
                                 "20003|FE|NULL|Velmaro Servizi Informatici S.r.l.|30.00|NULL"}));
    // Confirms that position 13 really is a column named utente, so the positional read above took
    // the intended one of the two.
    EXPECT_EQ(rs.fieldNames().at(13).toLower(), QStringLiteral("utente"));
}

} // namespace
