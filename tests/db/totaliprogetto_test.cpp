#include "common/error.h"
#include "common/registrazionisospese.h"
#include "db/totaliprogetto.h"
#include "support/dbfaults.h"
#include "support/testdatabase.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

Decimal d(const char* text) {
    return Decimal::parse(QString::fromLatin1(text)).value();
}

// Project 1: stored values, no work. Project 2: every kind of record the
// totals tell apart (all its stored values Null). Project 3: two flat amounts
// of 10.5. Project 4 has records but no row in progetti.
class TotaliProgettoDb : public DatabaseTest<> {
  protected:
    static void SetUpTestSuite() {
        DatabaseTest<>::SetUpTestSuite();
        conn().execute(
            "INSERT INTO progetti (idProgetto, valoreConfermaODL, valoreConfermaCONS, valoreConfermaATC, "
            "valoreConfermaMODL, valoreConfermaALTR, oreConfermaODL, oreConfermaCONS, oreConfermaATC) "
            "VALUES (1, 1000, 600, NULL, NULL, 100, 40, 12, NULL), "
            "(2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), (3, 1, 2, 3, 4, 5, 6, 7, 8)");
        // Activities: P planned and worked; R nowhere; a hot-line G worked but
        // not effective; F extra; Null code nowhere; G with a Null lost-hours
        // entry (worked, but that entry is not effective).
        conn().execute(
            "INSERT INTO attivita (idProgetto, idAttivita, hotLine, extraFatturazione, orePreviste, "
            "forfaitPrevisto) VALUES (2,1,NULL,'P',8,500), (2,2,NULL,'R',5,100), (2,3,'X','G',NULL,NULL), "
            "(2,4,NULL,'F',NULL,NULL), (2,5,NULL,NULL,7,70), (2,6,NULL,'G',NULL,NULL), "
            "(3,1,NULL,'P',NULL,10.5), (3,2,NULL,'P',NULL,10.5), (4,1,NULL,'G',NULL,NULL)");
        conn().execute(
            "INSERT INTO mandato_attivita (operatore, anno, mandato, idProgetto, idAttivita, idLumo03, "
            "oreContratto, oreExtraContratto, orePerse) VALUES "
            "('OP',0,101,2,1,NULL,2,1,0), ('OP',0,102,2,2,NULL,4,0,0), ('OP',0,103,2,3,NULL,2,0,0), "
            "('OP',0,104,2,4,NULL,1.5,0,0), ('OP',0,105,2,5,NULL,6,0,0), "
            "('OP',0,106,2,6,NULL,0.1,0.2,NULL), ('OP',0,107,2,6,NULL,0.1,0,0.2), "
            "('OP',0,108,2,NULL,201,9,0,0), ('OP',0,109,4,1,NULL,5,0,0)");
        // Requests: P planned and worked; Null tariff only effective; S extra;
        // C nowhere; G with a Null intervention; H extra.
        conn().execute(
            "INSERT INTO lumoxl (idProgetto, idLumoXL, tipoTariffa, orePreviste, forfaitPrevisto) VALUES "
            "(2,21,'P',4,200), (2,22,NULL,9,90), (2,23,'S',NULL,NULL), (2,24,'C',NULL,NULL), "
            "(2,25,'G',NULL,NULL), (2,26,'H',NULL,NULL), (4,41,'G',NULL,NULL)");
        conn().execute(
            "INSERT INTO mandato_lumoxl (Serie, idLumoXL, progressivo, ore) VALUES "
            "('X',21,1,2.5), ('X',22,1,3), ('X',23,1,1), ('X',24,1,5), ('X',25,1,NULL), ('X',25,2,1), "
            "('X',26,1,0.25), ('X',41,1,7)");
        // Work orders: annulled P still counted, not effective; G effective;
        // C extra; I nowhere; S worked, not effective; P with half a unit.
        conn().execute(
            "INSERT INTO lumo03 (idProgetto, idLumo03, destinazione, stato, oreProgrammazionePreviste, "
            "importo) VALUES (2,201,'P','X',10,1000), (2,202,'G',NULL,NULL,NULL), "
            "(2,203,'C','A',NULL,NULL), (2,204,'I','A',NULL,NULL), (2,205,'S','A',NULL,NULL), "
            "(2,206,'P','C',2.5,0.5), (4,401,'G','A',NULL,NULL)");
        conn().execute(
            "INSERT INTO mandato_lumo03 (operatore, anno, mandato, idLumo03, oreLavorate) VALUES "
            "('PR',0,1,201,4), ('PR',0,2,202,2), ('PR',0,3,203,3), ('PR',0,4,204,9), ('PR',0,5,205,1), "
            "('PR',0,6,206,0.75), ('PR',0,7,401,8)");
        // Entries of activity 2/8, order 208 and request 28, whose rows
        // another program deleted: counted only while those records are kept.
        conn().execute(
            "INSERT INTO mandato_attivita (operatore, anno, mandato, idProgetto, idAttivita, idLumo03, "
            "oreContratto, oreExtraContratto, orePerse) VALUES ('OP',0,112,2,8,NULL,1.25,0.5,0.25)");
        conn().execute("INSERT INTO mandato_lumo03 (operatore, anno, mandato, idLumo03, oreLavorate) VALUES "
                       "('PR',0,9,208,1.75)");
        conn().execute(
            "INSERT INTO mandato_lumoxl (Serie, idLumoXL, progressivo, ore) VALUES ('X',28,1,0.75)");
    }
};

ValoriEOreProgetto passedIn() {
    ValoriEOreProgetto v;
    v.valoreODL = v.valoreCONS = v.valoreATC = v.valoreMODL = v.valoreALTR = d("7");
    v.oreConfermaODL = v.oreConfermaCONS = v.oreConfermaATC = d("9");
    v.oreEffettiveODL = v.oreEffettiveCONS = v.oreEffettiveATC = d("9");
    return v;
}

QStringList figures(const ValoriEOreProgetto& v) {
    QStringList out;
    for (const Decimal& x :
         {v.valoreODL, v.valoreCONS, v.valoreATC, v.valoreMODL, v.valoreALTR, v.oreConfermaODL,
          v.oreConfermaCONS, v.oreConfermaATC, v.oreEffettiveODL, v.oreEffettiveCONS, v.oreEffettiveATC})
        out << x.toString();
    return out;
}

QStringList figures(const TotaliProgetto& t) {
    return {t.orePreviste.toString(), t.forfaitPrevisto.toString(), t.oreCarico.toString(),
            t.oreExtra.toString()};
}

TEST_F(TotaliProgettoDb, ConfirmationValuesAndEffectiveHours) {
    const struct {
        const char* id;
        const char* expected; // ODL CONS ATC MODL ALTR | hours ODL CONS ATC | effective ODL CONS ATC
    } cases[] = {
        // Stored values replace the passed ones, Null as 0.
        {"1", "1000 600 0 0 100 40 12 0 0 0 0"},
        // Annulled and S orders, hot-line, F and R activities, C, S and H
        // requests and the Null lost hours left out of the effective hours.
        {"2", "0 0 0 0 0 0 0 0 2.75 3.3 6.5"},
        // No project row: the values come back as passed, the effective hours still count.
        {"4", "7 7 7 7 7 0 0 0 8 5 7"},
        {"99", "7 7 7 7 7 0 0 0 0 0 0"},
        // Not a whole number: nothing runs.
        {"", "7 7 7 7 7 0 0 0 0 0 0"},
        {"2 ", "7 7 7 7 7 0 0 0 0 0 0"},
        {"2 OR 1=1", "7 7 7 7 7 0 0 0 0 0 0"},
    };
    for (const auto& c : cases) {
        ValoriEOreProgetto v = passedIn();
        getValoriConfermaProgetto(QString::fromLatin1(c.id), v);
        EXPECT_EQ(figures(v).join(' ').toStdString(), c.expected) << "project '" << c.id << "'";
    }
}

TEST_F(TotaliProgettoDb, TotalsPerKindOfWork) {
    using Routine = TotaliProgetto (*)(const QString&);
    const struct {
        Routine routine;
        const char* id;
        const char* expected; // planned hours, flat amount, borne by the project, extra
    } cases[] = {
        {calcolaTotaliAttivitaProgetto, "2", "8 500 5.6 1.5"},
        {calcolaTotaliLumoXLProgetto, "2", "4 200 3.5 1.25"},
        // 1000 + 0.5 rounds to the even 1000.
        {calcolaTotaliLumo03Progetto, "2", "12.5 1000 7.75 3"},
        // 10.5 gives 10, then 20.5 gives 20.
        {calcolaTotaliAttivitaProgetto, "3", "0 20 0 0"},
        {calcolaTotaliAttivitaProgetto, "1", "0 0 0 0"},
        {calcolaTotaliLumoXLProgetto, "1", "0 0 0 0"},
        {calcolaTotaliLumo03Progetto, "1", "0 0 0 0"},
        {calcolaTotaliAttivitaProgetto, "4", "0 0 5 0"},
        {calcolaTotaliLumo03Progetto, "0", "0 0 0 0"},
        {calcolaTotaliLumoXLProgetto, "-2", "0 0 0 0"},
        {calcolaTotaliAttivitaProgetto, "2x", "0 0 0 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(figures(c.routine(QString::fromLatin1(c.id))).join(' ').toStdString(), c.expected)
            << "project '" << c.id << "'";
}

TEST_F(TotaliProgettoDb, HoursOfOneRecord) {
    // Each sum added on its own: the Null lost hours leave out only themselves.
    EXPECT_EQ(getTotaleOreMandatiAttivita("2", "6"), d("0.6"));
    EXPECT_EQ(getTotaleOreMandatiAttivita("2", "1"), d("3"));
    EXPECT_EQ(getTotaleOreMandatiAttivita("2", "99"), Decimal());
    EXPECT_EQ(getTotaleOreMandatiAttivita("0", "1"), Decimal());
    EXPECT_EQ(getTotaleOreMandatiAttivita("2", ""), Decimal());
    EXPECT_EQ(getTotaleOreMandatiLumoXL("25"), d("1"));
    EXPECT_EQ(getTotaleOreMandatiLumoXL("22"), d("3"));
    EXPECT_EQ(getTotaleOreMandatiLumoXL("0"), Decimal());
    EXPECT_EQ(getTotaleOreLavorateLumo03("206"), d("0.75"));
    EXPECT_EQ(getTotaleOreLavorateLumo03("999"), Decimal());
}

// With the connection closed every statement fails: ids that are refused
// must not get that far, and every routine hands the failure on.
TEST_F(TotaliProgettoDb, FailuresAndRefusedIds) {
    DtVelmaroEnv::instance().LumoConn.close();
    struct Reopen {
        ~Reopen() { TestDatabase::connect(databaseName()); }
    } reopen;

    for (const char* id : {"", "0", "-1", "abc", " 2", "2;"}) {
        EXPECT_NO_THROW(calcolaTotaliAttivitaProgetto(QString::fromLatin1(id))) << id;
        EXPECT_NO_THROW(calcolaTotaliLumoXLProgetto(QString::fromLatin1(id))) << id;
        EXPECT_NO_THROW(calcolaTotaliLumo03Progetto(QString::fromLatin1(id))) << id;
        EXPECT_NO_THROW(getTotaleOreMandatiLumoXL(QString::fromLatin1(id))) << id;
        EXPECT_NO_THROW(getTotaleOreLavorateLumo03(QString::fromLatin1(id))) << id;
        EXPECT_NO_THROW(getTotaleOreMandatiAttivita("2", QString::fromLatin1(id))) << id;
        EXPECT_NO_THROW(getTotaleOreMandatiAttivita(QString::fromLatin1(id), "1")) << id;
    }

    ValoriEOreProgetto v = passedIn();
    EXPECT_THROW(getValoriConfermaProgetto("2", v), VelmaroError);
    EXPECT_EQ(figures(v).join(' ').toStdString(), "7 7 7 7 7 0 0 0 0 0 0");

    EXPECT_THROW(calcolaTotaliAttivitaProgetto("2"), VelmaroError);
    EXPECT_THROW(calcolaTotaliLumoXLProgetto("2"), VelmaroError);
    EXPECT_THROW(calcolaTotaliLumo03Progetto("2"), VelmaroError);
    EXPECT_THROW(getTotaleOreMandatiAttivita("2", "1"), VelmaroError);
    EXPECT_THROW(getTotaleOreMandatiLumoXL("21"), VelmaroError);
    EXPECT_THROW(getTotaleOreLavorateLumo03("201"), VelmaroError);
}

// The summary that the project's save stores is built from these figures: an
// effective-hours statement that cannot run is passed on, never read as 0
// hours while the other figures look right.
TEST_F(TotaliProgettoDb, AnEffectiveHoursStatementThatFailsIsPassedOn) {
    for (const char* tabella : {"mandato_lumo03", "mandato_attivita", "mandato_lumoxl"}) {
        SCOPED_TRACE(tabella);
        TableHeld held(conn(), databaseName(), QString::fromLatin1(tabella));
        ValoriEOreProgetto v = passedIn();
        EXPECT_THROW(getValoriConfermaProgetto("2", v), VelmaroError);
    }
    ValoriEOreProgetto v = passedIn();
    getValoriConfermaProgetto("2", v);
    EXPECT_EQ(figures(v).join(' ').toStdString(), "0 0 0 0 0 0 0 0 2.75 3.3 6.5");
}

// Records the back office took and the database did not, kept with the
// figures they were booked with: on project 2 of each kind a change of a
// stored record and a new one, plus a stored order moved to project 3 and
// another whose destination changed; of each kind of time entry a change of
// a stored one and a new one.
class TotaliProgettoSospese : public TotaliProgettoDb {
  protected:
    using G = GenereRegistrazione;

    void SetUp() override { registrazioniSospese().svuota(); }
    void TearDown() override { registrazioniSospese().svuota(); }

    static void tieni(G genere, const QString& chiave, const QString& progetto, const QString& numero,
                      QHash<Codice, QString> codici, const QHash<Cifra, double>& valori,
                      const QString& padre = {}, const QString& operatore = {}) {
        CifreRegistrazione c;
        c.progetto = progetto;
        c.numero = numero;
        c.operatore = operatore;
        c.codici = std::move(codici);
        for (const auto& [colonna, valore] : valori.asKeyValueRange())
            c.valori.insert(colonna, cifraColonna(valore));
        switch (genere) {
        case G::Attivita:
        case G::Richiesta:
        case G::Ordine:
            (genere == G::Attivita ? c.attivita : genere == G::Richiesta ? c.richiesta : c.ordine) = numero;
            break;
        case G::MandatoConsulente:
            c.attivita = padre;
            break;
        case G::MandatoTecnico:
            c.richiesta = padre;
            break;
        case G::MandatoProgrammatore:
            c.ordine = padre;
            break;
        case G::Progetto:
            break;
        }
        registrazioniSospese().tieni(genere, chiave, QStringLiteral("Il record ") + chiave, {}, 0, c);
    }

    static void tieniOrdini() {
        tieni(G::Ordine, "206", "2", "206", {{Codice::destinazione, "P"}, {Codice::stato, "C"}},
              {{Cifra::oreProgrammazionePreviste, 4}, {Cifra::importo, 100.5}});
        tieni(G::Ordine, "207", "2", "207", {{Codice::destinazione, "P"}, {Codice::stato, "A"}},
              {{Cifra::oreProgrammazionePreviste, 1.25}, {Cifra::importo, 1.5}});
        tieni(G::Ordine, "202", "3", "202", {{Codice::destinazione, "G"}, {Codice::stato, "A"}}, {});
        tieni(G::Ordine, "203", "2", "203", {{Codice::destinazione, "G"}, {Codice::stato, "A"}}, {});
    }
    static void tieniMandatiLumo03() {
        tieni(G::MandatoProgrammatore, "PR/6", "2", "6", {}, {{Cifra::oreLavorate, 1.5}}, "206", "PR");
        tieni(G::MandatoProgrammatore, "PR/8", "2", "8", {}, {{Cifra::oreLavorate, 2}}, "207", "PR");
    }
    static void tieniAttivita() {
        tieni(G::Attivita, "2/4", "2", "4", {{Codice::hotLine, ""}, {Codice::extraFatturazione, "P"}},
              {{Cifra::orePreviste, 3}, {Cifra::forfaitPrevisto, 30.5}});
        tieni(G::Attivita, "2/7", "2", "7", {{Codice::hotLine, ""}, {Codice::extraFatturazione, "P"}},
              {{Cifra::orePreviste, 1}, {Cifra::forfaitPrevisto, 0.5}});
        // Activities are numbered within their project: 3/1 is not 2/1.
        tieni(G::Attivita, "3/1", "3", "1", {{Codice::hotLine, ""}, {Codice::extraFatturazione, "P"}},
              {{Cifra::orePreviste, 2}, {Cifra::forfaitPrevisto, 20.5}});
    }
    static void tieniMandatiAttivita() {
        tieni(G::MandatoConsulente, "104", "2", "104", {},
              {{Cifra::oreContratto, 2}, {Cifra::oreExtraContratto, 0}, {Cifra::orePerse, 0}}, "4", "OP");
        tieni(G::MandatoConsulente, "110", "2", "110", {},
              {{Cifra::oreContratto, 1}, {Cifra::oreExtraContratto, 0.5}, {Cifra::orePerse, 0.25}}, "7",
              "OP");
        // On 2/1, whose number 3/1 shares.
        tieni(G::MandatoConsulente, "101", "2", "101", {},
              {{Cifra::oreContratto, 2.5}, {Cifra::oreExtraContratto, 1}, {Cifra::orePerse, 0}}, "1", "OP");
        tieni(G::MandatoConsulente, "111", "3", "111", {},
              {{Cifra::oreContratto, 1}, {Cifra::oreExtraContratto, 0}, {Cifra::orePerse, 0}}, "1", "OP");
    }
    static void tieniRichieste() {
        tieni(G::Richiesta, "23", "2", "23", {{Codice::tipoTariffa, "P"}},
              {{Cifra::orePreviste, 2}, {Cifra::forfaitPrevisto, 20.5}});
        tieni(G::Richiesta, "27", "2", "27", {{Codice::tipoTariffa, "P"}},
              {{Cifra::orePreviste, 1.5}, {Cifra::forfaitPrevisto, 0.5}});
    }
    static void tieniMandatiLumoXL() {
        tieni(G::MandatoTecnico, "23/1", "2", "1", {}, {{Cifra::ore, 1.25}}, "23");
        tieni(G::MandatoTecnico, "27/1", "2", "1", {}, {{Cifra::ore, 0.5}}, "27");
    }
};

TEST_F(TotaliProgettoSospese, EachKeptRecordCountsOnceWithTheFiguresItWasBookedWith) {
    using Routine = TotaliProgetto (*)(const QString&);
    const struct {
        const char* caso;
        void (*tieni)();
        Routine routine;
        const char* id;
        const char* expected; // planned hours, flat amount, borne by the project, extra
    } cases[] = {
        // 206's stored 2.5 hours and 0.5 give way where its row stands: 1000
        // + 100.5 rounds to 1100, + 1.5 of the new 207 to the even 1102; 202
        // counts in project 3 only; 203's hours move from extra to borne.
        {"orders", tieniOrdini, calcolaTotaliLumo03Progetto, "2", "15.25 1102 8.75 0"},
        {"orders", tieniOrdini, calcolaTotaliLumo03Progetto, "3", "0 0 2 0"},
        // The change of entry 6 (0.75 to 1.5) and the new 8 on 207.
        {"orders and their entries", [] { tieniOrdini(), tieniMandatiLumo03(); }, calcolaTotaliLumo03Progetto,
         "2", "15.25 1102 11.5 0"},
        {"entries alone", tieniMandatiLumo03, calcolaTotaliLumo03Progetto, "2", "12.5 1000 8.5 3"},
        // 2/4 from extra to planned: 500 + 30.5 rounds to 530, + 0.5 to 530.
        {"activities", tieniAttivita, calcolaTotaliAttivitaProgetto, "2", "12 530 7.1 0"},
        {"activities and their entries", [] { tieniAttivita(), tieniMandatiAttivita(); },
         calcolaTotaliAttivitaProgetto, "2", "12 530 9.85 0"},
        // 20.5 in place of 3/1's 10.5 rounds to 20, + 10.5 to 30.
        {"activities", tieniAttivita, calcolaTotaliAttivitaProgetto, "3", "2 30 0 0"},
        {"activities and their entries", [] { tieniAttivita(), tieniMandatiAttivita(); },
         calcolaTotaliAttivitaProgetto, "3", "2 30 1 0"},
        {"entries alone", tieniMandatiAttivita, calcolaTotaliAttivitaProgetto, "2", "8 500 6.1 2"},
        // 23 from extra to planned: 200 + 20.5 rounds to 220, + 0.5 to 220.
        {"requests", tieniRichieste, calcolaTotaliLumoXLProgetto, "2", "7.5 220 4.5 0.25"},
        {"requests and their entries", [] { tieniRichieste(), tieniMandatiLumoXL(); },
         calcolaTotaliLumoXLProgetto, "2", "7.5 220 5.25 0.25"},
        {"entries alone", tieniMandatiLumoXL, calcolaTotaliLumoXLProgetto, "2", "4 200 3.5 1.5"},
        // Nothing kept: as the database has them.
        {"nothing", [] {}, calcolaTotaliLumo03Progetto, "2", "12.5 1000 7.75 3"},
        {"nothing", [] {}, calcolaTotaliAttivitaProgetto, "2", "8 500 5.6 1.5"},
        {"nothing", [] {}, calcolaTotaliLumoXLProgetto, "2", "4 200 3.5 1.25"},
    };
    for (const auto& c : cases) {
        registrazioniSospese().svuota();
        c.tieni();
        EXPECT_EQ(figures(c.routine(QString::fromLatin1(c.id))).join(' ').toStdString(), c.expected)
            << c.caso << ", project " << c.id;
    }
}

TEST_F(TotaliProgettoSospese, EffectiveHoursCountEachKeptRecordOnce) {
    const struct {
        const char* caso;
        void (*tieni)();
        const char* id;
        const char* expected; // effective hours ODL CONS ATC
    } cases[] = {
        // 202 leaves with its 2 hours, 203 brings 3, entry 6 is 1.5, the new 8 on 207 is 2.
        {"orders and their entries", [] { tieniOrdini(), tieniMandatiLumo03(); }, "2", "6.5 3.3 6.5"},
        {"orders and their entries", [] { tieniOrdini(), tieniMandatiLumo03(); }, "3", "2 0 0"},
        // An entry of an order that does not count adds nothing.
        {"entries alone", tieniMandatiLumo03, "2", "3.5 3.3 6.5"},
        // 2/4 now counts with entry 104 as booked (2), the new 2/7 with 1.75, 2/1
        // with entry 101 as booked (3.5).
        {"activities and their entries", [] { tieniAttivita(), tieniMandatiAttivita(); }, "2",
         "2.75 7.55 6.5"},
        {"activities alone", tieniAttivita, "2", "2.75 4.8 6.5"},
        {"activities and their entries", [] { tieniAttivita(), tieniMandatiAttivita(); }, "3", "0 1 0"},
        // 23 now counts with its entry as booked (1.25), the new 27 with 0.5.
        {"requests and their entries", [] { tieniRichieste(), tieniMandatiLumoXL(); }, "2", "2.75 3.3 8.25"},
        {"requests alone", tieniRichieste, "2", "2.75 3.3 7.5"},
        {"everything",
         [] {
             tieniOrdini(), tieniMandatiLumo03(), tieniAttivita(), tieniMandatiAttivita(), tieniRichieste(),
                 tieniMandatiLumoXL();
         },
         "2", "6.5 7.55 8.25"},
        {"nothing", [] {}, "2", "2.75 3.3 6.5"},
    };
    for (const auto& c : cases) {
        registrazioniSospese().svuota();
        c.tieni();
        ValoriEOreProgetto v = passedIn();
        getValoriConfermaProgetto(QString::fromLatin1(c.id), v);
        const QStringList f = figures(v);
        EXPECT_EQ(f.mid(8).join(' ').toStdString(), c.expected) << c.caso << ", project " << c.id;
    }
}

// Activity 2/8, order 208 and request 28 kept, each booked while another
// program deleted its row: their stored entries (2, 1.75 and 0.75 hours)
// count in every total while they are kept, so do kept entries on them (112
// changed to 3 hours and the new 113 of 0.5; 9 changed to 2.25 and the new
// 10 of 0.25; 28/1 changed to 1.5 and the new 28/2 of 0.5), each once.
// Kept entries alone, their records nowhere, count nowhere.
TEST_F(TotaliProgettoSospese, AKeptRecordWithoutItsRowCountsItsStoredEntries) {
    const auto record = [] {
        tieni(G::Attivita, "2/8", "2", "8", {{Codice::hotLine, ""}, {Codice::extraFatturazione, "P"}},
              {{Cifra::orePreviste, 2}, {Cifra::forfaitPrevisto, 10}});
        tieni(G::Ordine, "208", "2", "208", {{Codice::destinazione, "P"}, {Codice::stato, "A"}},
              {{Cifra::oreProgrammazionePreviste, 1}, {Cifra::importo, 10}});
        tieni(G::Richiesta, "28", "2", "28", {{Codice::tipoTariffa, "P"}},
              {{Cifra::orePreviste, 1}, {Cifra::forfaitPrevisto, 5}});
    };
    const auto voci = [] {
        tieni(G::MandatoConsulente, "112", "2", "112", {},
              {{Cifra::oreContratto, 1}, {Cifra::oreExtraContratto, 1}, {Cifra::orePerse, 1}}, "8", "OP");
        tieni(G::MandatoConsulente, "113", "2", "113", {},
              {{Cifra::oreContratto, 0.5}, {Cifra::oreExtraContratto, 0}, {Cifra::orePerse, 0}}, "8", "OP");
        tieni(G::MandatoProgrammatore, "PR/9", "2", "9", {}, {{Cifra::oreLavorate, 2.25}}, "208", "PR");
        tieni(G::MandatoProgrammatore, "PR/10", "2", "10", {}, {{Cifra::oreLavorate, 0.25}}, "208", "PR");
        tieni(G::MandatoTecnico, "28/1", "2", "1", {}, {{Cifra::ore, 1.5}}, "28");
        tieni(G::MandatoTecnico, "28/2", "2", "2", {}, {{Cifra::ore, 0.5}}, "28");
    };
    const struct {
        const char* caso;
        std::function<void()> tieni;
        const char* effettive; // ODL CONS ATC
        const char* attivita;  // planned hours, flat amount, borne by the project, extra
        const char* ordini;
        const char* richieste;
    } cases[] = {
        // 2.75 + 1.75, 3.3 + 2, 6.5 + 0.75; borne by the project 5.6 + 2,
        // 7.75 + 1.75, 3.5 + 0.75.
        {"records", record, "4.5 5.3 7.25", "10 510 7.6 1.5", "13.5 1010 9.5 3", "5 205 4.25 1.25"},
        // 2.75 + 2.25 + 0.25, 3.3 + 3 + 0.5, 6.5 + 1.5 + 0.5.
        {"records and their entries", [&] { record(), voci(); }, "5.25 6.8 8.5", "10 510 9.1 1.5",
         "13.5 1010 10.25 3", "5 205 5.5 1.25"},
        {"entries alone", voci, "2.75 3.3 6.5", "8 500 5.6 1.5", "12.5 1000 7.75 3", "4 200 3.5 1.25"},
        {"nothing", [] {}, "2.75 3.3 6.5", "8 500 5.6 1.5", "12.5 1000 7.75 3", "4 200 3.5 1.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        registrazioniSospese().svuota();
        c.tieni();
        ValoriEOreProgetto v = passedIn();
        getValoriConfermaProgetto("2", v);
        EXPECT_EQ(figures(v).mid(8).join(' ').toStdString(), c.effettive);
        EXPECT_EQ(figures(calcolaTotaliAttivitaProgetto("2")).join(' ').toStdString(), c.attivita);
        EXPECT_EQ(figures(calcolaTotaliLumo03Progetto("2")).join(' ').toStdString(), c.ordini);
        EXPECT_EQ(figures(calcolaTotaliLumoXLProgetto("2")).join(' ').toStdString(), c.richieste);
    }
}

TEST(TotaliProgettoStatements, Texts) {
    const struct {
        TotaliStatement statement;
        const char* text;
    } cases[] = {
        {TotaliStatement::ValoriConferma,
         "SELECT valoreConfermaODL, valoreConfermaCONS, valoreConfermaATC, valoreConfermaMODL, "
         "valoreConfermaALTR, "
         "oreConfermaODL, oreConfermaCONS, oreConfermaATC  FROM progetti  WHERE idprogetto=12"},
        {TotaliStatement::OreEffettiveLumo03,
         "SELECT   sum(man.oreLavorate) as oreeffettive FROM mandato_lumo03 man, LUMO03 cop WHERE "
         "man.idLumo03 = "
         "cop.idLumo03 AND cop.destinazione in ('G','P') AND (cop.stato <> 'X' OR cop.stato is NULL) AND "
         "cop.idProgetto =12"},
        {TotaliStatement::OreEffettiveAttivita,
         "SELECT Sum(AL2.oreContratto + AL2.oreExtracontratto + AL2.orePerse) as oreeffettive FROM attivita "
         "AL1, "
         "mandato_attivita AL2 WHERE (AL1.idAttivita=AL2.idAttivita AND AL1.idProgetto=AL2.idProgetto) AND "
         "((AL1.hotLine<>'X' OR AL1.hotLine IS NULL) AND AL1.extraFatturazione IN ('G','P')) and "
         "al1.idProgetto = "
         "12"},
        {TotaliStatement::OreEffettiveLumoXL,
         "SELECT sum(man.ore) as oreeffettive FROM mandato_lumoxl man, LUMOXL cop WHERE man.idLumoXL = "
         "cop.idLumoXL AND (cop.tipoTariffa not in ('F','C','H','S','X') or cop.tipotariffa is null) AND "
         "cop.idProgetto =12"},
        {TotaliStatement::RigheAttivita,
         "SELECT orePreviste,forfaitPrevisto,idAttivita,extraFatturazione FROM attivita WHERE idProgetto=12"},
        {TotaliStatement::RigheLumoXL,
         "SELECT orePreviste,forfaitPrevisto,idLumoXL,tipoTariffa FROM lumoxl WHERE idProgetto=12"},
        {TotaliStatement::RigheLumo03,
         "SELECT oreProgrammazionePreviste,importo,idLumo03,destinazione FROM lumo03 WHERE idProgetto=12"},
        {TotaliStatement::OreMandatiAttivita,
         "SELECT SUM(oreContratto) as totOreContratto,SUM(oreExtraContratto) as totOreExtraContratto, "
         "SUM(orePerse) as totOrePerse FROM mandato_attivita WHERE idProgetto = 12 AND idAttivita= 3 GROUP "
         "BY "
         "idProgetto , idAttivita "},
        {TotaliStatement::OreMandatiLumoXL,
         "SELECT SUM(ore) as totOre FROM mandato_lumoxl WHERE idLumoXL = 12"},
        {TotaliStatement::OreLavorateLumo03,
         "SELECT SUM(oreLavorate) as totOreLavorate FROM mandato_lumo03 WHERE idLUMO03 = 12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            totaliProgettoStatement(c.statement, QStringLiteral("12"), QStringLiteral("3")).toStdString(),
            c.text);
}

} // namespace
