// The editor on the demo company with the simulator's demo state, as
// scripts/run starts them.
#include "app/windows.h"
#include "projects/frmprogetti.h"
#include "projectsfixture.h"
#include "support/dbfaults.h"
#include "support/keyinput.h"
#include "support/modal.h"

#include "consuntivopanel.h"

#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

namespace {

// Each test loads the simulator's state from the projects seed in the source tree and registers
// the application's windows before any editor is opened.
class DemoTest : public ProjectsTest {
  protected:
    void SetUp() override {
        ProjectsTest::SetUp();
        QFile seed(TestDatabase::sourceFile(QStringLiteral("tools/backoffice-sim/seeds/projects.json")));
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
        // Only the open is asserted; a seed that fails to parse gives an empty object as the
        // state.
        sim.setState(QJsonDocument::fromJson(seed.readAll()).object());
        registerWindows();
        setWindowLauncher(nullptr);
    }

    // A cell of the economic summary changed as the user does: a click on
    // it, the new digits over the selected text, Enter.
    static void cambiaCella(frmProgetti& w, const char* riga, const char* colonna, const QString& testo) {
        QTreeWidget* list = w.lstConsuntivoGenerale;
        // The click lands at the middle of the cell, where clickCell places it.
        clickCell(list, rowByKey(list, riga), columnByKey(list, colonna));
        // An ASSERT here returns only from this helper, so a box that did not open skips the
        // typing while the calling test carries on and fails on its own checks.
        ASSERT_TRUE(w.txtSubitem->isVisible()) << riga << " " << colonna;
        // The box opens with its text selected, so the typed digits replace the old value.
        typeText(w.txtSubitem, testo);
        pressKey(w.txtSubitem, Qt::Key_Return, QStringLiteral("\r"));
    }

