/*
 * Tests the main window on the demo database, driving it with synthetic clicks and direct handler
 * calls and reading back what the recording shell launched, which message boxes were shown and
 * which lines reached the log. The fixture sets up a home folder and log file inside a temporary
 * directory, fixes the workstation id to PC07, and writes a report launcher script that the report
 * tests later chmod, chown, remove or replace. Tests that leave through Esci close the database
 * connection and must reconnect before they end. TearDown empties the held records and resets the
 * log and workstation id, so nothing carries into the next test.
 */
#include "app/frmmain.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "forms/commandimage.h"
#include "forms/frmcommon.h"
#include "platform/shell.h"
#include "support/dbfaults.h"
#include "support/fakes.h"
#include "support/logfile.h"
#include "support/otheruser.h"
#include "support/recordinglauncher.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void click(QWidget* w) {
    // The event goes to the widget's centre, in its own coordinates; the global position is mapped
    // from that same point.
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A real release no longer reports the left button as held, so the buttons state is NoButton
    // while the button that changed stays LeftButton.
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers both events synchronously, with no window system involved, so the
    // handlers have run when click returns, even on a window that was never shown.
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// The window on the demo data, with the session a fixture sets up.
class FrmMainTest : public DatabaseTest<true> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Both the fake host and the log file point at this folder, so logLines reads exactly what
        // the window wrote.
        home = dir.filePath(QStringLiteral("Velmaro"));
        ASSERT_TRUE(QDir().mkpath(home));
        host.folder = home;
        gLog.fileName = QDir(home).filePath(QStringLiteral("Velmaro.log"));
        gLog.MaxFileSize = 2000000;
        gIdPc = QStringLiteral("PC07");
        // The report launcher, as an administrator installs it.
        QFile run(launcher());
        ASSERT_TRUE(run.open(QIODevice::WriteOnly));
        run.write("#!/bin/sh\n");
        run.close();
        // Mode 0755 gives write to the owner only and read and run to all, which is one of the
        // modes the permission test shows is started.
        ASSERT_EQ(::chmod(QFile::encodeName(launcher()).constData(), 0755), 0);
    }
    void TearDown() override {
        // Held records live outside the window. Without emptying them, a record held by one test
        // would show up in the next test's exit question.
        registrazioniSospese().svuota();
        // A default Clog stops later tests from writing to this test's temporary folder, which is
        // deleted with the fixture.
        gLog = Clog();
        gIdPc.clear();
    }
    QStringList logLines() const {
        return readLogMessages(QDir(home).filePath(QStringLiteral("Velmaro.log")));
    }
    // cleanPath keeps the path identical to what the tests compare against the launched command
    // line and the log text.
    QString launcher() const { return QDir::cleanPath(dir.filePath(QStringLiteral("run"))); }

    QTemporaryDir dir;
    QString home;
    FakeHostInfo host;
    RecordingMessageBox boxes;
    RecordingShell shell;
};

