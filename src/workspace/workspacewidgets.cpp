/*
 * Ticks nothing: it only makes every top-level row of the list checkable and starts it unchecked.
 */
#include "workspace/workspacewidgets.h"

#include <QTreeWidget>

void addRowCheckBoxes(QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
    }
}
