// The real message boxes the program shows through its message seam.
#include "forms/messageboxdialog.h"
#include "platform/messagebox.h"
#include "support/modal.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class MessageBoxDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setMessageBoxService(nullptr);
        installMessageBoxDialogs();
    }
    void TearDown() override { installMessageBoxService(nullptr); }
};

// Shows the message and gives back the width of its box and of its caption in
// bold, closing it with its default button.
std::pair<int, int> widths(const QString& text, const QString& title) {
    int box = 0;
    int caption = 0;
    whenModal([&](QWidget* modal) {
        auto* message = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->windowTitle(), title);
        EXPECT_EQ(message->text(), text);
        QFont bold = message->font();
        bold.setBold(true);
        box = message->width();
        caption = QFontMetrics(bold).horizontalAdvance(title);
        message->defaultButton()->click();
    });
    EXPECT_EQ(showMessage(text, title, MsgIcon::Information), MsgAnswer::Ok);
    return {box, caption};
}

} // namespace

TEST_F(MessageBoxDialogTest, TheCaptionFitsBesideTheTitleBarButtons) {
    // A short message under each caption the program uses, and a long one.
    for (const QString& title :
         {QStringLiteral("ATTENZIONE"), QStringLiteral("ERRORE"), QStringLiteral("VELMARO"),
          QStringLiteral("Errore nella procedura di invio dell'E-mail")}) {
        const auto [box, caption] = widths(QStringLiteral("CREATA ATTIVITÀ 4"), title);
        EXPECT_GE(box, caption + kMessageBoxTitleBarRoom) << title.toStdString();
    }
}

TEST_F(MessageBoxDialogTest, ALongMessageKeepsItsOwnWidth) {
    const QString text(60, QLatin1Char('M'));
    const int underShortCaption = widths(text, QStringLiteral("ERRORE")).first;
    const int underLongCaption = widths(text, QStringLiteral("ATTENZIONE")).first;
    // The message is wider than either caption's room: the caption changes nothing.
    EXPECT_EQ(underShortCaption, underLongCaption);
}
