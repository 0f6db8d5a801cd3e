// The deletions of the three time sheets under faults of the back office
// (simulator over TCP) and of the database (private MariaDB). After each
// fault the record is still in the database, the user was told which store
// refused, and a retry from the same window leaves it in neither store; a
// back office that has already deleted it is not asked again.
#include "lumo03fixture.h"
#include "mandatolumoxlfixture.h"
#include "support/dbfaults.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheets/salvamandatolumo03.h"
#include "timesheets/salvamandatolumoxl.h"

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kRitenta =
    u"Il mandato è già stato cancellato nel gestionale: il database non è stato modificato."
    u"\r\nRipetere la cancellazione per completarla."_s;

// One fault held while the first deletion runs: the back office's (set up
// on the simulator), the database's (alive while the deletion runs), the
// message the user must see among those shown ("" any), and whether the
// back office has deleted the record when the database refuses.
struct Guasto {
    const char* nome;
    std::function<void()> gestionale;
    std::function<std::shared_ptr<void>()> database;
    QString messaggio;
    bool cancellatoNelGestionale = false;
};

std::function<std::shared_ptr<void>()> rifiuta(const QString& tabella, const QString& operazione) {
    return [=] {
        return std::make_shared<WriteRefusal>(DtVelmaroEnv::instance().LumoConn, tabella, operazione);
    };
}

std::function<std::shared_ptr<void>()> tiene(const QString& database, const QString& tabella) {
    return
        [=] { return std::make_shared<TableHeld>(DtVelmaroEnv::instance().LumoConn, database, tabella, 1); };
}

// The faults of every deletion; altra: the other table a technician's
// deletion writes (the request), "" for none.
std::vector<Guasto> guasti(bosim::BackofficeSimulator& sim, const QString& database, const QString& righe,
                           const QString& altra) {
    std::vector<Guasto> out = {
        {"back office refuses",
         [&sim] { sim.scriptReply(QStringList{u"RECORD BLOCCATO"_s}); },
         {},
         u"Errore Cobol RECORD BLOCCATO | MANDATO NON CANCELLATO"_s},
        {"back office down", [&sim] { sim.setRefuseConnections(true); }, {}, QString()},
        {"row refused", {}, rifiuta(righe, u"DELETE"_s), kRitenta, true},
    };
    // A technician's deletion sums the other interventions first, a read
    // that waits out the named commands' own time-out: its lock is tried on
    // the request.
    if (altra.isEmpty()) {
        out.push_back({"rows held", {}, tiene(database, righe), kRitenta, true});
    } else {
        out.push_back({"other table refused", {}, rifiuta(altra, u"UPDATE"_s), kRitenta, true});
        out.push_back({"other table held", {}, tiene(database, altra), kRitenta, true});
    }
    return out;
}

// The deletion runs of one function in the journal.
int cancellazioni(const QStringList& runs, const QString& funzione) {
    return int(runs.filter(funzione).size());
}

} // namespace

// --- Technician entry ---

class CancellaInterventoTest : public MandatoLumoXLTest {};

