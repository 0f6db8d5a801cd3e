// The work order's save and annulment services, without the panel, under
// every fault of the back office and of the database: after each the order is
// wholly in the database or not at all, the user was told, and a retry with
// the same kept number gives one order in each store.

#include "common/errorbox.h"
#include "common/registrazionisospese.h"
#include "db/totaliprogetto.h"
#include "forms/esitocancellazione.h"
#include "support/dbfaults.h"
#include "support/demowindowtest.h"
#include "workorders/salvalumo03.h"

#include <QJsonObject>
#include <functional>
#include <memory>

namespace {

using salvalumo03::CampiAnnullamento;
using salvalumo03::CampiLumo03;
using salvalumo03::EsitoLumo03;

// The back office holds the order, the database does not: the line names
// the order (kGiaInviato marks the cases, giaInviato gives the line).
const QString kGiaInviato = QStringLiteral("già inviato");
QString giaInviato(qint64 ordine) {
    const QString n = QString::number(ordine);
    return QStringLiteral("L'ordine ") + n +
           QStringLiteral(
               " è già stato inviato al gestionale: il database non è stato modificato. Per "
               "completarlo, ripetere il salvataggio (anche dopo aver lasciato l'ordine: digitare ") +
           n + QStringLiteral(" in \"N° Ordine\" e salvare).");
}
const QString kGiaAnnullato =
    QStringLiteral("L'ordine è già stato annullato nel gestionale: il database non è stato modificato. "
                   "Ripetere l'annullamento per completarlo.");

// A fault that lasts while its guard lives.
using Guasto = std::function<std::shared_ptr<void>()>;

class SalvaLumo03Test : public DemoWindowTest {
  protected:
    void SetUp() override {
        DemoWindowTest::SetUp();
        // The suspended-registration registry is emptied here and again in TearDown, so no test
        // starts with orders kept by an earlier one; the save tests check it holds exactly the
        // orders the back office alone took.
        registrazioniSospese().svuota();
        // contatore() reads this value back, so a test counts how many numbers the save asked for
        // by how much it changed from 10007.
        sim.updateState([](QJsonObject& s) {
            s.insert("contatori", QJsonObject{{"odl", 10007}});
            s.insert("dataFatturazione", "30/11/2026");
        });
        // Returns the same billing date the simulator state holds just above, so the service and
        // the back office agree on it.
        vicini.leggiDataFatturazione = [] { return QStringLiteral("30/11/2026"); };
        // Publishing only records the number and reports success; the tests expect it to be called
        // once per completed save, and never after a save that failed.
        vicini.pubblicaOrdineLavoro = [this](bool, const QString& numero, const QString&, const QString&,
                                             const QString&) {
            pubblicati << numero;
            return true;
        };
        // Records the number of each order whose closing mail is sent; the annulment test expects
        // exactly one, and only after the retry succeeds.
        vicini.inviaMailChiusuraLumo03 = [this](const QString& numero) { mail << numero; };
    }

    // A new order of project 2401 that passes every check, with a
    // documentation text: its row, its history row and its documentation
    // row are written by one save.
    static CampiLumo03 nuovoOrdine() {
        CampiLumo03 c;
        Lumo03Values& v = c.valori;
        v.dataApertura = "141226";
        v.dataConsegna = "311226";
        v.clienteRichiedente = "Dott. Neri";
        v.descrizione = "Stampa dei colli";
        v.oreProgrammazionePreviste = "12";
        // Every choice flag is set together with its code below, so the order passes every check
        // and writes all three rows.
        v.documentazioneScelta = v.testerScelto = v.richiedenteScelto = v.moduloScelto = v.avanzamentoScelto =
            v.destinazioneScelta = true;
        v.codiceDocumentazione = "P";
        v.codiceStato = "2";
        v.codiceDestinazione = "F";
        v.captionDestinazione = QString::fromUtf8("Modalità Fatturazione");
        // Carries "\r\n" on purpose: a saved order keeps this text with its carriage returns
        // removed.
        v.testoDocumentazioneODL = "Manuale\r\nseconda riga";
        c.idProgetto = "2401";
        c.descrizione = v.descrizione;
        c.referente = v.clienteRichiedente;
        c.codiceModulo = "MG";
        c.richiedente = gRichiedentiOdl.item("NC");
        c.programmatore = gProgrammatori.item("LB");
        c.tester = gOperatoriTest.item("FAKE_NO");
        return c;
    }

