/*
 * A modal scanning window that drives a scanner control. EseguiScansione creates and starts the
 * control, picks a source (remembered under the current user's registry key) and runs the dialog.
 * Buttons reach the actions through command by index, and each acquired image arrives through
 * postScan, which files it in m_pages as page number (from 1) to image index in the control's
 * buffer. Confirming saves the pages in the temp folder as JPEG, multi-page TIFF or PDF and
 * collects their paths in m_results, which EseguiScansione returns. The control is opened and
 * configured lazily by preparaSorgente on the first acquisition, and every action assumes VSTSCAN
 * exists.
 */
#include "workorders/formscansione.h"

#include "common/errorbox.h"
#include "common/errorlog.h"
#include "common/sysutil.h"
#include "platform/busycursor.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"
#include "platform/registry.h"
#include "platform/scanner.h"
#include "workorders/sourcepicker.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QStyle>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The separator written to the scan log around each set-up of the source.
const QString kRigaLog = QStringLiteral("-------------------------");

// These values are the keys of ImgButtons and LblButtons and the cases of command's switch.
enum Comando {
    kConferma = 0,
    kAcquisisci = 1,
    kAvanti = 2,
    kIndietro = 3,
    kSostituisci = 4,
    kElimina = 5,
    kAnnulla = 6,
    kZoom = 7,
    kZoomMeno = 9,
    kZoomPiu = 10,
    kRuota = 11,
    kScanners = 12,
};

QString nomeIndice(const char* array, int index) {
    // "ImgButtons" with index 3 gives "ImgButtons(3)", the button's object name.
    return QString::fromLatin1(array) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

QString leggiDefaultSource() {
    const QString v = valoreRegistro(RegRoot::CurrentUser, FormScansione::defaultSourceKey(),
                                     FormScansione::kDefaultSource);
    // An empty stored value reads as "-1", which scegliSorgente takes as no remembered source.
    return v.isEmpty() ? QStringLiteral("-1") : v;
}

void scriviDefaultSource(int index) {
    // The key is the program's own: made the first time it is needed.
    registryService().createKey(RegRoot::CurrentUser, FormScansione::defaultSourceKey());
    scriviValoreRegistro(RegRoot::CurrentUser, FormScansione::defaultSourceKey(),
                         FormScansione::kDefaultSource, QStringLiteral("S"), QString::number(index));
}

} // namespace

// Sizes are in twips: an image area and a column of buttons on the right, a strip below, and one
// image and caption per command.
FormScansione::FormScansione(QWidget* parent)
    : ClosableDialog(QStringLiteral("FormScansione"), QStringLiteral("SCANNER"), {12000, 9000}, parent,
                     false) {
    PicImage = new QFrame(this);
    PicImage->setObjectName(QStringLiteral("PicImage"));
    PicImage->setGeometry(twipsRect(0, 0, 9600, 8100));
    PicImage->setFrameShape(QFrame::StyledPanel);
    ImgPreview = new QLabel(PicImage);
    ImgPreview->setObjectName(QStringLiteral("ImgPreview"));
    ImgPreview->setFrameShape(QFrame::Box);
    ImgPreview->setScaledContents(true);

    PctButtons = makeButtonColumn(twipsRect(9600, 0, 2400, 8100), QStringLiteral("PctButtons"));
    Picture1 = makePane(QStringLiteral("Picture1"), this, twipsRect(0, 8100, 12000, 900));

    struct Pulsante {
        int index;
        const char* caption;
        QStyle::StandardPixmap icon;
        QWidget* area;
        int x, y;   // image, twips
        int lx, ly; // caption, twips
    };
    // An x below 0 means no image (only the Zoom caption), and a null caption means an image
    // without a label.
    const Pulsante pulsanti[] = {
        {kConferma, "Conferma", QStyle::SP_DialogApplyButton, PctButtons, 1005, 240, 780, 660},
        {kAcquisisci, "Scansione documento", QStyle::SP_DialogOpenButton, PctButtons, 1005, 1080, 240, 1500},
        {kSostituisci, "Sostituisci pagina", QStyle::SP_BrowserReload, PctButtons, 1005, 1920, 360, 2340},
        {kElimina, "Elimina pagina", QStyle::SP_TrashIcon, PctButtons, 1005, 2760, 480, 3180},
        {kRuota, "Ruota", QStyle::SP_MediaSeekBackward, PctButtons, 1005, 3600, 960, 4020},
        {kAnnulla, "Annulla", QStyle::SP_DialogCancelButton, PctButtons, 1005, 4440, 840, 4860},
        {kScanners, "Scanners disponibili", QStyle::SP_ComputerIcon, PctButtons, 1005, 7080, 180, 7500},
        {kIndietro, "Indietro", QStyle::SP_ArrowBack, Picture1, 240, 240, 720, 360},
        {kAvanti, "Avanti", QStyle::SP_ArrowForward, Picture1, 1920, 240, 2400, 360},
        {kZoomMeno, nullptr, QStyle::SP_ArrowDown, Picture1, 4560, 240, 0, 0},
        {kZoom, "Zoom", QStyle::SP_CustomBase, Picture1, -1, -1, 5100, 360},
        {kZoomPiu, nullptr, QStyle::SP_ArrowUp, Picture1, 5880, 240, 0, 0},
    };
    for (const Pulsante& p : pulsanti) {
        if (p.x >= 0) {
            CommandImage* image =
                makeCommandImage(nomeIndice("ImgButtons", p.index), p.area, p.x, p.y, commandIcon(p.icon));
            ImgButtons.insert(p.index, image);
            // The index is captured by value, so each image sends its own command.
            connect(image, &CommandImage::clicked, this, [this, i = p.index] { command(i); });
        }
        if (p.caption) {
            CommandLabel* label = makeCommandLabel(nomeIndice("LblButtons", p.index),
                                                   QString::fromUtf8(p.caption), p.area, p.lx, p.ly);
            LblButtons.insert(p.index, label);
            // The caption "Zoom" only names the two images beside it.
            if (p.index != kZoom)
                connect(label, &CommandImage::clicked, this, [this, i = p.index] { command(i); });
        }
    }
    // Sizes the preview and the zoom step once the panes exist.
    adattaAnteprima();
}

