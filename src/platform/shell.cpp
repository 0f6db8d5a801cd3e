#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

class DesktopShell final : public ShellService {
public:
    bool open(const QString& pathOrUrl) override {
        const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl)
                                                      : QUrl::fromUserInput(pathOrUrl);
        return QDesktopServices::openUrl(url);
    }
    bool launch(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
};

ShellService* g_override = nullptr;

} // namespace

ShellService& shellService() {
    static DesktopShell production;
    return g_override ? *g_override : production;
}

void setShellService(ShellService* service) { g_override = service; }
