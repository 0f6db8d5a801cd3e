// The request's totals summed outside the technician's sheet while
// interventions of the request are kept as booked in the back office alone:
// the request's own save from the workspace and the reopening after an
// intervention's deletion count each kept one once, as booked.
#include "mandatolumoxlfixture.h"
#include "timesheets/salvamandatolumoxl.h"
#include "workspace/salvalumoxl.h"

#include "support/dbfaults.h"

using namespace Qt::Literals::StringLiterals;
namespace mx = mandatolumoxl;

namespace {

// A valid suspended intervention of NC on request n, without contract, tariff S.
mx::CampiIntervento campi(int n, const QString& ore, const QString& esterno) {
    mx::CampiIntervento c;
    c.idLumoXL = QString::number(n);
    c.idProgetto = u"2403"_s;
    c.dataMandato = u"140624"_s;
    c.operatore = u"NC"_s;
    c.ore = ore;
    c.costoEsterno = esterno;
    c.descrizione = u"Sostituito l'alimentatore"_s;
    c.flagSospeso = u"S Sospesa"_s;
    c.mezzo = u"PROPRIO"_s;
    c.causaleContratto = u"B1 Assistenza Rete (Senza Contratto)"_s;
    c.tipoTariffa = u"S Standard"_s;
    c.prezzoCNF = u"000000000,00"_s;
    const mx::Totali t = mx::leggiTotali(c);
    c.totaleOre = t.ore;
    c.totaleCostoEsterno = t.costoEsterno;
    c.totaleCostoMateriale = t.costoMateriale;
    c.totaleCostoSostituzioni = t.costoSostituzioni;
    return c;
}

mx::EsitoIntervento salva(const mx::CampiIntervento& c) {
    NumeroRecord numero;
    return mx::executeAggiornaMandato(c, numero);
}

} // namespace

