/*
 * Drives scanners through SANE behind the ScanningControl interface. start() lists local devices,
 * setCurrentSource() and openSource() open one, the settings calls write the source's named
 * options, and acquire() reads one page from a flatbed, or pages from a feeder until it runs
 * empty, into a buffer of QImages that can be rotated and saved as TIFF, JPEG or BMP. Every SANE
 * call goes through libsane(), a table of function pointers resolved on first use whose defaults
 * report an input/output error. Most public calls clear the last error first, and the settings do
 * nothing until a source is open.
 */
#include "platform/scanner.h"
#include "platform/seam.h"
#include "platform/sharedlibrary.h"
#include "platform/tiffpages.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QTransform>
#include <QVector>
#include <cmath>
#include <cstring>
#include <optional>
#include <sane/sane.h>
#include <sane/saneopts.h>

namespace {

// The scanner library is loaded when a scanner is first asked for, not with
// the program: most runs never scan, and loading it (with its USB and XML
// libraries) lengthened every start-up. Without it every call fails as an
// input/output error would.
struct SaneLibrary {
    // decltype gives each member the exact pointer type of its SANE function; the captureless
    // lambdas convert to those pointers and are the fallbacks.
    decltype(&::sane_init) init = [](SANE_Int*, SANE_Auth_Callback) { return SANE_STATUS_IO_ERROR; };
    decltype(&::sane_exit) exit = [] {};
    decltype(&::sane_get_devices) get_devices = [](const SANE_Device***, SANE_Bool) {
        return SANE_STATUS_IO_ERROR;
    };
    decltype(&::sane_open) open = [](SANE_String_Const, SANE_Handle*) { return SANE_STATUS_IO_ERROR; };
    decltype(&::sane_close) close = [](SANE_Handle) {};
    decltype(&::sane_get_option_descriptor) get_option_descriptor =
        [](SANE_Handle, SANE_Int) -> const SANE_Option_Descriptor* { return nullptr; };
    decltype(&::sane_control_option) control_option = [](SANE_Handle, SANE_Int, SANE_Action, void*,
                                                         SANE_Int*) { return SANE_STATUS_IO_ERROR; };
    decltype(&::sane_get_parameters) get_parameters = [](SANE_Handle, SANE_Parameters*) {
        return SANE_STATUS_IO_ERROR;
    };
    decltype(&::sane_start) start = [](SANE_Handle) { return SANE_STATUS_IO_ERROR; };
    decltype(&::sane_read) read = [](SANE_Handle, SANE_Byte*, SANE_Int, SANE_Int*) {
        return SANE_STATUS_IO_ERROR;
    };
    decltype(&::sane_cancel) cancel = [](SANE_Handle) {};
    // The fallback still yields text, so setError() has a message even without the library.
    decltype(&::sane_strstatus) strstatus = [](SANE_Status) -> SANE_String_Const {
        return "scanner library libsane.so.1 not available";
    };
};

const SaneLibrary& libsane() {
    // A function-local static is initialised once, on the first call, and every later caller gets
    // the same table.
    static const SaneLibrary library = [] {
        SaneLibrary loaded;
        SharedLibrary shared("libsane.so.1");
        if (!shared.isOpen())
            return loaded;
        shared.bind(loaded.init, "sane_init");
        shared.bind(loaded.exit, "sane_exit");
        shared.bind(loaded.get_devices, "sane_get_devices");
        shared.bind(loaded.open, "sane_open");
        shared.bind(loaded.close, "sane_close");
        shared.bind(loaded.get_option_descriptor, "sane_get_option_descriptor");
        shared.bind(loaded.control_option, "sane_control_option");
        shared.bind(loaded.get_parameters, "sane_get_parameters");
        shared.bind(loaded.start, "sane_start");
        shared.bind(loaded.read, "sane_read");
        shared.bind(loaded.cancel, "sane_cancel");
        shared.bind(loaded.strstatus, "sane_strstatus");
        // Unless complete() holds, a fresh default table is returned, so the table is either the
        // bound one or entirely the fallbacks, never a mixture.
        return shared.complete() ? loaded : SaneLibrary();
    }();
    return library;
}

// SANE's own numbering of its outcomes is the control's error code; a file
// that cannot be written reports an input/output error.
constexpr int kNoError = SANE_STATUS_GOOD;

// One entry per device found by listSources(); the name is kept as bytes because it is handed back
// to sane_open.
struct Source {
    QByteArray name; // the device name SANE opens
    QString label;   // what the user sees
};

// The index within the open handle's option table, with SANE's descriptor for it; per the SANE
// standard the descriptor stays valid until the device is closed.
struct Option {
    SANE_Int index = 0;
    const SANE_Option_Descriptor* d = nullptr;
};

// Holds at most one open SANE handle and the images acquired through it. m_current indexes
// m_sources and survives stop(), while the handle is closed whenever the source changes or the
// library is exited.
class SaneControl final : public ScanningControl {
  public:
    ~SaneControl() override { stop(); }

