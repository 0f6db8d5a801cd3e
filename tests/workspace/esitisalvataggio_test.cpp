// The workspace's saves (a consulting activity, a request, the modules) under every fault
// point: the box's last line says how far the save got, and the back office
// (simulator) and the database hold what it says.
#include "common/registrazionisospese.h"
#include "support/demowindowtest.h"
#include "support/esitisalvataggio.h"
#include "workspace/modulicollection.h"
#include "workspace/salvaattivita.h"
#include "workspace/salvalumoxl.h"
#include "workspace/workspacetest.h"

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
        registrazioniSospese().svuota();
        sim.updateState([](QJsonObject& s) { s.insert("contatori", QJsonObject{{"attivita/2401", 3}}); });
    }
    void TearDown() override {
        registrazioniSospese().svuota();
        DemoWindowTest::TearDown();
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
             u"^L'attività 2401/\\d+ è già stata inviata al gestionale: il database non è stato "
             u"modificato\\. "
             "Per completarla, ripetere il salvataggio \\(anche dopo aver chiuso la finestra: scegliere il "
             "progetto 2401, cercare l'attività con la ricerca accanto a \"N° Consulenze\" e salvare\\)\\.$"_s),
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
             u"^La richiesta (\\d+) è già stata inviata al gestionale: il database non è stato "
             "modificato\\. Per completarla, ripetere il salvataggio \\(anche dopo aver chiuso la "
             "finestra: digitare \\1 in \"N° Richiesta\", premere Invio e salvare\\)\\.$"_s),
         QRegularExpression(u"^$"_s)},
    };
    verificaTabella(salvataggi, conn(), databaseName(), boxes);
}

namespace {

// The modules of a project, saved or deleted from the workspace's modules
// panel: the back office takes the list first, then the table.
class EsitiModuliTest : public WorkspaceTest {
  protected:
    QStringList nelDatabase() {
        RecordSet rs = conn().query(u"SELECT modulo FROM moduli WHERE idProgetto=2401 ORDER BY modulo"_s);
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.field(0).toString();
        return out;
    }
    // The list the back office holds for project 2401 (its only project here).
    QStringList nelGestionale() {
        QStringList out;
        const QJsonObject moduli = sim.state().value("moduliProgetti").toObject();
        for (auto it = moduli.begin(); it != moduli.end(); ++it)
            for (const QJsonValue& codice : it.value().toArray())
                out << codice.toString();
        out.sort();
        return out;
    }
};

} // namespace

// The modules' save and deletion after the back office took the list and
// the table refused it: the box's last line is the modules' own line for
// the back office alone, never "nothing saved"; the back office holds the
// new list and the table the old one. Without the fault both agree.
TEST_F(EsitiModuliTest, TheModulesSayHowFarTheyGotAndTheStoresAgree) {
    const QString soloGestionale =
        u"I moduli sono già stati inviati al gestionale: il database non è stato modificato."_s;
    struct Caso {
        const char* nome;
        bool cancellazione;
        std::optional<Guasto> guasto; // none: no fault
    };
    const std::vector<Caso> casi = {
        {"save, lock wait on the table", false, Guasto::AttesaDatabase},
        {"save, no database error", false, Guasto::NonDatabase},
        {"deletion, lock wait on the table", true, Guasto::AttesaDatabase},
        {"deletion, no database error", true, Guasto::NonDatabase},
        {"save without a fault", false, std::nullopt},
        {"deletion without a fault", true, std::nullopt},
    };
    withWorkspace([&] {
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.nome);
            // The project shown again: its stored list, CG and MG.
            conn().execute(u"DELETE FROM moduli WHERE idProgetto=2401"_s);
            conn().execute(
                u"INSERT INTO moduli VALUES (2401, 'CG', 'Contabilità'), (2401, 'MG', 'Magazzino')"_s);
            scegliProgetto(2404);
            scegliProgetto(2401);
            tab(3);
            QStringList attesa;
            if (c.cancellazione) {
                for (int i = 0; i < w.lstModuliProgetto->topLevelItemCount(); ++i)
                    if (w.lstModuliProgetto->topLevelItem(i)->text(0) == u"MG"_s)
                        w.lstModuliProgetto->topLevelItem(i)->setCheckState(0, Qt::Checked);
                attesa = {u"CG"_s};
            } else {
                launcher.results[u"frmListaModuli.execute"_s] = {
                    true,
                    workspace::moduliComeVariant(QVector<CDitta>{{"CG", "Contabilità"}, {"VE", "Vendite"}})};
                w.imgVisualizzaTuttiModuli->click();
                attesa = {u"CG"_s, u"VE"_s};
            }
            boxes.shown.clear();
            {
                std::optional<RowsHeld> tenute;
                std::optional<StatementInterrupted> interrotta;
                if (c.guasto == Guasto::AttesaDatabase)
                    tenute.emplace(conn(), databaseName(), u"moduli"_s);
                if (c.guasto == Guasto::NonDatabase)
                    interrotta.emplace(conn(), u"FROM moduli WHERE"_s);
                if (c.cancellazione) {
                    boxes.answers.enqueue(MsgAnswer::Yes);
                    w.imgCancellaModuli->click();
                } else {
                    w.imgAggiornaModuli->click();
                }
            }
            EXPECT_EQ(nelGestionale(), attesa);
            QStringList messaggi = boxes.texts();
            if (c.cancellazione) {
                ASSERT_FALSE(messaggi.isEmpty());
                EXPECT_EQ(messaggi.takeFirst(), u"Confermi cancellazione moduli selezionati?"_s);
            }
            if (!c.guasto) {
                EXPECT_TRUE(messaggi.isEmpty()) << messaggi.join(u" / "_s).toStdString();
                EXPECT_EQ(nelDatabase(), attesa);
                continue;
            }
            ASSERT_EQ(messaggi.size(), 1) << messaggi.join(u" / "_s).toStdString();
            const QString& testo = messaggi.first();
            EXPECT_EQ(testo.split(u"\r\n"_s).last(), soloGestionale) << testo.toStdString();
            EXPECT_EQ(boxes.last().title, u"VELMARO"_s);
            EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
            if (c.guasto == Guasto::AttesaDatabase) {
                EXPECT_TRUE(testo.startsWith(kMessaggioAttesaBlocco + u"\r\n"_s)) << testo.toStdString();
            } else {
                EXPECT_TRUE(testo.startsWith(u"-1 - "_s)) << testo.toStdString();
            }
            for (const QString& server : kTestiDelServer)
                EXPECT_FALSE(testo.contains(server)) << testo.toStdString();
            EXPECT_EQ(nelDatabase(), (QStringList{u"CG"_s, u"MG"_s}));
        }
    });
}
