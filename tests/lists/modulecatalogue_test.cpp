// The module check list filled from the back office's catalogue.
#include "support/exchangetest.h"
#include "support/lettura.h"

#include "lists/combos.h"
#include "lists/modulelistviews.h"

#include <QComboBox>
#include <QFile>
#include <QJsonDocument>

#include <QJsonArray>
#include <QJsonObject>
#include <QTreeWidget>

namespace {

// Runs on the ExchangeTest fixture's simulated back office, recorded message boxes and busy
// cursor.
class ModuleCatalogueListTest : public ExchangeTest {};

// The list filled as the module picker fills it: the number of the read
// failure it threw, 0 for none.
long caricaCatalogo(QTreeWidget* lista) {
    // letto runs the fill and reports the failure number it caught. The lambda returns true only
    // so that it has a result; the caller reads just .errore.
    return letto([lista] {
               caricaListaModuli(lista);
               return true;
           })
        .errore;
}

// Replaces the simulator's module catalogue with two modules, AB and CD.
void seedCatalogue(bosim::BackofficeSimulator& sim) {
    sim.updateState([](QJsonObject& s) {
        s.insert(QStringLiteral("catalogoModuli"),
                 QJsonArray{QJsonObject{{"codice", "AB"}, {"descrizione", "Contabilita"}},
                            QJsonObject{{"codice", "CD"}, {"descrizione", "Magazzino"}}});
    });
}

TEST_F(ModuleCatalogueListTest, CatalogueFillsTheListView) {
    seedCatalogue(sim);
    QTreeWidget list;
    list.resize(800, 200);
    // A stale row that the fill must replace.
    new QTreeWidgetItem(&list, QStringList{"OLD", "old"});
    EXPECT_EQ(caricaCatalogo(&list), 0);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("AB"));
    EXPECT_EQ(list.topLevelItem(0)->text(1), QStringLiteral("Contabilita"));
    // A row key is M followed by the module code.
    EXPECT_EQ(list.topLevelItem(1)->data(0, kListItemKeyRole).toString(), QStringLiteral("MCD"));
    // The code column takes an eighth of the width and the description takes seven eighths: 100
    // and 700 pixels at 800.
    EXPECT_EQ(list.columnWidth(0), list.width() / 8);
    EXPECT_EQ(list.columnWidth(1), list.width() * 7 / 8);

    // A failure leaves the list empty.
    sim.failNextRun();
    // A failed run is shown once in a box and reported as already shown, and the old rows are
    // removed too.
    EXPECT_EQ(caricaCatalogo(&list), kErroreGiaSegnalato);
    EXPECT_EQ(list.topLevelItemCount(), 0);
    expectErrorBoxes({"ERRORE PROGRAMMA COBOL FUNZIONE 'MODULI'"});
}

TEST_F(ModuleCatalogueListTest, CatalogueWithTheServerDownIsEmptyAndThrowsWithoutAMessage) {
    takeServerDown();
    QTreeWidget list;
    new QTreeWidgetItem(&list, QStringList{"OLD", "old"});
    // An unreachable server is reported by its number with no box, and the busy cursor is cleared.
    EXPECT_EQ(caricaCatalogo(&list), kErroreGestionaleIrraggiungibile);
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(cursor.busy);
}

// One code, one module: the demo's catalogue names each module as the order
// panel's fixed list does.
TEST(DemoModuleCatalogue, AgreesWithTheOrderPanelsModules) {
    // Reads the simulator's seed file from the source tree, not the running simulator.
    QFile seed(QStringLiteral(VELMARO_SOURCE_DIR "/tools/backoffice-sim/seeds/workspace.json"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const QJsonArray catalogue =
        QJsonDocument::fromJson(seed.readAll()).object().value(u"catalogoModuli").toArray();
    ASSERT_FALSE(catalogue.isEmpty());
    QComboBox fixed;
    loadComboModuli(&fixed);
    for (const QJsonValue& v : catalogue) {
        const QString codice = v.toObject().value(u"codice").toString();
        const QString descrizione = v.toObject().value(u"descrizione").toString();
        SCOPED_TRACE(codice.toStdString());
        // Every catalogue code must be in the fixed combo, shown as the code, one space, then the
        // description.
        const int i = getIndiceModulo(&fixed, codice);
        ASSERT_GE(i, 0);
        EXPECT_EQ(fixed.itemText(i), codice + QLatin1Char(' ') + descrizione);
    }
}

} // namespace
