/*
 * Tracks one press and emits clicked() only when the left button is released inside the label, so
 * dragging off the label cancels the click.
 */
#include "app/commandlabel.h"

#include <QMouseEvent>

CommandLabel::CommandLabel(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void CommandLabel::mousePressEvent(QMouseEvent* event) {
    // A right or middle press clears the flag, so its release never clicks.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void CommandLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click && isEnabled())
        emit clicked();
}
