#include "support/runtests.h"

#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// One QApplication per test binary, on the offscreen platform unless the
// caller chose another (e.g. xcb under Xvfb for screenshots).
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmaro"));
    ::testing::InitGoogleMock(&argc, argv);
    return runAllTests();
}
