#pragma once

#include "support/printing.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

// The summary panel as the project editor lays it out: the three stacked
// lists and the cell box in one container (places in pixels).
struct ConsuntivoPanel {
    ConsuntivoPanel() {
        picConsuntivo.setObjectName(QStringLiteral("picConsuntivo"));
        picConsuntivo.resize(809, 261);
        lstViewHead->setObjectName(QStringLiteral("lstViewHead"));
        lstHeadConsuntivoGenerale->setObjectName(QStringLiteral("lstHeadConsuntivoGenerale"));
        lstConsuntivoGenerale->setObjectName(QStringLiteral("lstConsuntivoGenerale"));
        txtSubitem->setObjectName(QStringLiteral("txtSubitem"));
        lstViewHead->setGeometry(8, 24, 793, 22);
        lstHeadConsuntivoGenerale->setGeometry(8, 46, 793, 22);
        lstConsuntivoGenerale->setGeometry(8, 68, 793, 190);
        // The caption list has its three columns from the window's layout.
        lstViewHead->setColumnCount(3);
    }

    QWidget picConsuntivo;
    QTreeWidget* lstViewHead = new QTreeWidget(&picConsuntivo);
    QTreeWidget* lstHeadConsuntivoGenerale = new QTreeWidget(&picConsuntivo);
    QTreeWidget* lstConsuntivoGenerale = new QTreeWidget(&picConsuntivo);
    QLineEdit* txtSubitem = new QLineEdit(&picConsuntivo);
};

inline QTreeWidgetItem* rowByKey(const QTreeWidget* list, const QString& key) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == key)
            return list->topLevelItem(i);
    }
    return nullptr;
}

inline int columnByKey(const QTreeWidget* list, const QString& key) {
    for (int c = 0; c < list->columnCount(); ++c) {
        if (list->headerItem()->data(c, Qt::UserRole).toString() == key)
            return c;
    }
    return -1;
}

// The cell at a row key and a column key, found by the cell's own key.
inline QString cellAt(const QTreeWidget* list, const QString& rowKey, const QString& columnKey) {
    const QTreeWidgetItem* row = rowByKey(list, rowKey);
    if (!row)
        return QStringLiteral("<no row>");
    for (int c = 1; c < row->columnCount(); ++c) {
        if (row->data(c, Qt::UserRole).toString() == columnKey)
            return row->text(c);
    }
    return QStringLiteral("<no cell>");
}

// The texts of a row, first column included, as one line.
inline std::string rowTexts(const QTreeWidgetItem* row) {
    if (!row)
        return "<no row>";
    QStringList texts;
    for (int c = 0; c < row->columnCount(); ++c)
        texts << row->text(c);
    return texts.join(QLatin1Char('|')).toStdString();
}

// The rows of a list as "key:text", in order.
inline std::string rowList(const QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        out << row->data(0, Qt::UserRole).toString() + QLatin1Char(':') + row->text(0);
    }
    return out.join(QLatin1Char(',')).toStdString();
}

// A mouse click released over a cell (press and release on the viewport).
inline void clickCell(QTreeWidget* list, QTreeWidgetItem* row, int column,
                      Qt::MouseButton button = Qt::LeftButton) {
    QWidget* viewport = list->viewport();
    const QRect rect = list->visualItemRect(row);
    const QPoint p(list->header()->sectionViewportPosition(column) + list->columnWidth(column) / 2,
                   rect.center().y());
    QMouseEvent press(QEvent::MouseButtonPress, p, viewport->mapToGlobal(p), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, viewport->mapToGlobal(p), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
}
