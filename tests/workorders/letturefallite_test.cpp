// Work orders when a read fails (the order table held by another connection,
// the back office out of reach or lost after a save's first command): what
// the user reads, and that nothing is stored on a value that was not read.

#include "common/errorbox.h"
#include "forms/windowentries.h"
#include "forms/windowlauncher.h"
#include "support/dbfaults.h"
#include "workorders/frmcercaofferte.h"
#include "workorders/frmpriorita.h"
#include "workorders/lumo03paneltest.h"

#include <memory>

namespace {

const QString kOccupato =
    QStringLiteral(": il database è occupato da un'altra operazione. Riprovare tra qualche istante.");
const QString kIrraggiungibile = QStringLiteral(": il gestionale non è raggiungibile.");

QString incompleto(const QString& cosa) {
    return QStringLiteral("Non è stato possibile leggere per intero ") + cosa +
           QStringLiteral(": nessun dato è stato salvato. Scegliere di nuovo l'ordine con la ricerca accanto "
                          "al suo numero, o digitarne di nuovo il numero, e ripetere il salvataggio.");
}

// The refusal of a command that stores nothing, named as the user knows it.
QString nonEseguito(const QString& cosa, const QString& comando) {
    return QStringLiteral("Non è stato possibile leggere per intero ") + cosa +
           QStringLiteral(": il comando \"") + comando +
           QStringLiteral(
               "\" non è stato eseguito. Scegliere di nuovo l'ordine con la ricerca accanto al suo "
               "numero, o digitarne di nuovo il numero, e ripetere il comando.");
}

// Fixture over Lumo03PanelTest. Its helpers turn a panel save into its status text, and turn each
// kind of fault into a value whose lifetime bounds the fault, so every case in the table below can
// be driven the same way.
class LettureFalliteTest : public Lumo03PanelTest {
  protected:
    // The status starts at kStatusNonImpostato, so a save that never sets it can be told apart
    // from one that reports COMPLETED or NOT_COMPLETED. The tests compare only the returned text.
    QString salva() {
        salvalumo03::StatoElaborazione status = kStatusNonImpostato;
        p->executeAggiornaLumo03(FunzioneGestionale::Var, status);
        return testoStatus(status);
    }
    // Returned as shared_ptr<void> so that it and gestionaleGiu fit the same Caso::guasto
    // signature. The table stays held only until the last copy of the pointer is released.
    std::shared_ptr<void> tieni(const QString& tabella) {
        return std::make_shared<TableHeld>(conn(), databaseName(), tabella, 1);
    }
    // Returns nullptr because the refusal is a setting on sim, not an object. Dropping the pointer
    // does not undo it, so the loop calls setRefuseConnections(false) itself after each case.
    std::shared_ptr<void> gestionaleGiu() {
        sim.setRefuseConnections(true);
        return nullptr;
    }
    // The work orders and the back office's bookings, as a save would change them.
    QString archivio() {
        // Packs the row count and each row's id, stato and destinazione ('-' when NULL) into one
        // string ordered by id. A single string comparison then catches an order that was added,
        // removed or changed.
        return value("SELECT CONCAT_WS('|', COUNT(*), GROUP_CONCAT(CONCAT(idLumo03, stato, "
                     "IFNULL(destinazione,'-')) ORDER BY idLumo03)) FROM lumo03");
    }
    // Counts journal runs whose text starts with "TRBPGM.int VAR,". The loop clears the journal
    // before each action, so the count covers only the bookings sent by that case.
    int prenotazioni() {
        int n = 0;
        for (const QString& r : runs())
            n += r.startsWith(QLatin1String("TRBPGM.int VAR,")) ? 1 : 0;
        return n;
    }
};

TEST_F(LettureFalliteTest, AFailedReadIsToldAndNothingIsStoredOnWhatWasNotRead) {
    // Taken once, before any case. Every case, including those whose save completes, must leave
    // lumo03 equal to this snapshot.
    const QString archivioIniziale = archivio();
    // Each case has a name and an action, which the loop always calls. prima, guasto and poi may
    // be left empty and are then skipped.
    struct Caso {
        const char* nome;
        std::function<void()> prima;                   // with nothing failing
        std::function<std::shared_ptr<void>()> guasto; // lives while `azione` runs
        std::function<void()> azione;                  // the window entry or command
        QStringList letti;                             // what the user reads, in order
        QStringList maiLetti;                          // what the user must not read
        std::function<void()> poi;                     // what the window shows and stores after
        int prenotate = 0;                             // bookings sent ("VAR")
    };
    const std::vector<Caso> casi = {
        {"order 10001 found with its table held: no proposal over it, no save",
         {},
         [this] { return tieni("lumo03"); },
         [this] {
             // trova runs while lumo03 is held, so the order is only partly read. The save after
             // it must refuse with the incompleto message instead of storing anything.
             trova("10001");
             salva();
         },
         {"Impossibile leggere l'ordine 10001" + kOccupato, incompleto("l'ordine 10001")},
         {"Dati proposti da LUMO03."},
         [this] {
             // The typed number stays in the field while the key is cleared, so the user can look
             // the order up again from the same field.
             EXPECT_EQ(p->txtIDManualeLumo03->text(), "10001");
             EXPECT_EQ(p->chiaveOrdine(), "");
             // Shown again whole, it saves.
             trova("10001");
             // With nothing failing, the key is the number with an "L" in front ("10001" gives
             // "L10001"), and the incomplete mark is cleared.
             EXPECT_EQ(p->chiaveOrdine(), "L10001");
             EXPECT_FALSE(p->caricamentoIncompleto().segnato());
         }},
        {"order 10001 found with its table held: its documents are refused as commands not run",
         {},
         [this] { return tieni("lumo03"); },
         [this] {
             trova("10001");
             // Both document buttons are pressed on the partly read order. Each gives its own
             // nonEseguito message, and launcher.opened stays empty because no window opens.
             p->imgPrerequisitiLumo03->click();
             p->imgEspandiNoteLumo03->click();
             EXPECT_TRUE(launcher.opened.isEmpty());
         },
         {"Impossibile leggere l'ordine 10001" + kOccupato,
          nonEseguito("l'ordine 10001", "Programmi interessati e Prerequisiti"),
          nonEseguito("l'ordine 10001", "Annotazioni Interne")},
         {},
         {}},
        {"a number unknown to the database, back office down: the number stays, no new order",
         [this] { scegliProgetto(2401); },
         [this] { return gestionaleGiu(); },
         [this] {
             // The panel has to ask the back office for 10009, and the back office refuses the
             // connection. The save is then refused and the number stays in the field.
             trova("10009");
             salva();
         },
         {"Impossibile leggere l'ordine 10009 dal gestionale" + kIrraggiungibile,
          incompleto("l'ordine 10009 dal gestionale")},
         {},
         [this] { EXPECT_EQ(p->txtIDManualeLumo03->text(), "10009"); }},
        {"closing 10002 without the billing date",
         [this] { trova("10002"); },
         [this] { return gestionaleGiu(); },
         [this] {
             // Closing needs the billing date for comparison. Because that date cannot be read,
             // the save returns NOT_COMPLETED with the read message, not the date-order message
             // listed among those never read.
             selectState(p->cmbAvanzamentoLumo03, "C");
             p->txtDataChiusuraLumo03->setText("151226");
             EXPECT_EQ(salva(), "NOT_COMPLETED");
         },
         {"Impossibile leggere la data di fatturazione" + kIrraggiungibile},
         {"Data Chiusura ODL precedente data di fatturazione."},
         {}},
        {"order 10001 shown with the back office down: its hours are not 0 or blank unsaid",
         {},
         [this] { return gestionaleGiu(); },
         [this] { trova("10001"); },
         {"Impossibile leggere le ore lavorate dell'ordine 10001" + kIrraggiungibile},
         {},
         [this] {
             // The order is shown with its key, but its hours field is left blank rather than
             // showing 0.
             EXPECT_EQ(p->chiaveOrdine(), "L10001");
             EXPECT_EQ(p->txtOreLavorate->text(), "");
         }},
        {"order 10001 shown with its hours table held: the list is empty with the message",
         {},
         [this] { return tieni("mandato_lumo03"); },
         [this] { trova("10001"); },
         {"Impossibile leggere le ore degli operatori dell'ordine 10001" + kOccupato},
         {},
         [this] {
             EXPECT_EQ(p->chiaveOrdine(), "L10001");
             // The operators' list is left empty, and its message is listed among those read.
             EXPECT_EQ(p->lstConsuntivoLumo03->topLevelItemCount(), 0);
         }},
        {"closing 10002 with its table held: today is not proposed as its stored date",
         [this] { trova("10002"); },
         [this] { return tieni("lumo03"); },
         [this] { selectState(p->cmbAvanzamentoLumo03, "C"); },
         {"Impossibile leggere le date dell'ordine 10002" + kOccupato},
         {},
         [this] { EXPECT_EQ(p->txtDataChiusuraLumo03->text(), ""); }},
        {"closing 10002 with its read cut off by no database error: told, today is not proposed",
         [this] { trova("10002"); },
         [] {
             // Cuts off statements matching this SQL without a database error. The expected text
             // shows such a failure as code -1, then " - ", then its description.
             return std::make_shared<StatementInterrupted>(conn(), QStringLiteral("SELECT * FROM lumo03"));
         },
         [this] { selectState(p->cmbAvanzamentoLumo03, "C"); },
         {"-1 - lettura interrotta"},
         {},
         [this] { EXPECT_EQ(p->txtDataChiusuraLumo03->text(), ""); }},
        {"order 10001 shown when the company's billing modes were not read: its mode stays",
         [this] {
             // The billing-mode list is filled without F and the modes are marked as not read.
             // trova must still show F, and the save must complete with one booking and without
             // the "obbligatoria" refusal.
             scegliProgetto(2401);
             p->cmbDestinazioniLumo03->clear();
             p->cmbDestinazioniLumo03->addItems({"S =Sviluppo", "G =Garanzia", "I =Investimenti"});
             p->setModalitaFatturazioneNonLette(true);
         },
         {},
         [this] {
             trova("10001");
             EXPECT_EQ(p->cmbDestinazioniLumo03->currentText(), "F =Fatturazione");
             EXPECT_EQ(salva(), "COMPLETED");
         },
         {},
         {"Modalità Fatturazione obbligatoria "},
         [this] { EXPECT_EQ(column("destinazione", 10001), "F"); },
         1},
        {"order 10001 saved, back office lost after the booking: totals and documentation told",
         [this] {
             trova("10001");
             // Gives the save some documentation to send, so its separate failure message can
             // appear.
             p->testoDocumentazioneODL = "Istruzioni";
         },
         [this] {
             // The next TRBPGM.int run goes through and later connections are refused. The booking
             // is therefore counted, while the totals and the documentation each report that they
             // were not sent.
             sim.refuseAfterNextRun("TRBPGM.int");
             return nullptr;
         },
         [this] { salva(); },
         {"Errore Connessione SOCKET", "FORFAIT LUMO03 NON AGGIORNATO",
          "L'ordine 10001 è stato salvato, ma i totali a forfait del progetto 2401 non sono stati inviati al "
          "gestionale. Salvare di nuovo l'ordine per inviarli.",
          "L'ordine 10001 è stato salvato, ma la documentazione non è stata inviata al gestionale: il "
          "gestionale non è raggiungibile. Salvare di nuovo l'ordine per inviarla."},
         {},
         {},
         1},
        {"offers: an order looked up with its table held is not \"inesistente\"",
         {},
         [this] { return tieni("lumo03"); },
         [] {
             // The window is built inside the action, so its lookup runs while lumo03 is held.
             frmCercaOfferte w;
             w.txtIdLumo03->setText("10004");
             w.imgCercaOffertaByID->click();
             EXPECT_EQ(w.txtIdLumo03->text(), "10004");
         },
         {"Impossibile leggere l'ordine 10004" + kOccupato},
         {"Ordine inesistente o con destinazione diversa da C ed F"},
         {}},
        {"planner: a queue that cannot be read is told once, however often it reloads",
         {},
         [this] { return tieni("lumo03"); },
         [] {
             frmPriorita w;
             w.IcmbProgrammatori->setCurrentIndex(0);
             // The queue is reloaded twice, but the message must appear only once in the list of
             // messages read.
             for (int volta = 0; volta < 2; ++volta)
                 emit w.IcmbProgrammatori->activated(0);
             EXPECT_EQ(w.lswElencoODL->topLevelItemCount(), 0);
         },
         {"Impossibile leggere gli ordini in coda del programmatore" + kOccupato},
         {},
         {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Clears any refusal left by the previous case before the new order is created, because
        // prima must run with nothing failing.
        sim.setRefuseConnections(false);
        p->executeNuovoLumo03();
        if (c.prima)
            c.prima();
        // Cleared after prima, so messages and bookings caused by prima are not counted against
        // the action.
        boxes.shown.clear();
        sim.clearJournal();
        {
            // The inner block keeps the fault alive only while the action runs. Leaving the block
            // releases a held table or an interruption before the messages are taken and poi runs.
            const std::shared_ptr<void> guasto = c.guasto ? c.guasto() : nullptr;
            c.azione();
        }
        // A refusal set by gestionaleGiu is not undone when its null pointer is dropped, so it is
        // undone here before poi reads or saves.
        sim.setRefuseConnections(false);
        const QStringList letti = takeMessages();
        // The messages must match exactly and in the same order, not just be present.
        EXPECT_EQ(letti, c.letti);
        for (const QString& mai : c.maiLetti)
            EXPECT_FALSE(letti.contains(mai)) << mai.toStdString();
        if (c.poi)
            c.poi();
        // A failed read stores nothing and books nothing.
        EXPECT_EQ(prenotazioni(), c.prenotate);
        EXPECT_EQ(archivio(), archivioIniziale);
    }
}

// An entry of the hours list changed in a time sheet that could not read the
// order (told there): the panel does not read the order again, nor wait on
// it, and keeps what it shows; its save is refused until the order is found
// again. A sheet that read it has the order shown again.
TEST_F(LettureFalliteTest, AnEntryWhoseSheetCouldNotReadTheOrderIsNotReadAgain) {
    scegliProgetto(2401);
    trova("10001");
    // The programmer-entry window answers "2002", the mandato whose hours are updated later in
    // this test.
    launcher.results[kEntryMandatoProgrammatore] = {true, "2002"};
    // Selects the first row and calls the double-click handler. The ASSERT inside the lambda
    // returns only from the lambda.
    const auto doppioClic = [this] {
        QTreeWidgetItem* riga = p->lstConsuntivoLumo03->topLevelItem(0);
        ASSERT_NE(riga, nullptr);
        riga->setSelected(true);
        p->lstConsuntivoLumo03_DblClick();
    };
    ASSERT_EQ(p->lstConsuntivoLumo03->topLevelItemCount(), 1);
    takeMessages();
    int letture = 0;
    {
        // With the second value true, the sheet is taken as having failed to read the order. The
        // second half of the test sets it to false.
        launcher.results[kEntryModificaMandatoLumo03] = {true, true};
        TableHeld tenuta(conn(), databaseName(), "lumo03", 1);
        // Records every statement on the connection inside the block. Counting those that read
        // FROM lumo03 shows that the panel did not read the order again.
        StatementRecorder istruzioni(conn());
        doppioClic();
        for (const StatementRecorder::Statement& st : istruzioni.statements())
            letture += st.sql.contains("FROM lumo03", Qt::CaseInsensitive) ? 1 : 0;
    }
    EXPECT_EQ(launcher.entries(), (QStringList{kEntryMandatoProgrammatore, kEntryModificaMandatoLumo03}));
    EXPECT_EQ(letture, 0);
    EXPECT_EQ(takeMessages(), QStringList{});
    EXPECT_EQ(p->chiaveOrdine(), "L10001");
    EXPECT_EQ(p->txtIDManualeLumo03->text(), "10001");
    // The key is still shown, yet the save is refused as incomplete until the order is found
    // again.
    EXPECT_EQ(salva(), "NOT_COMPLETED");
    EXPECT_EQ(takeMessages(), QStringList{incompleto("l'ordine 10001")});

    // Read by the sheet: shown again, and saved.
    launcher.results[kEntryModificaMandatoLumo03] = {true, false};
    // Changes the hours of mandato 2002, so a reload after the sheet closes shows up in the list.
    conn().execute("UPDATE mandato_lumo03 SET oreLavorate=4.25 WHERE mandato=2002");
    doppioClic();
    EXPECT_FALSE(p->caricamentoIncompleto().segnato());
    ASSERT_EQ(p->lstConsuntivoLumo03->topLevelItemCount(), 1);
    // The row shows the total read again after the update, written with a decimal comma.
    EXPECT_EQ(p->lstConsuntivoLumo03->topLevelItem(0)->text(1), "10,75");
    EXPECT_EQ(salva(), "COMPLETED");
    EXPECT_EQ(takeMessages(), QStringList{});
}

// A read failure that a window the panel opens lets through is shown by the
// panel's handler, never left to the event loop.
TEST_F(LettureFalliteTest, AFailureAWindowLetsThroughIsShownByThePanelsHandler) {
    // Records the requested entry, then throws a VelmaroError::istruzione built from
    // kErroreAttesaBlocco. The panel's handler must turn it into a message.
    struct LauncherGuasto final : WindowLauncher {
        WindowResult open(const QString& entry, const QVariantList&) override {
            aperte << entry;
            throw VelmaroError::istruzione(kErroreAttesaBlocco, "Lock wait timeout exceeded");
        }
        QStringList aperte;
    } guasto;
    scegliProgetto(2401);
    boxes.shown.clear();
    // Swapped in only around the click and restored right after, so the rest of the fixture uses
    // the normal launcher.
    setWindowLauncher(&guasto);
    p->imgCercaLumo03->click();
    setWindowLauncher(&launcher);
    EXPECT_EQ(guasto.aperte, QStringList{kEntrySelezionaLumo03});
    EXPECT_EQ(takeMessages(), QStringList{kMessaggioAttesaBlocco});
    EXPECT_EQ(p->chiaveOrdine(), "");
}

// A failure that is no read reaches the user as well, never the log alone.
TEST_F(LettureFalliteTest, AFailureThatIsNoReadIsShownByThePanelsHandler) {
    // Throws a VelmaroError or a std::runtime_error, depending on velmaro. The handler must show
    // either kind.
    struct LauncherGuasto final : WindowLauncher {
        WindowResult open(const QString&, const QVariantList&) override {
            if (velmaro)
                throw VelmaroError(-1, "finestra non aperta");
            throw std::runtime_error("finestra non aperta");
        }
        bool velmaro = true;
    } guasto;
    scegliProgetto(2401);
    // Both kinds of exception give the same text: a std::runtime_error is also shown as code -1
    // followed by its description.
    for (const bool velmaro : {true, false}) {
        SCOPED_TRACE(velmaro ? "VelmaroError" : "std::exception");
        boxes.shown.clear();
        guasto.velmaro = velmaro;
        setWindowLauncher(&guasto);
        p->imgCercaLumo03->click();
        setWindowLauncher(&launcher);
        EXPECT_EQ(takeMessages(), QStringList{"-1 - finestra non aperta"});
        EXPECT_EQ(p->chiaveOrdine(), "");
    }
}

} // namespace
