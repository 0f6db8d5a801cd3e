// The catalogue of named commands and what each does to a row.
#include "common/error.h"
#include "db/dtvelmaroenv.h"
#include "db/recordqueries.h"
#include "db/sqlquote.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

// Every test shares this one environment; command() hands out references into its catalogue, so
// parameter values set in one test stay on that command.
DtVelmaroEnv& env() {
    return DtVelmaroEnv::instance();
}

// The catalogue is 1-based: item(i + 1) is names[i]. Each command's '?' count must match its
// parameter count, only the two reading commands return rows, and each has a 30 second time-out.
TEST(NamedCommandCatalogue, NineteenCommandsInStoredOrder) {
    const QStringList names{
        "UPDATENOTEPROGETTO",       "UPDATEDESCRPROGETTO",        "UPDATENOTEATTIVITA",
        "UPDATEDESCRATTIVITA",      "UPDATEDESCRLUMOXL",          "UPDATEDESCRPRODOTTOLUMOXL",
        "UPDATENOTELUMOXL",         "UPDATENOTEMANDATO",          "UPDATEDESCRMANDATO",
        "GETSUMSMANDATI",           "UPDATEDESCRMANDATOATTIVITA", "UPDATENOTEMANDATOATTIVITA",
        "RPTPROGETTOATTIVITA",      "UPDATENOTELUMO03",           "UPDATEDESCRLUMO03",
        "UPDATEDESCRMANDATOLUMO03", "UPDATENOTEMANDATOLUMO03",    "UPDATEDESCRMODULO",
        "FINDATTIVITABYPRGANDDESCR"};
    // Asserting the count first stops the loop before item() is asked for a position past the end.
    ASSERT_EQ(env().Commands.count(), 19);
    for (int i = 0; i < names.size(); ++i) {
        const NamedCommand& cmd = *env().Commands.item(i + 1);
        EXPECT_EQ(cmd.name(), names[i]);
        // The command name is streamed with the failure, so a mismatch shows which SQL text has a
        // placeholder too many or too few.
        EXPECT_EQ(cmd.sql().count(QLatin1Char('?')), cmd.parameterCount()) << cmd.name().toStdString();
        EXPECT_EQ(cmd.returnsRows(),
                  cmd.name() == "GETSUMSMANDATI" || cmd.name() == "FINDATTIVITABYPRGANDDESCR");
        EXPECT_EQ(cmd.timeout(), 30);
    }
    // The lower-case lookup succeeds, so command() matches names without regard to case. The
    // report insert takes 25 values, as many as ReportRowCommandInsertsItsColumns passes.
    EXPECT_EQ(env().command("rptprogettoattivita").parameterCount(), 25);
    const NamedCommand& op = env().command("UPDATEDESCRMANDATOATTIVITA");
    // Parameter 0 is the text being written (width 257) and parameter 1 the operator key (width
    // 4); the update test below passes the text first and the keys after it.
    EXPECT_EQ(op.parameters()[1].name, "IDOPERATORE");
    EXPECT_EQ(op.parameters()[1].width, 4);
    EXPECT_EQ(op.parameters()[0].width, 257);
    // parameterIndex is 0-based and also matches the name without regard to case: "descrizione" is
    // the second parameter.
    EXPECT_EQ(env().command("FINDATTIVITABYPRGANDDESCR").parameterIndex("descrizione"), 1);
}