FormScansione::~FormScansione() = default;

QString FormScansione::defaultSourceKey() {
    return QStringLiteral("Software\\Velmaro\\Scanner");
}

// Returns the saved files (empty when cancelled or nothing was saved) after the dialog closes. It
// returns nothing, with a code in resultScansione, when the settings are missing or the device
// cannot start or has no source. parScanSetting is only borrowed for the run.
std::optional<QStringList> FormScansione::EseguiScansione(const ScanSettings* parScanSetting,
                                                          QString& resultScansione) {
    resultScansione.clear();
    // Each run starts a fresh log in the temp folder.
    m_logFile = hostInfo().tempPath() + QStringLiteral("/Scanlog.log");
    QFile::remove(m_logFile);
    m_sourceName = QStringLiteral("SCANNER");
    try {
        // A control that cannot be created is logged and treated as absent, so it ends as
        // SCAN_DEVICE_NOT_STARTED.
        VSTSCAN = scannerService().createControl();
    } catch (...) {
        logErrore();
        VSTSCAN.reset();
    }
    m_zoomX = 0;
    m_zoomY = 0;
    m_pages.clear();
    m_results.clear();
    m_currentPage = 0;
    // The settings are checked after the control is made, so the control is released on this path
    // too.
    if (!parScanSetting) {
        resultScansione = QStringLiteral("SCAN_SETTING_FAILED");
        VSTSCAN.reset();
        return std::nullopt;
    }
    m_settings = parScanSetting;
    if (!VSTSCAN || !VSTSCAN->start()) {
        resultScansione = QStringLiteral("SCAN_DEVICE_NOT_STARTED");
        VSTSCAN.reset();
        return std::nullopt;
    }
    // The handler is set only once the control has started, so postScan runs only during this
    // dialog.
    VSTSCAN->setPostScanHandler([this](int flag) { postScan(flag); });
    const int sorgenti = VSTSCAN->sourceCount();
    // Several sources go through scegliSorgente (remembered or asked), a single one is taken
    // directly, and none ends the run.
    if (sorgenti > 1) {
        scegliSorgente(true);
    } else if (sorgenti == 1) {
        VSTSCAN->setCurrentSource(0);
    } else {
        resultScansione = QStringLiteral("SCAN_NOT_AVAILABLE");
        VSTSCAN->stop();
        VSTSCAN.reset();
        return std::nullopt;
    }
    // Up to 99 images are allowed while the dialog is open; after it the limit goes back to 1.
    VSTSCAN->setImageLimit(99);
    aggiornaSorgente();

    // Blocks until conferma, annulla or the close box ends the dialog.
    exec();

    VSTSCAN->setImageLimit(1);
    VSTSCAN->stop();
    VSTSCAN->closeSource();
    VSTSCAN.reset();
    // The settings pointer belongs to the caller and must not outlive this call.
    m_settings = nullptr;
    return m_results;
}

