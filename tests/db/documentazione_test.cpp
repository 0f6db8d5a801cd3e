/*
 * Tests saving and reading the documentation text of a work order in documentazionelumo03. SetUp
 * empties the table before each test, so rows and stored see only that test's writes.
 * salvaDocumentazioneLumo03 reports every failure through a message box, which box records.
 * getDocumentazioneLumo03 returns empty text for refused ids and missing rows, and passes
 * connection errors on as exceptions.
 */
#include "common/error.h"
#include "db/documentazione.h"
#include "db/dtvelmaroenv.h"
#include "support/fakes.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

class DocumentazioneDb : public DatabaseTest<> {
  protected:
    void SetUp() override { conn().execute("DELETE FROM documentazionelumo03"); }

    static int rows() { return conn().query("SELECT * FROM documentazionelumo03").recordCount(); }
    // Returns "<no row>" unless exactly one row matches the project and the order. When isNull is
    // given, it tells whether the stored value is NULL.
    static QString stored(int progetto, int ordine, bool* isNull = nullptr) {
        RecordSet rs = conn().query(QStringLiteral("SELECT documentazione FROM documentazionelumo03 WHERE "
                                                   "idprogetto=%1 AND idlumo03=%2")
                                        .arg(progetto)
                                        .arg(ordine));
        if (rs.recordCount() != 1)
            return "<no row>";
        if (isNull)
            *isNull = rs.field("documentazione").isNull();
        return rs.field("documentazione").toString();
    }

    // Messages shown during a test are collected in box.shown, so tests can check both their
    // number and their content.
    RecordingMessageBox box;
};

TEST_F(DocumentazioneDb, FirstSaveInsertsThenUpdates) {
    // The text mixes an apostrophe, backslashes, backticks, double quotes and a trailing
    // backslash, and each of them must be stored exactly. The copy shows that the caller's string
    // is left untouched.
    const QString testo = "L'ordine\nriga due con C:\\cartella\\ e ``\"x\"`` \\";
    const QString copy = testo;
    salvaDocumentazioneLumo03("5", "11", testo);
    EXPECT_EQ(testo, copy);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(5, 11), testo);
    // A second save for the same project and order updates the single row instead of adding
    // another.
    salvaDocumentazioneLumo03("5", "11", "seconda");
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(5, 11), "seconda");
    EXPECT_TRUE(box.shown.isEmpty());
}

TEST_F(DocumentazioneDb, BlankTextChangesNothing) {
    // Blanks alone insert nothing, and later on they do not overwrite stored text either.
    salvaDocumentazioneLumo03("5", "11", "   ");
    EXPECT_EQ(rows(), 0);
    salvaDocumentazioneLumo03("5", "11", "testo");
    salvaDocumentazioneLumo03("5", "11", "  ");
    salvaDocumentazioneLumo03("5", "11", "");
    EXPECT_EQ(stored(5, 11), "testo");
    // Only blanks are nothing: empty lines are a text and are stored.
    salvaDocumentazioneLumo03("5", "11", "\n\t\n");
    EXPECT_EQ(stored(5, 11), "\n\t\n");
}

TEST_F(DocumentazioneDb, ReadingTurnsLfIntoCrLf) {
    // The C++ literal '\\n' reaches the server as \n, which the server stores as an LF.
    conn().execute(
        "INSERT INTO documentazionelumo03 VALUES (5,11,'uno\\ndue'),(5,12,'a\\r\\nb'),(5,13,NULL)");
    EXPECT_EQ(getDocumentazioneLumo03("5", "11"), "uno\r\ndue");
    // A CR already before an LF is kept and another CR is added, so CR LF becomes CR CR LF.
    EXPECT_EQ(getDocumentazioneLumo03("5", "12"), "a\r\r\nb");
    EXPECT_EQ(getDocumentazioneLumo03("5", "13"), "");
    // A NULL value and a missing row both read as empty text.
    EXPECT_EQ(getDocumentazioneLumo03("5", "99"), "");
    // A non-numeric id also reads as empty text, and no message is shown.
    EXPECT_EQ(getDocumentazioneLumo03("5", "11 OR 1=1"), "");
    EXPECT_TRUE(box.shown.isEmpty());
}

TEST_F(DocumentazioneDb, RefusedIdsAndFailuresShowTheMessage) {
    // A non-numeric order id is refused before any write, and the message quotes the id as it was
    // given.
    salvaDocumentazioneLumo03("5", "11 OR 1=1", "testo");
    ASSERT_EQ(box.shown.size(), 1);
    EXPECT_EQ(box.last().text, "Errore nell'aggiornamento della documentazione dell'Ordine 11 OR 1=1");
    EXPECT_EQ(box.last().title, "ERRORE");
    EXPECT_EQ(box.last().icon, MsgIcon::Information);
    EXPECT_EQ(rows(), 0);

    // A database failure (the order number does not fit the column) takes the same way out.
    salvaDocumentazioneLumo03("5", "99999999999", "testo");
    ASSERT_EQ(box.shown.size(), 2);
    EXPECT_EQ(box.last().text, "Errore nell'aggiornamento della documentazione dell'Ordine 99999999999");
    EXPECT_EQ(rows(), 0);
}

// The text goes into the order's save: a read that fails is passed on,
// never taken for an order without documentation.
TEST_F(DocumentazioneDb, ReadingWithoutConnectionIsPassedOn) {
    conn().execute("INSERT INTO documentazionelumo03 VALUES (5,11,'uno')");
    // With the shared connection closed, reading throws, while saving shows its message instead of
    // throwing.
    conn().close();
    EXPECT_THROW(getDocumentazioneLumo03("5", "11"), VelmaroError);
    EXPECT_TRUE(box.shown.isEmpty());
    salvaDocumentazioneLumo03("5", "11", "due");
    ASSERT_EQ(box.shown.size(), 1);
    EXPECT_EQ(box.last().text, "Errore nell'aggiornamento della documentazione dell'Ordine 11");
    TestDatabase::connect(databaseName());
    // The old text is still there, so the failed save wrote nothing.
    EXPECT_EQ(getDocumentazioneLumo03("5", "11"), "uno");
}

} // namespace
