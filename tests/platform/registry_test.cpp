/*
 * Exercises the registry functions as they work on files. Ordinary keys are sections of
 * registry.ini in the host folder, written in .reg syntax. Keys under SOFTWARE\ODBC\ODBC.INI are
 * data-source sections of the odbc.ini that ODBCINI names. Reads return text, with an empty string
 * for a missing root, key or value. Writes return success, 99 for a value or type they refuse, or
 * kRegNotFound for a missing key.
 */
#include "platform/registry.h"
#include "support/fakes.h"
#include "support/testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The key path carries no root; each call picks its root through RegRoot.
const QString kMail = QStringLiteral("Software\\Clients\\Mail");

// Keys other than the data source's live in registry.ini in the program folder.
class RegistryStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Setting host.folder makes the temporary folder the program folder, so every test starts
        // from the file written below.
        host.folder = dir.path();
        store = dir.filePath(QStringLiteral("registry.ini"));
        // Lines end in CRLF. The Empty section starts with no values, which gives the writes an
        // untouched section to fill.
        writeBytes(store, "[HKEY_LOCAL_MACHINE\\Software\\Clients\\Mail]\r\n"
                          "@=\"Eudora\"\r\n"
                          "\"Count\"=dword:00000005\r\n"
                          "\"Big\"=dword:00004138\r\n"
                          "\"Text\"=\"16696\"\r\n"
                          "\"Nul\"=\"abc\"\r\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Empty]\r\n");
    }
    QTemporaryDir dir;
    FakeHostInfo host;
    QString store;
};

TEST_F(RegistryStoreTest, ReadsValuesAsText) {
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, kMail, QString()), QStringLiteral("Eudora"));
    // DWORDs read back as decimal text of at least three digits. 00000005 gives "005", and Big's
    // 0x4138 gives 16696, the same text as Text.
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, kMail, QStringLiteral("Count")), QStringLiteral("005"));
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, kMail, QStringLiteral("Big")), QStringLiteral("16696"));
    // "text" finds Text, so value names match regardless of case.
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, kMail, QStringLiteral("text")), QStringLiteral("16696"));
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, kMail, QStringLiteral("Missing")), QString());
    // The same path under CurrentUser is missing, because each root is a separate section.
    EXPECT_EQ(valoreRegistro(RegRoot::CurrentUser, kMail, QString()), QString());
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, QStringLiteral("Software\\None"), QString()), QString());

    // The reader's buffer holds 2048 bytes: a string and its NUL must fit.
    const QString key = QStringLiteral("Software\\Empty");
    const QString fits(2047, QLatin1Char('x'));
    const QString tooLong(2048, QLatin1Char('x'));
    ASSERT_EQ(
        scriviValoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("Fits"), QStringLiteral("S"), fits),
        0);
    ASSERT_EQ(scriviValoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("Long"), QStringLiteral("S"),
                                   tooLong),
              0);
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("Fits")), fits);
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("Long")), QString());
}

TEST_F(RegistryStoreTest, WritesTheThreeKinds) {
    const QString key = QStringLiteral("Software\\Empty");
    EXPECT_EQ(scriviValoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("S"), QStringLiteral("s"),
                                   QStringLiteral("testo")),
              0);
    // -1 as a D value is stored as ffffffff and reads back as 4294967295, its unsigned 32-bit
    // value.
    EXPECT_EQ(scriviValoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("D"), QStringLiteral("D"), -1),
              0);
    // Type letters work in either case, and a D value may be given as the text "7". B stores two
    // bytes: ff,ff for true and 00,00 for false.
    EXPECT_EQ(scriviValoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("D7"), QStringLiteral("d"),
                                   QStringLiteral("7")),
              0);
    EXPECT_EQ(
        scriviValoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("BT"), QStringLiteral("B"), true), 0);
    EXPECT_EQ(
        scriviValoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("BF"), QStringLiteral("b"), false),
        0);
    // New values are appended to their section in the order they were written, right after its
    // header.
    EXPECT_TRUE(readAll(store).endsWith("[HKEY_LOCAL_MACHINE\\Software\\Empty]\r\n"
                                        "\"S\"=\"testo\"\r\n"
                                        "\"D\"=dword:ffffffff\r\n"
                                        "\"D7\"=dword:00000007\r\n"
                                        "\"BT\"=hex:ff,ff\r\n"
                                        "\"BF\"=hex:00,00\r\n"));
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("D")), QStringLiteral("4294967295"));
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("D7")), QStringLiteral("007"));
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("S")), QStringLiteral("testo"));

    // Rewriting replaces the value in place.
    EXPECT_EQ(
        scriviValoreRegistro(RegRoot::LocalMachine, kMail, QStringLiteral("Count"), QStringLiteral("D"), 9),
        0);
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, kMail, QStringLiteral("Count")), QStringLiteral("009"));
}

