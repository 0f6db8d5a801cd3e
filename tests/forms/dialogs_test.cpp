// The generic dialogs, driven offscreen through their controls.
#include "forms/frmcommon.h"
#include "forms/frmdata.h"
#include "forms/frmdisplay.h"
#include "forms/frmshowtooltip.h"
#include "forms/frmtext.h"
#include "support/fakes.h"
#include "support/keyinput.h"
#include "support/modal.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Looks up a command image by its object name and clicks it. ASSERT_NE returns from this helper
// only, so a missing image is reported with its name and the null pointer is never used.
void click(QWidget* window, const char* name) {
    auto* image = child<CommandImage>(window, name);
    ASSERT_NE(image, nullptr) << name;
    image->click();
}

// The part of the primary screen left free for windows. The placement expectations below are
// measured against it.
QRect screenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

// The captions and sizes are checked right after construction, before any dialog has been shown.
TEST(Dialogs, CaptionsAndSizes) {
    frmText text;
    frmData data;
    frmDisplay display;
    frmShowToolTip tip;
    EXPECT_EQ(text.windowTitle(), QStringLiteral("VELMARO"));
    EXPECT_EQ(text.size(), QSize(748, 544));
    EXPECT_EQ(data.windowTitle(), QStringLiteral("DATA"));
    EXPECT_EQ(data.size(), QSize(465, 127));
    EXPECT_EQ(display.windowTitle(), QStringLiteral("VELMARO"));
    EXPECT_EQ(display.size(), QSize(396, 127));
    EXPECT_EQ(tip.size(), QSize(764, 147));
    // No control box on the three fixed dialogs; the viewer has its close box.
    for (QWidget* w :
         {static_cast<QWidget*>(&text), static_cast<QWidget*>(&data), static_cast<QWidget*>(&display)})
        EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint) << w->objectName().toStdString();
    EXPECT_TRUE(tip.windowFlags() & Qt::WindowCloseButtonHint);
    // Command images never take the focus from the field being edited.
    for (const char* name : {"imgEsci", "imgConferma", "imgAllegaDocumenti", "imgAllegaFile"})
        EXPECT_EQ(child<CommandImage>(&text, name)->focusPolicy(), Qt::NoFocus) << name;
    // Both dialogs hold a label with the same object name but different texts, so each lookup is
    // made within its own window.
    EXPECT_EQ(child<QLabel>(&display, "lblData(1)")->text(), QStringLiteral("Elaborazione in corso..."));
    EXPECT_EQ(child<QLabel>(&data, "lblData(1)")->text(), QStringLiteral("Data Inizio"));
    // The date box takes at most six typed characters.
    auto* date = child<QLineEdit>(&data, "txtDataInizio");
    // Clearing first removes any suggested text, so all six places are free. Of the eight digits
    // typed, only the first six stay.
    date->clear();
    typeText(date, QStringLiteral("01012026"));
    EXPECT_EQ(date->text(), QStringLiteral("010120"));
}

TEST(TextEditor, EsciGivesBackTheStartingText) {
    frmText editor;
    // The lambda given to whenModal drives the window that getText opens, and it ends by closing
    // that window through one of its controls.
    whenModal([](QWidget* w) {
        auto* box = child<QPlainTextEdit>(w, "txtText");
        // getText puts the text it is given into the box before the window opens.
        EXPECT_EQ(box->toPlainText(), QStringLiteral("abc"));
        typeText(box, QStringLiteral("xyz"));
        // Whatever was typed is dropped when the window is left through imgEsci.
        click(w, "imgEsci");
    });
    // getText returns the text it was called with, unchanged, when imgEsci is used.
    EXPECT_EQ(editor.getText(QStringLiteral("abc")), QStringLiteral("abc"));
    // Leaving also hides the editor, so it is not visible once getText has returned.
    EXPECT_FALSE(editor.isVisible());
}

