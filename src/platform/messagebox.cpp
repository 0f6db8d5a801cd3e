#include "platform/messagebox.h"

#include "platform/seam.h"

#include <QTextStream>

namespace {

// Without a user interface there is nobody to ask: the text goes to the
// error output and the box's default answer is taken.
class ConsoleMessageBox final : public MessageBoxService {
  public:
    MsgAnswer show(const QString& text, const QString& title, MsgIcon /*icon*/, MsgButtons /*buttons*/,
                   MsgAnswer defaultAnswer) override {
        QTextStream(stderr) << title << ": " << text << Qt::endl;
        return defaultAnswer;
    }
};

using MessageSeam = Seam<MessageBoxService, ConsoleMessageBox>;

} // namespace

MessageBoxService& messageBoxService() {
    return MessageSeam::current();
}

void setMessageBoxService(MessageBoxService* service) {
    MessageSeam::setOverride(service);
}

void installMessageBoxService(MessageBoxService* service) {
    MessageSeam::install(service);
}

MsgAnswer showMessage(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons,
                      MsgAnswer defaultAnswer) {
    return messageBoxService().show(text, title, icon, buttons, defaultAnswer);
}
