/*
 * Checks that the real window registration opens the main window's activity entry as a modal named
 * frmAttivita, which the test then closes through its Esci image.
 */
#include "workspace/workspacetest.h"

#include "app/windows.h"

namespace {

class RegistrationTest : public WorkspaceTest {};

// The main window's "Attività" entry reaches the workspace through the
// production launcher.
TEST_F(RegistrationTest, TheWorkspaceIsRegisteredForTheMainWindow) {
    setWindowLauncher(nullptr);
    registerWindows();
    QString shown;
    // Records the modal's name, then clicks its Esci image, if one is found, so the window closes
    // and openWindow can return.
    whenModal([&](QWidget* modal) {
        shown = modal->objectName();
        if (auto* esci = modal->findChild<CommandImage*>(QStringLiteral("imgEsci")))
            esci->click();
    });
    openWindow(QStringLiteral("frmAttivita.execute"), {QString(), QString(), QString()});
    EXPECT_EQ(shown, QStringLiteral("frmAttivita"));
    setWindowLauncher(&launcher);
}

} // namespace
