/*
 * Tests the SQL builders behind the list windows in three ways: the exact text each one builds,
 * that the text runs on the demo database and finds the expected rows, and that codes a user types
 * match only themselves. statements pairs builder calls with their expected text, or with nullptr
 * where the builder refuses its input and returns nullopt. Builders that can refuse return an
 * optional and are unwrapped with *. The others return plain text, which converts into the
 * optional field. sqlBareId and sqlEscapeLike, the helpers for whole numbers and LIKE patterns,
 * are checked directly, without a database.
 */
#include "common/error.h"
#include "db/listqueries.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

struct Statement {
    // Labels the case through SCOPED_TRACE.
    const char* name;
    // The builder's result, or nullopt when it refused its input.
    std::optional<QString> built;
    const char* expected; // nullptr: the builder refuses (no statement runs)
};

// Every builder with its filters on and off.
std::vector<Statement> statements() {
    // A project company filter goes before the join condition, state and type go after it, and an
    // empty argument adds no condition. For offers, DAOFFRIRE selects state B, OFFERTI state 3,
    // TUTTI both, and any other word adds no state clause. An empty company and company 000 both
    // give the all-companies condition, and an order number replaces the state clause. Ids are
    // trimmed and read as numbers, so ' 2403 ' gives 2403 and '02401' gives 2401. Ids such as
    // '2403;' and one beyond 32 bits are refused.
    return {
        {"projects, no filter", sqlListaProgetti("", "", ""),
         "SELECT progetti.idProgetto, progetti.ditta, progetti.descrizione, "
         "tipologiaprogetto.descrizionetipologiaprogetto FROM progetti, tipologiaprogetto tipologiaprogetto "
         "WHERE progetti.TIPOLOGIAPROGETTO=tipologiaprogetto.TIPOLOGIAPROGETTO "
         "ORDER BY progetti.DITTA,progetti.TIPOLOGIAPROGETTO ASC,progetti.IDPROGETTO DESC"},
        {"projects, every filter", sqlListaProgetti("123", "A", "P"),
         "SELECT progetti.idProgetto, progetti.ditta, progetti.descrizione, "
         "tipologiaprogetto.descrizionetipologiaprogetto FROM progetti, tipologiaprogetto tipologiaprogetto "
         "WHERE progetti.ditta='123' AND progetti.TIPOLOGIAPROGETTO=tipologiaprogetto.TIPOLOGIAPROGETTO "
         "AND progetti.STATO='A' AND progetti.TIPOLOGIAPROGETTO='P' "
         "ORDER BY progetti.DITTA,progetti.TIPOLOGIAPROGETTO ASC,progetti.IDPROGETTO DESC"},
        {"projects, state only", sqlListaProgetti("", "C", ""),
         "SELECT progetti.idProgetto, progetti.ditta, progetti.descrizione, "
         "tipologiaprogetto.descrizionetipologiaprogetto FROM progetti, tipologiaprogetto tipologiaprogetto "
         "WHERE progetti.TIPOLOGIAPROGETTO=tipologiaprogetto.TIPOLOGIAPROGETTO AND progetti.STATO='C' "
         "ORDER BY progetti.DITTA,progetti.TIPOLOGIAPROGETTO ASC,progetti.IDPROGETTO DESC"},
        {"project combo", sqlComboProgetti(),
         "SELECT progetti.ditta as codiceditta, progetti.idProgetto, progetti.descrizione, nomiditte.ditta "
         "as "
         "ragionesociale FROM progetti, nomiditte WHERE progetti.ditta = nomiditte.codice_ditta "
         "ORDER BY nomiDitte.ditta, progetti.idProgetto;"},
        {"offers, all companies, to offer", sqlListaOfferte("", "DAOFFRIRE", ""),
         "SELECT LUMO03.idLUMO03, LUMO03.dataApertura, UTENTI.utente AS RICHIEDENTE, PROGETTI.descrizione, "
         "DITTE.codice_ditta AS DITTA, DITTE.ditta AS NOMEDITTA, LUMO03.descrizione, LUMO03.stato AS "
         "CODICESTATO, AVANZAMENTI.descrizioneAvanzamentoLumo03 AS STATO FROM lumo03 LUMO03, nomiditte "
         "DITTE, "
         "avanzamentolumo03 AVANZAMENTI, progetti PROGETTI, nomiutenti UTENTI WHERE "
         "(LUMO03.idProgetto=PROGETTI.idProgetto AND PROGETTI.ditta=DITTE.codice_ditta AND "
         "LUMO03.stato=AVANZAMENTI.avanzamentoLumo03 AND LUMO03.richiedente=UTENTI.codice_utente) AND "
         "(DITTE.codice_ditta <> '''' AND LUMO03.destinazione IN ('C', 'F')) AND (LUMO03.stato IN ('B'))"},
        {"offers, company 000, offered", sqlListaOfferte("000", "OFFERTI", ""),
         "SELECT LUMO03.idLUMO03, LUMO03.dataApertura, UTENTI.utente AS RICHIEDENTE, PROGETTI.descrizione, "
         "DITTE.codice_ditta AS DITTA, DITTE.ditta AS NOMEDITTA, LUMO03.descrizione, LUMO03.stato AS "
         "CODICESTATO, AVANZAMENTI.descrizioneAvanzamentoLumo03 AS STATO FROM lumo03 LUMO03, nomiditte "
         "DITTE, "
         "avanzamentolumo03 AVANZAMENTI, progetti PROGETTI, nomiutenti UTENTI WHERE "
         "(LUMO03.idProgetto=PROGETTI.idProgetto AND PROGETTI.ditta=DITTE.codice_ditta AND "
         "LUMO03.stato=AVANZAMENTI.avanzamentoLumo03 AND LUMO03.richiedente=UTENTI.codice_utente) AND "
         "(DITTE.codice_ditta <> '''' AND LUMO03.destinazione IN ('C', 'F')) AND (LUMO03.stato IN ('3'))"},
        {"offers, one company, both states", sqlListaOfferte("600", "TUTTI", ""),
         "SELECT LUMO03.idLUMO03, LUMO03.dataApertura, UTENTI.utente AS RICHIEDENTE, PROGETTI.descrizione, "
         "DITTE.codice_ditta AS DITTA, DITTE.ditta AS NOMEDITTA, LUMO03.descrizione, LUMO03.stato AS "
         "CODICESTATO, AVANZAMENTI.descrizioneAvanzamentoLumo03 AS STATO FROM lumo03 LUMO03, nomiditte "
         "DITTE, "
         "avanzamentolumo03 AVANZAMENTI, progetti PROGETTI, nomiutenti UTENTI WHERE "
         "(LUMO03.idProgetto=PROGETTI.idProgetto AND PROGETTI.ditta=DITTE.codice_ditta AND "
         "LUMO03.stato=AVANZAMENTI.avanzamentoLumo03 AND LUMO03.richiedente=UTENTI.codice_utente) AND "
         "(DITTE.codice_ditta = '600' AND LUMO03.destinazione IN ('C', 'F')) AND (LUMO03.stato IN "
         "('3','B'))"},
        {"offers, one order, state ignored", sqlListaOfferte("", "DAOFFRIRE", "10003"),
         "SELECT LUMO03.idLUMO03, LUMO03.dataApertura, UTENTI.utente AS RICHIEDENTE, PROGETTI.descrizione, "
         "DITTE.codice_ditta AS DITTA, DITTE.ditta AS NOMEDITTA, LUMO03.descrizione, LUMO03.stato AS "
         "CODICESTATO, AVANZAMENTI.descrizioneAvanzamentoLumo03 AS STATO FROM lumo03 LUMO03, nomiditte "
         "DITTE, "
         "avanzamentolumo03 AVANZAMENTI, progetti PROGETTI, nomiutenti UTENTI WHERE "
         "(LUMO03.idProgetto=PROGETTI.idProgetto AND PROGETTI.ditta=DITTE.codice_ditta AND "
         "LUMO03.stato=AVANZAMENTI.avanzamentoLumo03 AND LUMO03.richiedente=UTENTI.codice_utente) AND "
         "(DITTE.codice_ditta <> '''' AND LUMO03.destinazione IN ('C', 'F')) AND (LUMO03.idLUMO03 = 10003)"},
        {"offers, any other state", sqlListaOfferte("", "ALTRO", ""),
         "SELECT LUMO03.idLUMO03, LUMO03.dataApertura, UTENTI.utente AS RICHIEDENTE, PROGETTI.descrizione, "
         "DITTE.codice_ditta AS DITTA, DITTE.ditta AS NOMEDITTA, LUMO03.descrizione, LUMO03.stato AS "
         "CODICESTATO, AVANZAMENTI.descrizioneAvanzamentoLumo03 AS STATO FROM lumo03 LUMO03, nomiditte "
         "DITTE, "
         "avanzamentolumo03 AVANZAMENTI, progetti PROGETTI, nomiutenti UTENTI WHERE "
         "(LUMO03.idProgetto=PROGETTI.idProgetto AND PROGETTI.ditta=DITTE.codice_ditta AND "
         "LUMO03.stato=AVANZAMENTI.avanzamentoLumo03 AND LUMO03.richiedente=UTENTI.codice_utente) AND "
         "(DITTE.codice_ditta <> '''' AND LUMO03.destinazione IN ('C', 'F')) "},
        {"offers, order not a number", sqlListaOfferte("", "", "1 OR 1=1"), nullptr},
        {"work orders of a project", sqlLumo03Progetto("2401"),
         "SELECT * FROM lumo03 WHERE IDPROGETTO=2401 ORDER BY IDLUMO03 DESC"},
        {"requests of a project", sqlLumoXLProgetto(" 2403 "),
         "SELECT * FROM lumoxl WHERE IDPROGETTO=2403 ORDER BY IDLUMOXL DESC"},
        {"requests, project not a number", sqlLumoXLProgetto("2403;"), nullptr},
        {"consulting activities", sqlAttivitaProgetto("02401", "N"),
         "SELECT * FROM attivita WHERE IDPROGETTO=2401 AND HOTLINE IS NULL ORDER BY STATO ASC,IDATTIVITA "
         "DESC"},
        {"hot-line calls", sqlAttivitaProgetto("2401", "Y"),
         "SELECT * FROM attivita WHERE IDPROGETTO=2401 AND HOTLINE='X' ORDER BY STATO ASC,IDATTIVITA DESC"},
        {"all activities", sqlAttivitaProgetto("2401", "ALL"),
         "SELECT * FROM attivita WHERE IDPROGETTO=2401 ORDER BY STATO ASC,IDATTIVITA DESC"},
        {"activities, other flag", sqlAttivitaProgetto("2401", "Q"),
         "SELECT * FROM attivita WHERE IDPROGETTO=2401 ORDER BY STATO ASC,IDATTIVITA DESC"},
        {"activities, beyond 32 bits", sqlAttivitaProgetto("99999999999", "N"), nullptr},
        {"contract section", sqlSezioneContratto("123", "A1"),
         "SELECT contratto.nrContratto, contratto.dataContratto, contratto.dataArchiviazione, "
         "sezionicontratto.sezione, sezionicontratto.marca, sezionicontratto.tipo, "
         "sezionicontratto.tipoContratto, "
         "sezionicontratto.ImportoPeriodoSuccessivo, sezionicontratto.importoContratto FROM contratto INNER "
         "JOIN "
         "sezionicontratto ON contratto.idContratto = sezionicontratto.idContratto WHERE "
         "(((contratto.nrContratto) like '123/ATC%')) AND sezionicontratto.sezione='A1' ORDER BY "
         "Contratto.dataContratto DESC"},
        {"contract C1", sqlContrattiC1("123"),
         "SELECT contratto.nrContratto, contratto.sezioneC1, contratto.dataContratto, "
         "contratto.dataArchiviazione "
         "FROM contratto WHERE (((contratto.nrContratto)like '123/ATC%')) ORDER BY Contratto.dataContratto "
         "DESC"},
        {"tariffs of a type", sqlTipiTariffa("T"),
         "SELECT codice, descrizione FROM tipitariffa WHERE tipologia like '%T%' ORDER BY ordine"},
        {"every tariff", sqlTipiTariffa(""),
         "SELECT codice, descrizione FROM tipitariffa WHERE tipologia like '%%' ORDER BY ordine"},
        {"one tariff", sqlTipoTariffa("S"),
         "SELECT codice, descrizione, costo FROM tipitariffa WHERE codice = 'S'"},
        {"progress state", sqlDescrizioneAvanzamentoLumo03("3"),
         "SELECT * from avanzamentolumo03 WHERE avanzamentoLumo03='3'"},
        {"company name", sqlNomeDitta("600"), "SELECT * from nomiditte WHERE codice_ditta='600'"},
        {"hot-line titles", sqlTitoliAttivita(true), "SELECT * FROM titoliattivita WHERE HOTLINE = 'X'"},
        {"consulting titles", sqlTitoliAttivita(false), "SELECT * FROM titoliattivita WHERE HOTLINE IS NULL"},
        {"hours per operator of an activity", sqlOreOperatoriAttivita("2401", "1"),
         "SELECT OPERATORE,SUM(ORECONTRATTO) AS TOTCTR,SUM(OREEXTRACONTRATTO) AS TOTEXCTR,SUM(OREPERSE) AS "
         "TOTPRS "
         "FROM mandato_attivita WHERE IDPROGETTO=2401 AND IDATTIVITA=1 GROUP BY OPERATORE ORDER BY OPERATORE "
         "ASC"},
        {"hours per operator, emptied panel", sqlOreOperatoriAttivita("-1", "-1"),
         "SELECT OPERATORE,SUM(ORECONTRATTO) AS TOTCTR,SUM(OREEXTRACONTRATTO) AS TOTEXCTR,SUM(OREPERSE) AS "
         "TOTPRS "
         "FROM mandato_attivita WHERE IDPROGETTO=-1 AND IDATTIVITA=-1 GROUP BY OPERATORE ORDER BY OPERATORE "
         "ASC"},
        {"hours per operator, activity empty", sqlOreOperatoriAttivita("2401", ""), nullptr},
        {"hours per operator of a work order", sqlOreOperatoriLumo03("10001"),
         "SELECT OPERATORE,SUM(ORELAVORATE) AS TOTORE FROM mandato_lumo03 WHERE IDLUMO03=10001 GROUP BY "
         "OPERATORE ORDER BY OPERATORE ASC"},
        {"activity sheets, no filter", sqlMandatiAttivitaOperatore("-1", "0", "GD"),
         "SELECT MANDATO,ORECONTRATTO,OREEXTRACONTRATTO,OREPERSE,DATA FROM mandato_attivita WHERE "
         "OPERATORE='GD' ORDER BY MANDATO DESC"},
        {"activity sheets, project only", sqlMandatiAttivitaOperatore("2401", "", "GD"),
         "SELECT MANDATO,ORECONTRATTO,OREEXTRACONTRATTO,OREPERSE,DATA FROM mandato_attivita WHERE "
         "OPERATORE='GD' AND IDPROGETTO=2401 ORDER BY MANDATO DESC"},
        {"activity sheets, both", sqlMandatiAttivitaOperatore("2401", "3", "GD"),
         "SELECT MANDATO,ORECONTRATTO,OREEXTRACONTRATTO,OREPERSE,DATA FROM mandato_attivita WHERE "
         "OPERATORE='GD' AND IDPROGETTO=2401 AND IDATTIVITA=3 ORDER BY MANDATO DESC"},
        {"activity sheets, id not a number", sqlMandatiAttivitaOperatore("1; DROP", "0", "GD"), nullptr},
        {"work-order sheets, all", sqlMandatiLumo03Operatore("LB", "0"),
         "SELECT MANDATO,ORELAVORATE,DATA,IDLUMO03 FROM mandato_lumo03 WHERE OPERATORE='LB' AND ANNO=0 "
         "ORDER BY MANDATO DESC"},
        {"work-order sheets, one order", sqlMandatiLumo03Operatore("LB", "10001"),
         "SELECT MANDATO,ORELAVORATE,DATA,IDLUMO03 FROM mandato_lumo03 WHERE OPERATORE='LB' AND ANNO=0 "
         "AND IDLUMO03=10001 ORDER BY MANDATO DESC"},
    };
}

