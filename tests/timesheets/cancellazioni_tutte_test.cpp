// Every deletion of the program, through its service and shown as its window
// shows it, under each fault of the back office and of the database: the
// user is always told, and the deletion tried again once the record is shown
// again (a new window or panel: only the program's own memory of sent
// deletions is left) ends with the record in neither store.
#include "backoffice/callframe.h"
#include "common/masterrecords.h"
#include "db/masterlists.h"
#include "forms/esitocancellazione.h"
#include "support/dbfaults.h"
#include "timesheets/salvamandato.h"
#include "timesheets/salvamandatolumo03.h"
#include "timesheets/salvamandatolumoxl.h"
#include "timesheetsfixture.h"
#include "workorders/salvalumo03.h"
#include "workspace/salvaattivita.h"
#include "workspace/salvalumoxl.h"

#include <QRegularExpression>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The confirmation question the deletions ask. It is removed from the shown messages before each
// check, so only what a fault made the program say is counted.
const QString kDomanda = u"Confermi cancellazione del Mandato selezionato?"_s;

// One kind of deletion: its record put in both stores under a number of the
// test, its deletion as the window runs it, where the record is, and the
// back-office program and database table its faults aim at.
struct Genere {
    // The label for SCOPED_TRACE, naming the kind of deletion in each failure report.
    const char* nome;
    // The back-office program name that the "answer cut off" fault passes to storeThenDrop.
    QString programma;
    // The database table and operation that a WriteRefusal is built with, so that only this
    // deletion's own write is refused.
    QString tabella;
    QString operazione;
    // Puts the record under number n into the database and into the simulator's state, so both
    // stores hold it before the deletion.
    std::function<void(int n)> prepara;
    // Runs the deletion as the window does, messages included, and returns the outcome's
    // cancellato flag.
    std::function<bool(int n)> cancella;
    // These two report whether the record is still in each store. For the order annulment, "still
    // in" means "not annulled".
    std::function<bool(int n)> nelDatabase;
    std::function<bool(int n)> nelGestionale;
};

// The fixture adds helpers over the back-office simulator's JSON state, plus the neighbour hooks
// the order annulment needs.
class CancellazioniTutteTest : public TimesheetsTest {
  protected:
    // A missing key yields an empty object, so contains() on it is simply false.
    QJsonObject stato(const QString& chiave) const { return sim.state().value(chiave).toObject(); }
    // Adds or overwrites one key in an archive of the simulator state. The nested object is read,
    // changed and inserted back, because QJsonObject::value returns a copy. The default empty
    // object means the key's presence alone marks the record as held.
    void tieni(const QString& archivio, const QString& chiave, const QJsonValue& valore = QJsonObject{}) {
        sim.updateState([&](QJsonObject& s) {
            QJsonObject all = s.value(archivio).toObject();
            all.insert(chiave, valore);
            s.insert(archivio, all);
        });
    }
    // count returns the query's single number, so this is true for any SELECT COUNT(*) that finds
    // at least one row.
    static bool esiste(const QString& sql) { return count(sql) > 0; }
    // Shows the outcome through mostraCancellazione, so its messages reach the boxes exactly as in
    // the window, and then hands back whether it counted as deleted.
    static bool mostra(const EsitoCancellazione& esito) {
        mostraCancellazione(esito);
        return esito.cancellato;
    }

    // Builds the fields eliminaAttivita needs for activity n of project 2402.
    workspace::CampiAttivita attivita(workspace::GenereAttivita genere, int n) const {
        workspace::CampiAttivita c;
        c.genere = genere;
        c.idProgetto = u"2402"_s;
        c.idAttivita = QString::number(n);
        c.titolo = u"Da cancellare"_s;
        return c;
    }
    // Both activity kinds go through TRB372.int and the attivita table. Only the hotLine column
    // differs: 'X' for a hot-line call, NULL for consulting. The back office keys the record as
    // "2402/n".
    Genere attivitaDi(const char* nome, workspace::GenereAttivita genere) {
        const bool hl = genere == workspace::GenereAttivita::HotLine;
        return {nome,
                u"TRB372.int"_s,
                u"attivita"_s,
                u"DELETE"_s,
                [this, hl](int n) {
                    exec(u"INSERT INTO attivita (idProgetto, idAttivita, hotLine, descrizione, stato, "
                         u"extraFatturazione) VALUES (2402, "_s +
                         QString::number(n) + (hl ? u", 'X'"_s : u", NULL"_s) +
                         u", 'Da cancellare', 'A', 'G')"_s);
                    tieni(u"attivita"_s, u"2402/"_s + QString::number(n),
                          QJsonObject{{"progetto", "2402"}, {"attivita", QString::number(n)}});
                },
                [this, genere](int n) { return mostra(workspace::eliminaAttivita(attivita(genere, n))); },
                [](int n) {
                    return esiste(u"SELECT COUNT(*) FROM attivita WHERE idProgetto=2402 AND idAttivita="_s +
                                  QString::number(n));
                },
                [this](int n) { return stato(u"attivita"_s).contains(u"2402/"_s + QString::number(n)); }};
    }

