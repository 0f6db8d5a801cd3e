#include "common/errorbox.h"
#include "common/letture.h"
#include "common/session.h"
#include "common/step.h"
#include "support/fakes.h"
#include "support/logfile.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class StepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        gLog = Clog();
        gLog.fileName = dir.filePath(QStringLiteral("Velmaro.log"));
        gIdPc = QStringLiteral("PC07");
    }
    void TearDown() override {
        gLog = Clog();
        gIdPc.clear();
    }
    QStringList logged() const { return readLogMessages(gLog.fileName); }

    QTemporaryDir dir;
    FakeHostInfo host;
};

// A procedure of a window, as the callers of step are.
void caricaOrdine(const std::function<void()>& failing, bool& after) {
    step(failing);
    step([&] { after = true; });
}

namespace pannello {
struct Ordine {
    // A return type with brackets and parentheses of its own.
    std::function<void(int)> salva(const std::function<void()>& failing) {
        try {
            failing();
        } catch (...) {
            logErrore();
        }
        return {};
    }
};
} // namespace pannello

struct Caso {
    const char* name;
    std::function<void()> failing;
    QString line;
};

const Caso kCasi[] = {
    {"VelmaroError", [] { throw VelmaroError(1644, QStringLiteral("Numero già utilizzato")); },
     QStringLiteral("ERRORE 1644 - Numero già utilizzato")},
    {"std::exception", [] { throw std::runtime_error("disco pieno"); },
     QStringLiteral("ERRORE -1 - disco pieno")},
    {"anything else", [] { throw 42; }, QStringLiteral("ERRORE -1 - Errore sconosciuto")},
};

// What a step throws is logged with the workstation and the calling procedure
// as tags, goes no further, and the next step runs.
TEST_F(StepTest, LogsWhatAFailingStepThrowsAndGoesOn) {
    for (const Caso& caso : kCasi) {
        SCOPED_TRACE(caso.name);
        QFile::remove(gLog.fileName);
        bool after = false;
        EXPECT_NO_THROW(caricaOrdine(caso.failing, after));
        EXPECT_TRUE(after);
        EXPECT_EQ(logged(), QStringList{QStringLiteral("PC07 - caricaOrdine - ") + caso.line});
    }
}

// A catch block names its procedure without return type, parameters or
// anonymous namespace.
TEST_F(StepTest, ACatchBlockLogsTheSameLineWithItsProcedure) {
    for (const Caso& caso : kCasi) {
        SCOPED_TRACE(caso.name);
        QFile::remove(gLog.fileName);
        pannello::Ordine().salva(caso.failing);
        EXPECT_EQ(logged(), QStringList{QStringLiteral("PC07 - pannello::Ordine::salva - ") + caso.line});
    }
}

// A NULL column read as a value leaves its field empty: the step ends without
// a log line and the next one runs.
TEST_F(StepTest, ANullReadAsAValueEndsItsStepWithoutALogLine) {
    bool after = false;
    EXPECT_NO_THROW(
        caricaOrdine([] { throw VelmaroError(94, QStringLiteral("Invalid use of Null")); }, after));
    EXPECT_TRUE(after);
    EXPECT_TRUE(logged().isEmpty());
}

