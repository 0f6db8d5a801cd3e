/*
 * Writes a Qt image as one page of a TIFF file and counts the pages of one, through a TIFF library
 * that libtiff() opens and binds by name on first use. Each function pointer in TiffLibrary starts
 * as a lambda that reports failure (a null file, 0 or a negative result). The pointers are
 * replaced only when every symbol binds, so a missing or partial library makes every open fail.
 * Each public call holds a TiffHandlers for its duration, so library errors land in a per-thread
 * string that writeTiffPage turns into its reason, and the previous handlers come back on return.
 */
#include "platform/tiffpages.h"
#include "platform/sharedlibrary.h"

#include <QFile>
#include <tiffio.h>
#include <vector>

namespace {

// The TIFF library is loaded when a TIFF file is first written or read, not
// with the program: most runs never touch one, and loading it (with its
// image libraries) lengthened every start-up. Without it no file opens.
struct TiffLibrary {
    // A null file sends both public functions straight to their failure path, so nothing past Open
    // runs without the library.
    decltype(&::TIFFOpen) Open = [](const char*, const char*) -> TIFF* { return nullptr; };
    decltype(&::TIFFClose) Close = [](TIFF*) {};
    decltype(&::TIFFSetErrorHandler) SetErrorHandler = [](TIFFErrorHandler) -> TIFFErrorHandler {
        return nullptr;
    };
    decltype(&::TIFFSetWarningHandler) SetWarningHandler = [](TIFFErrorHandler) -> TIFFErrorHandler {
        return nullptr;
    };
    // Reached only after Open returned a file, which needs the loaded table, where SetField is
    // then bound as well.
    decltype(&::TIFFSetField) SetField = nullptr; // only called on an open file
    decltype(&::TIFFDefaultStripSize) DefaultStripSize = [](TIFF*, uint32_t) -> uint32_t { return 0; };
    // -1 fails the `>= 0` test in writeTiffPage's row loop.
    decltype(&::TIFFWriteScanline) WriteScanline = [](TIFF*, void*, uint32_t, uint16_t) { return -1; };
    decltype(&::TIFFWriteDirectory) WriteDirectory = [](TIFF*) { return 0; };
    decltype(&::TIFFNumberOfDirectories) NumberOfDirectories = [](TIFF*) -> tdir_t { return 0; };
};

// The table is built once, on the first call from either public function. A library that opens but
// lacks any of the nine symbols gives the default table, never a mix of bound and unbound
// functions.
const TiffLibrary& libtiff() {
    static const TiffLibrary library = [] {
        TiffLibrary loaded;
        // SharedLibrary has no destructor closing the handle, so dropping this object after
        // binding leaves the bound pointers usable.
        SharedLibrary shared("libtiff.so.6");
        if (!shared.isOpen())
            return loaded;
        shared.bind(loaded.Open, "TIFFOpen");
        shared.bind(loaded.Close, "TIFFClose");
        shared.bind(loaded.SetErrorHandler, "TIFFSetErrorHandler");
        shared.bind(loaded.SetWarningHandler, "TIFFSetWarningHandler");
        shared.bind(loaded.SetField, "TIFFSetField");
        shared.bind(loaded.DefaultStripSize, "TIFFDefaultStripSize");
        shared.bind(loaded.WriteScanline, "TIFFWriteScanline");
        shared.bind(loaded.WriteDirectory, "TIFFWriteDirectory");
        shared.bind(loaded.NumberOfDirectories, "TIFFNumberOfDirectories");
        return shared.complete() ? loaded : TiffLibrary();
    }();
    return library;
}

// libtiff reports through handlers that would print to the error output;
// the last message is kept for the caller instead.
thread_local QString t_lastTiffError;

// The message is cut to 511 bytes. A null module gives an empty name before the colon.
void keepTiffError(const char* module, const char* format, va_list args) {
    char text[512];
    vsnprintf(text, sizeof text, format, args);
    t_lastTiffError =
        QString::fromLocal8Bit(module ? module : "") + QStringLiteral(": ") + QString::fromLocal8Bit(text);
}

void ignoreTiffWarning(const char*, const char*, va_list) {}

// Swaps in keepTiffError and a silent warning handler for one scope and restores whatever was set
// before. Copying is deleted so the old handlers are put back exactly once.
class TiffHandlers {
  public:
    TiffHandlers()
        : m_error(libtiff().SetErrorHandler(keepTiffError)),
          m_warning(libtiff().SetWarningHandler(ignoreTiffWarning)) {}
    ~TiffHandlers() {
        libtiff().SetErrorHandler(m_error);
        libtiff().SetWarningHandler(m_warning);
    }
    TiffHandlers(const TiffHandlers&) = delete;
    TiffHandlers& operator=(const TiffHandlers&) = delete;

  private:
    TIFFErrorHandler m_error;
    TIFFErrorHandler m_warning;
};

// Only Qt's two one-bit formats count; an 8-bit image holding only black and white is written as
// grey.
bool isBlackAndWhite(const QImage& image) {
    return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}

// Example: CCITT group 4 asked for a grey page gives LZW, and the older Deflate code becomes Adobe
// Deflate (8).
int compressionFor(int wanted, bool blackAndWhite) {
    switch (wanted) {
    case COMPRESSION_NONE:
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_PACKBITS:
        return wanted;
    case COMPRESSION_DEFLATE:
        return COMPRESSION_ADOBE_DEFLATE;
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
        return blackAndWhite ? wanted : COMPRESSION_LZW;
    default:
        return COMPRESSION_LZW;
    }
}

} // namespace

bool writeTiffPage(const QImage& source, const QString& path, bool append, int compression, QString* reason) {
    // The handlers go in before the open so that an open failure's message is caught. Clearing the
    // string keeps an earlier call's message out of this reason.
    const TiffHandlers handlers;
    t_lastTiffError.clear();
    // An empty message, as from the default table's failing functions, gives the generic text.
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why.isEmpty() ? QStringLiteral("TIFF write failed") : why;
        return false;
    };
    if (source.isNull())
        return fail(QStringLiteral("no image"));

    const bool bw = isBlackAndWhite(source);
    QImage image;
    int samples = 1;
    int bits = 8;
    int photometric = PHOTOMETRIC_MINISBLACK;
    if (bw) {
        // One bit per pixel, 1 for black.
        image = source.convertToFormat(QImage::Format_Mono, {qRgb(255, 255, 255), qRgb(0, 0, 0)});
        bits = 1;
        photometric = PHOTOMETRIC_MINISWHITE;
    } else if (source.allGray()) {
        image = source.convertToFormat(QImage::Format_Grayscale8);
    } else {
        image = source.convertToFormat(QImage::Format_RGB888);
        samples = 3;
        photometric = PHOTOMETRIC_RGB;
    }

    const QByteArray name = QFile::encodeName(path);
    // Append only applies to an existing file; otherwise "w" creates or truncates it.
    TIFF* tif = libtiff().Open(name.constData(), append && QFile::exists(path) ? "a" : "w");
    if (!tif)
        return fail(t_lastTiffError);
    const int width = image.width();
    const int height = image.height();
    libtiff().SetField(tif, TIFFTAG_IMAGEWIDTH, width);
    libtiff().SetField(tif, TIFFTAG_IMAGELENGTH, height);
    libtiff().SetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    libtiff().SetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    libtiff().SetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    libtiff().SetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    libtiff().SetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    libtiff().SetField(tif, TIFFTAG_COMPRESSION, compressionFor(compression, bw));
    libtiff().SetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    // Dots per metre over 100 is dots per centimetre: 11811 gives 118.11 (about 300 dpi).
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        libtiff().SetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
        libtiff().SetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(image.dotsPerMeterX() / 100.0));
        libtiff().SetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(image.dotsPerMeterY() / 100.0));
    }
    // A request of 0 lets the library pick the rows per strip.
    libtiff().SetField(tif, TIFFTAG_ROWSPERSTRIP, libtiff().DefaultStripSize(tif, 0));

    // Example: a black-and-white width of 10 takes (10+7)/8 = 2 bytes, an RGB width of 100 takes
    // 300. Each row is copied because WriteScanline takes a writable buffer while constScanLine is
    // read-only.
    const tmsize_t rowBytes = bw ? (width + 7) / 8 : static_cast<tmsize_t>(width) * samples;
    std::vector<unsigned char> row(static_cast<size_t>(rowBytes));
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        memcpy(row.data(), image.constScanLine(y), static_cast<size_t>(rowBytes));
        ok = libtiff().WriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) >= 0;
    }
    // WriteDirectory ends the page. Close runs even after a failed row, so the file is never left
    // open.
    ok = ok && libtiff().WriteDirectory(tif);
    libtiff().Close(tif);
    if (!ok)
        return fail(t_lastTiffError);
    return true;
}

// Gives 0 when the library is missing or the file does not open. The handlers keep the library's
// messages off the error output.
int tiffPageCount(const QString& path) {
    const TiffHandlers handlers;
    const QByteArray name = QFile::encodeName(path);
    TIFF* tif = libtiff().Open(name.constData(), "r");
    if (!tif)
        return 0;
    const int pages = libtiff().NumberOfDirectories(tif);
    libtiff().Close(tif);
    return pages;
}
