// The deletions of the three time sheets under faults of the back office
// (simulator over TCP) and of the database (private MariaDB). After each
// fault the record is still in the database, the user was told which store
// refused, and a retry from the same window leaves it in neither store; a
// back office that has already deleted it is not asked again.
#include "forms/esitocancellazione.h"
#include "lists/combos.h"
#include "lumo03fixture.h"
#include "mandatolumoxlfixture.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "timesheets/frmmandatoattivita.h"
#include "timesheets/salvamandatolumo03.h"
#include "timesheets/salvamandatolumoxl.h"

#include <QComboBox>
#include <QLineEdit>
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
        {"back office down",
         [&sim] { sim.setRefuseConnections(true); },
         {},
         u"Errore Connessione SOCKET | MANDATO NON CANCELLATO"_s},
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

// A first deletion the back office ends one way, before the back office no
// longer knows the record: the retry from the same window finishes it only
// when the first one may have reached the back office (it deleted the record
// but its answer never came back whole); after a refusal or an unreachable
// server it is refused again, and the row stays.
struct PrimoTentativo {
    const char* nome;
    std::function<void()> guasto;
    QString messaggi; // shown by the first attempt ("" none)
    bool finita;
};

std::vector<PrimoTentativo> primiTentativi(bosim::BackofficeSimulator& sim, const QString& programma) {
    const QString nonCancellato = u" | MANDATO NON CANCELLATO"_s;
    return {
        {"answer cut off", [&sim, programma] { sim.storeThenDrop(programma); },
         u"Errore Cobol"_s + nonCancellato, true},
        {"answer with a line too many", [&sim, programma] { sim.extraLines(programma, {u"RIGA IN PIU"_s}); },
         u"Errore Cobol: non specificato. "_s + nonCancellato, true},
        {"no answer in time", [&sim, programma] { sim.storeThenStall(programma); },
         u"Errore Cobol"_s + nonCancellato, true},
        {"back office refuses", [&sim] { sim.scriptReply(QStringList{u"RECORD BLOCCATO"_s}); },
         u"Errore Cobol RECORD BLOCCATO"_s + nonCancellato, false},
        {"back office down", [&sim] { sim.setRefuseConnections(true); },
         u"Errore Connessione SOCKET"_s + nonCancellato, false},
    };
}

// The log lines of a deletion finished in the database alone.
int giaCancellati(const QStringList& log) {
    return int(log.filter(u"già cancellato nel gestionale"_s).size());
}

// A technician's deletion as its window runs it: the outcome shown.
bool cancellaIntervento(const QString& progetto, const QString& richiesta, const QString& progressivo) {
    const EsitoCancellazione esito = mandatolumoxl::executeCancellaMandato(progetto, richiesta, progressivo);
    mostraCancellazione(esito);
    return esito.cancellato;
}

// A programmer's deletion as its window runs it: the outcome shown.
enum class Fine { Cancellato, NonCancellato, Errore };
Fine eliminaMandatoLumo03(const QString& operatore, qint32 mandato) {
    const EsitoCancellazione esito = mandatolumo03::eliminaMandato(operatore, mandato);
    mostraCancellazione(esito);
    return esito.cancellato ? Fine::Cancellato : esito.erroreDatabase ? Fine::Errore : Fine::NonCancellato;
}

// The deletion runs of one function in the journal.
int cancellazioni(const QStringList& runs, const QString& funzione) {
    return int(runs.filter(funzione).size());
}

} // namespace

// --- Technician entry ---

