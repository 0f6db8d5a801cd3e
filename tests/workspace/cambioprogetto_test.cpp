// A record the workspace read under one project is the project's: choosing
// another project in "Archivio Progetti" leaves it as every leave does (a
// kept one asked about first, No putting the choice back) and forgets it, so
// that no command acts on it under the other project. A number left in or
// typed into a box is read first.
#include "workspace/workspacetest.h"

#include "common/registrazionisospese.h"
#include "support/dbfaults.h"
#include "workorders/lumo03panel.h"
#include "workspace/lumoxlpanel.h"

#include <QJsonDocument>
#include <functional>
#include <vector>

namespace {

class CambioProgettoTest : public WorkspaceTest {
  protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        semeRichieste();
    }

    // The record as each store holds it.
    QString archivi(const QString& riga, const char* archivio, const QString& chiave) const {
        return value(riga) + QStringLiteral(" # ") +
               QString::fromUtf8(
                   QJsonDocument(QJsonObject{{"r", sim.state().value(archivio).toObject().value(chiave)}})
                       .toJson(QJsonDocument::Compact));
    }
    // The number typed in "N° Richiesta" or "N° Ordine" and the box left.
    void trovaRichiesta(const QString& numero) {
        w.txtIdManualeLumoXL->setText(numero);
        w.lumoXL->executeCercaLumoXL();
    }
    void trovaOrdine(const QString& numero) {
        w.txtIDManualeLumo03->setText(numero);
        w.panelLumo03->executeCercaLumo03();
    }
    // The back-office commands since the journal was cleared that name the record.
    QStringList comandiSu(const QStringList& nomi) const {
        QStringList out;
        for (const QString& r : runs())
            for (const QString& n : nomi)
                if (r.contains(n))
                    out << r;
        return out;
    }
};

