/*
 * Keeps the production table from entry name to opener, and the launcher that looks entries up in
 * it, behind a seam a test can replace.
 */
#include "forms/windowlauncher.h"

#include "platform/seam.h"

#include <QHash>

namespace {

QHash<QString, WindowOpener>& registeredWindows() {
    // A function-local static exists on first use, so registrations run from any start-up code
    // find the table ready.
    static QHash<QString, WindowOpener> windows;
    return windows;
}

class RegisteredWindows final : public WindowLauncher {
  public:
    WindowResult open(const QString& entry, const QVariantList& arguments) override {
        const auto it = registeredWindows().constFind(entry);
        if (it == registeredWindows().constEnd())
            return {};
        return it.value()(arguments);
    }
};

using LauncherSeam = Seam<WindowLauncher, RegisteredWindows>;

} // namespace

WindowLauncher& windowLauncher() {
    return LauncherSeam::current();
}

void setWindowLauncher(WindowLauncher* launcher) {
    LauncherSeam::setOverride(launcher);
}

void registerWindow(const QString& entry, WindowOpener opener) {
    // insert replaces any opener already registered under the same name.
    registeredWindows().insert(entry, std::move(opener));
}
