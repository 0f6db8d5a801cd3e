// The scanning dialog on a scripted scanning device, driven offscreen.
#include "orders/ordersfixture.h"
#include "platform/registry.h"
#include "support/fakescanner.h"
#include "support/modal.h"
#include "support/testfiles.h"
#include "workorders/formscansione.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Clicks the command image whose name is built from the index, e.g. 1 gives "ImgButtons(1)".
// ASSERT_NE ends only this helper when the control is missing.
void command(QWidget* w, int index) {
    auto* image = child<CommandImage>(w, QStringLiteral("ImgButtons(%1)").arg(index).toLatin1().constData());
    ASSERT_NE(image, nullptr) << index;
    image->click();
}

// Clicks the caption LblButtons(index), itself a CommandImage, so a command can be reached through
// its caption rather than its image.
void caption(QWidget* w, int index) {
    auto* label = child<CommandImage>(w, QStringLiteral("LblButtons(%1)").arg(index).toLatin1().constData());
    ASSERT_NE(label, nullptr) << index;
    label->click();
}

// Indexes of the command images as driven here; 7 and 8 are used by no test.
enum {
    Conferma = 0,
    Acquisisci = 1,
    Avanti = 2,
    Indietro = 3,
    Sostituisci = 4,
    Elimina = 5,
    Annulla = 6,
    ZoomMeno = 9,
    ZoomPiu = 10,
    Ruota = 11,
    Scanners = 12
};

// The scripted device with one operation that fails as a device's library
// may (an exception, not an error code): the operation named in guasto
// throws each time it is called. Installed over the scripted device for its
// lifetime.
class ScannerGuasto final : public ScannerService {
  public:
    // Installs itself as the scanner service on construction and puts the scripted device back on
    // destruction. It must therefore not outlive the FakeScanner it wraps; the loop below scopes
    // one per case.
    ScannerGuasto(FakeScanner& fake, QString guasto) : m_fake(fake), m_guasto(std::move(guasto)) {
        setScannerService(this);
    }
    ~ScannerGuasto() override { setScannerService(&m_fake); }

    // Device and control requests both go through the wrapper, so the dialog gets the failing
    // control whichever it asks for.
    std::unique_ptr<ScannerDevice> createDevice() override { return createControl(); }
    std::unique_ptr<ScanningControl> createControl() override {
        return std::make_unique<Control>(m_fake.createControl(), m_guasto);
    }

  private:
    // Forwards every call to the scripted control, except that acquire, image, rotateImage and
    // saveImage first ask guasto whether to throw.
    class Control final : public ScanningControl {
      public:
        Control(std::unique_ptr<ScanningControl> c, QString guasto) : m_c(std::move(c)), m_guasto(guasto) {}
        bool start() override { return m_c->start(); }
        int sourceCount() override { return m_c->sourceCount(); }
        void stop() override { m_c->stop(); }
        int currentSource() const override { return m_c->currentSource(); }
        void setCurrentSource(int i) override { m_c->setCurrentSource(i); }
        QString sourceName(int i) const override { return m_c->sourceName(i); }
        bool isSourceOpen() const override { return m_c->isSourceOpen(); }
        bool openSource() override { return m_c->openSource(); }
        void closeSource() override { m_c->closeSource(); }
        int errorCode() const override { return m_c->errorCode(); }
        QString errorText() const override { return m_c->errorText(); }
        bool isCapabilitySupported(ScanCapability c) override { return m_c->isCapabilitySupported(c); }
        void setCapability(ScanCapability c, double v) override { m_c->setCapability(c, v); }
        void setPixelType(int t) override { m_c->setPixelType(t); }
        void setJpegQuality(int q) override { m_c->setJpegQuality(q); }
        void setTiffCompression(int c) override { m_c->setTiffCompression(c); }
        void brightnessRange(double& a, double& b) override { m_c->brightnessRange(a, b); }
        void setBrightness(double v) override { m_c->setBrightness(v); }
        void contrastRange(double& a, double& b) override { m_c->contrastRange(a, b); }
        void setContrast(double v) override { m_c->setContrast(v); }
        void setScanArea(double l, double t, double r, double b) override { m_c->setScanArea(l, t, r, b); }
        void setPageSizeA4() override { m_c->setPageSizeA4(); }
        void setResolution(int dpi) override { m_c->setResolution(dpi); }
        int readinessIndicator(int w) override { return m_c->readinessIndicator(w); }
        void setImageLimit(int n) override { m_c->setImageLimit(n); }
        void setPostScanHandler(std::function<void(int)> h) override {
            m_c->setPostScanHandler(std::move(h));
        }
        void acquire() override {
            guasto("acquire");
            m_c->acquire();
        }
        int imageCount() const override { return m_c->imageCount(); }
        QImage image(int i) const override {
            guasto("image");
            return m_c->image(i);
        }
        void rotateImage(int i, int gradi) override {
            guasto("rotate");
            m_c->rotateImage(i, gradi);
        }
        void setMultiPageTiff(bool on) override { m_c->setMultiPageTiff(on); }
        bool saveImage(int i, const QString& path) override {
            guasto("save");
            return m_c->saveImage(i, path);
        }

