#include "workspace/workspacewidgets.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

class LeaveFilter final : public QObject {
  public:
    LeaveFilter(QObject* parent, std::function<void()> action)
        : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        try {
            m_action();
        } catch (...) {
        }
        return false;
    }

  private:
    std::function<void()> m_action;
};

class DeleteUpFilter final : public QObject {
  public:
    DeleteUpFilter(QObject* parent, std::function<void()> action)
        : QObject(parent), m_action(std::move(action)) {}
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Delete || key->isAutoRepeat())
            return false;
        try {
            m_action();
        } catch (...) {
        }
        return false;
    }

  private:
    std::function<void()> m_action;
};

} // namespace

void onLeave(QWidget* control, std::function<void()> action) {
    control->installEventFilter(new LeaveFilter(control, std::move(action)));
}

void onDeleteKeyUp(QWidget* control, std::function<void()> action) {
    control->installEventFilter(new DeleteUpFilter(control, std::move(action)));
}

void addRowCheckBoxes(QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
    }
}
