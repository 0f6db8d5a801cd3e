// Editing the price and hour cells of the economic summary through the box
// txtSubitem, with real mouse and key events on an offscreen panel.
#include "forms/frmcommon.h"
#include "projects/consuntivo.h"
#include "projects/consuntivoeditor.h"
#include "support/fakes.h"
#include "support/keyinput.h"
#include "support/testdatabase.h"

#include "consuntivopanel.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

class ConsuntivoEditorTest : public DatabaseTest<> {
  protected:
    // Project 30 has prices 1000, 600, 0, 0 and 100 for the five categories (1700 in all) and
    // hours 40, 12 and 0; the lumo03 row is a programming item of the same project. The rows are
    // inserted once and shared by every test of the suite.
    static void SetUpTestSuite() {
        DatabaseTest<>::SetUpTestSuite();
        conn().execute(
            "INSERT INTO progetti (idProgetto, ditta, valoreConfermaODL, valoreConfermaCONS, "
            "valoreConfermaATC, valoreConfermaMODL, valoreConfermaALTR, oreConfermaODL, oreConfermaCONS, "
            "oreConfermaATC) VALUES (30, NULL, 1000, 600, 0, 0, 100, 40, 12, 0)");
        conn().execute("INSERT INTO lumo03 (idProgetto, idLumo03, destinazione, oreProgrammazionePreviste, "
                       "importo) VALUES (30, 3001, 'P', 2, 100)");
    }

    void SetUp() override {
        // The list is filled first; the editor then attaches to the filled list and to the box.
        build();
        editor = new ConsuntivoCellEditor(panel.lstConsuntivoGenerale, panel.txtSubitem);
        other->setObjectName("other");
        other->setGeometry(0, 0, 40, 20);
        panel.picConsuntivo.show();
        // The container is made the active window so that focus calls take effect offscreen, which
        // the hasFocus checks and the focus-out commit depend on.
        QApplication::setActiveWindow(&panel.picConsuntivo);
        // Focus starts away from the box, so every test opens it from a closed state.
        other->setFocus();
    }

    void build() {
        // The callback ignores its arguments and returns 1700, the sum of the five stored prices,
        // so the loaded totals agree with it.
        loadConsuntivoGenerale(panel.lstConsuntivoGenerale, panel.lstViewHead,
                               panel.lstHeadConsuntivoGenerale, "30", "A-09-1234-1", "",
                               [](auto&&...) { return 1700.0; });
    }

    QTreeWidgetItem* row(const char* key) const { return rowByKey(panel.lstConsuntivoGenerale, key); }
    int column(const char* key) const { return columnByKey(panel.lstConsuntivoGenerale, key); }
    QString cell(const char* rowKey, const char* columnKey) const {
        return cellAt(panel.lstConsuntivoGenerale, rowKey, columnKey);
    }
    void click(QTreeWidgetItem* r, int c) { clickCell(panel.lstConsuntivoGenerale, r, c); }
    void click(const char* rowKey, const char* columnKey) { click(row(rowKey), column(columnKey)); }
    // Return is sent with its carriage-return text, as a real key press carries it.
    void enter() { pressKey(panel.txtSubitem, Qt::Key_Return, "\r"); }

    FakeHostInfo host;
    RecordingMessageBox boxes;
    ConsuntivoPanel panel;
    // A second field in the same window, used only to take the focus away from the box.
    QLineEdit* other = new QLineEdit(&panel.picConsuntivo);
    ConsuntivoCellEditor* editor = nullptr;
};

