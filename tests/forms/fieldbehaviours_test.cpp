// The field behaviours every window shares, on real widgets in a shown
// window: the leave check and its switch, Enter moving on, Delete on key up,
// type-ahead without Delete, the line breaks of long texts and the typed
// limit of multi-line boxes.
#include "common/error.h"
#include "forms/commandimage.h"
#include "forms/fieldwidgets.h"
#include "support/keyinput.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Makes the window the active one, so that the focus moves as a user's would.
void activate(QWidget* window) {
    // Setting the active window and processing events lets the activation and focus events arrive
    // before the test goes on.
    window->show();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
}

// A window with the kinds of control the windows switch the check off with:
// a list, a pane, and a box inside the pane that switches it on again.
class FieldWindow : public ::testing::Test {
  protected:
    // Base members are initialised before those of the derived fixtures, so layout already exists
    // when their initialisers call add.
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);

    // Adding the control to the layout reparents it to window, which then owns it. Returning it
    // lets each derived member be created and added in one line.
    template <class W> W* add(W* w) {
        layout->addWidget(w);
        return w;
    }

    // Gives the control the focus in the active window.
    void focus(QWidget* control) {
        activate(&window);
        control->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        // ASSERT_EQ returns only from focus. The failure is recorded, but the caller goes on with
        // the wrong focus owner.
        ASSERT_EQ(QApplication::focusWidget(), control);
    }
};

class LeaveCheck : public FieldWindow {
  protected:
    QLineEdit* box = add(new QLineEdit);
    QLineEdit* plain = add(new QLineEdit);
    QTreeWidget* list = add(new QTreeWidget);
    QFrame* pane = add(new QFrame);
    // inPane and onAgain are children of pane, not of the window layout. SetUp lays them out
    // inside pane.
    QLineEdit* inPane = new QLineEdit(pane);
    QLineEdit* onAgain = new QLineEdit(pane);
    // A compound control: a frame holding two boxes.
    QFrame* group = add(new QFrame);
    QLineEdit* groupFirst = new QLineEdit(group);
    QLineEdit* groupSecond = new QLineEdit(group);
    // The image is created without a parent, and add then reparents it to the window.
    CommandImage* image = add(new CommandImage(QStringLiteral("imgCerca"), nullptr));
    // A separate top-level window, used to take the activation away from window.
    QWidget other;
    QLineEdit* otherBox = new QLineEdit(&other);
    int boxChecks = 0;
    int groupChecks = 0;

    void SetUp() override {
        auto* paneLayout = new QVBoxLayout(pane);
        paneLayout->addWidget(inPane);
        paneLayout->addWidget(onAgain);
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(groupFirst);
        groupLayout->addWidget(groupSecond);
        // Setting the property on list and pane switches the check off for focus moving to them.
        // false on onAgain switches it back on, overriding its pane.
        list->setProperty(kNoLeaveCheckProperty, true);
        pane->setProperty(kNoLeaveCheckProperty, true);
        onAgain->setProperty(kNoLeaveCheckProperty, false);
        // The check is installed on group as a whole, not on its two boxes, so moving between
        // those boxes runs nothing.
        installLeaveCheck(box, [this] { ++boxChecks; });
        installLeaveCheck(group, [this] { ++groupChecks; });
        // other is shown here so that activate(&other) can switch windows.
        other.show();
    }
};

