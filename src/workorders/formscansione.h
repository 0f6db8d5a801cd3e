#pragma once

#include "common/scansettings.h"
#include "workorders/closabledialog.h"

#include <QMap>
#include <QMetaType>
#include <QStringList>
#include <memory>
#include <optional>

class QLabel;
class ScanningControl;

// Scanner settings travel through the window launcher as a shared pointer.
Q_DECLARE_METATYPE(std::shared_ptr<ScanSettings>)

// The scanning dialog: acquires pages from a scanning source, shows them
// one at a time (next, previous, zoom, turn, replace, delete) and, on
// Conferma, saves them into the temporary folder as JPEG pages, one TIFF or
// one PDF file, as the settings say. Each step of preparing the source is
// written to Scanlog.log in the temporary folder.
class FormScansione : public ClosableDialog {
    Q_OBJECT
  public:
    explicit FormScansione(QWidget* parent = nullptr);
    ~FormScansione() override;

    // Runs the dialog and returns, when it has closed, the files saved (an
    // empty list unless confirmed with pages). No list, and a result code,
    // when there are no settings ("SCAN_SETTING_FAILED"), the device does not
    // start ("SCAN_DEVICE_NOT_STARTED") or it has no source
    // ("SCAN_NOT_AVAILABLE"); the code is "" when the dialog was shown.
    std::optional<QStringList> EseguiScansione(const ScanSettings* parScanSetting, QString& resultScansione);

    // The registry key and value of the source last chosen.
    static QString defaultSourceKey();
    static inline const QString kDefaultSource = QStringLiteral("DefaultSource");

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The commands, by the index of their image and caption.
    void command(int index);
    void conferma();
    void acquisisci();
    void avanti();
    void indietro();
    void sostituisci();
    void elimina();
    void annulla();
    void zoom(int direction);
    void ruota();
    void scannersDisponibili();

    bool preparaSorgente();
    void avviaAcquisizione(int pagina);
    void postScan(int flag);
    void mostraPagina(int pagina);
    void aggiornaSorgente();
    void scegliSorgente(bool allAvvio);
    void salvaPdf();
    void adattaAnteprima();
    // One step of the step log with the control's outcome of that step.
    void passo(const QString& testo);
    void passo(const QString& testo, int codice, const QString& errore);

    QFrame* PicImage;
    QLabel* ImgPreview;
    QFrame* PctButtons;
    QFrame* Picture1;
    QMap<int, CommandImage*> ImgButtons;
    QMap<int, CommandLabel*> LblButtons;

    std::unique_ptr<ScanningControl> VSTSCAN;
    const ScanSettings* m_settings = nullptr;
    QString m_logFile;
    QMap<int, int> m_pages; // page number (from 1) -> image index in the control's buffer
    QStringList m_results;
    int m_zoomX = 0;
    int m_zoomY = 0;
    int m_currentPage = 0; // 0: none
    QString m_sourceName;
};