TEST_F(FrmMainTest, LayoutInPixelsOfFifteenTwips) {
    frmMain w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" VELMARO"));
    // The window has a fixed border, so the equal minimum and maximum sizes are the only size the
    // user can get.
    EXPECT_EQ(w.size(), QSize(320, 336));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()); // fixed border
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w.font().family(), QStringLiteral("Verdana"));
    EXPECT_DOUBLE_EQ(w.font().pointSizeF(), 9.75);
    EXPECT_TRUE(w.font().bold());

    // geometry is relative to the parent, so panel entries are checked in their panel's
    // coordinates.
    const auto at = [](QWidget* c) { return c->geometry(); };
    EXPECT_EQ(at(w.picNewLinks), QRect(0, 8, 241, 325));
    EXPECT_EQ(at(w.picBottons), QRect(248, 8, 65, 325));
    EXPECT_EQ(at(w.picLinks), QRect(416, 8, 241, 325));
    // Each caption sits 4 or 5 pixels below its image. For example, image 0 starts at 16 and its
    // caption at 21.
    const int imageTops[] = {16, 60, 96, 136};
    const int captionTops[] = {21, 64, 100, 140};
    const char* captions[] = {"Report", "Offerte", "Nuovo Progetto", "Modifica Progetto"};
    ASSERT_EQ(w.imgCommand.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.imgCommand[i]->objectName(), QStringLiteral("imgCommand(%1)").arg(i));
        EXPECT_EQ(at(w.imgCommand[i]), QRect(16, imageTops[i], 26, 26));
        EXPECT_EQ(at(w.lblCommand[i]), QRect(48, captionTops[i], 193, 24));
        EXPECT_EQ(w.lblCommand[i]->text(), QString::fromUtf8(captions[i]));
        // Only Report and Offerte, indexes 0 and 1, start enabled. The two project entries start
        // disabled.
        EXPECT_EQ(w.imgCommand[i]->isEnabled(), i < 2);
        EXPECT_EQ(w.lblCommand[i]->isEnabled(), i < 2);
        EXPECT_EQ(w.imgCommand[i]->focusPolicy(), Qt::NoFocus);
        // The active colour is checked exactly. The disabled colour is only required to differ
        // from it, which is enough to show the caption greys out.
        EXPECT_EQ(w.lblCommand[i]->palette().color(QPalette::Active, QPalette::WindowText),
                  QColor(0x1A, 0x39, 0x73));
        // Greyed out when disabled.
        EXPECT_NE(w.lblCommand[i]->palette().color(QPalette::Disabled, QPalette::WindowText),
                  QColor(0x1A, 0x39, 0x73));
        EXPECT_FALSE(w.lblCommand[i]->autoFillBackground());
    }
    EXPECT_EQ(at(w.imgEsci), QRect(16, 8, 26, 26));
    EXPECT_EQ(w.lblBtnEsci->pos(), QPoint(16, 32));
    EXPECT_EQ(w.lblBtnEsci->text(), QStringLiteral("Esci"));
    EXPECT_DOUBLE_EQ(w.lblBtnEsci->font().pointSizeF(), 6.75);
    EXPECT_EQ(w.lblBtnEsci->alignment(), Qt::AlignCenter);
    // Sized to its text by the time the window is first drawn.
    QImage drawn(w.size(), QImage::Format_ARGB32_Premultiplied);
    // Rendering off screen makes the label settle to its size hint before the checks. The position
    // check that follows shows the resize keeps its top-left corner.
    w.render(&drawn);
    EXPECT_EQ(w.lblBtnEsci->size(), w.lblBtnEsci->sizeHint());
    EXPECT_EQ(w.lblBtnEsci->pos(), QPoint(16, 32));
    for (QWidget* panel : {static_cast<QWidget*>(w.picNewLinks), static_cast<QWidget*>(w.picBottons),
                           static_cast<QWidget*>(w.picLinks)}) {
        EXPECT_TRUE(panel->autoFillBackground());
        EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xED, 0xEF, 0xF3));
    }

    // The full panel's entries.
    EXPECT_EQ(at(w.imgAttivitaLumoXL), QRect(16, 8, 26, 26));
    EXPECT_EQ(w.lblAttivitaLumoXL->text(), QStringLiteral("Attività"));
    EXPECT_EQ(at(w.lblAttivitaLumoXL), QRect(48, 12, 129, 17));
    EXPECT_EQ(at(w.lblMandatoAttivita), QRect(48, 108, 150, 16));
    EXPECT_EQ(w.lblMandatoProgrammazione->text(), QStringLiteral("Rapporto programmatore"));
    EXPECT_EQ(at(w.imgReport), QRect(16, 200, 26, 26));
    EXPECT_EQ(w.lblDefinizionePriorita->text(), QStringLiteral("Definizione priorità"));
    EXPECT_EQ(at(w.imgDefinizionePriorita), QRect(16, 288, 26, 26));
}

