/*
 * Keyboard and text rules for data-entry widgets. Key filters pass a typed key code, drop it by
 * giving 0, or change it. Type-ahead search in combo lists keeps the typed prefix in the control's
 * tag property. Date, hour, vehicle and mileage texts are checked and converted. installKeyFilter
 * joins a KeyRule to a widget twice over: an event filter handles typed keys, and a validator
 * (line edits) or a document watcher (multi-line boxes) handles text that arrives any other way.
 * Both paths run through applyRuleToKey, so a pasted text gets exactly what typing would.
 */
#include "common/modfields.h"

#include "db/masterlists.h"
#include "platform/messagebox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QValidator>
#include <QVariant>
#include <cmath>
#include <memory>

// The tag property is the state the type-ahead functions share across key presses: the prefix
// typed so far, already lower-cased.
QString controlTag(const QObject* control) {
    return control->property(kTagProperty).toString();
}

void setControlTag(QObject* control, const QString& tag) {
    control->setProperty(kTagProperty, tag);
}

namespace {

bool isDigitCode(int key) {
    return key >= '0' && key <= '9';
}

// Backspace, Tab, line feed and Enter pass every filter that calls this, so editing and moving
// focus keep working.
bool isEditingKey(int key) {
    return key == kKeyBackspace || key == kKeyTab || key == kKeyLineFeed || key == kKeyEnter;
}

// Digits, ":" and ";" (48-59) and the letters: the keys a list search takes.
bool isSearchKey(int key) {
    return (key >= 48 && key <= 59) || (key >= 65 && key <= 90) || (key >= 97 && key <= 122);
}

// First item whose lower-cased text, from the 1-based position start on,
// begins with the prefix; -1 when none does.
int findItem(const QComboBox* list, const QString& prefix, int start) {
    // The item text is lower-cased to match the tag, and compared from the 1-based position start.
    // For example, with start 3 the item "A-ROMA" is compared as "roma".
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i).toLower().mid(start - 1).startsWith(prefix))
            return i;
    }
    return -1;
}

// Rounds halves to the even number.
double roundHalfEven(double value) {
    // Exact halves go to the even neighbour, other values to the nearest whole number: 2.5 gives
    // 2, 3.5 gives 4, 2.6 gives 3.
    const double floorValue = std::floor(value);
    const double diff = value - floorValue;
    if (diff > 0.5)
        return floorValue + 1;
    if (diff < 0.5)
        return floorValue;
    return std::fmod(floorValue, 2.0) == 0 ? floorValue : floorValue + 1;
}

} // namespace

// --- Type-ahead ---

void cercaVoceComboDaPosizione(QComboBox* list, int& keyCode, int start) {
    // A key outside the search set clears the prefix, so the next letter starts a new search. A
    // search key is added to the prefix and consumed by setting keyCode to 0, so the list does not
    // also act on it. The selection is cleared first, so a prefix with no match leaves no item
    // selected. For example, typing "r" and then "o" selects the first item starting with "ro".
    if (!isSearchKey(keyCode)) {
        setControlTag(list, QString());
        return;
    }
    list->setCurrentIndex(-1);
    const QString tag = (controlTag(list) + QChar(keyCode)).toLower();
    setControlTag(list, tag);
    keyCode = 0;
    const int found = findItem(list, tag, start);
    if (found >= 0)
        list->setCurrentIndex(found);
}

void cercaVoceCombo(QComboBox* list, int& keyCode) {
    cercaVoceComboDaPosizione(list, keyCode, 1);
}

// Unlike cercaVoceCombo, Backspace removes the last character of the prefix and searches again.
// When the prefix becomes empty, every item matches, so the first item of a non-empty list is
// selected.
void cercaVoceImageCombo(QComboBox* list, int& keyCode) {
    if (!list)
        return;
    if (keyCode == kKeyBackspace) {
        QString tag = controlTag(list);
        tag.chop(1);
        setControlTag(list, tag);
        list->setCurrentIndex(-1);
        keyCode = 0;
        const int found = findItem(list, tag, 1);
        if (found >= 0)
            list->setCurrentIndex(found);
    } else if (isSearchKey(keyCode)) {
        list->setCurrentIndex(-1);
        const QString tag = (controlTag(list) + QChar(keyCode)).toLower();
        setControlTag(list, tag);
        keyCode = 0;
        const int found = findItem(list, tag, 1);
        if (found >= 0)
            list->setCurrentIndex(found);
    } else {
        setControlTag(list, QString());
    }
    list->update();
}

