/*
 * Tests Clog, which appends timestamped lines to fileName in Windows-1252 with CR LF endings and,
 * when a write takes the file past MaxFileSize, moves the whole file to a single ".bak" copy. The
 * fixture gives each test its own temporary folder and pins the fake clock to 09:15:02. The
 * rotation tests size their files around a fixed 40-byte line. The last tests cover a failed
 * rotation and a log that cannot be written, and in both no error is shown.
 */
#include "common/clog.h"
#include "support/fakes.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ClogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A time with leading zeros, to see them written.
        host.clock.setTime(QTime(9, 15, 2));
        log.fileName = dir.filePath(QStringLiteral("Velmaro.log"));
    }
    QTemporaryDir dir;
    FakeHostInfo host;
    Clog log;
};

// Each line: "[" date time "] : " tags each followed by " - ", the message,
// CR LF, in Windows-1252.
TEST_F(ClogTest, WritesTheLineWithItsTagsInWindows1252) {
    log.AddToLog(QStringLiteral("IN -> Attività (Attività)"),
                 {QStringLiteral("PC07"), QStringLiteral("DA Main")});
    log.AddToLog(QStringLiteral("INIZIO"));
    // A tag list holding one empty string still writes its " - " separator, which leaves two
    // spaces after the colon.
    log.AddToLog(QStringLiteral("vuoto"), {QString()});
    EXPECT_EQ(readAll(log.fileName),
              QByteArray("[14/12/2026 09:15:02] : PC07 - DA Main - IN -> Attivit\xE0 (Attivit\xE0)\r\n"
                         "[14/12/2026 09:15:02] : INIZIO\r\n"
                         "[14/12/2026 09:15:02] :  - vuoto\r\n"));
}

TEST_F(ClogTest, AppendsToAnExistingFile) {
    writeBytes(log.fileName, "old line\r\n");
    log.AddToLog(QStringLiteral("new"));
    EXPECT_EQ(readAll(log.fileName), QByteArray("old line\r\n[14/12/2026 09:15:02] : new\r\n"));
}

// "[14/12/2026 09:15:02] : " is 24 bytes; with "0123456789abcd" and CR LF a
// line is 40 bytes.
const QString kMessage = QStringLiteral("0123456789abcd");
// 24 bytes of prefix plus 14 of message plus 2 for CR LF make 40.
constexpr int kLineBytes = 40;

// 990 bytes plus a 40-byte line make 1030, which is over 1000. The file, new line included,
// becomes the .bak and no live file is left. The next write then starts a fresh file.
TEST_F(ClogTest, RotatesWhenAWriteGoesBeyondTheLimitKeepingOneBak) {
    log.MaxFileSize = 1000;
    writeBytes(log.fileName, QByteArray(log.MaxFileSize - 10, 'x'));
    log.AddToLog(kMessage);
    EXPECT_FALSE(QFile::exists(log.fileName));
    const QByteArray bak = readAll(log.fileName + QStringLiteral(".bak"));
    EXPECT_EQ(bak.size(), log.MaxFileSize - 10 + kLineBytes);
    EXPECT_TRUE(bak.endsWith("[14/12/2026 09:15:02] : 0123456789abcd\r\n"));

    // The next line starts a new file; a second rotation replaces the copy.
    log.AddToLog(QStringLiteral("dopo"));
    EXPECT_EQ(readAll(log.fileName), QByteArray("[14/12/2026 09:15:02] : dopo\r\n"));
    writeBytes(log.fileName, QByteArray(log.MaxFileSize, 'y'));
    log.AddToLog(kMessage);
    EXPECT_FALSE(QFile::exists(log.fileName));
    EXPECT_TRUE(readAll(log.fileName + QStringLiteral(".bak")).startsWith("yyyy"));
}

// 960 plus 40 is exactly 1000. The limit itself is allowed, so no rotation happens.
TEST_F(ClogTest, AFileExactlyAtTheLimitIsNotRotated) {
    log.MaxFileSize = 1000;
    writeBytes(log.fileName, QByteArray(log.MaxFileSize - kLineBytes, 'x'));
    log.AddToLog(kMessage);
    EXPECT_EQ(QFileInfo(log.fileName).size(), log.MaxFileSize);
    EXPECT_FALSE(QFile::exists(log.fileName + QStringLiteral(".bak")));
}

// With a limit of zero or less, rotation is off and the file just grows.
TEST_F(ClogTest, ZeroOrNegativeLimitNeverRotates) {
    for (const qint32 limit : {0, -5}) {
        log.MaxFileSize = limit;
        writeBytes(log.fileName, QByteArray(5000, 'x'));
        log.AddToLog(kMessage);
        EXPECT_EQ(QFileInfo(log.fileName).size(), 5000 + kLineBytes) << limit;
        EXPECT_FALSE(QFile::exists(log.fileName + QStringLiteral(".bak")));
    }
}

// The .bak cannot be made because a folder has its name. The log is then kept and the line is
// added to it: 100 plus 40 bytes.
TEST_F(ClogTest, TheLogIsNotDeletedWithoutItsCopy) {
    log.MaxFileSize = 100;
    // A folder where the copy should go: the copy cannot be made.
    ASSERT_TRUE(QDir().mkdir(log.fileName + QStringLiteral(".bak")));
    writeBytes(log.fileName, QByteArray(100, 'x'));
    log.AddToLog(kMessage);
    EXPECT_EQ(QFileInfo(log.fileName).size(), 100 + kLineBytes);
}

// When the folder is missing, AddToLog neither throws nor creates the file.
TEST_F(ClogTest, ALineThatCannotBeWrittenIsLostSilently) {
    log.fileName = dir.filePath(QStringLiteral("missing/Velmaro.log"));
    log.MaxFileSize = 10;
    log.AddToLog(kMessage); // no throw, nothing created
    EXPECT_FALSE(QFile::exists(log.fileName));
}

} // namespace