TEST(NamedCommandCatalogue, UnknownNamesAndBadValuesAreRefused) {
    try {
        // An unknown name throws kErrCommandNotFound instead of giving back a command.
        env().command("UPDATENOTEINESISTENTE");
        FAIL() << "no error";
    } catch (const VelmaroError& e) {
        EXPECT_EQ(e.number(), DtVelmaroEnv::kErrCommandNotFound);
    }
    NamedCommand& cmd = env().command("UPDATENOTEATTIVITA");
    // UPDATENOTEATTIVITA has three parameters, the note and two keys, so index 3 is one past the
    // end and throws just as an unknown name does.
    EXPECT_THROW(cmd.setParameter("NONESISTE", "1"), VelmaroError);
    EXPECT_THROW(cmd.setParameter(3, "1"), VelmaroError);
    // An empty id is no number either: bound as Null it would update nothing.
    for (const char* bad : {"1 OR 1=1", "12abc", "1.5", "", "  "}) {
        try {
            cmd.setParameter(1, QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const VelmaroError& e) {
            EXPECT_EQ(e.number(), kErrTypeMismatch) << bad;
        }
    }
    // Eleven digits is past the 32-bit int range, so this throws, though the test does not pin the
    // error number.
    EXPECT_THROW(cmd.setParameter(1, "99999999999"), VelmaroError);
    // A digit string and a plain int both end up stored as a number that toInt reads back.
    cmd.setParameter(1, "42");
    EXPECT_EQ(cmd.parameters()[1].value.toInt(), 42);
    cmd.setParameter(1, 7);
    EXPECT_EQ(cmd.parameters()[1].value.toInt(), 7);
}

// nullTextStatement builds the literal statement used for an empty text, with the keys written
// into the WHERE as literals in parameter order.
TEST(EmptyTextRule, NullStatements) {
    EXPECT_EQ(env().nullTextStatement("UPDATENOTEATTIVITA", {"12", "3"}),
              "UPDATE attivita SET note = Null WHERE idProgetto=12 AND idAttivita=3");
    // A year of "0" stays anno=0; only an empty year becomes "anno is NULL", as the next case
    // shows.
    EXPECT_EQ(env().nullTextStatement("UPDATENOTEMANDATOATTIVITA", {"CON", "0", "5"}),
              "UPDATE mandato_attivita SET note = Null WHERE operatore='CON' AND anno=0 AND mandato=5");
    EXPECT_EQ(env().nullTextStatement("UPDATENOTEMANDATOATTIVITA", {"CON", "", "5"}),
              "UPDATE mandato_attivita SET note = Null WHERE operatore='CON' AND anno is NULL AND mandato=5");
    // A text key is quoted with a backslash before the apostrophe: D'A becomes 'D\'A'.
    EXPECT_EQ(env().nullTextStatement("UPDATEDESCRMODULO", {"1", "D'A"}),
              "UPDATE moduli SET descrizione = Null WHERE idProgetto=1 AND Modulo='D\\'A'");
    // Integer keys give the same literals as digit strings.
    EXPECT_EQ(env().nullTextStatement("UPDATENOTELUMO03", {1, 2}),
              "UPDATE lumo03 SET note = Null WHERE idProgetto=1 AND idLUMO03=2");
    // A key that is not a number throws instead of landing in the WHERE.
    EXPECT_THROW(env().nullTextStatement("UPDATENOTEATTIVITA", {"1 OR 1=1", "3"}), VelmaroError);
    // Only the year may be missing; an empty id is refused, not turned into "is NULL".
    for (const QVariantList& keys : {QVariantList{"", "3"}, QVariantList{"12", ""}}) {
        try {
            env().nullTextStatement("UPDATENOTEATTIVITA", keys);
            ADD_FAILURE() << keys[0].toString().toStdString() << "/" << keys[1].toString().toStdString();
        } catch (const VelmaroError& e) {
            EXPECT_EQ(e.number(), kErrTypeMismatch);
        }
    }
    // The third key, the mandato, may not be empty either.
    EXPECT_THROW(env().nullTextStatement("UPDATENOTEMANDATOATTIVITA", {"CON", "0", ""}), VelmaroError);
    // A command that returns rows has no Null form, and too few keys is refused as well.
    EXPECT_THROW(env().nullTextStatement("GETSUMSMANDATI", {"1"}), VelmaroError);
    EXPECT_THROW(env().nullTextStatement("UPDATENOTEATTIVITA", {"1"}), VelmaroError);
}

class NamedCommandsDb : public DatabaseTest<> {};

// One row of the table-driven update test: the keys follow the text as the command's parameters,
// and inserts rebuilds the table before the case runs.
struct UpdateCase {
    const char* command;
    const char* table;
    const char* column;
    QVariantList keys;
    const char* mine;  // WHERE of the row the keys address
    const char* other; // WHERE of a row that must not change
    QStringList inserts;
};

// Reads one column of exactly one row through LumoConn; no match or several matches throw, so a
// WHERE that hits more than one row fails the case. Table, column and where are pasted in as they
// are, so callers pass ready SQL such as operatore='O''K'.
QString readText(const QString& table, const QString& column, const QString& where, bool* isNull) {
    RecordSet rs = DtVelmaroEnv::instance().LumoConn.query("SELECT " + column + " AS v FROM " + table +
                                                           " WHERE " + where);
    if (rs.recordCount() != 1)
        throw VelmaroError(-1, "row not found: " + table + " " + where);
    *isNull = rs.field("v").isNull();
    return rs.field("v").toString();
}

// For each update command: write a tricky text, check it lands only in the addressed row, then
// clear it to Null and write it again through updateLongText.
TEST_F(NamedCommandsDb, EveryUpdateWritesTheTextItselfToItsRowOnly) {
    const QStringList progetti{"INSERT INTO progetti (idProgetto) VALUES (1),(2)"};
    const QStringList attivita{"INSERT INTO attivita (idProgetto, idAttivita) VALUES (1,1),(1,2)"};
    const QStringList lumoxl{"INSERT INTO lumoxl (idProgetto, idLumoXL) VALUES (1,1),(1,2)"};
    const QStringList mandatiXl{
        "INSERT INTO mandato_lumoxl (Serie, idLumoXL, progressivo) VALUES ('X',1,1),('X',1,2)"};
    const QStringList mandatiAtt{"INSERT INTO mandato_attivita (operatore, anno, mandato) VALUES "
                                 "('O''K',0,1),('OK',0,1),('O''K',1,1)"};
    const QStringList lumo03{"INSERT INTO lumo03 (idProgetto, idLumo03) VALUES (1,1),(1,2)"};
    const QStringList mandati03{
        "INSERT INTO mandato_lumo03 (operatore, anno, mandato) VALUES ('O''K',0,1),('OK',0,1),('O''K',0,2)"};
    const QStringList moduli{"INSERT INTO moduli (idProgetto, modulo) VALUES (1,'MOD''1'),(1,'MOD1')"};
    const QVariantList one{"1"};
    const QVariantList oneOne{"1", "1"};
    // The operator has an apostrophe, the year is "0" and the mandato "1"; both mandato tables use
    // these keys.
    const QVariantList opKeys{"O'K", "0", "1"};
    const UpdateCase cases[] = {
        {"UPDATENOTEPROGETTO", "progetti", "note", one, "idProgetto=1", "idProgetto=2", progetti},
        {"UPDATEDESCRPROGETTO", "progetti", "descrizione", one, "idProgetto=1", "idProgetto=2", progetti},
        {"UPDATENOTEATTIVITA", "attivita", "note", oneOne, "idAttivita=1", "idAttivita=2", attivita},
        {"UPDATEDESCRATTIVITA", "attivita", "descrizione", oneOne, "idAttivita=1", "idAttivita=2", attivita},
        {"UPDATEDESCRLUMOXL", "lumoxl", "descrizione", oneOne, "idLumoXL=1", "idLumoXL=2", lumoxl},
        {"UPDATEDESCRPRODOTTOLUMOXL", "lumoxl", "descrizioneProdotto", oneOne, "idLumoXL=1", "idLumoXL=2",
         lumoxl},
        {"UPDATENOTELUMOXL", "lumoxl", "note", oneOne, "idLumoXL=1", "idLumoXL=2", lumoxl},
        {"UPDATENOTEMANDATO", "mandato_lumoxl", "note", oneOne, "progressivo=1", "progressivo=2", mandatiXl},
        {"UPDATEDESCRMANDATO", "mandato_lumoxl", "descrizione", oneOne, "progressivo=1", "progressivo=2",
         mandatiXl},
        {"UPDATEDESCRMANDATOATTIVITA", "mandato_attivita", "descrizione", opKeys,
         "operatore='O''K' AND anno=0 AND mandato=1", "operatore='OK'", mandatiAtt},
        {"UPDATENOTEMANDATOATTIVITA", "mandato_attivita", "note", opKeys,
         "operatore='O''K' AND anno=0 AND mandato=1", "operatore='O''K' AND anno=1", mandatiAtt},
        {"UPDATENOTELUMO03", "lumo03", "note", oneOne, "idLumo03=1", "idLumo03=2", lumo03},
        {"UPDATEDESCRLUMO03", "lumo03", "descrizione", oneOne, "idLumo03=1", "idLumo03=2", lumo03},
        {"UPDATEDESCRMANDATOLUMO03", "mandato_lumo03", "descrizione", opKeys,
         "operatore='O''K' AND mandato=1", "operatore='OK'", mandati03},
        {"UPDATENOTEMANDATOLUMO03", "mandato_lumo03", "note", opKeys, "operatore='O''K' AND mandato=1",
         "operatore='O''K' AND mandato=2", mandati03},
        {"UPDATEDESCRMODULO",
         "moduli",
         "descrizione",
         {"1", "MOD'1"},
         "modulo='MOD''1'",
         "modulo='MOD1'",
         moduli},
    };
    // A note typed with an apostrophe, a folder path, two lines and the other
    // characters the quoting deals with.
    const QString note = "D'Angelo: C:\\Programmi\\ `x` \"q\"\r\nseconda riga\tfine \\";
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.command);
        // Several cases share a table, so each one empties it and starts from its own inserts
        // only.
        conn().execute(QStringLiteral("DELETE FROM ") + c.table);
        for (const QString& sql : c.inserts)
            conn().execute(sql);
        // The text goes first and the keys after it, in the same order as nullTextStatement takes
        // them.
        QVariantList values{note};
        values += c.keys;
        // An update returns no rows, so executeCommand gives an empty optional.
        EXPECT_FALSE(env().executeCommand(c.command, values).has_value());
        bool isNull = true;
        EXPECT_EQ(readText(c.table, c.column, c.mine, &isNull), note);
        EXPECT_FALSE(isNull);
        // readText also throws if the other row is missing; its column must still be Null.
        readText(c.table, c.column, c.other, &isNull);
        EXPECT_TRUE(isNull);

        // An empty text sets the column to Null through the plain statement.
        env().updateLongText(c.command, QString(), c.keys);
        readText(c.table, c.column, c.mine, &isNull);
        EXPECT_TRUE(isNull);
        // A non-empty text goes back through the command and replaces the Null.
        env().updateLongText(c.command, "x", c.keys);
        EXPECT_EQ(readText(c.table, c.column, c.mine, &isNull), "x");
    }
}

