// The work-order panel's document buttons, its page command and the
// rendering before a new programmer time sheet, each reaching the real
// order-document procedures on a temporary document tree.

#include "app/windows.h"
#include "forms/windowentries.h"
#include "orders/documentiordine.h"
#include "support/dbfaults.h"
#include "support/fakescanner.h"
#include "support/modal.h"
#include "support/testfiles.h"
#include "workorders/documentilaterali.h"
#include "workorders/lumo03paneltest.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class Lumo03DocumentsTest : public Lumo03PanelTest {
  protected:
    void SetUp() override {
        Lumo03PanelTest::SetUp();
        ASSERT_TRUE(tree.isValid());
        for (const char* folder : {"home", "doc", "tmp", "reports", "src"})
            ASSERT_TRUE(QDir(tree.path()).mkpath(QString::fromLatin1(folder)));
        host.folder = path("home");
        host.temp = path("tmp");
        host.name = "PC99";
        m_saved = {gPathDocumentazione, gPathTemp, gPathReports, gIdPc};
        gPathDocumentazione = path("doc");
        gPathTemp = path("tmp");
        gPathReports = path("reports");
        gIdPc = "PC99";
        m_scanner = gScannerDisponibile;
        gScannerDisponibile = true;
    }
    void TearDown() override {
        gPathDocumentazione = m_saved.value(0);
        gPathTemp = m_saved.value(1);
        gPathReports = m_saved.value(2);
        gIdPc = m_saved.value(3);
        gScannerDisponibile = m_scanner;
        Lumo03PanelTest::TearDown();
    }

    QString path(const QString& relative) const { return tree.filePath(relative); }
    // Order 10001 of project 2401, opened in 2024, stored and shown.
    QString mostra10001() {
        scegliProgetto(2401);
        trova("10001");
        EXPECT_EQ(p->chiaveOrdine(), "L10001");
        return path("doc/2024/10001");
    }
    QStringList files(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir tree;
    RecordingShell shell;
    RecordingFileDialog dialogs;

  private:
    QStringList m_saved;
    bool m_scanner = false;
};

TEST_F(Lumo03DocumentsTest, TheFolderButtonsWorkInTheShownOrdersFolder) {
    const QString folder = mostra10001();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString annotazioni = folder + "/10001.annotazioni.txt";
    // The block the window adds, and its answer that it added one.
    ASSERT_TRUE(aggiungiAnnotazione(annotazioni, "Nota condivisa"));
    launcher.results.insert(kEntryAnnotazioneCondivisa, {true, {}});

    p->imgEspandiNoteLumo03->click();
    ASSERT_EQ(launcher.entries(), QStringList{kEntryAnnotazioneCondivisa});
    EXPECT_EQ(launcher.opened[0].arguments.value(0).toString(), annotazioni);
    EXPECT_EQ(p->txtNoteLumo03->toPlainText(), "Nota condivisa");

    writeBytes(path("src/Specifica.PDF"), "specifica");
    dialogs.answers << path("src/Specifica.PDF");
    p->imgAllegaDocumentazioneLumo03->click();
    EXPECT_EQ(readAll(folder + "/Specifica.PDF"), QByteArray("specifica"));

    p->imgSfogliaAllegatiLumo03->click();
    EXPECT_EQ(shell.opened, QStringList{folder});

    writeBytes(path("home/Scanner.ini"), "[MAIN]\r\n");
    writeBytes(path("tmp/pagina1.jpg"), "uno");
    writeBytes(path("tmp/pagina2.jpg"), "due");
    launcher.results.insert(kEntryScansione,
                            {true, QStringList{path("tmp/pagina1.jpg"), path("tmp/pagina2.jpg")}});
    dialogs.answers << folder + "/scandoc.jpg";
    p->imgScannerLumo03->click();
    ASSERT_EQ(dialogs.saved.size(), 1);
    EXPECT_EQ(dialogs.saved[0].fileName, folder + "/scandoc.jpg");
    EXPECT_EQ(readAll(folder + "/scandoc01.jpg"), QByteArray("uno"));
    EXPECT_EQ(readAll(folder + "/scandoc02.jpg"), QByteArray("due"));
    EXPECT_EQ(files(folder),
              (QStringList{"10001.annotazioni.txt", "Specifica.PDF", "scandoc01.jpg", "scandoc02.jpg"}));
    EXPECT_TRUE(takeMessages().isEmpty());
}

