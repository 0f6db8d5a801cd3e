#include "platform/scanner.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// SANE's "test" backend (installed by scripts/setup-deps) offers two virtual
// devices when it has no settings. A missing backend fails the test.
TEST(SaneScanner, CountsTheSourcesOfTheTestBackend) {
    QTemporaryDir dir;
    {
        QFile conf(dir.filePath(QStringLiteral("dll.conf")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("test\n");
    }
    qputenv("SANE_CONFIG_DIR", dir.path().toLocal8Bit());
    auto device = scannerService().createDevice();
    ASSERT_TRUE(device->start());
    EXPECT_EQ(device->sourceCount(), 2);
    device->stop();
    qunsetenv("SANE_CONFIG_DIR");
}

} // namespace