      private:
        // Throws when the operation's name is the configured one. For example, "rotate" gives
        // "scanner guasto: rotate", the text the dialog later shows after "-1 - ".
        void guasto(const char* operazione) const {
            if (m_guasto == QLatin1String(operazione))
                throw std::runtime_error(std::string("scanner guasto: ") + operazione);
        }
        std::unique_ptr<ScanningControl> m_c;
        QString m_guasto;
    };

    FakeScanner& m_fake;
    QString m_guasto;
};

class ScanningDialog : public OrdersTest {
  protected:
    // Every test starts from JPEG output with AutoEnable off, and changes the settings before
    // calling run.
    void SetUp() override {
        OrdersTest::SetUp();
        settings = std::make_unique<ScanSettings>();
        settings->ResultFormat = QStringLiteral("JPEG");
        settings->AutoEnable = false;
    }

    // Runs the dialog with the action on it; the result code goes to code.
    std::optional<QStringList> run(std::function<void(QWidget*)> action) {
        FormScansione dialog;
        if (action)
            whenModal(std::move(action));
        return dialog.EseguiScansione(settings.get(), code);
    }
    // The step log the dialog writes to tmp/Scanlog.log, one entry per line.
    QStringList log() const { return readLogLines(path("tmp/Scanlog.log")); }
    // The source index remembered under the current user's registry key; a missing value reads as
    // kDefaultSource.
    QString storedSource() const {
        return valoreRegistro(RegRoot::CurrentUser, FormScansione::defaultSourceKey(),
                              FormScansione::kDefaultSource);
    }
    // Page files are numbered from 1: pageFile(1) is tmp/pag_1.jpg.
    QString pageFile(int i) const { return path("tmp/pag_%1.jpg").arg(i); }

    FakeScanner scanner;
    std::unique_ptr<ScanSettings> settings;
    QString code = QStringLiteral("unset");
};

TEST_F(ScanningDialog, TheThreeFailuresShowNoDialog) {
    FormScansione dialog;
    // Null settings fail before the device is touched.
    EXPECT_FALSE(dialog.EseguiScansione(nullptr, code));
    EXPECT_EQ(code, QStringLiteral("SCAN_SETTING_FAILED"));
    // A device that does not start, then one with no sources, each give no file list and a code of
    // their own; no source is ever opened.
    scanner.startResult = false;
    EXPECT_FALSE(run({}));
    EXPECT_EQ(code, QStringLiteral("SCAN_DEVICE_NOT_STARTED"));
    scanner.startResult = true;
    scanner.sources.clear();
    EXPECT_FALSE(run({}));
    EXPECT_EQ(code, QStringLiteral("SCAN_NOT_AVAILABLE"));
    EXPECT_FALSE(scanner.calls.contains(QStringLiteral("open")));
}

