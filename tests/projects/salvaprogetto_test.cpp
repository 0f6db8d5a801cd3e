// The project save without its window, under every fault of the back office
// (the simulator over TCP) and of the private database: after each, the
// database holds the whole project or none of it, the user has been told,
// and a retry with the same kept number leaves exactly one project in each
// store.
#include "common/letture.h"
#include "projects/salvaprogetto.h"
#include "projectsfixture.h"
#include "support/dbfaults.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace {

using progetti::CampiProgetto;
using progetti::salvaProgetto;

// While it lives, the database refuses an UPDATE of progetti that changes the
// column, so one write of the save fails while the others go through.
class ColumnRefusal {
  public:
    // Installs a trigger named rifiuta_colonna that raises SQLSTATE 45000 when an UPDATE of
    // progetti changes the given column. The null-safe <=> means a change to or from Null also
    // counts. Because the trigger name is fixed, only one ColumnRefusal can live at a time: a
    // second CREATE TRIGGER with the same name would fail.
    explicit ColumnRefusal(OdbcConnection& conn, const QString& column) : m_conn(conn) {
        m_conn.execute(QStringLiteral("CREATE TRIGGER rifiuta_colonna BEFORE UPDATE ON progetti FOR EACH ROW "
                                      "IF NOT (NEW.%1 <=> OLD.%1) THEN SIGNAL SQLSTATE '45000' "
                                      "SET MESSAGE_TEXT = 'scrittura rifiutata'; END IF")
                           .arg(column));
    }
    // Drops the trigger so later writes pass again. IF EXISTS lets the drop succeed when the
    // trigger is already gone. A failure here is caught, because a destructor must not throw, and
    // is reported as a test failure instead.
    ~ColumnRefusal() {
        try {
            m_conn.execute(QStringLiteral("DROP TRIGGER IF EXISTS rifiuta_colonna"));
        } catch (...) {
            ADD_FAILURE() << "trigger left behind";
        }
    }
    // Copying is barred: the first copy to be destroyed would drop the trigger while the other
    // copy still expects the refusal in force.
    ColumnRefusal(const ColumnRefusal&) = delete;
    ColumnRefusal& operator=(const ColumnRefusal&) = delete;

  private:
    // Held by reference, so the connection must outlive the refusal.
    OdbcConnection& m_conn;
};

// Adds the saves' inputs, scripted back-office answers and readers of both stores to the projects
// fixture.
class SalvaProgettoTest : public ProjectsTest {
  protected:
    // A valid new project of type P for company 123, with no confirmation.
    static CampiProgetto nuovo() {
        CampiProgetto c;
        c.tipologia = QStringLiteral("P");
        c.gestore = QStringLiteral("MR");
        c.commerciale = QStringLiteral("FE");
        c.ditta = QStringLiteral("123");
        c.stato = QStringLiteral("A");
        c.descrizione = QStringLiteral("Nuovo portale clienti");
        c.note = QStringLiteral("Prima fase");
        c.referente = QStringLiteral("Ing. Bruno Sala");
        c.priorita = QStringLiteral("2");
        c.budget = QStringLiteral("12000");
        c.dataRichiesta = QStringLiteral("150326");
        c.dataConsegna = QStringLiteral("300626");
        c.dataStato = QStringLiteral("150326");
        return c;
    }
    // The same, linked to confirmation A-24-123-1 (worth 15000) with its
    // summary.
    static CampiProgetto conConferma() {
        // Links the project to a confirmation. After a successful retry the big test expects
        // valoreConferma 15000 and valoreConfermaODL 10000 in the stored row.
        CampiProgetto c = nuovo();
        c.conferma = QStringLiteral("A-24-123-1");
        c.totaleRiepilogo = QStringLiteral("15000");
        c.righe = {{"PROGRAMMAZIONE", "10000", "100"}, {"CONSULENZE", "5000", "50"}, {"TOTALI", "15000", ""}};
        return c;
    }

