/*
 * Checks the demo data loaded with the schema in three ways: that each window and start-up check
 * finds rows to show, that codes and references between tables agree, and that rows hold only what
 * a save would write. Most checks are queries on the shared connection run through q. The rule
 * sets are arrays of queries that name offending rows, and expectNoOffenders expects each of them
 * to return nothing. column reads one field from every row, so lists whose order matters can be
 * compared whole.
 */
#include "common/error.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

// The schema and the demo data loaded into a fresh database.
class DemoDataTest : public DatabaseTest<true> {
  protected:
    // Runs SQL text given as UTF-8 on the shared connection and returns its rows.
    static RecordSet q(const char* sql) { return conn().query(QString::fromUtf8(sql)); }

    // A rule is a query that lists the rows breaking it.
    struct Rule {
        // Names the rule in failure messages.
        const char* what;
        // SQL that returns one row per row breaking the rule.
        const char* offenders;
    };
    // The array size is deduced, so a rule table needs no count. A query the server refuses is
    // reported as a failure under its rule's name, and the remaining rules still run.
    template <std::size_t N> static void expectNoOffenders(const Rule (&rules)[N]) {
        for (const Rule& r : rules) {
            try {
                EXPECT_EQ(q(r.offenders).recordCount(), 0) << r.what;
            } catch (const VelmaroError& e) {
                ADD_FAILURE() << r.what << ": " << e.description().toStdString();
            }
        }
    }

    // Collects the named field of each row as text, in the order the query returns the rows. An
    // empty result gives an empty list.
    static QStringList column(const char* sql, const char* name) {
        QStringList values;
        for (RecordSet rs = q(sql); !rs.eof(); rs.moveNext())
            values << rs.field(QString::fromLatin1(name)).toString();
        return values;
    }
};

TEST_F(DemoDataTest, WorkstationsMatchTheirUsers) {
    // The start-up check counts every row with the workstation's name, active or not.
    RecordSet pc07 = q("SELECT * FROM nomiutenti WHERE IDPC='PC07' ");
    // PC07 has exactly one row, and the next lines require that user to be active and allowed to
    // open projects.
    ASSERT_EQ(pc07.recordCount(), 1);
    EXPECT_TRUE(pc07.field(QStringLiteral("utenteNonAttivo")).isNull());
    EXPECT_EQ(pc07.field(QStringLiteral("APERTURAPROGETTI")).toString(), QStringLiteral("X"));
    // PC99 has two rows and both are active, so the start-up check meets a workstation shared by
    // two users.
    EXPECT_EQ(q("SELECT * FROM nomiutenti WHERE IDPC='PC99' ").recordCount(), 2);
    EXPECT_EQ(q("SELECT * FROM nomiutenti WHERE IDPC='PC99' AND utenteNonAttivo is null").recordCount(), 2);
    // Exactly one user in the whole demo is marked inactive.
    EXPECT_EQ(q("SELECT * FROM nomiutenti WHERE utenteNonAttivo IS NOT NULL").recordCount(), 1);
    // The PC07 user also holds the BRIO report flag.
    EXPECT_EQ(q("SELECT * FROM nomiutenti WHERE IDPC='PC07' AND UTENTIREPORTBRIO='X'").recordCount(), 1);
}