TEST_F(ScanningDialog, OneSourceIsUsedWithoutAskingAndCancelGivesNothing) {
    // With only one source the dialog opens on it without a picker and hides both the Scanners
    // image and its caption.
    const auto files = run([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner"));
        EXPECT_FALSE(child<CommandImage>(w, "ImgButtons(12)")->isVisible());
        EXPECT_FALSE(child<CommandImage>(w, "LblButtons(12)")->isVisible());
        command(w, Acquisisci);
        command(w, Acquisisci);
        command(w, Acquisisci);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner - Pag. 1"));
        caption(w, Annulla);
    });
    // Annulla gives an empty list rather than no list, clears code, and stores no source choice.
    ASSERT_TRUE(files);
    EXPECT_TRUE(files->isEmpty());
    EXPECT_EQ(code, QString());
    EXPECT_EQ(storedSource(), QString());
    EXPECT_TRUE(scanner.calls.contains(QStringLiteral("source 0")));
    // The end of the call: image limit 1, the device stopped, the source closed.
    EXPECT_EQ(scanner.calls.mid(scanner.calls.size() - 3),
              (QStringList{QStringLiteral("limit 1"), QStringLiteral("stop"), QStringLiteral("close")}));
}

TEST_F(ScanningDialog, TwoSourcesAskOnceAndRememberTheChoice) {
    scanner.sources << QStringLiteral("Second scanner");
    bool pickerSeen = false;
    // With two sources the picker opens first. The scanning dialog's action is queued before
    // cmdSeleziona is clicked, so it is waiting when the dialog opens after the choice.
    const auto files = run([&](QWidget* picker) {
        pickerSeen = picker->objectName() == QLatin1String("SourcePicker");
        child<QListWidget>(picker, "lstSorgenti")->setCurrentRow(1);
        whenModal([](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Second scanner"));
            EXPECT_TRUE(child<CommandImage>(w, "ImgButtons(12)")->isVisible());
            command(w, Conferma);
        });
        child<QPushButton>(picker, "cmdSeleziona")->click();
    });
    EXPECT_TRUE(pickerSeen);
    ASSERT_TRUE(files);
    // The chosen row, 1, is stored as the source.
    EXPECT_EQ(storedSource(), QStringLiteral("1"));
    // The next call takes the stored source without asking.
    run([](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("FormScansione"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Second scanner"));
        // "Scanners disponibili" asks again and starts without pages.
        command(w, Acquisisci);
        whenModal([](QWidget* picker) {
            child<QListWidget>(picker, "lstSorgenti")->setCurrentRow(0);
            child<QPushButton>(picker, "cmdSeleziona")->click();
        });
        command(w, Scanners);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner"));
        command(w, Conferma);
    });
    // The new choice replaces the stored one.
    EXPECT_EQ(storedSource(), QStringLiteral("0"));
    EXPECT_TRUE(QDir(path("tmp")).entryList({"*.jpg"}, QDir::Files).isEmpty());
}

TEST_F(ScanningDialog, ConfirmWithoutPagesSavesNothing) {
    // Confirming with no pages returns an empty list and writes nothing in tmp, not even the step
    // log.
    const auto files = run([](QWidget* w) { command(w, Conferma); });
    ASSERT_TRUE(files);
    EXPECT_TRUE(files->isEmpty());
    EXPECT_TRUE(QDir(path("tmp")).entryList(QDir::Files).isEmpty());
}

TEST_F(ScanningDialog, JpegPagesAreSavedInPageOrder) {
    // One acquisition delivering three images saves pag_1 to pag_3 in that order, holding the
    // scripted device's images 0 to 2.
    scanner.imagesPerAcquisition << 3;
    const auto files = run([](QWidget* w) {
        command(w, Acquisisci);
        command(w, Conferma);
    });
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, (QStringList{pageFile(1), pageFile(2), pageFile(3)}));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(readAll(pageFile(i)), "image " + QByteArray::number(i - 1) + "\n");
}

TEST_F(ScanningDialog, DeletingAPageMovesTheLaterOnesDown) {
    scanner.imagesPerAcquisition << 3;
    const auto files = run([](QWidget* w) {
        command(w, Acquisisci);
        // Deleting page 2 of 3 shows page 1. The two pages left are renumbered, so pag_2 holds the
        // former third image.
        command(w, Avanti);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner - Pag. 2"));
        command(w, Elimina);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner - Pag. 1"));
        command(w, Conferma);
    });
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, (QStringList{pageFile(1), pageFile(2)}));
    EXPECT_EQ(readAll(pageFile(2)), QByteArray("image 2\n"));
}

