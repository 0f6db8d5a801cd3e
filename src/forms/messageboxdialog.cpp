#include "forms/messageboxdialog.h"

#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class QtMessageBox final : public MessageBoxService {
  public:
    MsgAnswer show(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons,
                   MsgAnswer defaultAnswer) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        }
        QMessageBox::StandardButtons set;
        switch (buttons) {
        case MsgButtons::Ok:
            set = QMessageBox::Ok;
            break;
        case MsgButtons::OkCancel:
            set = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MsgButtons::YesNo:
            set = QMessageBox::Yes | QMessageBox::No;
            break;
        case MsgButtons::YesNoCancel:
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        case MsgButtons::RetryCancel:
            set = QMessageBox::Retry | QMessageBox::Cancel;
            break;
        }
        box.setStandardButtons(set);
        box.setDefaultButton(toButton(defaultAnswer));
        return fromButton(static_cast<QMessageBox::StandardButton>(box.exec()));
    }

  private:
    static QMessageBox::StandardButton toButton(MsgAnswer a) {
        switch (a) {
        case MsgAnswer::Ok:
            return QMessageBox::Ok;
        case MsgAnswer::Cancel:
            return QMessageBox::Cancel;
        case MsgAnswer::Yes:
            return QMessageBox::Yes;
        case MsgAnswer::No:
            return QMessageBox::No;
        case MsgAnswer::Retry:
            return QMessageBox::Retry;
        }
        return QMessageBox::NoButton;
    }
    static MsgAnswer fromButton(QMessageBox::StandardButton b) {
        switch (b) {
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Cancel:
            return MsgAnswer::Cancel;
        case QMessageBox::Retry:
            return MsgAnswer::Retry;
        default:
            return MsgAnswer::Ok;
        }
    }
};

} // namespace

void installMessageBoxDialogs() {
    static QtMessageBox dialogs;
    installMessageBoxService(&dialogs);
}
