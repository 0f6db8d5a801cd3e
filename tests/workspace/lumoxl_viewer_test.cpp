// The read-only window of a request's three texts.
#include "app/windows.h"
#include "forms/windowlauncher.h"
#include "support/fakes.h"
#include "support/keyinput.h"
#include "support/modal.h"
#include "support/testdatabase.h"
#include "workspace/frmdescrasstecnicaattivita.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <functional>

namespace {

class LumoXLViewer : public DatabaseTest<true> {
  protected:
    // Opens the window on the request, runs the body while it is up and leaves through Esci.
    void apri(qint32 progetto, qint32 richiesta, const std::function<void()>& body) {
        // The body goes to whenModal before execute, because execute does not return while the
        // window is up. The click on imgEsci closes it and lets execute return.
        whenModal([&](QWidget*) {
            body();
            w.imgEsci->click();
        });
        w.execute(progetto, richiesta);
    }

    FakeHostInfo host;
    frmDescrAssTecnicaAttivita w;
};

TEST_F(LumoXLViewer, TheThreeTextsOfTheRequest) {
    apri(2403, 502, [&] {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("DESCRIZIONE LUMOXL"));
        EXPECT_EQ(w.txtDescrizioneLumoXL->toPlainText(), QStringLiteral("La stampante di rete non risponde"));
        EXPECT_EQ(w.txtDescrizioneProdotto->text(), QStringLiteral("Stampante multifunzione"));
        // Null notes leave their box empty.
        EXPECT_TRUE(w.txtNoteLumoXL->toPlainText().isEmpty());
        // Nothing typed reaches the boxes, Backspace and Delete included.
        for (QWidget* box :
             {static_cast<QWidget*>(w.txtDescrizioneLumoXL), static_cast<QWidget*>(w.txtDescrizioneProdotto),
              static_cast<QWidget*>(w.txtNoteLumoXL)}) {
            // Each of the three boxes gets plain typing, Backspace, Delete and a Ctrl+V carrying
            // its control character, so every editing path is tried on every box.
            typeText(box, QStringLiteral("xy"));
            pressKey(box, Qt::Key_Backspace, QStringLiteral("\b"));
            pressKey(box, Qt::Key_Delete);
            pressKey(box, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
        }
        // The same texts as before the typing show that none of the keys changed any box.
        EXPECT_EQ(w.txtDescrizioneLumoXL->toPlainText(), QStringLiteral("La stampante di rete non risponde"));
        EXPECT_EQ(w.txtDescrizioneProdotto->text(), QStringLiteral("Stampante multifunzione"));
        EXPECT_TRUE(w.txtNoteLumoXL->toPlainText().isEmpty());
        EXPECT_TRUE(w.hScrollShiftForm->isHidden());
    });
    // Once apri returns, the Esci click has closed the window.
    EXPECT_FALSE(w.isVisible());
}

TEST_F(LumoXLViewer, ARequestOfAnotherProjectShowsNothing) {
    // 501 belongs to project 2403, not 2401.
    apri(2401, 501, [&] {
        EXPECT_TRUE(w.txtDescrizioneLumoXL->toPlainText().isEmpty());
        EXPECT_TRUE(w.txtDescrizioneProdotto->text().isEmpty());
        EXPECT_TRUE(w.txtNoteLumoXL->toPlainText().isEmpty());
    });
}

TEST_F(LumoXLViewer, OnAScreenOf800x600TheBarShiftsTheTextsByAThird) {
    // The height is read before opening, so the growth caused by the bar can be measured against
    // it.
    const int altezza = w.height();
    host.screen = QSize(800, 600);
    apri(2403, 501, [&] {
        EXPECT_EQ(w.txtNoteLumoXL->toPlainText(),
                  QStringLiteral("Il cliente segnala spie arancioni sul frontale."));
        EXPECT_FALSE(w.hScrollShiftForm->isHidden());
        // On 800x600 the window grows by exactly the bar's height to make room for it.
        EXPECT_EQ(w.height(), altezza + w.hScrollShiftForm->height());
        const int bottoni = w.picBottons->x();
        // One step of the bar is 3525 twips, converted by twips(). Value 1 moves the three text
        // frames and the button frame left by this amount, and value 0 puts them back.
        const int terzo = twips(3525);
        w.hScrollShiftForm->setValue(1);
        for (QFrame* f : {w.picDescrizioneLumoXL, w.picDescrizioneProdotto, w.picAnnotazioni})
            EXPECT_EQ(f->x(), -terzo);
        EXPECT_EQ(w.picBottons->x(), bottoni - terzo);
        w.hScrollShiftForm->setValue(0);
        for (QFrame* f : {w.picDescrizioneLumoXL, w.picDescrizioneProdotto, w.picAnnotazioni})
            EXPECT_EQ(f->x(), 0);
        EXPECT_EQ(w.picBottons->x(), bottoni);
    });
}

TEST_F(LumoXLViewer, OtherScreensKeepTheHeight) {
    const int altezza = w.height();
    // 800x480 has the same width as 800x600, yet it leaves the bar hidden and the height
    // unchanged.
    host.screen = QSize(800, 480);
    apri(2403, 501, [&] {
        EXPECT_TRUE(w.hScrollShiftForm->isHidden());
        EXPECT_EQ(w.height(), altezza);
    });
}

// The technician time sheet reaches the window through the production launcher.
TEST_F(LumoXLViewer, TheWindowIsRegistered) {
    registerWindows();
    QString shown;
    QString descrizione;
    // The launcher builds the window itself, so the callback finds the window's widgets by object
    // name. Clicking Esci lets openWindow return.
    whenModal([&](QWidget* modal) {
        shown = modal->objectName();
        if (auto* box = modal->findChild<QPlainTextEdit*>(QStringLiteral("txtDescrizioneLumoXL")))
            descrizione = box->toPlainText();
        if (auto* esci = modal->findChild<CommandImage*>(QStringLiteral("imgEsci")))
            esci->click();
    });
    // The window is opened by its registered name, with project 2401 and request 503 as arguments.
    openWindow(QStringLiteral("frmDescrAssTecnicaAttivita.execute"), {2401, 503});
    EXPECT_EQ(shown, QStringLiteral("frmDescrAssTecnicaAttivita"));
    EXPECT_EQ(descrizione, QStringLiteral("Configurazione lettori di codici a barre"));
}

} // namespace