TEST_F(ScanningDialog, DeletingTheLastPageEmptiesThePreview) {
    run([](QWidget* w) {
        command(w, Acquisisci);
        // The acquired page appears in the preview. Deleting the only page clears both the page
        // part of the title and the preview.
        EXPECT_FALSE(child<QLabel>(w, "ImgPreview")->pixmap().isNull());
        command(w, Elimina);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner"));
        EXPECT_TRUE(child<QLabel>(w, "ImgPreview")->pixmap().isNull());
        command(w, Conferma);
    });
    EXPECT_TRUE(QDir(path("tmp")).entryList({"*.jpg"}, QDir::Files).isEmpty());
}

// A second acquisition continues the numbering; Next and Previous wrap.
TEST_F(ScanningDialog, PagesAppendAndBrowsingWraps) {
    // Two acquisitions of two images each give four pages. From page 1, Indietro goes to 4 and
    // Avanti from 4 back to 1; two more Avanti reach 3, and Indietro returns to 2.
    scanner.imagesPerAcquisition << 2 << 2;
    const auto files = run([](QWidget* w) {
        command(w, Acquisisci);
        command(w, Acquisisci);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner - Pag. 1"));
        command(w, Indietro);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner - Pag. 4"));
        command(w, Avanti);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner - Pag. 1"));
        command(w, Avanti);
        command(w, Avanti);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner - Pag. 3"));
        command(w, Indietro);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner - Pag. 2"));
        command(w, Conferma);
    });
    ASSERT_TRUE(files);
    EXPECT_EQ(files->size(), 4);
    // The fourth page holds the fourth image, so the second batch was appended after the first.
    EXPECT_EQ(readAll(pageFile(4)), QByteArray("image 3\n"));
}

TEST_F(ScanningDialog, ReplaceTakesThePlaceOfTheCurrentPage) {
    // Three images, then one. On page 2, Sostituisci puts the fourth image in page 2's place and
    // keeps three pages; the third page keeps image 2, and the title shows page 1 afterwards.
    scanner.imagesPerAcquisition << 3 << 1;
    const auto files = run([](QWidget* w) {
        command(w, Acquisisci);
        command(w, Avanti);
        command(w, Sostituisci);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner - Pag. 1"));
        command(w, Conferma);
    });
    ASSERT_TRUE(files);
    EXPECT_EQ(files->size(), 3);
    EXPECT_EQ(readAll(pageFile(2)), QByteArray("image 3\n"));
    EXPECT_EQ(readAll(pageFile(3)), QByteArray("image 2\n"));
}

TEST_F(ScanningDialog, RotateTurnsTheCurrentPageUpsideDown) {
    scanner.imagesPerAcquisition << 2;
    run([](QWidget* w) {
        // Ruota before any page exists reaches no device call. On page 2 it rotates image index 1
        // by 180, the only rotate call made.
        command(w, Ruota);
        command(w, Acquisisci);
        command(w, Avanti);
        command(w, Ruota);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner - Pag. 2"));
        command(w, Annulla);
    });
    EXPECT_EQ(scanner.calls.filter(QStringLiteral("rotate")), QStringList{QStringLiteral("rotate 1 180")});
}

TEST_F(ScanningDialog, ZoomStepsAreAFifthOfThePreviewArea) {
    run([](QWidget* w) {
        auto* preview = child<QLabel>(w, "ImgPreview");
        // With a preview 500 wide, ZoomPiu gives 600 and ZoomMeno 500. Ten more ZoomMeno never
        // take the width below 0, so it ends below one step of 100.
        const QSize full = preview->size();
        ASSERT_GT(full.width(), 0);
        command(w, ZoomPiu);
        EXPECT_EQ(preview->width(), full.width() + qRound(full.width() / 5.0));
        command(w, ZoomMeno);
        for (int i = 0; i < 10; ++i)
            command(w, ZoomMeno);
        EXPECT_GE(preview->width(), 0);
        EXPECT_LT(preview->width(), qRound(full.width() / 5.0));
        command(w, Annulla);
    });
}