void FormScansione::resizeEvent(QResizeEvent* event) {
    ClosableDialog::resizeEvent(event);
    adattaAnteprima();
}

void FormScansione::adattaAnteprima() {
    const QSize area = PicImage->contentsRect().size();
    ImgPreview->setGeometry(PicImage->contentsRect().x(), PicImage->contentsRect().y(), area.width(),
                            area.height());
    // The zoom step is a fifth of the preview area: 500x400 gives steps of 100 and 80.
    m_zoomX = qRound(area.width() / 5.0);
    m_zoomY = qRound(area.height() / 5.0);
}

void FormScansione::command(int index) {
    // No command lets an error out of the window's event: it is shown.
    eseguiProtetto([&] {
        switch (index) {
        case kConferma:
            conferma();
            break;
        case kAcquisisci:
            acquisisci();
            break;
        case kAvanti:
            avanti();
            break;
        case kIndietro:
            indietro();
            break;
        case kSostituisci:
            sostituisci();
            break;
        case kElimina:
            elimina();
            break;
        case kAnnulla:
            annulla();
            break;
        case kZoomMeno:
            zoom(-1);
            break;
        case kZoomPiu:
            zoom(1);
            break;
        case kRuota:
            ruota();
            break;
        case kScanners:
            scannersDisponibili();
            break;
        default:
            break;
        }
    });
}

// --- Sources ---

void FormScansione::aggiornaSorgente() {
    // Refreshes the title and shows the source button only when there are at least two sources to
    // switch between.
    m_sourceName = VSTSCAN->sourceName(VSTSCAN->currentSource());
    setWindowTitle(m_sourceName);
    const bool diverse = VSTSCAN->sourceCount() >= 2;
    ImgButtons.value(kScanners)->setVisible(diverse);
    LblButtons.value(kScanners)->setVisible(diverse);
    m_currentPage = 0;
}

void FormScansione::scegliSorgente(bool allAvvio) {
    const int sorgenti = VSTSCAN->sourceCount();
    const QString memorizzata = leggiDefaultSource();
    // At start a remembered index is used if it is still in range; otherwise, and always from the
    // button, the picker asks.
    if (allAvvio && memorizzata != QLatin1String("-1")) {
        const int indice = memorizzata.toInt();
        // A stored source that is no longer there is chosen again.
        if (indice >= 0 && indice < sorgenti) {
            VSTSCAN->setCurrentSource(indice);
            return;
        }
    }
    QStringList nomi;
    for (int i = 0; i < sorgenti; ++i)
        nomi << VSTSCAN->sourceName(i);
    SourcePicker picker(this);
    const int scelta = picker.choose(nomi, VSTSCAN->currentSource());
    // A cancelled picker (negative choice) falls back to source 0, and that choice is remembered
    // too.
    VSTSCAN->setCurrentSource(scelta >= 0 ? scelta : 0);
    scriviDefaultSource(VSTSCAN->currentSource());
}

void FormScansione::scannersDisponibili() {
    // With a single source the button does nothing, and the current pages are kept.
    if (VSTSCAN->sourceCount() < 2)
        return;
    scegliSorgente(false);
    // Switching source drops every page and saved file, since their image indexes belong to the
    // old source.
    m_results.clear();
    m_pages.clear();
    VSTSCAN->setImageLimit(99);
    ImgPreview->clear();
    aggiornaSorgente();
}

// --- Preparing the source ---

void FormScansione::passo(const QString& testo) {
    // Logs the step together with the control's current error, whatever step set it.
    passo(testo, VSTSCAN->errorCode(), VSTSCAN->errorText());
}

void FormScansione::passo(const QString& testo, int codice, const QString& errore) {
    accodaRigaFile(QStringLiteral("OPERAZIONE ") + testo, m_logFile);
    // An error line is added only for a non-zero code; the steps passed 0 never log one.
    if (codice != 0)
        accodaRigaFile(QString::number(codice) + QStringLiteral(" - ") + errore, m_logFile);
}