// The scanner image runs the real scanning dialog on a scripted device: two
// pages acquired and confirmed land in the order's folder, numbered.
// An annotation window that fails is told by the panel's handler, never
// only logged, and the note box stays as it was.
TEST_F(Lumo03DocumentsTest, AnAnnotationWindowThatFailsIsTold) {
    struct Rotto final : WindowLauncher {
        WindowResult open(const QString&, const QVariantList&) override {
            throw VelmaroError(-1, "finestra non aperta");
        }
    } rotto;
    const QString folder = mostra10001();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString nota = p->txtNoteLumo03->toPlainText();
    EXPECT_EQ(nota, "Ordinare per scaffale e ripiano.");
    setWindowLauncher(&rotto);
    p->imgEspandiNoteLumo03->click();
    setWindowLauncher(&launcher);
    EXPECT_EQ(takeMessages(), QStringList{"-1 - finestra non aperta"});
    EXPECT_EQ(p->txtNoteLumo03->toPlainText(), nota);
}

TEST_F(Lumo03DocumentsTest, TheScannerImageScansIntoTheOrdersFolder) {
    FakeScanner scanner;
    scanner.imagesPerAcquisition << 2;
    setWindowLauncher(nullptr);
    registerWindows();
    const QString folder = mostra10001();
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(path("home/Scanner.ini"), "[MAIN]\r\n");
    ASSERT_TRUE(p->imgScannerLumo03->isEnabled());
    dialogs.answers << folder + "/scandoc.jpg";
    whenModal([](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), "FormScansione");
        child<CommandImage>(modal, "ImgButtons(1)")->click();
        child<CommandImage>(modal, "ImgButtons(0)")->click();
    });

    p->imgScannerLumo03->click();
    setWindowLauncher(&launcher);

    EXPECT_EQ(files(folder), (QStringList{"scandoc01.jpg", "scandoc02.jpg"}));
    // The device writes which of its images each page is.
    EXPECT_EQ(readAll(folder + "/scandoc01.jpg"), QByteArray("image 0\n"));
    EXPECT_EQ(readAll(folder + "/scandoc02.jpg"), QByteArray("image 1\n"));
    EXPECT_TRUE(takeMessages().isEmpty());
}

