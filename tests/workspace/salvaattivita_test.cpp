// The save of consulting activities and hot-line calls, without the window:
// every fault of the back office and of the database leaves all of the record
// or none of it, the user is told, and a retry with the number kept gives one
// record in each store.

#include "backoffice/numerazione.h"
#include "common/registrazionisospese.h"
#include "db/totaliprogetto.h"
#include "support/dbfaults.h"
#include "support/demowindowtest.h"
#include "workspace/salvaattivita.h"

#include <QJsonObject>
#include <functional>
#include <memory>
#include <ostream>

using namespace workspace;

namespace workspace {
// The kind by name in the test's messages.
void PrintTo(GenereAttivita genere, std::ostream* os) {
    *os << (genere == GenereAttivita::HotLine ? "HotLine" : "Consulenza");
}
} // namespace workspace

namespace {

// The line of a record the back office holds and the database does not.
const QString kGiaInviata =
    QStringLiteral(" è già stata inviata al gestionale: il database non è stato modificato.");
// That line as the save of the kind gives it, for activity 2401/<numero>:
// the number, and how the workspace finishes it.
QString giaInviata(const QString& numero, bool hotLine) {
    // Builds the whole notice for a record the back office holds and the database does not, for
    // project 2401 only; for example, numero "4" with hotLine false gives "L'attività 2401/4 è già
    // stata inviata al gestionale: …", followed by the route that ends "accanto a \"N°
    // Consulenze\" e salvare)." The hot-line variant points to the "N° Hot Line" search instead.
    return QStringLiteral("L'attività 2401/") + numero + kGiaInviata +
           QStringLiteral(" Per completarla, ripetere il salvataggio (anche dopo aver chiuso la finestra: "
                          "scegliere il progetto 2401, ") +
           (hotLine
                ? QStringLiteral("cercare la chiamata con la ricerca accanto a \"N° Hot Line\" e salvare).")
                : QStringLiteral(
                      "cercare l'attività con la ricerca accanto a \"N° Consulenze\" e salvare)."));
}
// The last message of a failed save. The cases with no expected messages that are neither database
// faults compare the final box with it exactly.
const QString kNonAggiornata = QStringLiteral("ATTIVITA NON AGGIORNATA");

// While it lives, the database refuses the UPDATE of attivita that writes a
// value into the column (the long description or the title written on its own).
class ColumnWriteRefusal {
  public:
    // The trigger name is fixed, so only one guard can live at a time. NEW holds the whole row
    // after the update, so any UPDATE that leaves the column non-NULL is refused, not only one
    // that changes it.
    ColumnWriteRefusal(OdbcConnection& conn, const QString& column) : m_conn(conn) {
        m_conn.execute(QStringLiteral("CREATE TRIGGER rifiuta_colonna BEFORE UPDATE ON attivita FOR EACH ROW "
                                      "IF NEW.%1 IS NOT NULL THEN SIGNAL SQLSTATE '45000' "
                                      "SET MESSAGE_TEXT = 'scrittura rifiutata'; END IF")
                           .arg(column));
    }
    // IF EXISTS keeps the drop harmless if the trigger is already gone. A failure is reported with
    // ADD_FAILURE rather than thrown, because an exception leaving a destructor would end the test
    // run.
    ~ColumnWriteRefusal() {
        try {
            m_conn.execute(QStringLiteral("DROP TRIGGER IF EXISTS rifiuta_colonna"));
        } catch (...) {
            ADD_FAILURE() << "trigger rifiuta_colonna left behind";
        }
    }

  private:
    // Held by reference: the connection must outlive the guard.
    OdbcConnection& m_conn;
};

// Every test below runs once for each kind, Consulenza and HotLine, and reads the kind through
// GetParam().
class SalvaAttivitaTest : public DemoWindowTest, public ::testing::WithParamInterface<GenereAttivita> {
  protected:
    // The base setup comes first, so the simulator and connection exist before the counter is set.
    // The snapshot is taken last so that it already includes the counter.
    void SetUp() override {
        DemoWindowTest::SetUp();
        // The pending-registration list is reached through a function, not the fixture, so entries
        // from an earlier test would otherwise carry over.
        registrazioniSospese().svuota();
        // The back office's counter for project 2401 starts at 3, so a fresh number on an empty
        // simulator is 4, as the duplicate-number test expects.
        sim.updateState([](QJsonObject& s) { s.insert("contatori", QJsonObject{{"attivita/2401", 3}}); });
        // reset() restores this state, and nuoveNelGestionale() counts only keys absent from it.
        m_state = sim.state();
    }
    // Pending registrations are cleared before the base teardown, mirroring SetUp.
    void TearDown() override {
        registrazioniSospese().svuota();
        DemoWindowTest::TearDown();
    }