TEST_F(DemoDataTest, EveryRoleAndCompanyTypeHasAnActiveUser) {
    // Each entry is a column name of nomiutenti and is put into the query with arg. Every role
    // flag needs at least one active holder.
    const char* flags[] = {"responsabileLumoxl", "commercialeProgetti", "responsabileProgetti",
                           "operatoreAttivita",  "richiedenteOdl",      "operatoreStorno",
                           "cmbprogrammatori",   "operatoreTest",       "APERTURAPROGETTI",
                           "UTENTIREPORTBRIO"};
    for (const char* flag : flags) {
        const QString sql =
            QStringLiteral(
                "SELECT * from nomiutenti WHERE utenteNonAttivo is null AND %1='X' ORDER BY UTENTE")
                .arg(QString::fromLatin1(flag));
        // The flag name is streamed so a failure says which role has no active user.
        EXPECT_GT(conn().query(sql).recordCount(), 0) << flag;
    }
    // Company types C, T, A and P each need an active user.
    for (const char* societa : {"C", "T", "A", "P"}) {
        const QString sql =
            QStringLiteral(
                "SELECT * from nomiutenti WHERE utenteNonAttivo is null AND SOCIETA='%1' ORDER BY UTENTE")
                .arg(QString::fromLatin1(societa));
        EXPECT_GT(conn().query(sql).recordCount(), 0) << societa;
    }
    // A storno operator's workstation must belong to an active user of its own.
    EXPECT_GT(q("SELECT * FROM nomiutenti WHERE operatoreStorno='X' AND IDPC IS NOT NULL").recordCount(), 0);
}

TEST_F(DemoDataTest, MasterListsComeInTheLoadersOrder) {
    // Company 600 must exist, since later checks and the list tests use it.
    EXPECT_TRUE(column("SELECT * from nomiditte order BY codice_ditta", "codice_ditta")
                    .contains(QStringLiteral("600")));
    // Read without ORDER BY, as the loader does: the rows must come in the order they were entered.
    EXPECT_EQ(
        column("SELECT * from tipologiaprogetto ", "tipologiaProgetto"),
        (QStringList{QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("D")}));
    // All six progress codes must exist. Only their presence is checked, not their order by
    // sequenza.
    const QStringList states =
        column("SELECT * FROM avanzamentolumo03 ORDER BY sequenza", "avanzamentoLumo03");
    for (const char* code : {"A", "6", "3", "B", "C", "X"})
        EXPECT_TRUE(states.contains(QString::fromLatin1(code))) << code;
    const QStringList kinds =
        column("SELECT * FROM tipodocumentazione where nonAttivo is null ORDER BY sequenza", "codice");
    // The first three active documentation kinds in sequenza order are P, T and N.
    EXPECT_EQ(kinds.mid(0, 3), (QStringList{QStringLiteral("P"), QStringLiteral("T"), QStringLiteral("N")}));
    // The whole table holds exactly one kind more than the active list, so exactly one row has
    // nonAttivo set.
    EXPECT_EQ(q("SELECT * FROM tipodocumentazione").recordCount(), kinds.size() + 1);
    // This is the query that sqlTipiTariffa builds for type T, and it must find at least one
    // tariff.
    EXPECT_GT(q("SELECT codice, descrizione FROM tipitariffa WHERE tipologia like '%T%' ORDER BY ordine")
                  .recordCount(),
              0);
    // Both title lists, hot-line and consulting, have entries.
    EXPECT_GT(q("SELECT * FROM titoliattivita WHERE HOTLINE = 'X'").recordCount(), 0);
    EXPECT_GT(q("SELECT * FROM titoliattivita WHERE HOTLINE IS NULL").recordCount(), 0);
}

TEST_F(DemoDataTest, TextsKeepApostrophesAccentsAndLineBreaks) {
    // The apostrophe and the accented letter come back unchanged from the database.
    EXPECT_EQ(
        q("SELECT ditta FROM nomiditte WHERE codice_ditta='245'").field(QStringLiteral("ditta")).toString(),
        QStringLiteral("L'Officina del Caffè S.n.c."));
    EXPECT_EQ(q("SELECT utente FROM nomiutenti WHERE codice_utente='NC'")
                  .field(QStringLiteral("utente"))
                  .toString(),
              QStringLiteral("Niccolò Conti"));
    // Reads the documentation of order 10005 of project 2401 straight from the table, without the
    // reader that adds CR.
    const QString doc =
        q("SELECT documentazione FROM documentazionelumo03 where idprogetto = 2401 and idlumo03 = 10005")
            .field(QStringLiteral("documentazione"))
            .toString();
    // Line breaks are stored as a bare LF with no CR before them.
    EXPECT_TRUE(doc.contains(QLatin1Char('\n')));
    EXPECT_FALSE(doc.contains(QLatin1Char('\r')));
    EXPECT_TRUE(doc.contains(QStringLiteral("L'etichetta")));
}

