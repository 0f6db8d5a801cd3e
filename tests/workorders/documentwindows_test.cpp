// The shared-annotation window and the two small dialogs of a work order,
// driven offscreen through their controls.
#include "common/session.h"
#include "orders/ordersfixture.h"
#include "support/keyinput.h"
#include "support/modal.h"
#include "support/testfiles.h"
#include "workorders/frmannotazionecondivisa.h"
#include "workorders/frmistruzionispedizionelumo03.h"
#include "workorders/frmprerequisitilumo03.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// Looks the image command up by object name and clicks it. A missing control fails through
// ASSERT_NE, which returns only from this helper, so the calling test goes on and the streamed
// name says which control was absent.
void click(QWidget* window, const char* name) {
    auto* image = child<CommandImage>(window, name);
    ASSERT_NE(image, nullptr) << name;
    image->click();
}

// Each test gets the order folder for year 2008 and order 12345, and file() gives the annotation
// file's path inside it; whether that file exists is left to each test.
class AnnotationWindow : public OrdersTest {
  protected:
    void SetUp() override {
        OrdersTest::SetUp();
        makeOrderFolder(QStringLiteral("2008"), QStringLiteral("12345"));
    }
    QString file() const { return path("doc/2008/12345/12345.annotazioni.txt"); }
};