// The close box leaves like Annulla.
TEST_F(ScanningDialog, TheCloseBoxKeepsNothing) {
    const auto files = run([](QWidget* w) {
        command(w, Acquisisci);
        // Closing the window after an acquisition returns an empty list and leaves no page file
        // behind.
        w->close();
    });
    ASSERT_TRUE(files);
    EXPECT_TRUE(files->isEmpty());
    EXPECT_TRUE(QDir(path("tmp")).entryList({"*.jpg"}, QDir::Files).isEmpty());
}

TEST_F(ScanningDialog, TheStepLogRecordsThePreparationOnce) {
    // Brightness 300 against a device maximum of 255 is logged as "-1 - VALORE FUORI RANGE" and
    // never sent. Contrast 10, under a maximum of 100, is sent.
    settings->Luminosita = 300;
    settings->Contrasto = 10;
    scanner.supportsIndicators = false;
    scanner.brightnessMax = 255;
    scanner.contrastMax = 100;
    // This earlier line does not survive, since the log is rewritten rather than appended to.
    writeBytes(path("tmp/Scanlog.log"), "from an earlier scan\r\n");
    run([](QWidget* w) {
        // Two acquisitions log the preparation once and open the source once.
        command(w, Acquisisci);
        command(w, Acquisisci);
        command(w, Annulla);
    });
    EXPECT_EQ(log(), (QStringList{
                         "OPERAZIONE -------------------------",
                         "OPERAZIONE IMPOSTO PARAMETRI SCANNER",
                         "OPERAZIONE IMPOSTO TRANSFERMODE NATIVO",
                         "OPERAZIONE IMPOSTO SCANSIONE BW",
                         "OPERAZIONE IMPOSTO SOGLIA BW 150",
                         "OPERAZIONE IMPOSTO QUALITA JPEG 100",
                         "OPERAZIONE IMPOSTO LUMINOSITA 300",
                         "-1 - VALORE FUORI RANGE",
                         "OPERAZIONE IMPOSTO CONTRASTO 10",
                         "OPERAZIONE IMPOSTO UNITA DI MISURA CM",
                         "OPERAZIONE IMPOSTO AREA SCANSIONE 21.0x29.7",
                         "OPERAZIONE IMPOSTO PAGINA A4",
                         "OPERAZIONE IMPOSTO RISOLUZIONE 200",
                         "OPERAZIONE -------------------------",
                     }));
    EXPECT_EQ(scanner.calls.filter(QStringLiteral("open")).size(), 1);
    EXPECT_TRUE(scanner.calls.contains(QStringLiteral("capability 4387 150")));
    EXPECT_TRUE(scanner.calls.contains(QStringLiteral("contrast 10")));
    EXPECT_TRUE(scanner.calls.filter(QStringLiteral("brightness")).isEmpty());
    // The scan area goes out as 0 0 21 29.7, the A4 size in centimetres that the log shows as
    // 21.0x29.7.
    EXPECT_TRUE(scanner.calls.contains(QStringLiteral("area 0 0 21 29.7")));
}