    // The order of this list matters. The consultant entry must stay at index 5, because the
    // second test takes it by position and checks its name.
    std::vector<Genere> generi() {
        std::vector<Genere> g;
        g.push_back(
            {"request", u"TRB301.int"_s, u"lumoxl"_s, u"DELETE"_s,
             [this](int n) {
                 exec(u"INSERT INTO lumoxl (idProgetto, idLumoXL, descrizione, stato) VALUES (2401, "_s +
                      QString::number(n) + u", 'Da cancellare', 'A')"_s);
                 tieni(u"lumoxl"_s, QString::number(n));
             },
             [](int n) { return mostra(lumoxl::cancellaRichiesta(u"2401"_s, QString::number(n))); },
             [](int n) {
                 return esiste(u"SELECT COUNT(*) FROM lumoxl WHERE idLumoXL="_s + QString::number(n));
             },
             [this](int n) { return stato(u"lumoxl"_s).contains(QString::number(n)); }});
        g.push_back(attivitaDi("consulting activity", workspace::GenereAttivita::Consulenza));
        g.push_back(attivitaDi("hot-line call", workspace::GenereAttivita::HotLine));
        // A closed request of project 2403 carries two technician entries, progressivo 1 and 2.
        // Only 2 is deleted, so every check and the back-office key "n/2" name progressivo 2.
        g.push_back(
            {"technician entry", u"TRB301.int"_s, u"mandato_lumoxl"_s, u"DELETE"_s,
             [this](int n) {
                 const QString r = QString::number(n);
                 exec(u"INSERT INTO lumoxl (idProgetto, idLumoXL, descrizione, stato, dataChiusura, ore) "
                      u"VALUES (2403, "_s +
                      r + u", 'Richiesta', 'C', '2024-06-11', 5)"_s);
                 for (const char* p : {"1", "2"})
                     exec(u"INSERT INTO mandato_lumoxl (Serie, idLumoXL, progressivo, data, operatore, ore, "
                          u"flagSospeso, costoInterno, costoEsterno, costoMateriale, valoreMateriale, mezzo, "
                          u"descrizione) VALUES ('X', "_s +
                          r + u", "_s + QString::fromLatin1(p) +
                          u", '2024-06-10', 'NC', 2, 'S', 0, 0, 0, 0, 'PROPRIO', 'Intervento')"_s);
                 tieni(u"mandatiLumoXL"_s, r + u"/2"_s);
             },
             [this](int n) {
                 // Queued on every call, so both the faulty first try and the retry have their
                 // question answered Yes.
                 boxes.answers.enqueue(MsgAnswer::Yes);
                 return mostra(mandatolumoxl::executeCancellaMandato(u"2403"_s, QString::number(n), u"2"_s));
             },
             [](int n) {
                 return esiste(u"SELECT COUNT(*) FROM mandato_lumoxl WHERE idLumoXL="_s + QString::number(n) +
                               u" AND progressivo=2"_s);
             },
             [this](int n) { return stato(u"mandatiLumoXL"_s).contains(QString::number(n) + u"/2"_s); }});
        g.push_back(
            {"programmer entry", u"TRBPGM.int"_s, u"mandato_lumo03"_s, u"DELETE"_s,
             [this](int n) {
                 // The entry belongs to operator LB, year 0, and order 10001, the same order the
                 // annulment case works on.
                 exec(u"INSERT INTO mandato_lumo03 (operatore, anno, mandato, idLumo03) VALUES ('LB', 0, "_s +
                      QString::number(n) + u", 10001)"_s);
                 tieni(u"mandatiLumo03"_s, QString::number(n));
             },
             [](int n) { return mostra(mandatolumo03::eliminaMandato(u"LB"_s, n)); },
             [](int n) {
                 return esiste(u"SELECT COUNT(*) FROM mandato_lumo03 WHERE mandato="_s + QString::number(n));
             },
             [this](int n) { return stato(u"mandatiLumo03"_s).contains(QString::number(n)); }});
        g.push_back(
            {"consultant entry", u"TRBKNS.int"_s, u"mandato_attivita"_s, u"DELETE"_s,
             [this](int n) {
                 exec(
                     u"INSERT INTO mandato_attivita (operatore, anno, mandato, data, idProgetto, idAttivita, "
                     u"descrizione) VALUES ('NC', 0, "_s +
                     QString::number(n) + u", '2024-06-10', 2401, 2, 'Da cancellare')"_s);
                 // The back office keeps consultant entries under GES with the number padded to
                 // six digits, e.g. 3106 becomes "003106". The check below pads the same way.
                 holdInBackoffice(u"GES"_s, QString::number(n).rightJustified(6, u'0'));
             },
             [](int n) {
                 return mostra(mandatoattivita::cancellaMandato({.operatore = u"NC"_s,
                                                                 .mandato = QString::number(n),
                                                                 .idProgetto = u"2401"_s,
                                                                 .idAttivita = u"2"_s,
                                                                 .data = u"10/06/2024"_s}));
             },
             [](int n) {
                 return esiste(u"SELECT COUNT(*) FROM mandato_attivita WHERE mandato="_s +
                               QString::number(n));
             },
             [this](int n) {
                 return stato(u"mandatiAttivita"_s)
                     .value(u"GES"_s)
                     .toObject()
                     .contains(QString::number(n).rightJustified(6, u'0'));
             }});
        // One order, annulled and restored for every case; "in a store": not
        // annulled there.
        g.push_back(
            {"order annulment", u"TRBPGM.int"_s, u"lumo03"_s, u"UPDATE"_s,
             [this](int) {
                 // The number is ignored: every case reuses order 10001. Setting stato back to '6'
                 // and deleting its 'X' flow rows makes each case start with the order not
                 // annulled.
                 exec(u"UPDATE lumo03 SET stato='6', dataStato=NULL WHERE idLumo03=10001"_s);
                 exec(u"DELETE FROM flussolumo03 WHERE idLumo03=10001 AND stato='X'"_s);
                 tieni(u"lumo03"_s, u"10001"_s,
                       QJsonObject{{"ditta", "123"}, {"campi", QJsonObject{{"o-num", "10001"}}}});
             },
             [this](int) {
                 salvalumo03::CampiAnnullamento c;
                 c.idProgetto = u"2401"_s;
                 c.numero = u"10001"_s;
                 c.chiaveOrdine = u"L10001"_s;
                 c.programmatore = gProgrammatori.item(u"LB"_s);
                 c.dataChiusura = u"151226"_s;
                 // annulla returns more than the deletion outcome. Only its cancellazione part is
                 // shown and judged here.
                 return mostra(salvalumo03::annulla(c, vicini).cancellazione);
             },
             [](int) { return !esiste(u"SELECT COUNT(*) FROM lumo03 WHERE idLumo03=10001 AND stato='X'"_s); },
             [this](int) {
                 // The back office counts as holding the order while its annullato flag is false
                 // or missing.
                 return !stato(u"lumo03"_s).value(u"10001"_s).toObject().value(u"annullato"_s).toBool();
             }});
        return g;
    }