TEST_F(DemoDataTest, WorkItemsAndAllThreeKindsOfTimeSheetsArePresent) {
    // No work-order id is below 10000.
    EXPECT_EQ(q("SELECT * FROM lumo03 WHERE idLumo03 < 10000").recordCount(), 0);
    EXPECT_GT(q("SELECT * FROM lumo03").recordCount(), 0);
    // The offers window and the planner each find something to show.
    EXPECT_GT(q("SELECT * FROM lumo03 WHERE destinazione IN ('C','F') AND stato IN ('3','B')").recordCount(),
              0);
    // Work orders in states 6 or A need a queue position, and at least one such order exists.
    EXPECT_GT(
        q("SELECT * FROM lumo03 WHERE stato IN ('6','A') AND prioritaOperatore IS NOT NULL").recordCount(),
        0);
    // Activities come in both kinds, consulting without the HOTLINE flag and hot-line with it.
    EXPECT_GT(q("SELECT * FROM attivita WHERE HOTLINE IS NULL").recordCount(), 0);
    EXPECT_GT(q("SELECT * FROM attivita WHERE HOTLINE = 'X'").recordCount(), 0);
    EXPECT_GT(q("SELECT * FROM lumoxl").recordCount(), 0);
    // Sheets numbered below 1000000 exist.
    EXPECT_GT(q("SELECT * FROM mandato_attivita WHERE mandato < 1000000").recordCount(), 0);
    // Sheets numbered from 1000000 to 1999999 exist with a hot-line duration. The hot-line rule in
    // the next test ties this range to the activity's flag.
    EXPECT_GT(q("SELECT * FROM mandato_attivita WHERE mandato > 999999 AND mandato <= 1999999 AND durataHL "
                "IS NOT NULL")
                  .recordCount(),
              0);
    EXPECT_GT(q("SELECT * FROM mandato_lumo03").recordCount(), 0);
    EXPECT_GT(q("SELECT * FROM mandato_lumoxl WHERE Serie='X'").recordCount(), 0);
    // One D project of company 600 (the title list serves it).
    EXPECT_EQ(q("SELECT * FROM progetti WHERE DITTA='600' AND TIPOLOGIAPROGETTO='D'").recordCount(), 1);
    // A contract valid today for a company with projects.
    EXPECT_GT(q("SELECT * FROM contratto c JOIN sezionicontratto s ON c.idContratto = s.idContratto "
                "WHERE c.dataArchiviazione IS NULL")
                  .recordCount(),
              0);
}

