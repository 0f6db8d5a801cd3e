// The module lists of a project, read from the database.
#include "common/error.h"
#include "db/dtvelmaroenv.h"
#include "lists/modulelistviews.h"
#include "support/fakes.h"
#include "support/testdatabase.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

// Adds three modules to project 7 (one padded with blanks, one with no description) and one module
// to project 8.
class ModuleLists : public DatabaseTest<> {
  protected:
    static void SetUpTestSuite() {
        DatabaseTest<>::SetUpTestSuite();
        conn().execute(QStringLiteral("INSERT INTO moduli (idProgetto, modulo, descrizione) VALUES "
                                      "(7, '01', 'Contabilita'), (7, ' MAG ', '  Magazzino  '), "
                                      "(7, 'VEN', NULL), (8, 'X', 'Altro progetto')"));
    }
    // These sizes fix the widths checked below: an eighth and seven eighths of each list, so 50
    // and 350 for the list.
    void SetUp() override {
        list.resize(400, 200);
        titles.resize(320, 20);
    }

    static QStringList row(const QTreeWidgetItem* item) { return {item->text(0), item->text(1)}; }
    static QString key(const QTreeWidgetItem* item) { return item->data(0, kListItemKeyRole).toString(); }
    // The heading list always ends with a single bold row of titles, 40 and 280 pixels wide at
    // 320.
    void expectTitleRow() {
        ASSERT_EQ(titles.topLevelItemCount(), 1);
        const QTreeWidgetItem* title = titles.topLevelItem(0);
        EXPECT_EQ(row(title), (QStringList{QStringLiteral("MODULO"), QStringLiteral("DESCRIZIONE")}));
        EXPECT_TRUE(title->font(0).bold());
        EXPECT_TRUE(title->font(1).bold());
        EXPECT_EQ(titles.columnWidth(0), 40);
        EXPECT_EQ(titles.columnWidth(1), 280);
    }

    QTreeWidget list;
    QTreeWidget titles;
    RecordingBusyCursor cursor;
};

TEST_F(ModuleLists, ProjectModulesTrimmedAndKeyed) {
    // Reading the modules shows the hourglass once and clears it afterwards.
    fillListaModuliProgetto(&list, &titles, 7);
    expectTitleRow();
    ASSERT_EQ(list.topLevelItemCount(), 3);
    // Collected by key so the checks do not depend on the order the statement returns.
    QMap<QString, QStringList> byKey;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        byKey.insert(key(list.topLevelItem(i)), row(list.topLevelItem(i)));
    EXPECT_EQ(byKey.value(QStringLiteral("M01")),
              (QStringList{QStringLiteral("01"), QStringLiteral("Contabilita")}));
    // The code and description are trimmed, and the key is built from the trimmed code: " MAG "
    // becomes MAG, keyed MMAG.
    EXPECT_EQ(byKey.value(QStringLiteral("MMAG")),
              (QStringList{QStringLiteral("MAG"), QStringLiteral("Magazzino")}));
    EXPECT_EQ(byKey.value(QStringLiteral("MVEN")), (QStringList{QStringLiteral("VEN"), QString()}));
    EXPECT_TRUE(list.selectedItems().isEmpty());
    EXPECT_EQ(list.columnWidth(0), 50);
    EXPECT_EQ(list.columnWidth(1), 350);
    EXPECT_EQ(cursor.shownCount, 1);
    EXPECT_FALSE(cursor.busy);
}

TEST_F(ModuleLists, FillingTwiceDuplicatesNothing) {
    fillListaModuliProgetto(&list, &titles, 7);
    // A second fill replaces both the rows and the heading row instead of adding to them.
    fillListaModuliProgetto(&list, &titles, 7);
    expectTitleRow();
    EXPECT_EQ(list.topLevelItemCount(), 3);
}

TEST_F(ModuleLists, ProjectWithoutModulesOrNoProject) {
    // A project with no modules still gets its heading row.
    fillListaModuliProgetto(&list, &titles, 9);
    expectTitleRow();
    EXPECT_EQ(list.topLevelItemCount(), 0);

    fillListaModuliProgetto(&list, &titles, 7);
    const int shown = cursor.shownCount;
    // Project -1 empties the list without reading anything.
    fillListaModuliProgetto(&list, &titles, -1);
    expectTitleRow();
    EXPECT_EQ(list.topLevelItemCount(), 0);
    // No project: no hourglass, since nothing is read.
    EXPECT_EQ(cursor.shownCount, shown);
    EXPECT_FALSE(cursor.busy);
}

// The list is saved back as shown: modules that cannot be read are thrown
// to the window, never an empty or shorter list.
TEST_F(ModuleLists, ModulesThatCannotBeReadThrow) {
    fillListaModuliProgetto(&list, &titles, 7);
    ASSERT_EQ(list.topLevelItemCount(), 3);
    DtVelmaroEnv::instance().LumoConn.close();
    // The failure is thrown after the list has been emptied, the heading written and the hourglass
    // cleared.
    EXPECT_THROW(fillListaModuliProgetto(&list, &titles, 7), VelmaroError);
    TestDatabase::connect(databaseName());
    expectTitleRow();
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_FALSE(cursor.busy);
}

TEST_F(ModuleLists, WithoutHeaderList) {
    // With no heading list, only the module list is filled.
    fillListaModuliProgetto(&list, nullptr, 8);
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(key(list.topLevelItem(0)), QStringLiteral("MX"));
}

TEST_F(ModuleLists, ChosenModulesKeepTheirBlanks) {
    // The second argument of add is the element's key in the collection.
    KeyedList<CDitta> chosen;
    chosen.add({QStringLiteral("01"), QStringLiteral("Contabilita")}, QStringLiteral("01"));
    chosen.add({QStringLiteral(" MAG"), QStringLiteral("Magazzino ")}, QStringLiteral("MAG"));
    fillListaModuliDaCollection(&list, &titles, &chosen);
    expectTitleRow();
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(key(list.topLevelItem(0)), QStringLiteral("M01"));
    // Modules from a collection are shown exactly as given, with no trimming. The key is M plus
    // the code with its blank, not the collection key MAG.
    EXPECT_EQ(row(list.topLevelItem(1)), (QStringList{QStringLiteral(" MAG"), QStringLiteral("Magazzino ")}));
    EXPECT_EQ(key(list.topLevelItem(1)), QStringLiteral("M MAG"));
    EXPECT_TRUE(list.selectedItems().isEmpty());

    // A null collection empties the list but still writes the heading row.
    fillListaModuliDaCollection(&list, &titles, nullptr);
    expectTitleRow();
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_FALSE(cursor.busy);
}
