// The memory of deletions sent to the back office: what a retry is told and
// whether it sends again, after each way the first try can end.
#include "common/cancellazioniinviate.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One try: what the back office answers, or that nothing may be sent.
struct Prova {
    EsitoComando risposta;
    bool inviata;            // the command went out
    bool giaInviata = false; // what the command was told
    EsitoComando esito;      // what the try gives back
};

} // namespace

// A try after each way the first one ended: whether it sends again, whether it
// is told a deletion went before, and what it gives back.
TEST(CancellazioniInviate, ARetryKnowsWhatTheFirstTryLeftBehind) {
    using E = EsitoComando;
    struct Case {
        const char* name;
        std::vector<Prova> prove;
    };
    const std::vector<Case> cases = {
        {"confirmed: no second command, the back office's part is done",
         {{E::Confermato, true, false, E::Confermato}, {E::Confermato, false, false, E::Assente}}},
        {"answer lost: sent again, told it went before, its 'does not exist' done",
         {{E::Interrotto, true, false, E::Interrotto}, {E::Assente, true, true, E::Assente}}},
        {"answer lost twice, then confirmed: nothing more sent",
         {{E::Interrotto, true, false, E::Interrotto},
          {E::Interrotto, true, true, E::Interrotto},
          {E::Confermato, true, true, E::Confermato},
          {E::Confermato, false, false, E::Assente}}},
        {"refused: no mark, the next try is a first one",
         {{E::Rifiutato, true, false, E::Rifiutato}, {E::Confermato, true, false, E::Confermato}}},
        {"unreachable: no mark, the next try is a first one",
         {{E::Irraggiungibile, true, false, E::Irraggiungibile},
          {E::Confermato, true, false, E::Confermato}}},
        {"refused after a lost answer: the mark stays",
         {{E::Interrotto, true, false, E::Interrotto},
          {E::Rifiutato, true, true, E::Rifiutato},
          {E::Irraggiungibile, true, true, E::Irraggiungibile},
          {E::Assente, true, true, E::Assente}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CancellazioniInviate inviate;
        for (size_t i = 0; i < c.prove.size(); ++i) {
            SCOPED_TRACE(i);
            const Prova& p = c.prove[i];
            QList<bool> comandi;
            const EsitoComando esito = inviate.invia(QStringLiteral("2401/7"), [&](bool giaInviata) {
                comandi << giaInviata;
                return p.risposta;
            });
            EXPECT_EQ(esito, p.esito);
            ASSERT_EQ(comandi.size(), p.inviata ? 1 : 0);
            if (p.inviata) {
                EXPECT_EQ(comandi.first(), p.giaInviata);
            }
        }
    }
}

// Once the database part is done too, the record is forgotten: a record of
// the same number deleted later is a new deletion. Records do not share marks.
TEST(CancellazioniInviate, EachRecordHasItsOwnMarkUntilItsDeletionIsComplete) {
    CancellazioniInviate inviate;
    int comandi = 0;
    const auto risponde = [&](EsitoComando risposta, bool* giaInviata = nullptr) {
        return [&comandi, risposta, giaInviata](bool gia) {
            ++comandi;
            if (giaInviata)
                *giaInviata = gia;
            return risposta;
        };
    };
    const QString uno = QStringLiteral("501/1");
    const QString due = QStringLiteral("501/2");

    EXPECT_EQ(inviate.invia(uno, risponde(EsitoComando::Confermato)), EsitoComando::Confermato);
    bool giaInviata = true;
    EXPECT_EQ(inviate.invia(due, risponde(EsitoComando::Interrotto, &giaInviata)), EsitoComando::Interrotto);
    EXPECT_FALSE(giaInviata);
    EXPECT_EQ(comandi, 2);

    // The database part of the first failed: the retry sends nothing.
    EXPECT_EQ(inviate.invia(uno, risponde(EsitoComando::Confermato)), EsitoComando::Assente);
    EXPECT_EQ(comandi, 2);

    inviate.completata(uno);
    giaInviata = true;
    EXPECT_EQ(inviate.invia(uno, risponde(EsitoComando::Confermato, &giaInviata)), EsitoComando::Confermato);
    EXPECT_FALSE(giaInviata);
    EXPECT_EQ(comandi, 3);

    // The second one still remembers its lost answer.
    giaInviata = false;
    EXPECT_EQ(inviate.invia(due, risponde(EsitoComando::Assente, &giaInviata)), EsitoComando::Assente);
    EXPECT_TRUE(giaInviata);
    EXPECT_EQ(comandi, 4);
}