// Every command image shows its picture by the time the window is first
// drawn, whether drawn off screen (as start-up does) or shown.
TEST_F(FrmMainTest, TheCommandImagesHaveTheirPicturesWhenTheWindowIsFirstDrawn) {
    // The reference pictures come from the same helper the window uses, at the images' 26 by 26
    // size.
    const QImage command = commandIcon(QStyle::SP_CommandLink).pixmap(26, 26).toImage();
    const QImage exit = commandIcon(QStyle::SP_DialogCloseButton).pixmap(26, 26).toImage();
    // If the two icons were equal, the checks below could not tell a command image from the exit
    // image.
    ASSERT_NE(command, exit);
    // Each pass builds a fresh window, so each way of first drawing it is tested on its own.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "drawn off screen");
        frmMain w;
        if (shown) {
            w.show();
        } else {
            QImage drawn(w.size(), QImage::Format_ARGB32_Premultiplied);
            w.render(&drawn);
        }
        // The list holds the four command images followed by the seven images of the full panel.
        // Esci is checked apart because it has the other picture.
        QList<CommandLabel*> images(w.imgCommand.begin(), w.imgCommand.end());
        images << w.imgAttivitaLumoXL << w.imgMandatoTecnico << w.imgMandatoAttivita
               << w.imgMandatoProgrammazione << w.imgReport << w.imgOfferte << w.imgDefinizionePriorita;
        for (CommandLabel* image : images)
            EXPECT_EQ(image->pixmap().toImage(), command) << image->objectName().toStdString();
        EXPECT_EQ(w.imgEsci->pixmap().toImage(), exit);
        // The window is hidden before it is destroyed at the end of the pass.
        w.hide();
    }
}

TEST_F(FrmMainTest, ReportStartsTheLauncherWithTheUsersReportName) {
    frmMain w;
    click(w.imgCommand[0]);
    ASSERT_EQ(shell.launched.size(), 1);
    // The launcher gets the cleaned path as the program and PC07's report name as its only
    // argument.
    EXPECT_EQ(shell.launched.at(0), (QStringList{launcher(), QStringLiteral("riepilogo_progetti")}));
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("PC07 - DA Main - IN -> ReportBrio (Report)")});

    // The caption and the full panel's entry do the same.
    click(w.lblCommand[0]);
    // Each of these clicks adds one launch and one log line, so there are three of each in total.
    click(w.lblReport);
    ASSERT_EQ(shell.launched.size(), 3);
    EXPECT_EQ(shell.launched.at(1), shell.launched.at(0));
    EXPECT_EQ(shell.launched.at(2), shell.launched.at(0));
    EXPECT_EQ(logLines().size(), 3);
}

TEST_F(FrmMainTest, ReportNameIsTrimmedForTheLauncherAndShownAsReadWhenItFails) {
    // The trailing comment gives the name as stored for PC05, with two spaces on each side.
    gIdPc = QStringLiteral("PC05"); // report name "  vendite_trimestre  "
    frmMain w;
    w.executeReportBrio();
    ASSERT_EQ(shell.launched.size(), 1);
    EXPECT_EQ(shell.launched.at(0).at(1), QStringLiteral("vendite_trimestre"));
    EXPECT_TRUE(boxes.shown.isEmpty());

    // The fake shell now reports that the launch failed.
    shell.launchResult = false; // no launcher program
    w.executeReportBrio();
    ASSERT_EQ(boxes.shown.size(), 1);
    // The message keeps the name as read: "al file " is followed by two spaces, the name and two
    // more spaces. The launcher itself was given the trimmed name.
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Nessuna applicazione è associata al file   vendite_trimestre  "));
    EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
}

