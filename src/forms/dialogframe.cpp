/*
 * Builds a program window's button column and its 800 x 600 arrangement on top of FixedDialog.
 * Every add call places into the column made by makeButtonColumn, so the column must be made
 * first. On an 800 x 600 screen, showShiftBarOn800x600 reveals the bar and makes the window
 * taller. Each change of the bar's value then toggles the named panes and the column sideways
 * through shift(). placeOnScreen first trims the shortened widgets so the window fits below the
 * title bar, then lets FixedDialog place it, then moves it up as m_top says.
 */
#include "forms/dialogframe.h"

#include "platform/hostinfo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

DialogFrame::DialogFrame(const QString& name, const QString& caption, const QSize& size, QWidget* parent)
    : FixedDialog(name, caption, size, parent) {}

// --- The button column ---

QFrame* DialogFrame::makeButtonColumn(const QRect& geometry, const QString& name) {
    m_buttonColumn = makePane(name, this, geometry);
    return m_buttonColumn;
}

CommandImage* DialogFrame::addCommand(const QString& name, int x, int y, const QIcon& icon) {
    return makeCommandImage(name, m_buttonColumn, x, y, icon);
}

QLabel* DialogFrame::addCommandLabel(const QString& name, const QString& text, int x, int y) {
    return makeLabel(name, text, m_buttonColumn, x, y, buttonLabelFont());
}

void DialogFrame::addEsciConferma(CommandImage*& imgEsci, QLabel*& lblBtnEsci, CommandImage*& imgConferma,
                                  QLabel*& lblBtnConferma, int confermaTop) {
    imgEsci = addCommand(QStringLiteral("imgEsci"), 240, 120, commandIcon(QStyle::SP_DialogCancelButton));
    lblBtnEsci = addCommandLabel(QStringLiteral("lblBtnEsci"), QStringLiteral("Esci"), 240, 600);
    imgConferma = addCommand(QStringLiteral("imgConferma"), 240, confermaTop,
                             commandIcon(QStyle::SP_DialogApplyButton));
    lblBtnConferma =
        addCommandLabel(QStringLiteral("lblBtnConferma"), QStringLiteral("Conferma"), 120, confermaTop + 480);
}

CommandImage* DialogFrame::addCaptionedCommand(const QString& name, int x, int y,
                                               QStyle::StandardPixmap picture, const QString& caption) {
    CommandImage* image = addCommand(name, x, y, commandIcon(picture));
    // The caption takes the image's name with its first three characters replaced by "lbl", so
    // "imgEsci" gives "lblEsci". It sits 420 twips below the image's top.
    addCommandCaption(QStringLiteral("lbl") + name.mid(3), caption, y + 420);
    return image;
}

CommandLabel* DialogFrame::addClickableLabel(const QString& name, const QString& text, int x, int y) {
    return makeCommandLabel(name, text, m_buttonColumn, x, y);
}

QLabel* DialogFrame::addCommandCaption(const QString& name, const QString& text, int y) {
    // The caption starts at x 0, and its width is the column's pixel width converted to twips, so
    // it spans the whole column.
    return makeButtonCaption(name, text, m_buttonColumn, 0, y, m_buttonColumn->width() * kTwipsPerPixel);
}

// --- The 800 x 600 layout ---

QScrollBar* DialogFrame::makeShiftBar(int top, int width) {
    hScrollShiftForm = new QScrollBar(Qt::Horizontal, this);
    hScrollShiftForm->setObjectName(QStringLiteral("hScrollShiftForm"));
    hScrollShiftForm->setGeometry(twipsRect(0, top, width, 255));
    hScrollShiftForm->setRange(0, 1);
    // A handle of half the bar leaves a free half to click on either side;
    // with the default page step the handle fills nearly all of it, and on
    // a window wider than the screen what is left lies off the screen.
    hScrollShiftForm->setPageStep(1);
    hScrollShiftForm->hide();
    // Any value change toggles the shift. With only positions 0 and 1, each move of the bar flips
    // the panes between shifted and home.
    connect(hScrollShiftForm, &QScrollBar::valueChanged, this, &DialogFrame::shift);
    return hScrollShiftForm;
}

