// The economic summary of the project editor, built on the private database
// with the confirmation lines from the simulator, under an Italian
// workstation (decimal comma).
#include "backoffice/conferme.h"
#include "backoffice/valoreconferma.h"
#include "common/registrazionisospese.h"
#include "projects/consuntivo.h"
#include "support/backofficefixture.h"
#include "support/testdatabase.h"

#include "consuntivopanel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Checks the project editor's economic summary: each test fills ConsuntivoPanel's three lists
// through loadConsuntivoGenerale by way of build(), then reads cells back by row key and column
// key. Rows inserted once for the suite give projects 20, 21 and 22 their stored values and work.
// SetUp gives the simulator confirmation lines for company 123. The confirmation's value comes
// from valoreConferma, or from the simulator once that is reset. Kept records in
// registrazioniSospese() are laid over the database figures. Figures use the workstation's decimal
// separator, a comma unless host.decimal changes it.
const QColor kBlue{26, 57, 115};
// In the deviation column, negative figures (-75, -500, -575) are expected in kRed and a positive
// one (525) in kBlue; every row's caption is kBlue.
const QColor kRed{250, 15, 0};

// Builds one confirmation line in the shape the simulator serves: series A, year 09, detail 1.
// Number 1234 therefore belongs to confirmation A-09-1234-1 and number 999 to another one.
// Quantity and price are strings, so a line can hold a non-number.
QJsonObject riga(const char* numero, const char* r, const char* quantita, const char* prezzo,
                 const char* tipologia) {
    return QJsonObject{{"serie", "A"},
                       {"anno", "09"},
                       {"numero", numero},
                       {"dettaglio", "1"},
                       {"riga", r},
                       {"data", "15/01/2009"},
                       {"articolo", "ART"},
                       {"descrizione", "Riga"},
                       {"quantita", quantita},
                       {"prezzo", prezzo},
                       {"tipologia", tipologia},
                       {"saldo", "0"}};
}

struct ValoreChiesto {
    QStringList parti;
};