// Only Delete acts: it clears both the selection and the prefix. The shift argument is not read.
void svuotaComboSuCanc(QComboBox* list, int keyCode, int /*shift*/) {
    if (keyCode != kKeyDelete)
        return;
    list->setCurrentIndex(-1);
    setControlTag(list, QString());
}

// --- Key filters ---

int filtraTastoData(const QString& text, int keyCode) {
    // Editing keys always pass. A digit passes only while the text before it holds at most five
    // characters, so six digits (ddmmyy) are the most a date box takes, and every other key is
    // dropped.
    if (isEditingKey(keyCode))
        return keyCode;
    if (isDigitCode(keyCode) && text.size() <= 5)
        return keyCode;
    return 0;
}

int filtraTastoData(const QLineEdit* box, int keyCode) {
    return filtraTastoData(box->text(), keyCode);
}

// Every key but Tab is dropped, so the box can only be left.
int filtraTastoSoloTab(const QWidget* /*control*/, int keyCode) {
    return keyCode == kKeyTab ? keyCode : 0;
}

// Gives 0 for every key. On Delete it also clears the tag and the text.
int svuotaCampoSuCanc(QLineEdit* box, int keyCode, int /*shift*/) {
    if (keyCode == kKeyDelete) {
        setControlTag(box, QString());
        box->setText(QString());
    }
    return 0;
}

// Editing keys, space, digits and capitals pass. A lower-case letter is lifted by 32 to its
// capital ('a', 97, gives 'A', 65). Any other character, accented letters included, is dropped.
int filtraTastoMaiuscolo(const QWidget* /*control*/, int keyCode) {
    if (isEditingKey(keyCode) || keyCode == ' ' || isDigitCode(keyCode) || (keyCode >= 'A' && keyCode <= 'Z'))
        return keyCode;
    if (keyCode >= 'a' && keyCode <= 'z')
        return keyCode - 32;
    return 0;
}

// Digits and editing keys always pass. A '.' or ':' passes only when separators are allowed and
// the text holds neither yet, so "7.5" cannot take a ':'.
int filtraTastoNumero(const QString& text, bool separatoreAmmesso, int keyCode) {
    if (isEditingKey(keyCode) || isDigitCode(keyCode))
        return keyCode;
    if ((keyCode == '.' || keyCode == ':') && separatoreAmmesso && !text.contains(QLatin1Char('.')) &&
        !text.contains(QLatin1Char(':')))
        return keyCode;
    return 0;
}

int filtraTastoNumero(const QLineEdit* box, bool separatoreAmmesso, int keyCode) {
    return filtraTastoNumero(box->text(), separatoreAmmesso, keyCode);
}

// Every key passes except '|', which is dropped.
int filtraTastoPipe(const QWidget* /*control*/, int keyCode) {
    return keyCode == '|' ? 0 : keyCode;
}

// Maps Qt keys to the program's codes. Backtab counts as Tab, and Ctrl with Return or Enter gives
// the line-feed code. Any other key gives the first UTF-16 unit of its text, or 0 when it types
// nothing (arrows, function keys).
int keyCodeOf(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Backspace:
        return kKeyBackspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return (event->modifiers() & Qt::ControlModifier) ? kKeyLineFeed : kKeyEnter;
    default:
        break;
    }
    const QString text = event->text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

