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

QLineEdit* makeTextBox(const QString& name, QWidget* parent, int x, int y, int width) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFont(textBoxFont());
    box->setGeometry(twipsRect(x, y, width, 315));
    return box;
}

QComboBox* makeCombo(const QString& name, QWidget* parent, int x, int y, int width) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setFont(textBoxFont());
    combo->setGeometry(twipsRect(x, y, width, 315));
    combo->setEditable(false);
    combo->setCurrentIndex(-1);
    setControlTag(combo, QString());
    return combo;
}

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

QTreeWidget* makeHoursList(const QString& name, QWidget* parent, const QRect& geometry) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    list->setFont(textBoxFont());
    list->setColumnCount(2);
    list->setRootIsDecorated(false);
    list->setIndentation(0);
    list->header()->hide();
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A heading list is one row high: no room for a bar.
    if (geometry.height() <= twips(300))
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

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
