// The dialog frame: its button column, the 800 x 600 shift bar and where the
// window opens on such a screen.
#include "forms/dialogframe.h"
#include "support/fakes.h"
#include "support/modal.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

// A window of two panes, the second one away from the left edge, and a
// column with one command, as the program's windows lay theirs out.
class SampleFrame : public DialogFrame {
  public:
    // The design size is 6300 by 3000 twips, and children are placed in twips. With movesPanes
    // false, setShiftedPanes is skipped, so the bar has no panes to slide.
    explicit SampleFrame(bool movesPanes = true)
        : DialogFrame(QStringLiteral("frmSample"), QStringLiteral("SAMPLE"), {6300, 3000}, nullptr) {
        left = makePane(QStringLiteral("picLeft"), this, twipsRect(0, 0, 3000, 3000));
        right = makePane(QStringLiteral("picRight"), this, twipsRect(3000, 0, 2175, 3000));
        column = makeButtonColumn(twipsRect(5250, 0, 1050, 3000));
        imgEsci = addCommand(QStringLiteral("imgEsci"), 330, 120,
                             style()->standardIcon(QStyle::SP_DialogCloseButton));
        caption = addCommandCaption(QStringLiteral("lblEsci"), QStringLiteral("Esci"), 540);
        label = addCommandLabel(QStringLiteral("lblBtnEsci"), QStringLiteral("Esci"), 360, 900);
        clickable =
            addClickableLabel(QStringLiteral("lblBtnConferma"), QStringLiteral("Conferma"), 180, 1500);
        // The bar sits below the 3000-twip content and spans the full 6300-twip width, as the
        // geometry test checks.
        makeShiftBar(3000, 6300);
        // Each bar step moves by a third of the left pane's width, the step the sliding test
        // recomputes.
        if (movesPanes)
            setShiftedPanes({left, right}, left->width() / 3);
    }
    using DialogFrame::closeButtonClicks;
    using DialogFrame::closeWith;
    using DialogFrame::setTopOn800x600;
    using DialogFrame::showShiftBarOn800x600;
    using DialogFrame::TopOn800x600;

    QFrame* left;
    QFrame* right;
    QFrame* column;
    CommandImage* imgEsci;
    QLabel* caption;
    QLabel* label;
    CommandLabel* clickable;
};

// whenModal is armed before exec because exec blocks until the dialog ends. The callback records
// the position once the dialog shows, then rejects it.
QPoint openedAt(SampleFrame& w) {
    QPoint at;
    whenModal([&](QWidget* modal) {
        at = modal->pos();
        static_cast<QDialog*>(modal)->done(QDialog::Rejected);
    });
    w.exec();
    return at;
}

} // namespace