namespace {

// A rule value not listed leaves the key unchanged.
int applyRuleToKey(KeyRule rule, const QString& text, int keyCode) {
    switch (rule) {
    case KeyRule::Data:
        return filtraTastoData(text, keyCode);
    case KeyRule::SoloTab:
        return filtraTastoSoloTab(nullptr, keyCode);
    case KeyRule::Maiuscolo:
        return filtraTastoMaiuscolo(nullptr, keyCode);
    case KeyRule::Numero:
        return filtraTastoNumero(text, false, keyCode);
    case KeyRule::NumeroConSeparatore:
        return filtraTastoNumero(text, true, keyCode);
    case KeyRule::Pipe:
        return filtraTastoPipe(nullptr, keyCode);
    }
    return keyCode;
}

// Runs the characters of added through the rule as if typed after before;
// returns what would have arrived.
QString typeThrough(KeyRule rule, const QString& before, const QString& added) {
    // Each kept character is added to text, so length and separator checks see the characters
    // already let through. For example, with the date rule, "120324x7" gives "120324": 'x' is no
    // digit, and '7' comes when the text already has six characters.
    QString text = before;
    QString out;
    for (const QChar c : added) {
        const int code = c.unicode();
        // In a one-line box the editing keys move focus or delete; as text they
        // mean nothing there. Free text keeps its tabs and line breaks.
        if (code < 32 && rule != KeyRule::Pipe)
            continue;
        const int result = applyRuleToKey(rule, text, code);
        if (result == 0)
            continue;
        text += QChar(result);
        out += QChar(result);
    }
    return out;
}

// Holds a line edit's whole text to the rule, whatever the way it arrived.
class RuleValidator final : public QValidator {
  public:
    RuleValidator(KeyRule rule, QObject* parent) : QValidator(parent), m_rule(rule) {}
    // The whole text is rewritten by the rule and always reported Acceptable, so the box never
    // refuses an edit, it only cleans it. The cursor moves to the cleaned length of the text
    // before it. For example, the number rule turns "1a2" with the cursor at 3 into "12" with the
    // cursor at 2.
    State validate(QString& input, int& pos) const override {
        const QString fixed = applyKeyRule(m_rule, input);
        if (fixed != input) {
            pos = static_cast<int>(applyKeyRule(m_rule, input.left(pos)).size());
            input = fixed;
        }
        return Acceptable;
    }

  private:
    KeyRule m_rule;
};

// Typed keys: passes, drops or changes each one as the rule says.
class KeyRuleFilter final : public QObject {
  public:
    // The filter is parented to the box, so it is deleted with it.
    KeyRuleFilter(KeyRule rule, QWidget* box) : QObject(box), m_rule(rule), m_box(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // m_resending lets the rewritten key, sent back to the same widget, pass through this
        // filter untouched instead of being filtered a second time.
        if (event->type() != QEvent::KeyPress || m_resending)
            return false;
        try {
            auto* key = static_cast<QKeyEvent*>(event);
            const int code = keyCodeOf(key);
            // Keys that type nothing, and control shortcuts (copy, paste,
            // select all), are not filtered: what they bring in is checked
            // as text.
            if (code == 0 || code == 127 || (code < 32 && !isEditingKey(code)))
                return false;
            const int result = applyRuleToKey(m_rule, currentText(), code);
            // An unchanged key goes on to the widget. A changed key is sent again as a new event,
            // keeping the Qt key and modifiers but carrying the new text. A dropped key (0) is
            // only consumed.
            if (result == code)
                return false;
            if (result != 0) {
                QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(result)),
                                  key->isAutoRepeat(), static_cast<ushort>(key->count()));
                m_resending = true;
                QCoreApplication::sendEvent(watched, &changed);
                m_resending = false;
            }
            return true;
        } catch (...) {
            // Any exception consumes the key and resets the flag, so later keys are not let
            // through unfiltered.
            m_resending = false;
            return true;
        }
    }

  private:
    // The text before the key arrives. A widget type not listed gives "", so length and separator
    // checks see an empty box.
    QString currentText() const {
        if (auto* line = qobject_cast<QLineEdit*>(m_box))
            return line->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(m_box))
            return plain->toPlainText();
        if (auto* rich = qobject_cast<QTextEdit*>(m_box))
            return rich->toPlainText();
        return QString();
    }

    KeyRule m_rule;
    QWidget* m_box;
    bool m_resending = false;
};

// Text that lands in a multi-line box by paste, drop or the program: each
// added character is held to the rule as if it had been typed.
void guardDocument(QTextDocument* doc, KeyRule rule, QObject* owner) {
    // busy is shared by every copy of the handler, so the replacing insertText does not trigger
    // the check again. The QPointer stops the handler once the document is gone.
    auto busy = std::make_shared<bool>(false);
    QPointer<QTextDocument> guarded(doc);
    QObject::connect(doc, &QTextDocument::contentsChange, owner,
                     [guarded, rule, busy](int position, int /*removed*/, int added) {
                         if (*busy || added <= 0 || !guarded)
                             return;
                         // A whole new text reports one character more than the
                         // document holds (its closing paragraph mark).
                         const int end = qMin(position + added, guarded->characterCount() - 1);
                         if (end <= position)
                             return;
                         QTextCursor cursor(guarded);
                         cursor.setPosition(position);
                         cursor.setPosition(end, QTextCursor::KeepAnchor);
                         // Paragraph breaks come back as U+2029; they are line breaks.
                         QString addedText = cursor.selectedText();
                         addedText.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
                         // Only the text before the insertion point feeds the rule; text after it
                         // is not counted, as with typing at that point.
                         QString before = guarded->toPlainText().left(position);
                         const QString kept = typeThrough(rule, before, addedText);
                         // When the rule changed something, the added range, which is still
                         // selected, is replaced by the kept characters.
                         if (kept == addedText)
                             return;
                         *busy = true;
                         cursor.insertText(kept);
                         *busy = false;
                     });
}

