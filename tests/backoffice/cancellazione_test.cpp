// The deletion step and its memory of sent deletions, on stand-ins for the
// back office's and the database's parts: what is sent again, what a retry
// skips, what the outcome tells.
#include "backoffice/cancellazione.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// The back office's part as a script of endings, recording whether each send
// was told that the deletion went out before.
struct Gestionale {
    QList<EsitoComando> risposte;
    QList<bool> giaInviate;
    std::function<EsitoComando(bool)> parte() {
        return [this](bool giaInviata) {
            giaInviate << giaInviata;
            return risposte.takeFirst();
        };
    }
};

TEST(CancellazioniInviateTest, ARecordIsMarkedBeforeItsDeletionIsSent) {
    CancellazioniInviate inviate;
    bool marcata = false;
    EXPECT_EQ(inviate.invia("7",
                            [&](bool gia) {
                                EXPECT_FALSE(gia);
                                marcata = inviate.inviata("7");
                                return EsitoComando::Interrotto;
                            }),
              EsitoComando::Interrotto);
    EXPECT_TRUE(marcata);
    EXPECT_TRUE(inviate.inviata("7"));
    // Sent again, told so; a refusal now keeps the mark of the earlier try.
    EXPECT_EQ(inviate.invia("7",
                            [](bool gia) {
                                EXPECT_TRUE(gia);
                                return EsitoComando::Rifiutato;
                            }),
              EsitoComando::Rifiutato);
    EXPECT_TRUE(inviate.inviata("7"));
    EXPECT_EQ(inviate.invia("7", [](bool) { return EsitoComando::Assente; }), EsitoComando::Assente);
    // Done in the back office: not sent again.
    EXPECT_EQ(inviate.invia("7",
                            [](bool) {
                                ADD_FAILURE() << "sent again";
                                return EsitoComando::Rifiutato;
                            }),
              EsitoComando::Assente);
    inviate.completata("7");
    EXPECT_FALSE(inviate.inviata("7"));
}

TEST(CancellazioniInviateTest, ATryThatReachedNothingLeavesNoMark) {
    for (const EsitoComando e : {EsitoComando::Rifiutato, EsitoComando::Irraggiungibile}) {
        CancellazioniInviate inviate;
        EXPECT_EQ(inviate.invia("8", [e](bool) { return e; }), e);
        EXPECT_FALSE(inviate.inviata("8"));
        EXPECT_EQ(inviate.invia("8",
                                [](bool gia) {
                                    EXPECT_FALSE(gia);
                                    return EsitoComando::Confermato;
                                }),
                  EsitoComando::Confermato);
    }
}

// One memory per kind, for the program's lifetime: a later step on the same
// record (another window) finishes it; another kind's record under the same
// key is another record.
TEST(CancellazioneTest, TheMemoryOfEachKindOutlivesTheStep) {
    Gestionale g;
    int databaseRifiuta = 1;
    int cancellati = 0;
    const auto passo = [&](GenereCancellazione genere, const QString& chiave) {
        return cancella({.genere = genere,
                         .chiave = chiave,
                         .gestionale = g.parte(),
                         .database =
                             [&] {
                                 if (databaseRifiuta-- > 0)
                                     throw VelmaroError(1205, QStringLiteral("held"));
                                 ++cancellati;
                             },
                         .nonCancellato = QStringLiteral("NON CANCELLATO"),
                         .soloGestionale = QStringLiteral("solo nel gestionale")});
    };
    g.risposte = {EsitoComando::Confermato};
    EsitoCancellazione e = passo(GenereCancellazione::MandatoProgrammatore, "LB/901");
    EXPECT_FALSE(e.cancellato);
    EXPECT_TRUE(e.nelGestionale());
    ASSERT_TRUE(e.erroreDatabase);
    EXPECT_EQ(e.erroreDatabase->number(), 1205);
    EXPECT_EQ(e.messaggioDatabase, "solo nel gestionale");
    EXPECT_TRUE(cancellazioniInviate(GenereCancellazione::MandatoProgrammatore).inviata("LB/901"));
    EXPECT_FALSE(cancellazioniInviate(GenereCancellazione::MandatoConsulente).inviata("LB/901"));

    // The retry: the back office is not asked again.
    e = passo(GenereCancellazione::MandatoProgrammatore, "LB/901");
    EXPECT_TRUE(e.cancellato);
    EXPECT_EQ(e.gestionale, EsitoComando::Assente);
    EXPECT_FALSE(e.erroreDatabase);
    EXPECT_EQ(g.giaInviate, QList<bool>{false});
    EXPECT_EQ(cancellati, 1);
    EXPECT_FALSE(cancellazioniInviate(GenereCancellazione::MandatoProgrammatore).inviata("LB/901"));

    // The same key of another kind goes to the back office afresh.
    g.risposte = {EsitoComando::Confermato};
    e = passo(GenereCancellazione::MandatoConsulente, "LB/901");
    EXPECT_TRUE(e.cancellato);
    EXPECT_EQ(g.giaInviate, (QList<bool>{false, false}));
}

