// Small files written and read whole with plain system calls.
#include "common/plainfile.h"
#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PlainFileTest : public ::testing::Test {
  protected:
    // ASSERT stops the test when the temporary folder could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(PlainFileTest, AppendingCreatesTheFileThenAddsToItsEnd) {
    // size receives the file's length after each append: 7 bytes, then 7 + 8 = 15.
    qint64 size = 0;
    EXPECT_TRUE(appendToFile(path("log"), "first\r\n", &size));
    EXPECT_EQ(size, 7);
    EXPECT_TRUE(appendToFile(path("log"), "second\r\n", &size));
    EXPECT_EQ(size, 15);
    // Appending nothing still succeeds, and the size pointer may be left out.
    EXPECT_TRUE(appendToFile(path("log"), QByteArray()));
    EXPECT_EQ(readAll(path("log")), QByteArray("first\r\nsecond\r\n"));
    // A folder that is not there: nothing written, no size.
    EXPECT_FALSE(appendToFile(path("missing/log"), "x", &size));
    // A failed append sets the reported size to -1.
    EXPECT_EQ(size, -1);
}

TEST_F(PlainFileTest, WritingReplacesWhatWasThere) {
    // The old content is longer than the new one. Reading back exactly "new\r\n" shows the file
    // was truncated, not overwritten in place.
    writeBytes(path("record"), "a much longer old record\r\n");
    EXPECT_EQ(writeWholeFile(path("record"), "new\r\n"), FileWrite::Written);
    EXPECT_EQ(readAll(path("record")), QByteArray("new\r\n"));
    EXPECT_EQ(writeWholeFile(path("missing/record"), "x"), FileWrite::NotOpened);
    // A folder path cannot be opened as a file and gives NotOpened.
    EXPECT_EQ(writeWholeFile(dir.path(), "x"), FileWrite::NotOpened);
}

TEST_F(PlainFileTest, ReadingGivesTheWholeFileWithinItsBound) {
    const QByteArray bytes(10000, 'z');
    writeBytes(path("big"), bytes);
    writeBytes(path("empty"), QByteArray());
    // The bound is the largest size accepted: 10000 bytes read with bound 10000 but refused with
    // 9999. An empty file gives an empty array, unlike a missing file or a folder, which give no
    // value.
    const struct {
        const char* name;
        QString file;
        qint64 bound;
        std::optional<QByteArray> expected;
    } cases[] = {
        {"whole", path("big"), 10000, bytes},           {"over the bound", path("big"), 9999, std::nullopt},
        {"empty", path("empty"), 10, QByteArray()},     {"missing", path("none"), 10, std::nullopt},
        {"a folder", dir.path(), 100000, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readWholeFile(c.file, c.bound), c.expected);
    }
}

} // namespace
