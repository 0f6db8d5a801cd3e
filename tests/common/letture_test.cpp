/*
 * Tests how a failed read is worded, shown and logged, and how a record not read whole blocks
 * later saves, deletions and commands. The fixture points the global log at a temporary folder and
 * sets the workstation id, so each logged line opens with "PC07". It resets both afterwards. A
 * failed read becomes a reason, then a sentence naming what was being read, then one message box
 * and one log line. CaricamentoIncompleto holds a mark from segna until azzera. While the mark
 * stands, each refusal shows a text built the same way as testoCaricamentoIncompleto, so the tests
 * compare against that function's output.
 */
#include "common/errorbox.h"
#include "common/letture.h"
#include "common/messagetitles.h"
#include "common/session.h"
#include "support/fakes.h"
#include "support/logfile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LettureTest : public ::testing::Test {
  protected:
    // Resetting gLog before setting fileName keeps any state from an earlier test out of this
    // one's log.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        gLog = Clog();
        gLog.fileName = dir.filePath(QStringLiteral("Velmaro.log"));
        gIdPc = QStringLiteral("PC07");
    }
    // Restoring the defaults stops later tests from writing into the folder that is removed
    // together with dir.
    void TearDown() override {
        gLog = Clog();
        gIdPc.clear();
    }
    // Gives back only the message part of each line in the log file, ready to compare whole.
    QStringList logged() const { return readLogMessages(gLog.fileName); }

    QTemporaryDir dir;
    FakeHostInfo host;
    // Every message the tested calls show during one test lands here, in order.
    RecordingMessageBox boxes;
};

TEST_F(LettureTest, TheReasonOfAFailedReadInTheProgramsWords) {
    // Each case pairs an error with the reason expected for it. The two known codes get fixed
    // wording. Any other code gives "number - description".
    const struct {
        const char* name;
        VelmaroError error;
        QString motivo;
    } cases[] = {
        {"held lock", VelmaroError(kErroreAttesaBlocco, QStringLiteral("Lock wait timeout exceeded")),
         QStringLiteral("il database è occupato da un'altra operazione. Riprovare tra qualche istante.")},
        {"back office out of reach",
         VelmaroError(kErroreGestionaleIrraggiungibile,
                      QStringLiteral("Errore Connessione SOCKET 10.0.0.1:5000")),
         QStringLiteral("il gestionale non è raggiungibile.")},
        {"any other", VelmaroError(1146, QStringLiteral("Table 'lumo03' doesn't exist")),
         QStringLiteral("1146 - Table 'lumo03' doesn't exist")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(motivoLettura(c.error), c.motivo);
        // The whole sentence is "Impossibile leggere " followed by the subject, a colon and the
        // reason.
        EXPECT_EQ(testoLetturaFallita(QStringLiteral("l'ordine 10001"), c.error),
                  QStringLiteral("Impossibile leggere l'ordine 10001: ") + c.motivo);
        // A failed read never reads as "nothing found" nor as a failed save.
        EXPECT_FALSE(testoLetturaFallita(QStringLiteral("l'ordine 10001"), c.error)
                         .contains(QStringLiteral("nessun dato è stato salvato")));
    }
}

TEST_F(LettureTest, AFailedReadIsShownOnceAndLogged) {
    const VelmaroError busy(kErroreAttesaBlocco, QStringLiteral("Lock wait timeout exceeded"));
    // The returned text is the one that was shown, so the caller can reuse it.
    const QString shown = mostraLetturaFallita(QStringLiteral("la richiesta 501"), busy);
    EXPECT_EQ(shown, testoLetturaFallita(QStringLiteral("la richiesta 501"), busy));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, shown);
    EXPECT_EQ(boxes.last().title, kTitoloVelmaro);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Exclamation);
    // The log line holds the id, the fixed tag, the subject and then the error's own number and
    // description: 1205 for the lock error here.
    EXPECT_EQ(logged(),
              QStringList{QStringLiteral(
                  "PC07 - LETTURA NON RIUSCITA - la richiesta 501 - 1205 - Lock wait timeout exceeded")});
}

