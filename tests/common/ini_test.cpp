/*
 * Tests the INI helpers against real files in a temporary folder. valoreIni reads one value,
 * leggiChiaviSezioneIni lists a section's keys, and scriviValoreIni writes a value. Section and
 * key names match regardless of case, non-ASCII ones included, since file bytes such as \xE0 are
 * read as single characters. Reading trims blanks, strips one pair of quotes and cuts values at
 * 255 characters. A missing file, section or key gives an empty result, and writing keeps CR LF
 * lines and leaves the rest of the file untouched.
 */
#include "common/ini.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Writes the raw bytes to the named file in the temporary folder and returns its path. The
    // QFile closes when it goes out of scope, so the bytes are on disk before the path is used.
    QString file(const QByteArray& bytes, const QString& name = QStringLiteral("test.ini")) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Reads the file back whole; a file that cannot be opened gives an empty QByteArray.
    QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// Blanks around keys and values are trimmed, and text inside double or single quotes is kept
// exactly. A value whose text is "Error: key not defined" reads as empty, the same as a missing
// key. The same key in another section is read separately.
TEST_F(IniTest, ReadsValuesWithTheProfileRules) {
    const QString path = file("; comment\r\n"
                              "[DOCUMENTAZIONE]\r\n"
                              "PATH_REPORTS=C:\\Reports\r\n"
                              "  Spaced  =   some value   \r\n"
                              "Quoted=\"  kept blanks  \"\r\n"
                              "Single='x'\r\n"
                              "Literal=Error: key not defined\r\n"
                              "Empty=\r\n"
                              "Qualit\xE0JPEG=80\r\n"
                              "[Altra]\r\n"
                              "PATH_REPORTS=other\n");
    const QString s = QStringLiteral("DOCUMENTAZIONE");
    EXPECT_EQ(valoreIni(path, s, QStringLiteral("PATH_REPORTS")), QStringLiteral("C:\\Reports"));
    EXPECT_EQ(valoreIni(path, QStringLiteral("documentazione"), QStringLiteral("path_reports")),
              QStringLiteral("C:\\Reports"));
    EXPECT_EQ(valoreIni(path, s, QStringLiteral("Spaced")), QStringLiteral("some value"));
    EXPECT_EQ(valoreIni(path, s, QStringLiteral("Quoted")), QStringLiteral("  kept blanks  "));
    EXPECT_EQ(valoreIni(path, s, QStringLiteral("Single")), QStringLiteral("x"));
    EXPECT_EQ(valoreIni(path, s, QStringLiteral("Literal")), QString());
    EXPECT_EQ(valoreIni(path, s, QStringLiteral("Empty")), QString());
    EXPECT_EQ(valoreIni(path, s, QStringLiteral("Qualit\u00E0JPEG")), QStringLiteral("80"));
    EXPECT_EQ(valoreIni(path, s, QStringLiteral("QUALIT\u00C0JPEG")), QStringLiteral("80"));
    EXPECT_EQ(valoreIni(path, QStringLiteral("Altra"), QStringLiteral("PATH_REPORTS")),
              QStringLiteral("other"));
    EXPECT_EQ(valoreIni(path, s, QStringLiteral("Missing")), QString());
    EXPECT_EQ(valoreIni(path, QStringLiteral("Missing"), QStringLiteral("PATH_REPORTS")), QString());
    EXPECT_EQ(valoreIni(dir.filePath(QStringLiteral("none.ini")), s, QStringLiteral("PATH_REPORTS")),
              QString());
}

// A 300-character value comes back as its first 255 characters.
TEST_F(IniTest, ValuesAreCutAt255Characters) {
    const QString path = file("[S]\r\nK=" + QByteArray(300, 'a') + "\r\n");
    EXPECT_EQ(valoreIni(path, QStringLiteral("S"), QStringLiteral("K")), QString(255, QLatin1Char('a')));
}