    // A scripted answer for one function of the project program.
    static bosim::ScriptedReply risposta(const char* funzione, QStringList lines,
                                         bosim::ScriptedReply::End end, bool runHandler) {
        // The simulator answers the named function of TRB371.int with these lines, then ends the
        // reply as end says: Normal, Drop or Stall. runHandler says whether the simulator also
        // carries out the function. In the cases below, only a VAR answer run with runHandler true
        // leaves a booking behind.
        bosim::ScriptedReply r;
        r.lines = std::move(lines);
        r.end = end;
        r.runHandler = runHandler;
        r.program = QStringLiteral("TRB371.int");
        r.function = QString::fromLatin1(funzione);
        return r;
    }

    // The projects the back office holds.
    QStringList progettiGestionale() const {
        // Keys of the "progetti" object in the simulator's state, one per booked project.
        // QJsonObject::keys returns them sorted, so two calls can be compared directly.
        return sim.state().value(QStringLiteral("progetti")).toObject().keys();
    }
    // Sorted by idProgetto so two snapshots compare as equal lists.
    QStringList progettiDatabase() const {
        QStringList out;
        RecordSet rs = conn().query(QStringLiteral("SELECT idProgetto FROM progetti ORDER BY idProgetto"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.field(0).toString();
        return out;
    }
    // Reads the seven fields a save writes, as text. The big test expects a Null column to come
    // back as the text "NULL".
    QStringList salvato(const QString& numero) const {
        return row(QStringLiteral("SELECT descrizione, note, referente, priorita, budget, valoreConferma, "
                                  "valoreConfermaODL FROM progetti WHERE idProgetto=") +
                   numero);
    }
};

// Each case arms one fault, runs one save, and checks its state, the boxes shown, both stores and
// the kept number. It then retries in the same NumeroRecord with the fault gone and checks that
// exactly one whole project results. Finally it removes that project from both stores so the next
// case starts from the same rows.
TEST_F(SalvaProgettoTest, EveryFaultLeavesAllOrNothingAMessageAndOneRecordAfterTheRetry) {
    using End = bosim::ScriptedReply::End;
    // One fault scenario, with what the first attempt must show and leave behind.
    struct Case {
        const char* name;
        std::function<CampiProgetto()> campi;
        // Arms the fault; its result lives until the attempt is over.
        std::function<std::shared_ptr<void>()> fault;
        QStringList messages; // "" matches any text (a system's own error text)
        EsitoSalvataggio::Stato stato;
        bool numeroTenuto; // the back office gave a number the retry must use
        bool prenotato;    // the back office holds the booking after the fault
    };
    // Wraps a one-shot action on the simulator, such as a scripted reply the next call consumes.
    // There is nothing to undo, so it returns null.
    const auto none = [](auto f) {
        return [f]() -> std::shared_ptr<void> {
            f();
            return nullptr;
        };
    };
    // The database refuses this operation on this table for as long as the returned object lives.
    const auto refuse = [](const char* table, const char* operation) {
        return [table, operation]() -> std::shared_ptr<void> {
            return std::make_shared<WriteRefusal>(conn(), QString::fromLatin1(table),
                                                  QString::fromLatin1(operation));
        };
    };
    const auto refuseColumn = [](const char* column) {
        return [column]() -> std::shared_ptr<void> {
            return std::make_shared<ColumnRefusal>(conn(), QString::fromLatin1(column));
        };
    };
    // The database refused a write after the booking ("già inviato" line checked below).
    const QString inviato = QStringLiteral("1644 - ");
    const QString socket = QStringLiteral("Errore Connessione SOCKET");
    const QString nonAggiornato = QStringLiteral("PROGETTO NON AGGIORNATO");
    const QString bloccato =
        QStringLiteral("Il database è occupato da un'altra operazione. Riprovare tra qualche istante.");
    using S = EsitoSalvataggio::Stato;
    // Back-office faults lead to Fallito. Database faults after the booking lead to SoloGestionale
    // with the number kept. Invalid fields lead to Rifiutato before any call.
    const std::vector<Case> cases{
        {"server down",
         nuovo,
         none([this] { takeServerDown(); }),
         {socket, nonAggiornato},
         S::Fallito,
         false,
         false},
        {"drop after numbering",
         nuovo,
         none([this] {
             // The numbering runs and gives a number, so it is kept. The simulator then refuses
             // further connections, so the booking never arrives. The retry undoes this with
             // setRefuseConnections(false).
             bosim::ScriptedReply r = risposta("ULT", {}, End::Normal, true);
             r.refuseAfter = true;
             sim.scriptReply(r);
         }),
         {socket, nonAggiornato},
         S::Fallito,
         true,
         false},
        {"drop mid-reply",
         nuovo,
         none([this] { sim.scriptReply(risposta("VAR", {}, End::Drop, false)); }),
         {"Errore Cobol", nonAggiornato},
         S::Fallito,
         true,
         false},
        {"stall",
         nuovo,
         none([this] { sim.scriptReply(risposta("VAR", {}, End::Stall, false)); }),
         {"Errore Cobol", nonAggiornato},
         S::Fallito,
         true,
         false},
        {"stored, answered late",
         nuovo,
         none([this] { sim.scriptReply(risposta("VAR", {}, End::Stall, true)); }),
         {"Errore Cobol", nonAggiornato},
         S::Fallito,
         true,
         true},
        {"stored, then dropped",
         nuovo,
         none([this] { sim.scriptReply(risposta("VAR", {}, End::Drop, true)); }),
         {"Errore Cobol", nonAggiornato},
         S::Fallito,
         true,
         true},
        {"extra line after the answer",
         nuovo,
         none([this] { sim.scriptReply(risposta("VAR", {"@ALTRO"}, End::Normal, true)); }),
         {"Errore Cobol @ALTRO", nonAggiornato},
         S::Fallito,
         true,
         true},
        {"upload refused",
         nuovo,
         none([this] { sim.failNextUpload(); }),
         {"Trasferimento in Errore", nonAggiornato},
         S::Fallito,
         true,
         false},
        {"error answer",
         nuovo,
         none([this] { sim.scriptReply(risposta("VAR", {"ERRORE X"}, End::Normal, false)); }),
         {"Errore Cobol ERRORE X", nonAggiornato},
         S::Fallito,
         true,
         false},
        {"unreadable number",
         nuovo,
         none([this] { sim.scriptReply(risposta("ULT", {"Numero Progetto 2403X"}, End::Normal, false)); }),
         {"ERRORE COBOL Numero Progetto 2403X"},
         S::Fallito,
         false,
         false},
        {"negative number",
         nuovo,
         none([this] { sim.scriptReply(risposta("ULT", {"Numero Progetto -5"}, End::Normal, false)); }),
         {"ERRORE COBOL Numero Progetto -5"},
         S::Fallito,
         false,
         false},
        {"number 0",
         nuovo,
         none([this] { sim.scriptReply(risposta("ULT", {"Numero Progetto 0"}, End::Normal, false)); }),
         {"ERRORE COBOL", "PROGETTO NON AGGIORNATO"},
         S::Fallito,
         false,
         false},
        {"numbering error",
         nuovo,
         none([this] { sim.scriptReply(risposta("ULT", {"ERRORE ARCHIVIO"}, End::Normal, false)); }),
         {"ERRORE COBOL ERRORE ARCHIVIO"},
         S::Fallito,
         false,
         false},
        {"key row refused", nuovo, refuse("progetti", "INSERT"), {inviato}, S::SoloGestionale, true, true},
        {"row refused", nuovo, refuse("progetti", "UPDATE"), {inviato}, S::SoloGestionale, true, true},
        {"notes refused", nuovo, refuseColumn("note"), {inviato}, S::SoloGestionale, true, true},
        {"description refused", nuovo, refuseColumn("descrizione"), {inviato}, S::SoloGestionale, true, true},
        {"confirmation values refused",
         conConferma,
         refuseColumn("valoreConferma"),
         {inviato},
         S::SoloGestionale,
         true,
         true},
        {"table held",
         nuovo,
         [this]() -> std::shared_ptr<void> {
             // Another connection holds the whole progetti table. The expected outcome is that
             // nothing is numbered or booked and the user sees the busy text plus "nothing saved".
             return std::make_shared<TableHeld>(conn(), databaseName(), QStringLiteral("progetti"), 1);
         },
         {bloccato + QStringLiteral("\r\nNessun dato è stato salvato.")},
         S::Fallito,
         false,
         false},
        // Rows held, not the table: the booking goes through, and the key
        // row's insert ends with the lock wait instead of waiting on.
        {"rows held",
         nuovo,
         [this]() -> std::shared_ptr<void> {
             // Only rows are held, so the booking succeeds. The %1 in the expected text is
             // replaced with the kept number at the check below.
             return std::make_shared<RowsHeld>(conn(), databaseName(), QStringLiteral("progetti"), 1);
         },
         {bloccato +
          QStringLiteral(
              "\r\nIl progetto %1 è stato inviato al gestionale ma non è stato salvato. Per "
              "completarlo, ripetere il salvataggio (anche dopo aver chiuso la finestra: digitare %1 "
              "in \"N° Korven\" di un nuovo progetto e salvare).")},
         S::SoloGestionale,
         true,
         true},
        {"priority too long",
         [] {
             CampiProgetto c = nuovo();
             // 21 characters, one more than the 20 the message allows.
             c.priorita = QString(21, QLatin1Char('1'));
             return c;
         },
         none([] {}),
         {"Il campo Priorità accetta al massimo 20 caratteri."},
         S::Rifiutato,
         false,
         false},
        {"description of 100,000 characters",
         [] {
             CampiProgetto c = nuovo();
             // Far beyond the 512 characters the message states; the save must refuse it and not
             // cut it.
             c.descrizione = QString(100000, QLatin1Char('d'));
             return c;
         },
         none([] {}),
         {"Il campo Descrizione accetta al massimo 512 caratteri."},
         S::Rifiutato,
         false,
         false},
        {"NUL in the contact",
         [] {
             CampiProgetto c = nuovo();
             // An embedded NUL character in the middle of the text.
             c.referente = QStringLiteral("Ing.") + QChar(0) + QStringLiteral("Sala");
             return c;
         },
         none([] {}),
         {"Il campo Referente contiene un carattere non ammesso."},
         S::Rifiutato,
         false,
         false},
    };

    // Taken once. Each case deletes its own new row, so after every attempt the database must
    // equal this snapshot again.
    const QStringList databasePrima = progettiDatabase();
    // Kept so a stopped simulator restarts on the port the channel was pointed at in SetUp.
    const quint16 port = sim.port();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList gestionalePrima = progettiGestionale();
        boxes.shown.clear();
        sim.clearJournal();
        // Lives across the attempt and its retry, as a window would keep it, so a number assigned
        // in the attempt is reused by the retry.
        NumeroRecord kept;
        EsitoSalvataggio esito;
        {
            // The inner block ends the fault's lifetime, for example dropping a trigger or
            // releasing a lock, before the checks and the retry run.
            const std::shared_ptr<void> fault = c.fault();
            esito = salvaProgetto(c.campi(), kept);
        }
        EXPECT_EQ(esito.stato, c.stato);
        // Told, in these words.
        ASSERT_EQ(boxes.shown.size(), c.messages.size()) << boxes.texts().join('\n').toStdString();
        for (qsizetype i = 0; i < c.messages.size(); ++i) {
            // Only a template with %1 is filled, with the kept number; for example the "rows held"
            // text becomes "...digitare 2406 in..." if 2406 was kept.
            const QString atteso = c.messages.at(i).contains(QLatin1String("%1"))
                                       ? c.messages.at(i).arg(kept.numero())
                                       : c.messages.at(i);
            const QString& visto = boxes.shown.at(i).text;
            // The database-refusal message carries the server's own text in the middle, so only
            // its start and end are fixed.
            if (atteso == inviato)
                EXPECT_TRUE(
                    visto.startsWith(inviato) &&
                    visto.endsWith(QStringLiteral("\r\nIl progetto %1 è stato inviato al gestionale ma "
                                                  "non è stato salvato. Per completarlo, ripetere il "
                                                  "salvataggio (anche dopo aver chiuso la finestra: digitare "
                                                  "%1 in \"N° Korven\" di un nuovo progetto e salvare).")
                                       .arg(kept.numero())))
                    << visto.toStdString();
            else if (atteso.endsWith(QLatin1String(" - ")))
                EXPECT_TRUE(visto.startsWith(atteso)) << visto.toStdString();
            else
                EXPECT_EQ(visto, atteso);
        }
        // Every failing outcome must also carry its text back to the caller, not only show it.
        EXPECT_FALSE(esito.messaggio.isEmpty());
        // None of the project in the database.
        EXPECT_EQ(progettiDatabase(), databasePrima);
        // The back office holds the booking only when it took it.
        const QStringList gestionaleDopo = progettiGestionale();
        // A booking taken before the fault adds exactly one key; otherwise the back office is
        // unchanged.
        EXPECT_EQ(gestionaleDopo.size(), gestionalePrima.size() + (c.prenotato ? 1 : 0));
        EXPECT_EQ(kept.assegnato(), c.numeroTenuto);
        // Validation happens before any back-office call, so the journal must hold neither a
        // numbering (ULT) nor a booking (VAR).
        if (c.stato == S::Rifiutato) {
            // Nothing sent at all: no number asked, no booking.
            EXPECT_TRUE(runs().filter(QRegularExpression("ULT|VAR")).isEmpty())
                << runs().join('\n').toStdString();
        }
        // Saved before the retry, which must reuse exactly this number.
        const qint64 numeroTenuto = kept.numero();

        // The retry in the same window, the fault gone.
        if (!sim.isRunning()) {
            ASSERT_TRUE(sim.start(port));
        }
        sim.setRefuseConnections(false);
        boxes.shown.clear();
        sim.clearJournal();
        // A refused value is mended first.
        const CampiProgetto campi = c.stato == S::Rifiutato ? nuovo() : c.campi();
        const EsitoSalvataggio ripreso = salvaProgetto(campi, kept);
        ASSERT_TRUE(ripreso.salvato()) << boxes.texts().join('\n').toStdString();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
        // A kept number is reused, and no new numbering is asked. contains compares whole journal
        // entries, so this checks for the exact ULT run line.
        if (c.numeroTenuto) {
            EXPECT_EQ(ripreso.numero, QString::number(numeroTenuto));
            EXPECT_FALSE(runs().contains(QStringLiteral("TRB371.int ULT,")));
        }
        // Exactly one new project in each store, the same one, whole.
        QStringList databaseAtteso = databasePrima;
        // Exactly one new row, with the retry's number.
        databaseAtteso << ripreso.numero;
        EXPECT_EQ(progettiDatabase(), databaseAtteso);
        QStringList gestionaleAtteso = gestionalePrima;
        // When the fault left the booking in place, the retry books the same number again, so it
        // is added only if missing. Both lists are then sorted because the appended key may be out
        // of order.
        if (!gestionaleAtteso.contains(ripreso.numero))
            gestionaleAtteso << ripreso.numero;
        gestionaleAtteso.sort();
        QStringList gestionale = progettiGestionale();
        gestionale.sort();
        EXPECT_EQ(gestionale, gestionaleAtteso);
        // Only a linked project stores confirmation values. The budget 12000 comes back with two
        // decimals.
        const bool linked = !campi.conferma.isEmpty();
        EXPECT_EQ(salvato(ripreso.numero),
                  (QStringList{"Nuovo portale clienti", "Prima fase", "Ing. Bruno Sala", "2", "12000.00",
                               linked ? "15000" : "NULL", linked ? "10000" : "NULL"}));

        // Clean slate for the next case: the new project leaves both stores.
        conn().execute(QStringLiteral("DELETE FROM progetti WHERE idProgetto=") + ripreso.numero);
        sim.updateState([&](QJsonObject& s) {
            QJsonObject p = s.value(QStringLiteral("progetti")).toObject();
            for (const QString& k : p.keys()) {
                if (!gestionalePrima.contains(k))
                    p.remove(k);
            }
            s.insert(QStringLiteral("progetti"), p);
        });
    }
}

// Saving over stored project 2404 under each column refusal leaves its row byte for byte as
// before. A final unrefused save then writes it, without asking for a number.
TEST_F(SalvaProgettoTest, AStoredProjectIsRewrittenWholeOrNotAtAll) {
    // The whole row joined with '|', so any changed column shows as a difference.
    const QString prima = row(QStringLiteral("SELECT * FROM progetti WHERE idProgetto=2404")).join('|');
    CampiProgetto c = nuovo();
    c.numero = QStringLiteral("2404");
    c.tipologia = QStringLiteral("S");
    c.ditta = QStringLiteral("600");
    c.referente.clear();
    c.descrizione = QStringLiteral("Modificata");
    NumeroRecord kept;
    // Each ColumnRefusal is destroyed at the end of its iteration, before the next one creates a
    // trigger of the same name.
    for (const char* column : {"budget", "note", "descrizione"}) {
        SCOPED_TRACE(column);
        boxes.shown.clear();
        ColumnRefusal refusal(conn(), QString::fromLatin1(column));
        const EsitoSalvataggio esito = salvaProgetto(c, kept);
        EXPECT_EQ(esito.stato, EsitoSalvataggio::Stato::SoloGestionale);
        EXPECT_EQ(esito.numero, QStringLiteral("2404"));
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral(
            "Il progetto 2404 è stato inviato al gestionale ma non è stato salvato. Per "
            "completarlo, ripetere il salvataggio (anche dopo aver chiuso la finestra: digitare "
            "2404 in \"N° Korven\" di un nuovo progetto e salvare).")));
        EXPECT_EQ(row(QStringLiteral("SELECT * FROM progetti WHERE idProgetto=2404")).join('|'), prima);
    }
    // The number comes from c.numero, so nothing is ever recorded as assigned.
    EXPECT_FALSE(kept.assegnato()); // a stored project's number is its own
    boxes.shown.clear();
    // The refusals lifted, the same fields save. The note keeps nuovo()'s "Prima fase".
    EXPECT_TRUE(salvaProgetto(c, kept).salvato()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(row(QStringLiteral("SELECT descrizione, note FROM progetti WHERE idProgetto=2404")),
              (QStringList{"Modificata", "Prima fase"}));
    // The journal is never cleared in this test, so this covers every attempt: a stored project
    // never asks for a number.
    EXPECT_FALSE(runs().contains(QStringLiteral("TRB371.int ULT,")));
}