// Each query lists the rows that break a rule; none may come back.
TEST_F(DemoDataTest, CodesAndReferencesAreCoherent) {
    const Rule rules[] = {
        {"project company",
         "SELECT p.idProgetto FROM progetti p LEFT JOIN nomiditte d ON d.codice_ditta = p.ditta "
         "WHERE d.codice_ditta IS NULL"},
        {"project type", "SELECT p.idProgetto FROM progetti p LEFT JOIN tipologiaprogetto t "
                         "ON t.tipologiaProgetto = p.TipologiaProgetto WHERE t.tipologiaProgetto IS NULL"},
        {"project state", "SELECT idProgetto FROM progetti WHERE stato NOT IN ('A','C','F','P')"},
        {"project people",
         "SELECT p.idProgetto FROM progetti p WHERE (p.gestore IS NOT NULL AND p.gestore NOT IN "
         "(SELECT codice_utente FROM nomiutenti WHERE responsabileProgetti='X')) OR "
         "(p.commerciale IS NOT NULL AND p.commerciale NOT IN "
         "(SELECT codice_utente FROM nomiutenti WHERE commercialeProgetti='X'))"},
        {"activity project",
         "SELECT a.idAttivita FROM attivita a LEFT JOIN progetti p ON p.idProgetto = a.idProgetto "
         "WHERE p.idProgetto IS NULL"},
        {"activity codes",
         "SELECT idAttivita FROM attivita WHERE stato NOT IN ('A','C') OR tipoAttivita NOT IN "
         "('A','C','P','S','T') OR extraFatturazione NOT IN ('G','F','P','R') OR "
         "(hotLine IS NOT NULL AND hotLine <> 'X') OR fasciaAssegnata NOT IN ('M','P')"},
        {"activity people",
         "SELECT idAttivita FROM attivita WHERE operatore NOT IN (SELECT codice_utente FROM "
         "nomiutenti) OR responsabile NOT IN (SELECT codice_utente FROM nomiutenti)"},
        {"request project",
         "SELECT x.idLumoXL FROM lumoxl x LEFT JOIN progetti p ON p.idProgetto = x.idProgetto "
         "WHERE p.idProgetto IS NULL"},
        {"request codes",
         "SELECT idLumoXL FROM lumoxl WHERE stato NOT IN ('A','C','L') OR causale NOT IN "
         "('A1','A2','B1','B2','C1') OR flagContratto NOT IN ('S','N') OR tipoTariffa NOT IN "
         "(SELECT codice FROM tipitariffa)"},
        {"request people",
         "SELECT idLumoXL FROM lumoxl WHERE richiedente NOT IN (SELECT codice_utente FROM "
         "nomiutenti WHERE responsabileLumoxl='X') OR tecnico NOT IN (SELECT codice_utente FROM "
         "nomiutenti)"},
        {"order project",
         "SELECT o.idLumo03 FROM lumo03 o LEFT JOIN progetti p ON p.idProgetto = o.idProgetto "
         "WHERE p.idProgetto IS NULL"},
        {"order codes",
         "SELECT o.idLumo03 FROM lumo03 o LEFT JOIN avanzamentolumo03 s ON s.avanzamentoLumo03 = o.stato "
         "LEFT JOIN tipodocumentazione d ON d.codice = o.documentazione "
         "WHERE s.avanzamentoLumo03 IS NULL OR d.codice IS NULL OR o.destinazione NOT IN "
         "('C','F','G','I','P','S') OR o.reparto NOT IN ('P','S')"},
        {"order module", "SELECT o.idLumo03 FROM lumo03 o LEFT JOIN moduli m ON m.idProgetto = o.idProgetto "
                         "AND m.modulo = o.modulo WHERE o.modulo IS NOT NULL AND m.modulo IS NULL"},
        {"order people",
         "SELECT idLumo03 FROM lumo03 WHERE (programmatore IS NOT NULL AND programmatore NOT IN "
         "(SELECT codice_utente FROM nomiutenti WHERE cmbprogrammatori='X')) OR richiedente NOT IN "
         "(SELECT codice_utente FROM nomiutenti WHERE richiedenteOdl='X') OR (operatoreTest IS NOT "
         "NULL AND operatoreTest NOT IN (SELECT codice_utente FROM nomiutenti WHERE "
         "operatoreTest='X'))"},
        {"queue position",
         "SELECT idLumo03 FROM lumo03 WHERE stato IN ('6','A') AND prioritaOperatore IS NULL"},
        {"order history", "SELECT f.id FROM flussolumo03 f LEFT JOIN lumo03 o ON o.idLumo03 = f.idLumo03 "
                          "WHERE o.idLumo03 IS NULL"},
        {"consultant sheets",
         "SELECT m.mandato FROM mandato_attivita m LEFT JOIN attivita a ON a.idProgetto = "
         "m.idProgetto AND a.idAttivita = m.idAttivita LEFT JOIN lumo03 o ON o.idLumo03 = "
         "m.idLumo03 WHERE (a.idAttivita IS NULL AND o.idLumo03 IS NULL) OR m.causale NOT IN "
         "('F','I','S') OR m.anno <> 0 OR m.operatore NOT IN (SELECT codice_utente FROM "
         "nomiutenti)"},
        {"hot-line sheets",
         "SELECT m.mandato FROM mandato_attivita m JOIN attivita a ON a.idProgetto = m.idProgetto "
         "AND a.idAttivita = m.idAttivita WHERE (COALESCE(a.hotLine, '') = 'X') <> (m.mandato > 999999 AND "
         "m.mandato <= 1999999)"},
        {"programmer sheets",
         "SELECT m.mandato FROM mandato_lumo03 m LEFT JOIN lumo03 o ON o.idLumo03 = m.idLumo03 "
         "WHERE o.idLumo03 IS NULL OR m.anno <> 0 OR m.operatore NOT IN (SELECT "
         "codice_utente FROM nomiutenti WHERE cmbprogrammatori='X')"},
        {"technician sheets",
         "SELECT m.progressivo FROM mandato_lumoxl m LEFT JOIN lumoxl x ON x.idLumoXL = "
         "m.idLumoXL WHERE x.idLumoXL IS NULL OR m.operatore NOT IN (SELECT codice_utente "
         "FROM nomiutenti)"},
        {"contract numbers",
         "SELECT idContratto FROM contratto WHERE SUBSTRING_INDEX(nrContratto, '/', 1) NOT IN "
         "(SELECT codice_ditta FROM nomiditte) OR nrContratto NOT LIKE '%/ATC%'"},
        {"contract sections",
         "SELECT s.idContratto FROM sezionicontratto s LEFT JOIN contratto c ON c.idContratto = "
         "s.idContratto WHERE c.idContratto IS NULL OR s.sezione NOT IN ('A1','A2','B1','B2')"},
    };
    // In the hot-line rule, COALESCE turns a NULL flag into an empty string so that side is false
    // rather than NULL. The <> between two truth values then lists sheets where only one side
    // holds: a hot-line activity's sheet outside 1000000 to 1999999, or a consulting activity's
    // sheet inside that range. In the contract rule, SUBSTRING_INDEX keeps the text before the
    // first slash, so '123/ATC/1' must belong to company 123.
    expectNoOffenders(rules);
}