// GETSUMSMANDATI(9, 2) returns the rows of idLumoXL 9 other than progressivo 2: rows 1 and 5 give
// 10+30=40, 1+3=4, 2+6=8 and 1.5+3=4.5. The idLumoXL 8 row's 99s must not show up.
TEST_F(NamedCommandsDb, SumsOfTheOtherInterventions) {
    conn().execute("DELETE FROM mandato_lumoxl");
    conn().execute(
        "INSERT INTO mandato_lumoxl (Serie, idLumoXL, progressivo, costoEsterno, costoMateriale, "
        "valoreMateriale, ore) VALUES ('X',9,1,10,1,2,1.5),('X',9,2,20,2,4,2.25),('X',9,5,30,3,6,3),"
        "('X',8,1,99,99,99,99)");
    std::optional<RecordSet> rs = env().executeCommand("GETSUMSMANDATI", {9, 2});
    ASSERT_TRUE(rs.has_value());
    ASSERT_EQ(rs->recordCount(), 2);
    // The totals are added over all rows returned, so the test does not depend on how the result
    // is grouped.
    double esterno = 0, materiale = 0, sostituzioni = 0, ore = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        esterno += rs->field("TOT_ESTERNO").toDouble();
        materiale += rs->field("TOT_MATERIALE").toDouble();
        sostituzioni += rs->field("TOT_SOSTITUZIONI").toDouble();
        ore += rs->field("TOT_ORE").toDouble();
    }
    EXPECT_DOUBLE_EQ(esterno, 40);
    EXPECT_DOUBLE_EQ(materiale, 4);
    EXPECT_DOUBLE_EQ(sostituzioni, 8);
    EXPECT_DOUBLE_EQ(ore, 4.5);

    // Lumo 8 has only progressivo 1, so leaving it out leaves no rows.
    rs = env().executeCommand("GETSUMSMANDATI", {8, 1});
    ASSERT_TRUE(rs.has_value());
    EXPECT_EQ(rs->recordCount(), 0);
}

