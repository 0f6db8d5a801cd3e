// A save or deletion of a stored request, activity or call whose database
// statement finds no row is never told as done without knowing why: a
// deletion of a record nowhere in the database is done (both stores agree);
// one the database holds under another project is its failure, naming the
// project; a save whose row went meanwhile (another program deleted it) is
// a failure after the booking, the record kept as booked until a save
// inserts its row, also when the database refuses that write once more.
#include "workspace/workspacetest.h"

#include "common/errorbox.h"
#include "common/registrazionisospese.h"
#include "support/dbfaults.h"
#include "workspace/lumoxlpanel.h"

#include <functional>

namespace {

const QString kSelettore = QStringLiteral("frmSelectLumoXXProgetto.getAttivitaSelezionata");
const QString kDomandaRichiesta = QStringLiteral("Confermi cancellazione lumoxl selezionato?");
const QString kDomandaAttivita = QStringLiteral("Confermi cancellazione attivita selezionata?");
// Asked (and answered Yes) at every save of request 501.
const QString kSuContratto = QStringLiteral("Stai creando un LUMOXL a pagamento su un contratto. Continui? ");

class RigheAssentiTest : public WorkspaceTest {
  protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        semeRichieste();
    }

    void trovaRichiesta(const QString& numero) {
        w.txtIdManualeLumoXL->setText(numero);
        w.lumoXL->executeCercaLumoXL();
    }
    // The request's row, whatever its project ("<none>" without one).
    QString richiesta(int numero) {
        return value(QStringLiteral("SELECT CONCAT_WS('|', idProgetto, descrizione) FROM lumoxl WHERE "
                                    "idLumoXL=%1")
                         .arg(numero));
    }
    bool richiestaNelGestionale(int numero) const {
        return sim.state().value("lumoxl").toObject().contains(QString::number(numero));
    }
    QString attivita(int progetto, int numero) {
        return value(QStringLiteral("SELECT CONCAT_WS('|', IFNULL(note, '-'), IFNULL(hotLine, '-')) FROM "
                                    "attivita WHERE idProgetto=%1 AND idAttivita=%2")
                         .arg(progetto)
                         .arg(numero));
    }
    QString attivitaNelGestionale(const QString& chiave) const {
        const QJsonValue a = sim.state().value("attivita").toObject().value(chiave);
        return a.isUndefined() ? QStringLiteral("<none>") : a.toObject().value("descrizione").toString();
    }
    // The back-office commands since the journal was cleared, by their start.
    QStringList comandi(const QString& inizio) const {
        return runs().filter(QRegularExpression("^" + inizio));
    }
    // The one message of a failure: the error and the line after it.
    static QString fallito(const QString& descrizione, const QString& riga) {
        return QString::number(-11) + QStringLiteral(" - ") + descrizione + QStringLiteral("\r\n") + riga;
    }
};

