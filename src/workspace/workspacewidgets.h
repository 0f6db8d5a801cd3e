#pragma once

#include "forms/fieldwidgets.h"
#include "forms/frmcommon.h"

#include <QColor>
#include <QString>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QWidget;

// Building blocks of the workspace's panels, placed in twips.

// Background of the tab captions.
inline const QColor kTabBackground{202, 209, 224};

// A field's caption above it.
QLabel* makeFieldCaption(const QString& name, const QString& text, QWidget* parent, int x, int y);
// A command's caption under its image, centred in the given width.
QLabel* makeButtonCaption(const QString& name, const QString& text, QWidget* parent, int x, int y, int width);

// Gives every row of the list a check box, unticked.
void addRowCheckBoxes(QTreeWidget* list);
