/*
 * Builds the program's controls from geometry given in twips. Each maker creates a Qt widget under
 * its parent, names it, converts twips to pixels through twips and twipsRect, and applies one of
 * the four house fonts; labels and panes also get the house colours through their palettes.
 * Composite makers build on the simpler ones: makeCaptionedCommand uses makeCommandImage and
 * makeButtonCaption, and makeHoursList uses makeListView. FixedDialog centres itself before each
 * show the program asks for, and sends Escape and window closes to a registered close command,
 * whose own handler decides whether the window closes. getListSubItemAt maps a point in twips to a
 * row and a column of a report list.
 */
#include "forms/frmcommon.h"

#include "common/errorlog.h"
#include "forms/fieldwidgets.h"
#include "platform/hostinfo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTreeWidget>

namespace {

// Text and colour of the house's labels.
template <class Label>
Label* houseLabel(Label* label, const QString& name, const QString& text, const QFont& font) {
    label->setObjectName(name);
    label->setText(text);
    label->setFont(font);
    // Only WindowText is changed, and in a copy of the label's palette, so the label's other roles
    // stay as it inherited them.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kLabelColour);
    label->setPalette(palette);
    return label;
}

QFont makeFont(const QString& family, qreal points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    // The family is only a request; the SansSerif hint lets Qt's font matching fall back to a
    // sans-serif family when the named one is not installed.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

QFont textBoxFont() {
    return makeFont(QStringLiteral("MS Sans Serif"), 9.75, false);
}
QFont buttonLabelFont() {
    return makeFont(QStringLiteral("Verdana"), 6.75, true);
}
QFont titleLabelFont() {
    return makeFont(QStringLiteral("Verdana"), 9.75, true);
}
QFont smallBoldLabelFont() {
    return makeFont(QStringLiteral("MS Sans Serif"), 8.25, true);
}

// Exact equality: a 1024 x 768 screen, or an 800 x 480 one, gives false.
bool isScreen800x600() {
    return hostInfo().screenSize() == QSize(800, 600);
}

QFrame* makePane(const QString& name, QWidget* parent, const QRect& geometry) {
    auto* pane = new QFrame(parent);
    pane->setObjectName(name);
    pane->setGeometry(geometry);
    // Without autoFillBackground the frame would not paint its Window colour and would show its
    // parent's background instead.
    pane->setAutoFillBackground(true);
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Window, kPaneColour);
    pane->setPalette(palette);
    return pane;
}

QLineEdit* makeTextBox(const QString& name, QWidget* parent, int x, int y, int width) {
    // 315 twips round to 21 pixels ((315 + 7) / 15), and an x of 1200 twips becomes 80 pixels.
    return makeTextBox(name, parent, twipsRect(x, y, width, 315));
}

QLineEdit* makeTextBox(const QString& name, QWidget* parent, const QRect& geometry) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFont(textBoxFont());
    box->setGeometry(geometry);
    return box;
}

QComboBox* makeCombo(const QString& name, QWidget* parent, int x, int y, int width) {
    return makeCombo(name, parent, twipsRect(x, y, width, 315));
}

QComboBox* makeCombo(const QString& name, QWidget* parent, const QRect& geometry) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setFont(textBoxFont());
    combo->setGeometry(geometry);
    combo->setEditable(false);
    // With editable off and index -1, the box starts showing no item until the caller fills and
    // selects one.
    combo->setCurrentIndex(-1);
    setControlTag(combo, QString());
    return combo;
}

QRadioButton* makeOption(const QString& name, const QString& text, QWidget* parent, const QRect& geometry) {
    auto* option = new QRadioButton(text, parent);
    option->setObjectName(name);
    option->setGeometry(geometry);
    option->setFont(titleLabelFont());
    QPalette palette = option->palette();
    palette.setColor(QPalette::WindowText, kLabelColour);
    option->setPalette(palette);
    return option;
}

QTreeWidget* makeListView(const QString& name, QWidget* parent, const QRect& geometry) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    list->setFont(textBoxFont());
    // Hiding the root decoration drops the tree's expand indicators, so rows read as a flat
    // report.
    list->setRootIsDecorated(false);
    return list;
}

QListWidget* makeListBox(const QString& name, QWidget* parent, const QRect& geometry) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFont(textBoxFont());
    list->setGeometry(geometry);
    return list;
}

QTreeWidget* makeHoursList(const QString& name, QWidget* parent, const QRect& geometry) {
    QTreeWidget* list = makeListView(name, parent, geometry);
    list->setColumnCount(2);
    list->setIndentation(0);
    list->header()->hide();
    // twips(300) is 20 pixels, so a list up to 300 twips high counts as a one-row heading list in
    // the check below.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A heading list is one row high: no room for a bar.
    if (geometry.height() <= twips(300))
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent, int x, int y,
                  const QFont& font) {
    QLabel* label = houseLabel(new QLabel(parent), name, text, font);
    // The font is already set by houseLabel, so adjustSize measures the text in the font it will
    // be drawn with.
    label->adjustSize();
    label->move(twips(x), twips(y));
    return label;
}

QLabel* makeFieldCaption(const QString& name, const QString& text, QWidget* parent, int x, int y) {
    return makeLabel(name, text, parent, x, y, smallBoldLabelFont());
}

QLabel* makeButtonCaption(const QString& name, const QString& text, QWidget* parent, int x, int y, int width,
                          int height) {
    QLabel* label = makeLabel(name, text, parent, x, y, buttonLabelFont());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // This geometry replaces the size makeLabel fitted to the text: the fixed width makes the word
    // wrap break lines, and the default height of 420 twips is 28 pixels.
    label->setGeometry(twipsRect(x, y, width, height));
    return label;
}