// Request 501 (project 2403) shown, its row moved to project 2401 by another
// program, "Cancella Richiesta": the back office deletes it, the database
// keeps it and the message says where, with the line that the back office
// has done its part and the route that finishes it: a retry from here finds
// no row again and says the same; shown again as the line says (its number
// typed, in its project) the request is deleted from the database too. Request 503, whose row
// another program deleted, is deleted from the back office and the deletion
// is done, with nothing more said.
TEST_F(RigheAssentiTest, ADeletedRequestElsewhereIsTheDatabasesFailureOneNowhereIsDone) {
    const QString soloGestionale = QStringLiteral("La richiesta è già stata cancellata dal gestionale ma non "
                                                  "dal database: per completarla, digitare 501 in \"N° "
                                                  "Richiesta\", premere Invio e ripetere la cancellazione.");
    const QString altrove =
        fallito(QStringLiteral("La richiesta 501 è nel database sotto il progetto 2401."), soloGestionale);
    const QString richiesta502 = richiesta(502);
    withWorkspace([&] {
        scegliProgetto(2403);
        tab(1);
        LumoXLPanel& p = *w.lumoXL;
        trovaRichiesta(QStringLiteral("501"));
        ASSERT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));
        exec(QStringLiteral("UPDATE lumoxl SET idProgetto=2401 WHERE idLumoXL=501"));
        takeMessages();
        sim.clearJournal();
        boxes.answers.enqueue(MsgAnswer::Yes);
        p.imgCancellaLumoXL->click();
        EXPECT_EQ(takeMessages(), (QStringList{kDomandaRichiesta, altrove}));
        EXPECT_EQ(comandi(QStringLiteral("TRB301.int DEL")),
                  QStringList{QStringLiteral("TRB301.int DEL,00501")});
        EXPECT_FALSE(richiestaNelGestionale(501));
        EXPECT_EQ(richiesta(501), QStringLiteral("2401|Il server non si avvia dopo il blackout"));
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));

        // The retry: the back office's part done before, the database still holding it elsewhere.
        boxes.answers.enqueue(MsgAnswer::Yes);
        p.imgCancellaLumoXL->click();
        EXPECT_EQ(takeMessages(), (QStringList{kDomandaRichiesta, altrove}));
        EXPECT_EQ(richiesta(501), QStringLiteral("2401|Il server non si avvia dopo il blackout"));

        // Shown again, in its project: deleted.
        trovaRichiesta(QStringLiteral("501"));
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2401"));
        takeMessages();
        boxes.answers.enqueue(MsgAnswer::Yes);
        p.imgCancellaLumoXL->click();
        EXPECT_EQ(takeMessages(), QStringList{kDomandaRichiesta});
        EXPECT_EQ(richiesta(501), QStringLiteral("<none>"));
        EXPECT_TRUE(p.txtIdManualeLumoXL->text().isEmpty());

        // Another program deleted 503's row: deleted from the back office, and done.
        trovaRichiesta(QStringLiteral("503"));
        ASSERT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L503"));
        exec(QStringLiteral("DELETE FROM lumoxl WHERE idLumoXL=503"));
        takeMessages();
        sim.clearJournal();
        boxes.answers.enqueue(MsgAnswer::Yes);
        p.imgCancellaLumoXL->click();
        EXPECT_EQ(takeMessages(), QStringList{kDomandaRichiesta});
        EXPECT_EQ(comandi(QStringLiteral("TRB301.int DEL")),
                  QStringList{QStringLiteral("TRB301.int DEL,00503")});
        EXPECT_FALSE(richiestaNelGestionale(503));
        EXPECT_TRUE(p.txtIdManualeLumoXL->text().isEmpty());
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QString());
    });
    takeMessages();
    EXPECT_EQ(richiesta(502), richiesta502);
    EXPECT_TRUE(richiestaNelGestionale(502));
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// Request 501 shown and changed, its row deleted meanwhile by another
// program: the back office books the change, the database has no row to
// update. Not told as saved: the failure names the request as missing and
// the request is kept as one the back office alone holds, its key "R", so
// its save inserts the row. The database refusing that insert too: still
// kept; then saved, in both stores, and no longer kept.
TEST_F(RigheAssentiTest, ARequestWhoseRowWentMeanwhileIsKeptAndItsSaveInsertsTheRow) {
    const QString soloGestionale = QStringLiteral(
        "La richiesta 501 è già stata inviata al gestionale: il database non è stato modificato. Per "
        "completarla, ripetere il salvataggio (anche dopo aver chiuso la finestra: digitare 501 in \"N° "
        "Richiesta\", premere Invio e salvare).");
    withWorkspace([&] {
        scegliProgetto(2403);
        tab(1);
        LumoXLPanel& p = *w.lumoXL;
        trovaRichiesta(QStringLiteral("501"));
        ASSERT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));
        takeMessages();
        p.txtDescrizioneLumoXL->setPlainText(QStringLiteral("Alimentatore sostituito"));
        exec(QStringLiteral("DELETE FROM lumoxl WHERE idLumoXL=501"));
        sim.clearJournal();
        p.imgAggiornaLumoXL->click();
        EXPECT_EQ(
            takeMessages(),
            (QStringList{kSuContratto, fallito(QStringLiteral("La richiesta 501 risulta inesistente nel "
                                                              "database."),
                                               soloGestionale)}));
        EXPECT_EQ(comandi(QStringLiteral("TRB301.int VAR")).size(), 1);
        EXPECT_EQ(richiesta(501), QStringLiteral("<none>"));
        EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::Richiesta, QStringLiteral("501")));
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("R501"));
        EXPECT_EQ(p.txtIdManualeLumoXL->text(), QStringLiteral("501"));
        EXPECT_EQ(numberRead(p.txtIdManualeLumoXL), QStringLiteral("501"));

        {
            WriteRefusal rifiuto(conn(), QStringLiteral("lumoxl"), QStringLiteral("INSERT"));
            p.imgAggiornaLumoXL->click();
        }
        const QStringList rifiutato = takeMessages();
        ASSERT_EQ(rifiutato.size(), 2);
        EXPECT_EQ(rifiutato.first(), kSuContratto);
        EXPECT_TRUE(rifiutato.last().endsWith(QStringLiteral("\r\n") + soloGestionale))
            << rifiutato.last().toStdString();
        EXPECT_EQ(comandi(QStringLiteral("TRB301.int VAR")).size(), 2);
        EXPECT_EQ(comandi(QStringLiteral("TRB301.int ULT")), QStringList{});
        EXPECT_EQ(richiesta(501), QStringLiteral("<none>"));
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("R501"));

        p.imgAggiornaLumoXL->click();
        EXPECT_EQ(takeMessages(), (QStringList{kSuContratto, QStringLiteral("CREATO LUMOXL 501")}));
        EXPECT_TRUE(p.txtIdManualeLumoXL->text().isEmpty());
    });
    takeMessages();
    EXPECT_EQ(richiesta(501), QStringLiteral("2403|Alimentatore sostituito"));
    EXPECT_TRUE(richiestaNelGestionale(501));
    EXPECT_EQ(comandi(QStringLiteral("TRB301.int VAR")).size(), 3);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// A consulting activity and a call of project 2403, each changed while the
