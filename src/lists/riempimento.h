#pragma once

#include <QString>
#include <functional>

// The fill of a list, picker or viewer from the database or the back office,
// run by the window that shows it. A read that fails leaves the list as the
// fill left it (empty, or the rows read before the failure) and is told once
// with mostraLetturaFallita, cosa naming what with its article ("le attività
// del progetto 2401"); it never ends in a log line alone. False then, true
// when the fill ran whole. Any other failure goes on to the caller.
bool riempiOMostra(const QString& cosa, const std::function<void()>& riempi);