TEST_F(ScanningDialog, GreyAndColourSetTheirBitDepth) {
    // First run: "GRAY" sets pixel type 1 and sends 8 through capability 4395, with the progress
    // window off.
    settings->PixelType = QStringLiteral("GRAY");
    settings->ViewProgress = false;
    run([](QWidget* w) {
        command(w, Acquisisci);
        command(w, Annulla);
    });
    // Second run: lowercase "gray" is not taken as grey, so the log shows colour with 24 bits and
    // the pixel type is 2. The device reports no bit-depth support, so 4395 gets no second call;
    // the log is rewritten each run, so its entries at positions 3 to 5 come from this run.
    settings->PixelType = QStringLiteral("gray");
    settings->BitColoreGreyLevel = 24;
    scanner.supportsBitDepth = false;
    run([](QWidget* w) {
        command(w, Acquisisci);
        command(w, Annulla);
    });
    EXPECT_EQ(log().mid(3, 3),
              (QStringList{"OPERAZIONE VISUALIZZA PROGRESS WINDOW False",
                           "OPERAZIONE IMPOSTO SCANSIONE A COLORI", "OPERAZIONE IMPOSTO BIT COLORI 24"}));
    EXPECT_EQ(scanner.calls.filter(QStringLiteral("pixel")), (QStringList{"pixel 1", "pixel 2"}));
    EXPECT_EQ(scanner.calls.filter(QStringLiteral("capability 4395")), QStringList{"capability 4395 8"});
    // Capability 4107 is set to 0 once in each run.
    EXPECT_EQ(scanner.calls.filter(QStringLiteral("capability 4107")),
              (QStringList{"capability 4107 0", "capability 4107 0"}));
}

TEST_F(ScanningDialog, AFailedPreparationIsShownAndTheNextAcquireGoesAhead) {
    // The first Acquisisci meets a preparation error: an ERRORE box shows code 5 and the device
    // text, and nothing is acquired. The second goes ahead, so the device sees one acquire, and
    // the log records "5 - Device busy".
    scanner.prepareError = 5;
    scanner.prepareErrorText = QStringLiteral("Device busy");
    run([](QWidget* w) {
        command(w, Acquisisci);
        command(w, Acquisisci);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner - Pag. 1"));
        command(w, Annulla);
    });
    expectMessages(boxes,
                   {QStringLiteral("ERRORE INIZIALIZZAZIONE SCANNER\r\nCODICE 5\r\nDevice busy\r\n"
                                   "VERIFICARE CHE IL DISPOSITIVO DI SCANSIONE\r\nSIA CONNESSO ED ACCESO.")},
                   QStringLiteral("ERRORE"), MsgIcon::None);
    EXPECT_EQ(scanner.calls.filter(QStringLiteral("acquire")).size(), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("5 - Device busy")));
}

TEST_F(ScanningDialog, ASourceThatDoesNotOpenAcquiresNothingSilently) {
    // A source that fails to open gives no box, no log and no acquisition.
    scanner.openResult = false;
    run([](QWidget* w) {
        command(w, Acquisisci);
        command(w, Annulla);
    });
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(scanner.calls.filter(QStringLiteral("acquire")).isEmpty());
}

TEST_F(ScanningDialog, AFailedAcquisitionWithoutPagesReturnsToTheEmptyState) {
    // The first acquisition fails with code 9 and no images, so an error box appears and the title
    // stays without a page. The second delivers two pages, and both are returned.
    scanner.imagesPerAcquisition << 0 << 2;
    scanner.acquisitionErrors << 9 << 0;
    const auto files = run([](QWidget* w) {
        command(w, Acquisisci);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner"));
        command(w, Acquisisci);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fake scanner - Pag. 1"));
        command(w, Conferma);
    });
    expectMessages(boxes,
                   {QStringLiteral("ERRORE ACQUISIZIONE IMMAGINE.CODICE 9\r\nFake acquisition failure")},
                   QStringLiteral("ERRORE"), MsgIcon::None);
    ASSERT_TRUE(files);
    EXPECT_EQ(files->size(), 2);
}

TEST_F(ScanningDialog, AnotherFormatSavesNothing) {
    // Lowercase "jpeg" is not taken as JPEG, so no save call is made and the list is empty.
    settings->ResultFormat = QStringLiteral("jpeg");
    const auto files = run([](QWidget* w) {
        command(w, Acquisisci);
        command(w, Conferma);
    });
    ASSERT_TRUE(files);
    EXPECT_TRUE(files->isEmpty());
    EXPECT_TRUE(scanner.calls.filter(QStringLiteral("save")).isEmpty());
}

TEST_F(ScanningDialog, APageThatCannotBeSavedEndsTheSaving) {
    scanner.imagesPerAcquisition << 3;
    // Saving the page at index 1, the second, fails, so the returned list stops at pag_1.
    scanner.failSaveOf = 1;
    const auto files = run([](QWidget* w) {
        command(w, Acquisisci);
        command(w, Conferma);
    });
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, QStringList{pageFile(1)});
}

