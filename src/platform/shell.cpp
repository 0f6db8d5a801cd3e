#include "platform/shell.h"
#include "platform/seam.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

class DesktopShell final : public ShellService {
  public:
    bool open(const QString& pathOrUrl) override {
        const QUrl url =
            QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl::fromUserInput(pathOrUrl);
        return QDesktopServices::openUrl(url);
    }
    bool launch(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
};

} // namespace

ShellService& shellService() {
    return Seam<ShellService, DesktopShell>::current();
}

void setShellService(ShellService* service) {
    Seam<ShellService, DesktopShell>::setOverride(service);
}
