#include "platform/scanner.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// SANE's "test" backend offers two virtual devices when it has no settings.
TEST(SaneScanner, CountsTheSourcesOfTheTestBackend) {
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1")))
        GTEST_SKIP() << "SANE test backend not installed";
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