TEST_F(CancellaInterventoTest, ARefusedDeletionIsFinishedByARetry) {
    int richiestaN = 850;
    for (const Guasto& g : guasti(sim, databaseName(), u"mandato_lumoxl"_s, u"lumoxl"_s)) {
        SCOPED_TRACE(g.nome);
        const int n = ++richiestaN;
        const QString r = QString::number(n);
        richiesta(n, u"stato='C', dataChiusura='2024-06-11', ore=5"_s);
        intervento(n, 1, u"2.00"_s, u"10"_s);
        intervento(n, 2, u"3.00"_s, u"20"_s);
        prenota(r + u"/2"_s);
        const auto righe = [&] {
            return count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL="_s + r +
                         u" AND progressivo=2"_s);
        };
        timesheets::CancellazioniInSospeso sospese;
        const auto cancella = [&] {
            boxes.answers.enqueue(MsgAnswer::Yes);
            return mandatolumoxl::executeCancellaMandato(u"2403"_s, r, u"2"_s, sospese);
        };
        sim.clearJournal();
        boxes.shown.clear();
        if (g.gestionale)
            g.gestionale();
        bool cancellato = true;
        {
            const std::shared_ptr<void> guastoDb = g.database ? g.database() : nullptr;
            cancellato = cancella();
        }
        sim.setRefuseConnections(false);
        EXPECT_FALSE(cancellato);
        EXPECT_EQ(righe(), 1);
        EXPECT_EQ(value(u"SELECT stato FROM lumoxl WHERE idLumoXL="_s + r), u"C"_s);
        EXPECT_EQ(!sim.state().value(u"mandatiLumoXL"_s).toObject().contains(r + u"/2"_s),
                  g.cancellatoNelGestionale);
        if (!g.messaggio.isEmpty()) {
            EXPECT_TRUE(boxes.texts().join(u" | "_s).contains(g.messaggio))
                << boxes.texts().join(u" | "_s).toStdString();
        }

        // The retry, the fault gone: the back office is asked only when it
        // still holds the intervention.
        const int prima = cancellazioni(runs(), u"DELMAN"_s);
        boxes.shown.clear();
        EXPECT_TRUE(cancella()) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(boxes.texts(), QStringList{u"Confermi cancellazione del Mandato selezionato?"_s});
        EXPECT_EQ(righe(), 0);
        EXPECT_FALSE(sim.state().value(u"mandatiLumoXL"_s).toObject().contains(r + u"/2"_s));
        EXPECT_EQ(cancellazioni(runs(), u"DELMAN"_s) - prima, g.cancellatoNelGestionale ? 0 : 1);
        // The request reopened with the remaining intervention's totals.
        EXPECT_EQ(value(u"SELECT stato FROM lumoxl WHERE idLumoXL="_s + r), u"A"_s);
        EXPECT_EQ(value(u"SELECT ore FROM lumoxl WHERE idLumoXL="_s + r), u"2.00"_s);
    }
}

// --- Programmer entry ---

class CancellaMandatoLumo03Test : public Lumo03Test {};

TEST_F(CancellaMandatoLumo03Test, ARefusedDeletionIsFinishedByARetry) {
    int numero = 2100;
    for (const Guasto& g : guasti(sim, databaseName(), u"mandato_lumo03"_s, QString())) {
        SCOPED_TRACE(g.nome);
        const QString m = QString::number(++numero);
        exec(u"INSERT INTO mandato_lumo03 (operatore, anno, mandato, idLumo03) VALUES ('LB', 0, "_s + m +
             u", 10001)"_s);
        sim.updateState([&](QJsonObject& s) {
            QJsonObject all = s.value(u"mandatiLumo03"_s).toObject();
            all.insert(m, QJsonObject{});
            s.insert(u"mandatiLumo03"_s, all);
        });
        timesheets::CancellazioniInSospeso sospese;
        sim.clearJournal();
        boxes.shown.clear();
        if (g.gestionale)
            g.gestionale();
        mandatolumo03::Cancellazione esito = mandatolumo03::Cancellazione::Cancellato;
        {
            const std::shared_ptr<void> guastoDb = g.database ? g.database() : nullptr;
            esito = mandatolumo03::eliminaMandato(u"LB"_s, m.toInt(), sospese);
        }
        sim.setRefuseConnections(false);
        EXPECT_NE(esito, mandatolumo03::Cancellazione::Cancellato);
        EXPECT_EQ(rows(m), 1);
        EXPECT_EQ(!sim.state().value(u"mandatiLumo03"_s).toObject().contains(m), g.cancellatoNelGestionale);
        if (!g.messaggio.isEmpty()) {
            EXPECT_TRUE(boxes.texts().join(u" | "_s).contains(g.messaggio))
                << boxes.texts().join(u" | "_s).toStdString();
        }

        const int prima = cancellazioni(runs(), u"ORED"_s);
        boxes.shown.clear();
        EXPECT_EQ(mandatolumo03::eliminaMandato(u"LB"_s, m.toInt(), sospese),
                  mandatolumo03::Cancellazione::Cancellato)
            << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_EQ(rows(m), 0);
        EXPECT_FALSE(sim.state().value(u"mandatiLumo03"_s).toObject().contains(m));
        EXPECT_EQ(cancellazioni(runs(), u"ORED"_s) - prima, g.cancellatoNelGestionale ? 0 : 1);
    }
}