// DatabaseTest<true> supplies the demo rows that the counts below rely on.
class ListQueriesDb : public DatabaseTest<true> {};

TEST_F(ListQueriesDb, EveryStatementReadsAsBuiltAndRuns) {
    // A case either expects a refusal, or expects the exact text and that the text runs without
    // throwing.
    for (const Statement& s : statements()) {
        SCOPED_TRACE(s.name);
        if (!s.expected) {
            EXPECT_FALSE(s.built.has_value());
            continue;
        }
        // ASSERT ends the whole test at the first builder that refused unexpectedly, because
        // dereferencing built would then be invalid.
        ASSERT_TRUE(s.built.has_value());
        EXPECT_EQ(s.built->toStdString(), std::string(s.expected));
        // Running each text catches statements that read as expected but that the server cannot
        // parse.
        EXPECT_NO_THROW(openListQuery(*s.built));
    }
}

TEST_F(ListQueriesDb, StatementsFindTheDemoRows) {
    // These are demo counts: five projects, two of them active and of company 600, two consulting
    // activities of project 2401, and seven tariffs, three of them of type S.
    EXPECT_EQ(openListQuery(sqlListaProgetti("", "", "")).recordCount(), 5);
    EXPECT_EQ(openListQuery(sqlListaProgetti("600", "A", "")).recordCount(), 2);
    EXPECT_EQ(openListQuery(sqlComboProgetti()).recordCount(), 5);
    EXPECT_EQ(openListQuery(*sqlAttivitaProgetto("2401", "N")).recordCount(), 2);
    EXPECT_EQ(openListQuery(sqlTipiTariffa("")).recordCount(), 7);
    EXPECT_EQ(openListQuery(sqlTipiTariffa("S")).recordCount(), 3);
    // Company 123 has two contracts, and both have an A1 section.
    EXPECT_EQ(openListQuery(sqlSezioneContratto("123", "A1")).recordCount(), 2);
    EXPECT_EQ(openListQuery(sqlContrattiC1("123")).recordCount(), 2);
    // Operator GD has three activity sheets in the demo.
    EXPECT_EQ(openListQuery(*sqlMandatiAttivitaOperatore("0", "0", "GD")).recordCount(), 3);
}