// Every test shares the suite's database, so a test that alters a table must restore it before it
// ends.
class ConsuntivoTest : public WithSuiteDatabase<BackofficeTest> {
  protected:
    static void SetUpTestSuite() {
        WithSuiteDatabase<BackofficeTest>::SetUpTestSuite();
        // Project 20: stored values and some work of each kind. Project 21:
        // stored, every value Null.
        conn().execute("INSERT INTO progetti (idProgetto, ditta, TipologiaProgetto, valoreConfermaODL, "
                       "valoreConfermaCONS, valoreConfermaATC, valoreConfermaMODL, valoreConfermaALTR, "
                       "oreConfermaODL, oreConfermaCONS, oreConfermaATC) VALUES "
                       "(20, '731', 'P', 1000, 600, 250, 50, NULL, 40, 12, 5), "
                       "(21, '123', 'P', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
        // Activity 20/1 plans 10 hours; at 50 an hour they give Consulenze its total of 500.
        conn().execute("INSERT INTO attivita (idProgetto, idAttivita, extraFatturazione, orePreviste, "
                       "forfaitPrevisto) VALUES (20, 1, 'P', 10, NULL)");
        // The two entries' 0.1 and 0.2 hours make Consulenze's effective 0.3, worth 15 at 50.
        conn().execute("INSERT INTO mandato_attivita (operatore, anno, mandato, idProgetto, idAttivita, "
                       "oreContratto, oreExtraContratto, orePerse) VALUES ('OP',0,1,20,1,0.1,0,0), "
                       "('OP',0,2,20,1,0.2,0,0)");
        // Order 2001 is for programming (destination P). Its importo of 100 is the flat amount,
        // and its 2.5 planned hours at 30 add 75, so Programmazione totals 175.
        conn().execute(
            "INSERT INTO lumo03 (idProgetto, idLumo03, destinazione, stato, oreProgrammazionePreviste, "
            "importo) VALUES (20, 2001, 'P', 'A', 2.5, 100)");
        // 1.25 hours worked on order 2001 give the effective hours and a worked value of 1.25 x 30
        // = 37.5.
        conn().execute("INSERT INTO mandato_lumo03 (operatore, anno, mandato, idLumo03, oreLavorate) VALUES "
                       "('PR',0,1,2001,1.25)");
        // Request 2002 (tariff P) gives Assistenza Tecnica a flat amount and total of 500. Request
        // 2003 (tariff F) puts its 2 hours into the extra column as 100, at 50 an hour.
        conn().execute("INSERT INTO lumoxl (idProgetto, idLumoXL, tipoTariffa, forfaitPrevisto) VALUES "
                       "(20, 2002, 'P', 500), (20, 2003, 'F', NULL)");
        conn().execute(
            "INSERT INTO mandato_lumoxl (Serie, idLumoXL, progressivo, ore) VALUES ('X',2003,1,2)");
        // Project 22: the entries of activity 22/1 and order 2201, whose rows
        // another program deleted.
        conn().execute("INSERT INTO progetti (idProgetto, ditta, TipologiaProgetto, valoreConfermaODL, "
                       "valoreConfermaCONS, valoreConfermaATC, valoreConfermaMODL, valoreConfermaALTR, "
                       "oreConfermaODL, oreConfermaCONS, oreConfermaATC) VALUES "
                       "(22, '123', 'P', 300, 200, NULL, NULL, NULL, 5, 4, NULL)");
        // Entries 21 (3 contract hours plus 1 extra) and 22 (2 hours) on activity 22/1, and order
        // 2201's 4 hours, have no activity or order row. On their own they therefore count
        // nowhere.
        conn().execute("INSERT INTO mandato_attivita (operatore, anno, mandato, idProgetto, idAttivita, "
                       "oreContratto, oreExtraContratto, orePerse) VALUES ('OP',0,21,22,1,3,1,0), "
                       "('OP',0,22,22,1,2,0,0)");
        conn().execute("INSERT INTO mandato_lumo03 (operatore, anno, mandato, idLumo03, oreLavorate) VALUES "
                       "('PR',0,21,2201,4)");
    }

    // Each test starts with the same confirmation lines and an empty journal, so confRuns and the
    // journal filters see only that test's own builds.
    void SetUp() override {
        BackofficeTest::SetUp();
        sim.updateState([](QJsonObject& s) {
            s.insert(QStringLiteral("conferme"),
                     QJsonObject{{"123", QJsonArray{riga("1234", "1", "2", "500", "P4"),
                                                    riga("1234", "2", "10", "60", "CO"),
                                                    riga("1234", "3", "1", "100", "XX"),
                                                    // Not a number: adds nothing.
                                                    riga("1234", "4", "", "100", "Z4"),
                                                    // Another confirmation of the company.
                                                    riga("999", "1", "5", "5", "P4")}}});
        });
        sim.clearJournal();
    }

    // Builds the summary; the confirmation's value comes from the simulator,
    // or from valoreConferma when it is set.
    void build(const QString& idProgetto, const QString& conferma, const QString& ditta) {
        ValoreConfermaFn valore;
        // An empty function leaves the value to the simulator. Otherwise each request is logged as
        // series:year:number:detail in valoriChiesti and answered with the fixed value.
        if (valoreConferma)
            valore = [this](const QString& s, const QString& a, const QString& n, const QString& d) {
                valoriChiesti << QStringList{s, a, n, d}.join(QLatin1Char(':'));
                return *valoreConferma;
            };
        loadConsuntivoGenerale(panel.lstConsuntivoGenerale, panel.lstViewHead,
                               panel.lstHeadConsuntivoGenerale, idProgetto, conferma, ditta, valore);
    }

    // Returns the selling prices of the five categories and of the totals, space-separated in that
    // order, e.g. "1000 600 0 0 100 1700".
    std::string prices() const {
        QStringList out;
        for (const char* key :
             {"PROGRAMMAZIONE", "CONSULENZE", "ASSISTENZATECNICA", "MODULI", "ALTRI", "TOTALI"})
            out << cellAt(panel.lstConsuntivoGenerale, key, "PREZZOVENDITA");
        return out.join(' ').toStdString();
    }

    // Counts the back-office runs that read confirmation lines, i.e. journal commands containing
    // "CONF,".
    int confRuns() const {
        int n = 0;
        for (const QString& line : sim.journal().commands())
            n += line.contains(QStringLiteral("CONF,")) ? 1 : 0;
        return n;
    }

    ConsuntivoPanel panel;
    QStringList valoriChiesti;
    // Set by default, so builds do not ask the simulator for the value; tests that want the
    // simulator's answer reset it.
    std::optional<double> valoreConferma = 1700;
};

// With no project, the categories come only from the confirmation lines and carry no hours. One
// CONF run reads the lines and one VALR210 run, keyed A:09:1234:1, reads the value.
TEST_F(ConsuntivoTest, NewProjectTakesThePricesOfTheConfirmationLines) {
    valoreConferma.reset();
    build("", "A-09-1234-1", "123");

    EXPECT_EQ(prices(), "1000 600 0 0 100 1700");
    for (const char* key : {"PROGRAMMAZIONE", "CONSULENZE", "ASSISTENZATECNICA"}) {
        EXPECT_EQ(cellAt(panel.lstConsuntivoGenerale, key, "ORE"), "0") << key;
        EXPECT_EQ(cellAt(panel.lstConsuntivoGenerale, key, "OREEFFETTIVE"), "0") << key;
    }
    // The simulator's own sum of the header's lines.
    EXPECT_EQ(cellAt(panel.lstConsuntivoGenerale, "TOTALECONFERMA", "PREZZOVENDITA"), "1700");
    const QStringList commands = sim.journal().commands();
    EXPECT_EQ(commands.filter("CONF,").size(), 1);
    EXPECT_EQ(commands.filter("VALR210,A:09:1234:1").size(), 1);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// The simulator's 1699.5 is written with a decimal comma, while TOTALI keeps the lines' sum of
// 1700: the value is read apart from the lines.
TEST_F(ConsuntivoTest, TheConfirmationsValueInRegionalFormat) {
    valoreConferma.reset();
    sim.updateState([](QJsonObject& s) { s.insert("valoriR210", QJsonObject{{"A-09-1234-1", 1699.5}}); });
    build("", "A-09-1234-1", "123");
    EXPECT_EQ(cellAt(panel.lstConsuntivoGenerale, "TOTALECONFERMA", "PREZZOVENDITA"), "1699,5");
    EXPECT_EQ(cellAt(panel.lstConsuntivoGenerale, "TOTALI", "PREZZOVENDITA"), "1700");
}

TEST_F(ConsuntivoTest, StoredProjectValuesReplaceTheConfirmationLines) {
    // Company 731 is passed, but the stored project's 123 is the one asked.
    build("21", "A-09-1234-1", "731");
    // Project 21 is stored, so its Null values show as 0 and the lines' 1700 goes unused, yet the
    // lines are still read once.
    EXPECT_EQ(prices(), "0 0 0 0 0 0");
    EXPECT_EQ(confRuns(), 1);
    EXPECT_TRUE(sim.journal().commands().join('\n').contains("CONF,123,"));
}

// An empty confirmation code skips both the lines and the value. Prices then come from project 20
// alone: 1000 + 600 + 250 + 50 + 0 = 1900.
TEST_F(ConsuntivoTest, NoConfirmationNoConfirmationRow) {
    build("20", "", "731");
    EXPECT_EQ(prices(), "1000 600 250 50 0 1900");
    EXPECT_EQ(rowByKey(panel.lstConsuntivoGenerale, "TOTALECONFERMA"), nullptr);
    EXPECT_TRUE(valoriChiesti.isEmpty());
    EXPECT_EQ(confRuns(), 0);
}

// With no company the lines are not read, so a new project has all-zero prices.
TEST_F(ConsuntivoTest, EmptyCompanySkipsTheConfirmationLines) {
    valoreConferma = 0;
    build("", "A-09-1234-1", "");
    EXPECT_EQ(prices(), "0 0 0 0 0 0");
    EXPECT_EQ(confRuns(), 0);
    // The value is still asked for: the back office may not give it.
    EXPECT_EQ(cellAt(panel.lstConsuntivoGenerale, "TOTALECONFERMA", "PREZZOVENDITA"), "0");
}

TEST_F(ConsuntivoTest, RowsShowTheProjectsFiguresInRegionalFormat) {
    valoreConferma = 1899.5;
    build("20", "A-09-1234-1", "");
    EXPECT_EQ(valoriChiesti, QStringList{"A:09:1234:1"});
    QTreeWidget* list = panel.lstConsuntivoGenerale;
    // Description, price, hours, effective hours, flat amount, total,
    // worked value, deviation (flat amount less total), extra.
    EXPECT_EQ(rowTexts(list->topLevelItem(0)), "      ||Previste|Effettive|||||");
    // Flat amount 100 plus 2.5 planned hours at 30 gives 175, and the deviation is 100 - 175 =
    // -75.
    EXPECT_EQ(rowTexts(rowByKey(list, "PROGRAMMAZIONE")), "Programmazione|1000|40|1,25|100|175|37,5|-75|0");
    EXPECT_EQ(rowTexts(rowByKey(list, "CONSULENZE")), "Consulenze|600|12|0,3|0|500|15|-500|0");
    // Request 2002's 500 is both the flat amount and the total, so the deviation is 0; request
    // 2003's 2 hours at 50 show as extra 100.
    EXPECT_EQ(rowTexts(rowByKey(list, "ASSISTENZATECNICA")), "Assistenza Tecnica|250|5|0|500|500|0|0|100");
    EXPECT_EQ(rowTexts(rowByKey(list, "MODULI")), "Moduli|50|0|0|0|0|0|0|0");
    EXPECT_EQ(rowTexts(rowByKey(list, "ALTRI")), "Altri|0|0|0|0|0|0|0|0");
    EXPECT_EQ(rowTexts(list->topLevelItem(6)), " ");
    // Each column sums the category rows, e.g. effective hours 1.25 + 0.3 = 1.55 and deviation -75
    // - 500 + 0 = -575.
    EXPECT_EQ(rowTexts(rowByKey(list, "TOTALI")), "Totali|1900|57|1,55|600|1175|52,5|-575|100");
    EXPECT_EQ(rowTexts(rowByKey(list, "TOTALECONFERMA")), "Totale Valore Conf.|1899,5");
    // The rows in order as key and caption; the sub-heading and the blank spacer carry an empty
    // key.
    EXPECT_EQ(rowList(list),
              ":      ,PROGRAMMAZIONE:Programmazione,CONSULENZE:Consulenze,"
              "ASSISTENZATECNICA:Assistenza Tecnica,MODULI:Moduli,ALTRI:Altri,: ,TOTALI:Totali,"
              "TOTALECONFERMA:Totale Valore Conf.");

    // Deviation colours by sign; MODULI's "0" keeps the list's colour.
    const int scostamento = columnByKey(list, "SCOSTAMENTO");
    EXPECT_EQ(rowByKey(list, "CONSULENZE")->foreground(scostamento).color(), kRed);
    EXPECT_EQ(rowByKey(list, "PROGRAMMAZIONE")->foreground(scostamento).color(), kRed);
    EXPECT_EQ(rowByKey(list, "ASSISTENZATECNICA")->foreground(scostamento).color(), kBlue);
    EXPECT_EQ(rowByKey(list, "TOTALI")->foreground(scostamento).color(), kRed);
    EXPECT_EQ(rowByKey(list, "MODULI")->foreground(scostamento).style(), Qt::NoBrush);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        EXPECT_TRUE(row->font(0).bold()) << i;
        EXPECT_EQ(row->foreground(0).color(), kBlue) << i;
        EXPECT_FALSE(row->isSelected()) << i;
    }
    EXPECT_TRUE(list->topLevelItem(0)->font(3).bold());
    EXPECT_FALSE(rowByKey(list, "TOTALI")->font(1).bold());
}

// Records the back office took and the database did not count in every
// figure once, with what was booked: of each kind a change of a stored record
// and a new one, with time entries changed and new.
TEST_F(ConsuntivoTest, EachKeptRecordCountsOnceInEveryFigure) {
    using G = GenereRegistrazione;
    // Empties the shared kept-record registry on entry and again on scope exit, so the records
    // kept here reach no other test even when an expectation fails.
    struct Pulita {
        Pulita() { registrazioniSospese().svuota(); }
        ~Pulita() { registrazioniSospese().svuota(); }
    } pulita;
    // Keeps a record under its kind and key, together with the figures the summary is to count for
    // it.
    const auto tieni = [](G genere, const char* chiave, CifreRegistrazione c) {
        registrazioniSospese().tieni(genere, chiave, QStringLiteral("Il record ") + chiave, {}, 0,
                                     std::move(c));
    };
    // Builds a record's figures for a project and number, passing each value through cifraColonna.
    const auto cifre = [](const char* progetto, const char* numero, QHash<Codice, QString> codici,
                          const QHash<Cifra, double>& valori) {
        CifreRegistrazione c;
        c.progetto = progetto;
        c.numero = numero;
        c.codici = std::move(codici);
        for (const auto& [colonna, valore] : valori.asKeyValueRange())
            c.valori.insert(colonna, cifraColonna(valore));
        return c;
    };
    // Orders: 2001 changed, 2004 new; entry 1 of 2001 changed, entry 2 on 2004 new.
    CifreRegistrazione c = cifre("20", "2001", {{Codice::destinazione, "P"}, {Codice::stato, "A"}},
                                 {{Cifra::oreProgrammazionePreviste, 3}, {Cifra::importo, 150.5}});
    c.ordine = "2001";
    tieni(G::Ordine, "2001", c);
    c = cifre("20", "2004", {{Codice::destinazione, "P"}, {Codice::stato, "A"}},
              {{Cifra::oreProgrammazionePreviste, 1}, {Cifra::importo, 0.5}});
    c.ordine = "2004";
    tieni(G::Ordine, "2004", c);
    // Entry 1 of order 2001 goes from 1.25 to 2 hours and entry 2 on new order 2004 adds 0.5, so
    // the effective hours are 2.5 and the worked value is 75 at 30.
    for (const auto& [numero, ordine, ore] : {std::tuple{"1", "2001", 2.0}, std::tuple{"2", "2004", 0.5}}) {
        c = cifre("20", numero, {}, {{Cifra::oreLavorate, ore}});
        c.ordine = ordine;
        c.operatore = "PR";
        tieni(G::MandatoProgrammatore, numero, c);
    }
    // Activities: 20/1 changed, 20/2 new; entry 1 changed, entry 3 on 20/2 new.
    c = cifre("20", "1", {{Codice::hotLine, ""}, {Codice::extraFatturazione, "P"}},
              {{Cifra::orePreviste, 8}});
    c.attivita = "1";
    tieni(G::Attivita, "20/1", c);
    // Activity 20/2 is billed as G with no planned hours, so Consulenze's total is 20/1's 8 hours
    // at 50 = 400.
    c = cifre("20", "2", {{Codice::hotLine, ""}, {Codice::extraFatturazione, "G"}}, {});
    c.attivita = "2";
    tieni(G::Attivita, "20/2", c);
    // Entry 1 rises from 0.1 to 0.4 hours, entry 2's stored 0.2 stays and new entry 3 adds 1,
    // giving 1.6 effective hours, 80 at 50.
    for (const auto& [numero, attivita, ore] : {std::tuple{"1", "1", 0.4}, std::tuple{"3", "2", 1.0}}) {
        c = cifre("20", numero, {},
                  {{Cifra::oreContratto, ore}, {Cifra::oreExtraContratto, 0}, {Cifra::orePerse, 0}});
        c.attivita = attivita;
        c.operatore = "OP";
        tieni(G::MandatoConsulente, numero, c);
    }
    // Requests: 2002 and 2003 changed, 2005 new with an intervention.
    c = cifre("20", "2002", {{Codice::tipoTariffa, "P"}}, {{Cifra::forfaitPrevisto, 600}});
    c.richiesta = "2002";
    tieni(G::Richiesta, "2002", c);
    c = cifre("20", "2003", {{Codice::tipoTariffa, "G"}}, {});
    c.richiesta = "2003";
    tieni(G::Richiesta, "2003", c);
    // New request 2005 adds 50.5 to 2002's new flat 600. Its intervention's 1 hour plus 2003's 2
    // gives 3 effective hours, 150 at 50, and no extra.
    c = cifre("20", "2005", {{Codice::tipoTariffa, "P"}}, {{Cifra::forfaitPrevisto, 50.5}});
    c.richiesta = "2005";
    tieni(G::Richiesta, "2005", c);
    c = cifre("20", "1", {}, {{Cifra::ore, 1}});
    c.richiesta = "2005";
    tieni(G::MandatoTecnico, "2005/1", c);

    build("20", "A-09-1234-1", "");
    QTreeWidget* list = panel.lstConsuntivoGenerale;
    // 150.5 rounds to 150, with 0.5 to 150 again; the hours are 2001's 3 and 2004's 1.
    EXPECT_EQ(rowTexts(rowByKey(list, "PROGRAMMAZIONE")), "Programmazione|1000|40|2,5|150|270|75|-120|0");
    EXPECT_EQ(rowTexts(rowByKey(list, "CONSULENZE")), "Consulenze|600|12|1,6|0|400|80|-400|0");
    // 2003's 2 hours are borne by the project now; 600 + 50.5 rounds to 650.
    EXPECT_EQ(rowTexts(rowByKey(list, "ASSISTENZATECNICA")), "Assistenza Tecnica|250|5|3|650|650|150|0|0");
    // Totals: 2.5 + 1.6 + 3 = 7.1 hours, 150 + 0 + 650 = 800 flat, 270 + 400 + 650 = 1320 total
    // and -120 - 400 + 0 = -520 deviation.
    EXPECT_EQ(rowTexts(rowByKey(list, "TOTALI")), "Totali|1900|57|7,1|800|1320|305|-520|0");

    // Nothing kept: the database's figures.
    registrazioniSospese().svuota();
    build("20", "A-09-1234-1", "");
    // With the registry emptied, the totals are the same database figures as in
    // RowsShowTheProjectsFiguresInRegionalFormat.
    EXPECT_EQ(rowTexts(rowByKey(list, "TOTALI")), "Totali|1900|57|1,55|600|1175|52,5|-575|100");
}

// Activity 22/1 and order 2201 kept, each booked while another program
// deleted its row: their stored entries (6 and 4 hours) stay in the
// effective hours and the worked value; entry 22 kept changed (2 to 2.5
// hours) counts once, as booked. Once the records are no longer kept, their
// entries count nowhere, as the database has them.
TEST_F(ConsuntivoTest, AKeptRecordWithoutItsRowCountsItsStoredEntries) {
    using G = GenereRegistrazione;
    struct Pulita {
        Pulita() { registrazioniSospese().svuota(); }
        ~Pulita() { registrazioniSospese().svuota(); }
    } pulita;
    const auto tieni = [](G genere, const char* chiave, CifreRegistrazione c) {
        registrazioniSospese().tieni(genere, chiave, QStringLiteral("Il record ") + chiave, {}, 0,
                                     std::move(c));
    };
    CifreRegistrazione c;
    c.progetto = "22";
    c.numero = c.attivita = "1";
    c.codici = {{Codice::hotLine, ""}, {Codice::extraFatturazione, "P"}};
    c.valori = {{Cifra::orePreviste, cifraColonna(6)}};
    tieni(G::Attivita, "22/1", c);
    // Reset so that the activity's number, codes and values do not carry over into the order.
    c = {};
    c.progetto = "22";
    c.numero = c.ordine = "2201";
    // Destination G, with no importo or planned hours: the order adds only its stored entry's 4
    // hours, 120 at 30.
    c.codici = {{Codice::destinazione, "G"}, {Codice::stato, "A"}};
    tieni(G::Ordine, "2201", c);
    QTreeWidget* list = panel.lstConsuntivoGenerale;
    const auto righe = [list] {
        return std::vector<std::string>{rowTexts(rowByKey(list, "PROGRAMMAZIONE")),
                                        rowTexts(rowByKey(list, "CONSULENZE"))};
    };

    build("22", "", "");
    // 4 hours at 30; 6 hours at 50, 6 planned at 50 too.
    EXPECT_EQ(righe(), (std::vector<std::string>{"Programmazione|300|5|4|0|0|120|0|0",
                                                 "Consulenze|200|4|6|0|300|300|-300|0"}));

    // Entry 22, kept with 2.5 hours, replaces its stored 2: 3 + 1 + 2.5 = 6.5 effective hours, 325
    // at 50.
    c = {};
    c.progetto = "22";
    c.numero = "22";
    c.attivita = "1";
    c.operatore = "OP";
    c.valori = {{Cifra::oreContratto, cifraColonna(2.5)},
                {Cifra::oreExtraContratto, cifraColonna(0)},
                {Cifra::orePerse, cifraColonna(0)}};
    tieni(G::MandatoConsulente, "22", c);
    build("22", "", "");
    EXPECT_EQ(righe(), (std::vector<std::string>{"Programmazione|300|5|4|0|0|120|0|0",
                                                 "Consulenze|200|4|6,5|0|300|325|-300|0"}));

    registrazioniSospese().svuota();
    build("22", "", "");
    EXPECT_EQ(righe(),
              (std::vector<std::string>{"Programmazione|300|5|0|0|0|0|0|0", "Consulenze|200|4|0|0|0|0|0|0"}));
}

TEST_F(ConsuntivoTest, ColumnsKeysWidthsAndHeaders) {
    build("20", "", "");
    struct Expected {
        QTreeWidget* list;
        QStringList keys;
        QList<int> perMille;
    };
    const Expected lists[] = {
        {panel.lstConsuntivoGenerale,
         {"DESCRIZIONE", "PREZZOVENDITA", "ORE", "OREEFFETTIVE", "FORFAIT", "TOTALE", "CONSUNTIVO",
          "SCOSTAMENTO", "EXTRACONTRATTO"},
         {210, 140, 110, 110, 0, 0, 0, 0, 0}},
        {panel.lstHeadConsuntivoGenerale,
         {"DESCRIZIONE", "PREZZOVENDITA", "ORE", "FORFAIT", "TOTALE", "CONSUNTIVO", "SCOSTAMENTO",
          "EXTRACONTRATTO"},
         {210, 140, 220, 0, 0, 0, 0, 0}},
        {panel.lstViewHead, {"", "", ""}, {350, 220, 430}},
    };
    for (const Expected& e : lists) {
        const QString name = e.list->objectName();
        EXPECT_TRUE(e.list->isHeaderHidden()) << name.toStdString();
        ASSERT_EQ(e.list->columnCount(), e.keys.size()) << name.toStdString();
        for (int c = 0; c < e.keys.size(); ++c) {
            // A column's key lives in the header item's Qt::UserRole data.
            EXPECT_EQ(e.list->headerItem()->data(c, Qt::UserRole).toString(), e.keys.at(c))
                << name.toStdString();
            // Widths are per mille of the list's width, truncated by integer division; 0 per mille
            // gives a zero width.
            EXPECT_EQ(e.list->columnWidth(c), e.list->width() * e.perMille.at(c) / 1000)
                << name.toStdString();
        }
    }
    // Numbers right, descriptions left; the caption's middle column centred.
    QTreeWidgetItem* programmazione = rowByKey(panel.lstConsuntivoGenerale, "PROGRAMMAZIONE");
    EXPECT_TRUE(programmazione->textAlignment(1) & Qt::AlignRight);
    EXPECT_FALSE(programmazione->textAlignment(0) & Qt::AlignRight);
    EXPECT_TRUE(panel.lstViewHead->topLevelItem(0)->textAlignment(1) & Qt::AlignHCenter);

    EXPECT_EQ(rowList(panel.lstViewHead), ":");
    EXPECT_EQ(rowTexts(panel.lstViewHead->topLevelItem(0)), "|Preventivo|");
    const QTreeWidgetItem* caption = panel.lstViewHead->topLevelItem(0);
    EXPECT_TRUE(caption->font(1).bold());
    EXPECT_EQ(caption->foreground(1).color(), kBlue);
    EXPECT_EQ(
        rowTexts(panel.lstHeadConsuntivoGenerale->topLevelItem(0)),
        "      |Prezzo Vendita|Ore a carico progetto|Forfait|Totale|Consuntivo|Scostamento|Extra Contratto");
    EXPECT_TRUE(panel.lstHeadConsuntivoGenerale->topLevelItem(0)->font(7).bold());
}

TEST_F(ConsuntivoTest, ASecondBuildLeavesOneSetOfRows) {
    build("20", "A-09-1234-1", "");
    build("20", "A-09-1234-1", "");
    EXPECT_EQ(panel.lstViewHead->topLevelItemCount(), 1);
    EXPECT_EQ(panel.lstHeadConsuntivoGenerale->topLevelItemCount(), 1);
    // Nine rows: the sub-heading, five categories, the spacer, the totals and the confirmation's
    // value.
    EXPECT_EQ(panel.lstConsuntivoGenerale->topLevelItemCount(), 9);
    EXPECT_EQ(panel.lstConsuntivoGenerale->columnCount(), 9);
    EXPECT_EQ(panel.lstViewHead->columnCount(), 3);
}

TEST_F(ConsuntivoTest, TotalsSumTheCategoryRowsAndSkipNonNumbers) {
    build("20", "", "");
    QTreeWidget* list = panel.lstConsuntivoGenerale;
    rowByKey(list, "MODULI")->setText(1, "12,25");
    rowByKey(list, "ALTRI")->setText(1, "abc");
    rowByKey(list, "CONSULENZE")->setText(7, "600");
    // Recomputes TOTALI from the category rows as they stand: 1000 + 600 + 250 + 12.25 = 1862.25,
    // skipping Altri's "abc". The deviation is -75 + 600 + 0 + 0 + 0 = 525, positive and so blue.
    aggiornaTotaliConsuntivo(list, false);
    EXPECT_EQ(cellAt(list, "TOTALI", "PREZZOVENDITA"), "1862,25");
    EXPECT_EQ(cellAt(list, "TOTALI", "SCOSTAMENTO"), "525");
    EXPECT_EQ(rowByKey(list, "TOTALI")->foreground(columnByKey(list, "SCOSTAMENTO")).color(), kBlue);
    // There is no confirmation code, so there is no TOTALECONFERMA row, and recomputing adds none.
    EXPECT_EQ(list->topLevelItemCount(), 8);
}

TEST_F(ConsuntivoTest, ADatabaseErrorStopsTheBuildWithAMessage) {
    // Renaming lumoxl makes its reads fail with the server's error 1146 (no such table). The name
    // is put back at once because the suite shares the database.
    conn().execute("RENAME TABLE lumoxl TO lumoxl_fuori");
    build("20", "", "");
    conn().execute("RENAME TABLE lumoxl_fuori TO lumoxl");

    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith("1146 - ")) << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().title, "VELMARO");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    // The rows built before the failure stay: here only the sub-heading, as
    // the requests' effective hours, read before any category row, fail too
    // instead of counting as 0.
    EXPECT_EQ(rowList(panel.lstConsuntivoGenerale), ":      ");
    EXPECT_EQ(panel.lstHeadConsuntivoGenerale->topLevelItemCount(), 1);
}

