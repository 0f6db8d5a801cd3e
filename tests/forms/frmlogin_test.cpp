// The login prompt, driven offscreen through its controls.
#include "forms/frmlogin.h"
#include "support/modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

// getLogin returns both boxes exactly as typed, with no trimming of blanks.
TEST(LoginPrompt, GivesBackBothTextsAsTyped) {
    frmLogin prompt;
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Login"));
    EXPECT_EQ(prompt.size(), QSize(291, 149));
    EXPECT_EQ(child<QLabel>(&prompt, "lblLogin(0)")->text(), QStringLiteral("Utente"));
    EXPECT_EQ(child<QLabel>(&prompt, "lblLogin(1)")->text(), QStringLiteral("Password"));
    auto* passwordBox = child<QLineEdit>(&prompt, "txtPassword");
    EXPECT_EQ(passwordBox->echoMode(), QLineEdit::Password);
    // Each typed character shows as a star.
    passwordBox->setText(QStringLiteral("ab c"));
    // The blank counts as a character too: four characters, four stars.
    EXPECT_EQ(passwordBox->displayText(), QStringLiteral("****"));

    whenModal([](QWidget* w) {
        child<QLineEdit>(w, "txtUser")->setText(QStringLiteral(" tecnico1 "));
        child<QLineEdit>(w, "txtPassword")->setText(QStringLiteral("pa ss "));
        // Neither Escape nor the window manager closes it.
        w->close();
        // Only cmdOK ends the prompt.
        EXPECT_TRUE(w->isVisible());
        child<QPushButton>(w, "cmdOK")->click();
    });
    // Both strings start non-empty, so the test proves that getLogin overwrites them.
    QString user = QStringLiteral("x");
    QString password = QStringLiteral("y");
    prompt.getLogin(user, password);
    EXPECT_EQ(user, QStringLiteral(" tecnico1 "));
    EXPECT_EQ(password, QStringLiteral("pa ss "));
}

TEST(LoginPrompt, EmptyBoxesGiveEmptyTexts) {
    frmLogin prompt;
    whenModal([](QWidget* w) { child<QPushButton>(w, "cmdOK")->click(); });
    QString user = QStringLiteral("x");
    QString password = QStringLiteral("y");
    prompt.getLogin(user, password);
    EXPECT_EQ(user, QString());
    EXPECT_EQ(password, QString());
}

TEST(LoginPrompt, EachPromptStartsWithEmptyBoxes) {
    frmLogin prompt;
    whenModal([](QWidget* w) {
        child<QLineEdit>(w, "txtUser")->setText(QStringLiteral("tecnico1"));
        child<QLineEdit>(w, "txtPassword")->setText(QStringLiteral("segreta"));
        child<QPushButton>(w, "cmdOK")->click();
    });
    QString user;
    QString password;
    prompt.getLogin(user, password);
    EXPECT_EQ(user, QStringLiteral("tecnico1"));

    // The second call on the same prompt finds both boxes empty again. The first call's texts do
    // not carry over.
    whenModal([](QWidget* w) {
        EXPECT_EQ(child<QLineEdit>(w, "txtUser")->text(), QString());
        EXPECT_EQ(child<QLineEdit>(w, "txtPassword")->text(), QString());
        child<QPushButton>(w, "cmdOK")->click();
    });
    prompt.getLogin(user, password);
    EXPECT_EQ(user, QString());
    EXPECT_EQ(password, QString());
}