TEST_F(NamedCommandsDb, FinderMatchesTitlesWithApostrophes) {
    conn().execute("DELETE FROM attivita");
    conn().execute(
        "INSERT INTO attivita (idProgetto, idAttivita, descrizione) VALUES (1,1,'Analisi dell''ordine'),"
        "(1,2,'Analisi'),(2,3,'Analisi dell''ordine'),(1,4,'x'' OR ''1''=''1')");
    // Row 2 differs in title and row 3 in project, so only row 1 matches the project and the exact
    // title with its apostrophe.
    RecordSet rs = findAttivitaByDescrizione(1, "Analisi dell'ordine");
    ASSERT_EQ(rs.recordCount(), 1);
    rs.moveFirst();
    EXPECT_EQ(rs.field("idAttivita").toInt(), 1);
    EXPECT_EQ(rs.field("descrizione").toString(), "Analisi dell'ordine");
    // The finder returns the whole row: note is present though the test never reads it.
    EXPECT_EQ(rs.fieldCount(), rs.fieldNames().size());
    EXPECT_TRUE(rs.hasField("note"));

    EXPECT_EQ(findAttivitaByDescrizione(1, "Nessuna").recordCount(), 0);
    // A title that looks like a condition is only a title.
    RecordSet tricky = findAttivitaByDescrizione(1, "x' OR '1'='1");
    ASSERT_EQ(tricky.recordCount(), 1);
    tricky.moveFirst();
    // Row 4's title is the literal text x' OR '1'='1, found as a plain string.
    EXPECT_EQ(tricky.field("idAttivita").toInt(), 4);
}