// Each panel of the workspace showing a record of its project, another
// project chosen, then each command that stores, deletes, annuls or sends:
// the record is forgotten (its number box empty and read as none), every
// question answered Yes, and the command acts on no record of the project
// before. Neither store changes for it, no command names it, no time sheet
// opens on it.
TEST_F(CambioProgettoTest, ARecordReadUnderAProjectIsNotActedOnOnceAnotherIsChosen) {
    struct Finestra {
        const char* nome;
        int progetto;
        int tab;
        std::function<void()> mostra;
        std::function<QLineEdit*()> numero; // the box holding the record's number
        std::function<QString()> archivi;
        QStringList nomi; // how a back-office command names it
    };
    struct Comando {
        const char* finestra;
        const char* nome;
        std::function<void()> clic;
    };
    const std::vector<Finestra> finestre = {
        {"richiesta 501",
         2403,
         1,
         [&] { trovaRichiesta(QStringLiteral("501")); },
         [&] { return w.txtIdManualeLumoXL; },
         [&] {
             return archivi(
                 QStringLiteral("SELECT CONCAT_WS('|', idProgetto, descrizione, stato) FROM lumoxl "
                                "WHERE idLumoXL=501"),
                 "lumoxl", QStringLiteral("501"));
         },
         {QStringLiteral("00501"), QStringLiteral("_501.txt")}},
        {"richiesta 502, chiusa con un intervento",
         2403,
         1,
         [&] { trovaRichiesta(QStringLiteral("502")); },
         [&] { return w.txtIdManualeLumoXL; },
         [&] {
             return archivi(QStringLiteral("SELECT CONCAT_WS('|', idProgetto, descrizione, stato, (SELECT "
                                           "COUNT(*) FROM mandato_lumoxl WHERE idLumoXL=502)) FROM lumoxl "
                                           "WHERE idLumoXL=502"),
                            "lumoxl", QStringLiteral("502"));
         },
         {QStringLiteral("00502"), QStringLiteral("_502.txt")}},
        {"attività 2401/1",
         2401,
         0,
         [&] { w.mostraAttivita(2401, 1); },
         [&] { return w.panelConsulenza->txtIdattivita; },
         [&] {
             return archivi(QStringLiteral("SELECT CONCAT_WS('|', descrizione, note, stato, operatore) FROM "
                                           "attivita WHERE idProgetto=2401 AND idAttivita=1"),
                            "attivita", QStringLiteral("2401/1"));
         },
         {QStringLiteral("attivita_2401_1.txt")}},
        {"chiamata 2401/3",
         2401,
         4,
         [&] {
             w.panelHotLine->txtIdattivita->setText(QStringLiteral("3"));
             w.panelHotLine->displayAttivita(2401, 3);
         },
         [&] { return w.panelHotLine->txtIdattivita; },
         [&] {
             return archivi(QStringLiteral("SELECT CONCAT_WS('|', descrizione, note, stato, operatore) FROM "
                                           "attivita WHERE idProgetto=2401 AND idAttivita=3"),
                            "attivita", QStringLiteral("2401/3"));
         },
         {QStringLiteral("attivita_2401_3.txt")}},
        {"ordine 10001",
         2401,
         2,
         [&] { trovaOrdine(QStringLiteral("10001")); },
         [&] { return w.txtIDManualeLumo03; },
         [&] {
             return archivi(QStringLiteral("SELECT CONCAT_WS('|', idProgetto, descrizione, stato, (SELECT "
                                           "COUNT(*) FROM flussolumo03 WHERE idLumo03=10001)) FROM lumo03 "
                                           "WHERE idLumo03=10001"),
                            "lumo03", QStringLiteral("10001"));
         },
         {QStringLiteral("10001")}},
    };
    LumoXLPanel* r = nullptr;
    const std::vector<Comando> comandi = {
        {"richiesta", "Cancella Richiesta", [&] { r->imgCancellaLumoXL->click(); }},
        {"richiesta", "Aggiorna Richiesta", [&] { r->imgAggiornaLumoXL->click(); }},
        {"richiesta", "Stampa Richiesta", [&] { r->imgStampaLumoXL->click(); }},
        {"richiesta", "Nuovo Mandato", [&] { r->imgNuovoMandatoLumoXL->click(); }},
        {"attività", "Cancella Attività", [&] { w.panelConsulenza->imgCancellaAttivita->click(); }},
        {"attività", "Aggiorna Attività", [&] { w.panelConsulenza->imgAggiornaAttivita->click(); }},
        {"attività", "Nuovo Mandato", [&] { w.panelConsulenza->imgNuovoMandatoAttivita->click(); }},
        {"chiamata", "Cancella Hot Line", [&] { w.panelHotLine->imgCancellaAttivita->click(); }},
        {"chiamata", "Aggiorna Hot Line", [&] { w.panelHotLine->imgAggiornaAttivita->click(); }},
        {"ordine", "Conferma Ordine e continua", [&] { w.panelLumo03->imgCmdLumo03[1]->click(); }},
        {"ordine", "Ordine on line", [&] { w.panelLumo03->imgCmdLumo03[2]->click(); }},
        {"ordine", "Annulla Ordine", [&] { w.panelLumo03->imgCmdLumo03[3]->click(); }},
        {"ordine", "Crea Nuovo Mandato", [&] { w.panelLumo03->imgCmdLumo03[4]->click(); }},
    };
    const QStringList schede = {kEntryInserimentoMandatoLumoXL, kEntryInserimentoMandatoAttivita,
                                kEntryInserimentoMandatoLumo03};
    withWorkspace([&] {
        r = w.lumoXL;
        for (const Finestra& f : finestre) {
            for (const Comando& c : comandi) {
                if (!QString::fromUtf8(f.nome).startsWith(QString::fromUtf8(c.finestra)))
                    continue;
                SCOPED_TRACE(std::string(f.nome) + " / " + c.nome);
                scegliProgetto(f.progetto);
                tab(f.tab);
                f.mostra();
                takeMessages();
                QLineEdit* box = f.numero();
                ASSERT_FALSE(box->text().isEmpty());
                const QString prima = f.archivi();

                scegliProgetto(2402);
                EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2402"));
                EXPECT_EQ(box->text(), QString());
                EXPECT_EQ(numberRead(box), QString());
                EXPECT_EQ(takeMessages(), QStringList{});

                sim.clearJournal();
                launcher.opened.clear();
                for (int i = 0; i < 4; ++i)
                    boxes.answers.enqueue(MsgAnswer::Yes);
                c.clic();
                boxes.answers.clear();
                takeMessages();
                EXPECT_EQ(comandiSu(f.nomi), QStringList{});
                EXPECT_EQ(f.archivi(), prima);
                for (const QString& scheda : schede)
                    EXPECT_FALSE(launcher.entries().contains(scheda)) << scheda.toStdString();
                EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2402"));
            }
        }
    });
    takeMessages();
}