TEST(TextEditor, ConfermaGivesTheEditedTextWithoutOuterBlanks) {
    frmText editor;
    whenModal([](QWidget* w) {
        auto* box = child<QPlainTextEdit>(w, "txtText");
        box->clear();
        // The "|" typed here never enters the box, because the result has none. The blanks are
        // only trimmed at the outer ends, on imgConferma.
        typeText(box, QStringLiteral("  prima|"));
        // Return inserts a line break, which reaches the result as "\n".
        pressKey(box, Qt::Key_Return, QStringLiteral("\r"));
        typeText(box, QStringLiteral("seconda riga  "));
        click(w, "imgConferma");
    });
    // Worked through: "  prima" + "\n" + "seconda riga  ", trimmed at both ends, gives
    // "prima\nseconda riga".
    EXPECT_EQ(editor.getText(QStringLiteral("abc")), QStringLiteral("prima\nseconda riga"));
}

TEST(TextEditor, AStoredSeparatorSurvivesAnEdit) {
    frmText editor;
    whenModal([](QWidget* w) {
        auto* box = child<QPlainTextEdit>(w, "txtText");
        box->moveCursor(QTextCursor::End);
        // The "|" in the typed " e|d" is refused, yet the one already in the stored "a|b" is kept.
        // The box ends as "a|b ed".
        typeText(box, QStringLiteral(" e|d"));
        click(w, "imgConferma");
    });
    EXPECT_EQ(editor.getText(QStringLiteral("a|b")), QStringLiteral("a|b ed"));
}

TEST(TextEditor, LineBreaksAtTheEndsStay) {
    frmText editor;
    // The text is confirmed without any edit.
    whenModal([](QWidget* w) { click(w, "imgConferma"); });
    // An unchanged text comes back exactly as given: its outer line breaks and inner blanks are
    // not trimmed, unlike an edited text.
    EXPECT_EQ(editor.getText(QStringLiteral("\n  nota  \n")), QStringLiteral("\n  nota  \n"));
}

TEST(TextEditor, ClosesOnlyThroughItsButtons) {
    frmText editor;
    whenModal([](QWidget* w) {
        pressKey(w, Qt::Key_Escape, QStringLiteral("\x1b"));
        w->close();
        // The window is still open after both the Escape key and a close() request.
        EXPECT_TRUE(w->isVisible());
        click(w, "imgEsci");
    });
    EXPECT_EQ(editor.getText(QStringLiteral("abc")), QStringLiteral("abc"));
}

// The first editor is opened through getText and must not show the attachment strip. The second is
// opened through getTextWithAttach and must show it, with its scroll bar below the text.
TEST(TextEditor, AttachmentStripOnlyWithAttach) {
    {
        frmText editor;
        whenModal([](QWidget* w) {
            for (const char* name :
                 {"picAllegati", "HSBAllegati", "imgAllegaDocumenti", "lblbtnAllega", "lblBtnAllegaDocumenti",
                  "imgAllegaFile", "lblBtnAllegaFile", "hScrollShiftForm"})
                EXPECT_FALSE(child<QWidget>(w, name)->isVisible()) << name;
            // Without the strip, the text pane and its box take these fixed heights.
            EXPECT_EQ(child<QWidget>(w, "picText")->height(), 534);
            EXPECT_EQ(child<QWidget>(w, "txtText")->height(), 524);
            click(w, "imgEsci");
        });
        // An empty text is a valid argument here. The call exists only so that the lambda above
        // runs.
        editor.getText(QString());
    }
    {
        frmText editor;
        whenModal([](QWidget* w) {
            for (const char* name : {"picAllegati", "HSBAllegati", "imgAllegaDocumenti", "lblbtnAllega",
                                     "lblBtnAllegaDocumenti", "imgAllegaFile", "lblBtnAllegaFile"})
                EXPECT_TRUE(child<QWidget>(w, name)->isVisible()) << name;
            // hScrollShiftForm stays hidden in both modes.
            EXPECT_FALSE(child<QWidget>(w, "hScrollShiftForm")->isVisible());
            auto* text = child<QWidget>(w, "picText");
            auto* strip = child<QWidget>(w, "picAllegati");
            auto* bar = child<QWidget>(w, "HSBAllegati");
            // The text pane, the strip and the bar are stacked top to bottom without overlapping,
            // and the bar ends inside the window.
            EXPECT_LT(text->geometry().bottom(), strip->geometry().top());
            EXPECT_LT(strip->geometry().bottom(), bar->geometry().top());
            EXPECT_LE(bar->geometry().bottom(), w->height());
            click(w, "imgConferma");
        });
        // getTextWithAttach trims the outer blanks just as getText does, so " a " gives "a".
        EXPECT_EQ(editor.getTextWithAttach(QStringLiteral(" a ")), QStringLiteral("a"));
    }
}