    bool hotLine() const { return GetParam() == GenereAttivita::HotLine; }

    // A new record of project 2401 that passes every rule of its kind.
    CampiAttivita campi() const {
        // Every field is filled except dataAssegnata, which rigaAttesa() therefore expects as
        // NULL.
        CampiAttivita c;
        c.genere = GetParam();
        c.idProgetto = QStringLiteral("2401");
        // Quote, backslash and percent check that the title is stored verbatim through SQL and the
        // transfer.
        c.titolo = QStringLiteral("Verifica 'archivio' \\ 100%");
        // The embedded newline checks that the multi-line description survives unchanged.
        c.note = QStringLiteral("Riga 1\nRiga 2");
        c.tipo = QStringLiteral("Tecnica");
        // Dates are DDMMYY: "141226" is read back from the database as 2026-12-14, and "181226" as
        // 2026-12-18.
        c.dataStato = QStringLiteral("141226");
        c.dataConsegna = QStringLiteral("181226");
        c.stato = QStringLiteral("A Aperto");
        c.extraFatturazione = QStringLiteral("F =Da Fatturare");
        c.operatore = QStringLiteral("GD");
        c.responsabile = QStringLiteral("MR");
        c.dataMandatino = QStringLiteral("141226");
        return c;
    }

    // The new records of the project in each store.
    int nuoveNelDatabase() {
        // Counts rows of 2401 numbered above 3, the records a save in these tests creates.
        RecordSet rs = conn().query(
            QStringLiteral("SELECT COUNT(*) FROM attivita WHERE idProgetto=2401 AND idAttivita>3"));
        rs.moveFirst();
        return rs.field(0).toInt();
    }
    int nuoveNelGestionale() const {
        // Only keys under "2401/" that are new since the snapshot are counted, so a rewrite of a
        // record already present adds nothing.
        const QJsonObject records = sim.state().value("attivita").toObject();
        const QJsonObject before = m_state.value("attivita").toObject();
        int n = 0;
        for (auto it = records.begin(); it != records.end(); ++it)
            if (it.key().startsWith(QLatin1String("2401/")) && !before.contains(it.key()))
                ++n;
        return n;
    }
    QString riga(const QString& numero) {
        // CONCAT_WS skips NULL arguments, so the IFNULLs turn a missing hotLine into '-' and a
        // missing dataAssegnata into 'NULL'; without them, the later fields would shift left.
        RecordSet rs = conn().query(
            QStringLiteral(
                "SELECT CONCAT_WS('|', IFNULL(hotLine,'-'), descrizione, note, tipoAttivita, stato, "
                "dataStato, dataConsegna, IFNULL(dataAssegnata,'NULL'), operatore, responsabile, "
                "extraFatturazione) FROM attivita WHERE idProgetto=2401 AND idAttivita=") +
            numero);
        // An empty string means that no row holds the number.
        if (rs.recordCount() == 0)
            return QString();
        rs.moveFirst();
        return rs.field(0).toString();
    }
    QString rigaAttesa(const CampiAttivita& c) const {
        // Only the first letter of tipo, stato and extraFatturazione is stored. For example,
        // "Tecnica" becomes T, "A Aperto" becomes A and "F =Da Fatturare" becomes F, with hotLine
        // X only for the HotLine kind.
        return (hotLine() ? QStringLiteral("X|") : QStringLiteral("-|")) + c.titolo + QLatin1Char('|') +
               c.note + QStringLiteral("|T|A|2026-12-14|2026-12-18|NULL|GD|MR|F");
    }
    // How often the activity program ran the function.
    int runsOf(const QString& function) const {
        // A journal entry counts when it starts "TRB372.int <function>,". The comma stops, for
        // example, "VAR" from matching a longer function name.
        int n = 0;
        for (const QString& run : runs())
            if (run.startsWith(QStringLiteral("TRB372.int ") + function + QLatin1Char(',')))
                ++n;
        return n;
    }
    // The next case starts from the suite's first state.
    void reset() {
        // Connections are allowed first, so a "server down" case from the previous iteration does
        // not refuse the restore or the delete.
        sim.setRefuseConnections(false);
        // Restoring the snapshot also resets the counter to 3 and drops the records the simulator
        // gained.
        sim.setState(m_state);
        // The journal is emptied so that runsOf() counts only this case's calls.
        sim.clearJournal();
        // Removes only rows above 3, leaving demo activities 2 and 3 in place.
        conn().execute(QStringLiteral("DELETE FROM attivita WHERE idProgetto=2401 AND idAttivita>3"));
        boxes.shown.clear();
    }

