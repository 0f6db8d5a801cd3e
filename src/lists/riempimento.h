#pragma once

#include <QString>
#include <functional>

// The fill of a list, picker or viewer from the database or the back office,
// run by the window that shows it.
//
// One rule for a list whose read fails: it shows no rows. Rows read before
// the failure would pass for all there are (a project's orders, a company's
// contract sections, a programmer's queue), and the user could pick from or
// act on a list that is not the list. So every fill of src/lists that fails
// leaves its list empty (ListFill and ComboFill drop what they collected; the
// fills that add rows themselves empty the list) and throws its failure
// without logging it; the window tells it once with mostraLetturaFallita,
// which also writes its one log line ("LETTURA NON RIUSCITA").
//
// riempiOMostra runs such a fill: a read that fails is told once with
// mostraLetturaFallita, cosa naming what with its article ("le attività del
// progetto 2401"); it never ends in a log line alone. False then, true when
// the fill ran whole. Any other failure goes on to the caller.
bool riempiOMostra(const QString& cosa, const std::function<void()>& riempi);