TEST(TextEditor, PlacedAtTheTopOnlyOnAn800x600Screen) {
    FakeHostInfo host;
    for (const QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
        // The size set on host.screen chooses which placement is expected. The expected
        // coordinates themselves come from the real screen area.
        host.screen = screen;
        frmText editor;
        QPoint where;
        // The frame position is read inside the lambda, while the window is still open.
        whenModal([&where](QWidget* w) {
            where = w->frameGeometry().topLeft();
            click(w, "imgEsci");
        });
        editor.getText(QString());
        const QRect area = screenArea();
        // The window is centred horizontally in both cases, with integer division: left = area.x +
        // (area.width − frame width) / 2.
        EXPECT_EQ(where.x(), area.x() + (area.width() - editor.frameGeometry().width()) / 2);
        // Only on the 800x600 size is the top edge expected at the top of the area. Otherwise the
        // window is centred vertically by the same formula.
        if (screen == QSize(800, 600))
            EXPECT_EQ(where.y(), area.top());
        else
            EXPECT_EQ(where.y(), area.y() + (area.height() - editor.frameGeometry().height()) / 2);
    }
}

TEST(DatePrompt, ConfirmedAtOnceGivesTheSuggestedDate) {
    frmData prompt;
    whenModal([](QWidget* w) {
        // The prompt opens with "010104" in the box, and confirming at once returns that same
        // text.
        EXPECT_EQ(child<QLineEdit>(w, "txtDataInizio")->text(), QStringLiteral("010104"));
        click(w, "imgConferma");
    });
    EXPECT_EQ(prompt.getData(), QStringLiteral("010104"));
}

TEST(DatePrompt, InvalidDateIsRefusedAndTheWindowStays) {
    // box.shown collects the messages raised while the prompt is open. It is counted once inside
    // the lambda and once after it.
    RecordingMessageBox box;
    frmData prompt;
    whenModal([&box](QWidget* w) {
        auto* date = child<QLineEdit>(w, "txtDataInizio");
        date->clear();
        // Only digits reach the box, and only six of them, so "31/02/99x" becomes "310299".
        typeText(date, QStringLiteral("31/02/99x"));
        EXPECT_EQ(date->text(), QStringLiteral("310299"));
        // A 31 February is not a valid date. imgConferma keeps the window open and raises exactly
        // one message.
        click(w, "imgConferma");
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(box.shown.size(), 1);
        EXPECT_EQ(box.last().text, QStringLiteral("Data inizio non valida."));
        EXPECT_EQ(box.last().title, QStringLiteral("ATTENZIONE"));
        EXPECT_EQ(box.last().icon, MsgIcon::Information);

        date->clear();
        // A 29 February in this six-digit form is accepted and closes the prompt.
        typeText(date, QStringLiteral("290208"));
        click(w, "imgConferma");
    });
    EXPECT_EQ(prompt.getData(), QStringLiteral("290208"));
    // The accepted date raised no second message.
    EXPECT_EQ(box.shown.size(), 1);
}

TEST(DatePrompt, EsciGivesAnEmptyText) {
    frmData prompt;
    whenModal([](QWidget* w) { click(w, "imgEsci"); });
    // imgEsci gives an empty QString, not the suggested date.
    EXPECT_EQ(prompt.getData(), QString());
}

TEST(BusyWindow, ShowsAtOnceOwnedByTheCaller) {
    QWidget owner;
    owner.show();
    bool queuedRan = false;
    // A zero-delay timer fires only when the event loop runs. queuedRan being true shows that
    // display processed events before it returned.
    QTimer::singleShot(0, [&queuedRan]() { queuedRan = true; });
    frmDisplay busy;
    busy.display(QStringLiteral("Aggiornamento conferme"), &owner);
    EXPECT_TRUE(queuedRan);
    EXPECT_TRUE(busy.isVisible());
    // The window is shown non-modally, as a child of the widget passed to display.
    EXPECT_FALSE(busy.isModal());
    EXPECT_EQ(busy.parentWidget(), &owner);
    // lblData(1) keeps its own fixed text, even though display was given a different string.
    EXPECT_EQ(child<QLabel>(&busy, "lblData(1)")->text(), QStringLiteral("Elaborazione in corso..."));
    busy.close(); // the user has no way to close it
    EXPECT_TRUE(busy.isVisible());
    // Only unload hides the window.
    busy.unload();
    EXPECT_FALSE(busy.isVisible());
}

