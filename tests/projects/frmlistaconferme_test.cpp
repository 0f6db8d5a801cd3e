// The confirmation-line picker, offscreen.
#include "lists/listview.h"
#include "projects/frmlistaconferme.h"
#include "support/fakes.h"
#include "support/modal.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// setTag fills c.riga from the tag's last part: the tag A-24-123-1-4 gives the description "Riga
// 4", as OffersOnlyOpenLinesAndReturnsTheOneChosen expects.
CConferma riga(const char* tag, const char* saldo) {
    CConferma c;
    c.setTag(QString::fromLatin1(tag));
    c.Descrizione = QStringLiteral("Riga ") + c.riga;
    c.saldo = QString::fromLatin1(saldo);
    return c;
}

KeyedList<CConferma> righe() {
    KeyedList<CConferma> list;
    for (const CConferma& c : {riga("A-24-123-1-1", "1"), riga("A-24-123-1-2", "0"),
                               riga("A-24-123-1-3", "S"), riga("A-24-123-1-4", "0"), riga("B-25-7-1-1", "0")})
        list.add(c, c.getTag());
    return list;
}

// The same four-event double click the search tests use, sent at a point in the viewport's own
// coordinates.
void doubleClickAt(QTreeWidget* list, const QPoint& at) {
    QWidget* vp = list->viewport();
    const QPointF p(at);
    const QPointF g = vp->mapToGlobal(p);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = (t == QEvent::MouseButtonRelease) ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(t, p, g, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
}

// FakeHostInfo lets a test set the screen size the windows read. RecordingMessageBox records the
// boxes instead of showing them.
class FrmListaConfermeTest : public ::testing::Test {
  protected:
    FakeHostInfo host;
    RecordingMessageBox boxes;
};

TEST_F(FrmListaConfermeTest, OffersOnlyOpenLinesAndReturnsTheOneChosen) {
    frmListaConferme w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("CONFERME APERTE"));
    const KeyedList<CConferma> lines = righe();
    whenModal([&](QWidget*) {
        // Only the three lines with saldo "0" are listed, and none is preselected when no current
        // line is given.
        ASSERT_EQ(w.lstConferme->topLevelItemCount(), 3);
        EXPECT_EQ(selectedListRow(w.lstConferme), nullptr);
        w.lstConferme->topLevelItem(1)->setSelected(true); // the second offered line
        w.imgConferma->click();
    });
    // execute runs the window modally, with the callback above running inside it, and returns the
    // chosen line or nothing.
    const std::optional<CConferma> scelta = w.execute(lines, nullptr, true);
    ASSERT_TRUE(scelta.has_value());
    EXPECT_EQ(scelta->getTag(), QStringLiteral("A-24-123-1-4"));
    EXPECT_EQ(scelta->Descrizione, QStringLiteral("Riga 4"));
    EXPECT_FALSE(w.isVisible());
}

// carica selects the current line only when its whole tag matches a listed line.
TEST_F(FrmListaConfermeTest, TheCurrentLineIsSelectedOnlyWhenItsLineMatches) {
    const KeyedList<CConferma> lines = righe();
    frmListaConferme a;
    const CConferma linea = riga("A-24-123-1-4", "0");
    a.carica(lines, &linea, true);
    ASSERT_NE(selectedListRow(a.lstConferme), nullptr);
    EXPECT_EQ(listRowTag(selectedListRow(a.lstConferme)), QStringLiteral("A-24-123-1-4"));

    // The editor's current confirmation is a header: no line is selected.
    frmListaConferme b;
    CConferma testata;
    // A four-part tag names the confirmation header. It matches none of the five-part line tags,
    // so nothing is selected.
    testata.setTag(QStringLiteral("A-24-123-1"));
    b.carica(lines, &testata, true);
    EXPECT_EQ(selectedListRow(b.lstConferme), nullptr);
}