// Key up of Delete handed to a callback.
class DeleteKeyUpFilter final : public QObject {
  public:
    // On release of an unrepeated Delete, the callback gets 1 when Shift is held and 0 otherwise.
    // The event is never consumed, and exceptions from the callback are swallowed.
    DeleteKeyUpFilter(QObject* parent, std::function<void(int)> onDelete)
        : QObject(parent), m_onDelete(std::move(onDelete)) {}
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Delete || key->isAutoRepeat())
            return false;
        try {
            m_onDelete(static_cast<int>(key->modifiers() & Qt::ShiftModifier ? 1 : 0));
        } catch (...) {
        }
        return false;
    }

  private:
    std::function<void(int)> m_onDelete;
};

// Key presses go to the search function with the program's key code. A press is consumed only when
// the search sets the code to 0. Releasing Delete clears the list. Any exception consumes the
// event.
class TypeAheadFilter final : public QObject {
  public:
    TypeAheadFilter(QComboBox* list, TypeAheadSearch search)
        : QObject(list), m_list(list), m_search(std::move(search)) {}
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        try {
            if (event->type() == QEvent::KeyPress) {
                int code = keyCodeOf(static_cast<QKeyEvent*>(event));
                if (code == 0)
                    return false;
                m_search(m_list, code);
                return code == 0;
            }
            if (event->type() == QEvent::KeyRelease) {
                auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() == Qt::Key_Delete && !key->isAutoRepeat())
                    svuotaComboSuCanc(m_list, kKeyDelete, key->modifiers() & Qt::ShiftModifier ? 1 : 0);
            }
        } catch (...) {
            return true;
        }
        return false;
    }

  private:
    QComboBox* m_list;
    TypeAheadSearch m_search;
};

} // namespace

// The whole text is checked as if it had been typed into an empty box.
QString applyKeyRule(KeyRule rule, const QString& text) {
    return typeThrough(rule, QString(), text);
}

// SoloTab makes the box read-only instead of guarding its text. A line edit's current text is
// cleaned at once. A multi-line box keeps its current text, and only later additions are checked
// by guardDocument.
void installKeyFilter(QWidget* box, KeyRule rule) {
    box->installEventFilter(new KeyRuleFilter(rule, box));
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        if (rule == KeyRule::SoloTab)
            line->setReadOnly(true);
        else
            line->setValidator(new RuleValidator(rule, line));
        line->setText(applyKeyRule(rule, line->text()));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        if (rule == KeyRule::SoloTab)
            plain->setReadOnly(true);
        else
            guardDocument(plain->document(), rule, plain);
    } else if (auto* rich = qobject_cast<QTextEdit*>(box)) {
        if (rule == KeyRule::SoloTab)
            rich->setReadOnly(true);
        else
            guardDocument(rich->document(), rule, rich);
    }
}

// With no search given, cercaVoceCombo from position 1 is used. An editable list also gets the
// filter on its line edit, since keys typed there do not reach the combo first.
void installTypeAhead(QComboBox* list, TypeAheadSearch search) {
    if (!search)
        search = [](QComboBox* l, int& key) { cercaVoceCombo(l, key); };
    auto* filter = new TypeAheadFilter(list, std::move(search));
    list->installEventFilter(filter);
    if (QLineEdit* edit = list->lineEdit())
        edit->installEventFilter(filter);
}

// The QPointer makes a key release that arrives after the box is destroyed do nothing.
void installClearOnDelete(QLineEdit* box) {
    QPointer<QLineEdit> guarded(box);
    box->installEventFilter(new DeleteKeyUpFilter(box, [guarded](int shift) {
        if (guarded)
            svuotaCampoSuCanc(guarded, kKeyDelete, shift);
    }));
}

// --- Texts ---