bool FormScansione::preparaSorgente() {
    // An open source is reused as it is, so the settings are applied only once per opening; a
    // failed open returns false without a message.
    if (VSTSCAN->isSourceOpen())
        return true;
    if (!VSTSCAN->openSource())
        return false;
    const ScanSettings& s = *m_settings;
    passo(kRigaLog);
    passo(QStringLiteral("IMPOSTO PARAMETRI SCANNER"));
    // Images always come whole into the control's buffer.
    passo(QStringLiteral("IMPOSTO TRANSFERMODE NATIVO"), 0, QString());
    if (VSTSCAN->isCapabilitySupported(ScanCapability::Indicators)) {
        VSTSCAN->setCapability(ScanCapability::Indicators, s.ViewProgress ? 1.0 : 0.0);
        passo(QStringLiteral("VISUALIZZA PROGRESS WINDOW ") +
              (s.ViewProgress ? QStringLiteral("True") : QStringLiteral("False")));
    }
    if (s.PixelType == QLatin1String("BW")) {
        VSTSCAN->setPixelType(kPixelBlackWhite);
        passo(QStringLiteral("IMPOSTO SCANSIONE BW"));
        if (s.BWThreshold > 0) {
            if (VSTSCAN->isCapabilitySupported(ScanCapability::Threshold))
                VSTSCAN->setCapability(ScanCapability::Threshold, s.BWThreshold);
            passo(QStringLiteral("IMPOSTO SOGLIA BW ") + QString::number(s.BWThreshold));
        }
    } else {
        const bool grigi = s.PixelType == QLatin1String("GRAY");
        VSTSCAN->setPixelType(grigi ? kPixelGray : kPixelColour);
        passo(grigi ? QStringLiteral("IMPOSTO SCANSIONE LIVELLO GRIGI")
                    : QStringLiteral("IMPOSTO SCANSIONE A COLORI"));
        if (s.BitColoreGreyLevel > 0) {
            if (VSTSCAN->isCapabilitySupported(ScanCapability::BitDepth))
                VSTSCAN->setCapability(ScanCapability::BitDepth, s.BitColoreGreyLevel);
            passo((grigi ? QStringLiteral("IMPOSTO BIT LIVELLO GRIGI ")
                         : QStringLiteral("IMPOSTO BIT COLORI ")) +
                  QString::number(s.BitColoreGreyLevel));
        }
    }
    if (s.JpegQualityTiffCompression > 0) {
        if (s.ResultFormat == QLatin1String("JPEG")) {
            VSTSCAN->setJpegQuality(s.JpegQualityTiffCompression);
            passo(QStringLiteral("IMPOSTO QUALITA JPEG ") + QString::number(s.JpegQualityTiffCompression));
        } else if (s.ResultFormat == QLatin1String("TIFF")) {
            VSTSCAN->setTiffCompression(s.JpegQualityTiffCompression);
            passo(QStringLiteral("IMPOSTO COMPRESSIONE TIFF ") +
                  QString::number(s.JpegQualityTiffCompression));
        }
    }
    // Values of 0 or below are skipped; otherwise the device's range decides: brightness 50 within
    // -100..100 is set, while 150 is only logged with code -1.
    auto nelCampo = [this](qint16 valore, const QString& testo, auto leggiCampo, auto imposta) {
        if (valore <= 0)
            return;
        double minimo = 0;
        double massimo = 0;
        leggiCampo(minimo, massimo);
        if (minimo <= valore && valore <= massimo) {
            imposta(valore);
            passo(testo + QString::number(valore));
        } else {
            passo(testo + QString::number(valore), -1, QStringLiteral("VALORE FUORI RANGE"));
        }
    };
    nelCampo(
        s.Luminosita, QStringLiteral("IMPOSTO LUMINOSITA "),
        [this](double& a, double& b) { VSTSCAN->brightnessRange(a, b); },
        [this](double v) { VSTSCAN->setBrightness(v); });
    nelCampo(
        s.Contrasto, QStringLiteral("IMPOSTO CONTRASTO "),
        [this](double& a, double& b) { VSTSCAN->contrastRange(a, b); },
        [this](double v) { VSTSCAN->setContrast(v); });
    // The area below is given in centimetres.
    passo(QStringLiteral("IMPOSTO UNITA DI MISURA CM"), 0, QString());
    // An A4 area in centimetres, from the top-left corner.
    VSTSCAN->setScanArea(0, 0, 21.0, 29.7);
    passo(QStringLiteral("IMPOSTO AREA SCANSIONE 21.0x29.7"));
    VSTSCAN->setPageSizeA4();
    passo(QStringLiteral("IMPOSTO PAGINA A4"));
    VSTSCAN->setResolution(s.Risoluzione);
    passo(QStringLiteral("IMPOSTO RISOLUZIONE ") + QString::number(s.Risoluzione));
    // Only the error the control reports after the last step decides success; earlier errors are
    // in the log.
    const int codice = VSTSCAN->errorCode();
    const QString errore = VSTSCAN->errorText();
    passo(kRigaLog, 0, QString());
    if (codice == 0)
        return true;
    showMessage(QStringList{QStringLiteral("ERRORE INIZIALIZZAZIONE SCANNER"),
                            QStringLiteral("CODICE ") + QString::number(codice), errore,
                            QStringLiteral("VERIFICARE CHE IL DISPOSITIVO DI SCANSIONE"),
                            QStringLiteral("SIA CONNESSO ED ACCESO.")}
                    .join(kCrLf),
                QStringLiteral("ERRORE"), MsgIcon::None, MsgButtons::Ok);
    return false;
}