TEST_F(FrmListaConfermeTest, ConfermaWithoutARowAndEsciChooseNothing) {
    const KeyedList<CConferma> lines = righe();
    {
        frmListaConferme w;
        // Conferma with no row selected closes the window without a choice.
        whenModal([&](QWidget*) { w.imgConferma->click(); });
        EXPECT_FALSE(w.execute(lines, nullptr, true).has_value());
        EXPECT_FALSE(w.isVisible());
    }
    {
        // Esci gives no choice even when a row is selected.
        frmListaConferme w;
        whenModal([&](QWidget*) {
            w.lstConferme->topLevelItem(0)->setSelected(true);
            w.imgEsci->click();
        });
        EXPECT_FALSE(w.execute(lines, nullptr, true).has_value());
    }
}

TEST_F(FrmListaConfermeTest, DoubleClickChoosesARowAndNothingElse) {
    frmListaConferme w;
    // The lines are loaded and the window is shown without execute, so scelta is read from the
    // window itself.
    w.carica(righe(), nullptr, false);
    w.show();
    // Below the last row: nothing happens, the window stays open.
    doubleClickAt(w.lstConferme, QPoint(20, w.lstConferme->viewport()->height() - 5));
    // The viewport is taller than the three rows, so the point five pixels above its bottom hits
    // no item, and the window stays open with no choice.
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.scelta().has_value());
    const QRect second = w.lstConferme->visualItemRect(w.lstConferme->topLevelItem(1));
    // The second row is A-24-123-1-4, the second line with saldo "0".
    doubleClickAt(w.lstConferme, second.center());
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(w.scelta().has_value());
    EXPECT_EQ(w.scelta()->getTag(), QStringLiteral("A-24-123-1-4"));
}

// On the default screen the shift bar stays hidden and the window is 263 high. On an 800 x 600
// screen the bar shows and the window grows by the bar's height. Bar value 1 moves picConferme and
// picBottons left by a quarter of picConferme's width, and value 0 puts both back.
TEST_F(FrmListaConfermeTest, OnAnEightHundredBySixHundredScreenTheBarShiftsTheList) {
    {
        frmListaConferme normal;
        normal.carica(righe(), nullptr, true);
        EXPECT_TRUE(normal.hScrollShiftForm->isHidden());
        EXPECT_EQ(normal.height(), 263);
    }
    // The size is set before the window is built, because carica reads the screen size.
    host.screen = QSize(800, 600);
    frmListaConferme w;
    w.carica(righe(), nullptr, true);
    EXPECT_FALSE(w.hScrollShiftForm->isHidden());
    EXPECT_EQ(w.height(), 263 + w.hScrollShiftForm->height());
    const int buttons = w.picBottons->x();
    const int quarter = w.picConferme->width() / 4;
    w.hScrollShiftForm->setValue(1);
    EXPECT_EQ(w.picConferme->x(), -quarter);
    EXPECT_EQ(w.picBottons->x(), buttons - quarter);
    w.hScrollShiftForm->setValue(0);
    EXPECT_EQ(w.picConferme->x(), 0);
    EXPECT_EQ(w.picBottons->x(), buttons);
}

// The bar is wider than the 800-pixel screen, so the click at x 780 falls right of the bar's
// middle. That is the part of the bar the user can see. One click moves the value to 1, the same
// shift as setValue(1) above, and brings the whole button panel inside the screen.
TEST_F(FrmListaConfermeTest, OnAnEightHundredBySixHundredScreenAClickOnTheBarShiftsTheList) {
    host.screen = QSize(800, 600);
    frmListaConferme w;
    w.carica(righe(), nullptr, true);
    w.show();
    // The window is wider than the screen: the click lands on the part of the
    // bar the user sees, right of the middle.
    QScrollBar* bar = w.hScrollShiftForm;
    ASSERT_GT(bar->width(), 800);
    const QPointF at(780, bar->height() / 2);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent e(t, at, bar->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    }
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(w.picConferme->x(), -(w.picConferme->width() / 4));
    EXPECT_LT(w.picBottons->x() + w.picBottons->width(), 800);
}

} // namespace
