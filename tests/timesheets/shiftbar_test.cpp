// The 800 x 600 shift bar of the three time sheets, clicked with the mouse
// where such a screen shows it.
#include "timesheets/frmmandatoattivita.h"
#include "timesheets/frmmandatolumo03.h"
#include "timesheets/frmmandatolumoxl.h"
#include "timesheetsfixture.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <functional>

namespace {

// A click of the left button at x on the bar, halfway down.
void clickAt(QScrollBar* bar, int x) {
    const QPointF at(x, bar->height() / 2.0);
    const QPointF global = bar->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
}

// These windows are wider than the screen, which shows the bar from its left
// end up to the 800th pixel: a click near the right end of what shows slides
// the panes left, a click near its left end brings them back.
void expectClicksOnScreenShift(QScrollBar* bar, QWidget* pane) {
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->width(), 800);
    const int start = pane->x();
    clickAt(bar, 760);
    EXPECT_LT(pane->x(), start);
    clickAt(bar, 40);
    EXPECT_EQ(pane->x(), start);
}

} // namespace

class ShiftBarTest : public TimesheetsTest {
  protected:
    void SetUp() override {
        TimesheetsTest::SetUp();
        host.screen = QSize(800, 600);
    }

    // Opens the window with `open` and clicks its bar while it is shown.
    template <typename Window>
    void expectShiftOnceOpen(Window& w, QWidget* pane, const std::function<void()>& open) {
        bool ran = false;
        whenModal([&](QWidget*) {
            ran = true;
            expectClicksOnScreenShift(w.hScrollShiftForm, pane);
            w.imgEsci->click();
        });
        open();
        EXPECT_TRUE(ran);
    }
};

TEST_F(ShiftBarTest, AClickOnTheVisiblePartOfTheBarShiftsEachTimeSheet) {
    {
        frmMandatoAttivita w;
        expectShiftOnceOpen(w, w.picMandatoAttivita, [&] { w.execute(QString(), QString()); });
    }
    {
        frmMandatoLumo03 w;
        expectShiftOnceOpen(w, w.picMandatoAttivita, [&] { w.execute(); });
    }
    {
        frmMandatoLumoXL w;
        expectShiftOnceOpen(w, w.picMandato, [&] { w.execute(); });
    }
}