    // Registry emptied before the base teardown, mirroring SetUp.
    void TearDown() override {
        registrazioniSospese().svuota();
        DemoWindowTest::TearDown();
    }

    // Passes the fixture's numero on every call, so a number the back office gave during a failed
    // save is still there for the retry to book again.
    EsitoLumo03 salva(const CampiLumo03& c) { return salvalumo03::salva(c, numero, vicini); }

    // Rows of the order: in lumo03, in its history, in its documentation.
    static QList<int> righe(qint64 ordine) {
        // Counts in the order lumo03, history, documentation: {0, 0, 0} means nothing of the order
        // was written, {1, 1, 1} one row in each.
        const QString n = QString::number(ordine);
        return {count("SELECT COUNT(*) FROM lumo03 WHERE idLumo03=" + n),
                count("SELECT COUNT(*) FROM flussolumo03 WHERE idLumo03=" + n),
                count("SELECT COUNT(*) FROM documentazionelumo03 WHERE idlumo03=" + n)};
    }
    // Counts every order of every project, so comparing it with a count taken earlier shows
    // whether a save added a row.
    static int ordiniDatabase() { return count("SELECT COUNT(*) FROM lumo03"); }
    // The back office's orders keyed by their number as text; contains(number) tells whether it
    // holds an order.
    QJsonObject ordiniGestionale() const { return sim.state().value("lumo03").toObject(); }
    int contatore() const { return sim.state().value("contatori").toObject().value("odl").toInt(); }

    // A scripted answer for one function of the order program.
    static bosim::ScriptedReply risposta(const QString& function, bosim::ScriptedReply::End end,
                                         const QStringList& lines = {}, bool store = false) {
        // With store true the simulator also runs the function's handler, so the back office holds
        // the order even though the reply itself fails; in the case table these are exactly the
        // cases whose nelGestionale is true.
        bosim::ScriptedReply r;
        r.lines = lines;
        r.end = end;
        r.program = "TRBPGM.int";
        r.function = function;
        r.runHandler = store;
        return r;
    }
    // The simulator change is made when the guard is created, and the returned guard is empty, so
    // nothing undoes it when the guard goes; the loop turns off refused connections itself after
    // the first save.
    Guasto guastoSim(std::function<void()> f) {
        return [f] {
            f();
            return std::shared_ptr<void>();
        };
    }
    // The refusal of op on table lasts as long as the returned guard is alive.
    Guasto rifiuta(const QString& table, const QString& op) {
        return [table, op] { return std::make_shared<WriteRefusal>(conn(), table, op); };
    }
    // Captures this because databaseName() belongs to the fixture; the table stays held while the
    // guard lives.
    Guasto tieni(const QString& table) {
        return [this, table] { return std::make_shared<TableHeld>(conn(), databaseName(), table, 1); };
    }

