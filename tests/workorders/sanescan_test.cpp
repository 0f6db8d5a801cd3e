// Scanning into a work order end to end: the panel's procedure, the
// scanning dialog and SANE's test backend.
#include "app/windows.h"
#include "orders/ordersfixture.h"
#include "platform/registry.h"
#include "support/modal.h"
#include "support/sanetest.h"
#include "support/testfiles.h"
#include "workorders/documentilaterali.h"
#include "workorders/formscansione.h"

#include <QImageReader>

namespace {

// Each test starts with SANE's test backend in use, the windows registered, a scanner settings
// file in the home folder and a default source in the registry, so the dialog finds its settings
// and its source already set.
class SaneScan : public OrdersTest {
  protected:
    void SetUp() override {
        OrdersTest::SetUp();
        // An assertion here stops the test before any window is registered if the test backend
        // cannot be put in place.
        ASSERT_TRUE(useSaneTestBackend());
        registerWindows();
        // The file sets 50 dpi and gray scanning; the test looks for exactly these two settings in
        // the scan log, and the page size it expects follows from the 50 dpi.
        writeBytes(path("home/Scanner.ini"), "[MAIN]\r\nRisoluzione=50\r\nTipoScansione=GRAY\r\n");
        // The first of the backend's two devices, chosen before.
        ASSERT_EQ(registryService().createKey(RegRoot::CurrentUser, FormScansione::defaultSourceKey()),
                  kRegOk);
        // The key is created first so the value has a key to go into; either call failing ends the
        // test in SetUp.
        ASSERT_EQ(scriviValoreRegistro(RegRoot::CurrentUser, FormScansione::defaultSourceKey(),
                                       FormScansione::kDefaultSource, QStringLiteral("S"),
                                       QStringLiteral("0")),
                  kRegOk);
    }
};

TEST_F(SaneScan, AScannedPageLandsInTheOrdersFolder) {
    const QString folder = makeOrderFolder(QStringLiteral("2024"), QStringLiteral("10001"));
    // The queued answer is the path the dialog is given for the saved page, inside the order's own
    // folder.
    dialogs.answers << folder + "/scandoc.jpg";
    whenModal([](QWidget* w) {
        ASSERT_EQ(w->objectName(), QStringLiteral("FormScansione"));
        // ImgButtons(1) is clicked first and the title must then end in " - Pag. 1"; only after
        // that does ImgButtons(0) end the dialog.
        child<CommandImage>(w, "ImgButtons(1)")->click();
        EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - Pag. 1"))) << w->windowTitle().toStdString();
        child<CommandImage>(w, "ImgButtons(0)")->click();
    });
    scanIntoOrder({QStringLiteral("2401"), QStringLiteral("L10001"), QStringLiteral("040324")});

    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(" | ").toStdString();
    QImageReader page(folder + "/scandoc.jpg");
    EXPECT_EQ(page.format(), QByteArray("jpeg"));
    // The backend's bed is 200 mm wide: A4 is cut to it, at 50 dpi.
    EXPECT_EQ(page.size(), QSize(393, 393));
    EXPECT_TRUE(QFileInfo::exists(path("tmp/pag_1.jpg")));
    const QStringList log = readLogLines(path("tmp/Scanlog.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("OPERAZIONE IMPOSTO SCANSIONE LIVELLO GRIGI")));
    EXPECT_TRUE(log.contains(QStringLiteral("OPERAZIONE IMPOSTO RISOLUZIONE 50")));
    // The lines are joined into one text so the check also fails when the phrase sits inside a
    // longer line, not only when it is a whole line.
    EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(QStringLiteral("VISUALIZZA PROGRESS WINDOW")));
}

} // namespace