QString validaMezzo(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("PROPRIO") : trimmed;
}

QString validaMezzo(const QLineEdit* box) {
    return validaMezzo(box->text());
}

// Any text that is not exactly six characters gives "". The century is chosen from the year
// digits: below 90 gives "20", otherwise "19", so 24 becomes 2024 and 95 becomes 1995.
QString convertiDataGGMMAA(const QString& text) {
    if (text.size() != 6)
        return QString();
    const QString dd = maskTwoDigits(text.mid(0, 2));
    const QString mm = maskTwoDigits(text.mid(2, 2));
    const QString yy = maskTwoDigits(text.mid(4, 2));
    const QString century = readNumber(yy) < 90 ? QStringLiteral("20") : QStringLiteral("19");
    return dd + QLatin1Char('/') + mm + QLatin1Char('/') + century + yy;
}

// Going through dd/MM/yyyy lets QDate reject impossible days: "310224" becomes "31/02/2024", which
// is not valid.
bool verificaData(const QString& text) {
    if (text.size() != 6)
        return false;
    const QString shown = convertiDataGGMMAA(text);
    return QDate::fromString(shown, QStringLiteral("dd/MM/yyyy")).isValid();
}

// Gives "model - plate" from the user's record. A blank model is dropped so the text starts with
// the plate. Any read failure is swallowed and returns what was built so far, which is empty when
// the user is not found.
QString getDescrizioneMacchina(const QString& codiceUtente) {
    QString description;
    try {
        RecordSet rs = selectUtente(codiceUtente);
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            try {
                const Field model = rs.field(QStringLiteral("macchinaModello"));
                if (!model.isNull()) {
                    description = model.toString().trimmed() + QStringLiteral(" - ");
                    if (description == QStringLiteral(" - "))
                        description.clear();
                }
            } catch (...) {
            }
            try {
                const Field plate = rs.field(QStringLiteral("macchinaTarga"));
                if (!plate.isNull())
                    description += plate.toString().trimmed();
            } catch (...) {
            }
        }
        rs.close();
    } catch (...) {
    }
    return description.trimmed();
}

// Only a '.' counts as the separator, so a text without one passes whatever it holds. A single
// decimal is padded, so "7.5" is checked as 50 and passes, while "7.3" is checked as 30 and fails.
bool verificaQuartiOra(const QString& ore) {
    const int point = static_cast<int>(ore.indexOf(QLatin1Char('.')));
    if (readNumber(ore) == 0 || point < 0)
        return true;
    QString decimals = ore.mid(point + 1);
    if (decimals.size() == 1)
        decimals += QLatin1Char('0');
    const QString quarter = formatTwoDigits(readNumber(decimals));
    return quarter == QLatin1String("00") || quarter == QLatin1String("25") ||
           quarter == QLatin1String("50") || quarter == QLatin1String("75");
}

