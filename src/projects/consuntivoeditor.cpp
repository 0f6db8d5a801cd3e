/*
 * Lets the user type a new whole number into an editable cell of the economic summary, by floating
 * a line edit over that cell. A mouse release on the list's viewport goes through mouseUp and
 * openOver, which place the box and remember the cell in m_row and m_column. Enter, or the box
 * losing focus, runs commit, which writes the text back and recomputes the totals row. A model
 * reset or a row removal calls forget, so a rebuilt summary never leaves the editor holding a
 * deleted item.
 */
#include "projects/consuntivoeditor.h"

#include "common/error.h"
#include "common/errorbox.h"
#include "forms/fieldwidgets.h"
#include "forms/frmcommon.h"
#include "projects/consuntivo.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTreeWidget>

ConsuntivoCellEditor::ConsuntivoCellEditor(QTreeWidget* lstConsuntivoGenerale, QLineEdit* txtSubitem)
    : QObject(lstConsuntivoGenerale), m_list(lstConsuntivoGenerale), m_box(txtSubitem) {
    m_box->hide();
    m_box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_box->setFrame(false);
    // Whole numbers only: digits typed or pasted, nine at most, so every
    // price and hour fits the whole-number columns the save writes.
    installKeyFilter(m_box, KeyRule::Numero);
    setTypedMaxLength(m_box, 9);
    connect(m_box, &QLineEdit::returnPressed, this, &ConsuntivoCellEditor::commit);
    m_box->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);

    // A new build removes the cells: the one being edited goes with them.
    QAbstractItemModel* model = m_list->model();
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &ConsuntivoCellEditor::forget);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &ConsuntivoCellEditor::forget);
}

// Returns false in every case. The list still handles its own clicks and the box still loses focus
// as usual; the filter only watches these events.
bool ConsuntivoCellEditor::eventFilter(QObject* watched, QEvent* event) {
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease)
        mouseUp(static_cast<QMouseEvent*>(event)->position().toPoint());
    else if (watched == m_box && event->type() == QEvent::FocusOut)
        commit();
    return false;
}

// The remembered cell is dropped first, so a click on a cell that may not change, or outside any
// row, leaves nothing being edited. The viewport point is mapped to list coordinates and scaled by
// kTwipsPerPixel, because getListSubItemAt takes twips. Column 0 is never opened.
void ConsuntivoCellEditor::mouseUp(const QPoint& inViewport) {
    m_row = nullptr;
    m_column = -1;
    const QPoint inList = m_list->viewport()->mapTo(m_list, inViewport);
    QTreeWidgetItem* row = nullptr;
    int column = 0;
    getListSubItemAt(m_list, inList.x() * kTwipsPerPixel, inList.y() * kTwipsPerPixel, row, column);
    if (!row || column < 1 || !isCellaModificabile(row, column))
        return;
    openOver(row, column);
}

void ConsuntivoCellEditor::openOver(QTreeWidgetItem* row, int column) {
    m_box->setText(row->text(column));
    // Over the cell, inside the list's place in the container.
    const QWidget* viewport = m_list->viewport();
    const QRect rowRect = m_list->visualItemRect(row);
    const QPoint cell =
        viewport->mapTo(m_list, QPoint(m_list->header()->sectionViewportPosition(column), rowRect.top()));
    const QPoint inContainer = m_box->parentWidget()->mapFromGlobal(m_list->mapToGlobal(cell));
    m_box->setGeometry(inContainer.x(), inContainer.y() + twips(10), m_list->columnWidth(column) - twips(60),
                       rowRect.height());
    m_box->setFont(m_list->font());
    m_box->show();
    m_box->raise();
    m_box->selectAll();
    m_box->setFocus(Qt::MouseFocusReason);
    m_row = row;
    m_column = column;
}

void ConsuntivoCellEditor::commit() {
    // Does nothing when no cell is remembered, when the list has been destroyed, or when a commit
    // is already running.
    if (!m_row || !m_list || m_committing)
        return;
    // Hiding the box takes its focus away, which would commit again.
    const QScopedValueRollback<bool> guard(m_committing, true);
    QString text = m_box->text();
    // An emptied box writes "0", so the cell always keeps a number.
    if (text.trimmed().isEmpty())
        text = QStringLiteral("0");
    m_row->setText(m_column, text);
    m_box->hide();
    // Runs from a signal and from an event filter, so a failure while summing is shown here rather
    // than let out of the slot.
    try {
        aggiornaTotaliConsuntivo(m_list, false);
    } catch (const VelmaroError& e) {
        mostraErrore(e);
    }
}

void ConsuntivoCellEditor::forget() {
    m_row = nullptr;
    m_column = -1;
    if (m_box)
        m_box->hide();
}