    // The back-office state right after SetUp, shared by reset() and nuoveNelGestionale().
    QJsonObject m_state;
};

TEST_P(SalvaAttivitaTest, EveryFaultLeavesAllOrNothingAndARetryGivesOneRecord) {
    using Guard = std::shared_ptr<void>;
    // One fault, the messages it must produce, and where along the save it strikes.
    struct Case {
        const char* name;
        bool numeroGiaDato; // the back office gave the number before the fault
        std::function<Guard()> guasto;
        QStringList messaggi; // the messages shown; empty: at least one, ending the save's way
        bool dbFault = false;
        // The database failed after the booking; otherwise it failed before
        // it, when the number was checked against the table.
        bool dopoLaPrenotazione = true;
    };
    // Simulator faults are armed by the call and own nothing, so the Guard they return is empty.
    const auto sim_ = [&](std::function<void()> f) {
        return [f] {
            f();
            return Guard();
        };
    };
    // Takes ownership of a heap-allocated database guard, whose destructor lifts the refusal when
    // the Guard goes.
    const auto held = [&](auto* p) { return Guard(p); };
    // The message for numbering failures that return no usable reply.
    const QString kUlt = QStringLiteral("ERRORE PROGRAMMA COBOL FUNZIONE 'ULT'");
    const QStringList socket = {QStringLiteral("Errore Connessione SOCKET"), kNonAggiornata};
    // In the cases with numeroGiaDato false, the fault meets the numbering or the database check.
    // In those with true, a number is already kept, so the fault meets the booking. Only "table
    // held by another connection" fails in the database before the booking.
    const std::vector<Case> cases = {
        {"server down", false, sim_([&] { sim.setRefuseConnections(true); }), socket},
        {"drop after the numbering", false,
         sim_([&] { sim.refuseAfterNextRun(QStringLiteral("TRB372.int")); }), socket},
        {"numbering dropped mid-reply", false, sim_([&] { sim.failNextRun(); }), {kUlt}},
        {"numbering stalls", false, sim_([&] { sim.stallNextRun(); }), {kUlt}},
        {"numbering answers an error",
         false,
         sim_([&] { sim.scriptReply({QStringLiteral("ERRORE 12 progetto")}); }),
         {QStringLiteral("ERRORE COBOL ERRORE 12 progetto")}},
        {"numbering with trailing garbage",
         false,
         sim_([&] { sim.scriptReply({QStringLiteral("Numero Attivita 12X4")}); }),
         {QStringLiteral("ERRORE COBOL Numero Attivita 12X4")}},
        {"number zero",
         false,
         sim_([&] { sim.scriptReply({QStringLiteral("Numero Attivita 0")}); }),
         {QStringLiteral("ERRORE COBOL"), QStringLiteral("ATTIVITA NON AGGIORNATA")}},
        {"negative number",
         false,
         sim_([&] { sim.scriptReply({QStringLiteral("Numero Attivita -7")}); }),
         {QStringLiteral("ERRORE COBOL Numero Attivita -7")}},
        {"booking dropped mid-reply", true, sim_([&] { sim.failNextRun(); }), {}},
        {"booking stalls", true, sim_([&] { sim.stallNextRun(); }), {}},
        {"booking stored, answered late",
         true,
         sim_([&] { sim.storeThenStall(QStringLiteral("TRB372.int")); }),
         {}},
        {"booking stored, then cut off",
         true,
         sim_([&] { sim.storeThenDrop(QStringLiteral("TRB372.int")); }),
         {}},
        {"booking followed by an extra line",
         true,
         sim_([&] { sim.extraLines(QStringLiteral("TRB372.int"), {QStringLiteral("@ok ancora")}); }),
         {QStringLiteral("Errore Cobol @ok ancora"), kNonAggiornata}},
        {"upload refused",
         true,
         sim_([&] { sim.failNextUpload(); }),
         {QStringLiteral("Trasferimento in Errore"), kNonAggiornata}},
        {"booking answers an error",
         true,
         sim_([&] { sim.scriptReply({QStringLiteral("ERRORE 35 attivita")}); }),
         {QStringLiteral("Errore Cobol ERRORE 35 attivita"), kNonAggiornata}},
        {"booking answers an unreadable line",
         true,
         sim_([&] { sim.scriptReply({QStringLiteral("#?!*")}); }),
         {QStringLiteral("Errore Cobol #?!*"), kNonAggiornata}},
        {"key row refused",
         false,
         [&] { return held(new WriteRefusal(conn(), QStringLiteral("attivita"), QStringLiteral("INSERT"))); },
         {},
         true},
        {"fields refused",
         false,
         [&] { return held(new WriteRefusal(conn(), QStringLiteral("attivita"), QStringLiteral("UPDATE"))); },
         {},
         true},
        {"long description refused",
         false,
         [&] { return held(new ColumnWriteRefusal(conn(), QStringLiteral("note"))); },
         {},
         true},
        {"title refused",
         false,
         [&] { return held(new ColumnWriteRefusal(conn(), QStringLiteral("descrizione"))); },
         {},
         true},
        {"table held by another connection",
         false,
         [&] { return held(new TableHeld(conn(), databaseName(), QStringLiteral("attivita"), 1)); },
         {},
         true,
         false},
    };

    for (const Case& k : cases) {
        // Each failure message names the case being run.
        SCOPED_TRACE(k.name);
        reset();
        const CampiAttivita c = campi();
        NumeroRecord numero;
        // The number is taken from the back office in advance, so this save's armed fault falls on
        // the booking step.
        if (k.numeroGiaDato)
            numero.assegna(getUltimoNumeroAttivita(QStringLiteral("2401")));
        QString prenotata;
        {
            // The inner block ends the Guard before the retry, so the trigger or lock is lifted
            // and the retry can succeed.
            const Guard guasto = k.guasto();
            const EsitoAttivita e = salvaAttivitaPanel(c, FunzioneGestionale::Var, numero);
            EXPECT_FALSE(e.esito.salvato());
            // A database failure after the booking: the back office alone
            // holds the record.
            EXPECT_EQ(e.esito.stato, k.dbFault && k.dopoLaPrenotazione
                                         ? EsitoSalvataggio::Stato::SoloGestionale
                                         : EsitoSalvataggio::Stato::Fallito);
            // The number the save reports. It can be empty when numbering itself failed, and
            // chiave is then just "2401/".
            prenotata = e.esito.numero;
        }
        const QString chiave = QStringLiteral("2401/") + prenotata;
        // The user was told, and the database holds none of the record.
        ASSERT_FALSE(boxes.shown.isEmpty());
        // Only the leading boxes are compared, so a save may show further boxes after the expected
        // ones.
        if (!k.messaggi.isEmpty())
            EXPECT_EQ(boxes.texts().mid(0, k.messaggi.size()), k.messaggi);
        else if (k.dbFault && k.dopoLaPrenotazione) {
            // Named with its number and the route, and kept as booked.
            EXPECT_EQ(prenotata, QString::number(numero.numero()));
            // The notice follows a CRLF after whatever precedes it in the same box, and must name
            // the kept number and the kind's search route.
            EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("\r\n") + giaInviata(prenotata, hotLine())))
                << boxes.last().text.toStdString();
            // The record stays pending under its project/number key until a later save reaches the
            // database.
            EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::Attivita, chiave));
        } else if (k.dbFault) {
            // The database refused before any booking, so the back office holds nothing, no
            // "already sent" notice is given, and VAR never ran.
            EXPECT_FALSE(boxes.last().text.contains(kGiaInviata)) << boxes.last().text.toStdString();
            EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
            EXPECT_EQ(runsOf(QStringLiteral("VAR")), 0);
        } else
            EXPECT_EQ(boxes.last().text, kNonAggiornata);
        EXPECT_EQ(nuoveNelDatabase(), 0);

        // The retry in the same window books under the number kept.
        sim.setRefuseConnections(false);
        // The number kept, if any, by the failed save. When one was kept, the retry must reuse it
        // and must not run ULT again.
        const qint64 tenuto = numero.numero();
        const int ult = runsOf(QStringLiteral("ULT"));
        // Boxes are cleared so that exactly one "CREATA" message can be required of the retry.
        boxes.shown.clear();
        // The same NumeroRecord is passed, so the kept number travels into the retry.
        const EsitoAttivita e = salvaAttivitaPanel(c, FunzioneGestionale::Var, numero);
        ASSERT_TRUE(e.esito.salvato()) << boxes.texts().join(" / ").toStdString();
        if (tenuto > 0) {
            EXPECT_EQ(e.attivita, QString::number(tenuto));
            EXPECT_EQ(runsOf(QStringLiteral("ULT")), ult);
        }
        EXPECT_EQ(nuoveNelDatabase(), 1);
        EXPECT_EQ(nuoveNelGestionale(), 1);
        // The row read back matches every field, so a retry after a partial write leaves no stale
        // values.
        EXPECT_EQ(riga(e.attivita), rigaAttesa(c));
        EXPECT_EQ(boxes.texts().filter(QStringLiteral("CREATA")).size(), 1);
        // In the database now: nothing is left to finish.
        EXPECT_FALSE(registrazioniSospese().contiene(GenereRegistrazione::Attivita,
                                                     QStringLiteral("2401/") + e.attivita));
    }
}

