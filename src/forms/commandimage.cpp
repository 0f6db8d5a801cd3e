/*
 * Turns a label into a command: a left-button press arms it, and a release inside the label while
 * it is enabled emits clicked().
 */
#include "forms/commandimage.h"

#include <QMouseEvent>

CommandImage::CommandImage(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
}

CommandImage::CommandImage(const QString& name, QWidget* parent) : CommandImage(parent) {
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
}

void CommandImage::click() {
    if (isEnabled())
        emit clicked();
}

void CommandImage::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void CommandImage::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the label, or with another button, cancels the click. The flag is cleared
    // either way, so a later stray release cannot fire.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click && isEnabled())
        emit clicked();
}
