// Key filters, type-ahead and clear on Delete, driven through real key events
// and through paste and programmatic text.
#include "forms/fieldwidgets.h"
#include "support/keyinput.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// The user's paste: Ctrl+V.
void paste(QWidget* box, const QString& text) {
    // The control character "\x16" goes with Ctrl+V, so the box's own paste runs through the
    // installed filters.
    QGuiApplication::clipboard()->setText(text);
    pressKey(box, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
}

// Builds a QStringList from UTF-8 literals.
QStringList items(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

} // namespace

TEST(KeyFilters, EachFilterLetsThroughItsKeys) {
    struct Case {
        const char* what;
        // Each filter takes a key code and returns it, a replacement, or 0 for a refused key.
        int (*filter)(int);
        int key;
        int expected;
    };
    // The cases cover each filter. Data refuses a seventh digit but passes 8, 9, 10 and 13 even
    // when full. SoloTab passes only 9. Maiuscolo raises letters and keeps blanks and digits.
    // NumeroConSeparatore takes one "." or ":", and turns "," into "." only while neither is
    // present. Pipe refuses only "|".
    const Case cases[] = {
        {"data empty digit", [](int k) { return filtraTastoData(QString(), k); }, '5', '5'},
        {"data 5 chars digit", [](int k) { return filtraTastoData(QStringLiteral("12345"), k); }, '6', '6'},
        {"data 6 chars digit", [](int k) { return filtraTastoData(QStringLiteral("123456"), k); }, '7', 0},
        {"data 6 chars backspace", [](int k) { return filtraTastoData(QStringLiteral("123456"), k); }, 8, 8},
        {"data 6 chars tab", [](int k) { return filtraTastoData(QStringLiteral("123456"), k); }, 9, 9},
        {"data 6 chars enter", [](int k) { return filtraTastoData(QStringLiteral("123456"), k); }, 13, 13},
        {"data line feed", [](int k) { return filtraTastoData(QString(), k); }, 10, 10},
        {"data slash", [](int k) { return filtraTastoData(QString(), k); }, '/', 0},
        {"data letter", [](int k) { return filtraTastoData(QString(), k); }, 'a', 0},
        {"solotab tab", [](int k) { return filtraTastoSoloTab(nullptr, k); }, 9, 9},
        {"solotab backspace", [](int k) { return filtraTastoSoloTab(nullptr, k); }, 8, 0},
        {"solotab digit", [](int k) { return filtraTastoSoloTab(nullptr, k); }, '1', 0},
        {"upper small b", [](int k) { return filtraTastoMaiuscolo(nullptr, k); }, 'b', 'B'},
        {"upper capital", [](int k) { return filtraTastoMaiuscolo(nullptr, k); }, 'Z', 'Z'},
        {"upper blank", [](int k) { return filtraTastoMaiuscolo(nullptr, k); }, ' ', ' '},
        {"upper digit", [](int k) { return filtraTastoMaiuscolo(nullptr, k); }, '7', '7'},
        {"upper minus", [](int k) { return filtraTastoMaiuscolo(nullptr, k); }, '-', 0},
        {"upper slash", [](int k) { return filtraTastoMaiuscolo(nullptr, k); }, '/', 0},
        {"upper accented", [](int k) { return filtraTastoMaiuscolo(nullptr, k); }, 0xE0, 0},
        {"number point allowed", [](int k) { return filtraTastoNumero(QStringLiteral("12"), true, k); }, '.',
         '.'},
        {"number colon allowed", [](int k) { return filtraTastoNumero(QStringLiteral("12"), true, k); }, ':',
         ':'},
        {"number second point", [](int k) { return filtraTastoNumero(QStringLiteral("12.5"), true, k); }, '.',
         0},
        {"number colon after point", [](int k) { return filtraTastoNumero(QStringLiteral("12.5"), true, k); },
         ':', 0},
        {"number point after colon", [](int k) { return filtraTastoNumero(QStringLiteral("8:3"), true, k); },
         '.', 0},
        {"number point refused", [](int k) { return filtraTastoNumero(QStringLiteral("12"), false, k); }, '.',
         0},
        {"number colon refused", [](int k) { return filtraTastoNumero(QStringLiteral("12"), false, k); }, ':',
         0},
        {"number comma", [](int k) { return filtraTastoNumero(QStringLiteral("12"), true, k); }, ',', '.'},
        {"number comma after point", [](int k) { return filtraTastoNumero(QStringLiteral("1.5"), true, k); },
         ',', 0},
        {"number comma after colon", [](int k) { return filtraTastoNumero(QStringLiteral("8:3"), true, k); },
         ',', 0},
        {"number comma refused", [](int k) { return filtraTastoNumero(QStringLiteral("12"), false, k); }, ',',
         0},
        {"number digit", [](int k) { return filtraTastoNumero(QStringLiteral("12.5"), true, k); }, '0', '0'},
        {"number backspace", [](int k) { return filtraTastoNumero(QString(), false, k); }, 8, 8},
        {"pipe pipe", [](int k) { return filtraTastoPipe(nullptr, k); }, '|', 0},
        {"pipe letter", [](int k) { return filtraTastoPipe(nullptr, k); }, 'x', 'x'},
        {"pipe enter", [](int k) { return filtraTastoPipe(nullptr, k); }, 13, 13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.filter(c.key), c.expected) << c.what;
}

TEST(KeyFilters, KeyCodesOfQtKeys) {
    const QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    const QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    const QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\r"));
    const QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    const QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    const QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // keyCodeOf gives Backspace 8, Tab 9, Return 13, and printable keys their character.
    EXPECT_EQ(keyCodeOf(&backspace), 8);
    EXPECT_EQ(keyCodeOf(&tab), 9);
    EXPECT_EQ(keyCodeOf(&enter), 13);
    // Ctrl+Return gives 10, which tells a line feed apart from Return's 13. Keys without text,
    // such as arrows and Delete, give 0.
    EXPECT_EQ(keyCodeOf(&ctrlEnter), 10);
    EXPECT_EQ(keyCodeOf(&letter), 'a');
    EXPECT_EQ(keyCodeOf(&left), 0);
    EXPECT_EQ(keyCodeOf(&del), 0);
}

TEST(KeyFilters, DateBoxTakesSixDigitsTypedOrPasted) {
    QLineEdit box;
    installKeyFilter(&box, KeyRule::Data);
    // The slash and the letter are dropped. The digits 1, 5, 0, 3, 0, 7 fill the six places, then
    // 1 and 9 are refused.
    typeText(&box, QStringLiteral("15/03a0719"));
    EXPECT_EQ(box.text(), QStringLiteral("150307"));
    // Backspace passes even when the box is full, freeing a place for the next digit.
    pressKey(&box, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(box.text(), QStringLiteral("15030"));
    typeText(&box, QStringLiteral("8"));
    EXPECT_EQ(box.text(), QStringLiteral("150308"));

    box.clear();
    // A paste keeps only the digits, and only the first six: "150320".
    paste(&box, QStringLiteral("15/03/2007"));
    EXPECT_EQ(box.text(), QStringLiteral("150320"));
    // What the program shows passes as it is.
    box.setText(QStringLiteral("29/02/08"));
    // The program's setText bypasses the filter, so the slashes stay.
    EXPECT_EQ(box.text(), QStringLiteral("29/02/08"));
}

TEST(KeyFilters, NumberBoxWithAndWithoutSeparator) {
    QLineEdit hours;
    installKeyFilter(&hours, KeyRule::NumeroConSeparatore);
    // The second ".", the ":" and the "," all come after a separator and are refused, leaving
    // "12.53".
    typeText(&hours, QStringLiteral("12.5.:3,"));
    EXPECT_EQ(hours.text(), QStringLiteral("12.53"));
    hours.clear();
    // ":" is taken first, then "." is refused after it and "x" is refused too: "8:305".
    paste(&hours, QStringLiteral("8:30.5x"));
    EXPECT_EQ(hours.text(), QStringLiteral("8:305"));

    QLineEdit km;
    installKeyFilter(&km, KeyRule::Numero);
    // The whole-number rule drops both "." and ":".
    typeText(&km, QStringLiteral("12.5:"));
    EXPECT_EQ(km.text(), QStringLiteral("125"));
    // A stored value shown in a whole-number box stays as it was loaded, and
    // what the user adds to it is still filtered.
    km.setText(QStringLiteral("800.5"));
    EXPECT_EQ(km.text(), QStringLiteral("800.5"));
    // The cursor is placed at the end of "800.5". The point already there does not stop more
    // digits.
    km.setCursorPosition(5);
    typeText(&km, QStringLiteral("x1"));
    // "x" is refused and "1" is added.
    EXPECT_EQ(km.text(), QStringLiteral("800.51"));
    paste(&km, QStringLiteral("2.3"));
    // The pasted "2.3" loses its point: "800.51" + "23".
    EXPECT_EQ(km.text(), QStringLiteral("800.5123"));
}

// With Italian settings the decimal key types ",": an hours box takes it as
// the decimal point, typed or pasted, so "1,5" is an hour and a half.
TEST(KeyFilters, HoursBoxTakesACommaAsTheDecimalPoint) {
    struct Case {
        const char* name;
        bool pasted;
        QString input;
        QString shown;
    };
    // Worked through: in "1,5,0" the first comma becomes "." and the second is refused, giving
    // "1.50". A comma after "." or after ":" is refused.
    const Case cases[] = {
        {"typed", false, "1,5", "1.5"},
        {"typed, second comma dropped", false, "1,5,0", "1.50"},
        {"typed after a point", false, "7.2,5", "7.25"},
        {"pasted", true, "7,25", "7.25"},
        {"pasted, h:mm kept", true, "7:30,5", "7:305"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit hours;
        installKeyFilter(&hours, KeyRule::NumeroConSeparatore);
        if (c.pasted)
            paste(&hours, c.input);
        else
            typeText(&hours, c.input);
        EXPECT_EQ(hours.text(), c.shown);
    }
    // applyKeyRule applies the same rule to a whole string at once.
    EXPECT_EQ(applyKeyRule(KeyRule::NumeroConSeparatore, QStringLiteral("0,75")), QStringLiteral("0.75"));
}

// A whole-number box cannot take a decimal mark; dropping it without a word
// would book 15 for "1,5", so the box says why beside it.
TEST(KeyFilters, WholeNumberBoxSaysWhyItDropsADecimalMark) {
    struct Case {
        const char* name;
        bool pasted;
        QString input;
        QString shown;
        bool warned;
    };
    // Only a dropped "," or "." raises the tooltip. Other refused characters, such as "x", are
    // dropped without one.
    const Case cases[] = {
        {"typed comma", false, "1,5", "15", true},
        {"typed point", false, "2.5", "25", true},
        {"pasted comma", true, "1,500", "1500", true},
        {"pasted point", true, "1.5", "15", true},
        {"digits only", false, "150", "150", false},
        {"other keys dropped quietly", false, "1x5", "15", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tooltip state is global, so it is hidden before each case to keep one case from
        // showing through in the next.
        QToolTip::hideText();
        QLineEdit km;
        installKeyFilter(&km, KeyRule::Numero);
        if (c.pasted)
            paste(&km, c.input);
        else
            typeText(&km, c.input);
        EXPECT_EQ(km.text(), c.shown);
        // The tooltip is expected visible exactly in the cases marked warned.
        EXPECT_EQ(QToolTip::isVisible(), c.warned);
        if (c.warned) {
            EXPECT_EQ(
                QToolTip::text(),
                QStringLiteral("Il campo accetta solo numeri interi: virgola e punto non sono ammessi."));
        }
    }
    QToolTip::hideText();
    // A stored value the program shows is no typing: no warning.
    QLineEdit amount;
    installKeyFilter(&amount, KeyRule::Numero);
    amount.setText(QStringLiteral("800.5"));
    // Text set by the program raises no tooltip.
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST(KeyFilters, CapitalsBox) {
    QLineEdit vehicle;
    installKeyFilter(&vehicle, KeyRule::Maiuscolo);
    // Letters are raised to capitals, "-" and "/" are dropped, and digits are kept.
    typeText(&vehicle, QStringLiteral("fiat-punto/ab1"));
    EXPECT_EQ(vehicle.text(), QStringLiteral("FIATPUNTOAB1"));
    vehicle.clear();
    // A pasted blank is kept and the "-" is dropped.
    paste(&vehicle, QStringLiteral("ab-123 cd"));
    EXPECT_EQ(vehicle.text(), QStringLiteral("AB123 CD"));
}

TEST(KeyFilters, PipeNeverReachesAFreeTextBox) {
    QLineEdit line;
    installKeyFilter(&line, KeyRule::Pipe);
    typeText(&line, QStringLiteral("a|b"));
    EXPECT_EQ(line.text(), QStringLiteral("ab"));
    paste(&line, QStringLiteral("|c|"));
    EXPECT_EQ(line.text(), QStringLiteral("abc"));
    // setText keeps the "|".
    line.setText(QStringLiteral("x|y"));
    EXPECT_EQ(line.text(), QStringLiteral("x|y"));

    QPlainTextEdit note;
    installKeyFilter(&note, KeyRule::Pipe);
    typeText(&note, QStringLiteral("a|b"));
    EXPECT_EQ(note.toPlainText(), QStringLiteral("ab"));
    // Unlike setPlainText, the program's insertPlainText is filtered here, so "|1\n2|3" enters as
    // "1\n23".
    note.insertPlainText(QStringLiteral("|1\n2|3"));
    EXPECT_EQ(note.toPlainText(), QStringLiteral("ab1\n23"));
    // A stored note keeps its "|" when shown and edited.
    note.setPlainText(QStringLiteral("p|q\n|r|"));
    EXPECT_EQ(note.toPlainText(), QStringLiteral("p|q\n|r|"));
    note.moveCursor(QTextCursor::End);
    // The "|" characters already stored stay, while the pasted "s|t" loses its own.
    paste(&note, QStringLiteral("s|t"));
    EXPECT_EQ(note.toPlainText(), QStringLiteral("p|q\n|r|st"));
}

TEST(KeyFilters, PickerBoxTakesOnlyTabAndClearsOnDelete) {
    QLineEdit confirmation;
    // SoloTab refuses every character, typed or pasted, so only the program fills the box.
    installKeyFilter(&confirmation, KeyRule::SoloTab);
    installClearOnDelete(&confirmation);
    typeText(&confirmation, QStringLiteral("abc"));
    paste(&confirmation, QStringLiteral("xyz"));
    EXPECT_EQ(confirmation.text(), QString());

    // The picker sets the box and its tag.
    confirmation.setText(QStringLiteral("CONFERMA 2026/15"));
    setControlTag(&confirmation, QStringLiteral("A-2026-15-1-1"));
    // Backspace is refused too, and the text stays.
    pressKey(&confirmation, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(confirmation.text(), QStringLiteral("CONFERMA 2026/15"));
    // Delete clears the text and the tag together.
    pressKey(&confirmation, Qt::Key_Delete);
    EXPECT_EQ(confirmation.text(), QString());
    EXPECT_EQ(controlTag(&confirmation), QString());
}

TEST(KeyFilters, ClearOnDeleteHelpers) {
    QLineEdit box;
    box.setText(QStringLiteral("x"));
    setControlTag(&box, QStringLiteral("t"));
    // Both calls return 0. Only kKeyDelete clears the text and the tag. Any other key, here 8,
    // leaves them as they are.
    EXPECT_EQ(svuotaCampoSuCanc(&box, 8, 0), 0);
    EXPECT_EQ(box.text(), QStringLiteral("x"));
    EXPECT_EQ(svuotaCampoSuCanc(&box, kKeyDelete, 1), 0);
    EXPECT_EQ(box.text(), QString());
    EXPECT_EQ(controlTag(&box), QString());

    QComboBox list;
    list.addItems(items({"Alfa", "Beta"}));
    list.setCurrentIndex(1);
    setControlTag(&list, QStringLiteral("b"));
    // The same rule applies to a list: only kKeyDelete empties the selection and the tag.
    svuotaComboSuCanc(&list, 8, 0);
    EXPECT_EQ(list.currentIndex(), 1);
    svuotaComboSuCanc(&list, kKeyDelete, 0);
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(controlTag(&list), QString());
}

TEST(TypeAhead, LettersNarrowTheSearch) {
    QComboBox list;
    list.addItems(items({"Alfa", "Beta", "Bianchi"}));
    struct Step {
        int key;
        int selected;
        const char* tag;
        int keyAfter;
    };
    // The search is kept in the tag, and a key that joins the search is set to 0. "b" selects item
    // 1 and "bi" item 2. "bix" matches nothing (-1). Tab clears the tag and passes unchanged as 9.
    // "A" starts a new search, lowered to "a", which selects item 0.
    const Step steps[] = {
        {'b', 1, "b", 0}, {'i', 2, "bi", 0}, {'x', -1, "bix", 0}, {9, -1, "", 9}, {'A', 0, "a", 0},
    };
    for (const auto& s : steps) {
        // The key is copied because the search writes back through its reference argument.
        int key = s.key;
        cercaVoceCombo(&list, key);
        EXPECT_EQ(list.currentIndex(), s.selected) << s.key;
        EXPECT_EQ(controlTag(&list), QString::fromLatin1(s.tag)) << s.key;
        EXPECT_EQ(key, s.keyAfter) << s.key;
    }
}

TEST(TypeAhead, ColonAndSemicolonSearchLikeDigits) {
    QComboBox list;
    list.addItems(items({"10:00", "10:30", "10;x"}));
    // Digits and ":" are consumed like letters. "10:3" selects item 1.
    for (const char c : {'1', '0', ':', '3'}) {
        int key = c;
        cercaVoceCombo(&list, key);
        EXPECT_EQ(key, 0);
    }
    EXPECT_EQ(list.currentIndex(), 1);
    // Clearing the tag starts a fresh search.
    setControlTag(&list, QString());
    for (const char c : {'1', '0', ';'}) {
        int key = c;
        cercaVoceCombo(&list, key);
    }
    EXPECT_EQ(list.currentIndex(), 2);
    // "." does not join the search: it is returned unchanged and the tag is cleared.
    int dot = '.';
    cercaVoceCombo(&list, dot);
    EXPECT_EQ(dot, '.');
    EXPECT_EQ(controlTag(&list), QString());
}

TEST(TypeAhead, FromPositionSkipsTheCompanyCode) {
    QComboBox list;
    list.addItems(items({"001 Rossi", "002 Bianchi", "B03 Verdi"}));
    int key = 'b';
    // Position 5 counts from 1, skipping the three-character code and its blank. "b" matches the
    // fifth character of item 1 only.
    cercaVoceComboDaPosizione(&list, key, 5);
    EXPECT_EQ(list.currentIndex(), 1);
    EXPECT_EQ(key, 0);
    setControlTag(&list, QString());
    key = 'b';
    // Searching from the start, "b" matches the code of item 2 instead.
    cercaVoceCombo(&list, key);
    EXPECT_EQ(list.currentIndex(), 2);
}

TEST(TypeAhead, PictureListBackspaceTakesBackALetter) {
    QComboBox list;
    list.addItems(items({"Anna", "Bruno", "Bice"}));
    int key = 'b';
    // cercaVoceImageCombo narrows the search the same way as cercaVoceCombo.
    cercaVoceImageCombo(&list, key);
    EXPECT_EQ(list.currentIndex(), 1);
    key = 'i';
    cercaVoceImageCombo(&list, key);
    EXPECT_EQ(list.currentIndex(), 2);
    // Backspace is consumed and takes the last letter off the search, leaving "b".
    key = 8;
    cercaVoceImageCombo(&list, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(controlTag(&list), QStringLiteral("b"));
    EXPECT_EQ(list.currentIndex(), 1);
    // With the search empty, item 0 is selected.
    key = 8;
    cercaVoceImageCombo(&list, key);
    EXPECT_EQ(controlTag(&list), QString());
    EXPECT_EQ(list.currentIndex(), 0);
    key = 8; // nothing left to take back
    cercaVoceImageCombo(&list, key);
    EXPECT_EQ(list.currentIndex(), 0);
    // "z" matches no item, so the selection becomes -1.
    key = 'z';
    cercaVoceImageCombo(&list, key);
    EXPECT_EQ(list.currentIndex(), -1);
    // "-" does not join the search: it passes unchanged and clears the tag.
    key = '-';
    cercaVoceImageCombo(&list, key);
    EXPECT_EQ(key, '-');
    EXPECT_EQ(controlTag(&list), QString());
}

TEST(TypeAhead, InstalledOnAListThroughKeyEvents) {
    QComboBox list;
    list.addItems(items({"Alfa", "Beta", "Bianchi"}));
    list.setCurrentIndex(0);
    // Without a search function given, installTypeAhead uses the plain search and clears on
    // Delete.
    installTypeAhead(&list);
    typeText(&list, QStringLiteral("bi"));
    EXPECT_EQ(list.currentIndex(), 2);
    EXPECT_EQ(controlTag(&list), QStringLiteral("bi"));
    // Arrows are no typed characters: the tag stays, the list moves as usual.
    pressKey(&list, Qt::Key_Up);
    EXPECT_EQ(controlTag(&list), QStringLiteral("bi"));
    // Delete clears the selection and the tag, as installClearOnDelete does.
    pressKey(&list, Qt::Key_Delete);
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(controlTag(&list), QString());

    QComboBox companies;
    companies.addItems(items({"001 Rossi", "002 Bianchi"}));
    // Codes 48 to 59 ("0" to "9", ":" and ";") search from the start. Any other key searches from
    // position 5, so letters match the name after the code and "bia" selects item 1.
    installTypeAhead(&companies, [](QComboBox* l, int& k) {
        if (k >= 48 && k <= 59)
            cercaVoceCombo(l, k);
        else
            cercaVoceComboDaPosizione(l, k, 5);
    });
    typeText(&companies, QStringLiteral("bia"));
    EXPECT_EQ(companies.currentIndex(), 1);
}
