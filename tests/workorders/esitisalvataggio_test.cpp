// The work orders' saves (an order, the planner's queue) under every fault
// point: the box's last line says how far the save got, and the back office
// (simulator) and the database hold what it says.
#include "common/registrazionisospese.h"
#include "db/masterlists.h"
#include "support/demowindowtest.h"
#include "support/esitisalvataggio.h"
#include "workorders/salvalumo03.h"
#include "workorders/salvapriorita.h"

#include <QJsonObject>
#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

class EsitiWorkordersTest : public DemoWindowTest {
  protected:
    // Each test starts with no suspended registrations and a simulator whose order counter is
    // 10007, with the billing date matching the one the hooks report. Publishing the order page
    // throws while m_paginaFallisce is set, and the closing mail hook does nothing.
    void SetUp() override {
        DemoWindowTest::SetUp();
        registrazioniSospese().svuota();
        sim.updateState([](QJsonObject& s) {
            s.insert("contatori", QJsonObject{{"odl", 10007}});
            s.insert("dataFatturazione", "30/11/2026");
        });
        vicini.leggiDataFatturazione = [] { return u"30/11/2026"_s; };
        vicini.pubblicaOrdineLavoro = [this](bool, const QString&, const QString&, const QString&,
                                             const QString&) {
            if (m_paginaFallisce)
                throw std::runtime_error("pagina non pubblicata");
            return true;
        };
        vicini.inviaMailChiusuraLumo03 = [](const QString&) {};
    }

    // A new order of project 2401 that passes every check.
    static salvalumo03::CampiLumo03 nuovoOrdine() {
        // Every choice flag is set, and the form's description and contact are copied into the
        // save's own fields. Requester, programmer and tester are looked up by key in the shared
        // master lists.
        salvalumo03::CampiLumo03 c;
        Lumo03Values& v = c.valori;
        v.dataApertura = u"141226"_s;
        v.dataConsegna = u"311226"_s;
        v.clienteRichiedente = u"Dott. Neri"_s;
        v.descrizione = u"Stampa dei colli"_s;
        v.oreProgrammazionePreviste = u"12"_s;
        v.documentazioneScelta = v.testerScelto = v.richiedenteScelto = v.moduloScelto = v.avanzamentoScelto =
            v.destinazioneScelta = true;
        v.codiceDocumentazione = u"P"_s;
        v.codiceStato = u"2"_s;
        v.codiceDestinazione = u"F"_s;
        v.captionDestinazione = u"Modalità Fatturazione"_s;
        c.idProgetto = u"2401"_s;
        c.descrizione = v.descrizione;
        c.referente = v.clienteRichiedente;
        c.codiceModulo = u"MG"_s;
        c.richiedente = gRichiedentiOdl.item(u"NC"_s);
        c.programmatore = gProgrammatori.item(u"LB"_s);
        c.tester = gOperatoriTest.item(u"FAKE_NO"_s);
        return c;
    }

    void TearDown() override {
        registrazioniSospese().svuota();
        DemoWindowTest::TearDown();
    }

    // Hooks handed to each order save in place of the neighbouring services.
    salvalumo03::Vicini vicini;
    // While true, the page-publishing hook throws.
    bool m_paginaFallisce = false;
};

TEST_F(EsitiWorkordersTest, EachSaveSaysHowFarItGotAndTheStoresAgree) {
    // The planner's queue in the reverse of the demo's order: rows at their
    // new position are rows it wrote.
    CodaPriorita coda;
    {
        // The three highest order ids, highest first, become the queue.
        RecordSet rs = conn().query(u"SELECT idLumo03 FROM lumo03 ORDER BY idLumo03 DESC LIMIT 3"_s);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            coda.ordini << rs.field(0).toString();
    }
    ASSERT_EQ(coda.ordini.size(), 3);
    // Counts rows whose prioritaOperatore equals their 1-based place in the queue, using the queue
    // copied after it was filled. With ids 9, 8, 7 it checks 9 at 1, 8 at 2 and 7 at 3.
    const auto alNuovoPosto = [coda] {
        int n = 0;
        for (int i = 0; i < coda.ordini.size(); ++i)
            n += count(u"SELECT COUNT(*) FROM lumo03 WHERE prioritaOperatore="_s + QString::number(i + 1) +
                       u" AND idLumo03="_s + coda.ordini.at(i));
        return n;
    };
    // Rows already in place before any save are subtracted later, so the planner's count is only
    // what its save wrote.
    const int giaAlPosto = alNuovoPosto();

    const std::vector<SalvataggioInTabella> salvataggi = {
        {"order",
         [&](bool prima) {
             // The project's company, read before the number is asked for.
             std::optional<StatementInterrupted> progetto;
             // When prima is set, a StatementInterrupted on the connection, keyed on "FROM
             // progetti", is held for the whole save and released when the lambda returns.
             if (prima)
                 progetto.emplace(conn(), u"FROM progetti"_s);
             NumeroRecord numero;
             salvalumo03::salva(nuovoOrdine(), numero, vicini);
         },
         u"lumo03"_s, u"UPDATE lumo03 SET idProgetto="_s,
         [&] { return int(sim.state().value(u"lumo03"_s).toObject().size()); },
         [] { return count(u"SELECT COUNT(*) FROM lumo03"_s); },
         QRegularExpression(
             u"^L'ordine (\\d+) è già stato inviato al gestionale: il database non è stato "
             u"modificato\\. Per completarlo, ripetere il salvataggio \\(anche dopo aver lasciato "
             u"l'ordine: digitare \\1 in \"N° Ordine\" e salvare\\)\\.$"_s),
         QRegularExpression(u"^L'ordine \\d+ è stato salvato\\.$"_s),
         [&] {
             // The order's page is published after both stores hold it.
             m_paginaFallisce = true;
             // Sets the flag and returns a handle whose deleter clears it, so publishing fails
             // exactly as long as the caller keeps the handle.
             return std::shared_ptr<void>(nullptr, [this](void*) { m_paginaFallisce = false; });
         }},
        {"planner",
         [&](bool prima) {
             // The planner's save leaves the simulator out, so its count is always 0. Its database
             // count is the rows moved into place beyond the baseline, both expected messages are
             // empty patterns, it has no page fault, and it ends with the flag true.
             std::optional<StatementInterrupted> scrittura;
             if (prima)
                 scrittura.emplace(conn(), u"prioritaOperatore"_s);
             salvaPriorita(coda);
         },
         u"lumo03"_s,
         u"prioritaOperatore"_s,
         [] { return 0; },
         [&] { return alNuovoPosto() - giaAlPosto; },
         QRegularExpression(u"^$"_s),
         QRegularExpression(u"^$"_s),
         {},
         true},
    };
    // Runs every entry through verificaTabella on this connection and database, with the shown
    // boxes captured in boxes.
    verificaTabella(salvataggi, conn(), databaseName(), boxes);
}