// Anyone who can change the launcher could run anything as the user: such a
// launcher is not started and the user gets the message of a missing one.
TEST_F(FrmMainTest, ALauncherOthersCouldChangeIsNotStarted) {
    const QByteArray path = QFile::encodeName(launcher());
    const struct {
        const char* name;
        mode_t mode;
        bool started;
    } cases[] = {{"owner only", 0700, true},       {"read and run for all", 0755, true},
                 {"group may write", 0775, false}, {"others may write", 0757, false},
                 {"all may write", 0777, false},   {"not executable", 0644, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is re-moded on each pass and a new window reads it. The recorders are
        // cleared so each case counts only its own launch or message.
        ASSERT_EQ(::chmod(path.constData(), c.mode), 0);
        shell.launched.clear();
        boxes.shown.clear();
        frmMain w;
        w.executeReportBrio();
        EXPECT_EQ(shell.launched.size(), c.started ? 1 : 0);
        if (c.started) {
            EXPECT_TRUE(boxes.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.last().text,
                  QStringLiteral("Nessuna applicazione è associata al file riepilogo_progetti"));
        EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
        // Only the start of the log line is fixed here: the prefix and the launcher path. The
        // reason that follows is not checked.
        EXPECT_TRUE(logLines().last().startsWith(
            QStringLiteral("PC07 - DA Main - Programma dei report non avviato: ") + launcher()))
            << logLines().last().toStdString();
    }

    // Missing altogether, or a folder in its place.
    ASSERT_TRUE(QFile::remove(launcher()));
    // Both the missing file and the folder at the launcher's path must each give exactly one
    // message and no launch.
    boxes.shown.clear();
    {
        frmMain w;
        w.executeReportBrio();
    }
    // mkdir can reuse the path only because the file was removed above.
    ASSERT_TRUE(QDir().mkdir(launcher()));
    {
        frmMain w;
        w.executeReportBrio();
    }
    EXPECT_TRUE(shell.launched.isEmpty());
    EXPECT_EQ(boxes.shown.size(), 2);
}

// A launcher in a folder others may write in could be swapped: it is not
// started, and the log names the folder.
TEST_F(FrmMainTest, ALauncherInAFolderOthersCouldChangeIsNotStarted) {
    const QByteArray folder = QFile::encodeName(dir.path());
    // Opening the temporary folder to everyone makes the launcher's parent folder writable by
    // group and others, while the launcher file itself keeps 0755.
    ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
    {
        frmMain w;
        w.executeReportBrio();
    }
    // The mode is put back before any assertion can return early, so the folder is never left
    // writable to all.
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    EXPECT_TRUE(shell.launched.isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Nessuna applicazione è associata al file riepilogo_progetti"));
    // The log line names the launcher, then the folder, then the folder's mode written in octal.
    EXPECT_EQ(logLines().last(), QStringLiteral("PC07 - DA Main - Programma dei report non avviato: ") +
                                     launcher() + QStringLiteral(": cartella ") + dir.path() +
                                     QStringLiteral(" modificabile dal gruppo o da altri (modo 0777)"));
}

TEST_F(FrmMainTest, ALauncherOfAnotherUserIsNotStarted) {
    // Giving a file away takes the administrator's rights.
    ASSERT_TRUE(runsAsRoot()) << "needs root to hand the launcher to another user";
    const QByteArray path = QFile::encodeName(launcher());
    const QString link = dir.filePath(QStringLiteral("run-link"));
    // The symlink lets the test judge a link while its target's owner changes.
    ASSERT_TRUE(QFile::link(launcher(), link));
    const struct {
        const char* name;
        uid_t owner;
        bool started;
    } cases[] = {{"root", 0, true}, {"nobody", 65534, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chown(path.constData(), c.owner, 0), 0);
        shell.launched.clear();
        boxes.shown.clear();
        frmMain w;
        w.executeReportBrio();
        EXPECT_EQ(shell.launched.size(), c.started ? 1 : 0);
        EXPECT_EQ(boxes.shown.size(), c.started ? 0 : 1);
        // A link to the launcher is judged by what it leads to, and by its own owner.
        QString why;
        // The second argument receives the reason for a refusal, which is printed if the
        // expectation fails.
        EXPECT_EQ(isTrustedProgram(link, &why), c.started) << why.toStdString();
    }
    // With the target back under root, lchown changes only the link's own owner, so the two checks
    // below show a link is refused for its own owner even when its target is accepted.
    ASSERT_EQ(::chown(path.constData(), 0, 0), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 0), 0);
    EXPECT_TRUE(isTrustedProgram(launcher()));
    EXPECT_FALSE(isTrustedProgram(link));
}

TEST_F(FrmMainTest, WithoutAReportNameNothingStarts) {
    // None of these three workstations has a report name, and each gets its own window and a
    // cleared box list.
    for (const char* pc : {"PC03", "PC42", "PC99"}) {
        SCOPED_TRACE(pc);
        gIdPc = QString::fromLatin1(pc);
        boxes.shown.clear();
        frmMain w;
        click(w.lblCommand[0]);
        EXPECT_TRUE(shell.launched.isEmpty());
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.last().text, QStringLiteral("Nessun report associato"));
        EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
        EXPECT_EQ(boxes.last().icon, MsgIcon::Critical);
    }
}

// A report name that cannot be read is no "no report": the failure is told
// and nothing starts.
TEST_F(FrmMainTest, AReportNameThatCannotBeReadIsToldNotTakenForNone) {
    frmMain w;
    {
        // The read happens while the guard holds the nomiutenti table. Leaving the block releases
        // it before the checks.
        TableHeld held(conn(), databaseName(), QStringLiteral("nomiutenti"));
        click(w.lblCommand[0]);
    }
    EXPECT_TRUE(shell.launched.isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Impossibile leggere il report della postazione PC07: il database è "
                             "occupato da un'altra operazione. Riprovare tra qualche istante."));
    EXPECT_EQ(boxes.last().title, QStringLiteral("VELMARO"));
    // A read failure uses the exclamation icon and names the workstation. A missing report name
    // uses the critical icon.
    EXPECT_EQ(boxes.last().icon, MsgIcon::Exclamation);
}