TEST_F(LeaveCheck, RunsOnlyWhenTheFocusGoesToAControlThatChecks) {
    // Builds a move that hands the focus to target with TabFocusReason.
    const auto to = [](QWidget* target) { return [target] { target->setFocus(Qt::TabFocusReason); }; };
    struct Case {
        const char* what;
        QWidget* from;
        std::function<void()> move;
        int boxChecks;
        int groupChecks;
    };
    // Each case names the control that holds the focus, the move, and how often each check is
    // expected to run. A check runs once only when the focus leaves its control for a control that
    // checks too.
    const Case cases[] = {
        {"to a plain box", box, to(plain), 1, 0},
        {"by a mouse click on a plain box", box, [this] { plain->setFocus(Qt::MouseFocusReason); }, 1, 0},
        {"to a list that switches it off", box, to(list), 0, 0},
        {"into a pane that switches it off", box, to(inPane), 0, 0},
        {"to a box of that pane that switches it on again", box, to(onAgain), 1, 0},
        {"within a compound control", groupFirst, to(groupSecond), 0, 0},
        {"out of a compound control from inside it", groupSecond, to(plain), 0, 1},
        {"to another window", box, [this] { activate(&other); }, 0, 0},
        {"to nothing", box, [this] { box->clearFocus(); }, 0, 0},
        // Command images take no focus: the click's action runs first.
        {"by a click on a command image", box, [this] { image->click(); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The focus is placed before the counters are reset, because placing it can itself move
        // the focus away from a checking control and count.
        focus(c.from);
        boxChecks = 0;
        groupChecks = 0;
        c.move();
        // Lets any queued focus events settle before the counts are read.
        QApplication::processEvents();
        EXPECT_EQ(boxChecks, c.boxChecks);
        EXPECT_EQ(groupChecks, c.groupChecks);
    }
    // A command image never takes the focus, which is why clicking one runs no check.
    EXPECT_EQ(image->focusPolicy(), Qt::NoFocus);
}

TEST_F(LeaveCheck, ChecksRunInOrderAndAFailureStopsNoOther) {
    QStringList ran;
    // Four checks are installed on one control. They are expected to run in the order they were
    // installed.
    installLeaveCheck(plain, [&] { ran << QStringLiteral("first"); });
    installLeaveCheck(plain, [&] {
        ran << QStringLiteral("failing");
        throw VelmaroError(5, QStringLiteral("Invalid procedure call"));
    });
    // installLeaveCheck returns an object per check, and deleting that object removes just that
    // check.
    QObject* removed = installLeaveCheck(plain, [&] { ran << QStringLiteral("removed"); });
    installLeaveCheck(plain, [&] { ran << QStringLiteral("last"); });
    delete removed;

    focus(plain);
    // The exception of "failing" does not stop "last" from running, and the focus still moves on
    // to box.
    box->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("first"), QStringLiteral("failing"), QStringLiteral("last")}));
    EXPECT_EQ(QApplication::focusWidget(), box);
}

// A command finds in the box the number the window read, or runs what leaving
// the box runs (every check, in order) and stops.
TEST_F(LeaveCheck, ACommandReadsANumberTypedAndNotReadFirst) {
    QStringList ran;
    // The first check records the text plain holds at the moment it runs.
    installLeaveCheck(plain, [&] { ran << QStringLiteral("read ") + plain->text(); });
    installLeaveCheck(plain, [&] { ran << QStringLiteral("checked"); });
    // Each case sets the box text and the number marked as read, then says whether
    // readBeforeCommand should let the command act at once. Blanks and leading zeros are ignored
    // in the comparison, so " 02001 " matches "2001".
    const struct {
        const char* what;
        const char* text;
        const char* shown;
        bool enabled;
        bool acts;
    } cases[] = {
        {"the number read", "2001", "2001", true, true},
        {"the number read, blanks and zeros aside", " 02001 ", "2001", true, true},
        {"nothing typed in a new record's box", "", "", true, true},
        {"another number typed over it", "2002", "2001", true, false},
        {"a number typed into a new record's box", "2002", "", true, false},
        {"the number read taken out", "", "2001", true, false},
        {"a box the user cannot type in", "2002", "2001", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ran.clear();
        boxChecks = 0;
        // A disabled box always lets the command act, even with "2002" against "2001".
        plain->setEnabled(c.enabled);
        plain->setText(QString::fromUtf8(c.text));
        markRead(plain, QString::fromUtf8(c.shown));
        // When readBeforeCommand returns false, it has already run every check of plain, in order.
        EXPECT_EQ(readBeforeCommand(plain), c.acts);
        if (c.acts)
            EXPECT_TRUE(ran.isEmpty());
        else
            EXPECT_EQ(ran, (QStringList{QStringLiteral("read ") + c.text, QStringLiteral("checked")}));
        // Only plain's checks run: box's counter stays at zero in every case.
        EXPECT_EQ(boxChecks, 0);
    }
}

// A record forgotten (its owner changed) leaves the number in the box as a
// number typed: the next command reads it first.
TEST_F(LeaveCheck, AForgottenRecordsNumberIsReadAsTyped) {
    int reads = 0;
    installLeaveCheck(plain, [&] { ++reads; });
    // "501" is shown and marked as read, so a command may act at once.
    plain->setText(QStringLiteral("501"));
    markRead(plain, QStringLiteral("501"));
    EXPECT_TRUE(readBeforeCommand(plain));
    // forgetRead clears the number read. "501" then counts as typed, so readBeforeCommand runs the
    // check once and returns false.
    forgetRead(plain);
    EXPECT_EQ(numberRead(plain), QString());
    EXPECT_FALSE(readBeforeCommand(plain));
    EXPECT_EQ(reads, 1);
}

// Enter moves on from the box to the next control that Tab reaches, which
// runs the box's leave check; Ctrl+Enter is a line feed and stays.
class EnterAsTab : public FieldWindow {
  protected:
    // disabled and hidden lie between box and next in the tab order, and the image takes no focus.
    // Tab from box therefore skips all three and lands on next.
    QLineEdit* box = add(new QLineEdit);
    QLineEdit* disabled = add(new QLineEdit);
    QLineEdit* hidden = add(new QLineEdit);
    CommandImage* image = add(new CommandImage(QStringLiteral("imgCerca"), nullptr));
    QLineEdit* next = add(new QLineEdit);
    int checks = 0;
    int arrived = 0;

    void SetUp() override {
        disabled->setEnabled(false);
        hidden->hide();
        installEnterAsTab(box);
        // The Numero filter is installed too, so a digit is typed normally while Enter goes
        // through the filter.
        installKeyFilter(box, KeyRule::Numero);
        installLeaveCheck(box, [this] { ++checks; });
        // Counts the Enter keys that still reach the box itself.
        QObject::connect(box, &QLineEdit::returnPressed, [this] { ++arrived; });
    }
};

TEST_F(EnterAsTab, EnterMovesToTheNextTabStop) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool movesOn;
    };
    const Case cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, true},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, false},
        {"a digit", Qt::Key_1, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        focus(box);
        checks = 0;
        arrived = 0;
        // The digit case sends "1" as its text. Every other case sends "\r".
        pressKey(box, c.key, c.key == Qt::Key_1 ? QStringLiteral("1") : QStringLiteral("\r"), c.modifiers);
        // Keypad Enter and Shift+Enter move on like Enter. Only Ctrl held keeps the focus in the
        // box.
        EXPECT_EQ(QApplication::focusWidget(), c.movesOn ? static_cast<QWidget*>(next) : box);
        // The leave check runs once for each move, through the focus change.
        EXPECT_EQ(checks, c.movesOn ? 1 : 0);
        // The key itself still reaches the box.
        EXPECT_EQ(arrived, c.key == Qt::Key_1 ? 0 : 1);
    }
}