// Records the back office took and the database did not count in the
// project's totals once, with what was booked: two kept, one saved again with
// other figures while the database still refuses, then both finished.
TEST_P(SalvaAttivitaTest, KeptRecordsCountOnceInTheProjectsTotals) {
    // The four totals are joined into one string, so a mismatch prints all of them together.
    const auto totali = [] {
        const TotaliProgetto t = calcolaTotaliAttivitaProgetto(QStringLiteral("2401"));
        return QStringList{t.orePreviste.toString(), t.forfaitPrevisto.toString(), t.oreCarico.toString(),
                           t.oreExtra.toString()}
            .join(QLatin1Char(' '))
            .toStdString();
    };
    reset();
    // The totals before any save; attese() adds the expected figures on top.
    const TotaliProgetto prima = calcolaTotaliAttivitaProgetto(QStringLiteral("2401"));
    // Only planned hours and the planned flat amount should move; oreCarico and oreExtra must stay
    // as they were.
    const auto attese = [&](int ore, int forfait) {
        return QStringList{(prima.orePreviste + Decimal::fromWhole(ore)).toString(),
                           (prima.forfaitPrevisto + Decimal::fromWhole(forfait)).toString(),
                           prima.oreCarico.toString(), prima.oreExtra.toString()}
            .join(QLatin1Char(' '))
            .toStdString();
    };
    // Planned hours or a flat amount, never both.
    const auto attivita = [this](const char* ore, const char* forfait) {
        // Both planned fields are set, one of them to zero.
        CampiAttivita c = campi();
        c.extraFatturazione = QStringLiteral("P =Preventivo");
        c.orePreviste = QString::fromLatin1(ore);
        c.forfaitPrevisto = QString::fromLatin1(forfait);
        return c;
    };
    // Each record keeps its own number across its saves, so resaving prima_ targets the same
    // pending record.
    NumeroRecord prima_, seconda;
    {
        // With the key row refused, every save in this block reaches the back office only.
        WriteRefusal rifiuto(conn(), QStringLiteral("attivita"), QStringLiteral("INSERT"));
        EXPECT_EQ(salvaAttivitaPanel(attivita("12", "0"), FunzioneGestionale::Var, prima_).esito.stato,
                  EsitoSalvataggio::Stato::SoloGestionale)
            << boxes.texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(salvaAttivitaPanel(attivita("0", "50"), FunzioneGestionale::Var, seconda).esito.stato,
                  EsitoSalvataggio::Stato::SoloGestionale);
        // The two pending records add 12 hours and 50 of flat amount.
        EXPECT_EQ(totali(), attese(12, 50));
        // Booked again with other figures, refused again: counted once, as booked now.
        EXPECT_EQ(salvaAttivitaPanel(attivita("0", "300"), FunzioneGestionale::Var, prima_).esito.stato,
                  EsitoSalvataggio::Stato::SoloGestionale);
        // The resave replaces its entry rather than adding one: two keys, in the order first
        // booked.
        EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Attivita),
                  (QStringList{QStringLiteral("2401/") + QString::number(prima_.numero()),
                               QStringLiteral("2401/") + QString::number(seconda.numero())}));
        EXPECT_EQ(totali(), attese(0, 350));
    }
    // The refusal ended with the block, and no record reached the database.
    EXPECT_EQ(nuoveNelDatabase(), 0);
    // Finishing with the same figures: the stored records replace the pending ones, so the totals
    // stay at 350 and are not doubled.
    ASSERT_TRUE(salvaAttivitaPanel(attivita("0", "300"), FunzioneGestionale::Var, prima_).esito.salvato());
    ASSERT_TRUE(salvaAttivitaPanel(attivita("0", "50"), FunzioneGestionale::Var, seconda).esito.salvato());
    EXPECT_TRUE(registrazioniSospese().vuoto());
    EXPECT_EQ(nuoveNelDatabase(), 2);
    EXPECT_EQ(totali(), attese(0, 350));
}

