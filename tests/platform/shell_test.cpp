// Which programs may be started on the user's behalf: the folders the
// program sits in count as much as the file.
#include "platform/shell.h"
#include "support/otheruser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool setMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// <tmp>/up/bin/run, every folder 0755 and the program 0755, as an
// administrator would install it; /tmp itself is world-writable and sticky.
class TrustedProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        up = root.filePath(QStringLiteral("up"));
        bin = up + QStringLiteral("/bin");
        run = bin + QStringLiteral("/run");
        ASSERT_TRUE(QDir().mkpath(bin));
        QFile f(run);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        for (const QString& p : {root.path(), up, bin, run})
            ASSERT_TRUE(setMode(p, 0755));
    }
    void TearDown() override {
        // The temporary folder must stay removable whatever a case left.
        for (const QString& p : {root.path(), up, bin})
            setMode(p, 0700);
    }

    QTemporaryDir root;
    QString up;
    QString bin;
    QString run;
};

TEST_F(TrustedProgramTest, EveryFolderUpToTheRootMustBeSafe) {
    const struct {
        const char* name;
        mode_t binMode;
        mode_t upMode;
        const char* failing; // the folder named in the answer; nullptr: trusted
        const char* what;
    } cases[] = {
        {"safe folders", 0755, 0755, nullptr, nullptr},
        {"owner-only folders", 0700, 0700, nullptr, nullptr},
        {"its folder writable by all", 0777, 0755, "bin", "modificabile dal gruppo o da altri (modo 0777)"},
        {"its folder writable by the group", 0775, 0755, "bin",
         "modificabile dal gruppo o da altri (modo 0775)"},
        {"its folder writable by others", 0757, 0755, "bin",
         "modificabile dal gruppo o da altri (modo 0757)"},
        {"its folder writable by all, sticky", 01777, 0755, nullptr, nullptr},
        {"a folder above writable by all", 0755, 0777, "up",
         "modificabile dal gruppo o da altri (modo 0777)"},
        {"a folder above writable by the group", 0755, 0775, "up",
         "modificabile dal gruppo o da altri (modo 0775)"},
        {"a folder above writable by all, sticky", 0755, 01777, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(setMode(bin, c.binMode));
        ASSERT_TRUE(setMode(up, c.upMode));
        QString why;
        const bool trusted = isTrustedProgram(run, &why);
        if (!c.failing) {
            EXPECT_TRUE(trusted) << why.toStdString();
            continue;
        }
        EXPECT_FALSE(trusted);
        const QString folder = c.failing == QByteArray("bin") ? bin : up;
        EXPECT_EQ(why, QStringLiteral("cartella %1 %2").arg(folder, QString::fromLatin1(c.what)));
    }
}

TEST_F(TrustedProgramTest, AFolderOfAnotherUserIsRefused) {
    // Giving a folder away takes the administrator's rights.
    ASSERT_TRUE(runsAsRoot()) << "needs root to hand a folder to another user";
    const struct {
        const char* name;
        QString folder;
    } cases[] = {{"its folder", bin}, {"a folder above", up}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray native = QFile::encodeName(c.folder);
        ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
        QString why;
        EXPECT_FALSE(isTrustedProgram(run, &why));
        EXPECT_EQ(why, QStringLiteral("cartella %1 di un altro utente (uid 65534)").arg(c.folder));
        ASSERT_EQ(::chown(native.constData(), 0, 0), 0);
        EXPECT_TRUE(isTrustedProgram(run, &why)) << why.toStdString();
    }
}

// A link is judged by the folders it sits in and by those of the program it
// leads to.
TEST_F(TrustedProgramTest, ALinkNeedsSafeFoldersOnBothSides) {
    const QString safe = root.filePath(QStringLiteral("safe"));
    const QString open = root.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(safe));
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_TRUE(setMode(safe, 0755));
    ASSERT_TRUE(setMode(open, 0777));

    // In a safe folder, leading to the program in an unsafe one.
    const QString toUnsafe = safe + QStringLiteral("/run");
    ASSERT_TRUE(QFile::link(run, toUnsafe));
    QString why;
    EXPECT_TRUE(isTrustedProgram(toUnsafe, &why)) << why.toStdString();
    ASSERT_TRUE(setMode(bin, 0777));
    EXPECT_FALSE(isTrustedProgram(toUnsafe, &why));
    EXPECT_EQ(why, QStringLiteral("cartella %1 modificabile dal gruppo o da altri (modo 0777)").arg(bin));
    ASSERT_TRUE(setMode(bin, 0755));

    // In an unsafe folder, leading to the program in a safe one.
    const QString inUnsafe = open + QStringLiteral("/run");
    ASSERT_TRUE(QFile::link(run, inUnsafe));
    EXPECT_FALSE(isTrustedProgram(inUnsafe, &why));
    EXPECT_EQ(why, QStringLiteral("cartella %1 modificabile dal gruppo o da altri (modo 0777)").arg(open));
    setMode(open, 0700);
}

// Opening a file asks xdg-open and believes its answer: a desktop where
// nothing can open the file says so, and the caller's message shows. An
// xdg-open still running after the wait has handed the file to a viewer.
TEST(DesktopShellOpen, TheAnswerIsXdgOpensExitStatus) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString received = bin.filePath(QStringLiteral("received"));
    const QString document = bin.filePath(QStringLiteral("ordine 12.pdf"));
    QFile(document).open(QIODevice::WriteOnly);
    const QByteArray savedPath = qgetenv("PATH");
    struct Case {
        const char* name;
        const char* script; // the body of xdg-open; none: no xdg-open at all
        bool opened;
    };
    const Case cases[] = {
        {"opened", "exit 0", true},
        {"no application for the file", "exit 3", false},
        {"the application failed", "exit 4", false},
        {"killed", "kill -9 $$", false},
        {"viewer stays open", "exec /bin/sleep 8", true},
        {"no xdg-open", nullptr, false},
    };
    setShellService(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString opener = bin.filePath(QStringLiteral("xdg-open"));
        QFile::remove(opener);
        QFile::remove(received);
        if (c.script) {
            QFile f(opener);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(received) + "'\n" + c.script +
                    "\n");
            f.close();
            ASSERT_TRUE(setMode(opener, 0755));
        }
        qputenv("PATH", QFile::encodeName(bin.path()));
        const bool opened = shellService().open(document);
        qputenv("PATH", savedPath);
        EXPECT_EQ(opened, c.opened);
        if (c.script) {
            // The path reaches xdg-open whole, as one argument.
            QFile r(received);
            ASSERT_TRUE(r.open(QIODevice::ReadOnly));
            EXPECT_EQ(r.readAll(), QFile::encodeName(document) + "\n");
        }
    }
}

} // namespace
