/*
 * Starts the application: translations, dialogs and windows are installed before the main window
 * exists, and the event loop runs only when its load step succeeds.
 */
#include "app/frmmain.h"
#include "app/qttranslations.h"
#include "app/windows.h"
#include "forms/filedialogs.h"
#include "forms/messageboxdialog.h"
#include "output/reportpreviewdialog.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmaro"));
    installQtTranslations();
    installMessageBoxDialogs();
    installFileDialogs();
    installReportPreviewDialog();
    registerWindows();
    // Built before Form_Load, which needs its panels.
    frmMain window;
    // A start-up that refuses has already told the user why.
    if (!window.Form_Load())
        return 1;
    window.show();
    return app.exec();
}