    // Number kept between saves: assegnato() tells whether one is held, numero() gives it,
    // libera() forgets it and assegna() sets one.
    NumeroRecord numero;
    salvalumo03::Vicini vicini;
    // Numbers passed to pubblicaOrdineLavoro, in call order.
    QStringList pubblicati;
    QStringList mail;
};

// One fault case: either messaggi lists every box exactly, or it is empty and the single box must
// end with fine.
struct Caso {
    const char* nome;
    Guasto guasto;
    QStringList messaggi; // the messages, exactly; empty: see fine
    QString fine;         // else the one message ends so
    bool numerato;        // the back office gave the number before the fault
    bool nelGestionale;   // the back office holds the order after the fault
};

TEST_F(SalvaLumo03Test, EveryFaultLeavesAllOrNothingAndARetryBooksTheSameOrder) {
    // The two boxes expected whenever the back office cannot be reached or is lost after the
    // numbering.
    const QStringList nonAggiornato{"Errore Connessione SOCKET", "LUMO03 NON AGGIORNATO"};
    using End = bosim::ScriptedReply::End;
    // Back office faults all end Fallito with their own boxes; database faults after the booking
    // end with kGiaInviato and SoloGestionale; numerato is false only in the four cases where the
    // numbering itself failed.
    const std::vector<Caso> casi = {
        {"server down", guastoSim([&] { sim.setRefuseConnections(true); }), nonAggiornato, {}, false, false},
        {"dropped after the numbering",
         guastoSim([&] { sim.refuseAfterNextRun("TRBPGM.int"); }),
         nonAggiornato,
         {},
         true,
         false},
        {"numbering dropped mid-reply",
         guastoSim([&] { sim.failNextRun(); }),
         {"ERRORE PROGRAMMA COBOL FUNZIONE 'ULT'"},
         {},
         false,
         false},
        {"numbering reply unreadable",
         guastoSim([&] { sim.scriptReply({"Numero Odl=12X4"}); }),
         {"ERRORE COBOL Numero Odl=12X4"},
         {},
         false,
         false},
        {"numbering error answer",
         guastoSim([&] { sim.scriptReply({"ERR99 NUMERATORE BLOCCATO"}); }),
         {"ERRORE COBOL ERR99 NUMERATORE BLOCCATO"},
         {},
         false,
         false},
        {"booking dropped mid-reply",
         guastoSim([&] { sim.scriptReply(risposta("VAR", End::Drop)); }),
         {"Errore Cobol", "LUMO03 NON AGGIORNATO"},
         {},
         true,
         false},
        {"booking stalls",
         guastoSim([&] { sim.scriptReply(risposta("VAR", End::Stall)); }),
         {"Errore Cobol", "LUMO03 NON AGGIORNATO"},
         {},
         true,
         false},
        {"booking stored, answered late",
         guastoSim([&] { sim.scriptReply(risposta("VAR", End::Stall, {}, true)); }),
         {"Errore Cobol", "LUMO03 NON AGGIORNATO"},
         {},
         true,
         true},
        {"booking stored, then cut off",
         guastoSim([&] { sim.scriptReply(risposta("VAR", End::Drop, {}, true)); }),
         {"Errore Cobol", "LUMO03 NON AGGIORNATO"},
         {},
         true,
         true},
        {"booking stored, an extra line after the answer",
         guastoSim([&] { sim.scriptReply(risposta("VAR", End::Normal, {"RIGA IN PIU"}, true)); }),
         {"Errore Cobol RIGA IN PIU", "LUMO03 NON AGGIORNATO"},
         {},
         true,
         true},
        {"upload refused",
         guastoSim([&] { sim.failNextUpload(); }),
         {"Trasferimento in Errore", "LUMO03 NON AGGIORNATO"},
         {},
         true,
         false},
        {"booking error answer",
         guastoSim([&] { sim.scriptReply(risposta("VAR", End::Normal, {"ERR12 ORDINE BLOCCATO"})); }),
         {"Errore Cobol ERR12 ORDINE BLOCCATO", "LUMO03 NON AGGIORNATO"},
         {},
         true,
         false},
        {"order row refused", rifiuta("lumo03", "INSERT"), {}, kGiaInviato, true, true},
        {"order update refused", rifiuta("lumo03", "UPDATE"), {}, kGiaInviato, true, true},
        {"documentation row refused", rifiuta("documentazionelumo03", "INSERT"), {}, kGiaInviato, true, true},
        {"documentation text refused",
         rifiuta("documentazionelumo03", "UPDATE"),
         {},
         kGiaInviato,
         true,
         true},
        {"history row refused", rifiuta("flussolumo03", "INSERT"), {}, kGiaInviato, true, true},
        // The number is checked against the orders before the booking: a
        // held table stops the save there, the number kept for the retry.
        {"order table held",
         tieni("lumo03"),
         {},
         "L'ordine non è stato inviato al gestionale: nessun dato è stato salvato.",
         true,
         false},
        {"history table held", tieni("flussolumo03"), {}, kGiaInviato, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Forgets the previous case's number, otherwise this case's save would book under it
        // instead of asking for one.
        numero.libera();
        boxes.shown.clear();
        // Baselines taken before the fault so every comparison below is relative, whatever earlier
        // cases left.
        const int primaDb = ordiniDatabase();
        const int primaGestionale = ordiniGestionale().size();
        const int primoNumero = contatore();
        {
            // The guard lives only for this block: the first save runs under the fault, and the
            // retry below runs without it.
            const std::shared_ptr<void> guasto = c.guasto();
            const EsitoLumo03 esito = salva(nuovoOrdine());
            // A database failure after the booking: the back office alone
            // holds the order.
            EXPECT_EQ(esito.stato, c.fine == kGiaInviato ? EsitoSalvataggio::Stato::SoloGestionale
                                                         : EsitoSalvataggio::Stato::Fallito);
            // The outcome never reports an inserted order, whichever store the fault stopped.
            EXPECT_FALSE(esito.inserito);
        }
        // A refusal set through guastoSim outlives its guard, so it is lifted here before the
        // retry; for the other cases this does nothing.
        sim.setRefuseConnections(false);

        // The user was told.
        if (!c.messaggi.isEmpty()) {
            expectErrorBoxes(c.messaggi);
        } else {
            ASSERT_EQ(boxes.shown.size(), 1);
            // giaInviato names the kept number, so the expected ending is built from numero after
            // the save; for example, with 10008 kept the line reads "L'ordine 10008 è già stato
            // inviato ...".
            const QString fine = c.fine == kGiaInviato ? giaInviato(numero.numero()) : c.fine;
            EXPECT_TRUE(boxes.last().text.endsWith("\r\n" + fine)) << boxes.last().text.toStdString();
            EXPECT_EQ(boxes.last().title, "VELMARO");
            // Database-fault boxes always carry the program's title and the critical icon.
            EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
        }
        // Nothing of the order in the database.
        EXPECT_EQ(ordiniDatabase(), primaDb);
        // A number stays kept exactly when the back office gave one before the fault, including
        // when the order table is held, where the existing comment says the save stops.
        EXPECT_EQ(numero.assegnato(), c.numerato);
        if (c.numerato) {
            // Under the kept number no table has a row; whether the back office holds the order
            // depends on whether its booking was stored.
            EXPECT_EQ(righe(numero.numero()), (QList<int>{0, 0, 0}));
            EXPECT_EQ(ordiniGestionale().contains(QString::number(numero.numero())), c.nelGestionale);
        }
        // Kept by the program while the back office alone holds it.
        const QString tenutoDalProgramma = QString::number(numero.numero());
        // The registry keeps the order under its number exactly when the back office holds it and
        // the database does not.
        EXPECT_EQ(registrazioniSospese().contiene(GenereRegistrazione::Ordine, tenutoDalProgramma),
                  c.fine == kGiaInviato);
        // A failed save never publishes the order.
        EXPECT_TRUE(pubblicati.isEmpty());

        // The retry, faults gone: one order in each store, under the kept number.
        const qint64 tenuto = numero.numero();
        boxes.shown.clear();
        const EsitoLumo03 esito = salva(nuovoOrdine());
        ASSERT_TRUE(esito.salvato());
        // Only the creation box is shown by a successful retry.
        EXPECT_EQ(boxes.texts(), QStringList{"CREATO LUMO03 " + esito.numero});
        if (c.numerato) {
            EXPECT_EQ(esito.numero, QString::number(tenuto));
        }
        // One row in each table and one more order in each store: the retry neither duplicates the
        // back office order nor leaves it out.
        EXPECT_EQ(righe(esito.numero.toLongLong()), (QList<int>{1, 1, 1}));
        EXPECT_EQ(ordiniDatabase(), primaDb + 1);
        EXPECT_EQ(ordiniGestionale().size(), primaGestionale + 1);
        EXPECT_TRUE(ordiniGestionale().contains(esito.numero));
        // Across the failed save and the retry together the counter rises by one, for example from
        // 10007 to 10008, whichever of the two asked for the number.
        EXPECT_EQ(contatore(), primoNumero + 1) << "one number asked for the order";
        EXPECT_EQ(pubblicati, QStringList{esito.numero});
        // A completed save removes the kept entry from the registry.
        EXPECT_TRUE(registrazioniSospese().vuoto());
        // Cleared so the next case can check that its failed save published nothing.
        pubblicati.clear();
    }
}

// Orders the back office took and the database did not count in the
// project's totals once, with what was booked: two kept, one saved again with
// other figures while the database still refuses, then both finished.
TEST_F(SalvaLumo03Test, KeptOrdersCountOnceInTheProjectsTotals) {
    // The four totals joined into one string, so a failed comparison prints all of them at once.
    const auto totali = [] {
        const TotaliProgetto t = calcolaTotaliLumo03Progetto("2401");
        return QStringList{t.orePreviste.toString(), t.forfaitPrevisto.toString(), t.oreCarico.toString(),
                           t.oreExtra.toString()}
            .join(' ')
            .toStdString();
    };
    const TotaliProgetto prima = calcolaTotaliLumo03Progetto("2401");
    // Expected totals: the baseline plus the given planned hours and flat fee, with charged and
    // extra hours unchanged.
    const auto attese = [&](int ore, int forfait) {
        return QStringList{(prima.orePreviste + Decimal::fromWhole(ore)).toString(),
                           (prima.forfaitPrevisto + Decimal::fromWhole(forfait)).toString(),
                           prima.oreCarico.toString(), prima.oreExtra.toString()}
            .join(' ')
            .toStdString();
    };
    // Each order takes its planned hours and its amount from its arguments, so the totals show
    // which figures were counted.
    const auto ordine = [](const char* ore, const char* importo) {
        CampiLumo03 c = nuovoOrdine();
        c.valori.codiceDestinazione = "P";
        c.valori.oreProgrammazionePreviste = ore;
        c.valori.importo = importo;
        return c;
    };
    // Two records, so each order keeps its own number across its saves.
    NumeroRecord primo, secondo;
    const int primaDb = ordiniDatabase();
    {
        // Holding the history table lets the booking through but stops the database step, so each
        // save ends SoloGestionale.
        TableHeld held(conn(), databaseName(), "flussolumo03", 1);
        EXPECT_EQ(salvalumo03::salva(ordine("12", "100"), primo, vicini).stato,
                  EsitoSalvataggio::Stato::SoloGestionale);
        EXPECT_EQ(salvalumo03::salva(ordine("8", "50"), secondo, vicini).stato,
                  EsitoSalvataggio::Stato::SoloGestionale);
        // 12 + 8 = 20 hours and 100 + 50 = 150, so both kept orders are counted.
        EXPECT_EQ(totali(), attese(20, 150));
        // Booked again with other figures, refused again: counted once, as booked now.
        EXPECT_EQ(salvalumo03::salva(ordine("20", "300"), primo, vicini).stato,
                  EsitoSalvataggio::Stato::SoloGestionale);
        // One key per order, in the order they were first kept: booking primo again replaced its
        // entry rather than adding a second one.
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Ordine),
                  (QStringList{QString::number(primo.numero()), QString::number(secondo.numero())}));
        // 20 + 8 = 28 and 300 + 50 = 350: primo's new figures replaced its old 12 and 100 instead
        // of being added to them.
        EXPECT_EQ(totali(), attese(28, 350));
    }
    EXPECT_EQ(ordiniDatabase(), primaDb);
    // With the table released each retry books under its kept number.
    ASSERT_TRUE(salvalumo03::salva(ordine("20", "300"), primo, vicini).salvato());
    ASSERT_TRUE(salvalumo03::salva(ordine("8", "50"), secondo, vicini).salvato());
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(ordiniDatabase(), primaDb + 2);
    // After both orders reach the database the totals are unchanged, so no order is counted both
    // as kept and as stored.
    EXPECT_EQ(totali(), attese(28, 350));
}