// A number the back office gives that already names a stored project is
// refused before anything is booked, and not kept: the retry asks again.
TEST_F(SalvaProgettoTest, ANumberTheDatabaseAlreadyHoldsIsRefusedBeforeTheBooking) {
    // 2403 is a project already in the database; the test counts on its row being there and
    // unchanged throughout.
    const QString prima = row(QStringLiteral("SELECT * FROM progetti WHERE idProgetto=2403")).join('|');
    // The padded form must be read as the same number 2403 and refused the same way.
    for (const char* numero : {"Numero Progetto 2403", "Numero Progetto   2403  "}) {
        SCOPED_TRACE(numero);
        const QStringList gestionalePrima = progettiGestionale();
        boxes.shown.clear();
        sim.clearJournal();
        // Only the next numbering gets this answer; the retry's numbering gets the simulator's own
        // answer, which must differ from 2403.
        sim.scriptReply(
            risposta("ULT", {QString::fromLatin1(numero)}, bosim::ScriptedReply::End::Normal, false));
        NumeroRecord kept;
        const EsitoSalvataggio esito = salvaProgetto(nuovo(), kept);
        EXPECT_EQ(esito.stato, EsitoSalvataggio::Stato::Fallito);
        EXPECT_EQ(boxes.texts(), QStringList{"Il gestionale ha dato il numero 2403, già usato da un progetto "
                                             "nel database: il progetto non è stato salvato."});
        EXPECT_FALSE(kept.assegnato());
        // The number was asked for, but no booking (VAR) followed the refusal.
        EXPECT_TRUE(runs().contains(QStringLiteral("TRB371.int ULT,")));
        EXPECT_TRUE(runs().filter(QRegularExpression("VAR")).isEmpty()) << runs().join('\n').toStdString();
        EXPECT_EQ(progettiGestionale(), gestionalePrima);
        EXPECT_EQ(row(QStringLiteral("SELECT * FROM progetti WHERE idProgetto=2403")).join('|'), prima);

        // The retry asks for a number again and books a new project.
        boxes.shown.clear();
        // The same NumeroRecord is reused; since nothing was assigned, the retry asks for a number
        // again.
        const EsitoSalvataggio ripreso = salvaProgetto(nuovo(), kept);
        ASSERT_TRUE(ripreso.salvato()) << boxes.texts().join('\n').toStdString();
        EXPECT_NE(ripreso.numero, QStringLiteral("2403"));
        EXPECT_EQ(row(QStringLiteral("SELECT * FROM progetti WHERE idProgetto=2403")).join('|'), prima);
        // Removes only the database row of the retry's project.
        conn().execute(QStringLiteral("DELETE FROM progetti WHERE idProgetto=") + ripreso.numero);
    }
}