// rows were held (kept as the change), then deleted by another program:
// their save books the change again and is no longer told as saved: the
// failure names the record as missing, and it is kept as one with no row,
// so its save inserts it. The database refusing that insert too: still
// kept; then saved in both stores. The activity's row deleted again by
// another program, its deletion is done in both stores.
TEST_F(RigheAssentiTest, AKeptActivityChangeWhoseRowWasDeletedElsewhereIsNotToldAsSaved) {
    const struct {
        const char* nome;
        int tab;
        int numero;
        QString percorso;
        std::function<AttivitaPanel*(frmAttivita&)> pannello;
    } casi[] = {
        {"attività 2403/1", 0, 1,
         QStringLiteral("cercare l'attività con la ricerca accanto a \"N° Consulenze\""),
         [](frmAttivita& f) { return f.panelConsulenza; }},
        {"chiamata 2403/2", 4, 2,
         QStringLiteral("cercare la chiamata con la ricerca accanto a \"N° Hot Line\""),
         [](frmAttivita& f) { return f.panelHotLine; }},
    };
    withWorkspace([&] {
        scegliProgetto(2403);
        for (const auto& c : casi) {
            SCOPED_TRACE(c.nome);
            const QString chiave = QStringLiteral("2403/") + QString::number(c.numero);
            const QString soloGestionale =
                QStringLiteral("L'attività ") + chiave +
                QStringLiteral(" è già stata inviata al gestionale: il database non è stato modificato. Per "
                               "completarla, ripetere il salvataggio (anche dopo aver chiuso la finestra: "
                               "scegliere il progetto 2403, ") +
                c.percorso + QStringLiteral(" e salvare).");
            tab(c.tab);
            AttivitaPanel* p = c.pannello(w);
            launcher.results[kSelettore] = {true, QString::number(c.numero)};
            p->imgCercaAttivitaProgetto->click();
            ASSERT_EQ(p->txtIdattivita->text(), QString::number(c.numero));
            p->txtNote->setPlainText(QStringLiteral("Nota cambiata"));
            {
                RowsHeld tenute(conn(), databaseName(), QStringLiteral("attivita"), 1);
                p->imgAggiornaAttivita->click();
            }
            ASSERT_EQ(takeMessages().size(), 1);
            ASSERT_EQ(registrazioniSospese().nome(GenereRegistrazione::Attivita, chiave),
                      QStringLiteral("La modifica dell'attività ") + chiave);
            exec(
                QStringLiteral("DELETE FROM attivita WHERE idProgetto=2403 AND idAttivita=%1").arg(c.numero));

            sim.clearJournal();
            p->imgAggiornaAttivita->click();
            EXPECT_EQ(takeMessages(),
                      QStringList{fallito(QStringLiteral("L'attività ") + chiave +
                                              QStringLiteral(" risulta inesistente nel database."),
                                          soloGestionale)});
            EXPECT_EQ(comandi(QStringLiteral("TRB372.int VAR")).size(), 1);
            EXPECT_EQ(attivita(2403, c.numero), QStringLiteral("<none>"));
            EXPECT_EQ(p->txtIdattivita->text(), QString::number(c.numero));
            EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::Attivita, chiave));

            {
                WriteRefusal rifiuto(conn(), QStringLiteral("attivita"), QStringLiteral("INSERT"));
                p->imgAggiornaAttivita->click();
            }
            const QStringList rifiutato = takeMessages();
            ASSERT_EQ(rifiutato.size(), 1);
            EXPECT_TRUE(rifiutato.first().endsWith(QStringLiteral("\r\n") + soloGestionale))
                << rifiutato.first().toStdString();
            EXPECT_EQ(attivita(2403, c.numero), QStringLiteral("<none>"));
            EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::Attivita, chiave));

            p->imgAggiornaAttivita->click();
            takeMessages();
            EXPECT_EQ(attivita(2403, c.numero), QStringLiteral("Nota cambiata|") +
                                                    (c.tab == 4 ? QStringLiteral("X") : QStringLiteral("-")));
            EXPECT_FALSE(registrazioniSospese().contiene(GenereRegistrazione::Attivita, chiave));
            EXPECT_EQ(comandi(QStringLiteral("TRB372.int VAR")).size(), 3);
            EXPECT_EQ(comandi(QStringLiteral("TRB372.int ULT")), QStringList{});
            EXPECT_NE(attivitaNelGestionale(chiave), QStringLiteral("<none>"));

            // Deleted again elsewhere: the deletion is done in the back office
            // too (a call with time entries is never deleted).
            if (c.tab == 4)
                continue;
            launcher.results[kSelettore] = {true, QString::number(c.numero)};
            p->imgCercaAttivitaProgetto->click();
            ASSERT_EQ(p->txtIdattivita->text(), QString::number(c.numero));
            takeMessages();
            exec(
                QStringLiteral("DELETE FROM attivita WHERE idProgetto=2403 AND idAttivita=%1").arg(c.numero));
            sim.clearJournal();
            boxes.answers.enqueue(MsgAnswer::Yes);
            p->imgCancellaAttivita->click();
            EXPECT_EQ(takeMessages(), QStringList{kDomandaAttivita});
            EXPECT_EQ(comandi(QStringLiteral("TRB372.int DEL")).size(), 1);
            EXPECT_EQ(attivitaNelGestionale(chiave), QStringLiteral("<none>"));
            EXPECT_TRUE(p->txtIdattivita->text().isEmpty());
        }
    });
    takeMessages();
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