    // The neighbour hooks get fixed answers: a billing date, a successful publication, and no mail
    // sent.
    void SetUp() override {
        TimesheetsTest::SetUp();
        vicini.leggiDataFatturazione = [] { return u"30/11/2026"_s; };
        vicini.pubblicaOrdineLavoro = [](bool, const QString&, const QString&, const QString&,
                                         const QString&) { return true; };
        vicini.inviaMailChiusuraLumo03 = [](const QString&) {};
    }
    // Passed to annulla by the order annulment case.
    salvalumo03::Vicini vicini;
};

// The faults of the first try.
struct Guasto {
    const char* nome;
    // Sets the fault on the simulator or builds a guard object. A database refusal lasts as long
    // as the returned pointer lives. Simulator faults return null and stay on the simulator, which
    // is why refused connections are switched off explicitly after the first try.
    std::function<std::shared_ptr<void>(bosim::BackofficeSimulator&, const Genere&)> arma;
};

TEST_F(CancellazioniTutteTest, EveryFaultIsToldAndTheRecordShownAgainIsDeleted) {
    const std::vector<Guasto> guasti = {
        {"back office refuses",
         [](bosim::BackofficeSimulator& sim, const Genere&) {
             sim.scriptReply(QStringList{u"RECORD BLOCCATO"_s});
             return std::shared_ptr<void>();
         }},
        {"back office unreachable",
         [](bosim::BackofficeSimulator& sim, const Genere&) {
             sim.setRefuseConnections(true);
             return std::shared_ptr<void>();
         }},
        {"answer cut off",
         [](bosim::BackofficeSimulator& sim, const Genere& g) {
             sim.storeThenDrop(g.programma);
             return std::shared_ptr<void>();
         }},
        {"database refuses",
         [](bosim::BackofficeSimulator&, const Genere& g) -> std::shared_ptr<void> {
             return std::make_shared<WriteRefusal>(DtVelmaroEnv::instance().LumoConn, g.tabella,
                                                   g.operazione);
         }},
    };
    // Incremented before each case, so the 7 kinds times 4 faults use the distinct numbers 3101 to
    // 3128, and no case meets another's record.
    int n = 3100;
    for (const Genere& g : generi()) {
        for (const Guasto& guasto : guasti) {
            SCOPED_TRACE(std::string(g.nome) + ", " + guasto.nome);
            ++n;
            g.prepara(n);
            // Precondition: the record must be in both stores, or a later "not in either store"
            // would prove nothing.
            ASSERT_TRUE(g.nelDatabase(n) && g.nelGestionale(n));
            boxes.shown.clear();
            // Only log lines written after this point belong to the case being checked.
            const qsizetype righeLog = logLines().size();
            bool cancellato = true;
            {
                // The block ends the guard's life before the retry, so the database refusal covers
                // the first try alone.
                const std::shared_ptr<void> attivo = guasto.arma(sim, g);
                cancellato = g.cancella(n);
            }
            // Turned off whatever the fault was, because that setting outlives the block and would
            // break the retry.
            sim.setRefuseConnections(false);
            EXPECT_FALSE(cancellato);
            // The first try must not count as done, and at least one store still holds the record.
            EXPECT_TRUE(g.nelDatabase(n) || g.nelGestionale(n));
            QStringList detti = boxes.texts();
            detti.removeAll(kDomanda);
            // No fault goes unsaid.
            EXPECT_FALSE(detti.isEmpty());
            if (std::string(guasto.nome) == "back office unreachable") {
                EXPECT_TRUE(detti.contains(u"Errore Connessione SOCKET"_s))
                    << detti.join(u" | "_s).toStdString();
                // A command logged as scheduled is followed by its connection's failure.
                const QStringList log = logLines().mid(righeLog);
                // Finds the last line containing "Scedulo". If there is none, nothing was
                // scheduled and the order check is skipped.
                qsizetype scedulo = -1;
                for (qsizetype i = 0; i < log.size(); ++i)
                    if (log[i].contains(u"Scedulo"_s))
                        scedulo = i;
                if (scedulo >= 0) {
                    EXPECT_FALSE(log.mid(scedulo + 1).filter(u"Errore Connessione SOCKET"_s).isEmpty())
                        << log.join(u"\n"_s).toStdString();
                }
            }

            // Shown again: the deletion finishes, with nothing to tell.
            boxes.shown.clear();
            // The same deletion with no fault. Only the program's own record of sent deletions
            // carries over from the first try.
            EXPECT_TRUE(g.cancella(n));
            detti = boxes.texts();
            detti.removeAll(kDomanda);
            EXPECT_TRUE(detti.isEmpty()) << detti.join(u" | "_s).toStdString();
            EXPECT_FALSE(g.nelDatabase(n));
            EXPECT_FALSE(g.nelGestionale(n));
        }
    }
}