// A quote, backslash, "%" or "_" in a code matches only itself and never
// makes the statement fail.
TEST_F(ListQueriesDb, CodesMatchOnlyThemselves) {
    // The codes hold a quote, a backslash, % or _, alone or next to other characters, plus an
    // always-true condition. Each one goes into every text filter in turn, each list must come
    // back empty, and no statement may fail.
    const QStringList codes{"1'", "'", "\\", "1\\", "%", "_23", "1%", "12_", "' OR '1'='1", "\\'"};
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(openListQuery(sqlListaProgetti(code, "", "")).recordCount(), 0);
        EXPECT_EQ(openListQuery(sqlListaProgetti("", code, "")).recordCount(), 0);
        EXPECT_EQ(openListQuery(sqlListaProgetti("", "", code)).recordCount(), 0);
        EXPECT_EQ(openListQuery(*sqlListaOfferte(code, "TUTTI", "")).recordCount(), 0);
        EXPECT_EQ(openListQuery(sqlSezioneContratto(code, "A1")).recordCount(), 0);
        EXPECT_EQ(openListQuery(sqlContrattiC1(code)).recordCount(), 0);
        EXPECT_EQ(openListQuery(sqlTipiTariffa(code)).recordCount(), 0);
        EXPECT_EQ(openListQuery(sqlTipoTariffa(code)).recordCount(), 0);
        EXPECT_EQ(openListQuery(sqlDescrizioneAvanzamentoLumo03(code)).recordCount(), 0);
        EXPECT_EQ(openListQuery(sqlNomeDitta(code)).recordCount(), 0);
        EXPECT_EQ(openListQuery(*sqlMandatiAttivitaOperatore("0", "0", code)).recordCount(), 0);
        EXPECT_EQ(openListQuery(*sqlMandatiLumo03Operatore(code, "0")).recordCount(), 0);
    }
    // The same codes do find a row stored with them.
    conn().execute(
        "INSERT INTO nomiditte (codice_ditta, ditta) VALUES ('1%', 'Percento'), ('1\\\\', 'Barra'), "
        "('_23', 'Sottolineato')");
    // The contract number starts with a literal %, which the LIKE filter of sqlContrattiC1 must
    // match only as itself.
    conn().execute("INSERT INTO contratto (idContratto, nrContratto, dataContratto, sezioneC1) VALUES "
                   "(90, '1%/ATC/1', '2024-01-01', 1)");
    EXPECT_EQ(openListQuery(sqlNomeDitta("1%")).recordCount(), 1);
    // The row inserted above as '1\\\\' in C++ reaches the server as '1\\' and is stored as 1
    // followed by one backslash, which this code finds.
    EXPECT_EQ(openListQuery(sqlNomeDitta("1\\")).recordCount(), 1);
    EXPECT_EQ(openListQuery(sqlNomeDitta("_23")).recordCount(), 1);
    EXPECT_EQ(openListQuery(sqlContrattiC1("1%")).recordCount(), 1);
    // '1_' finds nothing, although an unescaped _ would match the % in '1%/ATC/1'.
    EXPECT_EQ(openListQuery(sqlContrattiC1("1_")).recordCount(), 0);
}

TEST(ListQueries, BareIdsAreWholeNumbers) {
    // Surrounding blanks, a leading minus and leading zeros are accepted.
    for (const char* id : {"0", "-1", "42", " 7 ", "0042"})
        EXPECT_TRUE(sqlBareId(QString::fromLatin1(id)).has_value()) << id;
    // Empty or blank text, a lone or doubled sign, decimals, exponents, trailing text and
    // hexadecimal are refused.
    for (const char* id : {"", " ", "-", "1.5", "1e3", "+-1", "12abc", "1 OR 1=1", "0x10"})
        EXPECT_FALSE(sqlBareId(QString::fromLatin1(id)).has_value()) << id;
    EXPECT_EQ(sqlEscapeLike("a%b_c\\d'e"), QStringLiteral("a\\\\%b\\\\_c\\\\\\\\d\\'e"));
}

} // namespace