TEST(CancellazioneTest, TheOutcomeTellsWhatIsLeftToSay) {
    Gestionale g;
    bool database = false;
    QString seguito;
    const auto passo = [&](GenereCancellazione genere, const QString& chiave) {
        return cancella({.genere = genere,
                         .chiave = chiave,
                         .gestionale = g.parte(),
                         .database = [&] { database = true; },
                         .seguito = [&] { return seguito; },
                         .nonCancellato = QStringLiteral("MANDATO NON CANCELLATO")});
    };
    // Unreachable: nothing marked, nothing written, the not-deleted line to say.
    g.risposte = {EsitoComando::Irraggiungibile};
    EsitoCancellazione e = passo(GenereCancellazione::MandatoTecnico, "1/2/3");
    EXPECT_FALSE(e.cancellato);
    EXPECT_FALSE(database);
    EXPECT_EQ(e.nonCancellato, "MANDATO NON CANCELLATO");
    EXPECT_FALSE(cancellazioniInviate(GenereCancellazione::MandatoTecnico).inviata("1/2/3"));
    // Refused: the exchange has said it.
    g.risposte = {EsitoComando::Rifiutato};
    e = passo(GenereCancellazione::MandatoTecnico, "1/2/3");
    EXPECT_FALSE(e.cancellato);
    EXPECT_TRUE(e.nonCancellato.isEmpty());
    EXPECT_FALSE(database);
    // Deleted, and what follows failed: told, and nothing left to retry.
    g.risposte = {EsitoComando::Confermato};
    seguito = QStringLiteral("riaprire l'attività");
    e = passo(GenereCancellazione::MandatoTecnico, "1/2/3");
    EXPECT_TRUE(e.cancellato);
    EXPECT_TRUE(database);
    EXPECT_EQ(e.seguitoMancato, seguito);
    EXPECT_FALSE(cancellazioniInviate(GenereCancellazione::MandatoTecnico).inviata("1/2/3"));
}

// A database part that waits for the back office in its transaction: a
// refusal before the back office was told says so, and nothing is sent.
TEST(CancellazioneTest, ADatabaseRefusalBeforeTheBackOfficeSaysNeitherStoreChanged) {
    Gestionale g;
    bool rifiuta = true;
    const auto passo = [&] {
        return cancella({.genere = GenereCancellazione::Attivita,
                         .chiave = "2402/70",
                         .gestionale = g.parte(),
                         .databaseAttorno =
                             [&](const std::function<bool()>& gestionale) {
                                 if (rifiuta)
                                     throw VelmaroError(1, QStringLiteral("refused"));
                                 return gestionale();
                             },
                         .soloGestionale = QStringLiteral("solo nel gestionale"),
                         .rifiutataDalDatabase = QStringLiteral("in nessuno dei due")});
    };
    EsitoCancellazione e = passo();
    EXPECT_FALSE(e.cancellato);
    EXPECT_EQ(e.messaggioDatabase, "in nessuno dei due");
    EXPECT_TRUE(g.giaInviate.isEmpty());
    rifiuta = false;
    g.risposte = {EsitoComando::Confermato};
    e = passo();
    EXPECT_TRUE(e.cancellato);
    EXPECT_EQ(g.giaInviate, QList<bool>{false});
}

} // namespace