// A consultant entry gone from both stores whose activity cannot be reopened
// says what was done, which store did not take the reopening and how to
// finish it: the change of state from the project's consulting activities.
TEST_F(CancellazioniTutteTest, AConsultantEntryWhoseActivityIsNotReopenedSaysSo) {
    // Taken by position from generi(). The assertion stops the test if the list is reordered.
    const Genere consulente = generi()[5];
    ASSERT_STREQ(consulente.nome, "consultant entry");
    // Written for number 3190, the first case's number. Later cases swap in their own number
    // before comparing.
    const QString cancellato = u"Il mandato 3190 è stato cancellato dal gestionale e dal database, ma "
                               u"l'attività 2401/2 "_s;
    const QString riaprirla =
        u": per riaprirla, in \"Attività\" scegliere il progetto e nella scheda \"Consulenza\" aprire "
        u"l'elenco delle consulenze (ricerca accanto a \"N° Consulenze\"), fare doppio clic sullo stato "
        u"dell'attività e confermare \"A Aperto\" in \"CAMBIO STATO ATTIVITÀ\"."_s;
    // detti are the exact messages expected, in order. statoNelGestionale is the activity's
    // back-office state to expect afterwards.
    struct Caso {
        const char* nome;
        std::function<std::shared_ptr<void>()> arma;
        QStringList detti;
        QString statoNelGestionale; // the activity's state the back office holds after it
    };
    const std::vector<Caso> casi = {
        // The deletion is answered; then the back office can no longer be reached.
        {"back office lost after the deletion",
         [this] {
             // The deletion itself is answered, then the simulator refuses connections, so the
             // reopening never reaches the back office and its state stays C.
             sim.refuseAfterNextRun(u"TRBKNS.int"_s);
             return std::shared_ptr<void>();
         },
         {u"Errore Connessione SOCKET"_s, u"ATTIVITA NON AGGIORNATA"_s,
          cancellato + u"non è stata riaperta, né nel gestionale né nel database"_s + riaprirla},
         u"C"_s},
        {"database refuses the reopening",
         [] {
             // The back office reopens the activity (A), but the database refuses its UPDATE, so
             // the database keeps C.
             return std::make_shared<WriteRefusal>(DtVelmaroEnv::instance().LumoConn, u"attivita"_s,
                                                   u"UPDATE"_s);
         },
         {cancellato + u"è stata riaperta nel gestionale e non nel database (1644 - scrittura rifiutata)"_s +
          riaprirla},
         u"A"_s},
        // A lock wait is said in the program's words, not the server's.
        {"database busy on the reopening",
         [] {
             // Holds a row of attivita so the reopening waits on a lock. The expected message is
             // the program's wording, not the server's.
             return std::make_shared<RowsHeld>(DtVelmaroEnv::instance().LumoConn, databaseName(),
                                               u"attivita"_s, 1);
         },
         {cancellato +
          u"è stata riaperta nel gestionale e non nel database (il database è occupato da "
          u"un'altra operazione. Riprovare tra qualche istante)"_s +
          riaprirla},
         u"A"_s},
    };
    // Starts one below 3190, so the first case matches the messages as written, and the next two
    // use 3191 and 3192.
    int n = 3189;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ++n;
        // The activity is closed in both stores before each case, so the deletion has a reopening
        // to attempt.
        exec(u"UPDATE attivita SET stato='C' WHERE idProgetto=2401 AND idAttivita=2"_s);
        tieni(u"attivita"_s, u"2401/2"_s,
              QJsonObject{{"progetto", "2401"}, {"attivita", "2"}, {"stato", "C"}});
        consulente.prepara(n);
        boxes.shown.clear();
        const qsizetype righeLog = logLines().size();
        bool eliminato = false;
        {
            const std::shared_ptr<void> attivo = caso.arma();
            eliminato = consulente.cancella(n);
        }
        sim.setRefuseConnections(false);
        // The entry counts as deleted even though the reopening failed, and it is gone from both
        // stores.
        EXPECT_TRUE(eliminato);
        EXPECT_FALSE(consulente.nelDatabase(n));
        EXPECT_FALSE(consulente.nelGestionale(n));
        QStringList detti = caso.detti;
        detti.replaceInStrings(u"3190"_s, QString::number(n));
        // The database's text without the driver's bracketed tags.
        QStringList mostrati = boxes.texts();
        // Removes every bracketed tag, e.g. "[x]text" becomes "text", so only the database's own
        // words are compared.
        mostrati.replaceInStrings(QRegularExpression(u"\\[[^\\]]*\\]"_s), QString());
        EXPECT_EQ(mostrati, detti);
        // The database keeps the activity closed in all three cases.
        EXPECT_EQ(value(u"SELECT stato FROM attivita WHERE idProgetto=2401 AND idAttivita=2"_s), u"C"_s);
        EXPECT_EQ(stato(u"attivita"_s).value(u"2401/2"_s).toObject().value(u"stato"_s).toString(),
                  caso.statoNelGestionale);
        // The reopening logged as scheduled is followed by its connection's failure.
        const QStringList log = logLines().mid(righeLog);
        qsizetype scedulo = -1;
        // The last scheduled line mentioning VARS is taken as the reopening's command, and it must
        // exist in every case.
        for (qsizetype i = 0; i < log.size(); ++i)
            if (log[i].contains(u"Scedulo"_s) && log[i].contains(u"VARS"_s))
                scedulo = i;
        EXPECT_GE(scedulo, 0) << log.join(u"\n"_s).toStdString();
        // A socket error is required only where the back office was lost. Then nothing after the
        // scheduled reopening may succeed silently.
        if (caso.statoNelGestionale == u"C"_s) {
            EXPECT_FALSE(log.mid(scedulo + 1).filter(u"Errore Connessione SOCKET"_s).isEmpty())
                << log.join(u"\n"_s).toStdString();
        }
    }
}

} // namespace