class CancellaInterventoTest : public MandatoLumoXLTest {
  protected:
    // A closed request n with two interventions (2 and 3 hours), the second
    // held by the back office; gives the request's number.
    QString richiestaConDueInterventi(int n) {
        const QString r = QString::number(n);
        richiesta(n, u"stato='C', dataChiusura='2024-06-11', ore=5"_s);
        intervento(n, 1, u"2.00"_s, u"10"_s);
        intervento(n, 2, u"3.00"_s, u"20"_s);
        prenota(r + u"/2"_s);
        return r;
    }
    // Whether the database still holds the request's second intervention.
    int secondoIntervento(const QString& r) {
        return count(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL="_s + r + u" AND progressivo=2"_s);
    }
};

TEST_F(CancellaInterventoTest, ARefusedDeletionIsFinishedByARetry) {
    int richiestaN = 850;
    for (const Guasto& g : guasti(sim, databaseName(), u"mandato_lumoxl"_s, u"lumoxl"_s)) {
        SCOPED_TRACE(g.nome);
        const QString r = richiestaConDueInterventi(++richiestaN);
        const auto righe = [&] { return secondoIntervento(r); };
        const auto cancella = [&] {
            boxes.answers.enqueue(MsgAnswer::Yes);
            return cancellaIntervento(u"2403"_s, r, u"2"_s);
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

TEST_F(CancellaInterventoTest, ALostAnswerIsFinishedByARetryARefusalIsNot) {
    int richiestaN = 870;
    for (const PrimoTentativo& t : primiTentativi(sim, u"TRB301.int"_s)) {
        SCOPED_TRACE(t.nome);
        const QString r = richiestaConDueInterventi(++richiestaN);
        const auto righe = [&] { return secondoIntervento(r); };
        const auto cancella = [&] {
            boxes.answers.enqueue(MsgAnswer::Yes);
            return cancellaIntervento(u"2403"_s, r, u"2"_s);
        };
        boxes.shown.clear();
        t.guasto();
        EXPECT_FALSE(cancella());
        sim.setRefuseConnections(false);
        EXPECT_EQ(righe(), 1);
        if (!t.messaggi.isEmpty()) {
            EXPECT_EQ(boxes.texts().mid(1).join(u" | "_s), t.messaggi);
        }
        EXPECT_EQ(sim.state().value(u"mandatiLumoXL"_s).toObject().contains(r + u"/2"_s), !t.finita);

        // The back office no longer knows the intervention, whoever removed it.
        sim.updateState([&](QJsonObject& s) {
            QJsonObject all = s.value(u"mandatiLumoXL"_s).toObject();
            all.remove(r + u"/2"_s);
            s.insert(u"mandatiLumoXL"_s, all);
        });
        const int prima = giaCancellati(logLines());
        boxes.shown.clear();
        sim.clearJournal();
        EXPECT_EQ(cancella(), t.finita) << boxes.texts().join(u" | "_s).toStdString();
        // Asked again either way: only its answer is judged differently.
        EXPECT_EQ(runs(), QStringList{u"TRB301.int DELMAN,"_s + r.rightJustified(5, u'0') + u"00002"_s});
        if (t.finita) {
            EXPECT_EQ(boxes.texts(), QStringList{u"Confermi cancellazione del Mandato selezionato?"_s});
            EXPECT_EQ(righe(), 0);
            EXPECT_EQ(giaCancellati(logLines()) - prima, 1);
            EXPECT_EQ(value(u"SELECT stato FROM lumoxl WHERE idLumoXL="_s + r), u"A"_s);
        } else {
            EXPECT_EQ(boxes.texts().mid(1).join(u" | "_s), u"Errore Cobol MANDATO INESISTENTE "_s +
                                                               r.rightJustified(5, u'0') +
                                                               u"00002 | MANDATO NON CANCELLATO"_s);
            EXPECT_EQ(righe(), 1);
            EXPECT_EQ(value(u"SELECT stato FROM lumoxl WHERE idLumoXL="_s + r), u"C"_s);
        }
    }
}

// --- Programmer entry ---

class CancellaMandatoLumo03Test : public Lumo03Test {
  protected:
    // Programmer entry n of LB on order 10001, in the database and in the
    // back office; gives its number.
    QString mandatoInEntrambi(int n) {
        const QString m = QString::number(n);
        exec(u"INSERT INTO mandato_lumo03 (operatore, anno, mandato, idLumo03) VALUES ('LB', 0, "_s + m +
             u", 10001)"_s);
        sim.updateState([&](QJsonObject& s) {
            QJsonObject all = s.value(u"mandatiLumo03"_s).toObject();
            all.insert(m, QJsonObject{});
            s.insert(u"mandatiLumo03"_s, all);
        });
        return m;
    }
};

TEST_F(CancellaMandatoLumo03Test, ARefusedDeletionIsFinishedByARetry) {
    int numero = 2100;
    for (const Guasto& g : guasti(sim, databaseName(), u"mandato_lumo03"_s, QString())) {
        SCOPED_TRACE(g.nome);
        const QString m = mandatoInEntrambi(++numero);
        sim.clearJournal();
        boxes.shown.clear();
        if (g.gestionale)
            g.gestionale();
        Fine esito = Fine::Cancellato;
        {
            const std::shared_ptr<void> guastoDb = g.database ? g.database() : nullptr;
            esito = eliminaMandatoLumo03(u"LB"_s, m.toInt());
        }
        sim.setRefuseConnections(false);
        EXPECT_NE(esito, Fine::Cancellato);
        EXPECT_EQ(rows(m), 1);
        EXPECT_EQ(!sim.state().value(u"mandatiLumo03"_s).toObject().contains(m), g.cancellatoNelGestionale);
        if (!g.messaggio.isEmpty()) {
            EXPECT_TRUE(boxes.texts().join(u" | "_s).contains(g.messaggio))
                << boxes.texts().join(u" | "_s).toStdString();
        }

        const int prima = cancellazioni(runs(), u"ORED"_s);
        boxes.shown.clear();
        EXPECT_EQ(eliminaMandatoLumo03(u"LB"_s, m.toInt()), Fine::Cancellato)
            << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_EQ(rows(m), 0);
        EXPECT_FALSE(sim.state().value(u"mandatiLumo03"_s).toObject().contains(m));
        EXPECT_EQ(cancellazioni(runs(), u"ORED"_s) - prima, g.cancellatoNelGestionale ? 0 : 1);
    }
}

TEST_F(CancellaMandatoLumo03Test, ALostAnswerIsFinishedByARetryARefusalIsNot) {
    int numero = 2150;
    for (const PrimoTentativo& t : primiTentativi(sim, u"TRBPGM.int"_s)) {
        SCOPED_TRACE(t.nome);
        const QString m = mandatoInEntrambi(++numero);
        const auto nelGestionale = [&] {
            return sim.state().value(u"mandatiLumo03"_s).toObject().contains(m);
        };
        boxes.shown.clear();
        t.guasto();
        EXPECT_EQ(eliminaMandatoLumo03(u"LB"_s, m.toInt()), Fine::NonCancellato);
        sim.setRefuseConnections(false);
        EXPECT_EQ(rows(m), 1);
        if (!t.messaggi.isEmpty()) {
            EXPECT_EQ(boxes.texts().join(u" | "_s), t.messaggi);
        }
        EXPECT_EQ(nelGestionale(), !t.finita);

        sim.updateState([&](QJsonObject& s) {
            QJsonObject all = s.value(u"mandatiLumo03"_s).toObject();
            all.remove(m);
            s.insert(u"mandatiLumo03"_s, all);
        });
        const int prima = giaCancellati(logLines());
        boxes.shown.clear();
        sim.clearJournal();
        EXPECT_EQ(eliminaMandatoLumo03(u"LB"_s, m.toInt()),
                  t.finita ? Fine::Cancellato : Fine::NonCancellato);
        EXPECT_EQ(runs(), QStringList{u"TRBPGM.int ORED,"_s + m.rightJustified(6, u'0')});
        if (t.finita) {
            EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
            EXPECT_EQ(rows(m), 0);
            EXPECT_EQ(giaCancellati(logLines()) - prima, 1);
        } else {
            EXPECT_EQ(boxes.texts().join(u" | "_s), u"Errore Cobol MANDATO INESISTENTE "_s +
                                                        m.rightJustified(6, u'0') +
                                                        u" | MANDATO NON CANCELLATO"_s);
            EXPECT_EQ(rows(m), 1);
        }
    }
}

// --- Consultant entry, through its window ---

class CancellaMandatoAttivitaTest : public TimesheetsTest {
  protected:
    // Consultant entry m of NC, stored in the database and in the back office;
    // gives its number as the back office keys it.
    QString mandatoInEntrambi(const QString& m) {
        const QString sei = m.rightJustified(6, u'0');
        exec(u"INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, idAttivita, "
             u"descrizione) "
             u"VALUES ('NC', 0, "_s +
             m + u", '2024-06-10', 2401, 2, 'Da cancellare')"_s);
        holdInBackoffice(u"GES"_s, sei);
        return sei;
    }
    bool inGestionale(const QString& sei) {
        return sim.state().value(u"mandatiAttivita"_s).toObject().value(u"GES"_s).toObject().contains(sei);
    }
};

TEST_F(CancellaMandatoAttivitaTest, ARefusedDeletionIsFinishedByARetryFromTheSameWindow) {
    int numero = 520;
    for (const Guasto& g : guasti(sim, databaseName(), u"mandato_attivita"_s, QString())) {
        SCOPED_TRACE(g.nome);
        const QString m = QString::number(++numero);
        const QString sei = mandatoInEntrambi(m);
        const auto righe = [&] {
            return count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato="_s + m);
        };
        const auto nelGestionale = [&] { return inGestionale(sei); };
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

// From the main menu the window stays open after a failed deletion, ready for
// the retry.
// Opened from another window, the time sheet closes after a failed deletion;
// a time sheet opened again for the entry still finishes it.
TEST_F(CancellaMandatoAttivitaTest, ALostAnswerIsFinishedFromTheWindowOpenedAgain) {
    const QString m = u"560"_s;
    const QString sei = mandatoInEntrambi(m);
    const auto righe = [&] { return count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato="_s + m); };
    const auto cancellaDaFuori = [&](const std::function<void()>& guasto) {
        frmMandatoAttivita w;
        bool chiusa = false;
        whenModal([&](QWidget*) {
            guasto();
            boxes.answers.enqueue(MsgAnswer::Yes);
            w.imgCancellaMandato->click();
            sim.setRefuseConnections(false);
            chiusa = !w.isVisible();
            if (!chiusa)
                w.imgEsci->click();
        });
        w.executeModificaMandatoExt(u"NC"_s, m);
        return chiusa;
    };

    boxes.shown.clear();
    EXPECT_TRUE(cancellaDaFuori([&] { sim.storeThenDrop(u"TRBKNS.int"_s); }));
    EXPECT_FALSE(inGestionale(sei));
    EXPECT_EQ(righe(), 1);

    boxes.shown.clear();
    cancellaDaFuori([] {});
    EXPECT_EQ(boxes.texts(), QStringList{u"Confermi cancellazione del Mandato selezionato?"_s});
    EXPECT_EQ(righe(), 0);
}

TEST_F(CancellaMandatoAttivitaTest, ALostAnswerIsFinishedByARetryARefusalIsNot) {
    const QString domanda = u"Confermi cancellazione del Mandato selezionato?"_s;
    int numero = 540;
    for (const PrimoTentativo& t : primiTentativi(sim, u"TRBKNS.int"_s)) {
        SCOPED_TRACE(t.nome);
        const QString m = QString::number(++numero);
        const QString sei = mandatoInEntrambi(m);
        const auto righe = [&] {
            return count(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato="_s + m);
        };
        const auto nelGestionale = [&] { return inGestionale(sei); };

        frmMandatoAttivita w;
        bool ran = false;
        int prima = 0;
        whenModal([&](QWidget*) {
            ran = true;
            w.cmbOperatori->setCurrentIndex(getIndiceOperatore(gOperatoriAttivita, u"NC"_s));
            typeText(w.txtMandato, m);
            leave(w.txtMandato, w.txtDataMandato);
            ASSERT_EQ(w.txtIdattivita->text().toInt(), 2);
            boxes.shown.clear();
            t.guasto();
            boxes.answers.enqueue(MsgAnswer::Yes);
            w.imgCancellaMandato->click();
            sim.setRefuseConnections(false);
            ASSERT_TRUE(w.isVisible());
            EXPECT_EQ(righe(), 1);
            if (!t.messaggi.isEmpty()) {
                EXPECT_EQ(boxes.texts().mid(1).join(u" | "_s), t.messaggi);
            }
            EXPECT_EQ(nelGestionale(), !t.finita);

            sim.updateState([&](QJsonObject& s) {
                QJsonObject all = s.value(u"mandatiAttivita"_s).toObject();
                QJsonObject records = all.value(u"GES"_s).toObject();
                records.remove(sei);
                all.insert(u"GES"_s, records);
                s.insert(u"mandatiAttivita"_s, all);
            });
            prima = giaCancellati(logLines());
            boxes.shown.clear();
            sim.clearJournal();
            boxes.answers.enqueue(MsgAnswer::Yes);
            w.imgCancellaMandato->click();
            w.imgEsci->click();
        });
        w.execute(QString(), QString());
        ASSERT_TRUE(ran);
        EXPECT_EQ(runs().filter(u"TRBKNS.int"_s), QStringList{u"TRBKNS.int DEL,"_s + sei});
        if (t.finita) {
            EXPECT_EQ(boxes.texts(), QStringList{domanda});
            EXPECT_EQ(righe(), 0);
            EXPECT_EQ(giaCancellati(logLines()) - prima, 1);
            EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=2"_s), u"A"_s);
        } else {
            EXPECT_EQ(boxes.texts(), (QStringList{domanda, u"Errore Cobol MANDATO INESISTENTE "_s + sei,
                                                  u"MANDATO NON CANCELLATO"_s}));
            EXPECT_EQ(righe(), 1);
        }
    }
}