TEST_F(FrmMainTest, DisabledEntriesAndTheExitCaptionDoNothing) {
    frmMain w;
    for (QWidget* c : {static_cast<QWidget*>(w.imgCommand[2]), static_cast<QWidget*>(w.lblCommand[2]),
                       static_cast<QWidget*>(w.imgCommand[3]), static_cast<QWidget*>(w.lblCommand[3]),
                       static_cast<QWidget*>(w.lblBtnEsci)})
        click(c);
    // Calling the handlers directly, not only clicking the disabled widgets, shows that the
    // handlers themselves also do nothing for these indexes here.
    w.imgCommand_Click(2);
    w.lblCommand_Click(3);
    EXPECT_TRUE(shell.launched.isEmpty());
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
    // A click on the Esci caption, unlike the Esci image, leaves the connection open.
    EXPECT_TRUE(conn().isOpen());
}

// Only the right button with Shift+Ctrl+Alt logs the request; every other
// button or shift state leaves the log as it was.
TEST_F(FrmMainTest, TheOrderLoadRequestIsLoggedOnlyForTheRightButtonWithShiftCtrlAlt) {
    frmMain w;
    // The arguments are button, shift state, x and y. Button 1 is left, 2 is right and 4 is
    // middle. Shift states add Shift 1, Ctrl 2 and Alt 4, so Shift+Ctrl is 3.
    w.logRichiestaCaricoOdl(1, 7, 10, 10); // left button
    w.logRichiestaCaricoOdl(2, 3, 10, 10); // Shift+Ctrl
    w.logRichiestaCaricoOdl(2, 0, 10, 10);
    w.logRichiestaCaricoOdl(4, 7, 10, 10); // middle button
    EXPECT_TRUE(logLines().isEmpty());
    // Only button 2 with shift state 7 (1 + 2 + 4) writes the line.
    w.logRichiestaCaricoOdl(2, 7, 10, 10);
    EXPECT_EQ(logLines(), QStringList{"PC07 - Richiesto carico ODL programmatori"});
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(FrmMainTest, EntriesOpenTheirWindowsThroughTheLauncher) {
    RecordingLauncher windows;
    frmMain w;
    click(w.imgAttivitaLumoXL);
    click(w.lblMandatoTecnico);
    click(w.imgMandatoAttivita);
    click(w.lblMandatoProgrammazione);
    click(w.lblOfferte);
    click(w.lblDefinizionePriorita); // only the image of the planner reacts
    click(w.imgDefinizionePriorita);
    // entries names each opened window with the method used to open it, in the order the clicks
    // opened them.
    EXPECT_EQ(windows.entries(), (QStringList{"frmAttivita.execute", "frmMandatoLumoXL.execute",
                                              "frmMandatoAttivita.execute", "frmMandatoLumo03.execute",
                                              "frmCercaOfferte.gestioneOfferte", "frmPriorita.show"}));
    // The activity window gets three empty strings and the consultant report gets two, as the two
    // argument checks show.
    EXPECT_EQ(windows.opened.at(0).arguments, (QVariantList{QString(), QString(), QString()}));
    EXPECT_EQ(windows.opened.at(2).arguments, (QVariantList{QString(), QString()}));
    // Only four entries log their opening. The Offerte and planner entries open without a log
    // line.
    EXPECT_EQ(logLines(), (QStringList{"PC07 - DA Main - IN -> Attività (Attività)",
                                       "PC07 - DA Main - IN -> MandatoLumoXL (Rapporto tecnico)",
                                       "PC07 - DA Main - IN -> MandatoAttività (Rapporto consulente)",
                                       "PC07 - DA Main - IN -> MandatoLumo03 (Rapporto programmatore)"}));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// A window that fails to open is shown as failed, never a click that does
// nothing: the failure is logged and told.
TEST_F(FrmMainTest, AnEntryThatFailsToOpenIsTold) {
    class Rotto final : public WindowLauncher {
      public:
        // The stub registers itself for its whole scope and unregisters in its destructor, so
        // later tests do not reach a launcher that always throws.
        Rotto() { setWindowLauncher(this); }
        ~Rotto() override { setWindowLauncher(nullptr); }
        WindowResult open(const QString&, const QVariantList&) override {
            throw VelmaroError(-1, QStringLiteral("finestra non aperta"));
        }
    } windows;
    frmMain w;
    click(w.imgAttivitaLumoXL);
    click(w.imgOfferte);
    ASSERT_EQ(boxes.shown.size(), 2);
    // Each failed open shows the error's code and text as "-1 - finestra non aperta".
    EXPECT_EQ(boxes.texts(), (QStringList{"-1 - finestra non aperta", "-1 - finestra non aperta"}));
    const QStringList righe = logLines();
    // Three log lines are required, but only the first two are checked: the Attività entry line
    // and the error line.
    ASSERT_EQ(righe.size(), 3) << righe.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(righe.at(0), QStringLiteral("PC07 - DA Main - IN -> Attività (Attività)"));
    EXPECT_TRUE(righe.at(1).contains(QStringLiteral("ERRORE -1 - finestra non aperta")))
        << righe.at(1).toStdString();
}

TEST_F(FrmMainTest, ProjectEntriesPickThenOpenTheEditor) {
    RecordingLauncher windows;
    frmMain w;
    // Their captions, when enabled, dispatch to the project windows.
    w.lblCommand[2]->setText(QStringLiteral("Nuovo Progetto"));
    // With the recording launcher, index 2 opens the project editor and index 3 opens the project
    // search.
    w.imgCommand_Click(2);
    // The search returns no choice here, so the editor is not opened after it.
    w.lblCommand_Click(3);
    EXPECT_EQ(windows.entries(),
              (QStringList{"frmProgetti.execute", "frmCercaProgetti.getProgettoSelezionato"}));
    windows.opened.clear();
    // The search now answers with a chosen project 2401, and the editor follows with that code as
    // its only argument.
    windows.results.insert(QStringLiteral("frmCercaProgetti.getProgettoSelezionato"),
                           WindowResult{true, QStringLiteral("2401")});
    w.lblCommand_Click(3);
    ASSERT_EQ(windows.entries(),
              (QStringList{"frmCercaProgetti.getProgettoSelezionato", "frmProgetti.execute"}));
    EXPECT_EQ(windows.opened.at(1).arguments, QVariantList{QStringLiteral("2401")});
}

TEST_F(FrmMainTest, ExitEndsTheSession) {
    frmMain w;
    w.show();
    // Esci hides the window, closes the connection and logs the end of the session.
    click(w.imgEsci);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(conn().isOpen());
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("PC07 - Fine Sessione Velmaro")});
    // The connection is reopened for the fixture and for any later use of conn().
    TestDatabase::connect(databaseName());
}