TEST_F(ConsuntivoEditorTest, OnlyPricesAndHoursOfTheCategoriesOpenTheBox) {
    QTreeWidget* list = panel.lstConsuntivoGenerale;
    struct Case {
        QTreeWidgetItem* row;
        int column;
        bool opens;
        const char* what;
    };
    // Rows and columns are looked up by key; the sub-heading and the blank row are reached by
    // position, 0 and 6.
    const Case cases[] = {
        {row("PROGRAMMAZIONE"), column("PREZZOVENDITA"), true, "price of programming"},
        {row("PROGRAMMAZIONE"), column("ORE"), true, "hours of programming"},
        {row("CONSULENZE"), column("ORE"), true, "hours of consulting"},
        {row("ASSISTENZATECNICA"), column("PREZZOVENDITA"), true, "price of assistance"},
        {row("MODULI"), column("PREZZOVENDITA"), true, "price of modules"},
        {row("ALTRI"), column("PREZZOVENDITA"), true, "price of other items"},
        {row("PROGRAMMAZIONE"), 0, false, "description"},
        {row("PROGRAMMAZIONE"), column("OREEFFETTIVE"), false, "effective hours"},
        {row("MODULI"), column("ORE"), false, "hours of modules"},
        {row("ALTRI"), column("OREEFFETTIVE"), false, "effective hours of other items"},
        {row("TOTALI"), column("PREZZOVENDITA"), false, "totals"},
        {row("TOTALECONFERMA"), column("PREZZOVENDITA"), false, "confirmation"},
        {list->topLevelItem(0), column("ORE"), false, "sub-heading"},
        {list->topLevelItem(6), column("PREZZOVENDITA"), false, "blank row"},
    };
    for (const Case& c : cases) {
        click(c.row, c.column);
        EXPECT_EQ(panel.txtSubitem->isVisible(), c.opens) << c.what;
        // Each click is a mouse-up in the list, so a refused click leaves no cell remembered.
        EXPECT_EQ(editor->editedRow() != nullptr, c.opens) << c.what;
        if (c.opens) {
            EXPECT_EQ(panel.txtSubitem->text(), c.row->text(c.column)) << c.what;
            // The whole text starts selected, so typed digits replace the old value.
            EXPECT_EQ(panel.txtSubitem->selectedText(), c.row->text(c.column)) << c.what;
            EXPECT_TRUE(panel.txtSubitem->hasFocus()) << c.what;
        }
        // Taking the focus away closes an open box before the next case.
        other->setFocus();
    }
}

TEST_F(ConsuntivoEditorTest, TheBoxLiesOverTheCell) {
    click("CONSULENZE", "ORE");
    QTreeWidget* list = panel.lstConsuntivoGenerale;
    const int c = column("ORE");
    const QRect rowRect = list->visualItemRect(row("CONSULENZE"));
    // The cell's left edge is in viewport coordinates and is mapped into the container, because
    // the box is a child of the container, not of the list.
    const QPoint cellInPanel = list->viewport()->mapTo(
        &panel.picConsuntivo, QPoint(list->header()->sectionViewportPosition(c), rowRect.y()));
    // The box sits 10 twips below the row's top, is as tall as the row and 60 twips narrower than
    // the column.
    EXPECT_EQ(panel.txtSubitem->geometry(), QRect(cellInPanel.x(), cellInPanel.y() + twips(10),
                                                  list->columnWidth(c) - twips(60), rowRect.height()));
    EXPECT_TRUE(panel.txtSubitem->alignment() & Qt::AlignRight);
    EXPECT_FALSE(panel.txtSubitem->hasFrame());
    EXPECT_EQ(panel.txtSubitem->font(), list->font());
}