// Keys are listed in file order, and comment and blank lines are skipped. The section is matched
// regardless of case, and an empty section, a missing section or a missing file gives an empty
// list.
TEST_F(IniTest, ListsTheKeysOfASectionInFileOrder) {
    const QString path = file("[MAIN]\r\n"
                              "Formato=PDF\r\n"
                              "; not a key\r\n"
                              "\r\n"
                              "Qualit\xE0JPEG=80\r\n"
                              "Risoluzione=300\r\n"
                              "[ONE]\r\n"
                              "A=1\r\n"
                              "[EMPTY]\r\n");
    EXPECT_EQ(leggiChiaviSezioneIni(path, QStringLiteral("MAIN")),
              (QStringList{QStringLiteral("Formato"), QStringLiteral("Qualit\u00E0JPEG"),
                           QStringLiteral("Risoluzione")}));
    EXPECT_EQ(leggiChiaviSezioneIni(path, QStringLiteral("one")), QStringList{QStringLiteral("A")});
    EXPECT_TRUE(leggiChiaviSezioneIni(path, QStringLiteral("EMPTY")).isEmpty());
    EXPECT_TRUE(leggiChiaviSezioneIni(path, QStringLiteral("MISSING")).isEmpty());
    EXPECT_TRUE(
        leggiChiaviSezioneIni(dir.filePath(QStringLiteral("none.ini")), QStringLiteral("MAIN")).isEmpty());
}

// Each name takes 9 characters plus a separator, 10 in all. The names come back in 4093
// characters, which hold 409 whole names (4090 characters) and the first 3 characters of the next,
// "KEY".
TEST_F(IniTest, KeyNamesBeyondTheBufferAreLost) {
    // 500 names of 9 characters take 5000 characters with their separators.
    QByteArray content = "[BIG]\r\n";
    for (int i = 0; i < 500; ++i)
        content += QStringLiteral("KEY%1=1\r\n").arg(i, 6, 10, QLatin1Char('0')).toLatin1();
    const QStringList keys = leggiChiaviSezioneIni(file(content), QStringLiteral("BIG"));
    ASSERT_EQ(keys.size(), 410); // 409 whole names in 4093 characters, then a cut one
    EXPECT_EQ(keys.at(408), QStringLiteral("KEY000408"));
    EXPECT_EQ(keys.at(409), QStringLiteral("KEY"));
}

// A missing file is created and a new section is added at the end. Lines end in CR LF, and à is
// written as the single byte \xE0.
TEST_F(IniTest, WritingCreatesTheFileAndTheSection) {
    const QString path = dir.filePath(QStringLiteral("new.ini"));
    scriviValoreIni(path, QStringLiteral("MAIN"), QStringLiteral("Qualit\u00E0JPEG"), QStringLiteral("90"));
    EXPECT_EQ(bytes(path), QByteArray("[MAIN]\r\nQualit\xE0JPEG=90\r\n"));
    scriviValoreIni(path, QStringLiteral("ALTRA"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_EQ(bytes(path), QByteArray("[MAIN]\r\nQualit\xE0JPEG=90\r\n[ALTRA]\r\nK=v\r\n"));
}

// The key is matched regardless of case, and its line is replaced using the spelling given in the
// call (RISOLUZIONE). A new key goes after the section's last key, before the blank line. The
// comment and the other section are kept.
TEST_F(IniTest, WritingReplacesOrAddsAKeyAndKeepsTheRest) {
    const QString path =
        file("; settings\r\n[MAIN]\r\nFormato=PDF\r\nRisoluzione=200\r\n\r\n[OTHER]\r\nX=1\r\n");
    scriviValoreIni(path, QStringLiteral("main"), QStringLiteral("RISOLUZIONE"), QStringLiteral("300"));
    scriviValoreIni(path, QStringLiteral("MAIN"), QStringLiteral("Contrasto"), QStringLiteral("5"));
    EXPECT_EQ(bytes(path),
              QByteArray("; settings\r\n[MAIN]\r\nFormato=PDF\r\nRISOLUZIONE=300\r\nContrasto=5\r\n\r\n"
                         "[OTHER]\r\nX=1\r\n"));
    EXPECT_EQ(valoreIni(path, QStringLiteral("MAIN"), QStringLiteral("Risoluzione")), QStringLiteral("300"));
}

// When the folder is missing, nothing is created and no error comes out.
TEST_F(IniTest, AWriteThatCannotBeMadeIsIgnored) {
    scriviValoreIni(dir.filePath(QStringLiteral("missing/x.ini")), QStringLiteral("S"), QStringLiteral("K"),
                    QStringLiteral("v"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/x.ini"))));
}

} // namespace
