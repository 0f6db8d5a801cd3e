/*
 * A modal tool window that shows a text read-only. Unlike FixedDialog it asks for a close button,
 * which is the user's way out. displayToolTip sets the caption and the text, reparents the window
 * to the caller and blocks in exec. showEvent centres the window on the caller's top-level frame,
 * or on the primary screen when it has no parent.
 */
#include "forms/frmshowtooltip.h"

#include "forms/frmcommon.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>

frmShowToolTip::frmShowToolTip(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmShowToolTip"));
    setModal(true);
    setFixedSize(twips(11460), twips(2205));
    picBackground = makePane(QStringLiteral("picBackground"), this, twipsRect(0, 15, 11415, 2175));
    txtDisplayToolTip =
        makeMultiLineBox(QStringLiteral("txtDisplayToolTip"), picBackground, twipsRect(15, 15, 11400, 2150));
    // Typed characters never reach the text; it can still be selected and copied.
    txtDisplayToolTip->setReadOnly(true);
    txtDisplayToolTip->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void frmShowToolTip::displayToolTip(const QString& txtCaption, const QString& txtDisplay,
                                    QWidget* frmCaller) {
    setWindowTitle(txtCaption);
    txtDisplayToolTip->setPlainText(txtDisplay);
    if (frmCaller && parentWidget() != frmCaller)
        setParent(frmCaller, windowFlags());
    exec();
}

void frmShowToolTip::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        QRect area;
        if (QWidget* owner = parentWidget())
            area = owner->window()->frameGeometry();
        else if (const QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        // With neither a parent nor a screen the area stays an invalid QRect, and the window keeps
        // its position.
        if (area.isValid()) {
            const QSize frame = frameGeometry().size();
            move(area.x() + (area.width() - frame.width()) / 2,
                 area.y() + (area.height() - frame.height()) / 2);
        }
    }
    QDialog::showEvent(event);
}
