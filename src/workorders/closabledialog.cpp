/*
 * A DialogFrame whose close box and reject both end it as Rejected through closeWith, and whose
 * Escape key is swallowed. When asked to, it centres itself over its owner's window instead of
 * using DialogFrame's placement.
 */
#include "workorders/closabledialog.h"

#include <QApplication>
#include <QKeyEvent>

ClosableDialog::ClosableDialog(const QString& name, const QString& caption, const QSize& size,
                               QWidget* parent, bool centreOnOwner)
    : DialogFrame(name, caption, size, parent), m_centreOnOwner(centreOnOwner) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void ClosableDialog::reject() {
    closeWith(Rejected);
}

void ClosableDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    DialogFrame::keyPressEvent(event);
}

void ClosableDialog::placeOnScreen() {
    QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    // With no owner, when the owner is the dialog itself or hidden, or when centring is off,
    // DialogFrame places it.
    if (!m_centreOnOwner || !owner || owner == this || !owner->isVisible()) {
        DialogFrame::placeOnScreen();
        return;
    }
    const QRect area = owner->frameGeometry();
    const QSize frame = frameGeometry().size();
    // Centred on frames: an owner at x 100 and 1000 wide, with a dialog 400 wide, gives x 100 +
    // 300 = 400.
    move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}