// The summary's figures are read before anything is booked: one that cannot
// be stored stops the save with nothing numbered or sent.
TEST_F(SalvaProgettoTest, ASummaryFigureThatCannotBeStoredStopsTheSaveBeforeTheBooking) {
    // A price that is not a number must stop the save at the reading of the summary.
    CampiProgetto c = conConferma();
    c.righe[1].prezzo = QStringLiteral("cinquemila");
    const QStringList gestionalePrima = progettiGestionale();
    const QString progettiPrima = value(QStringLiteral("SELECT COUNT(*) FROM progetti"));
    boxes.shown.clear();
    sim.clearJournal();
    NumeroRecord kept;
    const EsitoSalvataggio esito = salvaProgetto(c, kept);
    EXPECT_FALSE(esito.salvato());
    ASSERT_EQ(boxes.shown.size(), 1);
    // The box text starts with the error number and " - ".
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("13 - "))) << boxes.last().text.toStdString();
    EXPECT_TRUE(runs().filter(QRegularExpression("ULT|VAR")).isEmpty()) << runs().join('\n').toStdString();
    EXPECT_EQ(progettiGestionale(), gestionalePrima);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM progetti")), progettiPrima);
    EXPECT_FALSE(kept.assegnato());
}

// Failures of the VALR210 read of the confirmation's value stop the save before any numbering or
// booking, with nothing written and nothing kept.
TEST_F(SalvaProgettoTest, AConfirmationValueNotReadStopsTheSaveBeforeAnythingIsNumbered) {
    using End = bosim::ScriptedReply::End;
    struct Case {
        const char* name;
        std::function<void()> fault;
        QStringList messages; // each box's text starts with its entry
    };
    const QString nonAggiornato = QStringLiteral("PROGETTO NON AGGIORNATO");
    const QString illeggibile = QStringLiteral("Impossibile leggere il valore della conferma ");
    // Builds a one-line VALR210 answer of TRB371.int.
    const auto valore = [](const char* riga) {
        bosim::ScriptedReply r;
        r.lines = QStringList{QString::fromLatin1(riga)};
        r.program = QStringLiteral("TRB371.int");
        r.function = QStringLiteral("VALR210");
        return r;
    };
    const std::vector<Case> cases{
        {"run failed",
         [&] {
             // No lines and a dropped connection: the run itself fails.
             bosim::ScriptedReply r = valore("");
             r.lines.clear();
             r.end = End::Drop;
             sim.scriptReply(r);
         },
         {"Errore Cobol", nonAggiornato}},
        {"reply without a value",
         [&] { sim.scriptReply(valore("@VALORE CONFERMA mille")); },
         {illeggibile, nonAggiornato}},
        // The check before the save read it; the read of the value to store fails.
        {"second read",
         [&] {
             // Two replies queued in order: the first satisfies the check before the save, the
             // second fails the later read of the value to store.
             sim.scriptReply(valore("@VALORE CONFERMA 15000"));
             sim.scriptReply(valore("ERRORE CONFERMA 000000123"));
         },
         {illeggibile, nonAggiornato}},
        // Last: the simulator stays down.
        {"server down", [this] { takeServerDown(); }, {"Errore Connessione SOCKET", nonAggiornato}},
    };
    // The faults are one-shot calls, not scoped objects. That is why "server down", which is never
    // undone here, must stay last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList gestionalePrima = progettiGestionale();
        const QString progettiPrima = value(QStringLiteral("SELECT COUNT(*) FROM progetti"));
        sim.clearJournal();
        boxes.shown.clear();
        c.fault();
        NumeroRecord kept;
        const EsitoSalvataggio esito = salvaProgetto(conConferma(), kept);
        EXPECT_FALSE(esito.salvato());
        // Takes the texts and clears the recorded boxes in one step.
        const QStringList shown = takeMessages();
        ASSERT_EQ(shown.size(), c.messages.size()) << shown.join('\n').toStdString();
        for (qsizetype i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i].startsWith(c.messages[i])) << shown[i].toStdString();
        // A value that could not be read must not be reported as a difference between the totals.
        EXPECT_FALSE(shown.join('\n').contains(QStringLiteral("discosta")));
        EXPECT_TRUE(runs().filter(QRegularExpression("ULT|VAR")).isEmpty())
            << runs().join('\n').toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM progetti")), progettiPrima);
        EXPECT_FALSE(kept.assegnato());
        EXPECT_EQ(progettiGestionale(), gestionalePrima);
    }
}

} // namespace

