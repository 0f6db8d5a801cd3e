/*
 * Chooses the advice a time sheet refusal shows: the given advice, or reopening the sheet when the
 * box is disabled.
 */
#include "timesheets/rimedifoglio.h"

#include <QWidget>

namespace timesheets {

QString rimedioRiaprireFoglio() {
    return QStringLiteral("Chiudere la finestra, aprirla di nuovo e ripetere il salvataggio.");
}

QString rimedioSeAperto(const QWidget* casella, const QString& rimedio) {
    return casella->isEnabled() ? rimedio : rimedioRiaprireFoglio();
}

} // namespace timesheets
