#pragma once

#include <QString>

// The time sheet's mode tag while the workspace re-saves a request's last
// intervention without showing the window.
inline const QString kModoSilent = QStringLiteral("SILENT");

// How a technician intervention is saved: from its window, or silently by the
// workspace, which leaves the request open and has the back office book it as
// such.
enum class ModoIntervento { Normale, Silent };

// The time sheet's mode tag as the save's mode: only kModoSilent exactly (not
// in small letters) is silent.
inline ModoIntervento modoIntervento(const QString& tag) {
    return tag == kModoSilent ? ModoIntervento::Silent : ModoIntervento::Normale;
}