    // --- Device manager ---
    bool start() override {
        clearError();
        // sane_init runs once per start/stop cycle; a repeated start() only re-reads the device
        // list.
        if (!m_started) {
            SANE_Int version = 0;
            const SANE_Status st = libsane().init(&version, nullptr);
            m_started = st == SANE_STATUS_GOOD;
            if (!m_started)
                setError(st);
        }
        if (m_started)
            listSources();
        return m_started;
    }
    int sourceCount() override {
        if (!m_started)
            return 0;
        // The list is re-read only while no source is open; with a handle open the cached entries
        // are counted, so m_current keeps pointing at the same device.
        if (!m_handle)
            listSources();
        return static_cast<int>(m_sources.size());
    }
    void stop() override {
        // Closing first leaves m_handle null, so no later call uses a handle from an exited
        // session.
        closeSource();
        if (m_started)
            libsane().exit();
        m_started = false;
        m_sources.clear();
    }

    // --- Sources ---
    int currentSource() const override { return m_current; }
    void setCurrentSource(int index) override {
        clearError();
        // Choosing the current index again keeps the open handle; the index is not checked here
        // but in openSource().
        if (index == m_current)
            return;
        closeSource();
        m_current = index;
    }
    QString sourceName(int index) const override {
        return index >= 0 && index < m_sources.size() ? m_sources.at(index).label : QString();
    }
    bool isSourceOpen() const override { return m_handle != nullptr; }
    bool openSource() override {
        clearError();
        if (m_handle)
            return true;
        // Before any selection m_current is -1, so opening fails with SANE_STATUS_INVAL.
        if (m_current < 0 || m_current >= m_sources.size()) {
            setError(SANE_STATUS_INVAL);
            return false;
        }
        const SANE_Status st = libsane().open(m_sources.at(m_current).name.constData(), &m_handle);
        if (st != SANE_STATUS_GOOD) {
            // Reset so isSourceOpen() stays false whatever sane_open left in the handle.
            m_handle = nullptr;
            setError(st);
            return false;
        }
        return true;
    }
    void closeSource() override {
        if (m_handle)
            libsane().close(m_handle);
        m_handle = nullptr;
    }

    int errorCode() const override { return m_error; }
    QString errorText() const override { return m_errorText; }

