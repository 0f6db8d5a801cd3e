/*
 * Implements the program's MessageBoxService with QMessageBox. show maps the MsgIcon and
 * MsgButtons values to Qt's icons and standard buttons, takes the default button from
 * defaultAnswer, widens the box for its caption, runs exec, and maps the clicked standard button
 * back to a MsgAnswer. installMessageBoxDialogs registers one function-local static instance,
 * which lives until the program ends.
 */
#include "forms/messageboxdialog.h"

#include "platform/messagebox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// Qt sizes a box for its caption with 50 pixels to spare, less than a window
// manager's title bar takes for its icon and buttons: a short message under a
// caption such as "ATTENZIONE" had its caption cut. The box is made at least
// as wide as the caption in bold and this room.
void keepCaptionWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // If the layout is not a grid, the box keeps the width Qt gives it.
    if (!grid)
        return;
    QFont bold = box.font();
    bold.setBold(true);
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kMessageBoxTitleBarRoom;
    // The spacer goes into a new row under all the others and spans every column. Its fixed width
    // sets the grid's minimum width, and its zero height adds no visible space.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

class QtMessageBox final : public MessageBoxService {
  public:
    MsgAnswer show(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons,
                   MsgAnswer defaultAnswer) override {
        // The box is owned by whichever window is active; with none, it opens as a top-level
        // window.
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        }
        // Every MsgButtons value is covered below, so set is always filled before use.
        QMessageBox::StandardButtons set;
        switch (buttons) {
        case MsgButtons::Ok:
            set = QMessageBox::Ok;
            break;
        case MsgButtons::OkCancel:
            set = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MsgButtons::YesNo:
            set = QMessageBox::Yes | QMessageBox::No;
            break;
        case MsgButtons::YesNoCancel:
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        case MsgButtons::RetryCancel:
            set = QMessageBox::Retry | QMessageBox::Cancel;
            break;
        }
        box.setStandardButtons(set);
        box.setDefaultButton(toButton(defaultAnswer));
        keepCaptionWhole(box);
        return fromButton(static_cast<QMessageBox::StandardButton>(box.exec()));
    }

  private:
    // MsgAnswer values outside the listed cases map to NoButton.
    static QMessageBox::StandardButton toButton(MsgAnswer a) {
        switch (a) {
        case MsgAnswer::Ok:
            return QMessageBox::Ok;
        case MsgAnswer::Cancel:
            return QMessageBox::Cancel;
        case MsgAnswer::Yes:
            return QMessageBox::Yes;
        case MsgAnswer::No:
            return QMessageBox::No;
        case MsgAnswer::Retry:
            return QMessageBox::Retry;
        }
        return QMessageBox::NoButton;
    }
    // Any other value, Ok included, comes back as MsgAnswer::Ok.
    static MsgAnswer fromButton(QMessageBox::StandardButton b) {
        switch (b) {
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Cancel:
            return MsgAnswer::Cancel;
        case QMessageBox::Retry:
            return MsgAnswer::Retry;
        default:
            return MsgAnswer::Ok;
        }
    }
};

} // namespace

void installMessageBoxDialogs() {
    // The instance is made on the first call; later calls register the same object again.
    static QtMessageBox dialogs;
    installMessageBoxService(&dialogs);
}
