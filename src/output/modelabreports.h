#pragma once

#include "common/error.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// Refills of the report work tables, run by the prints right before they
// render. Each works for one project and for this workstation (gIdPc, in
// idUtente): it deletes the rows the workstation wrote for the project and
// writes fresh ones. Nothing is shown; the log (tags gIdPc and "STAMPA")
// tells how far a refill got. A refill that a database failure stopped gives
// that failure: the table may hold the rows of an earlier print or only part
// of the new ones, so the print must not go on.

// progetto_attivita_report: one row per activity of the project, or the
// single project row (idAttivita 0) when it has none or soloProgetto is -1.
// A negative project number does nothing.
std::optional<VelmaroError> elaboraReportProgettoAttivita(qint32 idProgetto, qint16 soloProgetto);

// progetto_lumo03_report: one row per work order of the project, or only the
// order idLumo03 when it is above 0. A negative project number does nothing.
std::optional<VelmaroError> elaboraReportProgettoLumo03(qint32 idProgetto, qint32 idLumo03);

// Whether the work order idLumo03 is in lumo03 and has a note:
// "hasNoteLumo03=True" or "hasNoteLumo03=False", "NULL" when there is no
// such order, "" when either number is below 0. A read that fails is logged
// and thrown. The project takes no part in the reading.
QString getFormulaNoteLumo03(qint32 idProgetto, qint32 idLumo03);