    // --- Settings ---
    bool isCapabilitySupported(ScanCapability capability) override {
        clearError();
        // SANE has no switch for a device's own progress indicators.
        const char* name = optionName(capability);
        // Supported means the open source has the option active and settable, as a one-word number
        // or a string.
        return name && settable(name).has_value();
    }
    void setCapability(ScanCapability capability, double value) override {
        clearError();
        // Indicators has no option name, so it is silently ignored.
        if (const char* name = optionName(capability))
            setNumber(name, value);
    }
    void setPixelType(int pixelType) override {
        clearError();
        switch (pixelType) {
        case kPixelBlackWhite:
            // Line art where the source has it, else one-bit grey.
            if (!setMode({SANE_VALUE_SCAN_MODE_LINEART, "Binary"})) {
                setMode({SANE_VALUE_SCAN_MODE_GRAY, "Grayscale"});
                // setMode() returns true even when the set fails, so the depth is lowered only
                // when m_error still shows success.
                if (m_error == kNoError)
                    setNumber(SANE_NAME_BIT_DEPTH, 1);
            }
            break;
        case kPixelGray:
            setMode({SANE_VALUE_SCAN_MODE_GRAY, "Grayscale"});
            break;
        // Any other pixel type is treated as colour.
        default:
            setMode({SANE_VALUE_SCAN_MODE_COLOR, "Colour"});
            break;
        }
    }
    void setJpegQuality(int quality) override {
        clearError();
        // Stored for saveImage(); 0 or less leaves the JPEG writer's own quality.
        m_jpegQuality = quality;
    }
    void setTiffCompression(int compression) override {
        clearError();
        // Passed unchanged to writeTiffPage().
        m_tiffCompression = compression;
    }
    void brightnessRange(double& minimum, double& maximum) override {
        // range() clears the error itself and gives 0 to 0 when the option is missing.
        range(SANE_NAME_BRIGHTNESS, minimum, maximum);
    }
    void setBrightness(double value) override {
        clearError();
        setNumber(SANE_NAME_BRIGHTNESS, value);
    }
    void contrastRange(double& minimum, double& maximum) override {
        range(SANE_NAME_CONTRAST, minimum, maximum);
    }
    void setContrast(double value) override {
        clearError();
        setNumber(SANE_NAME_CONTRAST, value);
    }
    void setScanArea(double left, double top, double right, double bottom) override {
        clearError();
        // SANE gives the area in millimetres; a source that clamps it to its
        // bed keeps the part that fits.
        setLength(SANE_NAME_SCAN_TL_X, left * 10);
        setLength(SANE_NAME_SCAN_TL_Y, top * 10);
        setLength(SANE_NAME_SCAN_BR_X, right * 10);
        setLength(SANE_NAME_SCAN_BR_Y, bottom * 10);
    }
    void setPageSizeA4() override {
        clearError();
        // Only sheet-fed sources have a page size.
        setLength(SANE_NAME_PAGE_WIDTH, 210);
        setLength(SANE_NAME_PAGE_HEIGHT, 297);
    }
    void setResolution(int dotsPerInch) override {
        clearError();
        setNumber(SANE_NAME_SCAN_RESOLUTION, dotsPerInch);
    }
    // Reports 1 whenever a source is open, whichever indicator is asked for.
    int readinessIndicator(int /*which*/) override { return m_handle ? 1 : 0; }

    // --- Acquisition ---
    void setImageLimit(int count) override {
        clearError();
        // acquire() stops once the buffer holds this many images; the default is 99.
        m_imageLimit = count;
    }
    void setPostScanHandler(std::function<void(int)> handler) override { m_postScan = std::move(handler); }
    void acquire() override {
        clearError();
        if (!m_handle) {
            setError(SANE_STATUS_INVAL);
            notify(1);
            return;
        }
        // The source is checked once, before the loop, so a change mid-acquisition is not seen.
        const bool feeder = isFeeder();
        int received = 0;
        for (;;) {
            // The limit counts every buffered image, not only this call's: with 98 buffered and a
            // limit of 99, one page is taken and the next turn reports SANE_STATUS_NO_MEM, keeping
            // that page.
            if (m_images.size() >= m_imageLimit) {
                setError(SANE_STATUS_NO_MEM);
                break;
            }
            SANE_Status st = libsane().start(m_handle);
            if (st != SANE_STATUS_GOOD) {
                // An empty feeder after some pages is the normal end.
                if (!(st == SANE_STATUS_NO_DOCS && received > 0))
                    setError(st);
                break;
            }
            QImage image;
            st = readImage(image);
            if (st != SANE_STATUS_GOOD) {
                setError(st);
                break;
            }
            m_images.append(image);
            ++received;
            notify(0);
            // A flatbed holds one document.
            if (!feeder)
                break;
        }
        // sane_cancel returns the device to idle after the last frame or an error, as SANE
        // requires before another start; the handler then gets 1 exactly once.
        libsane().cancel(m_handle);
        notify(1);
    }

