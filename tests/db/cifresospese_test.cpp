#include "db/cifresospese.h"
#include "db/odbcconnection.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

using G = GenereRegistrazione;

// One stored record of each kind, each with a Null figure.
class RigheNelDatabaseTest : public DatabaseTest<> {
  protected:
    static void SetUpTestSuite() {
        DatabaseTest<>::SetUpTestSuite();
        exec(QStringLiteral("INSERT INTO mandato_attivita (operatore, anno, mandato, idProgetto, idAttivita, "
                            "idLumo03, oreContratto, oreExtraContratto, orePerse) VALUES "
                            "('OP',0,101,2,1,NULL,2,1,NULL)"));
        exec(QStringLiteral("INSERT INTO mandato_lumo03 (operatore, anno, mandato, idLumo03, oreLavorate) "
                            "VALUES ('PR',0,6,206,0.75)"));
        exec(QStringLiteral("INSERT INTO mandato_lumoxl (Serie, idLumoXL, progressivo, ore, costoEsterno) "
                            "VALUES ('X',21,1,2.5,10)"));
        exec(QStringLiteral("INSERT INTO attivita (idProgetto, idAttivita, hotLine, extraFatturazione, "
                            "orePreviste, forfaitPrevisto) VALUES (2,4,NULL,'F',3,NULL)"));
        exec(QStringLiteral("INSERT INTO lumoxl (idProgetto, idLumoXL, tipoTariffa, orePreviste, "
                            "forfaitPrevisto) VALUES (2,21,'P',4,200)"));
        exec(QStringLiteral("INSERT INTO lumo03 (idProgetto, idLumo03, destinazione, stato, "
                            "oreProgrammazionePreviste, importo) VALUES (2,206,'P','C',2.5,0.5)"));
    }

    // Where each row counts, then its figures and codes in the kind's order
    // (a Null figure absent), rows apart by " | ".
    static QString testo(G genere, const QList<CifreRegistrazione>& righe) {
        QStringList out;
        for (const CifreRegistrazione& r : righe) {
            QStringList parti;
            const std::pair<const char*, QString> luogo[] = {
                {"progetto", r.progetto},   {"attivita", r.attivita},   {"ordine", r.ordine},
                {"richiesta", r.richiesta}, {"operatore", r.operatore}, {"numero", r.numero}};
            for (const auto& [nome, valore] : luogo)
                if (!valore.isEmpty())
                    parti << QString::fromLatin1(nome) + QLatin1Char('=') + valore;
            const DescrizioneGenere& d = descrizioneGenere(genere);
            for (const Cifra c : d.cifre)
                if (r.valori.contains(c))
                    parti << nomeColonna(c) + QLatin1Char('=') + r.valori.value(c).toString();
            for (const Codice c : d.codici)
                parti << nomeColonna(c) + QLatin1Char('=') + r.codici.value(c);
            out << parti.join(QLatin1Char(' '));
        }
        return out.join(QStringLiteral(" | "));
    }
};

// Each kind's row read by its key, as the totals count it; an order looked
// for in one project alone; none, and no statement, for a key that is no
// number or an activity of another project.
TEST_F(RigheNelDatabaseTest, EachKindsRowByItsKey) {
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
        const char* entro;
        int istruzioni;
        const char* atteso;
    } casi[] = {
        // Found by its number alone, under whatever operator.
        {"consultant's entry", G::MandatoConsulente, chiave("101", "XX"), "", 1,
         "progetto=2 attivita=1 operatore=OP numero=101 oreContratto=2 oreExtraContratto=1"},
        {"programmer's entry", G::MandatoProgrammatore, chiave("6", "PR"), "", 1,
         "ordine=206 operatore=PR numero=6 oreLavorate=0.75"},
        {"another programmer's entry", G::MandatoProgrammatore, chiave("6", "AV"), "", 1, ""},
        {"intervention", G::MandatoTecnico, chiave("1", "", "", "21"), "", 1,
         "richiesta=21 numero=1 ore=2.5 costoEsterno=10"},
        {"activity", G::Attivita, chiave("4", "", "2"), "", 1,
         "progetto=2 attivita=4 numero=4 orePreviste=3 hotLine= extraFatturazione=F"},
        {"activity in its project", G::Attivita, chiave("4", "", "2"), "2", 1,
         "progetto=2 attivita=4 numero=4 orePreviste=3 hotLine= extraFatturazione=F"},
        {"activity of another project", G::Attivita, chiave("4", "", "2"), "3", 0, ""},
        {"request", G::Richiesta, chiave("21"), "", 1,
         "progetto=2 richiesta=21 numero=21 orePreviste=4 forfaitPrevisto=200 tipoTariffa=P"},
        {"order", G::Ordine, chiave("206"), "", 1,
         "progetto=2 ordine=206 numero=206 oreProgrammazionePreviste=2.5 importo=0.5 destinazione=P stato=C"},
        {"order in its project", G::Ordine, chiave("206"), "2", 1,
         "progetto=2 ordine=206 numero=206 oreProgrammazionePreviste=2.5 importo=0.5 destinazione=P stato=C"},
        {"order looked for in another project", G::Ordine, chiave("206"), "3", 1, ""},
        {"order the database lacks", G::Ordine, chiave("999"), "", 1, ""},
        {"no number", G::Ordine, chiave(""), "", 0, ""},
        {"not a number", G::MandatoConsulente, chiave("101 OR 1=1", "OP"), "", 0, ""},
        {"a project", G::Progetto, chiave("2"), "", 0, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        StatementRecorder istruzioni(conn());
        const QList<CifreRegistrazione> righe =
            righeNelDatabase(c.genere, c.chiave, QString::fromLatin1(c.entro));
        EXPECT_EQ(testo(c.genere, righe).toStdString(), c.atteso);
        EXPECT_EQ(istruzioni.statements().size(), c.istruzioni);
    }
}

} // namespace
