/*
 * Checks the list and combo helpers on bare widgets, with no database: record keys, column widths
 * given in thousandths of the list's width, row and cell keys and tags, the fill guards for tree
 * lists and combos, and the one-row heading list. The fills are scoped objects. Rows and entries
 * appear when the guard leaves its scope, and a scope left by an exception empties the widget
 * instead. Every test runs under the Italian locale installed by the global environment registered
 * here.
 */
#include "common/error.h"
#include "lists/combofill.h"
#include "lists/listview.h"
#include "listsfixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Registering during static initialisation puts the environment in place before any test of this
// program runs; gtest takes ownership of the object.
[[maybe_unused]] const auto* const kItalian = ::testing::AddGlobalTestEnvironment(new ItalianWorkstation);

class ListViewTest : public ::testing::Test {
  protected:
    // Widths here are shares of 800 pixels, so a share of 250 becomes 200.
    void SetUp() override { list.resize(800, 300); }
    QTreeWidget list;
};

// A key is K followed by the number zero-padded to five digits. Longer numbers keep all their
// digits, so 123456 gives K123456, not a cut-off key.
TEST(RecordKeys, FiveDigitsAtLeast) {
    EXPECT_EQ(recordKey(42), QStringLiteral("K00042"));
    EXPECT_EQ(recordKey(0), QStringLiteral("K00000"));
    EXPECT_EQ(recordKey(12345), QStringLiteral("K12345"));
    EXPECT_EQ(recordKey(123456), QStringLiteral("K123456"));
    // Read back whole: the key without its letter.
    EXPECT_EQ(recordKey(123456).mid(1).toInt(), 123456);
}

TEST_F(ListViewTest, ColumnsTakeTheirShareOfTheWidthAtLoadTimeOnly) {
    // The third field is the width in thousandths of the list's width: at 800 pixels, 250 gives
    // 200, 0 gives a hidden column and 500 gives 400. The fourth field is the column tag, set here
    // only on the first column.
    setListColumns(&list, {{"A", "KA", 250, "ORDER"}, {"B", "KB", 0}, {"C", "KC", 500, {}, Qt::AlignRight}});
    EXPECT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.columnWidth(0), 200);
    EXPECT_EQ(list.columnWidth(1), 0);
    EXPECT_EQ(list.columnWidth(2), 400);
    EXPECT_EQ(list.headerItem()->text(2), QStringLiteral("C"));
    EXPECT_EQ(listColumnIndex(&list, "KC"), 2);
    EXPECT_EQ(listColumnIndex(&list, "KZ"), -1);
    EXPECT_EQ(listColumnTag(&list, 0), QStringLiteral("ORDER"));

    // Resizing after the load leaves the widths alone, because the shares are applied only when
    // the columns are set.
    list.resize(400, 300);
    list.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.columnWidth(0), 200);
    EXPECT_EQ(list.columnWidth(2), 400);

    // The next load recomputes them, and replaces columns and rows.
    {
        // The braces end the fill, so its row is already in the list when the columns are
        // replaced.
        ListFill fill(&list);
        fill.add(makeListRow("K00001", QStringList{"x", "y", "z"}));
    }
    // 250 thousandths of 400 pixels is 100; the row added above and the old ORDER tag are both
    // gone.
    setListColumns(&list, {{"A", "KA", 250}});
    EXPECT_EQ(list.columnCount(), 1);
    EXPECT_EQ(list.columnWidth(0), 100);
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(listColumnTag(&list, 0), QString());
}

TEST_F(ListViewTest, RowsAndCellsCarryKeysTagsChecksAndColours) {
    // The third column has no title and a zero width: it is a hidden sort key beside the visible
    // date.
    setListColumns(&list, {{"N", "NUM", 100}, {"D", "DEL", 100}, {"", "DEL_SORT", 0}});
    {
        ListFill fill(&list);
        for (int n : {42, 123456, 7}) {
            // The row key is the record key; the trailing 3 is the number of cells.
            QTreeWidgetItem* row = makeListRow(recordKey(n), QString::number(n), 3);
            setListCell(row, 1, QStringLiteral("d%1").arg(n), "DATAAPERTURA");
            // The sort cell holds 100 minus the number, as text: 58, -123356 and 93 for 42, 123456
            // and 7.
            setListCell(row, 2, QStringLiteral("%1").arg(100 - n), "DATAAPERTURA_SORT");
            setListCellTag(row, 1, "T" + QString::number(n));
            setListCellToolTip(row, 1, "tip");
            setListRowTag(row, "R" + QString::number(n));
            setListRowChecked(row, n == 42);
            fill.add(row);
        }
    }
    ASSERT_EQ(list.topLevelItemCount(), 3);
    // Filling a list selects nothing.
    EXPECT_EQ(selectedListRow(&list), nullptr);

    QTreeWidgetItem* big = findListRow(&list, "K123456");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->text(0), QStringLiteral("123456"));
    EXPECT_EQ(listRowTag(big), QStringLiteral("R123456"));
    EXPECT_EQ(listCellText(big, "DATAAPERTURA"), QStringLiteral("d123456"));
    EXPECT_EQ(listCellTag(big, "DATAAPERTURA"), QStringLiteral("T123456"));
    EXPECT_EQ(listCellText(big, "NOPE"), QString());
    EXPECT_EQ(big->toolTip(1), QStringLiteral("tip"));
    EXPECT_EQ(listCellAt(&list, "K00042", "DEL"), QStringLiteral("d42"));
    EXPECT_EQ(listCellAt(&list, "K00042", "DEL_SORT"), QStringLiteral("58"));
    // An unknown row key or column key gives empty text, not an error.
    EXPECT_EQ(listCellAt(&list, "K99999", "DEL"), QString());
    // Lookups match the whole key, so K42 does not find K00042.
    EXPECT_EQ(findListRow(&list, "K42"), nullptr);
    EXPECT_TRUE(isListRowChecked(findListRow(&list, "K00042")));
    EXPECT_FALSE(isListRowChecked(findListRow(&list, "K00007")));

    setListRowBold(big, true);
    setListCellColour(big, 1, kListNegativeColour);
    EXPECT_TRUE(big->font(0).bold());
    EXPECT_EQ(big->foreground(1).color(), QColor(250, 15, 0));

    // The hidden column sorts like any other.
    sortListRows(&list, 2, Qt::AscendingOrder);
    EXPECT_EQ(listRows(&list).first()->text(0), QStringLiteral("123456")); // "-123356" < "58" < "93"
    // Descending text order puts "93", the row for 7, first, and sorting leaves the hidden column
    // at zero width.
    sortListRows(&list, 2, Qt::DescendingOrder);
    EXPECT_EQ(listRows(&list).first()->text(0), QStringLiteral("7"));
    EXPECT_EQ(list.columnWidth(2), 0);
}

