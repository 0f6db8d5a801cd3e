// The kilometre check of the time sheets and the question it may ask.
#include "common/chilometraggio.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace {

const QString kKmWrong =
    QStringLiteral("Chilometraggio specificato in modo errato (Finale minore o uguale di iniziale).");
const QString kKmAsk = QStringLiteral("Chilometraggio specificato maggiore di 50 Km.\r\nConfermi?.");

// One kilometre message, titled ATTENZIONE with the information icon.
void expectOneKmMessage(const RecordingMessageBox& box, const QString& text, MsgButtons buttons) {
    ASSERT_EQ(box.shown.size(), 1);
    EXPECT_EQ(box.last().text, text);
    EXPECT_EQ(box.last().title, QStringLiteral("ATTENZIONE"));
    EXPECT_EQ(box.last().icon, MsgIcon::Information);
    EXPECT_EQ(box.last().buttons, buttons);
}

} // namespace

TEST(Kilometres, QuietCasesAskNothing) {
    RecordingMessageBox box;
    EXPECT_TRUE(verificaChilometraggio(QStringLiteral("100"), QStringLiteral("149")));
    EXPECT_TRUE(verificaChilometraggio(QStringLiteral("0"), QStringLiteral("0")));
    EXPECT_TRUE(verificaChilometraggio(QString(), QString()));
    EXPECT_TRUE(verificaChilometraggio(QStringLiteral(" 0 "), QStringLiteral("0")));
    EXPECT_TRUE(verificaChilometraggio(QStringLiteral("100.4"), QStringLiteral("149.4")));
    EXPECT_TRUE(box.shown.isEmpty());
}

TEST(Kilometres, EndNotAboveStartIsRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"100", "100"}, {"150", "100"}, {"0", ""}, {"", "0"}, {"100.5", "100.4"}, {"100.5", "99.5"},
    };
    for (const auto& [start, end] : cases) {
        RecordingMessageBox box;
        EXPECT_FALSE(verificaChilometraggio(QString::fromLatin1(start), QString::fromLatin1(end)))
            << start << " " << end;
        expectOneKmMessage(box, kKmWrong, MsgButtons::Ok);
    }
}

TEST(Kilometres, FiftyOrMoreAsks) {
    for (const auto answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        for (const char* end : {"150", "400"}) {
            RecordingMessageBox box;
            box.answers.enqueue(answer);
            EXPECT_EQ(verificaChilometraggio(QStringLiteral("100"), QString::fromLatin1(end)),
                      answer == MsgAnswer::Yes);
            expectOneKmMessage(box, kKmAsk, MsgButtons::YesNo);
        }
    }
}

TEST(Kilometres, HalvesRoundToEven) {
    // 100.5 reads as 100 and 150.5 as 150: a difference of 50 asks.
    RecordingMessageBox box;
    box.answers.enqueue(MsgAnswer::No);
    EXPECT_FALSE(verificaChilometraggio(QStringLiteral("100.5"), QStringLiteral("150.5")));
    EXPECT_EQ(box.texts(), QStringList{kKmAsk});
    // 101.5 reads as 102 and 151.4 as 151: 49, no question.
    RecordingMessageBox quiet;
    EXPECT_TRUE(verificaChilometraggio(QStringLiteral("101.5"), QStringLiteral("151.4")));
    EXPECT_TRUE(quiet.shown.isEmpty());
}