namespace {

// A figure of the summary beyond 32 bits cannot be stored: the save stops
// before anything is numbered or sent, whichever row or column holds it.
TEST_F(SalvaProgettoTest, ASummaryFigureBeyond32BitsStopsTheSaveBeforeTheBooking) {
    // Which summary row to change, and whether its hours or its price.
    struct Case {
        const char* name;
        int riga;
        bool ore;
    };
    const Case cases[] = {
        {"a price", 1, false},
        {"the hours", 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CampiProgetto c = conConferma();
        (k.ore ? c.righe[k.riga].ore : c.righe[k.riga].prezzo) = QStringLiteral("3000000000");
        const QStringList gestionalePrima = progettiGestionale();
        const QString progettiPrima = value(QStringLiteral("SELECT COUNT(*) FROM progetti"));
        boxes.shown.clear();
        sim.clearJournal();
        NumeroRecord kept;
        const EsitoSalvataggio esito = salvaProgetto(c, kept);
        EXPECT_FALSE(esito.salvato());
        ASSERT_EQ(boxes.shown.size(), 1);
        // The box text starts with the error number and " - ".
        EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("6 - "))) << boxes.last().text.toStdString();
        EXPECT_TRUE(runs().filter(QRegularExpression("ULT|VAR")).isEmpty())
            << runs().join('\n').toStdString();
        EXPECT_EQ(progettiGestionale(), gestionalePrima);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM progetti")), progettiPrima);
        EXPECT_FALSE(kept.assegnato());
    }
}