CommandLabel* makeCommandLabel(const QString& name, const QString& text, QWidget* parent, int x, int y) {
    CommandLabel* label = houseLabel(new CommandLabel(name, parent), name, text, buttonLabelFont());
    label->adjustSize();
    label->move(twips(x), twips(y));
    return label;
}

QPlainTextEdit* makeMultiLineBox(const QString& name, QWidget* parent, const QRect& geometry) {
    return placeMultiLineBox(new QPlainTextEdit(parent), name, geometry);
}

QPlainTextEdit* placeMultiLineBox(QPlainTextEdit* box, const QString& name, const QRect& geometry) {
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setFont(textBoxFont());
    // The vertical bar is always shown, even when the text fits.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

const QIcon& commandIcon(QStyle::StandardPixmap which) {
    // One icon is kept for each standard pixmap. The first call also connects the application's
    // destruction to clearing the cache, so the icons are released while the application still
    // exists, which means qApp must already exist at that first call.
    static QHash<int, QIcon> icons;
    if (icons.isEmpty())
        QObject::connect(qApp, &QObject::destroyed, [] { icons.clear(); });
    auto it = icons.find(which);
    if (it == icons.end())
        it = icons.insert(which, QApplication::style()->standardIcon(which));
    return *it;
}

CommandImage* makeCommandImage(const QString& name, QWidget* parent, int x, int y, const QIcon& icon) {
    auto* image = new CommandImage(name, parent);
    image->setGeometry(twipsRect(x, y, 390, 390));
    // twips(390) is 26 pixels; the pixmap is drawn at 22 x 22, which leaves 2 pixels on each side.
    image->setPixmap(icon.pixmap(QSize(twips(390) - 4, twips(390) - 4)));
    return image;
}

CommandImage* makeCaptionedCommand(const QString& name, QWidget* parent, int x, int y, const QIcon& icon,
                                   const QString& caption, const QString& captionArray,
                                   QVector<QLabel*>& captions, int index) {
    CommandImage* image = makeCommandImage(name, parent, x, y, icon);
    // The vector grows to hold index, and the new slots start as nullptr. For example, with size 3
    // and index 5 it becomes 6, and slots 3 and 4 stay empty.
    if (captions.size() <= index)
        captions.resize(index + 1);
    // The caption is named like a control-array element, for example "lblBottoniAttivita(5)". It
    // starts 420 twips left of the image and is 1230 wide, so its centre (x + 195) lines up with
    // the centre of the 390-wide image, and it starts 450 twips below the image's top.
    captions[index] = makeButtonCaption(QStringLiteral("%1(%2)").arg(captionArray).arg(index), caption,
                                        parent, x - 420, y + 450, 1230);
    return image;
}

FixedDialog::FixedDialog(const QString& name, const QString& caption, const QSize& size, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    // For example, frmData's 6975 x 1905 twips become a fixed 465 x 127 pixels.
    setFixedSize(twips(size.width()), twips(size.height()));
}

void FixedDialog::showEvent(QShowEvent* event) {
    // Only shows the program asks for (show or exec) recentre the window; spontaneous ones from
    // the window system, such as a restore, keep its place.
    if (!event->spontaneous())
        placeOnScreen();
    QDialog::showEvent(event);
}

void FixedDialog::reject() {
    // QDialog::reject is not called, so Escape never closes the window by itself: it does nothing,
    // or clicks the close command.
    if (m_closeCommand)
        clickCloseCommand();
}

void FixedDialog::clickCloseCommand() {
    // The command closes the window (or keeps it, after its checks) itself.
    try {
        m_closeCommand->click();
    } catch (...) {
        // An exception thrown from the command's handler is logged here rather than left to escape
        // into Qt's event dispatch.
        logErrore();
    }
}

void FixedDialog::closeEvent(QCloseEvent* event) {
    if (!m_closeCommand) {
        QDialog::closeEvent(event);
        return;
    }
    // The click may delete the dialog, so self is checked before isVisible. If the dialog is still
    // shown afterwards, the command's checks kept it open and the window manager's close is
    // refused; otherwise the close goes through.
    const QPointer<FixedDialog> self(this);
    clickCloseCommand();
    if (self && isVisible())
        event->ignore();
    else
        event->accept();
}

void FixedDialog::placeOnScreen() {
    // The window's own screen is preferred, then the primary screen; with neither, the window
    // keeps its position.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = frameGeometry().size();
    // For example, an available area of 1024 x 768 at 0,0 and a frame of 475 x 150 move the window
    // to 274, 309.
    move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

void getListSubItemAt(QTreeWidget* list, int x, int y, QTreeWidgetItem*& item, int& subItem) {
    // subItem is not reset: it changes only when the point falls on a column after the first.
    item = nullptr;
    if (!list)
        return;
    // Twips become list pixels by rounded division: x = 1500 gives 100.
    const QPoint inList(qRound(double(x) / kTwipsPerPixel), qRound(double(y) / kTwipsPerPixel));
    const QPoint inViewport = list->viewport()->mapFrom(list, inList);
    // The header sits outside the viewport, so a point over it, or over a scroll bar, gives no
    // item.
    if (!list->viewport()->rect().contains(inViewport))
        return;
    item = list->itemAt(inViewport);
    const int column = list->header()->logicalIndexAt(inViewport.x());
    if (item && column > 0 && column < list->columnCount())
        subItem = column;
}