TEST_P(SalvaAttivitaTest, TextsTheDatabaseCannotHoldAreRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::function<void(CampiAttivita&)> guasta;
        QString messaggio;
    };
    // 100,000 characters exceed the column's 65,535. 40,000 fit the column but not the transfer
    // record's 30,766.
    const std::vector<Case> cases = {
        {"a title beyond its column", [](CampiAttivita& c) { c.titolo = QString(100000, QLatin1Char('t')); },
         QStringLiteral("Il campo Titolo Attività accetta al massimo 65535 caratteri.")},
        // Its column holds it; the transfer record's line does not.
        {"a title beyond the transfer record",
         [](CampiAttivita& c) { c.titolo = QString(40000, QLatin1Char('t')); },
         QStringLiteral("Il campo Titolo Attività accetta al massimo 30766 caratteri.")},
        {"a NUL in the title",
         [](CampiAttivita& c) { c.titolo = QStringLiteral("Prima") + QChar(0) + QStringLiteral("dopo"); },
         QStringLiteral("Il campo Titolo Attività contiene un carattere non ammesso.")},
        {"a NUL in the long description", [](CampiAttivita& c) { c.note += QChar(0); },
         QStringLiteral("Il campo Descrizione Attività contiene un carattere non ammesso.")},
    };
    // Each case starts from the suite's state, with nothing sent.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        reset();
        CampiAttivita c = campi();
        k.guasta(c);
        NumeroRecord numero;
        const EsitoAttivita e = salvaAttivitaPanel(c, FunzioneGestionale::Var, numero);
        // A refusal of the text comes before numbering and booking. The number stays unassigned,
        // neither ULT nor VAR runs, and one ATTENZIONE box names the field.
        EXPECT_EQ(e.esito.stato, EsitoSalvataggio::Stato::Rifiutato);
        EXPECT_EQ(boxes.texts(), QStringList{k.messaggio});
        EXPECT_EQ(boxes.last().title, QStringLiteral("ATTENZIONE"));
        EXPECT_FALSE(numero.assegnato());
        EXPECT_EQ(runsOf(QStringLiteral("ULT")) + runsOf(QStringLiteral("VAR")), 0);
        EXPECT_EQ(nuoveNelDatabase(), 0);
    }

    // A long description of 100,000 characters fits its column and is stored whole.
    reset();
    CampiAttivita c = campi();
    // The long description is not bound by the transfer limit that applies to the title.
    c.note = QString(100000, QLatin1Char('n'));
    NumeroRecord numero;
    const EsitoAttivita e = salvaAttivitaPanel(c, FunzioneGestionale::Var, numero);
    ASSERT_TRUE(e.esito.salvato()) << boxes.texts().join(" / ").toStdString();
    // rigaAttesa() includes the full description, so any truncation would fail the comparison.
    EXPECT_EQ(riga(e.attivita), rigaAttesa(c));
}

