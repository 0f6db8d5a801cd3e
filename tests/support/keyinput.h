#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QWidget>

// Typing into widgets as the keyboard would, without needing focus.
inline void pressKey(QWidget* w, int key, const QString& text = QString(),
                     Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &release);
}

inline void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        pressKey(w, key, QString(c));
    }
}

// Moves the focus from one control to another of its window, as a click or
// Tab does: the leave check of the one left runs.
inline void leave(QWidget* from, QWidget* to) {
    from->window()->activateWindow();
    from->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    to->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

// Types over the whole box, which keeps the focus: its leave check has not
// run.
inline void typeOver(QLineEdit* box, const QString& text) {
    box->window()->activateWindow();
    box->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    box->selectAll();
    typeText(box, text);
}
