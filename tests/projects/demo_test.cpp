// The editor on the demo company with the simulator's demo state, as
// scripts/run starts them.
#include "app/windows.h"
#include "projects/frmprogetti.h"
#include "projects/listeprogetti.h"
#include "projectsfixture.h"
#include "support/keyinput.h"
#include "support/modal.h"

#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>

namespace {

class DemoTest : public ProjectsTest {
  protected:
    void SetUp() override {
        ProjectsTest::SetUp();
        QFile seed(TestDatabase::sourceFile(QStringLiteral("tools/backoffice-sim/demo-state.json")));
        ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
        sim.setState(QJsonDocument::fromJson(seed.readAll()).object());
        registerWindows();
        setWindowLauncher(nullptr);
    }

    // The summary's totals row as the save reads it.
    static void totale(frmProgetti& w, const QString& value) {
        w.lstConsuntivoGenerale->setColumnCount(2);
        QTreeWidgetItem* r =
            listeprogetti::makeListRow(QStringLiteral("TOTALI"), QStringLiteral("Totali"), 2);
        listeprogetti::setListCell(r, 1, value, QStringLiteral("PREZZOVENDITA"));
        w.lstConsuntivoGenerale->addTopLevelItem(r);
    }
};

TEST_F(DemoTest, AStoredProjectKeepsItsConfirmationValue) {
    frmProgetti w;
    w.carica(QStringLiteral("2405"));
    click(w.imgConferma);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral(
                  "Importo totale della colonna 'PREZZOVENDITA' discosta da quello della conferma")});
    boxes.shown.clear();
    totale(w, QStringLiteral("3500"));
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(row("SELECT valoreConferma, confermaSerie FROM progetti WHERE idProgetto=2405"),
              (QStringList{"3500", "A"}));
}

TEST_F(DemoTest, ANewProjectLinkedToAnOpenConfirmation) {
    frmProgetti w;
    w.carica(QString());
    w.cmbTipologiaProgetto->setCurrentIndex(1);
    w.txtDescrizione->setText(QStringLiteral("Inventario 2025"));
    w.cmbGestori->setCurrentIndex(0);
    w.cmbCommerciali->setCurrentIndex(1);
    w.cmbDitta->setCurrentIndex(1); // 123
    w.txtReferente->setText(QStringLiteral("Dott. Carlo Neri"));
    w.txtDataConsegna->setText(QStringLiteral("301126"));
    int offered = 0;
    whenModal([&](QWidget* picker) {
        auto* list = picker->findChild<QTreeWidget*>(QStringLiteral("lstConferme"));
        offered = list->topLevelItemCount();
        list->topLevelItem(offered - 1)->setSelected(true); // A-25-140-1, its open line
        click(picker->findChild<CommandImage*>(QStringLiteral("imgConferma")));
    });
    click(w.imgCercaConferme);
    EXPECT_EQ(offered, 6);
    EXPECT_EQ(w.txtConferma->text(), QStringLiteral("A..140 25"));
    totale(w, QStringLiteral("2400")); // 16 x 100 + 10 x 80
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(
        row("SELECT descrizione, confermaSerie, confermaAnno, confermaNumero, valoreConferma FROM progetti "
            "WHERE idProgetto=2406"),
        (QStringList{"Inventario 2025", "A", "25", "140", "2400"}));
}

TEST_F(DemoTest, TheProposalComesWithItsActivities) {
    frmProgetti w;
    w.carica(QString());
    w.show();
    typeText(w.txtIdManualeProgetto, QStringLiteral("3100"));
    moveFocus(w.txtIdManualeProgetto, w.txtDescrizione);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Dati proposti da KORVEN.")});
    EXPECT_EQ(w.cmbDitta->currentText(), QStringLiteral("245 L'Officina del Caffè S.n.c."));
    boxes.shown.clear();
    click(w.imgConferma);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(row("SELECT descrizione, TipologiaProgetto, budget FROM progetti WHERE idProgetto=3100"),
              (QStringList{"Cassa e magazzino per il punto vendita", "P", "4800.00"}));
    EXPECT_EQ(row("SELECT hotLine, descrizione, extraFatturazione FROM attivita WHERE idProgetto=3100 AND "
                  "idAttivita=1"),
              (QStringList{"NULL", "Analisi dei requisiti", "G"}));
    EXPECT_EQ(row("SELECT hotLine, descrizione, extraFatturazione FROM attivita WHERE idProgetto=3100 AND "
                  "idAttivita=2"),
              (QStringList{"X", "Problema di accesso", "F"}));
}

} // namespace