class TotaliRichiestaTest : public MandatoLumoXLTest {
  protected:
    // Request n of project 2403 as its panel shows it, its hidden totals as
    // the row holds them.
    static lumoxl::DatiPannelloLumoXL pannello(int n) {
        lumoxl::DatiPannelloLumoXL d;
        d.idProgetto = u"2403"_s;
        d.chiave = u"L"_s + QString::number(n);
        d.dataApertura = u"100624"_s;
        d.dataAssegnata = u"110624"_s;
        d.richiedenteScelto = true;
        d.richiedente = u"MR"_s;
        d.tecnico = u"NC"_s;
        d.clienteRichiedente = u"Sig. Bruno Galli"_s;
        d.causale = u"B1 Assistenza Rete (Senza Contratto)"_s;
        d.tariffaScelta = true;
        d.tipoTariffa = u"S"_s;
        d.fasciaAssegnata = u"M"_s;
        d.statoScelto = true;
        d.stato = u"A"_s;
        d.descrizione = u"Richiesta "_s + QString::number(n);
        d.descrizioneProdotto = u"Switch di piano"_s;
        const auto colonna = [n](const char* nome) {
            return value(u"SELECT COALESCE("_s + QString::fromLatin1(nome) +
                         u",'') FROM lumoxl WHERE idLumoXL="_s + QString::number(n));
        };
        d.ore = colonna("ore");
        d.importoFattura = colonna("importoFattura");
        d.costoEsterno = colonna("costoEsterno");
        d.costoMateriale = colonna("costoMateriale");
        d.valoreMateriale = colonna("valoreMateriale");
        return d;
    }
    static EsitoSalvataggio salvaRichiesta(int n) {
        NumeroRecord numero;
        return lumoxl::salvaLumoXL(pannello(n), FunzioneGestionale::Var, numero);
    }
    // The external cost the back office last took for request n.
    QString esternoPrenotato(int n) const {
        return sim.state()
            .value(u"lumoxl"_s)
            .toObject()
            .value(QString::number(n))
            .toObject()
            .value(u"i-prezzo-sub"_s)
            .toString();
    }
    static QString totali(int n) {
        return value(u"SELECT CONCAT_WS('|', ore, costoEsterno) FROM lumoxl WHERE idLumoXL="_s +
                     QString::number(n));
    }
    // Stored intervention 1 (1 hour, 10 of external cost) kept changed to 3
    // hours and 15, new 2 (2 hours, 20) kept: each saved twice, the
    // database refusing both times.
    void dueTenuti(int n) {
        richiesta(n, u"ore=1, costoEsterno=10"_s);
        intervento(n, 1, u"1.00"_s, u"10"_s);
        prenota(QString::number(n) + u"/1"_s);
        mx::CampiIntervento modifica = campi(n, u"3"_s, u"15"_s);
        modifica.progressivo = u"1"_s;
        RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
        for (int volta = 1; volta <= 2; ++volta) {
            SCOPED_TRACE(volta);
            EXPECT_EQ(int(salva(modifica).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
        }
        EXPECT_EQ(salva(campi(n, u"2"_s, u"20"_s)).numero, u"2"_s);
        mx::CampiIntervento ancora = *mx::interventoSospeso(n, 2);
        EXPECT_EQ(int(salva(ancora).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
        EXPECT_EQ(mx::interventiSospesi(n), (QList<qint32>{1, 2}));
        EXPECT_EQ(totali(n), u"1.00|10.00"_s);
        boxes.shown.clear();
    }
};

// The request saved from the workspace while 1 and 2 are kept sends the
// external cost of its interventions with each kept one once, as booked (15
// + 20, not the database's 10), the database refusing the request's row
// twice too; then stored with those totals. Once both are finished, the
// row's totals are sent as they stand.
TEST_F(TotaliRichiestaTest, TheRequestsSaveCountsEachKeptInterventionOnce) {
    dueTenuti(671);
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        RowsHeld tenute(conn(), databaseName(), u"lumoxl"_s);
        const EsitoSalvataggio esito = salvaRichiesta(671);
        EXPECT_EQ(int(esito.stato), int(EsitoSalvataggio::Stato::SoloGestionale));
        EXPECT_EQ(esternoPrenotato(671), u"000000035,00"_s);
        EXPECT_EQ(totali(671), u"1.00|10.00"_s);
    }
    EXPECT_TRUE(salvaRichiesta(671).salvato()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(esternoPrenotato(671), u"000000035,00"_s);
    EXPECT_EQ(totali(671), u"5.00|35.00"_s);
    EXPECT_EQ(mx::interventiSospesi(671), (QList<qint32>{1, 2}));

    for (const qint32 numero : {1, 2}) {
        SCOPED_TRACE(numero);
        EXPECT_TRUE(salva(*mx::interventoSospeso(671, numero)).salvato());
        EXPECT_EQ(totali(671), u"5.00|35.00"_s);
    }
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_TRUE(salvaRichiesta(671).salvato());
    EXPECT_EQ(esternoPrenotato(671), u"000000035,00"_s);
    EXPECT_EQ(totali(671), u"5.00|35.00"_s);
    EXPECT_EQ(prenotatiDi(671), (QStringList{u"671/1"_s, u"671/2"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=671"_s), 2);
}

// Stored intervention 3 deleted while 1 and 2 are kept, the database
// refusing twice: the request is reopened with the totals of 1 and 2 as
// booked, never 3's. Kept 2 deleted then: reopened with 1's booked values
// alone, and 2 kept no more.
TEST_F(TotaliRichiestaTest, TheReopenedRequestCountsTheKeptInterventionsNotTheDeletedOne) {
    dueTenuti(672);
    intervento(672, 3, u"4.00"_s, u"40"_s);
    prenota(u"672/3"_s);
    exec(u"UPDATE lumoxl SET ore=5, costoEsterno=50 WHERE idLumoXL=672"_s);
    const auto cancella = [this](const QString& numero) {
        boxes.answers.enqueue(MsgAnswer::Yes);
        return mx::executeCancellaMandato(u"2403"_s, u"672"_s, numero);
    };
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        RowsHeld tenute(conn(), databaseName(), u"lumoxl"_s);
        const EsitoCancellazione esito = cancella(u"3"_s);
        EXPECT_TRUE(esito.nelGestionale());
        EXPECT_FALSE(esito.cancellato);
    }
    EXPECT_EQ(totali(672), u"5.00|50.00"_s);
    EXPECT_TRUE(cancella(u"3"_s).cancellato);
    EXPECT_EQ(totali(672), u"5.00|35.00"_s);
    EXPECT_EQ(mx::interventiSospesi(672), (QList<qint32>{1, 2}));

    EXPECT_TRUE(cancella(u"2"_s).cancellato);
    EXPECT_EQ(totali(672), u"3.00|15.00"_s);
    EXPECT_EQ(mx::interventiSospesi(672), QList<qint32>{1});
    EXPECT_EQ(prenotatiDi(672), QStringList{u"672/1"_s});

    EXPECT_TRUE(salva(*mx::interventoSospeso(672, 1)).salvato());
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(totali(672), u"3.00|15.00"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=672"_s), 1);
}

// A request whose row has no totals yet (Null), with two new interventions
// kept (1 hour and 5, 2 hours and 7; the second saved again, refused again):
// its save sends and stores their sums, no longer Null.
TEST_F(TotaliRichiestaTest, ARequestWithoutTotalsTakesThoseOfItsKeptInterventions) {
    richiesta(673);
    {
        RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
        EXPECT_EQ(salva(campi(673, u"1"_s, u"5"_s)).numero, u"1"_s);
        EXPECT_EQ(salva(campi(673, u"2"_s, u"7"_s)).numero, u"2"_s);
        EXPECT_EQ(int(salva(*mx::interventoSospeso(673, 2)).stato),
                  int(EsitoSalvataggio::Stato::SoloGestionale));
    }
    EXPECT_EQ(
        value(u"SELECT COUNT(*) FROM lumoxl WHERE idLumoXL=673 AND ore IS NULL AND costoEsterno IS NULL"_s),
        u"1"_s);
    boxes.shown.clear();
    EXPECT_TRUE(salvaRichiesta(673).salvato()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(esternoPrenotato(673), u"000000012,00"_s);
    EXPECT_EQ(totali(673), u"3.00|12.00"_s);
    EXPECT_EQ(mx::interventiSospesi(673), (QList<qint32>{1, 2}));
}

// Stored intervention 1 with a replacement value of 100 kept changed to 150
// (the database refusing the change): the new 2, without replacements, shows
// the request's replacements as 150, books them and stores them on the
// request as 150, the kept change counted once in place of its row's 100
// (never 250); so does the request's own save from the workspace.
TEST_F(TotaliRichiestaTest, AKeptChangeOfAReplacementValueCountsOnce) {
    richiesta(674, u"valoreMateriale=100"_s);
    intervento(674, 1, u"1.00"_s, u"0"_s, u"0"_s, u"100"_s);
    prenota(u"674/1"_s);
    mx::CampiIntervento modifica = campi(674, u"1"_s, u"0"_s);
    modifica.progressivo = u"1"_s;
    modifica.costoSostituzioni = u"150"_s;
    modifica.totaleCostoSostituzioni = mx::leggiTotali(modifica).costoSostituzioni;
    {
        RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
        EXPECT_EQ(int(salva(modifica).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
    }
    ASSERT_EQ(mx::interventiSospesi(674), QList<qint32>{1});
    EXPECT_EQ(value(u"SELECT valoreMateriale FROM mandato_lumoxl WHERE idLumoXL=674 AND progressivo=1"_s),
              u"100.00"_s);
    boxes.shown.clear();

    const mx::CampiIntervento nuovo = campi(674, u"1"_s, u"0"_s);
    EXPECT_EQ(nuovo.totaleCostoSostituzioni, u"150.00"_s);
    EXPECT_EQ(salva(nuovo).numero, u"2"_s);
    EXPECT_EQ(sim.state()
                  .value(u"mandatiLumoXL"_s)
                  .toObject()
                  .value(u"674/2"_s)
                  .toObject()
                  .value(u"sostituzioni"_s)
                  .toString(),
              u"000000150,00"_s);
    EXPECT_EQ(value(u"SELECT valoreMateriale FROM lumoxl WHERE idLumoXL=674"_s), u"150.00"_s);

    EXPECT_TRUE(salvaRichiesta(674).salvato()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"SELECT valoreMateriale FROM lumoxl WHERE idLumoXL=674"_s), u"150.00"_s);
    EXPECT_EQ(mx::interventiSospesi(674), QList<qint32>{1});
    EXPECT_EQ(prenotatiDi(674), (QStringList{u"674/1"_s, u"674/2"_s}));
}