void DialogFrame::setShiftedPanes(const QList<QWidget*>& panes, int step) {
    m_shiftedPanes.clear();
    for (QWidget* pane : panes)
        m_shiftedPanes << pane;
    m_shiftStep = step;
}

void DialogFrame::shift() {
    if (m_shiftedPanes.isEmpty())
        return;
    // With the panes at home the move goes left. With a step of 300, a pane at x 400 goes to 100,
    // and the next change brings it back to 400.
    const int by = m_shifted ? m_shiftStep : -m_shiftStep;
    QList<QWidget*> moved;
    // Panes deleted since setShiftedPanes come through as null and are skipped. The column is
    // moved along with them.
    for (const QPointer<QWidget>& pane : std::as_const(m_shiftedPanes))
        moved << pane.data();
    moved << m_buttonColumn;
    for (QWidget* widget : std::as_const(moved)) {
        if (widget)
            widget->move(widget->x() + by, widget->y());
    }
    m_shifted = !m_shifted;
}

void DialogFrame::showShiftBarOn800x600() {
    // The check on a bar already showing keeps the window from growing twice.
    if (!hScrollShiftForm || !hScrollShiftForm->isHidden() || !isScreen800x600())
        return;
    hScrollShiftForm->show();
    // The window is fixed-size, so its height is reset explicitly. The added bar height may push
    // the window past the screen, which the fitting then takes back from the shortened widgets.
    setFixedSize(width(), height() + hScrollShiftForm->height());
    fitHeightOn800x600();
}

namespace {

// The height the window manager adds to the window (title bar and borders):
// its own frame where the platform knows it already, else the frame of the
// window that opens it (a window is framed only once it shows). 0 where
// neither is known.
int frameHeight(const QWidget* window) {
    const int own = window->frameGeometry().height() - window->geometry().height();
    if (own > 0)
        return own;
    const QWidget* owner =
        window->parentWidget() ? window->parentWidget()->window() : QApplication::activeWindow();
    if (!owner || owner == window || !owner->isVisible())
        return 0;
    return std::max(0, owner->frameGeometry().height() - owner->geometry().height());
}

} // namespace

void DialogFrame::setShortenedOn800x600(const QList<QWidget*>& widgets) {
    m_shortened.clear();
    for (QWidget* widget : widgets)
        m_shortened << widget;
}

void DialogFrame::fitHeightOn800x600() {
    if (m_shortened.isEmpty() || !isScreen800x600())
        return;
    // Example: a window 620 high on a 600 screen with a 30-pixel frame gives over = 620 - (600 -
    // 30) = 50. Each named widget loses 50 pixels, the bar moves up 50 and the window becomes 570.
    const int over = height() - (hostInfo().screenSize().height() - frameHeight(this));
    if (over <= 0)
        return;
    for (const QPointer<QWidget>& widget : std::as_const(m_shortened)) {
        if (widget)
            widget->resize(widget->width(), widget->height() - over);
    }
    // The bar lies under the shortened panes, so it moves up by the same amount to stay at the
    // window's new bottom.
    if (hScrollShiftForm)
        hScrollShiftForm->move(hScrollShiftForm->x(), hScrollShiftForm->y() - over);
    setFixedSize(width(), height() - over);
}

void DialogFrame::moveToTopOn800x600() {
    // Centred keeps whatever position FixedDialog::placeOnScreen chose.
    if (m_top == TopOn800x600::Centred || !isScreen800x600())
        return;
    if (m_top == TopOn800x600::ScreenEdge) {
        move(x(), 0);
        return;
    }
    // WorkArea uses the top of the available area of the window's screen, or of the primary
    // screen. With no screen at all, the window stays where it is.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(x(), screen->availableGeometry().top());
}

void DialogFrame::placeOnScreen() {
    // The height is fitted before placement so the window is placed at its final size. Only
    // afterwards is its vertical position replaced by the move up.
    fitHeightOn800x600();
    FixedDialog::placeOnScreen();
    moveToTopOn800x600();
}
