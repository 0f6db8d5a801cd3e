// One round of an order's documents in the workspace, with the pieces the
// demo runs: the back-office simulator with its demo seed, the report-server
// simulator, SANE's test backend and the mail handed to a script that saves
// it in a folder. Only the file dialogs and the shell are stand-ins.

#include "app/windows.h"
#include "common/cp1252.h"
#include "lists/combos.h"
#include "output/frminet.h"
#include "output/maildecode.h"
#include "platform/mail.h"
#include "platform/registry.h"
#include "reportserver-sim/reportserver.h"
#include "support/sanetest.h"
#include "support/testfiles.h"
#include "workorders/formscansione.h"
#include "workorders/lumo03panel.h"
#include "workspace/workspacetest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

class WorkOrderDemoTest : public WorkspaceTest {
  protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        QFile seedFile(TestDatabase::sourceFile("tools/backoffice-sim/seeds/workorders.json"));
        ASSERT_TRUE(seedFile.open(QIODevice::ReadOnly));
        const QJsonObject seed = QJsonDocument::fromJson(seedFile.readAll()).object();
        // As the simulator takes seeds: objects key by key; company 123
        // bills by invoice.
        sim.updateState([&](QJsonObject& s) {
            for (auto it = seed.begin(); it != seed.end(); ++it) {
                if (!it.value().isObject()) {
                    s.insert(it.key(), it.value());
                    continue;
                }
                QJsonObject merged = s.value(it.key()).toObject();
                const QJsonObject add = it.value().toObject();
                for (auto a = add.begin(); a != add.end(); ++a)
                    merged.insert(a.key(), a.value());
                s.insert(it.key(), merged);
            }
            QJsonObject flags = s.value("destinazioniDitte").toObject();
            flags.insert("123", "F");
            s.insert("destinazioniDitte", flags);
        });

        ASSERT_TRUE(tree.isValid());
        for (const char* folder : {"home", "home/trasferimento", "doc", "tmp", "reports", "src", "posta"})
            ASSERT_TRUE(QDir(tree.path()).mkpath(QString::fromLatin1(folder)));
        host.folder = path("home");
        host.temp = path("tmp");
        gPathDocumentazione = path("doc");
        gPathTemp = path("tmp");
        gPathReports = path("reports");
        gIdPc = "PC99";
        gLog.fileName = path("home/Velmaro.log");
        for (const QString& name : QDir(TestDatabase::sourceFile("reports")).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(TestDatabase::sourceFile("reports/" + name), path("reports/" + name)));

        // The demo's mail: a sendmail stand-in that keeps each message.
        const QString saver = path("home/salva-posta");
        writeBytes(saver, "#!/bin/sh\nmkdir -p \"$1\" && cat > \"$1/$(date +%s%N).eml\"\n");
        QFile::setPermissions(saver, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeBytes(path("home/velmaro.properties.ini"),
                   "[MAIL]\r\nCOMMAND=" + saver.toUtf8() + " " + path("posta").toUtf8() + "\r\n");
        setMailService(nullptr);

        // The report server reads the same database and serves the tree.
        server.setConnectionString(TestDatabase::connectionString(databaseName()));
        server.setDocumentRoot(path("doc"));
        ASSERT_TRUE(server.start(0));
        gUrlServerBirt = server.reportBaseUrl();
        frmINET::setTimeouts(3000, 8000);

        // SANE's test backend, its first device chosen before, grey at 50 dpi.
        ASSERT_TRUE(useSaneTestBackend());
        gScannerDisponibile = true;
        writeBytes(path("home/Scanner.ini"), "[MAIN]\r\nRisoluzione=50\r\nTipoScansione=GRAY\r\n");
        ASSERT_EQ(registryService().createKey(RegRoot::CurrentUser, FormScansione::defaultSourceKey()),
                  kRegOk);
        ASSERT_EQ(scriviValoreRegistro(RegRoot::CurrentUser, FormScansione::defaultSourceKey(),
                                       FormScansione::kDefaultSource, QStringLiteral("S"),
                                       QStringLiteral("0")),
                  kRegOk);

        setWindowLauncher(nullptr);
        registerWindows();
    }
    void TearDown() override {
        setWindowLauncher(&launcher);
        server.stop();
        frmINET::setTimeouts(15000, 30000);
        gScannerDisponibile = false;
        gPathDocumentazione.clear();
        gPathTemp.clear();
        gPathReports.clear();
        gUrlServerBirt.clear();
        gLog.fileName.clear();
        WorkspaceTest::TearDown();
    }