// The column is named "picBottons" whatever the caller passes, and a command image is 390 twips
// square at its offsets inside the column, taking no focus.
TEST(DialogFrame, TheColumnHoldsItsCommandsAndCaptions) {
    FakeHostInfo host;
    SampleFrame w;
    EXPECT_EQ(w.column->objectName(), QStringLiteral("picBottons"));
    EXPECT_EQ(w.imgEsci->parentWidget(), w.column);
    EXPECT_EQ(w.imgEsci->geometry(), twipsRect(330, 120, 390, 390));
    EXPECT_EQ(w.imgEsci->focusPolicy(), Qt::NoFocus);
    // A caption spans the column, centred; a label is as wide as its text.
    EXPECT_EQ(w.caption->geometry(), QRect(0, twips(540), w.column->width(), twips(420)));
    EXPECT_EQ(w.caption->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    EXPECT_EQ(w.label->pos(), QPoint(twips(360), twips(900)));
    EXPECT_EQ(w.label->font(), buttonLabelFont());
    EXPECT_EQ(w.label->palette().color(QPalette::WindowText), kLabelColour);
    // The clickable label is reached through CommandImage's clicked signal, and click() fires it
    // exactly once.
    int clicks = 0;
    QObject::connect(w.clickable, &CommandImage::clicked, [&] { ++clicks; });
    w.clickable->click();
    EXPECT_EQ(clicks, 1);
}

// Only exactly 800 by 600 shows the bar; 800 by 800 matches the width but not the height. A second
// call does not grow the window again. The bar geometry is set whether or not it is shown.
TEST(DialogFrame, OnlyAnExactly800x600ScreenShowsTheBarAndItGrowsTheWindowOnce) {
    FakeHostInfo host;
    for (const QSize screen : {QSize(1024, 768), QSize(800, 800), QSize(800, 600)}) {
        SCOPED_TRACE(screen.height());
        host.screen = screen;
        SampleFrame w;
        const int designed = w.height();
        w.showShiftBarOn800x600();
        w.showShiftBarOn800x600();
        const bool small = screen == QSize(800, 600);
        EXPECT_EQ(!w.hScrollShiftForm->isHidden(), small);
        EXPECT_EQ(w.height(), small ? designed + w.hScrollShiftForm->height() : designed);
        EXPECT_EQ(w.hScrollShiftForm->geometry(), twipsRect(0, 3000, 6300, 255));
    }
}

// Value 1 moves both listed panes and the button column left by one step, and value 0 restores
// them. The second round checks that the moves do not pile up.
TEST(DialogFrame, TheBarSlidesThePanesAndTheColumnAndBringsThemBack) {
    FakeHostInfo host;
    host.screen = QSize(800, 600);
    SampleFrame w;
    w.showShiftBarOn800x600();
    const int step = w.left->width() / 3;
    const QPoint left = w.left->pos(), right = w.right->pos(), column = w.column->pos();
    for (int round = 0; round < 2; ++round) {
        w.hScrollShiftForm->setValue(1);
        EXPECT_EQ(w.left->pos(), left - QPoint(step, 0));
        EXPECT_EQ(w.right->pos(), right - QPoint(step, 0));
        EXPECT_EQ(w.column->pos(), column - QPoint(step, 0));
        w.hScrollShiftForm->setValue(0);
        EXPECT_EQ(w.left->pos(), left);
        EXPECT_EQ(w.right->pos(), right);
        EXPECT_EQ(w.column->pos(), column);
    }
    // A window that names no panes offers the bar and moves nothing.
    SampleFrame still(false);
    still.showShiftBarOn800x600();
    const QPoint stillColumn = still.column->pos();
    still.hScrollShiftForm->setValue(1);
    EXPECT_EQ(still.column->pos(), stillColumn);
    EXPECT_EQ(still.left->pos(), QPoint(0, 0));
}

// The work-area top comes from the real primary screen while the fake host sets the size, and a
// centred window opens below that top. The x position never changes. On 800 by 600, ScreenEdge
// puts the top at 0 and WorkArea at the work-area top; on other screens both stay centred.
TEST(DialogFrame, OnAn800x600ScreenTheWindowOpensAtTheTopWhenItAsks) {
    FakeHostInfo host;
    const int workAreaTop = QGuiApplication::primaryScreen()->availableGeometry().top();
    for (const QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
        host.screen = screen;
        SampleFrame centred;
        const QPoint centre = openedAt(centred);
        EXPECT_GT(centre.y(), workAreaTop);
        for (const auto top : {SampleFrame::TopOn800x600::ScreenEdge, SampleFrame::TopOn800x600::WorkArea}) {
            SampleFrame w;
            w.setTopOn800x600(top);
            const QPoint at = openedAt(w);
            EXPECT_EQ(at.x(), centre.x());
            if (screen != QSize(800, 600))
                EXPECT_EQ(at.y(), centre.y());
            else
                EXPECT_EQ(at.y(), top == SampleFrame::TopOn800x600::ScreenEdge ? 0 : workAreaTop);
        }
    }
}

// The windows ask for no close button. Where the window manager draws one
// anyway, a window that opts in treats it as its "Esci", checks included;
// another one stays as it is, as before.
TEST(DialogFrame, TheCloseButtonActsAsEsciWhereTheWindowSaysSo) {
    // Each case states whether the window opts in, whether Esci is enabled and its handler lets it
    // close, then the expected runs and whether close() succeeded.
    struct Case {
        const char* name;
        bool optsIn;
        bool esciEnabled;
        bool esciAllows; // the command's own check
        int esciRuns;
        bool closed;
    };
    const Case cases[] = {
        {"Esci closes", true, true, true, 1, true},
        {"Esci's check keeps the window", true, true, false, 1, false},
        {"Esci disabled", true, false, true, 0, false},
        {"not opted in", false, true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleFrame w;
        EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
        int runs = 0;
        // The handler counts runs and closes with Accepted only when allowed, so a refused close
        // leaves the window shown.
        QObject::connect(w.imgEsci, &CommandImage::clicked, &w, [&] {
            ++runs;
            if (c.esciAllows)
                w.closeWith(QDialog::Accepted);
        });
        if (c.optsIn)
            w.closeButtonClicks(w.imgEsci);
        w.imgEsci->setEnabled(c.esciEnabled);
        w.show();
        // close() reports whether the window really closed. With opt-in, it runs Esci instead of
        // closing directly, so a disabled Esci blocks it.
        EXPECT_EQ(w.close(), c.closed);
        EXPECT_EQ(runs, c.esciRuns);
        EXPECT_EQ(w.isVisible(), !c.closed);
        if (c.closed) {
            EXPECT_EQ(w.result(), QDialog::Accepted);
        }
    }
}

// Escape, as the close button: "Esci" with its checks where the window says
// so; nothing in another window, as before.
TEST(DialogFrame, EscapeActsAsEsciWhereTheWindowSaysSo) {
    struct Case {
        const char* name;
        bool optsIn;
        bool esciEnabled;
        bool esciAllows; // the command's own check
        int esciRuns;
        bool closed;
    };
    const Case cases[] = {
        {"Esci closes", true, true, true, 1, true},
        {"Esci's check keeps the window", true, true, false, 1, false},
        {"Esci disabled", true, false, true, 0, false},
        {"not opted in", false, true, true, 0, false},
    };
    // Same cases as the close button, so Escape and the close button behave alike.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleFrame w;
        int runs = 0;
        QObject::connect(w.imgEsci, &CommandImage::clicked, &w, [&] {
            ++runs;
            if (c.esciAllows)
                w.closeWith(QDialog::Accepted);
        });
        if (c.optsIn)
            w.closeButtonClicks(w.imgEsci);
        w.imgEsci->setEnabled(c.esciEnabled);
        w.show();
        // Escape is sent straight to the dialog. In the not-opted-in case the window stays open,
        // unlike QDialog's usual reject on Escape.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &escape);
        EXPECT_EQ(runs, c.esciRuns);
        EXPECT_EQ(w.isVisible(), !c.closed);
        if (c.closed) {
            EXPECT_EQ(w.result(), QDialog::Accepted);
        }
    }
}