// --- Acquiring ---

void FormScansione::acquisisci() {
    if (!preparaSorgente())
        return;
    // When AutoEnable is set and all three readiness indicators read 1, the scan replaces every
    // page; otherwise it adds after the last page.
    const bool nuova = VSTSCAN->isSourceOpen() && m_settings->AutoEnable &&
                       VSTSCAN->readinessIndicator(1) == 1 && VSTSCAN->readinessIndicator(2) == 1 &&
                       VSTSCAN->readinessIndicator(3) == 1;
    if (nuova) {
        m_results.clear();
        m_pages.clear();
        VSTSCAN->setImageLimit(99);
        avviaAcquisizione(1);
    } else {
        avviaAcquisizione(static_cast<int>(m_pages.size()) + 1);
    }
}

void FormScansione::sostituisci() {
    if (!preparaSorgente())
        return;
    // Replaces the shown page, and only when it is a real page.
    if (m_currentPage >= 1 && m_currentPage <= m_pages.size())
        avviaAcquisizione(m_currentPage);
}

void FormScansione::avviaAcquisizione(int pagina) {
    VSTSCAN->setPageSizeA4();
    // The page number is set before acquiring, so postScan files the image under it.
    m_currentPage = pagina;
    VSTSCAN->acquire();
    QCoreApplication::processEvents();
}

void FormScansione::postScan(int flag) {
    // Called by the device inside a command: a failure here is shown, and
    // the acquisition goes on.
    eseguiProtetto([&] {
        if (flag == 0) {
            const int p = m_currentPage;
            // The newest image is at the buffer's end; insert overwrites the page's old index,
            // which is what replacing a page needs.
            m_pages.insert(p, VSTSCAN->imageCount() - 1);
            mostraPagina(p);
            // A further image of the same acquisition becomes the next page.
            if (VSTSCAN->isSourceOpen())
                m_currentPage = p + 1;
            return;
        }
        const int codice = VSTSCAN->errorCode();
        const QString errore = VSTSCAN->errorText();
        // After a failed or ended pass, page 1 is shown if any exist; otherwise the window goes
        // back to its empty state.
        if (!m_pages.isEmpty()) {
            mostraPagina(1);
        } else {
            VSTSCAN->setImageLimit(99);
            setWindowTitle(m_sourceName);
            ImgPreview->clear();
            m_currentPage = 0;
            m_pages.clear();
        }
        if (codice != 0)
            showMessage(QStringLiteral("ERRORE ACQUISIZIONE IMMAGINE.") + QStringLiteral("CODICE ") +
                            QString::number(codice) + kCrLf + errore,
                        QStringLiteral("ERRORE"), MsgIcon::None, MsgButtons::Ok);
    });
}

// --- Pages ---

void FormScansione::mostraPagina(int pagina) {
    // The bounds are checked against the buffer's image count, so a page number with no entry in
    // m_pages shows a blank preview under its title.
    if (pagina < 1 || pagina > VSTSCAN->imageCount())
        return;
    ImgPreview->clear();
    const int indice = m_pages.value(pagina, -1);
    if (indice >= 0)
        ImgPreview->setPixmap(QPixmap::fromImage(VSTSCAN->image(indice)));
    m_currentPage = pagina;
    setWindowTitle(m_sourceName + QStringLiteral(" - Pag. ") + QString::number(pagina));
}

void FormScansione::avanti() {
    const int b = m_currentPage + 1;
    // Wraps around: on page 3 of 3 it shows page 1.
    mostraPagina(b <= m_pages.size() ? b : 1);
}

