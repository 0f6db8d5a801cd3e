/*
 * Checks how the host picks its temporary folder and how preparePrivateFolder makes that folder
 * private. tempPath follows TMPDIR without its trailing slash, or falls back to a folder under
 * /tmp named with the user's uid. preparePrivateFolder returns an empty string on success and an
 * Italian message when it refuses a path. Modes are read with lstat, so a link is judged by itself
 * rather than by its target.
 */
#include "platform/hostinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat does not follow links, so a link's own mode is read. Masking with 07777 keeps the
// permission, setuid, setgid and sticky bits and drops the file type.
mode_t permissions(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

// $TMPDIR as a test sets it, restored afterwards.
class TmpDirVariable {
  public:
    // Records whether TMPDIR was set at all, since unset and empty differ; the destructor restores
    // whichever state it found.
    TmpDirVariable() : m_had(qEnvironmentVariableIsSet("TMPDIR")), m_old(qgetenv("TMPDIR")) {}
    ~TmpDirVariable() {
        if (m_had)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }

  private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(TempFolder, IsTmpdirWhenSetElseAFolderOfTheUsersOwnUnderTheSystemOne) {
    TmpDirVariable restore;
    HostInfo host;
    qputenv("TMPDIR", "/home/mario/tmp/");
    EXPECT_EQ(host.tempPath(), QStringLiteral("/home/mario/tmp"));
    qunsetenv("TMPDIR");
    // The fallback ends in the real uid, so each user gets a separate folder.
    EXPECT_EQ(host.tempPath(), QStringLiteral("/tmp/velmaro-") + QString::number(::getuid()));
}

TEST(TempFolder, APrivateFolderIsMadeClosedOrRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // Missing: made, for its owner only.
    const QString made = dir.filePath(QStringLiteral("velmaro-made"));
    EXPECT_EQ(preparePrivateFolder(made), QString());
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(permissions(made), 0700u);

    // The user's own, left open by someone: closed.
    const QString open = dir.filePath(QStringLiteral("velmaro-open"));
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    // A folder the user owns but that is open to everyone is narrowed to 0700 rather than refused.
    EXPECT_EQ(preparePrivateFolder(open), QString());
    EXPECT_EQ(permissions(open), 0700u);

    // A link planted where the folder belongs, even to a folder of the user's.
    const QString link = dir.filePath(QStringLiteral("velmaro-link"));
    // The link points at made, a valid private folder of the user's, and is still refused.
    ASSERT_TRUE(QFile::link(made, link));
    EXPECT_EQ(preparePrivateFolder(link),
              QStringLiteral("La cartella temporanea ") + link + QStringLiteral(" non è una cartella."));

    // A plain file of that name.
    const QString file = dir.filePath(QStringLiteral("velmaro-file"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(preparePrivateFolder(file),
              QStringLiteral("La cartella temporanea ") + file + QStringLiteral(" non è una cartella."));

    // Missing and cannot be made: its parent is missing.
    const QString deep = dir.filePath(QStringLiteral("manca/velmaro"));
    EXPECT_EQ(preparePrivateFolder(deep),
              QStringLiteral("La cartella temporanea ") + deep + QStringLiteral(" non può essere creata."));
}

TEST(TempFolder, AnotherUsersFolderIsRefusedAndLeftAsItIs) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString theirs = QStringLiteral("/");
    if (::getuid() == 0) {
        // As root, a folder handed to nobody stands for another user's.
        theirs = dir.filePath(QStringLiteral("velmaro-theirs"));
        ASSERT_TRUE(QDir().mkdir(theirs));
        ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0777), 0);
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    }
    const mode_t before = permissions(theirs);
    EXPECT_EQ(preparePrivateFolder(theirs), QStringLiteral("La cartella temporanea ") + theirs +
                                                QStringLiteral(" appartiene a un altro utente."));
    // The mode must be unchanged: a refused folder is never chmodded.
    EXPECT_EQ(permissions(theirs), before);
}