// An order not read whole (its table held while it was found): each command
// beside it is refused in its own words, as a command that did not run, not
// as a save; none opens a window, touches the order's folder or reaches
// either store.
TEST_F(Lumo03DocumentsTest, OnAnOrderNotReadWholeEachCommandIsRefusedAsNotRun) {
    const QString folder = mostra10001();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(aggiungiAnnotazione(folder + "/10001.annotazioni.txt", "Nota condivisa"));
    writeBytes(path("home/Scanner.ini"), "[MAIN]\r\n");
    writeBytes(path("src/Specifica.PDF"), "specifica");
    {
        TableHeld held(conn(), databaseName(), "lumo03", 1);
        trova("10001");
    }
    ASSERT_TRUE(p->caricamentoIncompleto().segnato());
    // What the order keeps in the database, its hours included.
    const auto archivio = [] {
        return value(
            "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM mandato_lumo03), "
            "(SELECT GROUP_CONCAT(CONCAT_WS(',', idLumo03, stato, note, Prerequisiti, TipoSpedizione) "
            "ORDER BY idLumo03) FROM lumo03))");
    };
    const QString archivioIniziale = archivio();
    const QStringList fileIniziali = files(folder);
    p->cmbProgrammatoreLumo03->setCurrentIndex(0);
    takeMessages();
    sim.clearJournal();
    const struct {
        const char* nome;
        CommandImage* comando;
    } casi[] = {
        {"Annotazioni Interne", p->imgEspandiNoteLumo03},
        {"Documentazione", p->imgDocumentazione},
        {"Allega documento", p->imgAllegaDocumentazioneLumo03},
        {"Sfoglia allegati", p->imgSfogliaAllegatiLumo03},
        {"Scansione documento", p->imgScannerLumo03},
        {"Programmi interessati e Prerequisiti", p->imgPrerequisitiLumo03},
        {"Istruzioni per la spedizione", p->imgIstruzioniSpedizioneLumo03},
        {"Crea Nuovo Mandato", p->imgCmdLumo03[4]},
        {"Ordine on line", p->imgCmdLumo03[2]},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // What each would take, were it run.
        dialogs.answers.clear();
        dialogs.answers.enqueue(path("src/Specifica.PDF"));
        launcher.results.insert(kEntryAnnotazioneCondivisa, {true, {}});
        ASSERT_TRUE(c.comando->isEnabled());
        c.comando->click();
        EXPECT_EQ(
            takeMessages(),
            QStringList{
                QStringLiteral("Non è stato possibile leggere per intero l'ordine 10001: il comando \"") +
                QString::fromUtf8(c.nome) +
                "\" non è stato eseguito. Scegliere di nuovo l'ordine con la ricerca accanto al "
                "suo numero, o digitarne di nuovo il numero, e ripetere il comando."});
    }
    EXPECT_TRUE(launcher.opened.isEmpty());
    EXPECT_TRUE(dialogs.opened.isEmpty());
    EXPECT_TRUE(dialogs.saved.isEmpty());
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(renders, 0);
    EXPECT_TRUE(published.isEmpty());
    EXPECT_EQ(files(folder), fileIniziali);
    EXPECT_EQ(archivio(), archivioIniziale);
    EXPECT_TRUE(sim.journal().commands().isEmpty()) << sim.journal().commands().join('\n').toStdString();
}