// Request 501 shown, project 2402 chosen: 501 typed back into its box and
// "Cancella Richiesta" clicked at once reads it first (its project chosen,
// the request shown) and deletes nothing; clicked again it deletes 501 from
// both stores, the requests of 2402 untouched.
TEST_F(CambioProgettoTest, ANumberTypedAfterTheProjectChangedIsReadFirst) {
    const QString altre = value(
        QStringLiteral("SELECT GROUP_CONCAT(idLumoXL ORDER BY idLumoXL) FROM lumoxl WHERE idLumoXL<>501"));
    withWorkspace([&] {
        scegliProgetto(2403);
        tab(1);
        LumoXLPanel& p = *w.lumoXL;
        trovaRichiesta(QStringLiteral("501"));
        ASSERT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));
        scegliProgetto(2402);
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QString());
        takeMessages();

        typeOver(p.txtIdManualeLumoXL, QStringLiteral("501"));
        sim.clearJournal();
        p.imgCancellaLumoXL->click();
        EXPECT_EQ(takeMessages(), QStringList{});
        EXPECT_EQ(runs().filter(QStringLiteral("TRB301.int DEL")), QStringList{});
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2403"));
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("L501"));
        EXPECT_EQ(p.txtIdManualeLumoXL->text(), QStringLiteral("501"));
        EXPECT_EQ(p.txtDescrizioneLumoXL->toPlainText(),
                  QStringLiteral("Il server non si avvia dopo il blackout"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM lumoxl WHERE idLumoXL=501")), 1);

        boxes.answers.enqueue(MsgAnswer::Yes);
        p.imgCancellaLumoXL->click();
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Confermi cancellazione lumoxl selezionato?")});
        EXPECT_EQ(runs().filter(QStringLiteral("TRB301.int DEL")),
                  QStringList{QStringLiteral("TRB301.int DEL,00501")});
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM lumoxl WHERE idLumoXL=501")), 0);
    EXPECT_FALSE(sim.state().value("lumoxl").toObject().contains(QStringLiteral("501")));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(idLumoXL ORDER BY idLumoXL) FROM lumoxl")), altre);
}

// A request the back office alone holds (kept, 20001): choosing another
// project asks first. No puts the choice back and keeps the request shown
// and read; Yes forgets it in the panel, the program still keeping it.
TEST_F(CambioProgettoTest, AKeptRequestIsAskedAboutAndNoPutsTheProjectBack) {
    withWorkspace([&] {
        scegliProgetto(2403);
        tab(1);
        LumoXLPanel& p = *w.lumoXL;
        selectByText(p.cmbRichiedenti, QStringLiteral("Mario Rossi"));
        selectByText(p.cmbTecnici, QStringLiteral("Niccolò Conti"));
        p.txtClienteRichiedente->setText(QStringLiteral("Sig. Bruno Galli"));
        p.txtCausaleSezioneContratto->setText(QStringLiteral("B1 Assistenza Rete (Senza Contratto)"));
        p.txtDescrizioneLumoXL->setPlainText(QStringLiteral("Rete lenta"));
        selectByText(p.cmbTipoTariffa, QStringLiteral("S =Tariffa standard"));
        {
            RowsHeld tenute(conn(), databaseName(), QStringLiteral("lumoxl"), 1);
            p.imgAggiornaLumoXL->click();
        }
        ASSERT_EQ(takeMessages().size(), 1);
        ASSERT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("R20001"));
        EXPECT_EQ(numberRead(p.txtIdManualeLumoXL), QStringLiteral("20001"));

        boxes.answers.enqueue(MsgAnswer::No);
        scegliProgetto(2402);
        EXPECT_EQ(takeMessages().size(), 1);
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2403"));
        EXPECT_EQ(w.cmbProgetti->currentData().toInt(), 2403);
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QStringLiteral("R20001"));
        EXPECT_EQ(p.txtIdManualeLumoXL->text(), QStringLiteral("20001"));
        EXPECT_EQ(numberRead(p.txtIdManualeLumoXL), QStringLiteral("20001"));

        boxes.answers.enqueue(MsgAnswer::Yes);
        scegliProgetto(2402);
        EXPECT_EQ(takeMessages().size(), 1);
        EXPECT_EQ(w.txtIdprogetto->text(), QStringLiteral("2402"));
        EXPECT_EQ(controlTag(p.txtIdManualeLumoXL), QString());
        EXPECT_EQ(p.txtIdManualeLumoXL->text(), QString());
        EXPECT_EQ(numberRead(p.txtIdManualeLumoXL), QString());
        EXPECT_TRUE(registrazioniSospese().contiene(GenereRegistrazione::Richiesta, QStringLiteral("20001")));
        // Esci names it.
        boxes.answers.enqueue(MsgAnswer::Yes);
    });
    takeMessages();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM lumoxl WHERE idLumoXL=20001")), 0);
    EXPECT_TRUE(sim.state().value("lumoxl").toObject().contains(QStringLiteral("20001")));
}