TEST(TextViewer, ShowsTheTextReadOnlyUnderTheCaption) {
    QWidget owner;
    owner.setGeometry(100, 100, 900, 500);
    owner.show();
    frmShowToolTip viewer;
    whenModal([&owner](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Ordine 123"));
        auto* text = child<QPlainTextEdit>(w, "txtDisplayToolTip");
        EXPECT_EQ(text->toPlainText(), QStringLiteral("riga 1\nriga 2"));
        // Neither typing nor Backspace changes the text, because the box is read-only.
        typeText(text, QStringLiteral("xyz"));
        pressKey(text, Qt::Key_Backspace, QStringLiteral("\b"));
        EXPECT_EQ(text->toPlainText(), QStringLiteral("riga 1\nriga 2"));
        // displayToolTip parents the viewer to the owner it is given.
        EXPECT_EQ(w->parentWidget(), &owner);
        // The viewer is centred horizontally on its owner's frame.
        EXPECT_EQ(w->frameGeometry().center().x(), owner.frameGeometry().center().x());
        // Unlike the text editor, this window closes on a plain close() request.
        w->close();
    });
    // The first argument becomes the caption and the second becomes the box text.
    viewer.displayToolTip(QStringLiteral("Ordine 123"), QStringLiteral("riga 1\nriga 2"), &owner);
    EXPECT_FALSE(viewer.isVisible());
}

TEST(ListCellHitTest, ItemAndSubItemUnderThePoint) {
    QTreeWidget list;
    list.setColumnCount(3);
    list.setRootIsDecorated(false);
    for (int i = 0; i < 3; ++i)
        new QTreeWidgetItem(&list, {QStringLiteral("r%1").arg(i), QStringLiteral("a%1").arg(i),
                                    QStringLiteral("b%1").arg(i)});
    for (int c = 0; c < 3; ++c)
        list.setColumnWidth(c, 100);
    list.resize(400, 300);
    list.show();

    // The points are given in the list's own coordinates, so the viewport's offset inside the list
    // is added to the viewport positions.
    const QPoint viewport = list.viewport()->geometry().topLeft();
    // A point of the list in twips, from a column and a row of the viewport.
    auto at = [&](int xInViewport, int row) {
        // Taking the row's vertical centre keeps the point inside that row, whatever the row
        // height.
        const QRect rect = list.visualItemRect(list.topLevelItem(row));
        return QPoint((viewport.x() + xInViewport) * kTwipsPerPixel,
                      (viewport.y() + rect.center().y()) * kTwipsPerPixel);
    };

    QTreeWidgetItem* item = nullptr;
    // The starting value shows that a point in the first column leaves subItem unwritten: it stays
    // 99.
    int subItem = 99;
    QPoint p = at(50, 1);
    getListSubItemAt(&list, p.x(), p.y(), item, subItem);
    EXPECT_EQ(item, list.topLevelItem(1));
    EXPECT_EQ(subItem, 99);

    // The columns are 100 pixels wide, so x 250 falls in column 2 and x 150 in column 1.
    p = at(250, 2);
    getListSubItemAt(&list, p.x(), p.y(), item, subItem);
    EXPECT_EQ(item, list.topLevelItem(2));
    EXPECT_EQ(subItem, 2);
    EXPECT_EQ(item->text(subItem), QStringLiteral("b2"));

    p = at(150, 0);
    getListSubItemAt(&list, p.x(), p.y(), item, subItem);
    EXPECT_EQ(subItem, 1);

    // Below the last row: no item, the sub-item stays.
    subItem = 7;
    // The point is below every row, so no item is found and subItem keeps the 7 set before the
    // call.
    getListSubItemAt(&list, (viewport.x() + 150) * kTwipsPerPixel, (viewport.y() + 250) * kTwipsPerPixel,
                     item, subItem);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(subItem, 7);

    // On the column titles: no item either.
    getListSubItemAt(&list, 150 * kTwipsPerPixel, (list.header()->height() / 2) * kTwipsPerPixel, item,
                     subItem);
    // The point lies in the header, halfway down its height, where no item is found.
    EXPECT_EQ(item, nullptr);
}