// A record the back office holds and the database does not can be finished
// only while the program runs: leaving names it, and No keeps the program.
TEST_F(FrmMainTest, ExitNamesTheRecordsTheDatabaseHasNotTakenAndNoStays) {
    // The held record's name is the text that the exit question lists.
    registrazioniSospese().tieni(GenereRegistrazione::MandatoProgrammatore, QStringLiteral("LB/2007"),
                                 QStringLiteral("Il mandato 2007"), {}, 0, std::nullopt);
    frmMain w;
    w.show();
    // Answers are taken from the queue in order. No keeps the window, the connection and the held
    // record, and writes nothing to the log.
    boxes.answers.enqueue(MsgAnswer::No);
    click(w.imgEsci);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(conn().isOpen());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("\r\nIl mandato 2007\r\n")))
        << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
    EXPECT_TRUE(logLines().isEmpty());

    boxes.answers.enqueue(MsgAnswer::Yes);
    // The second Esci asks again. Yes logs the names still held, then the end of the session, in
    // that order.
    click(w.imgEsci);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(conn().isOpen());
    EXPECT_EQ(
        logLines(),
        (QStringList{QStringLiteral("PC07 - Uscita con registrazioni in sospeso, nel gestionale e non nel "
                                    "database: Il mandato 2007"),
                     QStringLiteral("PC07 - Fine Sessione Velmaro")}));
    // The record is released and the connection reopened so TearDown and later tests start clean.
    registrazioniSospese().svuota();
    TestDatabase::connect(databaseName());
}

} // namespace