TEST_F(AnnotationWindow, ShowsEveryBlockAndAddsTheTypedOneInFront) {
    // The stored block uses CRLF line ends, and the read-only upper box shows it with plain line
    // breaks: "vecchio blocco\r\nseconda riga" appears as "vecchio blocco\nseconda riga".
    writeBytes(file(), "vecchio blocco\r\nseconda riga");
    frmAnnotazioneCondivisa window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Annotazione"));
    // The queued action runs once UpdateAnnotazione holds the window open, so it must be
    // registered before that call. It checks both boxes, types into the empty lower one and
    // confirms.
    whenModal([](QWidget* w) {
        EXPECT_EQ(child<QPlainTextEdit>(w, "txtCurrent")->toPlainText(),
                  QStringLiteral("vecchio blocco\nseconda riga"));
        EXPECT_TRUE(child<QPlainTextEdit>(w, "txtCurrent")->isReadOnly());
        EXPECT_TRUE(child<QPlainTextEdit>(w, "txtUpdate")->toPlainText().isEmpty());
        typeText(child<QPlainTextEdit>(w, "txtUpdate"), QStringLiteral("  nuova nota "));
        click(w, "imgConferma");
    });
    EXPECT_TRUE(window.UpdateAnnotazione(file()));
    EXPECT_FALSE(window.isVisible());
    const QByteArray bytes = readAll(file());
    // The typed "  nuova nota " is written trimmed to "nuova nota", between a "***" line and a
    // 30-dash separator, ahead of the old block, which keeps its CRLF ends. Only the end of the
    // file is checked, so any bytes before the new block are not pinned down.
    EXPECT_TRUE(bytes.endsWith("\r\n***\r\n\r\nnuova nota\r\n\r\n" + QByteArray(30, '-') +
                               "\r\nvecchio blocco\r\nseconda riga"))
        << bytes.constData();
    // A successful write shows no message box.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(AnnotationWindow, EsciAndBlankTextWriteNothing) {
    // Both ways out write nothing: Esci discards a non-blank "x", and Conferma on three spaces
    // counts as blank. Each answers false, and the file is never created.
    for (const bool conferma : {false, true}) {
        frmAnnotazioneCondivisa window;
        whenModal([conferma](QWidget* w) {
            EXPECT_TRUE(child<QPlainTextEdit>(w, "txtCurrent")->toPlainText().isEmpty());
            typeText(child<QPlainTextEdit>(w, "txtUpdate"),
                     conferma ? QStringLiteral("   ") : QStringLiteral("x"));
            click(w, conferma ? "imgConferma" : "imgEsci");
        });
        // No new annotation: the caller's note box stays as it is.
        EXPECT_FALSE(window.UpdateAnnotazione(file()));
    }
    EXPECT_FALSE(QFileInfo::exists(file()));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(AnnotationWindow, SaysSoWhenTheBlockCouldNotBeWritten) {
    // A directory made at the file's own path makes the write fail. The call must then answer
    // false and show one critical box titled VELMARO that names the path.
    ASSERT_TRUE(QDir().mkpath(file()));
    frmAnnotazioneCondivisa window;
    whenModal([](QWidget* w) {
        typeText(child<QPlainTextEdit>(w, "txtUpdate"), QStringLiteral("persa?"));
        click(w, "imgConferma");
    });
    EXPECT_FALSE(window.UpdateAnnotazione(file()));
    expectMessages(boxes,
                   {QStringLiteral("Annotazione non salvata: impossibile aggiornare il file ") + file()},
                   QStringLiteral("VELMARO"), MsgIcon::Critical);
}

TEST(PrerequisitesDialog, EsciKeepsTheValuesConfermaTakesTheTrimmedTexts) {
    // The dialog loads txtPrerequisiti from the first argument and txtProgrammiInteressati from
    // the second. Esci leaves both strings untouched even after an edit, while Conferma writes the
    // boxes back into them.
    QString prerequisiti = QStringLiteral("Versione 5.2");
    QString programmi = QStringLiteral("MAG010");
    {
        frmPrerequisitiLumo03 dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Programmi interessati e Prerequisiti"));
        whenModal([](QWidget* w) {
            EXPECT_EQ(child<QPlainTextEdit>(w, "txtProgrammiInteressati")->toPlainText(),
                      QStringLiteral("MAG010"));
            EXPECT_EQ(child<QPlainTextEdit>(w, "txtPrerequisiti")->toPlainText(),
                      QStringLiteral("Versione 5.2"));
            typeText(child<QPlainTextEdit>(w, "txtPrerequisiti"), QStringLiteral(" e oltre"));
            click(w, "imgEsci");
        });
        EXPECT_FALSE(dialog.RichiediPrerequisiti(prerequisiti, programmi));
    }
    EXPECT_EQ(prerequisiti, QStringLiteral("Versione 5.2"));
    EXPECT_EQ(programmi, QStringLiteral("MAG010"));
    {
        frmPrerequisitiLumo03 dialog;
        whenModal([](QWidget* w) {
            auto* prog = child<QPlainTextEdit>(w, "txtProgrammiInteressati");
            // Each box is emptied first, so the typed text replaces the loaded value instead of
            // joining it.
            prog->setPlainText(QString());
            typeText(prog, QStringLiteral("  MAG020  "));
            auto* pre = child<QPlainTextEdit>(w, "txtPrerequisiti");
            pre->setPlainText(QString());
            pre->insertPlainText(QStringLiteral(" nessuno\n"));
            click(w, "imgConferma");
        });
        EXPECT_TRUE(dialog.RichiediPrerequisiti(prerequisiti, programmi));
    }
    // The prerequisites " nessuno\n" come back as "nessuno\n": the leading blank goes but the
    // final line break stays. The programs "  MAG020  " lose their blanks on both sides.
    EXPECT_EQ(prerequisiti, QStringLiteral("nessuno\n"));
    EXPECT_EQ(programmi, QStringLiteral("MAG020"));
}

TEST(PrerequisitesDialog, TheProgramsTakeAtMost254TypedCharacters) {
    QString prerequisiti;
    QString programmi;
    frmPrerequisitiLumo03 dialog;
    whenModal([](QWidget* w) {
        // Typing 300 characters leaves the first 254 in the programs box. The call's answer is not
        // checked here, only the value written back.
        typeText(child<QPlainTextEdit>(w, "txtProgrammiInteressati"), QString(300, QLatin1Char('a')));
        click(w, "imgConferma");
    });
    dialog.RichiediPrerequisiti(prerequisiti, programmi);
    EXPECT_EQ(programmi, QString(254, QLatin1Char('a')));
}

class ShippingDialog : public OrdersTest {
  protected:
    // Two requesters are put in the shared list gRichiedentiOdl, keyed MR and NC, and TearDown
    // empties it again so no other test sees them. "Mario Rossi " carries a trailing blank, which
    // the who-informs box drops.
    void SetUp() override {
        OrdersTest::SetUp();
        gRichiedentiOdl.clear();
        gRichiedentiOdl.add({QStringLiteral("MR"), QStringLiteral("Mario Rossi "), QStringLiteral("C"),
                             QStringLiteral("PC07")},
                            QStringLiteral("MR"));
        gRichiedentiOdl.add({QStringLiteral("NC"), QStringLiteral("Niccolò Conti"), QStringLiteral("T"),
                             QStringLiteral("PC04")},
                            QStringLiteral("NC"));
    }
    void TearDown() override {
        gRichiedentiOdl.clear();
        OrdersTest::TearDown();
    }

    // The four strings handed to the dialog by reference; on Conferma they hold what it gives
    // back.
    struct Values {
        QString tipologia, dataConcordata, chi, dataSpedizione;
    };
    // Opens the dialog on the values, runs the action on it and answers
    // whether it was confirmed.
    bool run(Values& v, std::function<void(QWidget*)> action) {
        // The dialog is built before the action is queued, and RichiediIstruzioniSpedizione then
        // blocks while the action drives it.
        frmIstruzioniSpedizioneLumo03 dialog;
        whenModal(std::move(action));
        return dialog.RichiediIstruzioniSpedizione(v.tipologia, v.dataConcordata, v.chi, v.dataSpedizione);
    }
};

TEST_F(ShippingDialog, OpensOnLiberaWithTheAgreedDateHidden) {
    // An empty type opens on the first option with the agreed date and its label hidden.
    // Who-informs starts from the passed value, and the requester combo lists both entries with
    // none chosen (index -1).
    Values v{QString(), QString(), QStringLiteral("Dott. Neri"), QString()};
    EXPECT_FALSE(run(v, [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Istruzioni Spedizione (LUMO03)"));
        EXPECT_TRUE(child<QRadioButton>(w, "optTipoSpedizione(0)")->isChecked());
        EXPECT_FALSE(child<QLineEdit>(w, "txtDataConcordata")->isVisible());
        EXPECT_FALSE(child<QLabel>(w, "lblIL")->isVisible());
        EXPECT_EQ(child<QLineEdit>(w, "txtChiAvvisaIlCliente")->text(), QStringLiteral("Dott. Neri"));
        auto* combo = child<QComboBox>(w, "cmbRichiedenteLumo03");
        EXPECT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->currentIndex(), -1);
        click(w, "imgEsci");
    }));
    // Esci answers false and leaves every value as passed.
    EXPECT_EQ(v.tipologia, QString());
    EXPECT_EQ(v.chi, QStringLiteral("Dott. Neri"));
}

