// The technician time sheet's rules on the values of its window: numbering
// and saving through the simulator into the database, totals and computed
// amount, and the closing rules.
#include "mandatolumoxlfixture.h"
#include "timesheets/salvamandatolumoxl.h"

#include "db/dtvelmaroenv.h"
#include "db/odbcconnection.h"
#include "support/dbfaults.h"

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;
namespace mx = mandatolumoxl;

namespace {

// A valid suspended intervention of NC on request n, without contract, tariff S.
mx::CampiIntervento campiBase(int n) {
    mx::CampiIntervento c;
    c.idLumoXL = QString::number(n);
    c.idProgetto = u"2403"_s;
    c.dataMandato = u"140624"_s;
    c.operatore = u"NC"_s;
    c.ore = u"2"_s;
    c.descrizione = u"Sostituito l'alimentatore"_s;
    c.flagSospeso = u"S Sospesa"_s;
    c.mezzo = u"PROPRIO"_s;
    c.causaleContratto = u"B1 Assistenza Rete (Senza Contratto)"_s;
    c.tipoTariffa = u"S Standard"_s;
    c.prezzoCNF = u"000000000,00"_s;
    return c;
}

// The totals as the window would show them before a save.
mx::CampiIntervento conTotali(mx::CampiIntervento c) {
    const mx::Totali t = mx::leggiTotali(c);
    c.totaleOre = t.ore;
    c.totaleCostoEsterno = t.costoEsterno;
    c.totaleCostoMateriale = t.costoMateriale;
    c.totaleCostoSostituzioni = t.costoSostituzioni;
    return c;
}

// One save from a window that keeps no number from an earlier try.
mx::EsitoIntervento salva(const mx::CampiIntervento& c) {
    NumeroRecord numero;
    return mx::executeAggiornaMandato(c, numero);
}

} // namespace

class MandatoLumoXLRegoleTest : public MandatoLumoXLTest {};