// A read that fails inside a step is not a field left empty: the statement
// the database did not run and the back-office read that failed go on to the
// caller, unlogged by the step (the caller tells them), and the steps after
// it do not run.
TEST_F(StepTest, AFailedReadGoesOnToTheCaller) {
    const struct {
        const char* name;
        VelmaroError error;
    } cases[] = {
        {"lock wait", VelmaroError::istruzione(1205, QStringLiteral("Lock wait timeout exceeded"))},
        {"lost connection", VelmaroError::istruzione(2013, QStringLiteral("Lost connection"))},
        {"back office out of reach",
         VelmaroError(kErroreGestionaleIrraggiungibile, QStringLiteral("SOCKET"))},
        {"back office already told",
         VelmaroError(kErroreGiaSegnalato, QStringLiteral("TRB301 non eseguito"))},
        {"back-office reply unreadable", VelmaroError(kErroreRispostaIlleggibile, QStringLiteral("VALR210"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(gLog.fileName);
        bool after = false;
        try {
            caricaOrdine([&] { throw c.error; }, after);
            ADD_FAILURE() << "the failed read was skipped";
        } catch (const VelmaroError& e) {
            EXPECT_EQ(e.number(), c.error.number());
            EXPECT_EQ(e.istruzioneFallita(), c.error.istruzioneFallita());
        }
        EXPECT_FALSE(after);
        EXPECT_TRUE(logged().isEmpty());
    }
    // A value that cannot be used, with the same number as a statement's
    // failure, is still a field skipped.
    bool after = false;
    EXPECT_NO_THROW(caricaOrdine([] { throw VelmaroError(1205, QStringLiteral("campo")); }, after));
    EXPECT_TRUE(after);
}

TEST_F(StepTest, AStepThatSucceedsLogsNothing) {
    bool ran = false;
    step([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(logged().isEmpty());
}

// A log that cannot be written loses the line; the failure still stops at
// the guard.
TEST_F(StepTest, ALogThatCannotBeWrittenThrowsNothing) {
    gLog.fileName = dir.path(); // a folder: the open fails
    bool after = false;
    EXPECT_NO_THROW(caricaOrdine([] { throw VelmaroError(5, QStringLiteral("x")); }, after));
    EXPECT_TRUE(after);
    EXPECT_NO_THROW(logLine(QStringLiteral("riga")));
    static_assert(noexcept(logLine(QString())));
}

TEST_F(StepTest, LogLineTagsTheWorkstationAndTheContextWhenGiven) {
    logLine(QStringLiteral("INIZIO"));
    logLine(QStringLiteral("Load combo"), QStringLiteral("IN"));
    EXPECT_EQ(logged(),
              (QStringList{QStringLiteral("PC07 - INIZIO"), QStringLiteral("PC07 - IN - Load combo")}));
}

// The one error box: "<number> - <description>", extra on its own line,
// critical, "VELMARO".
TEST(MostraErrore, ShowsNumberDescriptionAndExtraCriticalTitledVelmaro) {
    const VelmaroError velmaro(1644, QStringLiteral("Numero già utilizzato"));
    const std::runtime_error runtime("disco pieno");
    const struct {
        std::function<QString()> show;
        QString text;
    } casi[] = {
        {[&] { return mostraErrore(velmaro); }, QStringLiteral("1644 - Numero già utilizzato")},
        {[&] { return mostraErrore(velmaro, QStringLiteral("ATTIVITA NON AGGIORNATA")); },
         QStringLiteral("1644 - Numero già utilizzato\r\nATTIVITA NON AGGIORNATA")},
        {[&] { return mostraErrore(runtime); }, QStringLiteral("-1 - disco pieno")},
        {[&] { return mostraErrore(runtime, QStringLiteral("altro")); },
         QStringLiteral("-1 - disco pieno\r\naltro")},
        // Caught as a std::exception, one of ours keeps its number.
        {[&] { return mostraErrore(static_cast<const std::exception&>(velmaro)); },
         QStringLiteral("1644 - Numero già utilizzato")},
    };
    for (const auto& caso : casi) {
        RecordingMessageBox boxes;
        const QString given = caso.show();
        EXPECT_EQ(given, caso.text);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.last().text, caso.text);
        EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
        EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
        EXPECT_EQ(boxes.last().buttons, MsgButtons::Ok);
    }
}

// A lock held elsewhere past the time-out is told in words the user can act
// on; the server's number and text go to the log.
TEST_F(StepTest, ALockWaitTimeOutIsToldInWordsAndLoggedWithItsNumber) {
    const QString server =
        QStringLiteral("[ma-3.1.15][10.11.6-MariaDB]Lock wait timeout exceeded; try restarting transaction");
    RecordingMessageBox boxes;
    const QString frase =
        QStringLiteral("Il database è occupato da un'altra operazione. Riprovare tra qualche istante.");
    EXPECT_EQ(mostraErrore(VelmaroError(1205, server), QStringLiteral("PROGETTO NON AGGIORNATO")),
              frase + QStringLiteral("\r\nPROGETTO NON AGGIORNATO"));
    EXPECT_EQ(testoErrore(VelmaroError(1205, server)), frase);
    EXPECT_EQ(boxes.texts(), QStringList{frase + QStringLiteral("\r\nPROGETTO NON AGGIORNATO")});
    EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
    EXPECT_EQ(logged(), QStringList{QStringLiteral("PC07 - ERRORE 1205 - ") + server});
    // Other failures keep their number in the box and add no line of their own.
    EXPECT_EQ(testoErrore(VelmaroError(1213, QStringLiteral("Deadlock"))), QStringLiteral("1213 - Deadlock"));
    mostraErrore(VelmaroError(1644, QStringLiteral("x")));
    EXPECT_EQ(logged().size(), 1);
}

} // namespace