// Forgetting a record empties every box it filled: each panel showing a
// record of one project, another project chosen; every box the record filled
// shows what it shows in a workspace just opened on that project (a new call
// starts "C Chiuso", dated today), nothing of the record before. Call 2401/3
// is open here, with a time band and an assignment date. A new call saved
// there with a duration is refused for its missing title, nothing booked.
TEST_F(CambioProgettoTest, ForgettingARecordEmptiesEveryBoxItFilled) {
    exec(QStringLiteral("UPDATE attivita SET stato='A', dataAssegnata='2024-05-07', fasciaAssegnata='P' "
                        "WHERE idProgetto=2401 AND idAttivita=3"));
    struct Caso {
        const char* record;
        int progetto;
        int tab;
        std::function<void(frmAttivita&)> mostra;
        int altro; // the project chosen next
        // Each box it fills: the record's value differs from a new record's
        // (false where the two happen to agree).
        std::vector<std::pair<const char*, bool>> caselle;
    };
    const std::vector<Caso> casi = {
        {"attività 2401/1",
         2401,
         0,
         [](frmAttivita& f) { f.mostraAttivita(2401, 1); },
         2403,
         {{"txtIdattivita", true},
          {"txtDescrizioneAttivita", true},
          {"txtNote", true},
          {"cmbTipoAttivita", false},
          {"cmbStato", false},
          {"txtDataStato", true},
          {"txtDataAssegnataAttivita", true},
          {"txtDataConsegna", true},
          {"cmbOperatori", true},
          {"cmbResponsabili", true},
          {"cmbFasciaAssegnataAttivita", true},
          {"cmbExtraFatturazione", true},
          {"txtOrePreviste", true},
          {"txtForfaitPrevisto", false},
          {"lstConsuntivoAttivita", true}}},
        {"chiamata 2401/3",
         2401,
         4,
         [](frmAttivita& f) {
             f.panelHotLine->txtIdattivita->setText(QStringLiteral("3"));
             f.panelHotLine->displayAttivita(2401, 3);
         },
         2403,
         {{"txtIdAttivitaHotLine", true},
          {"txtDescrizioneAttivitaHotline", true},
          {"txtNoteHotLine", true},
          {"cmbTipoAttivitaHotLine", true},
          {"cmbStatoHotLine", true},
          {"txtDataStatoHotLine", true},
          {"txtDataAssegnataHotLine", true},
          {"txtDataConsegnaHotLine", true},
          {"cmbOperatoriHotLine", true},
          {"cmbResponsabiliHotLine", true},
          {"cmbFasciaAssegnataHotLine", true},
          {"cmbExtraFatturazioneHotLine", false},
          {"txtOrePrevisteHotLine", false},
          {"txtForfaitPrevistoHotLine", false},
          {"txtDataMandatinoHotline", true},
          {"txtCronoManuale", false}}},
        {"richiesta 503",
         2401,
         1,
         [](frmAttivita& f) {
             f.txtIdManualeLumoXL->setText(QStringLiteral("503"));
             f.lumoXL->executeCercaLumoXL();
         },
         2403,
         {{"txtIdManualeLumoXL", true},
          {"txtDataApertura", true},
          {"txtClienteRichiedente", true},
          {"txtDescrizioneLumoXL", true},
          {"txtDescrizioneProdotto", true},
          {"txtCausaleSezioneContratto", true},
          {"cmbTipoTariffa", true},
          {"txtOrePrevisteLumoXL", true},
          {"txtForfaitPrevistoLumoXL", true},
          {"cmbRichiedenti", true},
          {"cmbTecnici", true},
          {"cmbStatoLumoXl", true}}},
        {"richiesta 502",
         2403,
         1,
         [](frmAttivita& f) {
             f.txtIdManualeLumoXL->setText(QStringLiteral("502"));
             f.lumoXL->executeCercaLumoXL();
         },
         2401,
         {{"txtIdManualeLumoXL", true},
          {"txtDataAssegnataLumoXL", true},
          {"txtDataChiusuraLumoXL", true},
          {"txtRifChiamataCliente", false},
          {"txtNoteLumoXL", false},
          {"txtImportoAlternativo", true},
          {"txtConferma", false},
          {"cmbFasciaAssegnataLumoXL", true},
          {"cmbStatoLumoXl", true},
          {"txtOre", true},
          {"txtImportoFattura", true},
          {"txtCostoEsterno", true},
          {"txtCostoMateriale", true},
          {"txtValoreMateriale", true}}},
    };
    // What a box shows: its text (and tag), a list's choice or its rows.
    const auto mostrato = [](const frmAttivita& f, const char* nome) -> QString {
        const QWidget* c = f.findChild<QWidget*>(QString::fromLatin1(nome));
        if (!c)
            return QStringLiteral("<manca>");
        if (const auto* e = qobject_cast<const QLineEdit*>(c))
            return e->text() + QLatin1Char('#') + controlTag(e);
        if (const auto* t = qobject_cast<const QPlainTextEdit*>(c))
            return t->toPlainText();
        if (const auto* l = qobject_cast<const QComboBox*>(c))
            return l->currentIndex() < 0 ? QStringLiteral("<nessuna>") : l->currentText();
        if (const auto* r = qobject_cast<const QTreeWidget*>(c))
            return QString::number(r->topLevelItemCount()) + QStringLiteral(" righe");
        return QStringLiteral("<?>");
    };
    // A workspace just opened on each project chosen next.
    QHash<int, QHash<QString, QString>> nuovi;
    {
        frmAttivita nuovo;
        withWindow(nuovo, QString(), QString(), QString(), [&] {
            for (const Caso& c : casi) {
                nuovo.cmbProgetti->setCurrentIndex(nuovo.cmbProgetti->findData(c.altro));
                for (const auto& [nome, riempita] : c.caselle)
                    nuovi[c.altro][QString::fromLatin1(nome)] = mostrato(nuovo, nome);
            }
        });
    }
    takeMessages();
    withWorkspace([&] {
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.record);
            scegliProgetto(c.progetto);
            tab(c.tab);
            c.mostra(w);
            takeMessages();
            for (const auto& [nome, riempita] : c.caselle) {
                if (riempita) {
                    EXPECT_NE(mostrato(w, nome), nuovi[c.altro][QString::fromLatin1(nome)])
                        << nome << " (shown)";
                }
            }
            scegliProgetto(c.altro);
            EXPECT_EQ(takeMessages(), QStringList{});
            for (const auto& [nome, riempita] : c.caselle)
                EXPECT_EQ(mostrato(w, nome), nuovi[c.altro][QString::fromLatin1(nome)]) << nome;
        }
        // A new call of 2401 with a duration: nothing of 2401/3 goes into it.
        tab(4);
        sim.clearJournal();
        w.panelHotLine->txtCronoManuale->setText(QStringLiteral("00:10"));
        w.panelHotLine->imgAggiornaAttivita->click();
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Specificare una descrizione per l'attività.")});
        EXPECT_EQ(runs().filter(QStringLiteral("TRB372")), QStringList{});
    });
    takeMessages();
}

} // namespace