TEST_P(SalvaAttivitaTest, AnEmptyAssignmentDateIsStoredAsNullAndATypedOneAsItsDate) {
    // Runs from the SetUp state without reset(), so this is the only save of a new record here.
    CampiAttivita c = campi();
    NumeroRecord numero;
    EsitoAttivita e = salvaAttivitaPanel(c, FunzioneGestionale::Var, numero);
    ASSERT_TRUE(e.esito.salvato());
    // One query, reused after each save to read the same record's date.
    const QString sql =
        QStringLiteral("SELECT IFNULL(dataAssegnata,'NULL') FROM attivita WHERE idProgetto=2401 "
                       "AND idAttivita=") +
        e.attivita;
    RecordSet rs = conn().query(sql);
    rs.moveFirst();
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("NULL"));

    // Changed on the stored record: typed, then emptied again.
    c.idAttivita = e.attivita;
    // DDMMYY again: "201226" is read back as 2026-12-20.
    c.dataAssegnata = QStringLiteral("201226");
    ASSERT_TRUE(salvaAttivitaPanel(c, FunzioneGestionale::Var, numero).esito.salvato());
    rs = conn().query(sql);
    rs.moveFirst();
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("2026-12-20"));
    // An emptied date must write NULL, not leave the earlier 2026-12-20 in place.
    c.dataAssegnata.clear();
    ASSERT_TRUE(salvaAttivitaPanel(c, FunzioneGestionale::Var, numero).esito.salvato());
    rs = conn().query(sql);
    rs.moveFirst();
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("NULL"));
}

