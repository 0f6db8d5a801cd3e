#include "platform/scanner.h"
#include "support/sanetest.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// SANE's "test" backend (installed by scripts/setup-deps) offers two virtual
// devices when it has no settings. A missing backend fails the test.
TEST(SaneScanner, CountsTheSourcesOfTheTestBackend) {
    ASSERT_TRUE(useSaneTestBackend());
    auto device = scannerService().createDevice();
    ASSERT_TRUE(device->start());
    EXPECT_EQ(device->sourceCount(), 2);
    device->stop();
}

} // namespace

#include "platform/tiffpages.h"

#include <QImageReader>

namespace {

// The whole scanning control on SANE's test backend: its first device scans
// a black page, has no brightness, contrast, threshold or progress switch,
// and offers grey and colour only.
class SaneControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(useSaneTestBackend());
        control = scannerService().createControl();
        ASSERT_TRUE(control);
        ASSERT_TRUE(control->start());
        control->setPostScanHandler([this](int flag) { flags << flag; });
    }
    void TearDown() override {
        if (control)
            control->stop();
    }
    // A small area at a low resolution keeps the scan quick.
    void prepare(int pixelType) {
        control->setPixelType(pixelType);
        EXPECT_EQ(control->errorCode(), 0) << control->errorText().toStdString();
        control->setScanArea(0, 0, 2.0, 3.0);
        control->setResolution(50);
        EXPECT_EQ(control->errorCode(), 0) << control->errorText().toStdString();
    }

    QTemporaryDir dir;
    std::unique_ptr<ScanningControl> control;
    QList<int> flags;
};

TEST_F(SaneControlTest, AcquiresOnePageFromTheFlatbedAndSavesIt) {
    EXPECT_EQ(control->sourceCount(), 2);
    EXPECT_TRUE(control->sourceName(0).endsWith(QStringLiteral("(test:0)")));
    control->setCurrentSource(0);
    ASSERT_TRUE(control->openSource());
    EXPECT_TRUE(control->isSourceOpen());
    EXPECT_FALSE(control->isCapabilitySupported(ScanCapability::Indicators));
    EXPECT_FALSE(control->isCapabilitySupported(ScanCapability::Threshold));
    EXPECT_TRUE(control->isCapabilitySupported(ScanCapability::BitDepth));
    double low = -1, high = -1;
    control->brightnessRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);

    // Black and white without line art: one-bit grey.
    prepare(kPixelBlackWhite);
    control->acquire();
    EXPECT_EQ(flags, (QList<int>{0, 1}));
    EXPECT_EQ(control->errorCode(), 0) << control->errorText().toStdString();
    ASSERT_EQ(control->imageCount(), 1);
    const QImage bw = control->image(0);
    EXPECT_EQ(bw.format(), QImage::Format_Mono);
    EXPECT_EQ(bw.width(), 39); // 2 cm at 50 dpi
    EXPECT_EQ(bw.pixelColor(5, 5), QColor(Qt::black));

    prepare(kPixelColour);
    control->acquire();
    ASSERT_EQ(control->imageCount(), 2);
    EXPECT_EQ(control->image(1).format(), QImage::Format_RGB888);

    // Two images into one TIFF; a JPEG by its extension.
    const QString tif = dir.filePath(QStringLiteral("scandoc.tif"));
    control->setMultiPageTiff(true);
    control->setTiffCompression(4);
    ASSERT_TRUE(control->saveImage(0, tif));
    ASSERT_TRUE(control->saveImage(1, tif));
    EXPECT_EQ(tiffPageCount(tif), 2);
    const QString jpg = dir.filePath(QStringLiteral("pag_1.jpg"));
    control->setJpegQuality(80);
    ASSERT_TRUE(control->saveImage(0, jpg));
    EXPECT_EQ(QImageReader(jpg).format(), QByteArray("jpeg"));
    EXPECT_EQ(QImageReader(jpg).size(), bw.size());
    EXPECT_FALSE(control->saveImage(0, dir.filePath(QStringLiteral("nowhere/pag.jpg"))));
    EXPECT_NE(control->errorCode(), 0);

    control->rotateImage(0, 180);
    EXPECT_EQ(control->image(0).size(), bw.size());
}

TEST_F(SaneControlTest, AcquiringWithoutAnOpenSourceEndsWithAnError) {
    control->acquire();
    EXPECT_EQ(flags, QList<int>{1});
    EXPECT_NE(control->errorCode(), 0);
    EXPECT_FALSE(control->errorText().isEmpty());
    EXPECT_EQ(control->imageCount(), 0);
}

TEST(TiffPages, AppendAddsAPageAndANewFileStartsAfresh) {
    QTemporaryDir dir;
    const QString tif = dir.filePath(QStringLiteral("a.tif"));
    QImage grey(10, 12, QImage::Format_Grayscale8);
    grey.fill(128);
    ASSERT_TRUE(writeTiffPage(grey, tif, false, 100));
    ASSERT_TRUE(writeTiffPage(grey, tif, true, 5));
    EXPECT_EQ(tiffPageCount(tif), 2);
    ASSERT_TRUE(writeTiffPage(grey, tif, false, 1));
    EXPECT_EQ(tiffPageCount(tif), 1);
    QString why;
    EXPECT_FALSE(writeTiffPage(grey, dir.filePath(QStringLiteral("no/a.tif")), false, 1, &why));
    EXPECT_FALSE(why.isEmpty());
}

} // namespace