// Text the database cannot store never reaches the back office.
TEST_F(SalvaLumo03Test, TextsTheColumnsCannotHoldAreRefusedBeforeAnythingIsSent) {
    struct Limite {
        const char* nome;
        std::function<void(CampiLumo03&)> cambia;
        QString messaggio;
    };
    // The limits 255 and 65535 are tested one character past them; the NUL cases show a forbidden
    // character is refused whatever the length.
    const std::vector<Limite> casi = {
        {"a referent longer than its column", [](CampiLumo03& c) { c.referente = QString(256, 'r'); },
         "Il campo Referente accetta al massimo 255 caratteri."},
        {"a NUL in the referent", [](CampiLumo03& c) { c.referente = QString("Dott.") + QChar(0) + "Neri"; },
         "Il campo Referente contiene un carattere non ammesso."},
        {"prerequisites beyond their column",
         [](CampiLumo03& c) { c.prerequisiti.Prerequisiti = QString(65536, 'p'); },
         "Il campo Prerequisiti accetta al massimo 65535 caratteri."},
        {"a NUL in the description", [](CampiLumo03& c) { c.descrizione = QString("Stampa") + QChar(0); },
         "Il campo Descrizione Richiesta contiene un carattere non ammesso."},
    };
    for (const Limite& l : casi) {
        SCOPED_TRACE(l.nome);
        boxes.shown.clear();
        // The journal is cleared so runs() shows only this case's programs.
        sim.clearJournal();
        CampiLumo03 c = nuovoOrdine();
        l.cambia(c);
        const EsitoLumo03 esito = salva(c);
        // Rifiutato, unlike Fallito, marks a save stopped by its own checks.
        EXPECT_EQ(esito.stato, EsitoSalvataggio::Stato::Rifiutato);
        EXPECT_EQ(esito.messaggio, l.messaggio);
        expectMessages(boxes, {l.messaggio}, "ATTENZIONE", MsgIcon::Information);
        // No program ran: neither a number was asked for nor the order booked.
        EXPECT_TRUE(runs().isEmpty());
        EXPECT_FALSE(numero.assegnato());
        // The order count stays at the fixture's six.
        EXPECT_EQ(ordiniDatabase(), 6);
    }

    // A description of 100,000 characters fits its column: stored whole, its
    // first 360 characters booked.
    CampiLumo03 c = nuovoOrdine();
    // Only the length is changed; every other field is the passing order's.
    c.descrizione = QString(100000, 'd');
    boxes.shown.clear();
    const EsitoLumo03 esito = salva(c);
    ASSERT_TRUE(esito.salvato());
    EXPECT_EQ(count("SELECT LENGTH(descrizione) FROM lumo03 WHERE idLumo03=" + esito.numero), 100000);
    const QJsonObject campi = ordiniGestionale().value(esito.numero).toObject().value("campi").toObject();
    // The order's fields are read from the simulator state by number; o-des6 must hold 60 'd'
    // characters.
    EXPECT_EQ(campi.value("o-des6").toString(), QString(60, 'd'));
}

