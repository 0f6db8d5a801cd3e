#pragma once

#include <QString>
#include <QStringList>

// Files put into a work order's folder beside its own: a document the user
// attaches and the pages of a scan. The folder is the order's
// (orders/documentiordine.h) and exists; the work-order panel's buttons
// check the order first (workorders/documentilaterali.h).

// Copies a file the user chooses into the folder, under its own name.
void attachDocumentToFolder(const QString& cartella);
// Copies the scanned pages, as JPEG files, where the user chooses (the
// folder proposed).
void saveScannedPages(const QString& cartella, const QStringList& pagine);
