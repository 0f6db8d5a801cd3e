/*
 * A scanning device for tests: the public fields are the script and the record, and each Control
 * made by createControl holds a reference back to its FakeScanner, reading the script from it and
 * appending to its calls list. A Control keeps its own error code and text, so errors are per
 * control while calls and imagesMade are shared. Most operations clear the error first and set it
 * only when the scripted failure hits, so errorCode() describes the last such call. acquire
 * invokes the post-scan handler unconditionally, so setPostScanHandler must come before it.
 */
#pragma once

#include "platform/scanner.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QQueue>
#include <QStringList>
#include <memory>

// A scanning device whose sources, ranges, acquisitions and failures the
// test sets, recording every operation the scanning dialog asks of it.
// Installed for its lifetime; each control it makes shares its script.
class FakeScanner final : public ScannerService {
  public:
    // Installing in the constructor and clearing to null in the destructor means the fake serves
    // only while the test object lives; a second instance would replace the first and its
    // destruction would leave no service.
    FakeScanner() { setScannerService(this); }
    ~FakeScanner() override { setScannerService(nullptr); }

    // --- Script ---
    bool startResult = true;
    QStringList sources{QStringLiteral("Fake scanner")};
    bool openResult = true;
    bool supportsIndicators = true;
    bool supportsThreshold = true;
    bool supportsBitDepth = true;
    // Both ends default to zero and are handed back unchanged by brightnessRange and
    // contrastRange.
    double brightnessMin = 0, brightnessMax = 0;
    double contrastMin = 0, contrastMax = 0;
    // The error the preparation's last step leaves (0: none).
    int prepareError = 0;
    QString prepareErrorText;
    // Images delivered by each acquisition, in order (1 when the queue is empty).
    QQueue<int> imagesPerAcquisition;
    // Error code each acquisition ends with (0 when the queue is empty).
    QQueue<int> acquisitionErrors;
    // A page that cannot be saved (by buffer index), -1 for none.
    int failSaveOf = -1;

    // --- Record ---
    QStringList calls;
    // Counts every control made, including those asked for through createDevice.
    int controlsMade = 0;
    // Shared by all controls, so images from different controls still get different colours.
    int imagesMade = 0;

    // The colour of the n-th image made (0-based), so tests can tell them apart.
    static QColor colourOf(int n) { return QColor::fromHsv((n * 47) % 360, 200, 100 + (n * 13) % 150); }

