#include <QGuiApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Libraries that lay out text (reports, PDF) need fonts, hence a
// QGuiApplication, still without any widget; on the offscreen platform
// unless the caller chose another.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Velmaro"));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
