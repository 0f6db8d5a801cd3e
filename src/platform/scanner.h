#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

// The scanning device as start-up probes it: start it, count the scanning
// sources it offers, stop it. Production goes through SANE.
class ScannerDevice {
  public:
    virtual ~ScannerDevice() = default;
    // False when the device did not start.
    virtual bool start() = 0;
    // The number of scanning sources available; only after a successful start.
    virtual int sourceCount() = 0;
    virtual void stop() = 0;
};

// The capabilities the scanning dialog sets by number, as the scanning
// dialog's settings name them.
enum class ScanCapability {
    Indicators = 4107, // the device's own progress indicators during an acquisition
    Threshold = 4387,  // black-and-white threshold
    BitDepth = 4395,   // bits per sample
};

// Pixel types of setPixelType.
inline constexpr int kPixelBlackWhite = 0;
inline constexpr int kPixelGray = 1;
inline constexpr int kPixelColour = 2;

// The whole scanning control the scanning dialog works: sources, the open
// source's settings, acquisitions into an image buffer and saving the
// buffered images. Every operation leaves errorCode()/errorText() describing
// its outcome (0 when it succeeded).
class ScanningControl : public ScannerDevice {
  public:
    // --- Sources (0-based positions among sourceCount()) ---
    virtual int currentSource() const = 0;
    // Choosing another source closes the open one.
    virtual void setCurrentSource(int index) = 0;
    virtual QString sourceName(int index) const = 0;
    // Whether the current source is open.
    virtual bool isSourceOpen() const = 0;
    // True when the current source was opened.
    virtual bool openSource() = 0;
    virtual void closeSource() = 0;

    // --- Outcome of the last operation ---
    virtual int errorCode() const = 0;
    virtual QString errorText() const = 0;

    // --- Settings of the open source ---
    virtual bool isCapabilitySupported(ScanCapability capability) = 0;
    virtual void setCapability(ScanCapability capability, double value) = 0;
    // kPixelBlackWhite, kPixelGray or kPixelColour.
    virtual void setPixelType(int pixelType) = 0;
    // Quality of JPEG files and compression of TIFF files saved afterwards.
    virtual void setJpegQuality(int quality) = 0;
    virtual void setTiffCompression(int compression) = 0;
    // The source's range; 0..0 when the source has no such setting.
    virtual void brightnessRange(double& minimum, double& maximum) = 0;
    virtual void setBrightness(double value) = 0;
    virtual void contrastRange(double& minimum, double& maximum) = 0;
    virtual void setContrast(double value) = 0;
    // The scanned area in centimetres from the top-left corner of the bed.
    virtual void setScanArea(double left, double top, double right, double bottom) = 0;
    virtual void setPageSizeA4() = 0;
    virtual void setResolution(int dotsPerInch) = 0;
    // Readiness indicators 1 to 3 of the open source: 1 when ready.
    virtual int readinessIndicator(int which) = 0;

    // --- Acquisition ---
    // At most this many images are kept in the buffer.
    virtual void setImageLimit(int count) = 0;
    // Called with 0 for each image that reaches the buffer and then once
    // with another value when the acquisition has ended (successfully or not).
    virtual void setPostScanHandler(std::function<void(int flag)> handler) = 0;
    // Acquires from the open source; returns when the acquisition has ended.
    virtual void acquire() = 0;

    // --- Image buffer (0-based; the newest image has index imageCount() - 1) ---
    virtual int imageCount() const = 0;
    virtual QImage image(int index) const = 0;
    virtual void rotateImage(int index, int degrees) = 0;
    // On: images saved to the same TIFF file go into it as successive pages.
    virtual void setMultiPageTiff(bool on) = 0;
    // Writes the image in the format of the file's extension (".jpg",
    // ".tif", ".bmp"); false when it could not be written.
    virtual bool saveImage(int index, const QString& path) = 0;
};

class ScannerService {
  public:
    virtual ~ScannerService() = default;
    // A new scanning control; throws VelmaroError when it cannot be created.
    virtual std::unique_ptr<ScannerDevice> createDevice() = 0;
    // A new scanning control with every operation; nullptr when there is none.
    virtual std::unique_ptr<ScanningControl> createControl() = 0;
};

ScannerService& scannerService();
// Replace the service (tests); nullptr restores the production one.
void setScannerService(ScannerService* service);