TEST_F(ScanningDialog, TiffGoesIntoOneMultiPageFile) {
    // TIFF output goes into tmp/scandoc.tif with multi-page on, and the compression 5 is both sent
    // and logged. The file holds both images in order.
    settings->ResultFormat = QStringLiteral("TIFF");
    settings->JpegQualityTiffCompression = 5;
    scanner.imagesPerAcquisition << 2;
    const auto files = run([](QWidget* w) {
        command(w, Acquisisci);
        command(w, Conferma);
    });
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, QStringList{path("tmp/scandoc.tif")});
    EXPECT_EQ(readAll(path("tmp/scandoc.tif")), QByteArray("image 0\nimage 1\n"));
    EXPECT_TRUE(scanner.calls.contains(QStringLiteral("multipage 1")));
    EXPECT_TRUE(scanner.calls.contains(QStringLiteral("tiff 5")));
    EXPECT_TRUE(log().contains(QStringLiteral("OPERAZIONE IMPOSTO COMPRESSIONE TIFF 5")));
}

TEST_F(ScanningDialog, PdfHasOneA4PagePerScannedPage) {
    settings->ResultFormat = QStringLiteral("PDF");
    // An older scandoc.pdf is replaced. The result starts with %PDF and has three page objects
    // with a MediaBox 595 points wide, and no .bmp file is left in tmp.
    writeBytes(path("tmp/scandoc.pdf"), "older");
    scanner.imagesPerAcquisition << 3;
    const auto files = run([](QWidget* w) {
        command(w, Acquisisci);
        command(w, Conferma);
    });
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, QStringList{path("tmp/scandoc.pdf")});
    const QByteArray pdf = readAll(path("tmp/scandoc.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 3);
    // A4 in points.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595")) << pdf.left(2000).constData();
    EXPECT_TRUE(QDir(path("tmp")).entryList({"*.bmp"}, QDir::Files).isEmpty());
}

// A command whose device fails with an exception shows the failure (never
// only the log), and the dialog goes on: a page that arrives and cannot be
// shown, a turn, an acquisition, and Conferma, which still closes with what
// it saved.
TEST_F(ScanningDialog, ACommandThatFailsShowsItsFailure) {
    // Each case names the failing operation, the commands run, the files expected back and how
    // many failure boxes appear.
    const struct {
        const char* guasto;
        std::function<void(QWidget*)> comandi;
        QStringList file; // what the dialog gives back
        int volte = 1;    // the failure shown once for each time it happened
    } casi[] = {
        {"acquire",
         [](QWidget* w) {
             command(w, Acquisisci);
             command(w, Conferma);
         },
         {}},
        // The page as it arrives, then the first page when the acquisition ends.
        {"image",
         [](QWidget* w) {
             command(w, Acquisisci);
             command(w, Conferma);
         },
         {pageFile(1)},
         2},
        {"rotate",
         [](QWidget* w) {
             command(w, Acquisisci);
             command(w, Ruota);
             command(w, Conferma);
         },
         {pageFile(1)}},
        {"save",
         [](QWidget* w) {
             command(w, Acquisisci);
             command(w, Conferma);
         },
         {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.guasto);
        // Captured boxes and pag_1 are reset for each case, so its checks see only its own output.
        boxes.shown.clear();
        QFile::remove(pageFile(1));
        // The failing wrapper lives for this case only, and the scripted device is back before the
        // next one.
        ScannerGuasto guasto(scanner, QString::fromLatin1(c.guasto));
        const auto files = run(c.comandi);
        ASSERT_TRUE(files);
        EXPECT_EQ(*files, c.file);
        QStringList attesi;
        for (int i = 0; i < c.volte; ++i)
            attesi << QStringLiteral("-1 - scanner guasto: ") + QString::fromLatin1(c.guasto);
        expectMessages(boxes, attesi, QStringLiteral("VELMARO"), MsgIcon::Critical);
    }
}

} // namespace
