#pragma once

#include <QString>
#include <memory>

// The parameters of one scan, read over built-in defaults from section MAIN
// of Scanner.ini in the program folder (a Windows-1252 profile file).
class ScanSettings {
  public:
    // Notes whether Scanner.ini exists now and gives every field its default.
    ScanSettings();

    bool ViewProgress = true;
    bool AutoEnable = true;
    QString ResultFormat = QStringLiteral("PDF");
    QString PixelType = QStringLiteral("BW");
    qint32 Risoluzione = 200;
    qint16 BitColoreGreyLevel = 8;
    qint16 BWThreshold = 150;
    qint16 JpegQualityTiffCompression = 100;
    qint16 Luminosita = 0;
    qint16 Contrasto = 0;

    // True when Scanner.ini existed when the object was made.
    bool settingsAvailable() const { return m_settingsAvailable; }
    const QString& filePath() const { return m_filePath; }

    // Copies the keys present in section MAIN into the fields; a number that
    // does not convert leaves its field unchanged.
    void ReadIni();
    // Writes the eight keys from the fields.
    void WriteIni() const;

  private:
    QString m_filePath;
    bool m_settingsAvailable = false;
};

// The scanner settings for a scan (progress shown, no automatic start, JPEG
// pages), or nothing when Scanner.ini does not exist. Never fails.
std::unique_ptr<ScanSettings> getScanSettings();