TEST_F(LettureTest, AFailureTheCallFrameHasShownIsOnlyLogged) {
    const VelmaroError told(kErroreGiaSegnalato, QStringLiteral("TRB301.int non eseguito"));
    // For kErroreGiaSegnalato nothing is shown and an empty text comes back. The log still gets
    // the line, with -8 as the number.
    EXPECT_EQ(mostraLetturaFallita(QStringLiteral("la data di fatturazione"), told), QString());
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(logged(),
              QStringList{QStringLiteral(
                  "PC07 - LETTURA NON RIUSCITA - la data di fatturazione - -8 - TRB301.int non eseguito")});
}

TEST_F(LettureTest, AFailureToldOtherwiseIsLoggedAlone) {
    const VelmaroError busy(kErroreAttesaBlocco, QStringLiteral("Lock wait timeout exceeded"));
    // The same log line as a shown failure is written, but no box is shown.
    registraLetturaFallita(QStringLiteral("i totali della richiesta 501"), busy);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(logged(),
              QStringList{QStringLiteral("PC07 - LETTURA NON RIUSCITA - i totali della richiesta 501 - "
                                         "1205 - Lock wait timeout exceeded")});
}

TEST_F(LettureTest, ASaveOfARecordNotReadWholeIsRefused) {
    const QString rimedio =
        QStringLiteral("Digitare di nuovo il numero dell'ordine e ripetere il salvataggio.");
    // The save refusal is "Non è stato possibile leggere per intero", then the subject, then
    // "nessun dato è stato salvato." and the remedy.
    const QString text = testoCaricamentoIncompleto(QStringLiteral("l'ordine 10001"), rimedio);
    EXPECT_EQ(text,
              QStringLiteral("Non è stato possibile leggere per intero l'ordine 10001: nessun dato è stato "
                             "salvato. Digitare di nuovo il numero dell'ordine e ripetere il salvataggio."));
    // Returns false, so the caller stops the save, and shows the text under the warning title.
    EXPECT_FALSE(rifiutaCaricamentoIncompleto(QStringLiteral("l'ordine 10001"), rimedio));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text, text);
    EXPECT_EQ(boxes.last().title, kTitoloAttenzione);
}

// A deletion refused on the same mark names the deletion, not the save; the
// save's words stay as they are.
TEST_F(LettureTest, ADeletionOfARecordNotReadWholeIsRefusedAsTheDeletion) {
    CaricamentoIncompleto stato(
        QStringLiteral("Scegliere di nuovo l'attività con la ricerca accanto al suo numero e ripetere il "
                       "salvataggio."));
    stato.segna(QStringLiteral("l'attività 2401/4"));
    // The deletion is refused first, so shown[0] is its message. The remedy's closing "ripetere il
    // salvataggio." turns into "ripetere la cancellazione." and "salvato" into "cancellato".
    EXPECT_TRUE(stato.impedisceCancellazione());
    EXPECT_TRUE(stato.impedisceSalvataggio());
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(
        boxes.shown[0].text,
        QStringLiteral("Non è stato possibile leggere per intero l'attività 2401/4: nessun dato è stato "
                       "cancellato. Scegliere di nuovo l'attività con la ricerca accanto al suo numero e "
                       "ripetere la cancellazione."));
    EXPECT_EQ(boxes.shown[0].title, kTitoloAttenzione);
    EXPECT_EQ(
        boxes.shown[1].text,
        QStringLiteral("Non è stato possibile leggere per intero l'attività 2401/4: nessun dato è stato "
                       "salvato. Scegliere di nuovo l'attività con la ricerca accanto al suo numero e "
                       "ripetere il salvataggio."));
    // A remedy that does not end with the save is appended unchanged, even for a deletion.
    EXPECT_EQ(testoCaricamentoIncompleto(QStringLiteral("il progetto 2401"),
                                         QStringLiteral("Chiudere la finestra e aprirla di nuovo."),
                                         ComandoRifiutato::Cancellazione),
              QStringLiteral("Non è stato possibile leggere per intero il progetto 2401: nessun dato è stato "
                             "cancellato. Chiudere la finestra e aprirla di nuovo."));
}