    static std::string riga(const frmProgetti& w, const char* key) {
        // The whole row as one '|'-joined line, first column included; an unknown key yields "<no
        // row>".
        return rowTexts(rowByKey(w.lstConsuntivoGenerale, key));
    }
};

TEST_F(DemoTest, TheStoredProjectShowsItsEconomicSummary) {
    frmProgetti w;
    w.carica(QStringLiteral("2401"));
    EXPECT_FALSE(w.picConsuntivo->isHidden());
    // Price, hours and effective hours; then the hidden flat amount, planned
    // total, worked value, deviation and extra.
    EXPECT_EQ(riga(w, "PROGRAMMAZIONE"), "Programmazione|8000|100|4|0|240|120|-240|1050");
    EXPECT_EQ(riga(w, "CONSULENZE"), "Consulenze|4000|40|8|0|800|412,5|-800|212,5");
    EXPECT_EQ(riga(w, "ASSISTENZATECNICA"), "Assistenza Tecnica|1500|20|0|300|500|0|-200|0");
    EXPECT_EQ(riga(w, "MODULI"), "Moduli|1000|0|0|0|0|0|0|0");
    EXPECT_EQ(riga(w, "ALTRI"), "Altri|500|0|0|0|0|0|0|0");
    EXPECT_EQ(riga(w, "TOTALI"), "Totali|15000|160|12|300|1540|532,5|-1240|1262,5");
    // The confirmation row has a single value cell, here equal to the price total.
    EXPECT_EQ(riga(w, "TOTALECONFERMA"), "Totale Valore Conf.|15000");
    // The caption list's first row fills only the middle one of its three columns.
    EXPECT_EQ(rowTexts(w.lstViewHead->topLevelItem(0)), "|Preventivo|");
    // Any message box shown while loading is printed on failure.
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
}

TEST_F(DemoTest, TheSummaryStaysEditableInALockedEditor) {
    gIdPc = QStringLiteral("PC04"); // no right to open projects
    frmProgetti w;
    w.carica(QStringLiteral("2401"));
    w.show();
    // The locked editor hides the confirm image.
    ASSERT_TRUE(w.imgConferma->isHidden());
    // Cell edits still work: setting the 500 of other items to 0 brings the price total from 15000
    // to 14500.
    cambiaCella(w, "ALTRI", "PREZZOVENDITA", QStringLiteral("0"));
    EXPECT_EQ(cellAt(w.lstConsuntivoGenerale, "TOTALI", "PREZZOVENDITA"), "14500");
}

TEST_F(DemoTest, AStoredProjectKeepsItsConfirmationValue) {
    frmProgetti w;
    w.carica(QStringLiteral("2405"));
    // Only the first two cells are compared: "Totali|3500|" is twelve characters.
    EXPECT_EQ(riga(w, "TOTALI").substr(0, 12), "Totali|3500|");
    EXPECT_EQ(riga(w, "TOTALECONFERMA"), "Totale Valore Conf.|3500");
    // The price total equals the stored confirmation value, so confirming raises no message.
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    // After the save these columns hold 3500, series A, prices 2500 and 1000, and 30 programming
    // hours.
    EXPECT_EQ(
        row("SELECT valoreConferma, confermaSerie, valoreConfermaODL, valoreConfermaCONS, oreConfermaODL "
            "FROM progetti WHERE idProgetto=2405"),
        (QStringList{"3500", "A", "2500", "1000", "30"}));
}

// A change of 2401 the back office took while the database held its rows,
// left kept, then shown again by the route its message gives ("N° Korven" of
// a new project) or opened again: the summary is 2401's own (stored and
// effective hours) with the hours the change was booked with, and its save
// writes the change and every other value as stored, in both stores.
TEST_F(DemoTest, AKeptChangeShownAgainShowsAndWritesWhatWasBookedTheRestAsStored) {
    // Three ways of bringing the kept change back: with or without a typed hours change, through a
    // new project's manual id or by loading 2401 again.
    struct Case {
        const char* name;
        bool korven;     // by "N° Korven" of a new project, else opened again
        const char* ore; // the consulting hours the change typed; nullptr: none
    };
    const Case cases[] = {
        {"description, N° Korven", true, nullptr},
        {"description and hours, N° Korven", true, "45"},
        {"description and hours, opened again", false, "45"},
    };
    const QString riga2401 = QStringLiteral("SELECT * FROM progetti WHERE idProgetto=2401");
    const QString altri = QStringLiteral("SELECT * FROM progetti WHERE idProgetto<>2401 ORDER BY idProgetto");
    // Column names in table order, so a name's index points at the same field in the lists that
    // row() returns for SELECT *.
    const QStringList colonne = righe(
        QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND "
                       "TABLE_NAME='progetti' ORDER BY ORDINAL_POSITION"));
    const auto colonna = [&](const char* nome) { return colonne.indexOf(QString::fromLatin1(nome)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString descrizione = QStringLiteral("Magazzino: ") + QString::fromLatin1(c.name);
        // Without a typed change the consulting hours stay at the stored 40.
        const QString ore = c.ore ? QString::fromLatin1(c.ore) : QStringLiteral("40");
        // Snapshots of the database and of the simulator taken before the first editor, for
        // comparison at the end.
        const QStringList prima = row(riga2401);
        const QStringList altriPrima = righe(altri);
        const QJsonObject gestionalePrima = sim.state().value(QStringLiteral("progetti")).toObject();
        {
            frmProgetti w;
            w.carica(QStringLiteral("2401"));
            w.show();
            w.txtDescrizione->setText(descrizione);
            if (c.ore)
                cambiaCella(w, "CONSULENZE", "ORE", ore);
            // Only the boxes raised by the save below are counted.
            boxes.shown.clear();
            {
                // The progetti rows are held during the click, so the save cannot write the
                // database; the hold ends with the inner scope.
                RowsHeld held(conn(), databaseName(), QStringLiteral("progetti"));
                click(w.imgConferma);
            }
            // Exactly one message box, ending with the hint to type 2401 in the manual id field of
            // a new project and save.
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_TRUE(boxes.last().text.endsWith(
                QStringLiteral("digitare 2401 in \"N° Korven\" di un nuovo progetto e salvare).")));
            // The change is kept as one pending registration under this name, while the stored row
            // is unchanged.
            EXPECT_EQ(registrazioniSospese().nomi(), QStringList{"La modifica del progetto 2401"});
            EXPECT_EQ(row(riga2401), prima);
            // Yes is queued for the box that exit shows, so the window closes with the change
            // kept.
            boxes.answers.enqueue(MsgAnswer::Yes);
            click(w.imgEsci);
            ASSERT_FALSE(w.isVisible());
        }
        // The back office holds the change.
        const QJsonObject gestionaleTenuto = sim.state().value(QStringLiteral("progetti")).toObject();
        EXPECT_EQ(
            gestionaleTenuto.value(QStringLiteral("2401")).toObject().value(QStringLiteral("descrizione")),
            descrizione);

        boxes.shown.clear();
        // The simulator's journal is emptied before the second editor starts.
        sim.clearJournal();
        frmProgetti w;
        if (c.korven) {
            w.carica(QString());
            w.show();
            // Typing 2401 in a new project's manual id and leaving the field is the route the
            // message named.
            typeText(w.txtIdManualeProgetto, QStringLiteral("2401"));
            moveFocus(w.txtIdManualeProgetto, w.txtDescrizione);
        } else {
            w.carica(QStringLiteral("2401"));
            w.show();
        }
        // Showing the change again raises no message box.
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_EQ(w.txtDescrizione->text(), descrizione);
        EXPECT_EQ(w.txtDataAccettazione->text(), QStringLiteral("310124"));
        EXPECT_EQ(riga(w, "PROGRAMMAZIONE"), "Programmazione|8000|100|4|0|240|120|-240|1050");
        EXPECT_EQ(riga(w, "CONSULENZE"),
                  "Consulenze|4000|" + ore.toStdString() + "|8|0|800|412,5|-800|212,5");
        EXPECT_EQ(riga(w, "ASSISTENZATECNICA"), "Assistenza Tecnica|1500|20|0|300|500|0|-200|0");
        EXPECT_EQ(riga(w, "TOTALI"),
                  "Totali|15000|" + std::to_string(120 + ore.toInt()) + "|12|300|1540|532,5|-1240|1262,5");
        click(w.imgConferma);
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
        // The save closes the dialog as accepted and leaves no pending registration.
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_TRUE(registrazioniSospese().vuoto());

        // The change and what it was booked with; every other column as
        // stored (the link names the confirmation header only: no row).
        QStringList atteso = prima;
        // When no hours were typed, ore is the stored 40, so only the description and confermaRiga
        // actually differ.
        atteso[colonna("descrizione")] = descrizione;
        atteso[colonna("oreConfermaCONS")] = ore;
        atteso[colonna("confermaRiga")] = QStringLiteral("NULL");
        EXPECT_EQ(row(riga2401), atteso);
        // No other project row changes.
        EXPECT_EQ(righe(altri), altriPrima);
        // Exactly one run of TRB371.int VAR, on the file named for project 2401.
        EXPECT_EQ(runs().filter(QStringLiteral("TRB371.int VAR")),
                  QStringList{QStringLiteral("TRB371.int VAR,/usr/tmp/progetto2401.txt")});
        // The second save leaves the simulator as the kept change left it, and compared with
        // before only the entry of 2401 differs.
        EXPECT_EQ(sim.state().value(QStringLiteral("progetti")).toObject(), gestionaleTenuto);
        QJsonObject gestionaleAtteso = gestionalePrima;
        gestionaleAtteso.insert(QStringLiteral("2401"), gestionaleTenuto.value(QStringLiteral("2401")));
        EXPECT_EQ(gestionaleTenuto, gestionaleAtteso);
    }
}

TEST_F(DemoTest, ANewProjectLinkedToAnOpenConfirmation) {
    frmProgetti w;
    w.carica(QString());
    w.show();
    w.cmbTipologiaProgetto->setCurrentIndex(1);
    w.txtDescrizione->setText(QStringLiteral("Inventario 2025"));
    w.cmbGestori->setCurrentIndex(0);
    w.cmbCommerciali->setCurrentIndex(1);
    w.cmbDitta->setCurrentIndex(1); // 123
    w.txtReferente->setText(QStringLiteral("Dott. Carlo Neri"));
    w.txtDataConsegna->setText(QStringLiteral("301126"));
    int offered = 0;
    // whenModal runs this callback on the confirmation picker once it opens: it counts the offered
    // confirmations, selects the last one and confirms it.
    whenModal([&](QWidget* picker) {
        auto* list = picker->findChild<QTreeWidget*>(QStringLiteral("lstConferme"));
        offered = list->topLevelItemCount();
        list->topLevelItem(offered - 1)->setSelected(true); // A-25-140-1, its open line
        click(picker->findChild<CommandImage*>(QStringLiteral("imgConferma")));
    });
    click(w.imgCercaConferme);
    // Six confirmations are offered; the chosen one is shown in its short form in txtConferma.
    EXPECT_EQ(offered, 6);
    EXPECT_EQ(w.txtConferma->text(), QStringLiteral("A..140 25"));
    // Rebuilt for the new link: 16 x 100 of consulting, 10 x 80 of programming.
    EXPECT_EQ(riga(w, "PROGRAMMAZIONE"), "Programmazione|800|0|0|0|0|0|0|0");
    EXPECT_EQ(riga(w, "CONSULENZE"), "Consulenze|1600|0|0|0|0|0|0|0");
    EXPECT_EQ(riga(w, "TOTALECONFERMA"), "Totale Valore Conf.|2400");

    // A total that no longer matches the confirmation is refused.
    cambiaCella(w, "PROGRAMMAZIONE", "PREZZOVENDITA", QStringLiteral("700"));
    // 700 + 1600 = 2300 no longer equals 2400.
    EXPECT_EQ(cellAt(w.lstConsuntivoGenerale, "TOTALI", "PREZZOVENDITA"), "2300");
    click(w.imgConferma);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral(
                  "Importo totale della colonna 'PREZZOVENDITA' discosta da quello della conferma")});
    // The refused save writes no row for the new project, whose id is 2406 once it is saved.
    EXPECT_EQ(rowCount("SELECT * FROM progetti WHERE idProgetto=2406"), 0);

    // Spread again so that it matches: saved with the typed prices and hours.
    boxes.shown.clear();
    // The 100 of modules brings the prices back to 700 + 1600 + 100 = 2400; the hours typed are 16
    // for consulting and 10 for programming.
    cambiaCella(w, "MODULI", "PREZZOVENDITA", QStringLiteral("100"));
    cambiaCella(w, "CONSULENZE", "ORE", QStringLiteral("16"));
    cambiaCella(w, "PROGRAMMAZIONE", "ORE", QStringLiteral("10"));
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    // The saved row carries confirmation A, 25, 140, its 2400 value and the prices and hours as
    // typed, 0 where nothing was typed.
    EXPECT_EQ(row("SELECT descrizione, confermaSerie, confermaAnno, confermaNumero, valoreConferma, "
                  "valoreConfermaODL, valoreConfermaCONS, valoreConfermaATC, valoreConfermaMODL, "
                  "valoreConfermaALTR, "
                  "oreConfermaODL, oreConfermaCONS, oreConfermaATC FROM progetti WHERE idProgetto=2406"),
              (QStringList{"Inventario 2025", "A", "25", "140", "2400", "700", "1600", "0", "100", "0", "10",
                           "16", "0"}));
}

