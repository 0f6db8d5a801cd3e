/*
 * Tests accodaRigaFile, troncaAlNull and getNomeComputer. accodaRigaFile appends a line ending in
 * CRLF, creates the file when needed, and returns 0 or a failure code. troncaAlNull keeps only the
 * text before the first NUL. getNomeComputer returns the name set on FakeHostInfo.
 */
#include "common/sysutil.h"
#include "support/fakes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SysUtil, AccodaRigaFileCreatesAndAppendsWindowsLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("passi.log"));
    EXPECT_EQ(accodaRigaFile(QStringLiteral("primo passo"), path), 0);
    EXPECT_EQ(accodaRigaFile(QStringLiteral("però"), path), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // "però" arrives as a single byte, one per character, so the line is not stored as UTF-8.
    EXPECT_EQ(f.readAll(), QByteArray("primo passo\r\nper\xF2\r\n"));
}

TEST(SysUtil, AccodaRigaFileReturnsTheFailureCode) {
    QTemporaryDir dir;
    // A missing folder is not created; the append fails with code 76.
    EXPECT_EQ(accodaRigaFile(QStringLiteral("x"), dir.filePath(QStringLiteral("missing/passi.log"))), 76);
    // A folder cannot be opened as a file.
    EXPECT_NE(accodaRigaFile(QStringLiteral("x"), dir.path()), 0);
}

TEST(SysUtil, TroncaAlNull) {
    EXPECT_EQ(troncaAlNull(QStringLiteral("dd/MM/yyyy") + QChar(0) + QStringLiteral("garbage")),
              QStringLiteral("dd/MM/yyyy"));
    // Text with no NUL gives an empty result, not the whole text.
    EXPECT_EQ(troncaAlNull(QStringLiteral("no terminator")), QString());
    EXPECT_EQ(troncaAlNull(QString(QChar(0)) + QStringLiteral("abc")), QString());
    EXPECT_EQ(troncaAlNull(QString()), QString());
}

TEST(SysUtil, GetNomeComputerIsTheWorkstationName) {
    FakeHostInfo host;
    host.name = QStringLiteral("PC07");
    EXPECT_EQ(getNomeComputer(), QStringLiteral("PC07"));
    host.name.clear();
    EXPECT_EQ(getNomeComputer(), QString());
}

} // namespace
