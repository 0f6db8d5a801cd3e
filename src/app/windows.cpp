#include "app/windows.h"

#include "forms/frmdata.h"
#include "forms/windowlauncher.h"

void registerWindows() {
    registerWindow(QStringLiteral("frmData.getData"), [](const QVariantList&) {
        frmData window;
        const QString data = window.getData();
        return WindowResult{!data.isEmpty(), data};
    });
}