TEST_F(SalvaLumo03Test, ANumberKeptForTheOrderIsBookedAgainNotAskedFor) {
    // The window already holds 10020 for this order: no number is asked.
    numero.assegna(10020);
    const EsitoLumo03 esito = salva(nuovoOrdine());
    ASSERT_TRUE(esito.salvato());
    EXPECT_EQ(esito.numero, "10020");
    EXPECT_TRUE(esito.inserito);
    // The first program run is the VAR booking and not ULT, and its file path names the project
    // and the kept number.
    EXPECT_EQ(runs().first(), "TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_10020.txt");
    // The counter is still the fixture's 10007: no number was asked for.
    EXPECT_EQ(contatore(), 10007);
    // The documentation went without its carriage returns, and is kept so.
    EXPECT_EQ(esito.testoDocumentazioneODL, "Manuale\nseconda riga");
    // The file stored on the server holds the text with its lines joined by "\n" and ends with
    // "\r\n".
    EXPECT_EQ(sim.serverFile("/usr/doc/10020"), QByteArray("Manuale\nseconda riga\r\n"));
}

// A number the back office gives that already names a stored order (of any
// project) is refused before anything is booked, and not kept: the retry
// asks again.
TEST_F(SalvaLumo03Test, ANumberTheDatabaseAlreadyHoldsIsRefusedBeforeTheBooking) {
    // The existing order's row is captured whole, to show the refused number leaves it untouched.
    const QString prima = row("SELECT * FROM lumo03 WHERE idLumo03=10003").join('|');
    // The second reply pads the number with spaces; it must still be read as 10003 and refused.
    for (const char* risposta : {"Numero Odl 10003", "Numero Odl   10003  "}) {
        SCOPED_TRACE(risposta);
        boxes.shown.clear();
        sim.clearJournal();
        sim.scriptReply({QString::fromLatin1(risposta)});
        const EsitoLumo03 esito = salva(nuovoOrdine());
        EXPECT_EQ(esito.stato, EsitoSalvataggio::Stato::Fallito);
        EXPECT_FALSE(esito.inserito);
        expectErrorBoxes({"Il gestionale ha dato il numero 10003, già usato da un ordine nel database: "
                          "l'ordine non è stato salvato."});
        EXPECT_FALSE(numero.assegnato());
        // Only the ULT numbering ran: the booking was never sent.
        EXPECT_EQ(runs(), QStringList{"TRBPGM.int ULT,"});
        EXPECT_FALSE(ordiniGestionale().contains("10003"));
        EXPECT_EQ(row("SELECT * FROM lumo03 WHERE idLumo03=10003").join('|'), prima);
        EXPECT_TRUE(pubblicati.isEmpty());

        // The retry asks for a number again and books a new order.
        boxes.shown.clear();
        const EsitoLumo03 ripreso = salva(nuovoOrdine());
        ASSERT_TRUE(ripreso.salvato()) << boxes.texts().join(";").toStdString();
        // The retry asks for a new number, keeps it, and it differs from the refused 10003.
        EXPECT_EQ(ripreso.numero, QString::number(numero.numero()));
        EXPECT_NE(ripreso.numero, "10003");
        EXPECT_EQ(row("SELECT * FROM lumo03 WHERE idLumo03=10003").join('|'), prima);
        // Forgotten so the second reply's case starts without a kept number.
        numero.libera();
        pubblicati.clear();
    }
}

