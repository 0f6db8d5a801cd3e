// The workspace's saves (a consulting activity, a request) under every fault
// point: the box's last line says how far the save got, and the back office
// (simulator) and the database hold what it says.
#include "support/demowindowtest.h"
#include "support/esitisalvataggio.h"
#include "workspace/salvaattivita.h"
#include "workspace/salvalumoxl.h"

#include <QJsonObject>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The records of project 2401 (key "2401/<n>") or all records of an archive
// of the back office.
int archivio(const QJsonObject& stato, const QString& nome, const QString& prefisso = QString()) {
    const QJsonObject records = stato.value(nome).toObject();
    int n = 0;
    for (auto it = records.begin(); it != records.end(); ++it)
        if (it.key().startsWith(prefisso))
            ++n;
    return n;
}

} // namespace

class EsitiWorkspaceTest : public DemoWindowTest {
  protected:
    void SetUp() override {
        DemoWindowTest::SetUp();
        sim.updateState([](QJsonObject& s) { s.insert("contatori", QJsonObject{{"attivita/2401", 3}}); });
    }

    // A new consulting activity of project 2401 that passes every rule.
    static workspace::CampiAttivita attivita() {
        workspace::CampiAttivita c;
        c.genere = workspace::GenereAttivita::Consulenza;
        c.idProgetto = u"2401"_s;
        c.titolo = u"Verifica archivio"_s;
        c.tipo = u"Tecnica"_s;
        c.dataStato = u"141226"_s;
        c.dataConsegna = u"181226"_s;
        c.stato = u"A Aperto"_s;
        c.extraFatturazione = u"F =Da Fatturare"_s;
        c.operatore = u"GD"_s;
        c.responsabile = u"MR"_s;
        return c;
    }
    // A new request of project 2403 that passes every check.
    static lumoxl::DatiPannelloLumoXL richiesta() {
        lumoxl::DatiPannelloLumoXL d;
        d.idProgetto = u"2403"_s;
        d.dataApertura = u"141226"_s;
        d.dataAssegnata = u"151226"_s;
        d.richiedenteScelto = true;
        d.richiedente = u"MR"_s;
        d.tecnico = u"NC"_s;
        d.clienteRichiedente = u"Sig. Bruno Galli"_s;
        d.causale = u"A2 Assistenza Hardware Server (Senza Contratto)"_s;
        d.tariffaScelta = true;
        d.tipoTariffa = u"H"_s;
        d.importoAlternativo = u"45.5"_s;
        d.fasciaAssegnata = u"M"_s;
        d.statoScelto = true;
        d.stato = u"A"_s;
        d.descrizione = u"Disco guasto"_s;
        return d;
    }
};

TEST_F(EsitiWorkspaceTest, EachSaveSaysHowFarItGotAndTheStoresAgree) {
    const std::vector<SalvataggioInTabella> salvataggi = {
        {"activity",
         [&](bool prima) {
             workspace::CampiAttivita c = attivita();
             // A box the panel could not read: the save stops on it.
             if (prima)
                 c.erroreLettura = VelmaroError(1205, u"Lock wait timeout exceeded; try restarting"_s);
             NumeroRecord numero;
             workspace::salvaAttivitaPanel(c, FunzioneGestionale::Var, numero);
         },
         u"attivita"_s, u"UPDATE attivita SET"_s,
         [&] { return archivio(sim.state(), u"attivita"_s, u"2401/"_s); },
         [] { return count(u"SELECT COUNT(*) FROM attivita WHERE idProgetto=2401"_s); },
         QRegularExpression(
             u"^L'attività è già stata inviata al gestionale: il database non è stato modificato\\.$"_s),
         QRegularExpression(u"^L'attività 2401/\\d+ è stata salvata\\.$"_s),
         [&] {
             // The project's totals are read after both stores hold it.
             return std::shared_ptr<void>(
                 std::make_shared<StatementInterrupted>(conn(), u"SumOfforfaitPrevisto"_s));
         }},
        {"request",
         [&](bool prima) {
             // The project's company, read before the number is asked for.
             std::optional<StatementInterrupted> progetto;
             if (prima)
                 progetto.emplace(conn(), u"FROM progetti"_s);
             NumeroRecord numero;
             lumoxl::salvaLumoXL(richiesta(), FunzioneGestionale::Var, numero);
         },
         u"lumoxl"_s, u"UPDATE lumoxl SET"_s, [&] { return archivio(sim.state(), u"lumoxl"_s); },
         [] { return count(u"SELECT COUNT(*) FROM lumoxl"_s); },
         QRegularExpression(
             u"^La richiesta è già stata inviata al gestionale: il database non è stato modificato\\.$"_s),
         QRegularExpression(u"^$"_s)},
    };
    verificaTabella(salvataggi, conn(), databaseName(), boxes);
}