// The summary's total against the value the back office states for the
// linked confirmation: equal to the cent. A value the back office did not
// give is no difference: its read's failure goes to the caller, which tells
// it, and no summary, not even an empty one, passes for a match.
TEST_F(SalvaProgettoTest, TheTotalMustMatchTheConfirmationExactly) {
    using progetti::controlloTotaliPreventivo;
    // The simulator will state 1000 as the value of confirmation A-24-123-1.
    sim.updateState([](QJsonObject& s) { s.insert("valoriR210", QJsonObject{{"A-24-123-1", "1000"}}); });
    const QString conferma = QStringLiteral("A-24-123-1");
    // "999,99" is one cent short and must not match; "1000" matches exactly.
    for (const QString& totale : {QStringLiteral("999,99"), QStringLiteral("1000")}) {
        SCOPED_TRACE(totale.toStdString());
        boxes.shown.clear();
        sim.clearJournal();
        EXPECT_EQ(controlloTotaliPreventivo(totale, conferma), totale == QLatin1String("1000"));
    }
    // The number of the failure that leaves the check; 0 when it answered.
    const auto fallimento = [&](const QString& totale) -> long {
        try {
            controlloTotaliPreventivo(totale, conferma);
        } catch (const VelmaroError& e) {
            return e.number();
        }
        return 0;
    };
    // The next run fails. The check has already shown "Errore Cobol", so the failure it throws
    // carries kErroreGiaSegnalato.
    sim.failNextRun();
    EXPECT_EQ(fallimento(QStringLiteral("1000")), kErroreGiaSegnalato);
    expectErrorBoxes({"Errore Cobol"});
    // With no back office, even an empty total does not return a mismatch; the unreachable-server
    // failure escapes to the caller.
    takeServerDown();
    EXPECT_EQ(fallimento(QString()), kErroreGestionaleIrraggiungibile);
}

} // namespace