// The project's company goes into the booking: a failed read of it stops
// the save with a message before anything is asked or sent.
TEST_F(SalvaLumo03Test, AProjectThatCannotBeReadStopsTheSaveWithAMessage) {
    sim.clearJournal();
    // Closing the connection makes reading the project fail.
    DtVelmaroEnv::instance().LumoConn.close();
    const EsitoLumo03 esito = salva(nuovoOrdine());
    // Reconnected at once, before the checks below query the database.
    TestDatabase::connect(databaseName());
    EXPECT_EQ(esito.stato, EsitoSalvataggio::Stato::Fallito);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    EXPECT_TRUE(boxes.last().text.endsWith("\r\nNessun dato è stato salvato."))
        << boxes.last().text.toStdString();
    EXPECT_FALSE(esito.messaggio.isEmpty());
    EXPECT_TRUE(runs().isEmpty());
    EXPECT_FALSE(numero.assegnato());
    EXPECT_EQ(ordiniDatabase(), 6);
}

// A step after the order is stored in both that fails (its page, published
// while a table it reads is held) is told with the order's save standing,
// never as a save that stored nothing.
TEST_F(SalvaLumo03Test, AStepAfterTheSaveThatFailsSaysTheOrderIsSaved) {
    // Publishing throws the lock-wait error after the order is stored in both places.
    vicini.pubblicaOrdineLavoro = [](bool, const QString&, const QString&, const QString&,
                                     const QString&) -> bool {
        throw VelmaroError::istruzione(kErroreAttesaBlocco, "Lock wait timeout exceeded");
    };
    const EsitoLumo03 esito = salva(nuovoOrdine());
    ASSERT_TRUE(esito.salvato());
    EXPECT_EQ(righe(esito.numero.toLongLong()), (QList<int>{1, 1, 1}));
    // The creation box comes first, then the lock-wait message with a line saying the order was
    // saved.
    EXPECT_EQ(boxes.texts(),
              (QStringList{"CREATO LUMO03 " + esito.numero,
                           kMessaggioAttesaBlocco + "\r\nL'ordine " + esito.numero + " è stato salvato."}));
}