TEST_F(DemoTest, TheProposalComesWithItsActivities) {
    frmProgetti w;
    w.carica(QString());
    w.show();
    // A manual id the back office knows: leaving the field fills the editor from its proposal and
    // says so in one message box.
    typeText(w.txtIdManualeProgetto, QStringLiteral("3100"));
    moveFocus(w.txtIdManualeProgetto, w.txtDescrizione);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Dati proposti da KORVEN.")});
    EXPECT_EQ(w.cmbDitta->currentText(), QStringLiteral("245 L'Officina del Caffè S.n.c."));
    boxes.shown.clear();
    // The proposed data are complete enough to save without any message.
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    // Saved with the proposal's description, type P and a budget of 4800.00.
    EXPECT_EQ(row("SELECT descrizione, TipologiaProgetto, budget FROM progetti WHERE idProgetto=3100"),
              (QStringList{"Cassa e magazzino per il punto vendita", "P", "4800.00"}));
    // Both proposed activities are stored: hotLine NULL for the first and X for the second, with
    // extraFatturazione G and F.
    EXPECT_EQ(row("SELECT hotLine, descrizione, extraFatturazione FROM attivita WHERE idProgetto=3100 AND "
                  "idAttivita=1"),
              (QStringList{"NULL", "Analisi dei requisiti", "G"}));
    EXPECT_EQ(row("SELECT hotLine, descrizione, extraFatturazione FROM attivita WHERE idProgetto=3100 AND "
                  "idAttivita=2"),
              (QStringList{"X", "Problema di accesso", "F"}));
}

} // namespace