TEST_F(ShippingDialog, ConcordataShowsTheStoredDate) {
    // The type is matched regardless of case: "concordata" selects the second option and comes
    // back as "CONCORDATA". Both dates pass through unchanged.
    Values v{QStringLiteral("concordata"), QStringLiteral("311024"), QString(), QStringLiteral("041124")};
    EXPECT_TRUE(run(v, [](QWidget* w) {
        EXPECT_TRUE(child<QRadioButton>(w, "optTipoSpedizione(1)")->isChecked());
        EXPECT_TRUE(child<QLineEdit>(w, "txtDataConcordata")->isVisible());
        EXPECT_EQ(child<QLineEdit>(w, "txtDataConcordata")->text(), QStringLiteral("311024"));
        click(w, "imgConferma");
    }));
    EXPECT_EQ(v.tipologia, QStringLiteral("CONCORDATA"));
    EXPECT_EQ(v.dataConcordata, QStringLiteral("311024"));
    EXPECT_EQ(v.dataSpedizione, QStringLiteral("041124"));
}

// The checks run in order, each keeping the dialog open with its message;
// the hidden agreed date is still checked.
TEST_F(ShippingDialog, DateChecksKeepTheDialogOpen) {
    Values v;
    EXPECT_TRUE(run(v, [](QWidget* w) {
        child<QRadioButton>(w, "optTipoSpedizione(1)")->click();
        auto* concordata = child<QLineEdit>(w, "txtDataConcordata");
        EXPECT_TRUE(concordata->isVisible());
        // Confirming with the agreed-date option and an empty date gives the first message and
        // keeps the dialog open.
        click(w, "imgConferma");
        typeText(concordata, QStringLiteral("310226"));
        // The six-digit 310226 is rejected as an agreed date, giving the second message.
        click(w, "imgConferma");
        child<QRadioButton>(w, "optTipoSpedizione(0)")->click();
        EXPECT_FALSE(concordata->isVisible());
        EXPECT_EQ(concordata->text(), QStringLiteral("310226"));
        // Back on the first option the field is hidden but keeps its text, and confirming still
        // rejects it, giving the same message a third time.
        click(w, "imgConferma");
        concordata->clear();
        typeText(child<QLineEdit>(w, "txtDataSpedizione"), QStringLiteral("32a0125"));
        // With the agreed date cleared, "32a0125" in the shipping date gives the last message, and
        // the dialog is still open afterwards.
        click(w, "imgConferma");
        EXPECT_TRUE(w->isVisible());
        child<QLineEdit>(w, "txtDataSpedizione")->clear();
        typeText(child<QLineEdit>(w, "txtDataSpedizione"), QStringLiteral("150125"));
        click(w, "imgConferma");
    }));
    expectMessages(
        boxes,
        {QStringLiteral("Specificare la Data concordata."), QStringLiteral("Data concordata non valida."),
         QStringLiteral("Data concordata non valida."), QStringLiteral("Data spedizione non valida.")},
        QStringLiteral("VELMARO"), MsgIcon::None);
    EXPECT_EQ(v.tipologia, QStringLiteral("LIBERA"));
    EXPECT_EQ(v.dataSpedizione, QStringLiteral("150125"));
}

