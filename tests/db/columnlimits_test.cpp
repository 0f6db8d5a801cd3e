/*
 * Tests the column-length helpers and the pre-save check against the live schema, and then against
 * the server itself. lunghezzaColonna and lunghezzaCampo look up lengths by table and column name.
 * verificaColonne walks a list of labelled values and returns the message for the first value its
 * column cannot hold. The third test shows that a value the check passes is one the database
 * stores, and that one character more is refused by the server too. The last test gives the shared
 * connection a short statement time-out and puts the old value back before the second connection
 * that holds the lock is closed.
 */
#include "common/error.h"
#include "db/columnlimits.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

using ColumnLimitsTest = DatabaseTest<>;

TEST_F(ColumnLimitsTest, LengthsComeFromTheSchema) {
    // Lookups ignore the case of table and column names, as the upper-case table and mixed-case
    // column on the next line show. A non-text column such as budget and a column that does not
    // exist both give nullopt.
    EXPECT_EQ(lunghezzaColonna(QStringLiteral("progetti"), QStringLiteral("priorita")), 20);
    EXPECT_EQ(lunghezzaColonna(QStringLiteral("PROGETTI"), QStringLiteral("Descrizione")), 512);
    EXPECT_GT(lunghezzaColonna(QStringLiteral("progetti"), QStringLiteral("note")).value_or(0), 1000000);
    EXPECT_EQ(lunghezzaColonna(QStringLiteral("progetti"), QStringLiteral("budget")), std::nullopt);
    EXPECT_EQ(lunghezzaColonna(QStringLiteral("progetti"), QStringLiteral("nessuna")), std::nullopt);
    EXPECT_EQ(lunghezzaCampo(QStringLiteral("progetti"), QStringLiteral("priorita")), 20);
    // For the very long note column lunghezzaCampo gives 32767 rather than the schema length. For
    // a column with no text length it returns the fallback passed in, here 15.
    EXPECT_EQ(lunghezzaCampo(QStringLiteral("progetti"), QStringLiteral("note")), 32767);
    EXPECT_EQ(lunghezzaCampo(QStringLiteral("progetti"), QStringLiteral("budget"), 15), 15);
}

TEST_F(ColumnLimitsTest, FirstTextItsColumnCannotHoldIsNamed) {
    struct Case {
        const char* name;
        QList<ValoreColonna> valori;
        std::optional<QString> message;
    };
    // Each helper builds a value for one known column, labelled with the name the message uses.
    const auto priorita = [](const QString& v) {
        return ValoreColonna{QStringLiteral("Priorità"), QStringLiteral("progetti"),
                             QStringLiteral("priorita"), v};
    };
    const auto referente = [](const QString& v) {
        return ValoreColonna{QStringLiteral("Referente"), QStringLiteral("progetti"),
                             QStringLiteral("referente"), v};
    };
    // Each case lists values in order, with the message expected or nullopt when all of them fit.
    // Priorità holds 20 characters and Referente 100, so 21 and 101 are the first lengths refused.
    const std::vector<Case> cases = {
        {"all fit", {priorita(QString(20, u'x')), referente(QStringLiteral("D'Angelo"))}, std::nullopt},
        // Accented letters are one character each, as the column counts them.
        {"accents at the limit", {priorita(QString(20, u'à'))}, std::nullopt},
        {"one too many",
         {priorita(QString(21, u'x'))},
         QStringLiteral("Il campo Priorità accetta al massimo 20 caratteri.")},
        {"first failure wins",
         {referente(QString(101, u'x')), priorita(QString(21, u'x'))},
         QStringLiteral("Il campo Referente accetta al massimo 100 caratteri.")},
        {"NUL refused",
         {referente(QStringLiteral("Rossi") + QChar(0) + QStringLiteral("x"))},
         QStringLiteral("Il campo Referente contiene un carattere non ammesso.")},
        {"unknown column is not limited",
         {{"X", "progetti", "nessuna", QString(100000, u'x')}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first value that does not fit is reported, whatever follows it in the list.
        EXPECT_EQ(verificaColonne(c.valori), c.message);
    }
}

TEST_F(ColumnLimitsTest, WhatTheCheckPassesTheDatabaseStores) {
    // 512 is the descrizione length in the schema, filled here with an accented letter that counts
    // as one character.
    const QString descrizione(512, u'è');
    ASSERT_EQ(verificaColonne({{QStringLiteral("Descrizione"), QStringLiteral("progetti"),
                                QStringLiteral("descrizione"), descrizione}}),
              std::nullopt);
    conn().execute(QStringLiteral("INSERT INTO progetti (idProgetto, descrizione) VALUES (?, ?)"),
                   {SqlValue::integer(1), SqlValue::text(descrizione)});
    RecordSet rs = conn().query(QStringLiteral("SELECT descrizione FROM progetti WHERE idProgetto = 1"));
    EXPECT_EQ(rs.field(QStringLiteral("descrizione")).toString(), descrizione);
    // The server rejects the 513-character value with a VelmaroError rather than cutting it short,
    // so the check and the column agree on the limit.
    EXPECT_THROW(
        conn().execute(QStringLiteral("INSERT INTO progetti (idProgetto, descrizione) VALUES (?, ?)"),
                       {SqlValue::integer(2), SqlValue::text(descrizione + u'x')}),
        VelmaroError);
}

// A row locked by another connection ends a statement with the server's
// lock-wait error once the statement time-out has passed, instead of waiting
// for the server's own default of a day.
TEST_F(ColumnLimitsTest, LockWaitsEndWithTheStatementTimeout) {
    conn().execute(QStringLiteral("INSERT INTO progetti (idProgetto, descrizione) VALUES (7, 'x')"));
    for (const char* how : {"row", "table"}) {
        SCOPED_TRACE(how);
        OdbcConnection other;
        other.open(TestDatabase::connectionString(databaseName()));
        // In the row case the lock is held by an open transaction. In the table case the whole
        // table is write-locked.
        if (QByteArray(how) == "row") {
            other.beginTransaction();
            other.execute(QStringLiteral("SELECT * FROM progetti WHERE idProgetto = 7 FOR UPDATE"));
        } else {
            other.execute(QStringLiteral("LOCK TABLES progetti WRITE"));
        }
        // The time-out is saved and put back after the try, so the next pass and later tests run
        // with the usual value.
        const int saved = conn().queryTimeout();
        conn().setQueryTimeout(2);
        try {
            conn().execute(QStringLiteral("UPDATE progetti SET descrizione = 'y' WHERE idProgetto = 7"));
            ADD_FAILURE() << "the update did not wait for the lock";
        } catch (const VelmaroError& e) {
            // Any of three server error numbers is accepted, and the stream shows which one came
            // back.
            EXPECT_TRUE(e.number() == 1205 || e.number() == 1969 || e.number() == 3024) << e.number();
        }
        conn().setQueryTimeout(saved);
        // Closing the second connection releases its lock before the next pass opens a new one.
        other.close();
    }
    // The value is still x, so neither of the two waiting updates was applied.
    RecordSet rs = conn().query(QStringLiteral("SELECT descrizione FROM progetti WHERE idProgetto = 7"));
    EXPECT_EQ(rs.field(QStringLiteral("descrizione")).toString(), QStringLiteral("x"));
}

} // namespace