// A command that stores nothing, refused on the same mark, says it did not
// run and repeats itself at the end of the route: no save is named.
TEST_F(LettureTest, ACommandThatStoresNothingIsRefusedInItsOwnWords) {
    CaricamentoIncompleto stato(
        QStringLiteral("Digitare di nuovo il numero dell'ordine e ripetere il salvataggio."));
    stato.segna(QStringLiteral("l'ordine 10001"));
    // Naming the command puts it in quotes and says it did not run. The remedy's save ending
    // becomes "ripetere il comando."
    EXPECT_TRUE(stato.impedisceComando(QStringLiteral("Allega documento")));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("Non è stato possibile leggere per intero l'ordine 10001: il comando \"Allega "
                             "documento\" non è stato eseguito. Digitare di nuovo il numero dell'ordine e "
                             "ripetere il comando."));
    EXPECT_EQ(boxes.shown[0].title, kTitoloAttenzione);
    // A route that does not end with the save stays as it is.
    EXPECT_EQ(testoCaricamentoIncompleto(QStringLiteral("l'ordine 10001"),
                                         QStringLiteral("Chiudere la finestra e aprirla di nuovo."),
                                         ComandoRifiutato::Comando, QStringLiteral("Sfoglia allegati")),
              QStringLiteral("Non è stato possibile leggere per intero l'ordine 10001: il comando \"Sfoglia "
                             "allegati\" non è stato eseguito. Chiudere la finestra e aprirla di nuovo."));
    // Once the mark is cleared, the same command passes and the message count stays at one.
    stato.azzera();
    EXPECT_FALSE(stato.impedisceComando(QStringLiteral("Allega documento")));
    EXPECT_EQ(boxes.shown.size(), 1);
}

// The refusal names the window's route: the one it was made with, one given
// with a mark for that mark alone, or one asked when the save is refused.
TEST_F(LettureTest, AMarkedLoadRefusesEverySaveUntilCleared) {
    const QString elenco = QStringLiteral("Scegliere di nuovo il progetto nell'elenco.");
    const QString titoli = QStringLiteral("Scegliere di nuovo il titolo.");
    CaricamentoIncompleto stato(elenco);
    // With no mark, the save passes and nothing is shown.
    EXPECT_FALSE(stato.impedisceSalvataggio());
    EXPECT_TRUE(boxes.shown.isEmpty());

    stato.segna(QStringLiteral("la richiesta 501"));
    stato.segna(QStringLiteral("i moduli del progetto 2401"));
    // The second segna replaces the subject, and each refused save shows its message again: two
    // calls, two messages.
    EXPECT_TRUE(stato.impedisceSalvataggio());
    EXPECT_TRUE(stato.impedisceSalvataggio());
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.last().text,
              testoCaricamentoIncompleto(QStringLiteral("i moduli del progetto 2401"), elenco));

    // A remedy given with segna holds only for this mark. The next plain segna brings back the one
    // the object was made with.
    stato.segna(QStringLiteral("l'attività \"Analisi\""), titoli);
    EXPECT_TRUE(stato.impedisceSalvataggio());
    EXPECT_EQ(boxes.last().text,
              testoCaricamentoIncompleto(QStringLiteral("l'attività \"Analisi\""), titoli));
    stato.segna(QStringLiteral("il progetto 2401"));
    EXPECT_EQ(stato.rimedio(), elenco);

    stato.azzera();
    EXPECT_FALSE(stato.segnato());
    EXPECT_FALSE(stato.impedisceSalvataggio());
    // Three messages in all: two from the double refusal and one from the refusal with the titles
    // remedy.
    EXPECT_EQ(boxes.shown.size(), 3);

    bool bloccato = false;
    // Built with a function, the object asks for the remedy when it is needed, not when marked.
    // Flipping bloccato after segna therefore changes the text of the refusal.
    CaricamentoIncompleto chiesto(std::function<QString()>([&] { return bloccato ? titoli : elenco; }));
    chiesto.segna(QStringLiteral("il mezzo di GD"));
    EXPECT_EQ(chiesto.rimedio(), elenco);
    bloccato = true;
    EXPECT_TRUE(chiesto.impedisceSalvataggio());
    EXPECT_EQ(boxes.last().text, testoCaricamentoIncompleto(QStringLiteral("il mezzo di GD"), titoli));
}

} // namespace
