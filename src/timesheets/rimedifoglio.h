#pragma once

#include <QString>

class QWidget;

// The routes the time sheets' refusals name for a part not read.

namespace timesheets {

// For a part the sheet cannot show again itself (the box that reads it
// locked, or the sheet emptied by the failure): the sheet opened again.
QString rimedioRiaprireFoglio();
// `rimedio` while `casella` (the box or command that reads the part again)
// is not locked; otherwise rimedioRiaprireFoglio.
QString rimedioSeAperto(const QWidget* casella, const QString& rimedio);

} // namespace timesheets