TEST_F(ConsuntivoTest, WhatTheBackOfficeDidNotGiveIsSaidAndNeverShownAsZero) {
    // With the back office unreachable, whatever would have been read from it is reported, never
    // replaced by zeros.
    takeServerDown();
    valoreConferma.reset();
    const QString giu = QStringLiteral(": il gestionale non è raggiungibile.");

    // A new project's prices come from the confirmation's lines: without them
    // there is no summary to show, only the reason.
    build("", "A-09-1234-1", "123");
    EXPECT_EQ(
        boxes.texts(),
        QStringList{QStringLiteral("Impossibile leggere le righe della conferma della ditta 123") + giu});
    // Without the lines, no category, total or confirmation row is built.
    for (const char* key : {"PROGRAMMAZIONE", "MODULI", "TOTALI", "TOTALECONFERMA"})
        EXPECT_EQ(rowByKey(panel.lstConsuntivoGenerale, key), nullptr) << key;
    boxes.shown.clear();

    // A stored project shows its stored figures; only the confirmation's
    // value is missing, said once and shown as no figure.
    build("21", "A-09-1234-1", "731");
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Impossibile leggere il valore della conferma A.1234 09") + giu});
    EXPECT_EQ(prices(), "0 0 0 0 0 0");
    ASSERT_NE(rowByKey(panel.lstConsuntivoGenerale, "TOTALECONFERMA"), nullptr);
    // The confirmation's row stays, with an empty cell rather than 0.
    EXPECT_EQ(cellAt(panel.lstConsuntivoGenerale, "TOTALECONFERMA", "PREZZOVENDITA"), "");
}

TEST_F(ConsuntivoTest, PointWorkstationsWriteAPoint) {
    // A workstation whose separator is a point writes 1.55 and 52.5; whole numbers look the same
    // either way.
    host.decimal = ".";
    build("20", "", "");
    EXPECT_EQ(rowTexts(rowByKey(panel.lstConsuntivoGenerale, "TOTALI")),
              "Totali|1900|57|1.55|600|1175|52.5|-575|100");
}

} // namespace