// Only the minutes are limited; the hours are not range-checked, so "25:30" passes.
bool verificaOraHHMM(const QString& text) {
    if (text.isEmpty())
        return true;
    if (text.size() != 5 || !text.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return false;
    return readNumber(parts.at(1)) <= 59;
}

// A comma is looked for before a point. The whole part is padded to two digits. Decimals starting
// with 0 are read and padded ("7.05" gives "07.05"); a single decimal gets a 0 added ("8,5" gives
// "08.50"); longer decimals are kept as typed. The final replace turns any comma left into a
// point.
QString formattaOreDecimali(const QString& ore) {
    QString separator;
    if (ore.contains(QLatin1Char(',')))
        separator = QStringLiteral(",");
    else if (ore.contains(QLatin1Char('.')))
        separator = QStringLiteral(".");

    QString result;
    if (separator.isEmpty()) {
        // The "00.00" mask on a whole number; a text that is no number stays.
        bool ok = false;
        // A whole number is shown with two decimals and at least two digits before the point,
        // keeping its sign: "8" gives "08.00", "-3" gives "-03.00".
        const double value = ore.trimmed().toDouble(&ok);
        if (ok && !ore.trimmed().isEmpty()) {
            const QString fixed = QString::number(value, 'f', 2);
            const int point = static_cast<int>(fixed.indexOf(QLatin1Char('.')));
            QString whole = fixed.left(point);
            const bool negative = whole.startsWith(QLatin1Char('-'));
            if (negative)
                whole.remove(0, 1);
            result = (negative ? QStringLiteral("-") : QString()) +
                     whole.rightJustified(2, QLatin1Char('0')) + fixed.mid(point);
        } else {
            result = ore;
        }
    } else {
        const int at = static_cast<int>(ore.indexOf(separator));
        const QString whole = ore.left(at);
        const QString decimals = ore.mid(at + 1);
        result = formatTwoDigits(readNumber(whole)) + QLatin1Char('.');
        if (decimals.startsWith(QLatin1Char('0')))
            result += formatTwoDigits(readNumber(decimals));
        else if (decimals.size() > 1)
            result += decimals;
        else
            result += decimals + QLatin1Char('0');
    }
    result.replace(QLatin1Char(','), QLatin1Char('.'));
    return result;
}

namespace {

// The seconds round the minutes (above 30 up; any seconds lift 00 to 01),
// and 60 minutes carry into the hour.
void roundToMinute(QString& h, QString& m, const QString& s) {
    // For example, 01:14:31 gives minutes 15, and 01:59:45 carries into 02:00.
    const double seconds = readNumber(s);
    if (seconds > 30)
        m = formatTwoDigits(readNumber(m) + 1);
    else if (seconds > 0 && m == QLatin1String("00"))
        m = QStringLiteral("01");
    if (readNumber(m) > 59) {
        h = formatTwoDigits(readNumber(h) + 1);
        m = QStringLiteral("00");
    }
}

// Hours and minutes of a clock or stopwatch time, its seconds rounding the
// minutes (a missing seconds part reads as 00); false when the text holds no
// ":".
bool hoursAndMinutes(const QString& time, QString& h, QString& m) {
    if (!time.contains(QLatin1Char(':')))
        return false;
    QStringList parts = time.split(QLatin1Char(':'));
    // A time with only hours and minutes gets ":00", so its seconds read as zero. Parts after the
    // third are ignored.
    if (parts.size() < 3)
        parts = (time + QStringLiteral(":00")).split(QLatin1Char(':'));
    h = parts.at(0);
    m = parts.at(1);
    roundToMinute(h, m, parts.at(2));
    return true;
}

} // namespace

QString convertiOraInCentesimi(const QString& ora) {
    QString h;
    QString m;
    if (!hoursAndMinutes(ora, h, m))
        return QString();
    // Minutes become hundredths of an hour, rounded: 15 gives 25, 20 gives 33, 45 gives 75. The
    // hour part is kept as typed unless a carry rewrites it, so "8:15" gives "8.25".
    const QString hundredths = formatTwoDigits(std::round(readNumber(m) * 100.0 / 60.0));
    return h + QLatin1Char('.') + hundredths;
}

QString arrotondaOraAlMinuto(const QString& ora) {
    // Only stopwatch texts hh:mm:ss come here; a shorter time is read with
    // its missing seconds as 00, and a text without ":" gives "".
    QString h;
    QString m;
    if (!hoursAndMinutes(ora, h, m))
        return QString();
    return h + QLatin1Char(':') + m;
}

// Both readings "0", or both blank, pass without a message. Otherwise the readings are rounded
// half-to-even and compared. An end not above the start shows a notice and fails. A gap under 50
// passes. A gap of 50 or more asks for confirmation: 100.5 and 150.4 round to 100 and 150, so the
// user is asked.
bool verificaChilometraggio(const QString& kmIniziali, const QString& kmFinali) {
    const QString start = kmIniziali.trimmed();
    const QString end = kmFinali.trimmed();
    if ((start == QLatin1String("0") && end == QLatin1String("0")) || (start.isEmpty() && end.isEmpty()))
        return true;
    const double first = roundHalfEven(readNumber(start));
    const double last = roundHalfEven(readNumber(end));
    if (first >= last) {
        showMessage(
            QStringLiteral("Chilometraggio specificato in modo errato (Finale minore o uguale di iniziale)."),
            QStringLiteral("ATTENZIONE"), MsgIcon::Information, MsgButtons::Ok);
        return false;
    }
    if (last - first < 50)
        return true;
    // The question defaults to Yes, and only a Yes answer lets the mileage through.
    return showMessage(QStringLiteral("Chilometraggio specificato maggiore di 50 Km.\r\nConfermi?."),
                       QStringLiteral("ATTENZIONE"), MsgIcon::Information, MsgButtons::YesNo,
                       MsgAnswer::Yes) == MsgAnswer::Yes;
}
