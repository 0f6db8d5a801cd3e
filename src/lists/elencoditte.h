#pragma once

#include <QString>

class QListWidget;
class QRect;
class QWidget;

// The floating list of companies found by name that the search windows show
// just under their company-name box: one entry "<name> - (<code>)" per company
// whose name starts with the text typed.

// The list, named "lstDitte", over the window. Delete on key up empties it and
// moves it out of sight.
QListWidget* creaElencoDitte(QWidget* window, const QRect& geometry);
// Moves the list out of sight, above its window.
void nascondiElencoDitte(QListWidget* lista);
// Fills the list with the companies whose name starts with nome (a search
// that cannot run finds nothing and tells why) and, when it found any, places it just under
// the box; otherwise it stays out of sight. True when it found any.
bool mostraElencoDitte(QListWidget* lista, const QString& nome, const QWidget* sotto);
// The three-digit company code of an entry of the list.
QString codiceDittaDaVoce(const QString& voce);
