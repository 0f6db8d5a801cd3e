// A command of the request panel acts only on the request the panel read: a
// number typed over it and not yet read (the box not left) is read first, as
// leaving the box would read it, and the command stops there, whatever the
// database does meanwhile.
#include "workspace/workspacetest.h"

#include "common/registrazionisospese.h"
#include "support/dbfaults.h"
#include "workspace/lumoxlpanel.h"

#include <QRegularExpression>
#include <functional>

namespace {

const QString kLascia = QStringLiteral("\r\nLasciare comunque la registrazione in sospeso?");

class ComandiLettiTest : public WorkspaceTest {
  protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        semeRichieste();
    }

    static QString domandaRichiesta(const QString& n) {
        return QStringLiteral("La richiesta ") + n +
               QStringLiteral(
                   " è nel gestionale ma non nel database.\r\nPer completarla, aprire \"Attività\", "
                   "digitare ") +
               n +
               QStringLiteral(" in \"N° Richiesta\" della scheda \"Assistenza Tecnica\", premere Invio e "
                              "salvare.") +
               kLascia;
    }
    // A new request of project 2403 whose row waits out the rows held: kept
    // under the number the box then shows.
    void tieniRichiesta(LumoXLPanel& p, const QString& descrizione, const QString& n) {
        selectByText(p.cmbRichiedenti, QStringLiteral("Mario Rossi"));
        selectByText(p.cmbTecnici, QStringLiteral("Niccolò Conti"));
        p.txtClienteRichiedente->setText(QStringLiteral("Sig. Bruno Galli"));
        p.txtCausaleSezioneContratto->setText(QStringLiteral("B1 Assistenza Rete (Senza Contratto)"));
        p.txtDescrizioneLumoXL->setPlainText(descrizione);
        selectByText(p.cmbTipoTariffa, QStringLiteral("S =Tariffa standard"));
        {
            RowsHeld tenute(conn(), databaseName(), QStringLiteral("lumoxl"), 1);
            p.imgAggiornaLumoXL->click();
        }
        EXPECT_EQ(takeMessages().size(), 1);
        ASSERT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("R") + n);
    }
    // The number typed in "N° Richiesta" and the box left.
    static void digita(LumoXLPanel& p, const QString& n) {
        p.txtIdManualeLumoXL->setText(n);
        p.executeCercaLumoXL();
    }
    // Request 503 (project 2401) as each store holds it.
    QString rigaDel503() {
        return value(
            QStringLiteral("SELECT CONCAT_WS('|', idProgetto, descrizione, stato, "
                           "IFNULL(orePreviste, '-'), IFNULL(note, '-')) FROM lumoxl WHERE idLumoXL=503"));
    }
    QJsonValue gestionaleDel503() const { return sim.state().value("lumoxl").toObject().value("503"); }
    // The commands that sent, stored or deleted a request since the journal was cleared.
    QStringList inviiRichieste() const {
        return runs().filter(QRegularExpression(QStringLiteral("^TRB301\\.int (VAR|STP|DEL),")));
    }
};