// "Ordine on line" on an order not read whole is refused in its own words
// whichever read left it so: the find that failed (which leaves the order
// without its key) or the time sheet of an entry that could not read it
// (which leaves the key): no page is published.
TEST_F(Lumo03DocumentsTest, OrdineOnLineRefusesAnOrderNotReadWholeWhicheverReadLeftIt) {
    const struct {
        const char* nome;
        std::function<void()> lettura;
    } casi[] = {
        {"the find",
         [&] {
             TableHeld held(conn(), databaseName(), "lumo03", 1);
             trova("10001");
         }},
        {"an entry's time sheet",
         [&] {
             launcher.results[kEntryMandatoProgrammatore] = {true, "2002"};
             launcher.results[kEntryModificaMandatoLumo03] = {true, true};
             ASSERT_EQ(p->lstConsuntivoLumo03->topLevelItemCount(), 1);
             p->lstConsuntivoLumo03->topLevelItem(0)->setSelected(true);
             p->lstConsuntivoLumo03_DblClick();
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        mostra10001();
        takeMessages();
        c.lettura();
        ASSERT_TRUE(p->caricamentoIncompleto().segnato());
        takeMessages();
        p->imgCmdLumo03[2]->click();
        EXPECT_EQ(
            takeMessages(),
            QStringList{"Non è stato possibile leggere per intero l'ordine 10001: il comando \"Ordine on "
                        "line\" non è stato eseguito. Scegliere di nuovo l'ordine con la ricerca accanto "
                        "al suo numero, o digitarne di nuovo il numero, e ripetere il comando."});
        EXPECT_TRUE(published.isEmpty());
    }
    // Found again whole, its page is published.
    trova("10001");
    p->imgCmdLumo03[2]->click();
    EXPECT_EQ(takeMessages(), QStringList{});
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(published[0].value(1), "10001");
}

// A stored order that was never published has no folder: the buttons say so
// or do nothing, and make none.
TEST_F(Lumo03DocumentsTest, WithoutAFolderTheButtonsRefuse) {
    const QString folder = mostra10001();
    writeBytes(path("home/Scanner.ini"), "[MAIN]\r\n");
    p->imgEspandiNoteLumo03->click();
    p->imgAllegaDocumentazioneLumo03->click();
    p->imgSfogliaAllegatiLumo03->click();
    p->imgScannerLumo03->click();
    EXPECT_EQ(takeMessages(),
              (QStringList{"ATTENZIONE: Per inserire l'annotazione è necessario confermare l'ordine",
                           "ATTENZIONE: Per aggiungere allegati è necessario confermare l'ordine",
                           "ATTENZIONE: Per aggiungere allegati è necessario confermare l'ordine"}));
    EXPECT_TRUE(launcher.opened.isEmpty());
    EXPECT_TRUE(dialogs.opened.isEmpty());
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// The three records of the order change only as their windows answer.
TEST_F(Lumo03DocumentsTest, DocumentationPrerequisitesAndShippingKeepWhatTheWindowsGiveBack) {
    mostra10001();
    p->testoDocumentazioneODL = "Testo di partenza";
    launcher.results.insert(kEntryText, {true, QStringLiteral("Testo nuovo")});
    launcher.results.insert(kEntryPrerequisiti, {true, QStringList{"Versione 6", "MAG010"}});
    launcher.results.insert(kEntryIstruzioniSpedizione,
                            {true, QStringList{"CONCORDATA", "150127", "Mario Rossi", "200127"}});
    p->IstruzioniSpedizioniLumo03 = CIstruzioniSpedizioneLumo03();

    p->imgDocumentazione->click();
    p->imgPrerequisitiLumo03->click();
    p->imgIstruzioniSpedizioneLumo03->click();

    ASSERT_EQ(launcher.entries(), (QStringList{kEntryText, kEntryPrerequisiti, kEntryIstruzioniSpedizione}));
    EXPECT_EQ(launcher.opened[0].arguments, QVariantList{"Testo di partenza"});
    EXPECT_EQ(launcher.opened[1].arguments, (QVariantList{"Versione 5.2 del gestionale", "MAG010, MAG020"}));
    // An empty "who informs the customer" is proposed from the customer contact.
    EXPECT_EQ(launcher.opened[2].arguments, (QVariantList{"", "", "Dott. Carlo Neri", ""}));
    EXPECT_EQ(p->testoDocumentazioneODL, "Testo nuovo");
    EXPECT_EQ(p->PrerequisitiLumo03.Prerequisiti, "Versione 6");
    EXPECT_EQ(p->PrerequisitiLumo03.ProgrammiInteressati, "MAG010");
    EXPECT_EQ(p->IstruzioniSpedizioniLumo03.Tipologia, "CONCORDATA");
    EXPECT_EQ(p->IstruzioniSpedizioniLumo03.DataConcordata, "150127");
    EXPECT_EQ(p->IstruzioniSpedizioniLumo03.ChiAvvisaIlCliente, "Mario Rossi");
    EXPECT_EQ(p->IstruzioniSpedizioniLumo03.DataSpedizione, "200127");

    // Left with Esci: nothing changes.
    launcher.results.clear();
    p->imgDocumentazione->click();
    p->imgPrerequisitiLumo03->click();
    EXPECT_EQ(p->testoDocumentazioneODL, "Testo nuovo");
    EXPECT_EQ(p->PrerequisitiLumo03.Prerequisiti, "Versione 6");
    EXPECT_TRUE(takeMessages().isEmpty());
}

// "  Ordine   on line " publishes the page into the order's folder and opens it.
TEST_F(Lumo03DocumentsTest, TheOnLineCommandPublishesAndOpensThePage) {
    p->neighbours.pubblicaOrdineLavoro = realNeighbours.pubblicaOrdineLavoro;
    const QString folder = mostra10001();
    ASSERT_EQ(p->lblBottoniLumo03[2]->text(), "  Ordine   on line ");
    launcher.results.insert(
        "frmINET.getHtmlFromServer",
        {true, QStringLiteral("<html><head><title>ODL 10001</title></head><body>ODL</body></html>")});

    p->imgCmdLumo03[2]->click();

    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_TRUE(launcher.opened[0].arguments.value(0).toString().endsWith("&ANNO=2024&ID_ORDINE=10001"));
    EXPECT_TRUE(readAll(folder + "/10001.html").endsWith("<body>ODL</body></html>"));
    // The panel's note (the stored one) becomes the first annotation.
    EXPECT_TRUE(readAll(folder + "/10001.annotazioni.txt").contains("Ordinare per scaffale e ripiano."));
    EXPECT_EQ(shell.opened, QStringList{folder + "/10001.html"});
    EXPECT_TRUE(takeMessages().isEmpty());
}

// "Crea Nuovo Mandato" on an order without folder renders it first: page and
// PDF land in the new folder before the time sheet opens.
TEST_F(Lumo03DocumentsTest, ANewTimeSheetOnAnOrderWithoutFolderRendersItFirst) {
    p->neighbours.renderOrderIntoFolder = realNeighbours.renderOrderIntoFolder;
    for (const char* name : {"lumo03.rep", "lumo03HTML.rep"})
        ASSERT_TRUE(QFile::copy(TestDatabase::sourceFile(QStringLiteral("reports/") + name),
                                path("reports/") + name));
    const QString folder = mostra10001();
    p->testoDocumentazioneODL = "Menu: Magazzino";

    p->imgCmdLumo03[4]->click();

    EXPECT_EQ(files(folder),
              (QStringList{"10001.annotazioni.txt", "10001.documentazione.txt", "10001.html", "10001.pdf"}));
    const QByteArray page = readAll(folder + "/10001.html");
    EXPECT_TRUE(page.contains("<a href=\"./10001.annotazioni.txt\">Annotazioni interne ODL</a>"));
    EXPECT_TRUE(page.contains("<a href=\"./10001.documentazione.txt\">Documentazione ODL</a>"));
    EXPECT_TRUE(page.contains("Stampa delle giacenze per ubicazione"));
    EXPECT_TRUE(readAll(folder + "/10001.pdf").startsWith("%PDF"));
    EXPECT_EQ(launcher.entries(), QStringList{"frmMandatoLumo03.executeInserimentoMandatoExt"});
    // The note box then shows the first annotation, made from the stored note.
    EXPECT_EQ(p->txtNoteLumo03->toPlainText(), "Ordinare per scaffale e ripiano.");

    // With the folder there, the next time sheet renders nothing again.
    QFile::remove(folder + "/10001.pdf");
    p->imgCmdLumo03[4]->click();
    EXPECT_FALSE(QFileInfo::exists(folder + "/10001.pdf"));
}

// "Crea Nuovo Mandato" on an order without folder whose render cannot read
// it (the order held): told once by the render, and no time sheet opens to
// wait on the order again.
TEST_F(Lumo03DocumentsTest, ANewTimeSheetOnAnOrderTheRenderCannotReadOpensNoSheet) {
    p->neighbours.renderOrderIntoFolder = realNeighbours.renderOrderIntoFolder;
    for (const char* name : {"lumo03.rep", "lumo03HTML.rep"})
        ASSERT_TRUE(QFile::copy(TestDatabase::sourceFile(QStringLiteral("reports/") + name),
                                path("reports/") + name));
    mostra10001();
    takeMessages();
    int letture = 0;
    {
        TableHeld tenuta(conn(), databaseName(), "lumo03", 1);
        StatementRecorder istruzioni(conn());
        p->imgCmdLumo03[4]->click();
        for (const StatementRecorder::Statement& st : istruzioni.statements())
            letture +=
                st.sql.contains(QRegularExpression("\\blumo03\\b", QRegularExpression::CaseInsensitiveOption))
                    ? 1
                    : 0;
    }
    EXPECT_EQ(takeMessages(), QStringList{"Impossibile leggere l'ordine 10001: il database è occupato da "
                                          "un'altra operazione. Riprovare tra qualche istante."});
    EXPECT_EQ(letture, 1);
    EXPECT_TRUE(launcher.opened.isEmpty()) << launcher.entries().join(", ").toStdString();
}

} // namespace