    // --- Image buffer ---
    int imageCount() const override { return static_cast<int>(m_images.size()); }
    QImage image(int index) const override {
        return index >= 0 && index < m_images.size() ? m_images.at(index) : QImage();
    }
    void rotateImage(int index, int degrees) override {
        clearError();
        if (index < 0 || index >= m_images.size()) {
            setError(SANE_STATUS_INVAL);
            return;
        }
        // QTransform rotates about the origin and QImage::transformed fits the result, so angles
        // other than multiples of 90 enlarge the image.
        m_images[index] = m_images.at(index).transformed(QTransform().rotate(degrees));
    }
    void setMultiPageTiff(bool on) override {
        clearError();
        m_multiPageTiff = on;
    }
    bool saveImage(int index, const QString& path) override {
        clearError();
        if (index < 0 || index >= m_images.size()) {
            setError(SANE_STATUS_INVAL);
            return false;
        }
        const QImage& img = m_images.at(index);
        // The suffix is compared in lower case, so "PAGE.TIF" is written as TIFF.
        const QString suffix = QFileInfo(path).suffix().toLower();
        QString reason;
        bool ok = false;
        if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff")) {
            // The first page of a session starts the file afresh.
            const bool append = m_multiPageTiff && path == m_lastTiff;
            ok = writeTiffPage(img, path, append, m_tiffCompression, &reason);
            // A failed write or multi-page off forgets the path, so the next save to it starts a
            // new file.
            m_lastTiff = ok && m_multiPageTiff ? path : QString();
        } else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ||
                   suffix == QLatin1String("bmp")) {
            QImageWriter writer(path, suffix == QLatin1String("bmp") ? "bmp" : "jpeg");
            // Quality is capped at 100; BMP ignores it.
            if (suffix != QLatin1String("bmp") && m_jpegQuality > 0)
                writer.setQuality(std::min(m_jpegQuality, 100));
            // One-bit images go to JPEG as 8-bit grey; BMP gets them unchanged.
            const bool mono = img.format() == QImage::Format_Mono || img.format() == QImage::Format_MonoLSB;
            ok = writer.write(mono && suffix != QLatin1String("bmp")
                                  ? img.convertToFormat(QImage::Format_Grayscale8)
                                  : img);
            reason = writer.errorString();
        } else {
            reason = QStringLiteral("unknown image format: ") + path;
        }
        if (!ok) {
            // Write failures report SANE's input/output status but the writer's own reason as
            // text.
            m_error = SANE_STATUS_IO_ERROR;
            m_errorText = reason;
        }
        return ok;
    }

  private:
    void clearError() {
        m_error = kNoError;
        m_errorText.clear();
    }
    void setError(SANE_Status st) {
        m_error = st;
        // The text comes from sane_strstatus, or the fallback message when the library is absent.
        m_errorText = QString::fromLocal8Bit(libsane().strstatus(st));
    }
    void notify(int flag) {
        // The handler gets 0 after each page and 1 when acquisition ends.
        if (m_postScan)
            m_postScan(flag);
    }

    // Rebuilds m_sources from scratch, so after a failed lookup the list is empty.
    void listSources() {
        m_sources.clear();
        const SANE_Device** list = nullptr;
        // Local devices only: a network scanner that does not answer would
        // hold the program for its time-out.
        if (libsane().get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || list == nullptr)
            return;
        for (int i = 0; list[i] != nullptr; ++i) {
            const SANE_Device* d = list[i];
            QString label =
                QString::fromLocal8Bit(d->vendor) + QLatin1Char(' ') + QString::fromLocal8Bit(d->model);
            // Vendor "V", model "M100", device "usb:001" give "V M100 (usb:001)"; with both empty
            // the trimmed label is only "(usb:001)".
            label =
                label.trimmed() + QStringLiteral(" (") + QString::fromLocal8Bit(d->name) + QLatin1Char(')');
            // The name is copied because SANE's device list is valid only until the next
            // sane_get_devices or sane_exit.
            m_sources.append({QByteArray(d->name), label});
        }
    }

    // Maps capabilities to SANE option names; null means the capability has no option.
    static const char* optionName(ScanCapability capability) {
        switch (capability) {
        case ScanCapability::Threshold:
            return SANE_NAME_THRESHOLD;
        case ScanCapability::BitDepth:
            return SANE_NAME_BIT_DEPTH;
        case ScanCapability::Indicators:
            return nullptr;
        }
        return nullptr;
    }

    // A linear search by name, repeated on every call. Per the SANE standard option 0 holds the
    // number of options, counting itself, so the search starts at 1.
    std::optional<Option> find(const char* name) const {
        if (!m_handle)
            return std::nullopt;
        const SANE_Option_Descriptor* first = libsane().get_option_descriptor(m_handle, 0);
        SANE_Int count = 0;
        if (!first ||
            libsane().control_option(m_handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
            return std::nullopt;
        for (SANE_Int i = 1; i < count; ++i) {
            const SANE_Option_Descriptor* d = libsane().get_option_descriptor(m_handle, i);
            if (d && d->name && std::strcmp(d->name, name) == 0)
                return Option{i, d};
        }
        return std::nullopt;
    }
    // The option when it is active and can be set to one value.
    std::optional<Option> settable(const char* name) const {
        const auto o = find(name);
        if (!o || !SANE_OPTION_IS_ACTIVE(o->d->cap) || !SANE_OPTION_IS_SETTABLE(o->d->cap))
            return std::nullopt;
        if (o->d->type != SANE_TYPE_INT && o->d->type != SANE_TYPE_FIXED && o->d->type != SANE_TYPE_STRING)
            return std::nullopt;
        if (o->d->type != SANE_TYPE_STRING && o->d->size != static_cast<SANE_Int>(sizeof(SANE_Word)))
            return std::nullopt;
        return o;
    }

    void setNumber(const char* name, double value) {
        const auto o = settable(name);
        if (!o || o->d->type == SANE_TYPE_STRING)
            return;
        SANE_Word w =
            o->d->type == SANE_TYPE_FIXED ? SANE_FIX(value) : static_cast<SANE_Word>(std::lround(value));
        SANE_Int info = 0;
        // The info flags are not read, so a value the backend adjusted is not reported.
        const SANE_Status st = libsane().control_option(m_handle, o->index, SANE_ACTION_SET_VALUE, &w, &info);
        if (st != SANE_STATUS_GOOD)
            setError(st);
    }
    // A length in millimetres, for options measured in millimetres.
    void setLength(const char* name, double millimetres) {
        const auto o = settable(name);
        // Options measured in pixels or unitless are left as they are.
        if (o && o->d->unit == SANE_UNIT_MM)
            setNumber(name, millimetres);
    }
    // Sets the scan mode to the first of the names the source offers
    // (compared without letter case); false when it offers none of them.
    bool setMode(std::initializer_list<const char*> names) {
        const auto o = settable(SANE_NAME_SCAN_MODE);
        if (!o || o->d->type != SANE_TYPE_STRING || o->d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
            return false;
        for (const char* wanted : names) {
            for (const SANE_String_Const* s = o->d->constraint.string_list; *s; ++s) {
                if (QString::fromLatin1(*s).compare(QLatin1String(wanted), Qt::CaseInsensitive) != 0)
                    continue;
                // The buffer is at least the option's size and zero-padded: for size 32, "Gray" is
                // followed by 28 NULs, so the backend can read the full size.
                QByteArray value(std::max<SANE_Int>(o->d->size, static_cast<SANE_Int>(std::strlen(*s) + 1)),
                                 '\0');
                std::memcpy(value.data(), *s, std::strlen(*s));
                SANE_Int info = 0;
                const SANE_Status st =
                    libsane().control_option(m_handle, o->index, SANE_ACTION_SET_VALUE, value.data(), &info);
                if (st != SANE_STATUS_GOOD)
                    setError(st);
                // Returns true once a name matched, even if the set failed; the failure is left in
                // m_error.
                return true;
            }
        }
        return false;
    }
    void range(const char* name, double& minimum, double& maximum) {
        clearError();
        minimum = 0;
        maximum = 0;
        const auto o = settable(name);
        if (!o || o->d->type == SANE_TYPE_STRING)
            return;
        auto number = [&](SANE_Word w) { return o->d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w); };
        // Per the SANE standard a word list holds its count in element 0: {3, 75, 300, 150} gives
        // 75 to 300.
        if (o->d->constraint_type == SANE_CONSTRAINT_RANGE) {
            minimum = number(o->d->constraint.range->min);
            maximum = number(o->d->constraint.range->max);
        } else if (o->d->constraint_type == SANE_CONSTRAINT_WORD_LIST && o->d->constraint.word_list[0] > 0) {
            const SANE_Word* list = o->d->constraint.word_list;
            minimum = maximum = number(list[1]);
            for (SANE_Word i = 2; i <= list[0]; ++i) {
                minimum = std::min(minimum, number(list[i]));
                maximum = std::max(maximum, number(list[i]));
            }
        }
    }
    bool isFeeder() const {
        const auto o = find(SANE_NAME_SCAN_SOURCE);
        if (!o || o->d->type != SANE_TYPE_STRING || !SANE_OPTION_IS_ACTIVE(o->d->cap))
            return false;
        // One extra byte keeps the value NUL-terminated even when the backend fills the whole
        // size.
        QByteArray value(o->d->size + 1, '\0');
        if (libsane().control_option(m_handle, o->index, SANE_ACTION_GET_VALUE, value.data(), nullptr) !=
            SANE_STATUS_GOOD)
            return false;
        const QString source = QString::fromLatin1(value.constData());
        // Values such as "ADF Duplex" or "Automatic Document Feeder" count as a feeder.
        return source.contains(QLatin1String("ADF"), Qt::CaseInsensitive) ||
               source.contains(QLatin1String("Feeder"), Qt::CaseInsensitive);
    }

    // The image of the acquisition just started: one frame, or one frame per
    // colour for a source that sends them apart.
    SANE_Status readImage(QImage& out) {
        QByteArray planes[3];
        SANE_Parameters p{};
        for (;;) {
            SANE_Status st = libsane().get_parameters(m_handle, &p);
            if (st != SANE_STATUS_GOOD)
                return st;
            QByteArray data;
            st = readFrame(data);
            if (st != SANE_STATUS_GOOD)
                return st;
            if (p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB) {
                out = toImage(p, data);
                return out.isNull() ? SANE_STATUS_INVAL : SANE_STATUS_GOOD;
            }
            // Red goes to plane 0, green to 1 and any other separate frame to 2.
            const int plane = p.format == SANE_FRAME_RED ? 0 : p.format == SANE_FRAME_GREEN ? 1 : 2;
            planes[plane] = data;
            if (p.last_frame)
                break;
            // Per the SANE standard each further frame of one image needs its own sane_start.
            st = libsane().start(m_handle);
            if (st != SANE_STATUS_GOOD)
                return st;
        }
        // p is the last frame's parameters, used for the width and line length of all three
        // planes.
        out = fromPlanes(p, planes);
        return out.isNull() ? SANE_STATUS_INVAL : SANE_STATUS_GOOD;
    }
    SANE_Status readFrame(QByteArray& data) {
        QByteArray buffer(64 * 1024, '\0');
        for (;;) {
            SANE_Int length = 0;
            // Reads in 64 KiB chunks; a read returning no bytes just loops, and only
            // SANE_STATUS_EOF ends the frame as a success.
            const SANE_Status st = libsane().read(m_handle, reinterpret_cast<SANE_Byte*>(buffer.data()),
                                                  static_cast<SANE_Int>(buffer.size()), &length);
            if (st == SANE_STATUS_EOF)
                return SANE_STATUS_GOOD;
            if (st != SANE_STATUS_GOOD)
                return st;
            data.append(buffer.constData(), length);
        }
    }
    static int lineCount(const SANE_Parameters& p, const QByteArray& data) {
        if (p.bytes_per_line <= 0)
            return 0;
        const int available = static_cast<int>(data.size() / p.bytes_per_line);
        // SANE gives -1 lines when the count is unknown, so whole lines received count instead:
        // 90000 bytes at 300 per line give 300, or 250 when 250 lines were announced.
        return p.lines > 0 ? std::min(p.lines, available) : available;
    }
    // One sample scaled to 0..255.
    static int sample(const uchar* row, int index, int depth) {
        if (depth == 8)
            return row[index];
        if (depth == 16) {
            quint16 v = 0;
            std::memcpy(&v, row + 2 * index, 2);
            // 16-bit samples are in host byte order, per the SANE standard; keeping the high byte
            // turns 0xABCD into 171.
            return v >> 8;
        }
        // One-bit samples are packed most significant bit first; a set bit gives 255.
        return (row[index / 8] >> (7 - index % 8)) & 1 ? 255 : 0;
    }
    static QImage toImage(const SANE_Parameters& p, const QByteArray& data) {
        const int width = p.pixels_per_line;
        const int height = lineCount(p, data);
        if (width <= 0 || height <= 0)
            return QImage();
        const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
        if (p.format == SANE_FRAME_GRAY && p.depth == 1) {
            // SANE's line art: a set bit is black.
            QImage img(width, height, QImage::Format_Mono);
            // Index 0 is white and 1 black, matching SANE's line art.
            img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            // QImage rows are padded to 32 bits, so only the shorter of the two row lengths is
            // copied.
            const int rowBytes = std::min<int>(p.bytes_per_line, static_cast<int>(img.bytesPerLine()));
            for (int y = 0; y < height; ++y)
                std::memcpy(img.scanLine(y), bytes + y * p.bytes_per_line, static_cast<size_t>(rowBytes));
            return img;
        }
        const bool rgb = p.format == SANE_FRAME_RGB;
        QImage img(width, height, rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y) {
            const uchar* row = bytes + y * p.bytes_per_line;
            uchar* out = img.scanLine(y);
            // For RGB the row holds three samples per pixel, so x runs to width times three.
            for (int x = 0; x < width * (rgb ? 3 : 1); ++x)
                out[x] = static_cast<uchar>(sample(row, x, p.depth));
        }
        return img;
    }
    static QImage fromPlanes(const SANE_Parameters& p, const QByteArray (&planes)[3]) {
        const int width = p.pixels_per_line;
        // The shortest plane sets the height; a plane never received has no lines, so the image is
        // null and readImage() reports SANE_STATUS_INVAL.
        int height = lineCount(p, planes[0]);
        for (const QByteArray& plane : planes)
            height = std::min(height, lineCount(p, plane));
        if (width <= 0 || height <= 0)
            return QImage();
        QImage img(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y) {
            uchar* out = img.scanLine(y);
            for (int c = 0; c < 3; ++c) {
                const auto* row =
                    reinterpret_cast<const uchar*>(planes[c].constData()) + y * p.bytes_per_line;
                for (int x = 0; x < width; ++x)
                    out[3 * x + c] = static_cast<uchar>(sample(row, x, p.depth));
            }
        }
        return img;
    }

    bool m_started = false;
    QVector<Source> m_sources;
    // -1 means no source has been chosen.
    int m_current = -1;
    SANE_Handle m_handle = nullptr;
    int m_error = kNoError;
    QString m_errorText;
    int m_jpegQuality = 0;
    int m_tiffCompression = 0;
    int m_imageLimit = 99;
    bool m_multiPageTiff = false;
    // The TIFF file the next multi-page save appends to; empty starts a new file.
    QString m_lastTiff;
    std::function<void(int)> m_postScan;
    QVector<QImage> m_images;
};

class SaneScanner final : public ScannerService {
  public:
    // Both factories build a new SaneControl, so separately created objects share no sources,
    // handle or images.
    std::unique_ptr<ScannerDevice> createDevice() override { return std::make_unique<SaneControl>(); }
    std::unique_ptr<ScanningControl> createControl() override { return std::make_unique<SaneControl>(); }
};

} // namespace

ScannerService& scannerService() {
    return Seam<ScannerService, SaneScanner>::current();
}

void setScannerService(ScannerService* service) {
    Seam<ScannerService, SaneScanner>::setOverride(service);
}
