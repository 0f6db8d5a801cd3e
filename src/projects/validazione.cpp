/*
 * Runs a control's leave check when the focus passes from the control, or from a widget inside it,
 * to a widget outside it in the same window that causes validation. The check hangs on the
 * application's focusChanged signal with the control as context, so the connection goes away with
 * the control.
 */
#include "projects/validazione.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kCausesValidation[] = "causesValidation";

// A null widget counts as outside, so losing focus to nothing never runs the check.
bool inside(const QWidget* control, const QWidget* w) {
    return w && (w == control || control->isAncestorOf(w));
}

// The nearest widget, up to its window, that has the property set decides; when none has it set,
// the widget causes validation.
bool causesValidation(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(kCausesValidation);
        if (v.isValid())
            return v.toBool();
        if (w->isWindow())
            break;
    }
    return true;
}

} // namespace

void installValidate(QWidget* control, std::function<void()> onLeave) {
    QPointer<QWidget> guarded(control);
    QObject::connect(qApp, &QApplication::focusChanged, control,
                     [guarded, onLeave = std::move(onLeave)](QWidget* old, QWidget* now) {
                         // Moving the focus between children of the control is not leaving it.
                         if (!guarded || !inside(guarded, old) || inside(guarded, now) || !now ||
                             now->window() != guarded->window() || !causesValidation(now))
                             return;
                         // Nothing thrown by the check reaches Qt's signal emission.
                         try {
                             onLeave();
                         } catch (...) {
                             // A leave check reports its own failures.
                         }
                     });
}

void setCausesValidation(QWidget* control, bool causes) {
    control->setProperty(kCausesValidation, causes);
}