TEST_F(RegistryStoreTest, RefusesWhatItCannotWrite) {
    const QByteArray before = readAll(store);
    const QString key = QStringLiteral("Software\\Empty");
    // Four writes are refused with 99: 40000 as D, non-numeric text as D, the unknown type X and
    // an empty type.
    EXPECT_EQ(
        scriviValoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("D"), QStringLiteral("D"), 40000),
        99);
    EXPECT_EQ(scriviValoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("D"), QStringLiteral("D"),
                                   QStringLiteral("abc")),
              99);
    EXPECT_EQ(scriviValoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("X"), QStringLiteral("X"), 1),
              99);
    EXPECT_EQ(scriviValoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("X"), QString(), 1), 99);
    // The key is not created.
    EXPECT_EQ(scriviValoreRegistro(RegRoot::LocalMachine, QStringLiteral("Software\\None"),
                                   QStringLiteral("V"), QStringLiteral("S"), QStringLiteral("x")),
              kRegNotFound);
    // Every refusal leaves the file exactly as it was, byte for byte.
    EXPECT_EQ(readAll(store), before);
}

TEST_F(RegistryStoreTest, CreatesAMissingKeyOnceAndKeepsTheOthers) {
    const QString key = QStringLiteral("Software\\Velmaro\\Scanner");
    // Creating an existing key succeeds again, and its section still appears only once, as the
    // count below checks.
    ASSERT_EQ(registryService().createKey(RegRoot::CurrentUser, key), kRegOk);
    ASSERT_EQ(registryService().createKey(RegRoot::CurrentUser, key), kRegOk);
    ASSERT_EQ(scriviValoreRegistro(RegRoot::CurrentUser, key, QStringLiteral("DefaultSource"),
                                   QStringLiteral("S"), QStringLiteral("1")),
              kRegOk);
    EXPECT_EQ(valoreRegistro(RegRoot::CurrentUser, key, QStringLiteral("DefaultSource")),
              QStringLiteral("1"));
    // Sections that were already in the file survive the new one.
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, kMail, QString()), QStringLiteral("Eudora"));
    EXPECT_EQ(QString::fromUtf8(readAll(store))
                  .count(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Velmaro\\Scanner]")),
              1);
}

// The data source's key is its entry in the odbc.ini that unixODBC uses.
class RegistryOdbcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        host.folder = dir.path();
        // SetUp saves ODBCINI and ODBCSYSINI for TearDown, because it points both at this test's
        // folder.
        oldIni = qgetenv("ODBCINI");
        oldSysIni = qgetenv("ODBCSYSINI");
        ini = dir.filePath(QStringLiteral("odbc.ini"));
        // EMPTY has no value. OTHER is a second data source, there to prove that writes touch only
        // VELMAROMYSQL.
        writeBytes(ini,
                   "[VELMAROMYSQL]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so\nSERVER=127.0.0.1\n"
                   "OPTION=3\nEMPTY=\n\n[OTHER]\nOPTION=1\n");
        qputenv("ODBCINI", ini.toLocal8Bit());
        // An empty system folder: only our file defines data sources.
        qputenv("ODBCSYSINI", dir.path().toLocal8Bit());
    }
    void TearDown() override {
        qputenv("ODBCINI", oldIni);
        qputenv("ODBCSYSINI", oldSysIni);
    }
    QTemporaryDir dir;
    FakeHostInfo host;
    QString ini;
    QByteArray oldIni, oldSysIni;
};

// The last part of the path names the data-source section in odbc.ini.
const QString kOdbcKey = QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\VELMAROMYSQL");

TEST_F(RegistryOdbcTest, ReadsAndWritesTheDataSourceEntry) {
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, kOdbcKey, QStringLiteral("OPTION")), QStringLiteral("3"));
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, kOdbcKey, QStringLiteral("SERVER")),
              QStringLiteral("127.0.0.1"));
    // An empty value reads the same as a missing one.
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, kOdbcKey, QStringLiteral("EMPTY")), QString());
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, kOdbcKey, QStringLiteral("MISSING")), QString());

    EXPECT_EQ(scriviValoreRegistro(RegRoot::LocalMachine, kOdbcKey, QStringLiteral("OPTION"),
                                   QStringLiteral("S"), QStringLiteral("16696")),
              0);
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, kOdbcKey, QStringLiteral("OPTION")),
              QStringLiteral("16696"));
    const QString text = QString::fromLocal8Bit(readAll(ini));
    EXPECT_TRUE(text.contains(QStringLiteral("SERVER")));
    // Writes under the data-source key go only to odbc.ini; registry.ini is never created.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("registry.ini"))));
    // The other data source keeps its value.
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\OTHER"),
                             QStringLiteral("OPTION")),
              QStringLiteral("1"));
}

TEST_F(RegistryOdbcTest, AnUndefinedDataSourceIsAMissingKey) {
    const QString key = QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\NOSUCHDSN");
    EXPECT_EQ(valoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("OPTION")), QString());
    // Writing under an undefined data source returns kRegNotFound and does not add a section for
    // it.
    EXPECT_EQ(scriviValoreRegistro(RegRoot::LocalMachine, key, QStringLiteral("OPTION"), QStringLiteral("S"),
                                   QStringLiteral("16696")),
              kRegNotFound);
    EXPECT_FALSE(QString::fromLocal8Bit(readAll(ini)).contains(QStringLiteral("NOSUCHDSN")));
}

} // namespace
