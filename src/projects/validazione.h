#pragma once

#include <functional>

class QWidget;

// The leave check of a control: runs when the focus moves from the control
// to another control of the same window that causes validation. Controls
// that do not (lists the user picks from) are marked with
// setCausesValidation(control, false); command images take no focus, so a
// click on one never runs the check first.
void installValidate(QWidget* control, std::function<void()> onLeave);
void setCausesValidation(QWidget* control, bool causes);