namespace {

// The exit question left to its default answer (the user closes it, or
// presses Enter) keeps the program and every record it names; Esci and the
// window's cross alike.
TEST_F(FrmMainTest, TheExitQuestionLeftToItsDefaultKeepsTheProgram) {
    // The two held records are listed in the exit question in the order they were held, separated
    // by CRLF.
    registrazioniSospese().tieni(GenereRegistrazione::Ordine, QStringLiteral("10008"),
                                 QStringLiteral("L'ordine 10008"), {}, 0, std::nullopt);
    registrazioniSospese().tieni(GenereRegistrazione::Progetto, QStringLiteral("2404"),
                                 QStringLiteral("La modifica del progetto 2404"), {}, 0, std::nullopt);
    frmMain w;
    w.show();
    const std::vector<std::pair<const char*, std::function<void()>>> uscite = {
        {"Esci", [&] { click(w.imgEsci); }},
        {"the window's cross", [&] { w.close(); }},
    };
    for (const auto& [nome, esci] : uscite) {
        SCOPED_TRACE(nome);
        boxes.shown.clear();
        // No answer is queued, so the question gets its default answer, which must keep the
        // program.
        esci();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(
            boxes.last().text,
            QStringLiteral("Sono nel gestionale ma non nel database:\r\nL'ordine 10008\r\nLa modifica del "
                           "progetto 2404\r\nChiudendo il programma non potranno più essere completati da "
                           "qui.\r\nUscire comunque?"));
        EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(conn().isOpen());
        EXPECT_TRUE(logLines().isEmpty());
    }
    // Both records are still held after the two refused exits, in their original order.
    EXPECT_EQ(registrazioniSospese().nomi(), (QStringList{QStringLiteral("L'ordine 10008"),
                                                          QStringLiteral("La modifica del progetto 2404")}));
    registrazioniSospese().svuota();
}

} // namespace