// A fill ended by an error shows none of its rows, those added to the list
// already included: no part of a list stands for the whole.
TEST_F(ListViewTest, AFillEndedByAnErrorLeavesNoRows) {
    setListColumns(&list, {{"N", "", 100}});
    // With sorting on, the fill's rows must come out in the list's sort order, not in the order
    // they were added.
    list.setSortingEnabled(true);
    list.sortByColumn(0, Qt::DescendingOrder);
    {
        ListFill fill(&list);
        fill.add(makeListRow("K00001", QStringList{"1"}));
        fill.add(makeListRow("K00002", QStringList{"2"}));
    }
    ASSERT_EQ(list.topLevelItemCount(), 2);
    // A list kept sorted is sorted again after the fill.
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("2"));
    // Both paths must end the same way: rows still held by the fill, and rows that flush has
    // already put in the list.
    for (const bool aggiunte : {false, true}) {
        SCOPED_TRACE(aggiunte ? "rows added before the error" : "rows collected");
        try {
            ListFill fill(&list);
            fill.add(makeListRow("K00003", QStringList{"3"}));
            if (aggiunte)
                fill.flush();
            fill.add(makeListRow("K00004", QStringList{"4"}));
            // The throw unwinds through the fill's destructor, which must leave the list empty.
            throw VelmaroError(2013, "Lost connection");
        } catch (const VelmaroError&) {
        }
        // The two rows from the earlier, successful fill are gone too, but the single column
        // stays.
        EXPECT_EQ(list.topLevelItemCount(), 0);
        EXPECT_EQ(list.columnCount(), 1);
        // The list stays sorted and painted.
        EXPECT_TRUE(list.isSortingEnabled());
        EXPECT_TRUE(list.updatesEnabled());
    }
}

TEST_F(ListViewTest, HeadingListShowsTheTitlesAsOneBoldRow) {
    QTreeWidget heading;
    heading.resize(500, 20);
    // Widths are thousandths again: 620 and 380 of 500 pixels give 310 and 190.
    setListColumnWidths(&heading, {620, 380});
    addListHeadingRow(&heading, {"OPERATORE", "ORE"});
    // Adding the heading a second time replaces the row instead of appending another one.
    addListHeadingRow(&heading, {"OPERATORE", "ORE"});
    EXPECT_TRUE(heading.isHeaderHidden());
    ASSERT_EQ(heading.topLevelItemCount(), 1);
    QTreeWidgetItem* row = heading.topLevelItem(0);
    EXPECT_EQ(rowTexts(row, 2), (QStringList{"OPERATORE", "ORE"}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(row->font(i).bold());
        EXPECT_EQ(row->foreground(i).color(), QColor(26, 57, 115));
    }
    EXPECT_EQ(heading.columnWidth(0), 310);
    EXPECT_EQ(heading.columnWidth(1), 190);
}

TEST(ComboFillTest, FillingIsNoChoiceAndSelectingIs) {
    QComboBox combo;
    combo.addItems({"old", "older"});
    combo.setCurrentIndex(1);
    QList<int> changed;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&](int i) { changed << i; });
    {
        // The guard clears the old entries and silences the combo while it is filled. Afterwards
        // only a and b remain, and the earlier selection of index 1 is not carried over.
        ComboFill fill(&combo);
        combo.addItem("a");
        combo.addItem("b");
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.count(), 2);
    // Selecting does emit, exactly once, with the chosen index. An index past the end, such as 7,
    // clears the selection.
    selectComboEntry(&combo, 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0), 1);
    selectComboEntry(&combo, 7);
    EXPECT_EQ(combo.currentIndex(), -1);

    // A fill ended by an error offers none of its entries, and is no choice.
    changed.clear();
    try {
        ComboFill fill(&combo);
        combo.addItem("c");
        throw VelmaroError(2013, "Lost connection");
    } catch (const VelmaroError&) {
    }
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(changed.isEmpty());
    // The guard turns signals back on even when its scope is left by an exception.
    EXPECT_FALSE(combo.signalsBlocked());
}

} // namespace