// --- Consultant entry, through its window ---

class CancellaMandatoAttivitaTest : public TimesheetsTest {};

TEST_F(CancellaMandatoAttivitaTest, ARefusedDeletionIsFinishedByARetryFromTheSameWindow) {
    int numero = 520;
    for (const Guasto& g : guasti(sim, databaseName(), u"mandato_attivita"_s, QString())) {
        SCOPED_TRACE(g.nome);
        const QString m = QString::number(++numero);
        const QString sei = m.rightJustified(6, u'0');
        exec(u"INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, idAttivita, "
             u"descrizione) "
             u"VALUES ('NC', 0, "_s +
             m + u", '2024-06-10', 2401, 2, 'Da cancellare')"_s);
        holdInBackoffice(u"GES"_s, sei);
        const auto righe = [&] {
            return count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato="_s + m);
        };
        const auto nelGestionale = [&] {
            return sim.state()
                .value(u"mandatiAttivita"_s)
                .toObject()
                .value(u"GES"_s)
                .toObject()
                .contains(sei);
        };
        sim.clearJournal();

        frmMandatoAttivita w;
        bool apertaDopoIlGuasto = false;
        bool chiusaDopoIlRitento = false;
        QString messaggi;
        int prima = 0;
        whenModal([&](QWidget*) {
            boxes.shown.clear();
            if (g.gestionale)
                g.gestionale();
            {
                const std::shared_ptr<void> guastoDb = g.database ? g.database() : nullptr;
                boxes.answers.enqueue(MsgAnswer::Yes);
                w.imgCancellaMandato->click();
            }
            sim.setRefuseConnections(false);
            prima = cancellazioni(runs(), u"TRBKNS.int DEL,"_s);
            messaggi = boxes.texts().join(u" | "_s);
            apertaDopoIlGuasto = w.isVisible();
            EXPECT_EQ(righe(), 1);
            EXPECT_EQ(!nelGestionale(), g.cancellatoNelGestionale);
            if (!apertaDopoIlGuasto)
                return;
            boxes.shown.clear();
            boxes.answers.enqueue(MsgAnswer::Yes);
            w.imgCancellaMandato->click();
            chiusaDopoIlRitento = !w.isVisible();
            if (!chiusaDopoIlRitento)
                w.imgEsci->click();
        });
        w.executeModificaMandatoExt(u"NC"_s, m);
        if (!g.messaggio.isEmpty()) {
            EXPECT_TRUE(messaggi.contains(g.messaggio)) << messaggi.toStdString();
        }
        // A database refusal keeps the window for the retry; a refusal of the
        // back office deletes nothing, and the workspace's window closes.
        EXPECT_EQ(apertaDopoIlGuasto, g.cancellatoNelGestionale);
        if (!apertaDopoIlGuasto) {
            frmMandatoAttivita altra;
            whenModal([&](QWidget*) {
                boxes.shown.clear();
                boxes.answers.enqueue(MsgAnswer::Yes);
                altra.imgCancellaMandato->click();
                chiusaDopoIlRitento = !altra.isVisible();
            });
            altra.executeModificaMandatoExt(u"NC"_s, m);
        }
        EXPECT_TRUE(chiusaDopoIlRitento);
        EXPECT_EQ(boxes.texts(), QStringList{u"Confermi cancellazione del Mandato selezionato?"_s});
        EXPECT_EQ(righe(), 0);
        EXPECT_FALSE(nelGestionale());
        EXPECT_EQ(cancellazioni(runs(), u"TRBKNS.int DEL,"_s) - prima, g.cancellatoNelGestionale ? 0 : 1);
        // The activity reopened after the deletion.
        EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=2"_s), u"A"_s);
    }
}
