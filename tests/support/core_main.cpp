#include "support/runtests.h"

#include <QCoreApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// The core libraries are tested without any widget: one QCoreApplication per
// test binary.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmaro"));
    ::testing::InitGoogleMock(&argc, argv);
    return runAllTests();
}