TEST_F(ConsuntivoEditorTest, DigitsOnlyAndEnterCommits) {
    click("PROGRAMMAZIONE", "PREZZOVENDITA");
    // The letter is dropped as it is typed, leaving 125.
    typeText(panel.txtSubitem, "12a5");
    EXPECT_EQ(panel.txtSubitem->text(), "125");
    enter();
    EXPECT_FALSE(panel.txtSubitem->isVisible());
    EXPECT_EQ(cell("PROGRAMMAZIONE", "PREZZOVENDITA"), "125");
    // 125 + 600 + 0 + 0 + 100 = 825.
    EXPECT_EQ(cell("TOTALI", "PREZZOVENDITA"), "825");

    // Letters pasted are dropped; nine digits at most.
    click("MODULI", "PREZZOVENDITA");
    QGuiApplication::clipboard()->setText("4a0b0");
    // Ctrl+V carries the control character as its text; pasted letters are filtered out like typed
    // ones.
    pressKey(panel.txtSubitem, Qt::Key_V, "\x16", Qt::ControlModifier);
    EXPECT_EQ(panel.txtSubitem->text(), "400");
    // End removes any selection, so the digits that follow are appended.
    pressKey(panel.txtSubitem, Qt::Key_End);
    typeText(panel.txtSubitem, "1234567");
    // Only six of the seven digits fit: 400 plus 123456 makes nine digits and the final 7 is
    // dropped.
    EXPECT_EQ(panel.txtSubitem->text(), "400123456");
    enter();
    EXPECT_EQ(cell("MODULI", "PREZZOVENDITA"), "400123456");
    // PROGRAMMAZIONE still holds 125 from above: 125 + 600 + 400123456 + 100 = 400124281.
    EXPECT_EQ(cell("TOTALI", "PREZZOVENDITA"), "400124281");
}

TEST_F(ConsuntivoEditorTest, AnEmptyBoxWritesZero) {
    click("ALTRI", "PREZZOVENDITA");
    // Backspace deletes the selected text, emptying the box.
    pressKey(panel.txtSubitem, Qt::Key_Backspace, "\b");
    EXPECT_EQ(panel.txtSubitem->text(), "");
    enter();
    EXPECT_EQ(cell("ALTRI", "PREZZOVENDITA"), "0");
    // 1000 + 600 + 0 + 0 + 0 = 1600 once the 100 of ALTRI is gone.
    EXPECT_EQ(cell("TOTALI", "PREZZOVENDITA"), "1600");
}

TEST_F(ConsuntivoEditorTest, LosingTheFocusCommits) {
    click("CONSULENZE", "PREZZOVENDITA");
    typeText(panel.txtSubitem, "650");
    // Moving the focus commits as Enter does: 1000 + 650 + 100 = 1750.
    other->setFocus();
    EXPECT_FALSE(panel.txtSubitem->isVisible());
    EXPECT_EQ(cell("CONSULENZE", "PREZZOVENDITA"), "650");
    EXPECT_EQ(cell("TOTALI", "PREZZOVENDITA"), "1750");
    // The cell stays remembered until the next mouse-up in the list.
    EXPECT_EQ(editor->editedRow(), row("CONSULENZE"));
    // The TOTALI hours cell does not open the box, but its mouse-up still clears the remembered
    // row.
    click("TOTALI", "ORE");
    EXPECT_EQ(editor->editedRow(), nullptr);
}

TEST_F(ConsuntivoEditorTest, HoursChangeTheTotalsRowButNotTheRowsOwnTotal) {
    EXPECT_EQ(cell("PROGRAMMAZIONE", "TOTALE"), "160");
    click("PROGRAMMAZIONE", "ORE");
    typeText(panel.txtSubitem, "70");
    enter();
    EXPECT_EQ(cell("PROGRAMMAZIONE", "ORE"), "70");
    // 70 + 12 of consulting = 82, while both TOTALE cells keep their loaded 160.
    EXPECT_EQ(cell("TOTALI", "ORE"), "82");
    EXPECT_EQ(cell("PROGRAMMAZIONE", "TOTALE"), "160");
    EXPECT_EQ(cell("TOTALI", "TOTALE"), "160");
}

TEST_F(ConsuntivoEditorTest, ARebuildDropsTheEdit) {
    click("PROGRAMMAZIONE", "PREZZOVENDITA");
    typeText(panel.txtSubitem, "5");
    // Rebuilding while the box is open with text not yet committed.
    build();
    EXPECT_FALSE(panel.txtSubitem->isVisible());
    EXPECT_EQ(editor->editedRow(), nullptr);
    // The typed 5 is never written: the cell shows the stored 1000, the totals 1700, and no
    // message box appears.
    EXPECT_EQ(cell("PROGRAMMAZIONE", "PREZZOVENDITA"), "1000");
    EXPECT_EQ(cell("TOTALI", "PREZZOVENDITA"), "1700");
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace
