/*
 * Reads and writes one scan's parameters in section MAIN of Scanner.ini in the program folder,
 * through the profile helpers. The constructor fixes the path and notes whether the file exists.
 * ReadIni then replaces the header's defaults only for keys the section holds whose values
 * convert, and WriteIni writes all eight fields back. getScanSettings builds and reads the object,
 * then forces three fields for a scan.
 */
#include "common/scansettings.h"

#include "common/ini.h"
#include "platform/hostinfo.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

namespace {

const QString kSection = QStringLiteral("MAIN");
const QString kTipoScansione = QStringLiteral("TipoScansione");
const QString kBitPerPixel = QStringLiteral("BitPerPixel");
const QString kSogliaBiancoNero = QStringLiteral("SogliaBiancoNero");
// This key name contains a non-ASCII letter, and it is compared exactly as written.
const QString kQualitaJpeg = QStringLiteral("Qualit\u00E0JPEG");
const QString kRisoluzione = QStringLiteral("Risoluzione");
const QString kFormato = QStringLiteral("Formato");
const QString kLuminosita = QStringLiteral("Luminosita");
const QString kContrasto = QStringLiteral("Contrasto");

// A whole number of the field's width; false leaves the field as it was.
template <typename T> bool readInteger(const QString& text, T& field) {
    bool ok = false;
    // The text is read in base ten into 64 bits, so a value too wide for T fails the bounds test
    // instead of wrapping: "40000" for a qint16 field fails, and the field keeps its value.
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        return false;
    field = static_cast<T>(v);
    return true;
}

} // namespace

// Initializers run in the header's declaration order, m_filePath first, so the existence test sees
// the finished path.
ScanSettings::ScanSettings()
    : m_filePath(QDir(hostInfo().programFolder()).filePath(QStringLiteral("Scanner.ini"))),
      m_settingsAvailable(QFileInfo(m_filePath).isFile()) {}

void ScanSettings::ReadIni() {
    // A key missing from the section, or one not listed here, leaves its field unchanged.
    for (const QString& key : leggiChiaviSezioneIni(m_filePath, kSection)) {
        // Key names match exactly, letter case included.
        if (key == kTipoScansione)
            PixelType = valoreIni(m_filePath, kSection, key);
        else if (key == kFormato)
            ResultFormat = valoreIni(m_filePath, kSection, key);
        else if (key == kBitPerPixel)
            readInteger(valoreIni(m_filePath, kSection, key), BitColoreGreyLevel);
        else if (key == kSogliaBiancoNero)
            readInteger(valoreIni(m_filePath, kSection, key), BWThreshold);
        else if (key == kQualitaJpeg)
            readInteger(valoreIni(m_filePath, kSection, key), JpegQualityTiffCompression);
        else if (key == kRisoluzione)
            readInteger(valoreIni(m_filePath, kSection, key), Risoluzione);
        else if (key == kLuminosita)
            readInteger(valoreIni(m_filePath, kSection, key), Luminosita);
        else if (key == kContrasto)
            readInteger(valoreIni(m_filePath, kSection, key), Contrasto);
    }
}

void ScanSettings::WriteIni() const {
    scriviValoreIni(m_filePath, kSection, kTipoScansione, PixelType);
    scriviValoreIni(m_filePath, kSection, kBitPerPixel, QString::number(BitColoreGreyLevel));
    scriviValoreIni(m_filePath, kSection, kSogliaBiancoNero, QString::number(BWThreshold));
    scriviValoreIni(m_filePath, kSection, kQualitaJpeg, QString::number(JpegQualityTiffCompression));
    scriviValoreIni(m_filePath, kSection, kRisoluzione, QString::number(Risoluzione));
    scriviValoreIni(m_filePath, kSection, kFormato, ResultFormat);
    scriviValoreIni(m_filePath, kSection, kLuminosita, QString::number(Luminosita));
    scriviValoreIni(m_filePath, kSection, kContrasto, QString::number(Contrasto));
}

std::unique_ptr<ScanSettings> getScanSettings() {
    auto settings = std::make_unique<ScanSettings>();
    settings->ReadIni();
    if (!settings->settingsAvailable())
        return nullptr;
    // These fields are set after the read, so a Formato in the file never reaches this function's
    // callers.
    settings->ViewProgress = true;
    settings->AutoEnable = false;
    settings->ResultFormat = QStringLiteral("JPEG");
    return settings;
}