TEST_F(MandatoLumoXLRegoleTest, NewInterventionsTakeTheNextNumberOfTheirRequest) {
    richiesta(601, u"importoFattura=80"_s);
    for (int p : {1, 2, 5})
        intervento(601, p, u"1.00"_s, u"10"_s);
    richiesta(602);

    mx::CampiIntervento c = campiBase(601);
    c.importoAlternativo = u"300"_s; // not the tariff's: written as 0
    c.partenza = u"CASA"_s;
    c.kmIniziali = u"100"_s;
    c.kmFinali = u"120"_s;
    c.note = u"Tornare con il ricambio"_s;
    c.importoDaFatturare = u"80"_s;
    const mx::EsitoIntervento esito = salva(conTotali(c));
    EXPECT_TRUE(esito.salvato());
    EXPECT_EQ(esito.numero, u"6"_s);
    expectMessages(boxes, {u"CREATO MANDATO 6"_s}, u"ATTENZIONE"_s, MsgIcon::Information);
    EXPECT_TRUE(runs().contains(u"TRB301.int MANDATO,,/usr/tmp/mandato_601_00006.txt"_s));
    const QJsonObject booked = prenotato(u"601/6"_s);
    EXPECT_EQ(booked.value(u"funzione"_s).toString(), u"MANDATO"_s);
    EXPECT_EQ(booked.value(u"stato"_s).toString(), u"S"_s);
    EXPECT_EQ(booked.value(u"reparto"_s).toString(), u"3"_s);
    EXPECT_EQ(booked.value(u"oreTotali"_s).toString(), u"05,00"_s);

    const QString row = u" FROM mandato_lumoxl WHERE idLumoXL=601 AND progressivo=6"_s;
    EXPECT_EQ(value(u"SELECT data"_s + row), u"2024-06-14"_s);
    EXPECT_EQ(value(u"SELECT ore"_s + row), u"2.00"_s);
    EXPECT_EQ(value(u"SELECT flagSospeso"_s + row), u"S"_s);
    EXPECT_EQ(value(u"SELECT flagDirittoChiamata"_s + row), u"NULL"_s);
    EXPECT_EQ(value(u"SELECT costoEsterno"_s + row), u"0.00"_s);
    EXPECT_EQ(value(u"SELECT partenza"_s + row), u"CASA"_s);
    EXPECT_EQ(value(u"SELECT kmFinali"_s + row), u"120.00"_s);
    EXPECT_EQ(value(u"SELECT note"_s + row), u"Tornare con il ricambio"_s);
    const QString req = u" FROM lumoxl WHERE idLumoXL=601"_s;
    EXPECT_EQ(value(u"SELECT ore"_s + req), u"5.00"_s);
    EXPECT_EQ(value(u"SELECT costoEsterno"_s + req), u"30.00"_s);
    EXPECT_EQ(value(u"SELECT tipoTariffa"_s + req), u"S"_s);
    EXPECT_EQ(value(u"SELECT causaleChiusura"_s + req), u"B1"_s);
    EXPECT_EQ(value(u"SELECT importoAlternativo"_s + req), u"0.00"_s);
    EXPECT_EQ(value(u"SELECT stato"_s + req), u"A"_s); // suspended: the request keeps its state
    EXPECT_EQ(value(u"SELECT dataChiusura"_s + req), u"NULL"_s);

    // The first intervention of a request is 1; refused by the back office,
    // nothing is written and the number is taken again next time.
    boxes.shown.clear();
    sim.scriptReply(QStringList{u"RECORD BLOCCATO"_s});
    EXPECT_FALSE(salva(conTotali(campiBase(602))).salvato());
    EXPECT_EQ(boxes.texts(), (QStringList{u"Errore Cobol RECORD BLOCCATO"_s, u"MANDATO NON AGGIORNATO"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=602"_s), 0);

    // Closed under the guarantee tariff with no amount: the request is closed
    // on the intervention's date.
    boxes.shown.clear();
    c = campiBase(602);
    c.flagSospeso = u"N Chiusa"_s;
    c.tipoTariffa = u"G Garanzia"_s;
    c.dirittoChiamata = u"S"_s;
    c.ore = u"1:45"_s;
    EXPECT_EQ(salva(conTotali(c)).numero, u"1"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 1"_s});
    EXPECT_EQ(prenotato(u"602/1"_s).value(u"stato"_s).toString(), u"C"_s);
    EXPECT_EQ(value(u"SELECT ore FROM mandato_lumoxl WHERE idLumoXL=602 AND progressivo=1"_s), u"1.75"_s);
    EXPECT_EQ(value(u"SELECT flagDirittoChiamata FROM mandato_lumoxl WHERE idLumoXL=602"_s), u"S"_s);
    EXPECT_EQ(value(u"SELECT stato FROM lumoxl WHERE idLumoXL=602"_s), u"C"_s);
    EXPECT_EQ(value(u"SELECT dataChiusura FROM lumoxl WHERE idLumoXL=602"_s), u"2024-06-14"_s);
    EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=602"_s), u"1.75"_s);
}

// The agreed amount of the hourly and the flat tariff goes onto the request
// as typed; any other tariff stores 0.
TEST_F(MandatoLumoXLRegoleTest, TheRequestKeepsTheAgreedAmountOfTheHourlyAndTheFlatTariff) {
    struct Case {
        int richiesta;
        QString tariffa;
        QString stored;
    };
    const Case cases[] = {
        {621, u"H Orario Concordato"_s, u"45.00"_s},
        {622, u"F Forfait Concordato"_s, u"45.00"_s},
        {623, u"X Specialistico"_s, u"0.00"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tariffa.toStdString());
        richiesta(k.richiesta);
        mx::CampiIntervento c = campiBase(k.richiesta);
        c.tipoTariffa = k.tariffa;
        c.importoAlternativo = u"45"_s;
        ASSERT_TRUE(salva(conTotali(c)).salvato()) << boxes.texts().join(u" / "_s).toStdString();
        const QString req = u" FROM lumoxl WHERE idLumoXL="_s + QString::number(k.richiesta);
        EXPECT_EQ(value(u"SELECT tipoTariffa"_s + req), k.tariffa.left(1));
        EXPECT_EQ(value(u"SELECT importoAlternativo"_s + req), k.stored);
    }
}

TEST_F(MandatoLumoXLRegoleTest, AnInterventionNumberTakenMeanwhileLeavesTheDatabaseAsItWas) {
    richiesta(641);
    intervento(641, 1, u"1.00"_s);
    // Another workstation stores intervention 2 while this one books it.
    const QString connessione = TestDatabase::connectionString(databaseName());
    sim.addHandler(u"TRB301.int"_s, u"MANDATO"_s, [connessione](bosim::RunContext&) -> QStringList {
        OdbcConnection altra;
        altra.open(connessione);
        altra.execute(u"INSERT INTO mandato_lumoxl (Serie,idLumoXL,progressivo,descrizione) "
                      "VALUES ('X',641,2,'Altra postazione')"_s);
        altra.close();
        return {};
    });
    EXPECT_FALSE(salva(conTotali(campiBase(641))).salvato());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.endsWith(
        u"\r\nIl mandato 2 della richiesta 641 è già stato inviato al gestionale: il database non è stato "
        u"modificato. Per completarlo, ripetere il salvataggio (anche dopo aver chiuso la finestra: digitare "
        u"641 in \"N° Attività\", scegliere 2 in \"N° Intervento\" e salvare)."_s))
        << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_EQ(value(u"SELECT descrizione FROM mandato_lumoxl WHERE idLumoXL=641 AND progressivo=2"_s),
              u"Altra postazione"_s);
    EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=641"_s), u"NULL"_s);
    EXPECT_EQ(logLines().filter(u"non scritto nel database"_s).size(), 1);
}

TEST_F(MandatoLumoXLRegoleTest, TheSaveBooksTheRequestsTotalsOnlyWhenItCanSumThem) {
    richiesta(631);
    intervento(631, 1, u"2.00"_s, u"10"_s);
    intervento(631, 2, u"3.00"_s, u"20"_s);
    prenota(u"631/2"_s);
    mx::CampiIntervento c = campiBase(631);
    c.progressivo = u"2"_s;
    c.ore = u"3"_s;
    c.costoEsterno = u"20"_s;

    // The boxes as shown while another connection held the interventions:
    // this intervention alone.
    mx::CampiIntervento mostrati = c;
    mostrati.totaleOre = u"03.00"_s;
    mostrati.totaleCostoEsterno = u"20.00"_s;
    mostrati.totaleCostoMateriale = u"00.00"_s;
    mostrati.totaleCostoSostituzioni = u"00.00"_s;
    // The totals' reads are the other interventions' sums and the tariff's
    // cost: either held stops the save.
    for (const QString& tabella : {u"mandato_lumoxl"_s, u"tipitariffa"_s}) {
        SCOPED_TRACE(tabella.toStdString());
        boxes.shown.clear();
        const QString oreRichiesta = value(u"SELECT ore FROM lumoxl WHERE idLumoXL=631"_s);
        const qsizetype prenotazioni = runs().filter(u"MANDATO"_s).size();
        const qsizetype righe =
            logLines().filter(u"Intervento 631/2 non salvato, totali della richiesta non letti: "_s).size();
        {
            // Saved while they are held: nothing is booked or written.
            TableHeld held(conn(), databaseName(), tabella, 1);
            EXPECT_FALSE(salva(mostrati).salvato());
        }
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.last().text.endsWith(
            u"\r\nTotali della richiesta non disponibili: il mandato non è stato salvato."_s))
            << boxes.last().text.toStdString();
        EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
        EXPECT_EQ(runs().filter(u"MANDATO"_s).size(), prenotazioni);
        EXPECT_EQ(
            logLines().filter(u"Intervento 631/2 non salvato, totali della richiesta non letti: "_s).size(),
            righe + 1);
        EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=631"_s), oreRichiesta);

        // Saved once they are free again, the tariff read as always: the
        // request's totals count both.
        boxes.shown.clear();
        StatementRecorder istruzioni(conn());
        EXPECT_TRUE(salva(mostrati).salvato()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(std::ranges::any_of(istruzioni.statements(), [](const StatementRecorder::Statement& st) {
            return st.sql.contains(u"FROM tipitariffa WHERE codice = 'S'"_s);
        }));
        EXPECT_EQ(prenotato(u"631/2"_s).value(u"oreTotali"_s).toString(), u"05,00"_s);
        EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=631"_s), u"5.00"_s);
        EXPECT_EQ(value(u"SELECT costoEsterno FROM lumoxl WHERE idLumoXL=631"_s), u"30.00"_s);
    }
}

TEST_F(MandatoLumoXLRegoleTest, TotalsAndComputedAmount) {
    richiesta(611);
    intervento(611, 1, u"3.50"_s, u"100"_s);
    intervento(611, 2, u"1.25"_s, u"0"_s);
    richiesta(612);
    struct Case {
        const char* name;
        int richiesta;
        QString progressivo, ore, materiale, tariffa, alternativo, cnf;
        QStringList totali; // hours, external, material, replacements, computed amount
    };
    const std::vector<Case> cases = {
        {"standard rate",
         611,
         "",
         "2",
         "50",
         "S Standard",
         "",
         "0",
         {"06.75", "100.00", "50.00", "00.00", "521.25"}},
        {"special rate",
         611,
         "",
         "2",
         "50",
         "X Specialistico",
         "",
         "0",
         {"06.75", "100.00", "50.00", "00.00", "690.00"}},
        {"agreed hourly rate",
         611,
         "",
         "2",
         "50",
         "H Orario Concordato",
         "20",
         "0",
         {"06.75", "100.00", "50.00", "00.00", "285.00"}},
        {"flat amount alone",
         611,
         "",
         "2",
         "50",
         "F Forfait Concordato",
         "300",
         "0",
         {"06.75", "100.00", "50.00", "00.00", "300.00"}},
        {"guarantee: costs only",
         611,
         "",
         "2",
         "50",
         "G Garanzia",
         "",
         "0",
         {"06.75", "100.00", "50.00", "00.00", "150.00"}},
        {"no tariff: costs only",
         611,
         "",
         "2",
         "50",
         "",
         "",
         "0",
         {"06.75", "100.00", "50.00", "00.00", "150.00"}},
        {"confirmation price with a comma",
         611,
         "",
         "2",
         "50",
         "S Standard",
         "",
         "000000150,50",
         {"06.75", "100.00", "50.00", "00.00", "150.50"}},
        {"confirmation price 1",
         611,
         "",
         "2",
         "50",
         "X Specialistico",
         "",
         "1",
         {"06.75", "100.00", "50.00", "00.00", "01.00"}},
        {"hours and minutes",
         611,
         "",
         "2:30",
         "",
         "S Standard",
         "",
         "0",
         {"07.25", "100.00", "00.00", "00.00", "498.75"}},
        {"the shown intervention is not counted twice",
         611,
         "2",
         "1.25",
         "",
         "S Standard",
         "",
         "0",
         {"04.75", "100.00", "00.00", "00.00", "361.25"}},
        {"no other intervention: the boxes repeated",
         612,
         "",
         "2",
         "50",
         "G Garanzia",
         "",
         "0",
         {"02.00", "", "50.00", "", "50.00"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        mx::CampiIntervento c = campiBase(k.richiesta);
        c.progressivo = k.progressivo;
        c.ore = k.ore;
        c.costoMateriale = k.materiale;
        c.tipoTariffa = k.tariffa;
        c.importoAlternativo = k.alternativo;
        c.prezzoCNF = k.cnf;
        const mx::Totali t = mx::leggiTotali(c);
        EXPECT_EQ(
            (QStringList{t.ore, t.costoEsterno, t.costoMateriale, t.costoSostituzioni, t.importoCalcolato}),
            k.totali);
    }
}

TEST_F(MandatoLumoXLRegoleTest, ClosingRulesAndHours) {
    struct Case {
        const char* name;
        std::function<void(mx::CampiIntervento&)> set;
        QList<MsgAnswer> answers;
        bool ok;
        QStringList messages;
        QString amount; // put into the amount box, "" none
    };
    const QString conContratto = u"A1 Assistenza Server (Con Contratto)"_s;
    const auto chiusa = [](mx::CampiIntervento& c) { c.flagSospeso = u"N Chiusa"_s; };
    const std::vector<Case> cases = {
        {"price fixes the amount",
         [&](mx::CampiIntervento& c) {
             chiusa(c);
             c.prezzoCNF = u"000000150,50"_s;
             c.importoDaFatturare = u"100"_s;
         },
         {},
         false,
         {u"L'importo da fatturare deve essere EURO 150.5"_s},
         u"150.5"_s},
        {"the price's amount passes",
         [&](mx::CampiIntervento& c) {
             chiusa(c);
             c.prezzoCNF = u"000000150,50"_s;
             c.importoDaFatturare = u"150.5"_s;
         },
         {},
         true,
         {},
         {}},
        {"suspended: the price is not checked",
         [&](mx::CampiIntervento& c) {
             c.prezzoCNF = u"000000150,50"_s;
             c.importoDaFatturare = u"100"_s;
         },
         {},
         true,
         {},
         {}},
        {"price 1 wants an amount",
         [&](mx::CampiIntervento& c) {
             chiusa(c);
             c.prezzoCNF = u"000000001,00"_s;
         },
         {},
         false,
         {u"Specificare l'importo da fatturare."_s},
         {}},
        {"price 1 takes any amount",
         [&](mx::CampiIntervento& c) {
             chiusa(c);
             c.prezzoCNF = u"000000001,00"_s;
             c.importoDaFatturare = u"7"_s;
         },
         {},
         true,
         {},
         {}},
        {"standard tariff without amount",
         [&](mx::CampiIntervento& c) { chiusa(c); },
         {},
         false,
         {u"Specificare l'importo da fatturare."_s},
         {}},
        {"guarantee without amount",
         [&](mx::CampiIntervento& c) {
             chiusa(c);
             c.tipoTariffa = u"G Garanzia"_s;
         },
         {},
         true,
         {},
         {}},
        {"no contract, no tariff",
         [&](mx::CampiIntervento& c) { c.tipoTariffa.clear(); },
         {},
         false,
         {u"Selezionare il Tipo Tariffa."_s},
         {}},
        {"contract, no tariff, no amount",
         [&](mx::CampiIntervento& c) {
             chiusa(c);
             c.causaleContratto = conContratto;
             c.tipoTariffa.clear();
         },
         {},
         true,
         {},
         {}},
        {"contract and a paid tariff: Yes",
         [&](mx::CampiIntervento& c) {
             chiusa(c);
             c.causaleContratto = conContratto;
             c.tipoTariffa = u"C Pacchetto ore"_s;
         },
         {MsgAnswer::Yes},
         true,
         {u"Stai creando un LUMOXL a pagamento su un contratto. Continui? "_s},
         {}},
        {"contract and a paid tariff: No",
         [&](mx::CampiIntervento& c) { c.causaleContratto = conContratto; },
         {MsgAnswer::No},
         false,
         {u"Stai creando un LUMOXL a pagamento su un contratto. Continui? "_s},
         {}},
        {"no reason",
         [&](mx::CampiIntervento& c) { c.causaleContratto.clear(); },
         {},
         false,
         {u"Causale Contratto LUMOXL non valida."_s},
         {}},
        {"no hours",
         [&](mx::CampiIntervento& c) { c.ore.clear(); },
         {},
         false,
         {u"Specificare le ore."_s},
         {}},
        {"hours and minutes in quarters",
         [&](mx::CampiIntervento& c) { c.ore = u"7:30"_s; },
         {},
         true,
         {},
         {}},
        {"hours and minutes off the quarters",
         [&](mx::CampiIntervento& c) { c.ore = u"7:20"_s; },
         {},
         false,
         {u"Numore ore inserite non corretto."_s},
         {}},
        {"no closing flag",
         [&](mx::CampiIntervento& c) { c.flagSospeso.clear(); },
         {},
         false,
         {u"Specificare se il Mandato è sospeso o meno."_s},
         {}},
        {"bad date",
         [&](mx::CampiIntervento& c) { c.dataMandato = u"310224"_s; },
         {},
         false,
         {u"Data mandato non valida."_s},
         {}},
        {"no technician",
         [&](mx::CampiIntervento& c) { c.operatore.clear(); },
         {},
         false,
         {u"Selezionare l'operatore."_s},
         {}},
        {"kilometres backwards",
         [&](mx::CampiIntervento& c) {
             c.kmIniziali = u"120"_s;
             c.kmFinali = u"100"_s;
         },
         {},
         false,
         {u"Chilometraggio specificato in modo errato (Finale minore o uguale di iniziale)."_s},
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        boxes.shown.clear();
        for (MsgAnswer a : k.answers)
            boxes.answers.enqueue(a);
        mx::CampiIntervento c = campiBase(1);
        k.set(c);
        std::optional<QString> amount;
        EXPECT_EQ(mx::verifyFieldsMandato(c, &amount), k.ok);
        EXPECT_EQ(boxes.texts(), k.messages);
        for (const auto& s : boxes.shown)
            EXPECT_EQ(s.title, u"ATTENZIONE"_s);
        EXPECT_EQ(amount.value_or(QString()), k.amount);
    }
}

// A new intervention the back office took and the database did not: told
// with its request, its number and the route, kept with what was booked; the
// next new one of the request takes the number after it; a save under its
// number writes the row, one booking in each store, and it is kept no more.
TEST_F(MandatoLumoXLRegoleTest, AnInterventionTheDatabaseDidNotTakeIsKeptAndFinishedUnderItsNumber) {
    richiesta(661);
    intervento(661, 1, u"1.00"_s);
    mx::CampiIntervento c = campiBase(661);
    c.note = u"Tornare con il ricambio"_s;
    mx::EsitoIntervento esito;
    {
        RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
        esito = salva(conTotali(c));
    }
    EXPECT_EQ(int(esito.stato), int(EsitoSalvataggio::Stato::SoloGestionale));
    EXPECT_EQ(esito.numero, u"2"_s);
    const QString riga =
        u"Il mandato 2 della richiesta 661 è già stato inviato al gestionale: il database non è stato "
        u"modificato. Per completarlo, ripetere il salvataggio (anche dopo aver chiuso la finestra: digitare "
        u"661 in \"N° Attività\", scegliere 2 in \"N° Intervento\" e salvare)."_s;
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, kMessaggioAttesaBlocco + u"\r\n"_s + riga);
    EXPECT_EQ(esito.messaggio, boxes.last().text);
    const RegistrazioniSospese& sospese = registrazioniSospese();
    EXPECT_EQ(sospese.nome(GenereRegistrazione::MandatoTecnico, u"661/2"_s),
              u"Il mandato 2 della richiesta 661"_s);
    EXPECT_EQ(sospese.rimedio(GenereRegistrazione::MandatoTecnico, u"661/2"_s),
              u"Per completarlo, digitare 661 in \"N° Attività\" del \"Rapporto tecnico\", scegliere 2 in "
              u"\"N° Intervento\" e salvare."_s);
    const std::optional<mx::CampiIntervento> prenotato = mx::interventoSospeso(661, 2);
    ASSERT_TRUE(prenotato.has_value());
    EXPECT_EQ(prenotato->progressivo, u"2"_s);
    EXPECT_EQ(prenotato->note, u"Tornare con il ricambio"_s);
    EXPECT_EQ(mx::interventiSospesi(661), QList<qint32>{2});
    EXPECT_EQ(prenotatiDi(661), QStringList{u"661/2"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=661"_s), 1);

    // A new intervention meanwhile: the back office's 2 is not written over.
    boxes.shown.clear();
    EXPECT_EQ(salva(conTotali(campiBase(661))).numero, u"3"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 3"_s});

    // Saved under its number, from a window that keeps none: the row is
    // written under 2, the back office books 2 again (no new number).
    boxes.shown.clear();
    mx::CampiIntervento ripresa = *prenotato;
    ripresa = conTotali(ripresa);
    esito = salva(ripresa);
    EXPECT_TRUE(esito.salvato()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(esito.numero, u"2"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 2"_s});
    EXPECT_FALSE(sospese.contiene(GenereRegistrazione::MandatoTecnico, u"661/2"_s));
    EXPECT_TRUE(mx::interventiSospesi(661).isEmpty());
    EXPECT_EQ(runs().filter(u"mandato_661_00002"_s).size(), 2);
    EXPECT_EQ(prenotatiDi(661), (QStringList{u"661/2"_s, u"661/3"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=661 AND progressivo=2"_s), 1);
    EXPECT_EQ(value(u"SELECT note FROM mandato_lumoxl WHERE idLumoXL=661 AND progressivo=2"_s),
              u"Tornare con il ricambio"_s);
    // The request counts the three interventions.
    EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=661"_s), u"5.00"_s);
}

// The statements of the program's connection that write, while it lives.
class Scritture {
  public:
    Scritture() : m_istruzioni(DtVelmaroEnv::instance().LumoConn) {}
    QStringList testi() const {
        QStringList out;
        for (const auto& st : m_istruzioni.statements()) {
            const QString sql = st.sql.trimmed();
            if (sql.startsWith(u"UPDATE"_s, Qt::CaseInsensitive) ||
                sql.startsWith(u"INSERT"_s, Qt::CaseInsensitive) ||
                sql.startsWith(u"DELETE"_s, Qt::CaseInsensitive))
                out << sql;
        }
        return out;
    }

  private:
    StatementRecorder m_istruzioni;
};

// A save under a number the database does not hold and this program does not
// keep is refused before anything is booked, naming the intervention: a
// number never issued, one deleted from another workstation meanwhile, one
// kept here and then deleted from the back office with the database refusing.
// Nothing is sent, written or kept; saved again, it is refused again.
TEST_F(MandatoLumoXLRegoleTest, ASaveUnderANumberTheDatabaseLacksIsRefusedBeforeTheBooking) {
    struct Caso {
        const char* nome;
        int richiesta;
        std::function<void(int)> prepara;
    };
    const std::vector<Caso> casi = {
        {"never issued", 662, [](int) {}},
        {"deleted from another workstation", 664,
         [this](int n) {
             intervento(n, 1, u"9.00"_s);
             prenota(QString::number(n) + u"/1"_s);
             OdbcConnection altra;
             altra.open(TestDatabase::connectionString(databaseName()));
             altra.execute(u"DELETE FROM mandato_lumoxl WHERE idLumoXL="_s + QString::number(n));
             altra.close();
         }},
        {"kept, then deleted with the database refusing", 663,
         [this](int n) {
             const QString r = QString::number(n);
             {
                 RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
                 ASSERT_EQ(int(salva(conTotali(campiBase(n))).stato),
                           int(EsitoSalvataggio::Stato::SoloGestionale));
             }
             {
                 // The request, reopened by the deletion, is held: the
                 // database never held the intervention, gone from both. Its
                 // stored 9 hours never counted the kept 2: nothing said.
                 RowsHeld tenute(conn(), databaseName(), u"lumoxl"_s);
                 boxes.answers.enqueue(MsgAnswer::Yes);
                 const EsitoCancellazione cancellazione = mx::executeCancellaMandato(u"2403"_s, r, u"1"_s);
                 ASSERT_TRUE(cancellazione.nelGestionale());
                 ASSERT_TRUE(cancellazione.cancellato);
                 ASSERT_TRUE(cancellazione.seguitoMancato.isEmpty());
             }
             ASSERT_TRUE(prenotatiDi(n).isEmpty());
         }},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        const QString r = QString::number(k.richiesta);
        richiesta(k.richiesta, u"ore=9"_s);
        k.prepara(k.richiesta);
        const QString nome = u"Il mandato 1 della richiesta "_s + r;
        const QStringList prenotati = prenotatiDi(k.richiesta);
        mx::CampiIntervento c = conTotali(campiBase(k.richiesta));
        c.progressivo = u"1"_s;
        for (int volta = 1; volta <= 2; ++volta) {
            SCOPED_TRACE(volta);
            boxes.shown.clear();
            const qsizetype prenotazioni = runs().filter(u"TRB301.int MANDATO"_s).size();
            const qsizetype righe =
                logLines()
                    .filter(u"Salvataggio non eseguito, numero inesistente nel database: "_s + nome)
                    .size();
            mx::EsitoIntervento esito;
            QStringList scritture;
            {
                Scritture registro;
                esito = salva(c);
                scritture = registro.testi();
            }
            EXPECT_EQ(int(esito.stato), int(EsitoSalvataggio::Stato::Rifiutato));
            expectMessages(boxes, {nome + u" risulta inesistente: nessun dato è stato salvato."_s},
                           u"VELMARO"_s, MsgIcon::Exclamation);
            EXPECT_EQ(logLines()
                          .filter(u"Salvataggio non eseguito, numero inesistente nel database: "_s + nome)
                          .size(),
                      righe + 1);
            EXPECT_EQ(runs().filter(u"TRB301.int MANDATO"_s).size(), prenotazioni);
            EXPECT_EQ(prenotatiDi(k.richiesta), prenotati);
            EXPECT_EQ(scritture, QStringList());
            EXPECT_FALSE(registrazioniSospese().contiene(GenereRegistrazione::MandatoTecnico, r + u"/1"_s));
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL="_s + r), 0);
            EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL="_s + r), u"9.00"_s);
        }
    }
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// Whether the database holds the number is read before the booking: a read
// that fails is told as a failure, never as a number that does not exist,
// and nothing is booked.
TEST_F(MandatoLumoXLRegoleTest, TheNumbersRowNotReadIsNoNumberThatDoesNotExist) {
    richiesta(668, u"ore=9"_s);
    intervento(668, 1, u"2.00"_s);
    prenota(u"668/1"_s);
    mx::CampiIntervento c = conTotali(campiBase(668));
    c.progressivo = u"1"_s;
    const qsizetype prenotazioni = runs().filter(u"TRB301.int MANDATO"_s).size();
    mx::EsitoIntervento esito;
    {
        StatementInterrupted interrotta(conn(), u"SELECT * FROM mandato_lumoxl WHERE idLUMOXL=668 AND"_s);
        esito = salva(c);
    }
    EXPECT_FALSE(esito.salvato());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(u"-1 - lettura interrotta"_s))
        << boxes.last().text.toStdString();
    EXPECT_FALSE(boxes.last().text.contains(u"inesistente"_s));
    EXPECT_EQ(runs().filter(u"TRB301.int MANDATO"_s).size(), prenotazioni);
    EXPECT_EQ(value(u"SELECT ore FROM mandato_lumoxl WHERE idLumoXL=668"_s), u"2.00"_s);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// New interventions while others of the request are kept as booked in the
// back office alone take a number past every one kept, however many: 2 and 3
// kept (the database refusing the second write too), the next is 4, never a
// booking over 3. Finished, each is one record in each store.
TEST_F(MandatoLumoXLRegoleTest, ANewInterventionTakesANumberPastEveryOneKept) {
    richiesta(666);
    intervento(666, 1, u"1.00"_s);
    {
        RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
        for (const QString& atteso : {u"2"_s, u"3"_s}) {
            const mx::EsitoIntervento esito = salva(conTotali(campiBase(666)));
            EXPECT_EQ(int(esito.stato), int(EsitoSalvataggio::Stato::SoloGestionale));
            EXPECT_EQ(esito.numero, atteso);
        }
    }
    EXPECT_EQ(mx::interventiSospesi(666), (QList<qint32>{2, 3}));

    boxes.shown.clear();
    const mx::EsitoIntervento nuovo = salva(conTotali(campiBase(666)));
    EXPECT_TRUE(nuovo.salvato()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(nuovo.numero, u"4"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 4"_s});
    EXPECT_EQ(runs().filter(u"mandato_666_00003"_s).size(), 1);
    EXPECT_EQ(mx::interventiSospesi(666), (QList<qint32>{2, 3}));

    for (const qint32 numero : {2, 3}) {
        const std::optional<mx::CampiIntervento> prenotato = mx::interventoSospeso(666, numero);
        ASSERT_TRUE(prenotato.has_value());
        EXPECT_TRUE(salva(conTotali(*prenotato)).salvato());
    }
    EXPECT_TRUE(mx::interventiSospesi(666).isEmpty());
    EXPECT_EQ(prenotatiDi(666), (QStringList{u"666/2"_s, u"666/3"_s, u"666/4"_s}));
    for (const int numero : {2, 3, 4})
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=666 AND progressivo="_s +
                        QString::number(numero)),
                  1);
    EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=666"_s), u"7.00"_s);
}

// The request's totals, shown and sent with each intervention, count every
// intervention kept as booked in the back office alone once, with what was
// booked for it: a kept change of stored intervention 1 (1 hour stored, 3
// booked) with its booked hours, kept new 2 and 3 (1 and 2 hours) though the
// database lacks them. A change of a stored intervention is kept as a change,
// under the name it was first kept under.
TEST_F(MandatoLumoXLRegoleTest, TheRequestsTotalsCountEachKeptInterventionOnceAsBooked) {
    richiesta(667);
    intervento(667, 1, u"1.00"_s, u"10"_s);
    prenota(u"667/1"_s);
    mx::CampiIntervento modifica = campiBase(667);
    modifica.progressivo = u"1"_s;
    modifica.ore = u"3"_s;
    modifica.costoEsterno = u"15"_s;
    mx::CampiIntervento secondo = campiBase(667);
    secondo.ore = u"1"_s;
    mx::CampiIntervento terzo = campiBase(667);
    terzo.ore = u"2"_s;
    const RegistrazioniSospese& sospese = registrazioniSospese();
    {
        RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
        // Twice each: the database refuses the second write too.
        for (int volta = 1; volta <= 2; ++volta) {
            SCOPED_TRACE(volta);
            EXPECT_EQ(int(salva(conTotali(modifica)).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
            EXPECT_EQ(prenotato(u"667/1"_s).value(u"oreTotali"_s).toString(), u"03,00"_s);
            EXPECT_EQ(prenotato(u"667/1"_s).value(u"costoEsterno"_s).toString(), u"000000015,00"_s);
        }
        EXPECT_EQ(sospese.nome(GenereRegistrazione::MandatoTecnico, u"667/1"_s),
                  u"La modifica del mandato 1 della richiesta 667"_s);
        EXPECT_EQ(salva(conTotali(secondo)).numero, u"2"_s);
        EXPECT_EQ(prenotato(u"667/2"_s).value(u"oreTotali"_s).toString(), u"04,00"_s);
        EXPECT_EQ(salva(conTotali(terzo)).numero, u"3"_s);
        EXPECT_EQ(prenotato(u"667/3"_s).value(u"oreTotali"_s).toString(), u"06,00"_s);
        // Saved again under its number, still refused: its own hours once.
        mx::CampiIntervento ancora = *mx::interventoSospeso(667, 2);
        EXPECT_EQ(int(salva(conTotali(ancora)).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
        EXPECT_EQ(prenotato(u"667/2"_s).value(u"oreTotali"_s).toString(), u"06,00"_s);
        EXPECT_EQ(sospese.nome(GenereRegistrazione::MandatoTecnico, u"667/2"_s),
                  u"Il mandato 2 della richiesta 667"_s);
        EXPECT_EQ(sospese.nome(GenereRegistrazione::MandatoTecnico, u"667/1"_s),
                  u"La modifica del mandato 1 della richiesta 667"_s);
    }
    EXPECT_EQ(sospese.nomi(),
              (QStringList{u"La modifica del mandato 1 della richiesta 667"_s,
                           u"Il mandato 2 della richiesta 667"_s, u"Il mandato 3 della richiesta 667"_s}));

    // What the sheet shows for a new one of 2 hours, and what goes with it.
    mx::CampiIntervento quarto = campiBase(667);
    quarto.ore = u"2"_s;
    const mx::Totali mostrati = mx::leggiTotali(quarto);
    EXPECT_EQ(mostrati.ore, u"08.00"_s);
    EXPECT_EQ(mostrati.costoEsterno, u"15.00"_s);
    boxes.shown.clear();
    EXPECT_EQ(salva(conTotali(quarto)).numero, u"4"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"CREATO MANDATO 4"_s});
    EXPECT_EQ(prenotato(u"667/4"_s).value(u"oreTotali"_s).toString(), u"08,00"_s);
    EXPECT_EQ(prenotato(u"667/4"_s).value(u"costoEsterno"_s).toString(), u"000000015,00"_s);
    EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=667"_s), u"8.00"_s);

    // Finished one by one, the request's total stays the same.
    for (const qint32 numero : {1, 2, 3}) {
        SCOPED_TRACE(numero);
        const std::optional<mx::CampiIntervento> prenotato = mx::interventoSospeso(667, numero);
        ASSERT_TRUE(prenotato.has_value());
        EXPECT_EQ(mx::leggiTotali(*prenotato).ore, u"08.00"_s);
        EXPECT_TRUE(salva(conTotali(*prenotato)).salvato());
        EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=667"_s), u"8.00"_s);
    }
    EXPECT_TRUE(sospese.vuoto());
    EXPECT_EQ(value(u"SELECT ore FROM mandato_lumoxl WHERE idLumoXL=667 AND progressivo=1"_s), u"3.00"_s);
    EXPECT_EQ(value(u"SELECT costoEsterno FROM lumoxl WHERE idLumoXL=667"_s), u"15.00"_s);
    EXPECT_EQ(prenotatiDi(667), (QStringList{u"667/1"_s, u"667/2"_s, u"667/3"_s, u"667/4"_s}));
}

// A kept intervention deleted: once the back office no longer holds it, the
// program keeps it no more, whatever the database then does; the other kept
// one stays kept. A deletion the back office refused or never received
// leaves it kept. Kept as new, the database never held it: deleted from the
// back office, it is gone from both stores even when the request's totals
// cannot be written, which the outcome says, with when they will be right.
TEST_F(MandatoLumoXLRegoleTest, AKeptInterventionTheBackOfficeDeletedIsKeptNoMore) {
    richiesta(665);
    intervento(665, 1, u"1.00"_s);
    {
        RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
        EXPECT_EQ(salva(conTotali(campiBase(665))).numero, u"2"_s);
        EXPECT_EQ(salva(conTotali(campiBase(665))).numero, u"3"_s);
        EXPECT_EQ(salva(conTotali(campiBase(665))).numero, u"4"_s);
    }
    const auto cancella = [this](const QString& numero) {
        boxes.answers.enqueue(MsgAnswer::Yes);
        return mx::executeCancellaMandato(u"2403"_s, u"665"_s, numero);
    };

    // Deleted from both stores.
    EXPECT_TRUE(cancella(u"4"_s).cancellato);
    EXPECT_EQ(mx::interventiSospesi(665), (QList<qint32>{2, 3}));

    // Not done in the back office: still kept.
    sim.scriptReply(QStringList{u"RECORD BLOCCATO"_s});
    EXPECT_FALSE(cancella(u"2"_s).nelGestionale());
    sim.setRefuseConnections(true);
    EXPECT_FALSE(cancella(u"2"_s).nelGestionale());
    sim.setRefuseConnections(false);
    EXPECT_EQ(mx::interventiSospesi(665), (QList<qint32>{2, 3}));

    // The request's totals, written by the deletion of 4, count 2 and 3.
    EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=665"_s), u"5.00"_s);

    // Deleted from the back office, the request it reopens held.
    {
        RowsHeld tenute(conn(), databaseName(), u"lumoxl"_s);
        const EsitoCancellazione esito = cancella(u"2"_s);
        EXPECT_TRUE(esito.nelGestionale());
        EXPECT_TRUE(esito.cancellato);
        EXPECT_FALSE(esito.erroreDatabase.has_value());
        EXPECT_EQ(
            esito.seguitoMancato,
            u"Il mandato 2 della richiesta 665 è stato cancellato dal gestionale (il database non lo "
            u"conteneva), ma i totali della richiesta 665 nel database lo contano ancora (il database è "
            u"occupato da un'altra operazione. Riprovare tra qualche istante): saranno corretti al "
            u"prossimo salvataggio di un intervento della richiesta."_s);
        EXPECT_EQ(mx::interventiSospesi(665), QList<qint32>{3});
        EXPECT_EQ(registrazioniSospese().nomi(), QStringList{u"Il mandato 3 della richiesta 665"_s});
    }
    EXPECT_EQ(prenotatiDi(665), QStringList{u"665/3"_s});
    EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=665"_s), u"5.00"_s);

    // The other one finished, the request held the first time too: one
    // record in each store, and the request's hours count 2 no more.
    {
        RowsHeld tenute(conn(), databaseName(), u"lumoxl"_s);
        EXPECT_EQ(int(salva(conTotali(*mx::interventoSospeso(665, 3))).stato),
                  int(EsitoSalvataggio::Stato::SoloGestionale));
    }
    EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=665"_s), u"5.00"_s);
    EXPECT_TRUE(salva(conTotali(*mx::interventoSospeso(665, 3))).salvato());
    EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL=665"_s), u"3.00"_s);
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(prenotatiDi(665), QStringList{u"665/3"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=665"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=665 AND progressivo=2"_s), 0);
}

// A kept change of stored intervention 1 (and new 2 kept beside it) deleted
// while the request is held, twice: the database holds 1's older row, so the
// deletion is not done until the database's part is, and says so in its own
// words; repeated once the request is free, it finishes: 1 in neither store,
// 2 still kept.
TEST_F(MandatoLumoXLRegoleTest, AKeptChangeDeletedWithTheDatabaseRefusingIsFinishedByARetry) {
    richiesta(668);
    intervento(668, 1, u"1.00"_s);
    prenota(u"668/1"_s);
    mx::CampiIntervento modifica = campiBase(668);
    modifica.progressivo = u"1"_s;
    modifica.ore = u"3"_s;
    {
        RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
        for (int volta = 1; volta <= 2; ++volta)
            EXPECT_EQ(int(salva(conTotali(modifica)).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
        EXPECT_EQ(salva(conTotali(campiBase(668))).numero, u"2"_s);
    }
    EXPECT_EQ(registrazioniSospese().nomi(), (QStringList{u"La modifica del mandato 1 della richiesta 668"_s,
                                                          u"Il mandato 2 della richiesta 668"_s}));
    const auto cancella = [this] {
        boxes.answers.enqueue(MsgAnswer::Yes);
        return mx::executeCancellaMandato(u"2403"_s, u"668"_s, u"1"_s);
    };
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        RowsHeld tenute(conn(), databaseName(), u"lumoxl"_s);
        const EsitoCancellazione esito = cancella();
        EXPECT_TRUE(esito.nelGestionale());
        EXPECT_FALSE(esito.cancellato);
        EXPECT_TRUE(esito.erroreDatabase.has_value());
        EXPECT_EQ(esito.messaggioDatabase, timesheets::kCancellatoNelGestionale);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=668 AND progressivo=1"_s), 1);
        EXPECT_EQ(registrazioniSospese().nomi(), QStringList{u"Il mandato 2 della richiesta 668"_s});
    }
    EXPECT_TRUE(cancella().cancellato);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=668"_s), 0);
    EXPECT_EQ(prenotatiDi(668), QStringList{u"668/2"_s});
    EXPECT_EQ(mx::interventiSospesi(668), QList<qint32>{2});
}

// Request r: stored 1 (1 hour, 10 external cost), new 2 kept (1:30, 5
// external cost). 2 deleted while the request is held: the sentence that the
// request's stored totals still count it is said only when they are the
// others' plus its own; totals equal to the others' alone, or to neither
// (the demo's request with its hours Null), say nothing of what they count.
// Either way 2 is gone from the back office and kept no more, 1 stays in both
// stores, and the request's row is as it was.
TEST_F(MandatoLumoXLRegoleTest, AKeptNewInterventionsDeletionSaysTheTotalsCountItOnlyWhenTheyDo) {
    struct Caso {
        const char* nome;
        QString memorizzati; // the request's stored totals
        bool detto;
    };
    const std::vector<Caso> casi = {
        {"the others' plus its own", u"ore=2.50, costoEsterno=15"_s, true},
        {"the others' alone", u"ore=1.00, costoEsterno=10"_s, false},
        {"neither, the hours Null", u"ore=NULL, costoEsterno=NULL"_s, false},
        {"neither, the hours counting it and the cost not", u"ore=2.50, costoEsterno=10"_s, false},
    };
    int n = 670;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString r = QString::number(++n);
        richiesta(n, caso.memorizzati);
        intervento(n, 1, u"1.00"_s, u"10"_s);
        prenota(r + u"/1"_s);
        mx::CampiIntervento nuovo = campiBase(n);
        nuovo.ore = u"1:30"_s;
        nuovo.costoEsterno = u"5"_s;
        {
            RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
            EXPECT_EQ(salva(conTotali(nuovo)).numero, u"2"_s);
        }
        ASSERT_EQ(mx::interventiSospesi(n), QList<qint32>{2});
        const QString riga = u"SELECT CONCAT_WS('|', idProgetto, stato, ore, costoEsterno, costoMateriale, "
                             u"valoreMateriale, importoFattura, dataChiusura) FROM lumoxl WHERE idLumoXL="_s +
                             r;
        const QString prima = value(riga);
        const QString interventi =
            u"SELECT GROUP_CONCAT(CONCAT_WS(',', progressivo, ore, costoEsterno) ORDER "
            u"BY progressivo SEPARATOR ';') FROM mandato_lumoxl WHERE idLumoXL="_s +
            r;
        ASSERT_EQ(value(interventi), u"1,1.00,10.00"_s);
        ASSERT_EQ(prenotatiDi(n), (QStringList{r + u"/1"_s, r + u"/2"_s}));

        boxes.answers.enqueue(MsgAnswer::Yes);
        EsitoCancellazione esito;
        {
            RowsHeld tenute(conn(), databaseName(), u"lumoxl"_s);
            esito = mx::executeCancellaMandato(u"2403"_s, r, u"2"_s);
        }
        EXPECT_TRUE(esito.cancellato);
        EXPECT_FALSE(esito.erroreDatabase.has_value());
        EXPECT_EQ(esito.seguitoMancato,
                  caso.detto
                      ? u"Il mandato 2 della richiesta "_s + r +
                            u" è stato cancellato dal gestionale (il database non lo conteneva), ma i "
                            u"totali della richiesta "_s +
                            r +
                            u" nel database lo contano ancora (il database è occupato da un'altra "
                            u"operazione. Riprovare tra qualche istante): saranno corretti al prossimo "
                            u"salvataggio di un intervento della richiesta."_s
                      : QString());
        EXPECT_EQ(prenotatiDi(n), QStringList{r + u"/1"_s});
        EXPECT_TRUE(registrazioniSospese().vuoto());
        EXPECT_EQ(value(riga), prima);
        EXPECT_EQ(value(interventi), u"1,1.00,10.00"_s);
    }
}

// Request r (1 stored, 1 hour) moved to project 2402 by another program after
// the sheet read it under 2403. A new intervention of 2 hours saved, or kept
// (the database refusing) and then saved again as its message says: one
// record in each store, and the request's totals written where it is stored
// (3 hours, as booked); no other request is touched.
TEST_F(MandatoLumoXLRegoleTest, AnInterventionWhoseRequestWasMovedWritesTheRequestWhereItIs) {
    struct Caso {
        const char* nome;
        bool tenuto; // kept first, then saved again
    };
    const std::vector<Caso> casi = {{"saved", false}, {"kept, then saved again", true}};
    int n = 690;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString r = QString::number(++n);
        richiesta(n);
        intervento(n, 1, u"1.00"_s);
        prenota(r + u"/1"_s);
        const QString altre = u"SELECT GROUP_CONCAT(CONCAT_WS('|', idProgetto, idLumoXL, stato, ore, "
                              u"costoEsterno, importoFattura, dataChiusura) ORDER BY idLumoXL SEPARATOR ';') "
                              u"FROM lumoxl WHERE idLumoXL<>"_s +
                              r;
        const QString altrePrima = value(altre);
        const mx::CampiIntervento nuovo = conTotali(campiBase(n));
        if (caso.tenuto) {
            RowsHeld tenute(conn(), databaseName(), u"mandato_lumoxl"_s);
            EXPECT_EQ(int(salva(nuovo).stato), int(EsitoSalvataggio::Stato::SoloGestionale));
            ASSERT_EQ(mx::interventiSospesi(n), QList<qint32>{2});
        }
        exec(u"UPDATE lumoxl SET idProgetto=2402 WHERE idLumoXL="_s + r);
        const mx::EsitoIntervento esito =
            salva(caso.tenuto ? conTotali(*mx::interventoSospeso(n, 2)) : nuovo);
        EXPECT_TRUE(esito.salvato());
        EXPECT_EQ(esito.numero, u"2"_s);
        EXPECT_TRUE(registrazioniSospese().vuoto());
        EXPECT_EQ(prenotatiDi(n), (QStringList{r + u"/1"_s, r + u"/2"_s}));
        EXPECT_EQ(prenotato(r + u"/2"_s).value(u"oreTotali"_s).toString(), u"03,00"_s);
        EXPECT_EQ(
            value(u"SELECT GROUP_CONCAT(CONCAT_WS(',', progressivo, ore) ORDER BY progressivo SEPARATOR "
                  u"';') FROM mandato_lumoxl WHERE idLumoXL="_s +
                  r),
            u"1,1.00;2,2.00"_s);
        EXPECT_EQ(value(u"SELECT CONCAT_WS('|', idProgetto, stato, ore) FROM lumoxl WHERE idLumoXL="_s + r),
                  u"2402|A|3.00"_s);
        EXPECT_EQ(value(altre), altrePrima);
    }
}
