/*
 * Tests reading and writing Scanner.ini through ScanSettings. SetUp points FakeHostInfo's folder
 * at a fresh temporary directory, and the tests expect Scanner.ini to be there. The tests cover
 * the defaults when no file exists and the rule that only exactly named keys are read. They also
 * check that values which do not convert keep their defaults, that availability is fixed when the
 * object is constructed, and that WriteIni's output reads back. getScanSettings gives null without
 * the file, and otherwise an instance whose format is JPEG.
 */
#include "common/scansettings.h"
#include "support/fakes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ScanSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        host.folder = dir.path();
    }
    // Writes the bytes as they are, with no encoding, so tests control the exact file content; an
    // ASSERT failing here returns only from this helper.
    void writeIni(const QByteArray& bytes) {
        QFile f(dir.filePath(QStringLiteral("Scanner.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Removed with the fixture, so each test starts with no Scanner.ini in the folder.
    QTemporaryDir dir;
    FakeHostInfo host;
};

TEST_F(ScanSettingsTest, WithoutTheFileThereAreNoSettings) {
    ScanSettings s;
    EXPECT_FALSE(s.settingsAvailable());
    // With no file, ReadIni leaves the defaults; a plain ScanSettings defaults to PDF, unlike the
    // JPEG seen through getScanSettings.
    s.ReadIni();
    EXPECT_EQ(s.ResultFormat, QStringLiteral("PDF"));
    EXPECT_EQ(s.PixelType, QStringLiteral("BW"));
    EXPECT_EQ(getScanSettings(), nullptr);
}

TEST_F(ScanSettingsTest, AnEmptySectionKeepsTheDefaultsAndScansJpeg) {
    writeIni("[MAIN]\r\n");
    const auto s = getScanSettings();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->settingsAvailable());
    EXPECT_TRUE(s->ViewProgress);
    EXPECT_FALSE(s->AutoEnable);
    EXPECT_EQ(s->ResultFormat, QStringLiteral("JPEG"));
    EXPECT_EQ(s->PixelType, QStringLiteral("BW"));
    EXPECT_EQ(s->Risoluzione, 200);
    EXPECT_EQ(s->BitColoreGreyLevel, 8);
    EXPECT_EQ(s->BWThreshold, 150);
    EXPECT_EQ(s->JpegQualityTiffCompression, 100);
    EXPECT_EQ(s->Luminosita, 0);
    EXPECT_EQ(s->Contrasto, 0);
}

TEST_F(ScanSettingsTest, ReadsTheKeysPresentAndKeepsWhatDoesNotConvert) {
    // Worked example: "abc" and 40000 do not replace 150 and 8, and an empty Contrasto keeps 0.
    // ViewProgress=0 and AutoEnable=0 do not turn either flag off, since both are still expected
    // true after ReadIni.
    writeIni("[MAIN]\r\n"
             "TipoScansione=gray\r\n"
             "SogliaBiancoNero=abc\r\n"
             "BitPerPixel=40000\r\n"
             "Risoluzione=300\r\n"
             "Qualit\xE0JPEG=75\r\n"
             "Luminosita=-20\r\n"
             "Contrasto=\r\n"
             "Formato=PDF\r\n"
             "ViewProgress=0\r\n"
             "AutoEnable=0\r\n");
    ScanSettings s;
    s.ReadIni();
    EXPECT_EQ(s.PixelType, QStringLiteral("gray"));
    EXPECT_EQ(s.BWThreshold, 150);
    EXPECT_EQ(s.BitColoreGreyLevel, 8);
    EXPECT_EQ(s.Risoluzione, 300);
    EXPECT_EQ(s.JpegQualityTiffCompression, 75);
    EXPECT_EQ(s.Luminosita, -20);
    EXPECT_EQ(s.Contrasto, 0);
    EXPECT_EQ(s.ResultFormat, QStringLiteral("PDF"));
    EXPECT_TRUE(s.ViewProgress);
    EXPECT_TRUE(s.AutoEnable);
    // The scan button always saves JPEG pages.
    EXPECT_EQ(getScanSettings()->ResultFormat, QStringLiteral("JPEG"));
}

TEST_F(ScanSettingsTest, KeyNamesMatchExactly) {
    // QualitaJPEG lacks the file's byte in the key name, and lowercase risoluzione differs only in
    // case, so both are ignored. An empty TipoScansione still replaces "BW".
    writeIni("[MAIN]\r\nQualitaJPEG=50\r\nrisoluzione=600\r\nTipoScansione=\r\n");
    ScanSettings s;
    s.ReadIni();
    EXPECT_EQ(s.JpegQualityTiffCompression, 100);
    EXPECT_EQ(s.Risoluzione, 200);
    EXPECT_EQ(s.PixelType, QString()); // stored unchanged, also when empty
}

TEST_F(ScanSettingsTest, AvailabilityIsTheMomentOfCreation) {
    // Constructed before the file exists, so it reports no settings even once the file is written;
    // a new instance sees it.
    ScanSettings before;
    writeIni("[MAIN]\r\n");
    EXPECT_FALSE(before.settingsAvailable());
    EXPECT_TRUE(ScanSettings().settingsAvailable());
}

TEST_F(ScanSettingsTest, WriteIniWritesTheEightKeysInWindows1252) {
    ScanSettings s;
    s.PixelType = QStringLiteral("GRAY");
    s.Risoluzione = 300;
    s.Luminosita = -5;
    s.WriteIni();
    QFile f(dir.filePath(QStringLiteral("Scanner.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The key order is fixed and every line ends in CRLF. Untouched fields are written with their
    // defaults, and ViewProgress and AutoEnable are not written.
    EXPECT_EQ(f.readAll(),
              QByteArray("[MAIN]\r\nTipoScansione=GRAY\r\nBitPerPixel=8\r\nSogliaBiancoNero=150\r\n"
                         "Qualit\xE0JPEG=100\r\nRisoluzione=300\r\nFormato=PDF\r\nLuminosita=-5\r\n"
                         "Contrasto=0\r\n"));
    // A fresh instance reading the written file gets back the three changed values.
    ScanSettings back;
    back.ReadIni();
    EXPECT_EQ(back.PixelType, QStringLiteral("GRAY"));
    EXPECT_EQ(back.Risoluzione, 300);
    EXPECT_EQ(back.Luminosita, -5);
}

} // namespace