void FormScansione::indietro() {
    // Page 1 goes to the last page; with no pages this asks for page 0, which mostraPagina
    // ignores.
    mostraPagina(m_currentPage >= 2 ? m_currentPage - 1 : static_cast<int>(m_pages.size()));
}

void FormScansione::elimina() {
    const int c = m_currentPage;
    if (c < 1 || c > m_pages.size())
        return;
    // Renumbers the pages after the deleted one: deleting 2 of 4 leaves 1, 2 (old 3) and 3 (old
    // 4). The image itself stays in the buffer.
    QMap<int, int> rimaste;
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        if (it.key() < c)
            rimaste.insert(it.key(), it.value());
        else if (it.key() > c)
            rimaste.insert(it.key() - 1, it.value());
    }
    m_pages = rimaste;
    if (!m_pages.isEmpty()) {
        mostraPagina(1);
    } else {
        m_currentPage = 0;
        ImgPreview->clear();
        setWindowTitle(m_sourceName);
    }
}

void FormScansione::ruota() {
    if (m_currentPage < 1 || !m_pages.contains(m_currentPage))
        return;
    // Turns the stored image itself 180 degrees, then redraws it.
    VSTSCAN->rotateImage(m_pages.value(m_currentPage), 180);
    mostraPagina(m_currentPage);
}

void FormScansione::zoom(int direction) {
    const int width = ImgPreview->width() + direction * m_zoomX;
    const int height = ImgPreview->height() + direction * m_zoomY;
    // Shrinking stops before a negative size; growing has no upper bound.
    if (width < 0 || height < 0)
        return;
    ImgPreview->resize(width, height);
}

// --- Closing ---

void FormScansione::annulla() {
    // The pages are dropped before closing, so nothing is saved.
    m_pages.clear();
    closeWith(Rejected);
}

void FormScansione::conferma() {
    // Whatever happens while saving, the dialog closes with the files saved
    // so far; a failure is shown first.
    eseguiProtetto([&] {
        BusyCursor busy;
        // All formats write into the temp folder, overwriting earlier scans of the same names.
        const QString cartella = hostInfo().tempPath() + QLatin1Char('/');
        if (!m_pages.isEmpty()) {
            const QString& formato = m_settings->ResultFormat;
            if (formato == QLatin1String("JPEG")) {
                // Pages become pag_1.jpg, pag_2.jpg and so on; the pages saved before a failure
                // stay in the results.
                for (int i = 1; i <= m_pages.size(); ++i) {
                    const QString file =
                        cartella + QStringLiteral("pag_") + QString::number(i) + QStringLiteral(".jpg");
                    // A page that cannot be saved ends the saving.
                    if (!VSTSCAN->saveImage(m_pages.value(i), file))
                        break;
                    m_results << file;
                }
            } else if (formato == QLatin1String("TIFF")) {
                const QString file = cartella + QStringLiteral("scandoc.tif");
                // All pages go into one multi-page file, listed only if every page was saved.
                VSTSCAN->setMultiPageTiff(true);
                bool salvate = true;
                for (int i = 1; i <= m_pages.size() && salvate; ++i)
                    salvate = VSTSCAN->saveImage(m_pages.value(i), file);
                if (salvate)
                    m_results << file;
            } else if (formato == QLatin1String("PDF")) {
                salvaPdf();
            }
        }
    });
    // Reached after any failure too, so the caller gets the files saved so far.
    closeWith(Accepted);
}

void FormScansione::salvaPdf() {
    if (m_pages.isEmpty())
        return;
    const QString file = hostInfo().tempPath() + QStringLiteral("/scandoc.pdf");
    // An older PDF is removed, so an existing file afterwards is this run's.
    QFile::remove(file);
    bool scritto = false;
    {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Velmaro"));
        QPainter painter;
        if (painter.begin(&writer)) {
            // Each page is one image over the whole A4 sheet.
            const QRect foglio(QPoint(0, 0), writer.pageLayout().fullRectPixels(writer.resolution()).size());
            bool prima = true;
            // The map is ordered by page number, so the PDF pages follow the window's numbering.
            for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
                if (!prima)
                    writer.newPage();
                prima = false;
                painter.drawImage(foglio, VSTSCAN->image(it.value()));
            }
            // The file counts as written only when the painter finishes without error and the file
            // exists.
            scritto = painter.end();
        }
    }
    if (scritto && QFile::exists(file))
        m_results << file;
}
