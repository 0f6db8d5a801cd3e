#pragma once

#include <QString>

// The windows of other areas that the work-order panel opens, by their
// launcher entry (forms/windowlauncher.h). Arguments are texts; an entry
// nobody has registered answers "nothing chosen".
namespace workorders {

// (project, order not read) -> value: the chosen order number, five digits.
inline const QString kEntrySelezionaLumo03 = QStringLiteral("frmSelectLumoXXProgetto.getLumo03Selezionato");
// () -> value: the chosen project number, "" for none.
inline const QString kEntryCercaProgetti = QStringLiteral("frmCercaProgetti.getProgettoSelezionato");
// (order number, programmer code): a new programmer time-sheet entry on the order.
inline const QString kEntryInserimentoMandatoLumo03 =
    QStringLiteral("frmMandatoLumo03.executeInserimentoMandatoExt");
// (programmer code, time-sheet number): that entry, to change it.
inline const QString kEntryModificaMandatoLumo03 =
    QStringLiteral("frmMandatoLumo03.executeModificaMandatoExt");
// (programmer code, order number) -> value: the chosen time-sheet number.
inline const QString kEntryMandatoProgrammatore =
    QStringLiteral("frmMandatiAttivitaOperatore.getMandatoProgrammatore");

} // namespace workorders
