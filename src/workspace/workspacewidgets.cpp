#include "workspace/workspacewidgets.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

QLabel* makeFieldCaption(const QString& name, const QString& text, QWidget* parent, int x, int y) {
    return makeLabel(name, text, parent, x, y, smallBoldLabelFont());
}

QLabel* makeButtonCaption(const QString& name, const QString& text, QWidget* parent, int x, int y,
                          int width) {
    QLabel* label = makeLabel(name, text, parent, x, y, buttonLabelFont());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(twipsRect(x, y, width, 420));
    return label;
}

void addRowCheckBoxes(QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
    }
}