TEST_F(ShippingDialog, LiberaDropsATypedAgreedDate) {
    // Confirming on the first option clears the agreed date that was passed in, so "010125" comes
    // back empty.
    Values v{QStringLiteral("CONCORDATA"), QStringLiteral("010125"), QString(), QString()};
    EXPECT_TRUE(run(v, [](QWidget* w) {
        child<QRadioButton>(w, "optTipoSpedizione(0)")->click();
        click(w, "imgConferma");
    }));
    EXPECT_EQ(v.tipologia, QStringLiteral("LIBERA"));
    EXPECT_EQ(v.dataConcordata, QString());
}

TEST_F(ShippingDialog, ARequesterChosenFillsWhoInformsTheCustomerAndDeleteGivesBackTheOpeningValue) {
    Values v{QStringLiteral("LIBERA"), QString(), QStringLiteral("Dott. Neri"), QString()};
    EXPECT_TRUE(run(v, [](QWidget* w) {
        auto* combo = child<QComboBox>(w, "cmbRichiedenteLumo03");
        auto* chi = child<QLineEdit>(w, "txtChiAvvisaIlCliente");
        // Typing "n" in the combo selects Niccolò Conti's entry and copies the name into
        // who-informs. Choosing index 0 then copies "Mario Rossi" without the trailing blank.
        typeText(combo, QStringLiteral("n"));
        EXPECT_EQ(chi->text(), QStringLiteral("Niccolò Conti"));
        combo->setCurrentIndex(0);
        EXPECT_EQ(chi->text(), QStringLiteral("Mario Rossi"));
        // Delete clears the choice and restores the who-informs value the dialog opened with,
        // "Dott. Neri".
        pressKey(combo, Qt::Key_Delete);
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_EQ(chi->text(), QStringLiteral("Dott. Neri"));
        combo->setCurrentIndex(1);
        click(w, "imgConferma");
    }));
    // The confirmed value is the name of the entry chosen last, index 1.
    EXPECT_EQ(v.chi, QStringLiteral("Niccolò Conti"));
}

} // namespace