TEST_P(SalvaAttivitaTest, ANumberTheDatabaseAlreadyHoldsIsRefusedBeforeAnythingIsBooked) {
    // Activities 2 and 3 of project 2401 are in the database.
    for (const QString& risposta :
         {QStringLiteral("Numero Attivita 3"), QStringLiteral("Numero Attivita  2 ")}) {
        SCOPED_TRACE(risposta.toStdString());
        reset();
        // Takes the last word after trimming. For example, "Numero Attivita  2 " becomes "Numero
        // Attivita  2" and then "2".
        const QString n = risposta.trimmed().section(QLatin1Char(' '), -1);
        // The existing row, kept to prove that the refused save does not overwrite it.
        const QString prima = riga(n);
        ASSERT_FALSE(prima.isEmpty());
        // Only the next back-office run, the numbering, answers with the scripted line.
        sim.scriptReply({risposta});
        NumeroRecord numero;
        const EsitoAttivita e = salvaAttivitaPanel(campi(), FunzioneGestionale::Var, numero);
        // Stopped before booking, so the state is Fallito and not SoloGestionale.
        EXPECT_EQ(e.esito.stato, EsitoSalvataggio::Stato::Fallito);
        EXPECT_EQ(boxes.texts(),
                  (QStringList{QStringLiteral("Il numero ") + n +
                                   QStringLiteral(" dato dal gestionale è già di un'attività del database: "
                                                  "l'attività non è stata registrata."),
                               kNonAggiornata}));
        EXPECT_EQ(boxes.last().title, QStringLiteral("ERRORE"));
        // Nothing booked or written, and the number is not kept.
        EXPECT_EQ(runsOf(QStringLiteral("VAR")), 0);
        EXPECT_FALSE(numero.assegnato());
        EXPECT_EQ(riga(n), prima);
        EXPECT_EQ(nuoveNelDatabase(), 0);

        // The next save asks for a number of its own.
        boxes.shown.clear();
        // No number was kept, so this save asks ULT again. The restored counter of 3 yields 4.
        const EsitoAttivita again = salvaAttivitaPanel(campi(), FunzioneGestionale::Var, numero);
        ASSERT_TRUE(again.esito.salvato()) << boxes.texts().join(" / ").toStdString();
        EXPECT_EQ(again.attivita, QStringLiteral("4"));
        EXPECT_EQ(riga(n), prima);
        // Only the second save created a back-office record.
        EXPECT_EQ(nuoveNelGestionale(), 1);
    }
}

// The suffixes Consulenza and HotLine name each instance in the test output.
INSTANTIATE_TEST_SUITE_P(Generi, SalvaAttivitaTest,
                         ::testing::Values(GenereAttivita::Consulenza, GenereAttivita::HotLine),
                         [](const auto& info) {
                             return info.param == GenereAttivita::HotLine ? std::string("HotLine")
                                                                          : std::string("Consulenza");
                         });

} // namespace
