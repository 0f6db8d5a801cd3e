#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The cell editor of the economic summary: the box txtSubitem, lying in the
// same container as lstConsuntivoGenerale, shown only over the cell being
// edited. A mouse button released over the list forgets the cell being
// edited and opens the box over the cell under the pointer when that cell
// may be changed (isCellaModificabile). The box takes digits only, typed or
// pasted, at most nine; Enter or the loss of the focus writes its text into
// the cell ("0" when empty), hides it and updates the totals row. The cell
// stays remembered until the next mouse-up, and is forgotten when the
// summary is built again.
class ConsuntivoCellEditor : public QObject {
    Q_OBJECT
  public:
    // Hides the box; both widgets must outlive nothing of this object's
    // (it is a child of the list).
    ConsuntivoCellEditor(QTreeWidget* lstConsuntivoGenerale, QLineEdit* txtSubitem);

    // The cell being edited: its row (nullptr for none) and column.
    QTreeWidgetItem* editedRow() const { return m_row; }
    int editedColumn() const { return m_column; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void mouseUp(const QPoint& inViewport);
    void openOver(QTreeWidgetItem* row, int column);
    void commit();
    void forget();

    QPointer<QTreeWidget> m_list;
    QPointer<QLineEdit> m_box;
    QTreeWidgetItem* m_row = nullptr;
    int m_column = -1;
    bool m_committing = false;
};