// Activity 2401/1 changed, kept, and booked again while another program
// deleted its row: kept, its two stored time entries (Giulia D'Angelo's 8 hours) untouched.
// Shown again, it shows their hours as while its row was there; saved, its
// row is inserted and the hours are the same.
TEST_F(RigheAssentiTest, AKeptActivityWhoseRowWentShowsTheHoursOfItsStoredEntries) {
    const QString chiave = QStringLiteral("2401/1");
    const auto mandati = [this] {
        return value(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', mandato, operatore, oreContratto, "
                                    "oreExtraContratto, orePerse) ORDER BY mandato) FROM mandato_attivita "
                                    "WHERE idProgetto=2401 AND idAttivita=1"));
    };
    const auto ore = [this] {
        QStringList righe;
        QTreeWidget* lista = w.panelConsulenza->lstConsuntivoAttivita;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            righe << lista->topLevelItem(i)->text(0) + QLatin1Char('|') + lista->topLevelItem(i)->text(1);
        return righe;
    };
    const QString prima = mandati();
    ASSERT_EQ(prima, QStringLiteral("101|GD|4.00|0.00|0.00,102|GD|3.50|0.50|0.00"));
    const QString attivita2 = attivita(2401, 2);
    withWorkspace([&] {
        scegliProgetto(2401);
        tab(0);
        AttivitaPanel* p = w.panelConsulenza;
        const auto mostra = [&] {
            launcher.results[kSelettore] = {true, QStringLiteral("1")};
            p->imgCercaAttivitaProgetto->click();
            ASSERT_EQ(p->txtIdattivita->text(), QStringLiteral("1"));
        };
        mostra();
        EXPECT_EQ(ore(), QStringList{QStringLiteral("Giulia D'Angelo|08.00")});
        p->txtNote->setPlainText(QStringLiteral("Nota cambiata"));
        {
            RowsHeld tenute(conn(), databaseName(), QStringLiteral("attivita"), 1);
            p->imgAggiornaAttivita->click();
        }
        ASSERT_EQ(takeMessages().size(), 1);
        exec(QStringLiteral("DELETE FROM attivita WHERE idProgetto=2401 AND idAttivita=1"));
        p->imgAggiornaAttivita->click();
        ASSERT_EQ(takeMessages().size(), 1);
        ASSERT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::Attivita, chiave));
        EXPECT_EQ(attivita(2401, 1), QStringLiteral("<none>"));
        EXPECT_EQ(attivitaNelGestionale(chiave), QStringLiteral("Analisi dei requisiti"));

        boxes.answers.enqueue(MsgAnswer::Yes);
        mostra();
        takeMessages();
        EXPECT_EQ(p->txtNote->toPlainText(), QStringLiteral("Nota cambiata"));
        EXPECT_EQ(ore(), QStringList{QStringLiteral("Giulia D'Angelo|08.00")});
        EXPECT_EQ(mandati(), prima);

        p->imgAggiornaAttivita->click();
        takeMessages();
        EXPECT_FALSE(registrazioniSospese().contiene(GenereRegistrazione::Attivita, chiave));
        EXPECT_EQ(attivita(2401, 1), QStringLiteral("Nota cambiata|-"));
        mostra();
        EXPECT_EQ(ore(), QStringList{QStringLiteral("Giulia D'Angelo|08.00")});
    });
    takeMessages();
    EXPECT_EQ(mandati(), prima);
    EXPECT_EQ(attivita(2401, 2), attivita2);
    EXPECT_TRUE(registrazioniSospese().vuoto());
}

} // namespace
