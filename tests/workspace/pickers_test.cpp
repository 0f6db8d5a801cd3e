/*
 * Tests for two picker windows: a module check list and a list of contract sections. Each test
 * registers a callback with whenModal before the call that shows the window (execute, visualizza
 * or seleziona). That callback checks the shown list, ticks or selects rows, and closes the window
 * with a button or a double-click. The test then checks what the call returned and which programs
 * ran.
 */
#include "workspace/workspacetest.h"

#include "workspace/frmlistamoduli.h"
#include "workspace/frmlistasezionicontratto.h"

namespace {

class PickersTest : public WorkspaceTest {
  protected:
    // Returns the column-0 codes of the checked top-level rows, in list order. Nested rows are not
    // looked at.
    static QStringList ticked(const QTreeWidget* list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
                out << list->topLevelItem(i)->text(0);
        return out;
    }
    // Returns the first top-level row whose code matches, or nullptr. Callers dereference the
    // result directly, so the code must be in the list.
    static QTreeWidgetItem* row(const QTreeWidget* list, const QString& code) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == code)
                return list->topLevelItem(i);
        return nullptr;
    }
    // Builds the current selection keyed by company code, in the order given.
    static KeyedList<CDitta> moduli(const QList<CDitta>& items) {
        KeyedList<CDitta> out;
        for (const CDitta& m : items)
            out.add(m, m.codiceDitta);
        return out;
    }
    // Gives "code=name" in list order, so a test can see whether the names came from the catalog
    // or from what was passed in.
    static QStringList codes(const KeyedList<CDitta>& list) {
        QStringList out;
        for (const CDitta& m : list)
            out << m.codiceDitta + QLatin1Char('=') + m.nomeDitta;
        return out;
    }
};

TEST_F(PickersTest, TheModuleCheckListTicksTheCurrentModulesAndGivesBackTheTicked) {
    // ZZ is not among the six catalog rows, so only CG and VEN come up ticked.
    const KeyedList<CDitta> correnti =
        moduli({{"CG", "Contabilita"}, {"VEN", "Vendite"}, {"ZZ", "Non in catalogo"}});
    frmListaModuli picker;
    whenModal([&](QWidget*) {
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("CONFERME APERTE"));
        EXPECT_EQ(picker.lstAllModuli->topLevelItemCount(), 6);
        EXPECT_EQ(ticked(picker.lstAllModuli), (QStringList{"CG", "VEN"}));
        EXPECT_EQ(picker.lstHead->topLevelItem(0)->text(1), QStringLiteral("DESCRIZIONE"));
        row(picker.lstAllModuli, QStringLiteral("VEN"))->setCheckState(0, Qt::Unchecked);
        row(picker.lstAllModuli, QStringLiteral("ACQ"))->setCheckState(0, Qt::Checked);
        EXPECT_TRUE(picker.hScrollShiftForm->isHidden());
        picker.imgConferma->click();
    });
    // VEN is unticked and ACQ ticked, so the result is CG then ACQ, with the catalog's names
    // rather than the ones passed in.
    const auto scelti = picker.execute(&correnti);
    ASSERT_TRUE(scelti.has_value());
    EXPECT_EQ(codes(*scelti), (QStringList{"CG=Contabilita generale", "ACQ=Acquisti"}));
    EXPECT_EQ(runs(), QStringList{"TRB371.int MODULI"});
}

// Esci gives no value. A null current list ticks nothing, and confirming that gives a value that
// is an empty list.
TEST_F(PickersTest, TheModuleCheckListLeftOrConfirmedEmpty) {
    {
        frmListaModuli picker;
        whenModal([&](QWidget*) { picker.imgEsci->click(); });
        const KeyedList<CDitta> correnti = moduli({{"CG", "Contabilita"}});
        EXPECT_FALSE(picker.execute(&correnti).has_value());
    }
    {
        frmListaModuli picker;
        whenModal([&](QWidget*) {
            EXPECT_TRUE(ticked(picker.lstAllModuli).isEmpty());
            picker.imgConferma->click();
        });
        const auto scelti = picker.execute(nullptr);
        ASSERT_TRUE(scelti.has_value());
        EXPECT_TRUE(scelti->isEmpty());
    }
}

// On an 800x600 screen the horizontal scrollbar appears and the window grows by twips(255). Value
// 1 moves both panels left by a quarter of picConferme's width, rounded; for a width of 402 that
// is 101. Value 0 puts them back.
TEST_F(PickersTest, TheModuleCheckListOnASmallScreen) {
    host.screen = QSize(800, 600);
    frmListaModuli picker;
    const int designHeight = picker.height();
    whenModal([&](QWidget*) {
        EXPECT_FALSE(picker.hScrollShiftForm->isHidden());
        EXPECT_EQ(picker.height(), designHeight + twips(255));
        const int buttons = picker.picBottons->x();
        const int quarter = qRound(picker.picConferme->width() / 4.0);
        picker.hScrollShiftForm->setValue(1);
        EXPECT_EQ(picker.picConferme->x(), -quarter);
        EXPECT_EQ(picker.picBottons->x(), buttons - quarter);
        picker.hScrollShiftForm->setValue(0);
        EXPECT_EQ(picker.picConferme->x(), 0);
        EXPECT_EQ(picker.picBottons->x(), buttons);
        picker.imgEsci->click();
    });
    picker.execute(nullptr);
}

// visualizza hides the confirm controls, and a double-click on a row leaves the window open.
TEST_F(PickersTest, ContractSectionsReadOnly) {
    frmListaSezioniContratto window;
    whenModal([&](QWidget*) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("123 SEZIONI CONTRATTI DITTA"));
        EXPECT_TRUE(window.imgConferma->isHidden());
        EXPECT_TRUE(window.lblBtnConferma->isHidden());
        EXPECT_GT(window.lstSezioniContratti->topLevelItemCount(), 0);
        if (QTreeWidgetItem* first = window.lstSezioniContratti->topLevelItem(0)) {
            first->setSelected(true);
            emit window.lstSezioniContratti->itemDoubleClicked(first, 0);
            EXPECT_TRUE(window.isVisible());
        }
        window.imgEsci->click();
    });
    window.visualizza(QStringLiteral("123"), QStringLiteral("14/12/2026"));
}

TEST_F(PickersTest, ContractSectionsChoice) {
    {
        frmListaSezioniContratto window;
        whenModal([&](QWidget*) { window.imgConferma->click(); });
        // Confirmed at once for date "-1", seleziona gives no value.
        EXPECT_FALSE(window.seleziona(QStringLiteral("123"), QStringLiteral("-1")).has_value());
    }
    QString code;
    {
        frmListaSezioniContratto window;
        whenModal([&](QWidget*) {
            EXPECT_FALSE(window.imgConferma->isHidden());
            QTreeWidgetItem* first = window.lstSezioniContratti->topLevelItem(0);
            if (!first) {
                ADD_FAILURE() << "no reasons";
                window.imgEsci->click();
                return;
            }
            code = first->text(0);
            first->setSelected(true);
            emit window.lstSezioniContratti->itemDoubleClicked(first, 0);
        });
        // A double-click on the first row ends the choice; its column-0 text comes back as
        // codiceCausale.
        const auto causale = window.seleziona(QStringLiteral("123"), QStringLiteral("14/12/2026"));
        ASSERT_TRUE(causale.has_value());
        EXPECT_EQ(causale->codiceCausale, code);
    }
}

} // namespace
