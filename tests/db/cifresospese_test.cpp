/*
 * Tests righeNelDatabase on a test database. The suite stores, for each kind of record, one row
 * with every figure and code set and one with all of them Null. For each kind and key the test
 * checks the rows returned, rendered as text by testo, and how many statements the connection ran.
 * A key with no number, a non-numeric number, the Progetto kind or an activity looked for in
 * another project gives nothing and runs no statement.
 */
#include "db/cifresospese.h"
#include "db/odbcconnection.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

using G = GenereRegistrazione;

// One stored record of each kind with every figure and code filled, and one
// with every one Null.
class RigheNelDatabaseTest : public DatabaseTest<> {
  protected:
    // Called once for the whole suite, so every case reads the same rows; the base suite set-up
    // runs before the inserts.
    static void SetUpTestSuite() {
        DatabaseTest<>::SetUpTestSuite();
        // Entry 101 has hours 2, 1 and 0.5, and entry 102 has all three Null; both belong to
        // operator OP on project 2, activity 1.
        exec(QStringLiteral("INSERT INTO mandato_attivita (operatore, anno, mandato, idProgetto, idAttivita, "
                            "idLumo03, oreContratto, oreExtraContratto, orePerse) VALUES "
                            "('OP',0,101,2,1,NULL,2,1,0.5), ('OP',0,102,2,1,NULL,NULL,NULL,NULL)"));
        // Programmer entries 6 and 7 of operator PR on order 206; only 6 has hours.
        exec(QStringLiteral("INSERT INTO mandato_lumo03 (operatore, anno, mandato, idLumo03, oreLavorate) "
                            "VALUES ('PR',0,6,206,0.75), ('PR',0,7,206,NULL)"));
        // Interventions 1 and 2 of request 21; only progressivo 1 has figures.
        exec(QStringLiteral("INSERT INTO mandato_lumoxl (Serie, idLumoXL, progressivo, ore, costoEsterno, "
                            "costoMateriale, valoreMateriale) VALUES ('X',21,1,2.5,10,20.5,100), "
                            "('X',21,2,NULL,NULL,NULL,NULL)"));
        // Activities 4 and 5 of project 2; 5 has no figures and no codes.
        exec(QStringLiteral("INSERT INTO attivita (idProgetto, idAttivita, hotLine, extraFatturazione, "
                            "orePreviste, forfaitPrevisto) VALUES (2,4,'X','F',3,30.5), "
                            "(2,5,NULL,NULL,NULL,NULL)"));
        // Requests 21 and 22 of project 2; 22 has neither figures nor tariff type.
        exec(QStringLiteral("INSERT INTO lumoxl (idProgetto, idLumoXL, tipoTariffa, orePreviste, "
                            "forfaitPrevisto) VALUES (2,21,'P',4,200), (2,22,NULL,NULL,NULL)"));
        // Orders 206 and 207 of project 2; 207 has everything Null.
        exec(QStringLiteral("INSERT INTO lumo03 (idProgetto, idLumo03, destinazione, stato, "
                            "oreProgrammazionePreviste, oreDaFatturare, importo) VALUES "
                            "(2,206,'P','C',2.5,1.5,0.5), (2,207,NULL,NULL,NULL,NULL,NULL)"));
    }

    // Where each row counts, then every figure and code it holds (a Null
    // figure absent), rows apart by " | ". Every column is looked for, not
    // only those the kind's description names, so that one the description
    // leaves out shows as missing.
    static QString testo(const QList<CifreRegistrazione>& righe) {
        // The order here fixes the order of figures in the text. All figures are listed, so a kind
        // returning a column its description omits shows up as a difference.
        static const Cifra cifre[] = {Cifra::oreContratto,
                                      Cifra::oreExtraContratto,
                                      Cifra::orePerse,
                                      Cifra::oreLavorate,
                                      Cifra::ore,
                                      Cifra::costoEsterno,
                                      Cifra::costoMateriale,
                                      Cifra::valoreMateriale,
                                      Cifra::orePreviste,
                                      Cifra::forfaitPrevisto,
                                      Cifra::oreProgrammazionePreviste,
                                      Cifra::oreDaFatturare,
                                      Cifra::importo};
        // Codes are named by a fixed string, while figures take their name from nomeColonna.
        static const std::pair<Codice, const char*> codici[] = {
            {Codice::hotLine, "hotLine"},
            {Codice::extraFatturazione, "extraFatturazione"},
            {Codice::tipoTariffa, "tipoTariffa"},
            {Codice::destinazione, "destinazione"},
            {Codice::stato, "stato"}};
        QStringList out;
        for (const CifreRegistrazione& r : righe) {
            QStringList parti;
            // A location field is printed only when it is non-empty.
            const std::pair<const char*, QString> luogo[] = {
                {"progetto", r.progetto},   {"attivita", r.attivita},   {"ordine", r.ordine},
                {"richiesta", r.richiesta}, {"operatore", r.operatore}, {"numero", r.numero}};
            for (const auto& [nome, valore] : luogo)
                if (!valore.isEmpty())
                    parti << QString::fromLatin1(nome) + QLatin1Char('=') + valore;
            // A Null figure is absent from valori and prints nothing.
            for (const Cifra c : cifre)
                if (r.valori.contains(c))
                    parti << nomeColonna(c) + QLatin1Char('=') + r.valori.value(c).toString();
            // A Null code is present but empty, so activity 5 prints "hotLine= extraFatturazione="
            // while its figures vanish.
            for (const auto& [c, nome] : codici)
                if (r.codici.contains(c))
                    parti << QString::fromLatin1(nome) + QLatin1Char('=') + r.codici.value(c);
            // Parts are joined by spaces and rows by " | "; no rows gives an empty string.
            out << parti.join(QLatin1Char(' '));
        }
        return out.join(QStringLiteral(" | "));
    }
};

// Each kind's row read by its key, as the totals count it; an order looked
// for in one project alone; none, and no statement, for a key that is no
// number or an activity of another project.
TEST_F(RigheNelDatabaseTest, EachKindsRowByItsKey) {
    // Builds a key from numero and, when given, operatore, progetto and richiesta; the other
    // fields stay empty.
    const auto chiave = [](const char* numero, const char* operatore = "", const char* progetto = "",
                           const char* richiesta = "") {
        CifreRegistrazione c;
        c.numero = QString::fromLatin1(numero);
        c.operatore = QString::fromLatin1(operatore);
        c.progetto = QString::fromLatin1(progetto);
        c.richiesta = QString::fromLatin1(richiesta);
        return c;
    };
    const struct {
        const char* caso;
        G genere;
        CifreRegistrazione chiave;
        // The project the lookup is confined to; empty means any project.
        const char* entro;
        // Expected count of statements run. Operator XX still finds consultant entry 101 of OP,
        // while operator AV finds nothing for programmer entry 6 after one statement. An order in
        // project 3 costs one statement, but an activity in project 3 costs none.
        int istruzioni;
        const char* atteso;
    } casi[] = {
        // Found by its number alone, under whatever operator.
        {"consultant's entry", G::MandatoConsulente, chiave("101", "XX"), "", 1,
         "progetto=2 attivita=1 operatore=OP numero=101 oreContratto=2 oreExtraContratto=1 orePerse=0.5"},
        {"consultant's entry without hours", G::MandatoConsulente, chiave("102", "OP"), "", 1,
         "progetto=2 attivita=1 operatore=OP numero=102"},
        {"programmer's entry", G::MandatoProgrammatore, chiave("6", "PR"), "", 1,
         "ordine=206 operatore=PR numero=6 oreLavorate=0.75"},
        {"programmer's entry without hours", G::MandatoProgrammatore, chiave("7", "PR"), "", 1,
         "ordine=206 operatore=PR numero=7"},
        {"another programmer's entry", G::MandatoProgrammatore, chiave("6", "AV"), "", 1, ""},
        {"intervention", G::MandatoTecnico, chiave("1", "", "", "21"), "", 1,
         "richiesta=21 numero=1 ore=2.5 costoEsterno=10 costoMateriale=20.5 valoreMateriale=100"},
        {"intervention without figures", G::MandatoTecnico, chiave("2", "", "", "21"), "", 1,
         "richiesta=21 numero=2"},
        {"activity", G::Attivita, chiave("4", "", "2"), "", 1,
         "progetto=2 attivita=4 numero=4 orePreviste=3 forfaitPrevisto=30.5 hotLine=X extraFatturazione=F"},
        {"activity in its project", G::Attivita, chiave("4", "", "2"), "2", 1,
         "progetto=2 attivita=4 numero=4 orePreviste=3 forfaitPrevisto=30.5 hotLine=X extraFatturazione=F"},
        {"activity without figures or codes", G::Attivita, chiave("5", "", "2"), "", 1,
         "progetto=2 attivita=5 numero=5 hotLine= extraFatturazione="},
        {"activity of another project", G::Attivita, chiave("4", "", "2"), "3", 0, ""},
        {"request", G::Richiesta, chiave("21"), "", 1,
         "progetto=2 richiesta=21 numero=21 orePreviste=4 forfaitPrevisto=200 tipoTariffa=P"},
        {"request without figures or codes", G::Richiesta, chiave("22"), "", 1,
         "progetto=2 richiesta=22 numero=22 tipoTariffa="},
        {"order", G::Ordine, chiave("206"), "", 1,
         "progetto=2 ordine=206 numero=206 oreProgrammazionePreviste=2.5 oreDaFatturare=1.5 importo=0.5 "
         "destinazione=P stato=C"},
        {"order in its project", G::Ordine, chiave("206"), "2", 1,
         "progetto=2 ordine=206 numero=206 oreProgrammazionePreviste=2.5 oreDaFatturare=1.5 importo=0.5 "
         "destinazione=P stato=C"},
        {"order without figures or codes", G::Ordine, chiave("207"), "", 1,
         "progetto=2 ordine=207 numero=207 destinazione= stato="},
        {"order looked for in another project", G::Ordine, chiave("206"), "3", 1, ""},
        {"order the database lacks", G::Ordine, chiave("999"), "", 1, ""},
        {"no number", G::Ordine, chiave(""), "", 0, ""},
        {"not a number", G::MandatoConsulente, chiave("101 OR 1=1", "OP"), "", 0, ""},
        {"a project", G::Progetto, chiave("2"), "", 0, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // A fresh recorder for each case, so counts do not carry over from earlier lookups.
        StatementRecorder istruzioni(conn());
        const QList<CifreRegistrazione> righe =
            righeNelDatabase(c.genere, c.chiave, QString::fromLatin1(c.entro));
        // Compared as std::string so a failure prints both texts.
        EXPECT_EQ(testo(righe).toStdString(), c.atteso);
        EXPECT_EQ(istruzioni.statements().size(), c.istruzioni);
    }
}

} // namespace