TEST(DeleteKey, ActsOnKeyUpOnly) {
    QLineEdit box;
    int deletes = 0;
    onDeleteKeyUp(&box, [&] { ++deletes; });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &press);
    EXPECT_EQ(deletes, 0);
    // A release flagged as auto-repeat (last argument true) does not act.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&box, &repeated);
    EXPECT_EQ(deletes, 0);
    // Backspace is not Delete and does not act.
    pressKey(&box, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(deletes, 0);
    // A full press and release of Delete acts once.
    pressKey(&box, Qt::Key_Delete);
    EXPECT_EQ(deletes, 1);
    // A failing action is not passed on.
    onDeleteKeyUp(&box, [] { throw VelmaroError(5, QStringLiteral("Invalid procedure call")); });
    // The first action is still installed and counts again. The exception of the second does not
    // escape pressKey.
    pressKey(&box, Qt::Key_Delete);
    EXPECT_EQ(deletes, 2);
}

TEST(DeleteKey, ClearsAListWithOrWithoutTypeAhead) {
    struct Case {
        const char* what;
        std::function<void(QComboBox*)> install;
        bool cleared;
    };
    // Delete is expected to empty the selection (index -1) and the tag, except with type-ahead
    // installed with DeleteKey::Ignored.
    const Case cases[] = {
        {"clear on Delete", [](QComboBox* l) { installClearOnDelete(l); }, true},
        {"type-ahead", [](QComboBox* l) { installTypeAhead(l); }, true},
        {"type-ahead without Delete",
         [](QComboBox* l) { installTypeAhead(l, cercaVoceImageCombo, DeleteKey::Ignored); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QComboBox list;
        list.addItems({QStringLiteral("Anna"), QStringLiteral("Bruno")});
        list.setCurrentIndex(1);
        // The tag holds the typed search. A non-empty "br" shows that Delete clears it too.
        setControlTag(&list, QStringLiteral("br"));
        c.install(&list);
        pressKey(&list, Qt::Key_Delete);
        EXPECT_EQ(list.currentIndex(), c.cleared ? -1 : 1);
        EXPECT_EQ(controlTag(&list), c.cleared ? QString() : QStringLiteral("br"));
    }
}

TEST(TypeAhead, PictureListTakesBackALetterThroughKeyEvents) {
    QComboBox list;
    list.addItems({QStringLiteral("Anna"), QStringLiteral("Bruno"), QStringLiteral("Bice")});
    installTypeAhead(&list, cercaVoceImageCombo, DeleteKey::Ignored);
    // The search "bi" selects item 2.
    typeText(&list, QStringLiteral("bi"));
    EXPECT_EQ(list.currentIndex(), 2);
    // Backspace takes back the "i", leaving the search "b", which selects item 1.
    pressKey(&list, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(list.currentIndex(), 1);
    EXPECT_EQ(controlTag(&list), QStringLiteral("b"));
}

TEST(LongText, KeepsTheStoredLineBreaksOfAnUnchangedText) {
    // A stored text with "\r\n" is shown with a plain "\n", as the first check in the loop proves.
    const QString stored = QStringLiteral("riga uno\r\nriga due");
    struct Case {
        const char* what;
        std::function<void(QPlainTextEdit*)> act;
        QString expected;
    };
    // longText gives back the stored text while the box shows what was loaded, including after an
    // edit that was undone. A real change gives the box text, with "\n" breaks.
    const Case cases[] = {
        {"shown and not touched", [](QPlainTextEdit*) {}, stored},
        {"edited",
         [](QPlainTextEdit* b) {
             b->moveCursor(QTextCursor::End);
             typeText(b, QStringLiteral("!"));
         },
         QStringLiteral("riga uno\nriga due!")},
        {"edited and edited back",
         [](QPlainTextEdit* b) {
             b->moveCursor(QTextCursor::End);
             typeText(b, QStringLiteral("!"));
             pressKey(b, Qt::Key_Backspace, QStringLiteral("\b"));
         },
         stored},
        {"cleared and typed again",
         [](QPlainTextEdit* b) {
             // clearLongText drops the stored text, so the same text set again comes back with
             // plain "\n" breaks.
             clearLongText(b);
             b->setPlainText(QStringLiteral("riga uno\nriga due"));
         },
         QStringLiteral("riga uno\nriga due")},
        {"given a new text", [](QPlainTextEdit* b) { showLongText(b, QStringLiteral("a\r\n\r\nb")); },
         QStringLiteral("a\r\n\r\nb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPlainTextEdit box;
        // showLongText stores the text for this box. A later call replaces it, as the last case
        // shows.
        showLongText(&box, stored);
        EXPECT_EQ(box.toPlainText(), QStringLiteral("riga uno\nriga due"));
        c.act(&box);
        EXPECT_EQ(longText(&box), c.expected);
    }
    // A box never given a stored text returns what it shows.
    QPlainTextEdit typed;
    typeText(&typed, QStringLiteral("x"));
    EXPECT_EQ(longText(&typed), QStringLiteral("x"));
}

TEST(TypedLimit, AMultiLineBoxTakesAtMostItsLengthFromTheUser) {
    QPlainTextEdit box;
    // The Pipe filter drops "|" before the length is counted.
    installKeyFilter(&box, KeyRule::Pipe);
    setTypedMaxLength(&box, 10);
    // Worked through: "abc" plus "defghij" fills the ten places, and "|kl" never enters the box.
    typeText(&box, QStringLiteral("abc|defghijkl"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("abcdefghij"));

    box.setPlainText(QStringLiteral("12345"));
    box.moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral("6|789012"));
    // The paste loses its "|", and only the five characters that fit, "67890", join "12345".
    box.paste();
    EXPECT_EQ(box.toPlainText(), QStringLiteral("1234567890"));

    // Enter is a character like any other.
    box.setPlainText(QStringLiteral("123456789"));
    box.moveCursor(QTextCursor::End);
    // The first Return fills the tenth place as "\n".
    pressKey(&box, Qt::Key_Return, QStringLiteral("\r"));
    // The second Return finds the box full and is refused.
    pressKey(&box, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("123456789\n"));

    // The program's own texts are not cut, and typing over a selection
    // keeps within the length.
    box.setPlainText(QStringLiteral("0123456789ABCDEF"));
    // Text set by the program is not cut to the length, so all sixteen characters stay.
    EXPECT_EQ(box.toPlainText(), QStringLiteral("0123456789ABCDEF"));
    // Typing over the full selection replaces it, so the count starts again from one character.
    box.selectAll();
    typeText(&box, QStringLiteral("z"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("z"));
}

} // namespace
