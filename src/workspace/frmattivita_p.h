#pragma once

// Helpers shared by the workspace window's source files. What it has in common
// with the work-order panel (lumo03panel_p.h) lives in common: message titles,
// the step guard and error log, the error box, whole numbers, ddmmyy dates.

#include "common/error.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/fieldtext.h"
#include "common/messagetitles.h"
#include "common/numbers.h"
#include "common/session.h"
#include "common/step.h"
#include "forms/fieldwidgets.h"
#include "lists/modulelistviews.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"
#include "workspace/workspacewidgets.h"

#include <QComboBox>
#include <QString>
#include <exception>
#include <optional>

namespace workspace {

// The first character of the trimmed selected entry; "" without a selection.
inline QString codiceSelezionato(const QComboBox* combo) {
    if (combo->currentIndex() < 0)
        return QString();
    return combo->currentText().trimmed().left(1);
}

// The project's modules from the database into the modules list, each row
// with its check box; a read that fails is thrown (frmAttivita::caricaModuliProgetto
// tells it and marks the modules not read).
inline void riempiModuliProgetto(QTreeWidget* lista, QTreeWidget* titoli, int idProgetto) {
    fillListaModuliProgetto(lista, titoli, idProgetto);
    addRowCheckBoxes(lista);
}

// The company of a project, for a command that opens its contract's sections:
// none for a project no longer stored, or when the read failed (told once).
std::optional<QString> dittaDelProgetto(const QString& idProgetto);

} // namespace workspace