// The 25 values go in the command's parameter order. The expected values show that a QDate, a
// dd/MM/yyyy string and an ISO string all become dates, QVariant() and QDate() become Null, and
// "1500" becomes a number.
TEST_F(NamedCommandsDb, ReportRowCommandInsertsItsColumns) {
    conn().execute("DELETE FROM progetto_attivita_report");
    QVariantList values{"1",          "2",
                        "PC07",       "Progetto d'esempio",
                        "GES",        "COM",
                        "001",        "Ditta",
                        "Referente",  QDate(2024, 1, 2),
                        "03/02/2024", "1",
                        "note\r\n2",  "A",
                        QVariant(),   "1500",
                        "Attivita'",  "OP",
                        "RES",        "C",
                        QDate(),      "nota att",
                        "C",          "2024-03-04",
                        "F"};
    env().executeCommand("RPTPROGETTOATTIVITA", values);
    RecordSet rs = conn().query("SELECT * FROM progetto_attivita_report");
    ASSERT_EQ(rs.recordCount(), 1);
    rs.moveFirst();
    EXPECT_EQ(rs.field("descrizioneProgetto").toString(), "Progetto d'esempio");
    EXPECT_EQ(rs.field("dataRichiestaProgetto").toDate(), QDate(2024, 1, 2));
    EXPECT_EQ(rs.field("dataConsegnaProgetto").toDate(), QDate(2024, 2, 3));
    EXPECT_TRUE(rs.field("dataStatoProgetto").isNull());
    EXPECT_TRUE(rs.field("dataConsegnaAttivita").isNull());
    EXPECT_EQ(rs.field("dataStatoAttivita").toDate(), QDate(2024, 3, 4));
    EXPECT_EQ(rs.field("noteProgetto").toString(), "note\r\n2");
    EXPECT_EQ(rs.field("budgetProgetto").toInt(), 1500);
    EXPECT_EQ(rs.field("extraFatturazioneAttivita").toString(), "F");
}

} // namespace