    class Control final : public ScanningControl {
      public:
        explicit Control(FakeScanner& s) : m_s(s) {}
        bool start() override {
            m_s.calls << QStringLiteral("start");
            return m_s.startResult;
        }
        int sourceCount() override { return static_cast<int>(m_s.sources.size()); }
        void stop() override {
            m_s.calls << QStringLiteral("stop");
            m_open = false;
        }
        int currentSource() const override { return m_current; }
        // Choosing another source closes the open one, while choosing the same index keeps it
        // open; m_current starts at -1, so no source is current until one is set.
        void setCurrentSource(int index) override {
            m_s.calls << QStringLiteral("source %1").arg(index);
            if (index != m_current)
                m_open = false;
            m_current = index;
        }
        QString sourceName(int index) const override { return m_s.sources.value(index); }
        bool isSourceOpen() const override { return m_open; }
        // The error is cleared first, so a successful open leaves code 0 and a scripted failure
        // leaves code 7 with its text.
        bool openSource() override {
            m_s.calls << QStringLiteral("open");
            ok();
            m_open = m_s.openResult;
            if (!m_open)
                fail(7, QStringLiteral("Fake open failure"));
            return m_open;
        }
        void closeSource() override {
            m_s.calls << QStringLiteral("close");
            m_open = false;
        }
        int errorCode() const override { return m_error; }
        QString errorText() const override { return m_errorText; }
        bool isCapabilitySupported(ScanCapability c) override {
            ok();
            switch (c) {
            case ScanCapability::Indicators:
                return m_s.supportsIndicators;
            case ScanCapability::Threshold:
                return m_s.supportsThreshold;
            case ScanCapability::BitDepth:
                return m_s.supportsBitDepth;
            }
            return false;
        }
        void setCapability(ScanCapability c, double v) override {
            ok();
            m_s.calls << QStringLiteral("capability %1 %2").arg(static_cast<int>(c)).arg(v);
        }
        void setPixelType(int t) override {
            ok();
            m_s.calls << QStringLiteral("pixel %1").arg(t);
        }
        void setJpegQuality(int q) override {
            ok();
            m_s.calls << QStringLiteral("jpeg %1").arg(q);
        }
        void setTiffCompression(int c) override {
            ok();
            m_s.calls << QStringLiteral("tiff %1").arg(c);
        }
        void brightnessRange(double& a, double& b) override {
            ok();
            a = m_s.brightnessMin;
            b = m_s.brightnessMax;
        }
        void setBrightness(double v) override {
            ok();
            m_s.calls << QStringLiteral("brightness %1").arg(v);
        }
        void contrastRange(double& a, double& b) override {
            ok();
            a = m_s.contrastMin;
            b = m_s.contrastMax;
        }
        void setContrast(double v) override {
            ok();
            m_s.calls << QStringLiteral("contrast %1").arg(v);
        }
        void setScanArea(double l, double t, double r, double b) override {
            ok();
            m_s.calls << QStringLiteral("area %1 %2 %3 %4").arg(l).arg(t).arg(r).arg(b);
        }
        void setPageSizeA4() override {
            ok();
            m_s.calls << QStringLiteral("A4");
        }
        // The scripted preparation error is raised here, after the call is recorded, and stays
        // readable until the next call that clears it.
        void setResolution(int dpi) override {
            ok();
            m_s.calls << QStringLiteral("resolution %1").arg(dpi);
            if (m_s.prepareError != 0)
                fail(m_s.prepareError, m_s.prepareErrorText);
        }
        // Ignores its argument and leaves the error state alone: 1 while the source is open, 0
        // otherwise.
        int readinessIndicator(int) override { return m_open ? 1 : 0; }
        void setImageLimit(int n) override {
            ok();
            m_s.calls << QStringLiteral("limit %1").arg(n);
        }
        void setPostScanHandler(std::function<void(int)> h) override { m_handler = std::move(h); }
        // With imagesPerAcquisition holding 2 and acquisitionErrors empty, two images are made,
        // the handler gets 0 twice, then 1, and errorCode() is 0. The acquisition error is set
        // before the final handler call so the handler can read it.
        void acquire() override {
            ok();
            m_s.calls << QStringLiteral("acquire");
            const int n = m_s.imagesPerAcquisition.isEmpty() ? 1 : m_s.imagesPerAcquisition.dequeue();
            for (int i = 0; i < n; ++i) {
                QImage img(21, 29, QImage::Format_RGB32);
                img.fill(colourOf(m_s.imagesMade++));
                m_images.append(img);
                m_handler(0);
            }
            const int error = m_s.acquisitionErrors.isEmpty() ? 0 : m_s.acquisitionErrors.dequeue();
            if (error != 0)
                fail(error, QStringLiteral("Fake acquisition failure"));
            m_handler(1);
        }
        // Images pile up across acquisitions on the same control; image() gives a null QImage for
        // an index out of range.
        int imageCount() const override { return static_cast<int>(m_images.size()); }
        QImage image(int index) const override { return m_images.value(index); }
        void rotateImage(int index, int degrees) override {
            ok();
            m_s.calls << QStringLiteral("rotate %1 %2").arg(index).arg(degrees);
        }
        void setMultiPageTiff(bool on) override {
            ok();
            m_s.calls << QStringLiteral("multipage %1").arg(on ? 1 : 0);
        }
        // Writes which image it was, so a test can tell what went where.
        bool saveImage(int index, const QString& path) override {
            // A page at failSaveOf is recorded, then fails with code 9 and writes nothing. Other
            // pages append, so several saves to one path leave one line per page; a file that
            // cannot be opened returns false with the error still cleared.
            ok();
            m_s.calls << QStringLiteral("save %1").arg(index);
            if (index == m_s.failSaveOf) {
                fail(9, QStringLiteral("Fake write failure"));
                return false;
            }
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
                return false;
            f.write(QByteArray("image ") + QByteArray::number(index) + "\n");
            return true;
        }

      private:
        // ok() and fail() are the only writers of the error pair that errorCode() and errorText()
        // report.
        void ok() {
            m_error = 0;
            m_errorText.clear();
        }
        void fail(int code, const QString& text) {
            m_error = code;
            m_errorText = text;
        }
        FakeScanner& m_s;
        int m_current = -1;
        bool m_open = false;
        int m_error = 0;
        QString m_errorText;
        // Stored by setPostScanHandler and called once per image with 0 and once at the end with
        // 1.
        std::function<void(int)> m_handler;
        QList<QImage> m_images;
    };

    // Hands out a Control as the device, so it also counts in controlsMade and shares the same
    // script.
    std::unique_ptr<ScannerDevice> createDevice() override { return createControl(); }
    std::unique_ptr<ScanningControl> createControl() override {
        ++controlsMade;
        return std::make_unique<Control>(*this);
    }
};