class AnnullaLumo03Test : public SalvaLumo03Test {
  protected:
    void SetUp() override {
        SalvaLumo03Test::SetUp();
        // The back office holds only order 10001, so after a retry its order count must still be
        // one.
        sim.updateState([](QJsonObject& s) {
            s.insert("lumo03",
                     QJsonObject{{"10001", QJsonObject{{"ditta", "123"},
                                                       {"campi", QJsonObject{{"o-num", "10001"}}}}}});
        });
    }
    static CampiAnnullamento ordine10001() {
        CampiAnnullamento c;
        c.idProgetto = "2401";
        c.numero = "10001";
        c.chiaveOrdine = "L10001";
        c.programmatore = gProgrammatori.item("LB");
        c.dataChiusura = "151226";
        return c;
    }
    bool annullataNelGestionale() const {
        return ordiniGestionale().value("10001").toObject().value("annullato").toBool();
    }
    // The annulment in the database: the state and the history rows "X".
    static QString annullamento() {
        // Returns "stato|count of X rows": "6|0" means the database was left as each case starts,
        // "X|1" annulled exactly once.
        RecordSet rs = conn().query("SELECT stato FROM lumo03 WHERE idLumo03=10001");
        rs.moveFirst();
        return rs.field(0).toString() + "|" +
               QString::number(count("SELECT COUNT(*) FROM flussolumo03 WHERE idLumo03=10001 AND stato='X'"));
    }
};