    QString path(const QString& relative) const { return tree.filePath(relative); }
    QStringList files(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    void trova(const QString& numero) {
        w.txtIDManualeLumo03->setText(numero);
        w.panelLumo03->executeCercaLumo03();
    }
    void stato(const QString& codice) {
        w.cmbAvanzamentoLumo03->setCurrentIndex(getIndiceAvanzamentoLumo03(gAvanzamentiLumo03, codice));
    }

    QTemporaryDir tree;
    rssim::ReportServerSimulator server;
    RecordingShell shell;
    RecordingFileDialog dialogs;
};

TEST_F(WorkOrderDemoTest, AnOrdersDocumentsLandInItsFolder) {
    const QString folder = path("doc/2024/10001");
    withWorkspace([&] {
        Lumo03Panel* p = w.panelLumo03;
        scegliProgetto(2401);
        tab(2);

        // Saving publishes the page from the report server into the folder.
        trova("10001");
        ASSERT_EQ(controlTag(w.txtIDManualeLumo03), "L10001");
        p->imgCmdLumo03[1]->click();
        EXPECT_EQ(takeMessages(), QStringList{});
        const QByteArray page = readAll(folder + "/10001.html");
        EXPECT_TRUE(page.contains("window.resizeTo(800,600)"));
        EXPECT_TRUE(fromCp1252(page).contains("Stampa delle giacenze per ubicazione"));

        // "  Ordine   on line " publishes again and opens it.
        p->imgCmdLumo03[2]->click();
        EXPECT_EQ(shell.opened, QStringList{folder + "/10001.html"});

        // A shared annotation, through its window.
        whenModal([](QWidget* modal) {
            ASSERT_EQ(modal->objectName(), "frmAnnotazioneCondivisa");
            child<QPlainTextEdit>(modal, "txtUpdate")->setPlainText("Rivisto con il magazzino");
            child<CommandImage>(modal, "imgConferma")->click();
        });
        p->imgEspandiNoteLumo03->click();
        EXPECT_EQ(p->txtNoteLumo03->toPlainText(), "Rivisto con il magazzino");

        // An attachment and a scanned page.
        writeBytes(path("src/Layout etichetta.pdf"), "%PDF-1.4 etichetta");
        dialogs.answers << path("src/Layout etichetta.pdf");
        p->imgAllegaDocumentazioneLumo03->click();
        whenModal([](QWidget* modal) {
            ASSERT_EQ(modal->objectName(), "FormScansione");
            child<CommandImage>(modal, "ImgButtons(1)")->click();
            child<CommandImage>(modal, "ImgButtons(0)")->click();
        });
        dialogs.answers << folder + "/scandoc.jpg";
        p->imgScannerLumo03->click();
        EXPECT_EQ(takeMessages(), QStringList{});

        // A new time sheet on an order without folder renders its page and PDF,
        // then opens the programmer's time sheet on that order.
        trova("10002");
        ASSERT_EQ(controlTag(w.txtIDManualeLumo03), "L10002");
        QString foglio;
        whenModal([&](QWidget* modal) {
            foglio = modal->objectName() + " " + child<QLineEdit>(modal, "txtLumo03")->text();
            child<CommandImage>(modal, "imgEsci")->click();
        });
        p->imgCmdLumo03[4]->click();
        EXPECT_EQ(foglio, "frmMandatoLumo03 10002");

        // Closing an order mails its requester.
        trova("10001");
        stato("C");
        p->testoDocumentazioneODL = "Menu: Magazzino > Giacenze";
        p->imgCmdLumo03[1]->click();
        EXPECT_EQ(takeMessages(), QStringList{});
    });

    EXPECT_EQ(files(folder), (QStringList{"10001.annotazioni.txt", "10001.documentazione.txt", "10001.html",
                                          "Layout etichetta.pdf", "scandoc.jpg"}));
    EXPECT_TRUE(readAll(folder + "/10001.annotazioni.txt").startsWith(QByteArray(30, '-') + "\r\n***\r\n"));
    EXPECT_TRUE(readAll(folder + "/10001.annotazioni.txt").contains("Rivisto con il magazzino"));
    EXPECT_EQ(readAll(folder + "/Layout etichetta.pdf"), QByteArray("%PDF-1.4 etichetta"));
    EXPECT_EQ(QImageReader(folder + "/scandoc.jpg").format(), QByteArray("jpeg"));

    const QString folder2 = path("doc/2024/10002");
    EXPECT_EQ(files(folder2), (QStringList{"10002.html", "10002.pdf"}));
    EXPECT_TRUE(readAll(folder2 + "/10002.html").contains("Import degli articoli dal vecchio archivio"));
    EXPECT_TRUE(readAll(folder2 + "/10002.pdf").startsWith("%PDF"));

    const QStringList mails = files(path("posta"));
    ASSERT_EQ(mails.size(), 1);
    const ParsedMail mail = parseMail(readAll(path("posta/") + mails[0]));
    EXPECT_EQ(mail.headers.value("To"), "niccolo.conti@example.com");
    EXPECT_EQ(mail.headers.value("Subject").toStdString(), "ALFA SISTEMI S.P.A. - Chiusura ODL N° 10001 - ");
}

// An order with a note shows it after a new entry through "Crea Nuovo
// Mandato", and the order's save keeps it: a folder without annotations (the
// demo's 10001 as scripts/run publishes it) adds none; no folder yet, the
// render that makes it first writes the note as its first annotation.
TEST_F(WorkOrderDemoTest, AnOrdersNoteOutlivesANewEntryAndTheOrdersSave) {
    const QString nota = "Ordinare per scaffale e ripiano.";
    const QString folder = path("doc/2024/10001");
    withWorkspace([&] {
        Lumo03Panel* p = w.panelLumo03;
        scegliProgetto(2401);
        tab(2);
        for (const bool cartella : {true, false}) {
            SCOPED_TRACE(cartella ? "folder without annotations" : "no folder");
            ASSERT_TRUE(QDir(path("doc/2024")).removeRecursively());
            if (cartella) {
                ASSERT_TRUE(QDir().mkpath(folder));
            }
            exec("UPDATE lumo03 SET note='" + nota + "' WHERE idLumo03=10001");
            const int voci = count("SELECT COUNT(*) FROM mandato_lumo03 WHERE idLumo03=10001");
            trova("10001");
            ASSERT_EQ(p->txtNoteLumo03->toPlainText(), nota);

            whenModal([](QWidget* modal) {
                ASSERT_EQ(modal->objectName(), "frmMandatoLumo03");
                typeText(child<QLineEdit>(modal, "txtOreLavorate"), "0:15");
                child<CommandImage>(modal, "imgAggiornaMandato")->click();
                if (modal->isVisible())
                    child<CommandImage>(modal, "imgEsci")->click();
            });
            p->imgCmdLumo03[4]->click();
            EXPECT_EQ(count("SELECT COUNT(*) FROM mandato_lumo03 WHERE idLumo03=10001"), voci + 1);
            EXPECT_EQ(takeMessages().filter("CREATO MANDATO").size(), 1);
            EXPECT_EQ(p->txtNoteLumo03->toPlainText(), nota);

            // "Conferma Ordine e continua".
            p->imgCmdLumo03[1]->click();
            EXPECT_EQ(takeMessages(), QStringList{});
            EXPECT_EQ(value("SELECT IFNULL(note, '<NULL>') FROM lumo03 WHERE idLumo03=10001"), nota);
        }
    });
}

// The annotation images of the order panel and of the programmer's sheet
// opened on it: left without a new annotation (no annotation file yet), each
// note box keeps the order's note and the saves store it; a new annotation is
// shown and stored in its place.
TEST_F(WorkOrderDemoTest, AnOrdersNoteOutlivesItsAnnotationImages) {
    const QString nota = "Ordinare per scaffale e ripiano.";
    const QString nuova = "Rivisto con il magazzino";
    const QString folder = path("doc/2024/10001");
    const QString notaOrdine = "SELECT IFNULL(note, '<NULL>') FROM lumo03 WHERE idLumo03=10001";
    // The entries of the order, and the note of the one added since.
    const QString voce = "CONCAT(operatore, '/', anno, '/', mandato)";
    const auto voci = [&] {
        return value("SELECT IFNULL(GROUP_CONCAT(" + voce +
                     "), '') FROM mandato_lumo03 WHERE idLumo03=10001");
    };
    const auto notaNuovaVoce = [&](const QString& prima) {
        return value(
            "SELECT IFNULL(note, '<NULL>') FROM mandato_lumo03 WHERE idLumo03=10001 AND NOT FIND_IN_SET(" +
            voce + ", '" + prima + "')");
    };
    // The annotation window, left or with a new annotation confirmed.
    const auto annotazione = [](const QString& testo) {
        whenModal([testo](QWidget* modal) {
            ASSERT_EQ(modal->objectName(), "frmAnnotazioneCondivisa");
            if (testo.isEmpty()) {
                child<CommandImage>(modal, "imgEsci")->click();
                return;
            }
            child<QPlainTextEdit>(modal, "txtUpdate")->setPlainText(testo);
            child<CommandImage>(modal, "imgConferma")->click();
        });
    };
    // "Crea Nuovo Mandato": the programmer's sheet shows the order's note,
    // its annotation image is used, 0:15 are saved.
    const auto nuovaVoce = [&](Lumo03Panel* p, const QString& testo, const QString& mostrata) {
        QString notaAperta;
        QString notaDopo;
        whenModal([&](QWidget* modal) {
            ASSERT_EQ(modal->objectName(), "frmMandatoLumo03");
            auto* note = child<QPlainTextEdit>(modal, "txtNote");
            notaAperta = note->toPlainText();
            typeText(child<QLineEdit>(modal, "txtOreLavorate"), "0:15");
            annotazione(testo);
            child<CommandImage>(modal, "imgEspandiNotaMandato")->click();
            notaDopo = note->toPlainText();
            child<CommandImage>(modal, "imgAggiornaMandato")->click();
            if (modal->isVisible())
                child<CommandImage>(modal, "imgEsci")->click();
        });
        p->imgCmdLumo03[4]->click();
        EXPECT_EQ(notaAperta, mostrata);
        EXPECT_EQ(notaDopo, testo.isEmpty() ? mostrata : testo);
        EXPECT_EQ(takeMessages().filter("CREATO MANDATO").size(), 1);
    };

    withWorkspace([&] {
        Lumo03Panel* p = w.panelLumo03;
        scegliProgetto(2401);
        tab(2);
        ASSERT_TRUE(QDir(path("doc/2024")).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        exec("UPDATE lumo03 SET note='" + nota + "' WHERE idLumo03=10001");
        trova("10001");
        ASSERT_EQ(p->txtNoteLumo03->toPlainText(), nota);

        // The panel's image, the window left: the note stays and is saved.
        annotazione(QString());
        p->imgEspandiNoteLumo03->click();
        EXPECT_EQ(p->txtNoteLumo03->toPlainText(), nota);
        p->imgCmdLumo03[1]->click();
        EXPECT_EQ(takeMessages(), QStringList{});
        EXPECT_EQ(value(notaOrdine), nota);

        // The sheet's image, the window left: the entry stores the order's note.
        QString prima = voci();
        nuovaVoce(p, QString(), nota);
        EXPECT_EQ(notaNuovaVoce(prima), nota);
        EXPECT_EQ(p->txtNoteLumo03->toPlainText(), nota);
        p->imgCmdLumo03[1]->click();
        EXPECT_EQ(takeMessages(), QStringList{});
        EXPECT_EQ(value(notaOrdine), nota);

        // A new annotation on the panel is shown and saved as the order's note.
        annotazione(nuova);
        p->imgEspandiNoteLumo03->click();
        EXPECT_EQ(p->txtNoteLumo03->toPlainText(), nuova);
        p->imgCmdLumo03[1]->click();
        EXPECT_EQ(takeMessages(), QStringList{});
        EXPECT_EQ(value(notaOrdine), nuova);

        // One on the sheet is its entry's note and, after it, the order's.
        const QString terza = "Scaffali rinumerati";
        prima = voci();
        nuovaVoce(p, terza, nuova);
        EXPECT_EQ(notaNuovaVoce(prima), terza);
        EXPECT_EQ(p->txtNoteLumo03->toPlainText(), terza);
        p->imgCmdLumo03[1]->click();
        EXPECT_EQ(takeMessages(), QStringList{});
        EXPECT_EQ(value(notaOrdine), terza);
    });
    const QByteArray annotazioni = readAll(folder + "/10001.annotazioni.txt");
    EXPECT_TRUE(annotazioni.contains("Rivisto con il magazzino")) << annotazioni.constData();
    EXPECT_TRUE(annotazioni.startsWith(QByteArray(30, '-') + "\r\n***")) << annotazioni.constData();
}

// The demo as scripts/run starts it: the simulator on every seed of
// tools/backoffice-sim/seeds, in the order the script gives them. Each demo
// order saves from the workspace ("Conferma Ordine e continua"), the closed
// 10005 too: as it is shown, or, for 10004 (documentation "to be chosen") and
// 10006 (no referent yet), once the user gives what the refusal asks. The
// first save of an order with a note writes the note into its folder, which
// has no annotations yet, as the first annotation.
TEST_F(WorkOrderDemoTest, EveryDemoOrderSavesOnTheDemosBackOffice) {
    const QDir seeds(TestDatabase::sourceFile("tools/backoffice-sim/seeds"));
    for (const QString& name : seeds.entryList({"*.json"}, QDir::Files, QDir::Name)) {
        QFile f(seeds.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        sim.mergeSeed(QJsonDocument::fromJson(f.readAll()).object());
    }
    const QMap<QString, QString> note{{"10001", "Ordinare per scaffale e ripiano."},
                                      {"10005", "Formato 100x50, stampante Zebra."}};
    // A refusal of the save and what the user gives then.
    using Richiesta = std::pair<QString, std::function<void()>>;
    struct Ordine {
        QString numero;
        std::vector<Richiesta> richieste; // in the order the save asks
    };
    const Richiesta senzaTest{"Specificare se occorre un TEST ed eventualmente l'operatore.", [&] {
                                  QComboBox* c = w.cmbTesterLumo03;
                                  c->setCurrentIndex(c->findText("NO"));
                                  ASSERT_EQ(c->currentText(), "NO");
                              }};
    const std::vector<Ordine> ordini = {
        {"10001", {}},
        {"10002", {}},
        {"10003", {}},
        {"10004",
         {{"Selezionare la Documentazione.",
           [&] {
               QComboBox* c = w.panelLumo03->cmbDocumentazioneLumo03;
               for (int i = 0; i < c->count(); ++i)
                   if (c->itemText(i).startsWith("N "))
                       c->setCurrentIndex(i);
               ASSERT_TRUE(c->currentText().startsWith("N ")) << c->currentText().toStdString();
           }},
          senzaTest}},
        {"10005", {}},
        {"10006",
         {{"Specificare il referente per il LUMO03.",
           [&] { w.panelLumo03->txtClienteRichiedenteLumo03->setText("Sig. Marco Fabbri"); }},
          senzaTest}},
    };
    const auto registrato = [&](const QString& numero) {
        return value(
            "SELECT CONCAT_WS('|', stato, descrizione, IFNULL(note, '')) FROM lumo03 WHERE idLumo03=" +
            numero);
    };
    withWorkspace([&] {
        tab(2);
        for (const Ordine& o : ordini) {
            SCOPED_TRACE(o.numero.toStdString());
            const QString prima = registrato(o.numero);
            // The folder scripts/run publishes, without annotations.
            ASSERT_TRUE(QDir().mkpath(path("doc/2024/" + o.numero)));
            trova(o.numero);
            ASSERT_EQ(controlTag(w.txtIDManualeLumo03), "L" + o.numero);
            takeMessages();
            w.panelLumo03->imgCmdLumo03[1]->click();
            for (const auto& [rifiuto, da] : o.richieste) {
                EXPECT_EQ(takeMessages(), QStringList{rifiuto});
                da();
                w.panelLumo03->imgCmdLumo03[1]->click();
            }
            EXPECT_EQ(takeMessages(), QStringList{});
            EXPECT_EQ(registrato(o.numero), prima);
            EXPECT_TRUE(QFileInfo::exists(path("doc/2024/" + o.numero + "/" + o.numero + ".html")));
            const QString annotazioni = path("doc/2024/" + o.numero + "/" + o.numero + ".annotazioni.txt");
            if (note.contains(o.numero))
                EXPECT_TRUE(fromCp1252(readAll(annotazioni)).contains(note.value(o.numero)));
            else
                EXPECT_FALSE(QFileInfo::exists(annotazioni));
        }
    });
}

} // namespace
