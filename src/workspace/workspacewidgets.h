#pragma once

#include "forms/fieldwidgets.h"
#include "forms/frmcommon.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QWidget;

// Field behaviours and list helpers of the workspace's panels (their makers
// are those of forms/frmcommon.h).

// Gives every row of the list a check box, unticked.
void addRowCheckBoxes(QTreeWidget* list);
