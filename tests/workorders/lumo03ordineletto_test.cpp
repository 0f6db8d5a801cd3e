// The work-order panel's commands act on the order it read: a number typed
// over the order shown is found first, as leaving the box finds it, and the
// command stops there. An order the database does not hold as the back
// office does is not annulled until it is finished.

#include "common/errorbox.h"
#include "common/session.h"
#include "forms/windowentries.h"
#include "support/dbfaults.h"
#include "support/printing.h"
#include "support/testfiles.h"
#include "workorders/lumo03paneltest.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace {

// What a scan needs to write its pages: the order folders under a temporary
// tree, the scanner's settings, the scanning window giving one page and the
// save dialog taking the name it proposes (the folder of the order the scan
// is for).
class ScansionePronta final : public FileDialogService {
  public:
    ScansionePronta(const FakeHostInfo& host, RecordingLauncher& launcher)
        : m_documentazione(gPathDocumentazione), m_scanner(gScannerDisponibile) {
        EXPECT_TRUE(m_albero.isValid());
        gScannerDisponibile = true;
        gPathDocumentazione = m_albero.filePath("doc");
        writeBytes(host.folder + "/Scanner.ini", "[MAIN]\r\n");
        writeBytes(m_albero.filePath("pagina.jpg"), "pagina");
        launcher.results.insert(kEntryScansione, {true, QStringList{m_albero.filePath("pagina.jpg")}});
        setFileDialogService(this);
    }
    ~ScansionePronta() override {
        setFileDialogService(nullptr);
        gPathDocumentazione = m_documentazione;
        gScannerDisponibile = m_scanner;
    }
    // The folders of the orders, for the year of the order shown.
    void cartelle(const QString& dataApertura, const QStringList& ordini) const {
        for (const QString& ordine : ordini)
            EXPECT_TRUE(QDir().mkpath(gPathDocumentazione + "/20" + dataApertura.right(2) + "/" + ordine));
    }
    // The pages written into any order's folder.
    QStringList pagine() const {
        QStringList out;
        QDirIterator it(gPathDocumentazione, {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(gPathDocumentazione).relativeFilePath(it.next());
        return out;
    }

    bool getOpenFileName(const FileDialogRequest&, QString&) override { return false; }
    bool getSaveFileName(const FileDialogRequest& request, QString& chosen) override {
        chosen = request.fileName;
        return true;
    }

  private:
    QTemporaryDir m_albero;
    QString m_documentazione;
    bool m_scanner;
};

class OrdineLettoTest : public Lumo03PanelTest {
  protected:
    // Two orders kept, each saved while the database held the orders' rows:
    // the new order 10008 and a change of the stored 10002. The panel shows
    // the change.
    void dueOrdiniTenuti() {
        nuovoOrdine();
        {
            RowsHeld held(conn(), databaseName(), "lumo03");
            EXPECT_EQ(salva(), "NOT_COMPLETED");
        }
        descrizione10008 = p->txtDescrizioneLumo03->toPlainText();
        mostra("10002");
        p->txtDescrizioneLumo03->setPlainText("Import cambiato");
        {
            RowsHeld held(conn(), databaseName(), "lumo03");
            EXPECT_EQ(salva(), "NOT_COMPLETED");
        }
        ASSERT_EQ(registrazioniSospese().nomi(),
                  (QStringList{"L'ordine 10008", "La modifica dell'ordine 10002"}));
        boxes.shown.clear();
    }

    // Finds the order, leaving a kept one shown before with the user's yes.
    void mostra(const QString& numero) {
        boxes.answers.enqueue(MsgAnswer::Yes);
        trova(numero);
        boxes.answers.clear();
        boxes.shown.clear();
    }

    // Both stores, as a command would change them: every order row, the
    // history and documentation rows, the back office's orders and totals.
    QString archivi() {
        return value("SELECT CONCAT_WS('#', (SELECT GROUP_CONCAT(CONCAT_WS(',', idLumo03, idProgetto, stato, "
                     "IFNULL(dataStato,'-'), descrizione, IFNULL(note,'-')) ORDER BY idLumo03 SEPARATOR ';') "
                     "FROM lumo03), (SELECT COUNT(*) FROM flussolumo03), (SELECT COUNT(*) FROM "
                     "documentazionelumo03))") +
               "#" + QJsonDocument(sim.state().value("lumo03").toObject()).toJson(QJsonDocument::Compact) +
               "#" +
               QJsonDocument(sim.state().value("forfaitLumo03").toObject()).toJson(QJsonDocument::Compact);
    }

    // The back-office commands that store or annul an order, or send totals.
    QStringList scritture() const {
        QStringList out;
        for (const QString& r : runs())
            if (r.contains(" VAR,") || r.contains(" DEL,") || r.contains(" FORF,"))
                out << r;
        return out;
    }

    QString annullamentoRifiutato(const QString& nome, const QString& numero) {
        return nome +
               " è nel gestionale ma non nel database: l'ordine non è stato annullato. Per annullarlo, "
               "digitare " +
               numero + " in \"N° Ordine\" degli ordini di lavoro, salvarlo e ripetere l'annullamento.";
    }

    bool annullatoNelGestionale(const QString& numero) const {
        return sim.state().value("lumo03").toObject().value(numero).toObject().value("annullato").toBool();
    }

    QString descrizione10008;
};

// Every command that stores, annuls or sends, clicked while "N° Ordine"
// holds a number typed over the order shown and not left: it does what
// leaving the box does (the order found, a kept one shown as booked, the
// question before a kept one is left) and nothing else. Neither store
// changes, nothing is published, opened or mailed, no page is scanned into
// either order's folder, both kept orders stay kept. Clicked again, a save acts on the order now shown, also
// when the database refuses that write too.
TEST_F(OrdineLettoTest, ACommandOnANumberTypedOverTheOrderShownFindsItAndStops) {
    dueOrdiniTenuti();
    const ScansionePronta scansione(host, launcher);
    const QStringList tenuti = registrazioniSospese().nomi();
    launcher.results[kEntryCercaProgetti] = {true, "2404"};
    const auto annulla = [this] {
        selectState(p->cmbAvanzamentoLumo03, "X");
        p->txtDataChiusuraLumo03->setText("151226");
    };
    const auto cambia = [this] { p->txtDescrizioneLumo03->setPlainText("Descrizione digitata"); };
    const auto nulla = [] {};
    struct Comando {
        const char* nome;
        std::function<void()> prima; // on the order shown, before the number is typed
        std::function<void()> clic;
        bool salva; // clicked again, it saves the order shown
    };
    const std::vector<Comando> comandi = {
        {"Conferma Ordine e continua, Annullato", annulla, [this] { p->imgCmdLumo03[1]->click(); }, false},
        {"Conferma e pulisci maschera, Annullato", annulla, [this] { p->imgCmdLumo03[5]->click(); }, false},
        {"Annulla Ordine", annulla, [this] { p->imgCmdLumo03[3]->click(); }, false},
        {"Conferma Ordine e continua", cambia, [this] { p->imgCmdLumo03[1]->click(); }, true},
        {"Conferma e pulisci maschera", cambia, [this] { p->imgCmdLumo03[5]->click(); }, true},
        {"Ordine on line", nulla, [this] { p->imgCmdLumo03[2]->click(); }, false},
        {"Crea Nuovo Mandato", nulla, [this] { p->imgCmdLumo03[4]->click(); }, false},
        {"Assegna a Progetto", cambia, [this] { p->imgChangeProjectLumo03->click(); }, false},
        {"Annotazioni Interne", nulla, [this] { p->imgEspandiNoteLumo03->click(); }, false},
        {"Allega documento", nulla, [this] { p->imgAllegaDocumentazioneLumo03->click(); }, false},
        {"Scansione documento", nulla, [this] { p->imgScannerLumo03->click(); }, false},
        {"an entry of the hours list", nulla,
         [this] {
             if (QTreeWidgetItem* riga = p->lstConsuntivoLumo03->topLevelItem(0)) {
                 riga->setSelected(true);
                 emit p->lstConsuntivoLumo03->itemDoubleClicked(riga, 0);
             }
         },
         false},
    };
    struct Digitato {
        const char* nome;
        QString mostrato, digitato;
        MsgAnswer risposta;
        // What the panel shows after the click: key, number, description
        // ("" for the one it showed before), and the question asked.
        QString chiave, numero, descrizione;
        QStringList messaggi;
    };
    const std::vector<Digitato> digitati = {
        {"10002, a kept change, over 10001",
         "10001",
         "10002",
         MsgAnswer::No,
         "L10002",
         "10002",
         "Import cambiato",
         {}},
        {"10008, a kept new order, over 10001",
         "10001",
         "10008",
         MsgAnswer::No,
         "R10008",
         "10008",
         descrizione10008,
         {}},
        {"10001 over the kept 10008, kept",
         "10008",
         "10001",
         MsgAnswer::No,
         "R10008",
         "10008",
         "",
         {domandaSospeso("10008")}},
    };
    for (const Digitato& d : digitati) {
        for (const Comando& c : comandi) {
            SCOPED_TRACE(std::string(d.nome) + " / " + c.nome);
            mostra(d.mostrato);
            ASSERT_EQ(p->txtIDManualeLumo03->text(), d.mostrato);
            // The kept 10008 has no hours to choose from.
            if (p->lstConsuntivoLumo03->topLevelItemCount() == 0 && QString(c.nome).startsWith("an entry"))
                continue;
            c.prima();
            // A scan would find the folders of both orders.
            scansione.cartelle(p->txtDataAperturaLumo03->text(), {d.mostrato, d.digitato});
            const QString descrizionePrima = p->txtDescrizioneLumo03->toPlainText();
            const QString prima = archivi();
            sim.clearJournal();
            launcher.opened.clear();
            published.clear();
            renders = 0;
            boxes.answers.enqueue(d.risposta);
            p->txtIDManualeLumo03->setText(d.digitato);
            c.clic();
            boxes.answers.clear();

            EXPECT_EQ(boxes.texts(), d.messaggi);
            EXPECT_EQ(p->chiaveOrdine(), d.chiave);
            EXPECT_EQ(p->txtIDManualeLumo03->text(), d.numero);
            EXPECT_EQ(p->txtDescrizioneLumo03->toPlainText(),
                      d.descrizione.isEmpty() ? descrizionePrima : d.descrizione);
            EXPECT_EQ(scritture(), QStringList{});
            EXPECT_EQ(archivi(), prima);
            EXPECT_EQ(registrazioniSospese().nomi(), tenuti);
            EXPECT_TRUE(published.isEmpty());
            EXPECT_TRUE(launcher.opened.isEmpty()) << launcher.entries().join(';').toStdString();
            EXPECT_EQ(renders, 0);
            EXPECT_TRUE(mail.sent.isEmpty());
            EXPECT_EQ(scansione.pagine(), QStringList{});

            if (!c.salva || d.messaggi.size() > 0)
                continue;
            // Clicked again on what it now shows, the database refusing the
            // write: the order shown is booked again and stays kept; the
            // order typed over is untouched in both stores.
            boxes.shown.clear();
            sim.clearJournal();
            {
                RowsHeld held(conn(), databaseName(), "lumo03");
                c.clic();
            }
            EXPECT_EQ(boxes.texts(),
                      QStringList{kMessaggioAttesaBlocco + "\r\n" + rigaSoloGestionale(d.numero)});
            EXPECT_EQ(scritture(),
                      QStringList{"TRBPGM.int VAR,123,/usr/tmp/lumo03_2401_" + d.numero + ".txt"});
            EXPECT_EQ(archivi(), prima);
            EXPECT_EQ(registrazioniSospese().nomi(), tenuti);
            EXPECT_EQ(p->chiaveOrdine(), d.chiave);
        }
    }
    EXPECT_EQ(column("CONCAT_WS('|', stato, descrizione)", 10001), "6|Stampa delle giacenze per ubicazione");
    EXPECT_FALSE(annullatoNelGestionale("10001"));
    EXPECT_FALSE(annullatoNelGestionale("10002"));
    EXPECT_FALSE(annullatoNelGestionale("10008"));
}

// "Annullato" and "Conferma" on an order the database does not hold as the
// back office does: the new order and the change the program keeps, and the
// back office's proposal. The annulment is refused before anything is sent,
// naming the order (never "risulta inesistente") and the way to finish it
// first: no history row without its order, the kept orders stay kept. The
// route, the database refusing its first save too: typed back it shows as
// booked, saved it is stored, annulled it is annulled in both stores and
// no longer kept, and typed back again it shows annulled, never active.
TEST_F(OrdineLettoTest, AnOrderTheDatabaseLacksIsAnnulledOnlyOnceFinishedAndNeverComesBackActive) {
    dueOrdiniTenuti();
    sim.updateState([](QJsonObject& s) {
        QJsonObject ordini = s.value("lumo03").toObject();
        ordini.insert("10007",
                      QJsonObject{{"ditta", "123"},
                                  {"record", "10007|011226||4||||MG|Lettore barcode||||||MR|AV|P|1|Sig. "
                                             "Galli|N|2401|||123|"}});
        s.insert("lumo03", ordini);
    });
    const auto annullaDalPannello = [this] {
        selectState(p->cmbAvanzamentoLumo03, "X");
        p->txtDataChiusuraLumo03->setText("151226");
        p->imgCmdLumo03[1]->click();
    };
    const struct {
        const char* numero;
        const char* nome;
        const char* chiave;
        std::function<void()> completa; // what its save still needs
    } casi[] = {
        {"10008", "L'ordine 10008", "R10008", [] {}},
        {"10002", "La modifica dell'ordine 10002", "L10002", [] {}},
        {"10007", "L'ordine 10007", "R10007",
         [this] {
             p->txtDataConsegnaLumo03->setText("201226");
             selectByText(p->cmbTesterLumo03, "SI");
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.numero);
        const int numero = QString(c.numero).toInt();
        const QString rifiuto = annullamentoRifiutato(c.nome, c.numero);
        mostra(c.numero);
        ASSERT_EQ(p->chiaveOrdine(), c.chiave);
        c.completa();
        const QStringList tenuti = registrazioniSospese().nomi();
        const QString prima = archivi();
        sim.clearJournal();
        published.clear();
        mail.sent.clear();
        annullaDalPannello();
        ASSERT_EQ(boxes.texts(), QStringList{rifiuto});
        EXPECT_EQ(boxes.last().title, "ATTENZIONE");
        EXPECT_FALSE(boxes.texts().join(';').contains("inesistente"));
        EXPECT_EQ(scritture(), QStringList{});
        EXPECT_EQ(archivi(), prima);
        EXPECT_EQ(registrazioniSospese().nomi(), tenuti);
        EXPECT_EQ(p->chiaveOrdine(), c.chiave);
        EXPECT_EQ(p->txtIDManualeLumo03->text(), c.numero);
        EXPECT_TRUE(published.isEmpty());
        EXPECT_TRUE(mail.sent.isEmpty());

        // Typed back, saved while the database still refuses: kept under
        // its name, and its annulment still refused.
        mostra(c.numero);
        EXPECT_NE(stato(), "X");
        c.completa();
        {
            RowsHeld held(conn(), databaseName(), "lumo03");
            EXPECT_EQ(salva(), "NOT_COMPLETED");
        }
        EXPECT_EQ(registrazioniSospese().nomi().count(c.nome), 1);
        boxes.shown.clear();
        sim.clearJournal();
        annullaDalPannello();
        EXPECT_EQ(boxes.texts(), QStringList{rifiuto});
        EXPECT_EQ(scritture(), QStringList{});
        EXPECT_FALSE(annullatoNelGestionale(c.numero));
        EXPECT_EQ(
            count("SELECT COUNT(*) FROM flussolumo03 WHERE stato='X' AND idLumo03=" + QString(c.numero)), 0);

        // Finished, then annulled: in both stores, no longer kept.
        mostra(c.numero);
        EXPECT_EQ(salva(), "COMPLETED");
        EXPECT_FALSE(registrazioniSospese().contiene(GenereRegistrazione::Ordine, c.numero));
        boxes.shown.clear();
        sim.clearJournal();
        annullaDalPannello();
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_EQ(scritture(), QStringList{"TRBPGM.int DEL," + QString(c.numero)});
        EXPECT_TRUE(annullatoNelGestionale(c.numero));
        EXPECT_EQ(column("CONCAT_WS('|', stato, dataStato)", numero), "X|2026-12-15");
        EXPECT_EQ(
            count("SELECT COUNT(*) FROM flussolumo03 WHERE stato='X' AND idLumo03=" + QString(c.numero)), 1);
        EXPECT_FALSE(registrazioniSospese().nomi().contains(c.nome));

        // Typed back: annulled, nothing to confirm.
        mostra(c.numero);
        EXPECT_EQ(p->chiaveOrdine(), "L" + QString(c.numero));
        EXPECT_EQ(stato(), "X");
        EXPECT_FALSE(p->imgCmdLumo03[1]->isEnabled());
        EXPECT_FALSE(p->imgCmdLumo03[5]->isEnabled());
    }
    EXPECT_TRUE(registrazioniSospese().vuoto());
    // The orders never shown keep their state.
    EXPECT_EQ(column("stato", 10001), "6");
    EXPECT_FALSE(annullatoNelGestionale("10001"));
}

} // namespace
