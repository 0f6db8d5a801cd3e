#pragma once

#include "forms/fieldwidgets.h"
#include "forms/frmcommon.h"

#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QWidget;

// Field behaviours and list helpers of the workspace's panels (their makers
// are those of forms/frmcommon.h).

// Runs the action when the control loses the focus to another control of
// the window (the "leave" check); opening its own drop-down or switching to
// another window does not count.
void onLeave(QWidget* control, std::function<void()> action);

// Runs the action when Delete is released on the control.
void onDeleteKeyUp(QWidget* control, std::function<void()> action);

// Gives every row of the list a check box, unticked.
void addRowCheckBoxes(QTreeWidget* list);

// Name of the property that switches off the leave check of the control
// being left when the focus moves to this one.
inline constexpr char kNoLeaveCheckProperty[] = "noLeaveCheck";