TEST_F(AnnullaLumo03Test, EveryFaultLeavesTheOrderWhollyAnnulledOrNotAndARetryAnnulsIt) {
    const QStringList nonAnnullato{"Errore Connessione SOCKET", "LUMO03 NON ANNULLATO"};
    using End = bosim::ScriptedReply::End;
    struct CasoAnnullamento {
        const char* nome;
        Guasto guasto;
        QStringList messaggi;
        QString fine;
        bool nelGestionale;
    };
    // Every fault ends Fallito; a database fault ends with kGiaAnnullato because the back office
    // has already annulled the order.
    const std::vector<CasoAnnullamento> casi = {
        {"server down", guastoSim([&] { sim.setRefuseConnections(true); }), nonAnnullato, {}, false},
        {"dropped mid-reply",
         guastoSim([&] { sim.failNextRun(); }),
         {"Errore Cobol", "LUMO03 NON ANNULLATO"},
         {},
         false},
        {"stalls",
         guastoSim([&] { sim.stallNextRun(); }),
         {"Errore Cobol", "LUMO03 NON ANNULLATO"},
         {},
         false},
        {"stored, answered late",
         guastoSim([&] { sim.scriptReply(risposta("DEL", End::Stall, {}, true)); }),
         {"Errore Cobol", "LUMO03 NON ANNULLATO"},
         {},
         true},
        {"stored, then cut off",
         guastoSim([&] { sim.scriptReply(risposta("DEL", End::Drop, {}, true)); }),
         {"Errore Cobol", "LUMO03 NON ANNULLATO"},
         {},
         true},
        {"an extra line after the answer",
         guastoSim([&] { sim.scriptReply(risposta("DEL", End::Normal, {"RIGA IN PIU"}, true)); }),
         {"Errore Cobol: non specificato. ", "LUMO03 NON ANNULLATO"},
         {},
         true},
        {"error answer",
         guastoSim([&] { sim.scriptReply({"ERR12 ORDINE BLOCCATO"}); }),
         {"Errore Cobol ERR12 ORDINE BLOCCATO", "LUMO03 NON ANNULLATO"},
         {},
         false},
        {"order update refused", rifiuta("lumo03", "UPDATE"), {}, kGiaAnnullato, true},
        {"history row refused", rifiuta("flussolumo03", "INSERT"), {}, kGiaAnnullato, true},
        {"order table held", tieni("lumo03"), {}, kGiaAnnullato, true},
        {"history table held", tieni("flussolumo03"), {}, kGiaAnnullato, true},
    };
    for (const CasoAnnullamento& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts from an order in state 6 with no X history row and not annulled in the
        // back office, undoing the previous case's retry.
        conn().execute("UPDATE lumo03 SET stato='6', dataStato=NULL WHERE idLumo03=10001");
        conn().execute("DELETE FROM flussolumo03 WHERE idLumo03=10001 AND stato='X'");
        sim.updateState([](QJsonObject& s) {
            QJsonObject ordini = s.value("lumo03").toObject();
            QJsonObject o = ordini.value("10001").toObject();
            o.insert("annullato", false);
            ordini.insert("10001", o);
            s.insert("lumo03", ordini);
        });
        boxes.shown.clear();
        {
            const std::shared_ptr<void> guasto = c.guasto();
            const salvalumo03::EsitoAnnullamento esito = salvalumo03::annulla(ordine10001(), vicini);
            // The boxes are checked after mostraCancellazione shows the outcome's cancellazione.
            mostraCancellazione(esito.cancellazione);
            EXPECT_EQ(esito.stato, EsitoSalvataggio::Stato::Fallito);
            // pulisci is false whenever the annulment fails, and true after the successful retry.
            EXPECT_FALSE(esito.pulisci);
        }
        sim.setRefuseConnections(false);
        if (!c.messaggi.isEmpty()) {
            expectErrorBoxes(c.messaggi);
        } else {
            ASSERT_EQ(boxes.shown.size(), 1);
            const QString fine = c.fine == kGiaInviato ? giaInviato(numero.numero()) : c.fine;
            EXPECT_TRUE(boxes.last().text.endsWith("\r\n" + fine)) << boxes.last().text.toStdString();
        }
        // Whatever the fault, the database annulment is all or nothing: state still 6 and no X
        // row.
        EXPECT_EQ(annullamento(), "6|0");
        EXPECT_EQ(annullataNelGestionale(), c.nelGestionale);
        // No closing mail is sent for an annulment that failed.
        EXPECT_TRUE(mail.isEmpty());

        boxes.shown.clear();
        const salvalumo03::EsitoAnnullamento esito = salvalumo03::annulla(ordine10001(), vicini);
        mostraCancellazione(esito.cancellazione);
        EXPECT_TRUE(esito.salvato());
        EXPECT_TRUE(esito.pulisci);
        // A successful annulment shows no box.
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(";").toStdString();
        EXPECT_EQ(annullamento(), "X|1");
        EXPECT_TRUE(annullataNelGestionale());
        EXPECT_EQ(ordiniGestionale().size(), 1);
        // Exactly one closing mail, for 10001, after the retry.
        EXPECT_EQ(mail, QStringList{"10001"});
        mail.clear();
    }
}

} // namespace