// Request 20002 shown (kept, as is 20001), 503 typed over its number and a
// command clicked at once, the rows of lumoxl held: the command reads 503 as
// leaving the box would (asking first about 20002) and does nothing else.
// No keeps 20002 shown; Yes shows 503 in its project. 503 is the same in
// both stores, and so are the two requests kept.
TEST_F(ComandiLettiTest, ARequestCommandReadsTheNumberTypedOverTheShownOneAndStops) {
    const struct {
        const char* nome;
        std::function<void(LumoXLPanel&)> comando;
    } comandi[] = {
        {"Aggiorna Richiesta", [](LumoXLPanel& p) { p.imgAggiornaLumoXL->click(); }},
        {"Stampa Richiesta", [](LumoXLPanel& p) { p.imgStampaLumoXL->click(); }},
        {"Cancella Richiesta", [](LumoXLPanel& p) { p.imgCancellaLumoXL->click(); }},
        {"Nuovo Mandato", [](LumoXLPanel& p) { p.imgNuovoMandatoLumoXL->click(); }},
    };
    const QString riga503 = rigaDel503();
    const QJsonValue gestionale503 = gestionaleDel503();
    ASSERT_FALSE(riga503.isEmpty());
    ASSERT_TRUE(gestionale503.isObject());
    withWorkspace([&] {
        scegliProgetto(2403);
        tab(1);
        LumoXLPanel& p = *w.lumoXL;
        tieniRichiesta(p, QStringLiteral("Rete lenta"), QStringLiteral("20001"));
        boxes.answers.enqueue(MsgAnswer::Yes);
        p.imgNuovoLumoXL->click();
        takeMessages();
        tieniRichiesta(p, QStringLiteral("Stampante ferma"), QStringLiteral("20002"));
        const QStringList tenute{QStringLiteral("20001"), QStringLiteral("20002")};
        ASSERT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Richiesta), tenute);

        for (const auto& c : comandi) {
            for (const MsgAnswer risposta : {MsgAnswer::No, MsgAnswer::Yes}) {
                SCOPED_TRACE(std::string(c.nome) + (risposta == MsgAnswer::Yes ? ", Sì" : ", No"));
                if (controlTag(p.txtIdManualeLumoXL) != QLatin1String("R20002")) {
                    digita(p, QStringLiteral("20002"));
                    ASSERT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("R20002"));
                }
                takeMessages();
                sim.clearJournal();
                launcher.opened.clear();
                // Typed over the number shown; the box is not left.
                p.txtIdManualeLumoXL->selectAll();
                typeText(p.txtIdManualeLumoXL, QStringLiteral("503"));
                ASSERT_EQ(p.txtIdManualeLumoXL->text(), QStringLiteral("503"));
                boxes.answers.enqueue(risposta);
                {
                    RowsHeld tenuteRighe(conn(), databaseName(), QStringLiteral("lumoxl"), 1);
                    c.comando(p);
                }
                EXPECT_EQ(takeMessages(), QStringList{domandaRichiesta(QStringLiteral("20002"))});
                // Nothing sent, stored, deleted or opened.
                EXPECT_EQ(inviiRichieste(), QStringList{});
                EXPECT_FALSE(launcher.entries().contains(kEntryInserimentoMandatoLumoXL));
                EXPECT_EQ(rigaDel503(), riga503);
                EXPECT_EQ(gestionaleDel503(), gestionale503);
                EXPECT_EQ(registrazioniSospese().chiavi(GenereRegistrazione::Richiesta), tenute);
                for (const QString& n : tenute) {
                    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM lumoxl WHERE idLumoXL=") + n), 0);
                    EXPECT_TRUE(sim.state().value("lumoxl").toObject().contains(n));
                }
                // What the panel read.
                if (risposta == MsgAnswer::No) {
                    EXPECT_EQ(p.txtIdManualeLumoXL->text(), QStringLiteral("20002"));
                    EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("R20002"));
                    EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2403"));
                    EXPECT_EQ(p.txtDescrizioneLumoXL->toPlainText(), QStringLiteral("Stampante ferma"));
                } else {
                    EXPECT_EQ(p.txtIdManualeLumoXL->text(), QStringLiteral("503"));
                    EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L503"));
                    EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2401"));
                    EXPECT_EQ(p.txtDescrizioneLumoXL->toPlainText(),
                              QStringLiteral("Configurazione lettori di codici a barre"));
                }
            }
        }
        // Esci names both.
        boxes.answers.enqueue(MsgAnswer::Yes);
    });
    takeMessages();
}

// Once read, the number is the panel's: the same command clicked again acts
// on it. A number typed over a new request (none read) is read first too.
TEST_F(ComandiLettiTest, TheCommandClickedAgainActsOnTheRequestReadAndANewRequestIsNoException) {
    withWorkspace([&] {
        scegliProgetto(2403);
        tab(1);
        LumoXLPanel& p = *w.lumoXL;
        digita(p, QStringLiteral("501"));
        ASSERT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));
        takeMessages();
        p.txtIdManualeLumoXL->selectAll();
        typeText(p.txtIdManualeLumoXL, QStringLiteral("503"));
        sim.clearJournal();
        p.imgCancellaLumoXL->click();
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(inviiRichieste(), QStringList{});
        ASSERT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L503"));
        boxes.answers.enqueue(MsgAnswer::Yes);
        p.imgCancellaLumoXL->click();
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Confermi cancellazione lumoxl selezionato?")});
        EXPECT_EQ(inviiRichieste(), QStringList{QStringLiteral("TRB301.int DEL,00503")});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM lumoxl WHERE idLumoXL=503")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM lumoxl WHERE idLumoXL=501")), 1);

        // A new request being entered: the typed number is read, nothing is booked.
        scegliProgetto(2403);
        p.imgNuovoLumoXL->click();
        p.txtDescrizioneLumoXL->setPlainText(QStringLiteral("Da non salvare"));
        typeText(p.txtIdManualeLumoXL, QStringLiteral("501"));
        sim.clearJournal();
        p.imgAggiornaLumoXL->click();
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(inviiRichieste(), QStringList{});
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));
        EXPECT_EQ(p.txtDescrizioneLumoXL->toPlainText(),
                  QStringLiteral("Il server non si avvia dopo il blackout"));
    });
}

} // namespace