// The demo holds only what the program itself could have written, so that a
// record shown and saved without a change changes nothing a user can see.
TEST_F(DemoDataTest, RowsHoldWhatASaveWouldWrite) {
    // A budget of 12.5 differs from its rounding and is listed, while 12 is not. The totals rule
    // joins only requests that have sheets. Its <=> is the null-safe equality, so a NULL total
    // matches a sum that is NULL because every summed value is NULL.
    const Rule rules[] = {
        // The budget box takes whole numbers.
        {"project budget", "SELECT idProgetto FROM progetti WHERE budget <> ROUND(budget)"},
        // Planned hours and flat amount belong to the planning mode P alone,
        // which writes 0 for an empty box.
        {"activity planned figures",
         "SELECT idAttivita FROM attivita WHERE (extraFatturazione = 'P' AND (orePreviste IS NULL OR "
         "forfaitPrevisto IS NULL)) OR (extraFatturazione <> 'P' AND (orePreviste IS NOT NULL OR "
         "forfaitPrevisto IS NOT NULL))"},
        // An intervention's save writes its request's totals as the sums of
        // the request's interventions.
        {"request totals",
         "SELECT x.idLumoXL FROM lumoxl x JOIN (SELECT idLumoXL, SUM(ore) o, SUM(costoEsterno) e, "
         "SUM(costoMateriale) m, SUM(valoreMateriale) v FROM mandato_lumoxl GROUP BY idLumoXL) s "
         "ON s.idLumoXL = x.idLumoXL WHERE NOT (x.ore <=> s.o AND x.costoEsterno <=> s.e AND "
         "x.costoMateriale <=> s.m AND x.valoreMateriale <=> s.v)"},
        // The programmer's note box shows the order's shared annotation, and
        // the demo's orders have none.
        {"programmer notes", "SELECT mandato FROM mandato_lumo03 WHERE note IS NOT NULL"},
    };
    // A failure names the rule, so a broken demo row can be traced from the message.
    expectNoOffenders(rules);
}

} // namespace
