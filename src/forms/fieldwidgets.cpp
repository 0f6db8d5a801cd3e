#include "forms/fieldwidgets.h"

#include "common/errorlog.h"
#include "common/numbers.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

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
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i).toLower().mid(start - 1).startsWith(prefix))
            return i;
    }
    return -1;
}

} // namespace

// --- Type-ahead ---

void cercaVoceComboDaPosizione(QComboBox* list, int& keyCode, int start) {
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

void svuotaComboSuCanc(QComboBox* list, int keyCode, int /*shift*/) {
    if (keyCode != kKeyDelete)
        return;
    list->setCurrentIndex(-1);
    setControlTag(list, QString());
}

// --- Key filters ---

int filtraTastoData(const QString& text, int keyCode) {
    if (isEditingKey(keyCode))
        return keyCode;
    if (isDigitCode(keyCode) && text.size() <= 5)
        return keyCode;
    return 0;
}

int filtraTastoData(const QLineEdit* box, int keyCode) {
    return filtraTastoData(box->text(), keyCode);
}

int filtraTastoSoloTab(const QWidget* /*control*/, int keyCode) {
    return keyCode == kKeyTab ? keyCode : 0;
}

int svuotaCampoSuCanc(QLineEdit* box, int keyCode, int /*shift*/) {
    if (keyCode == kKeyDelete) {
        setControlTag(box, QString());
        box->setText(QString());
    }
    return 0;
}

int filtraTastoMaiuscolo(const QWidget* /*control*/, int keyCode) {
    if (isEditingKey(keyCode) || keyCode == ' ' || isDigitCode(keyCode) || (keyCode >= 'A' && keyCode <= 'Z'))
        return keyCode;
    if (keyCode >= 'a' && keyCode <= 'z')
        return keyCode - 32;
    return 0;
}

int filtraTastoNumero(const QString& text, bool separatoreAmmesso, int keyCode) {
    if (isEditingKey(keyCode) || isDigitCode(keyCode))
        return keyCode;
    if ((keyCode == '.' || keyCode == ':' || keyCode == ',') && separatoreAmmesso &&
        !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char(':')))
        // A comma is the decimal separator of Italian keyboards: dropping it
        // would make "1,5" hours fifteen.
        return keyCode == ',' ? '.' : keyCode;
    return 0;
}

int filtraTastoNumero(const QLineEdit* box, bool separatoreAmmesso, int keyCode) {
    return filtraTastoNumero(box->text(), separatoreAmmesso, keyCode);
}

int filtraTastoPipe(const QWidget* /*control*/, int keyCode) {
    return keyCode == '|' ? 0 : keyCode;
}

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

bool isDecimalMark(QChar c) {
    return c == QLatin1Char(',') || c == QLatin1Char('.');
}

// A whole-number box drops a typed or pasted "," or ".", which would quietly
// run the digits around it together ("1,5" becoming 15): the user hears it
// and reads why beside the box.
void warnWholeNumbersOnly(QWidget* box) {
    QApplication::beep();
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), kSoloNumeriInteri, box);
}

// Runs the characters of added through the rule as if typed after before;
// returns what would have arrived.
QString typeThrough(KeyRule rule, const QString& before, const QString& added) {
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

// Text that reaches a line edit by the user's hand otherwise than by a key
// (paste, drop, middle click) is held to the rule as if typed, and to the
// typed length limit. Text the program sets passes as it is.
class TypedTextGuard final : public QObject {
  public:
    TypedTextGuard(QLineEdit* box, std::optional<KeyRule> rule, int maxLength)
        : QObject(box), m_box(box), m_rule(rule), m_maxLength(maxLength), m_current(box->text()) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_previous = m_current;
            m_current = text;
        });
        // Whichever of the two signals comes first, the text before the edit
        // is the one that differs from the edited text.
        connect(box, &QLineEdit::textEdited, this,
                [this](const QString& text) { check(m_current == text ? m_previous : m_current, text); });
    }

    void setRule(KeyRule rule) { m_rule = rule; }
    void setMaxLength(int maxLength) { m_maxLength = maxLength; }

  private:
    void check(const QString& before, const QString& after) {
        qsizetype prefix = 0;
        const qsizetype shorter = std::min(before.size(), after.size());
        while (prefix < shorter && before[prefix] == after[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix &&
               before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
            ++suffix;
        const QString added = after.mid(prefix, after.size() - prefix - suffix);
        if (added.isEmpty())
            return;
        const QString kept = after.left(prefix) + after.right(suffix);
        if (m_rule == KeyRule::Numero && std::any_of(added.begin(), added.end(), isDecimalMark))
            warnWholeNumbersOnly(m_box);
        QString allowed = m_rule ? typeThrough(*m_rule, kept, added) : added;
        if (m_maxLength > 0)
            allowed.truncate(std::max<qsizetype>(0, m_maxLength - kept.size()));
        if (allowed == added)
            return;
        m_box->setText(after.left(prefix) + allowed + after.right(suffix));
        m_box->setCursorPosition(static_cast<int>(prefix + allowed.size()));
    }

    QLineEdit* m_box;
    std::optional<KeyRule> m_rule;
    int m_maxLength;
    QString m_previous;
    QString m_current;
};

TypedTextGuard* typedTextGuard(QLineEdit* box) {
    for (QObject* child : box->children()) {
        if (auto* guard = dynamic_cast<TypedTextGuard*>(child))
            return guard;
    }
    return new TypedTextGuard(box, std::nullopt, 0);
}

// Typed keys: passes, drops or changes each one as the rule says.
class KeyRuleFilter final : public QObject {
  public:
    KeyRuleFilter(KeyRule rule, QWidget* box) : QObject(box), m_rule(rule), m_box(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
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
            if (result == code)
                return false;
            if (m_rule == KeyRule::Numero && isDecimalMark(QChar(code)))
                warnWholeNumbersOnly(m_box);
            if (result != 0) {
                QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(result)),
                                  key->isAutoRepeat(), static_cast<ushort>(key->count()));
                m_resending = true;
                QCoreApplication::sendEvent(watched, &changed);
                m_resending = false;
            }
            return true;
        } catch (...) {
            logErrore();
            m_resending = false;
            return true;
        }
    }

  private:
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
    auto busy = std::make_shared<bool>(false);
    QPointer<QTextDocument> guarded(doc);
    QObject::connect(doc, &QTextDocument::contentsChange, owner,
                     [guarded, rule, busy](int position, int /*removed*/, int added) {
                         // The program's own texts (setPlainText and the like)
                         // arrive with undo switched off: they pass unchanged.
                         if (*busy || added <= 0 || !guarded || !guarded->isUndoRedoEnabled())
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
                         QString before = guarded->toPlainText().left(position);
                         const QString kept = typeThrough(rule, before, addedText);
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
    DeleteKeyUpFilter(QObject* parent, std::function<void()> onDelete)
        : QObject(parent), m_onDelete(std::move(onDelete)) {}
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Delete || key->isAutoRepeat())
            return false;
        try {
            m_onDelete();
        } catch (...) {
            logErrore();
        }
        return false;
    }

  private:
    std::function<void()> m_onDelete;
};

// Typed keys of a list go to its search; a key the search takes is dropped.
class TypeAheadFilter final : public QObject {
  public:
    TypeAheadFilter(QComboBox* list, TypeAheadSearch search)
        : QObject(list), m_list(list), m_search(std::move(search)) {}
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        try {
            int code = keyCodeOf(static_cast<QKeyEvent*>(event));
            if (code == 0)
                return false;
            m_search(m_list, code);
            return code == 0;
        } catch (...) {
            logErrore();
            return true;
        }
    }

  private:
    QComboBox* m_list;
    TypeAheadSearch m_search;
};

// The next control of the box's window that Tab would give the focus to;
// nullptr when there is none.
QWidget* nextTabStop(QWidget* box) {
    QWidget* window = box->window();
    for (QWidget* w = box->nextInFocusChain(); w && w != box; w = w->nextInFocusChain()) {
        if (w->window() == window && !w->focusProxy() && w->isVisibleTo(window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

class EnterAsTab final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || keyCodeOf(static_cast<QKeyEvent*>(event)) != kKeyEnter)
            return false;
        if (auto* box = qobject_cast<QWidget*>(watched)) {
            if (QWidget* next = nextTabStop(box))
                next->setFocus(Qt::TabFocusReason);
        }
        return false;
    }
};

bool inside(const QWidget* control, const QWidget* w) {
    return w && (w == control || control->isAncestorOf(w));
}

// Whether arriving at the control switches the leave check off: the nearest
// value of the property on it or its containers, up to its window.
bool leaveCheckSwitchedOff(const QWidget* arrival) {
    for (const QWidget* w = arrival; w; w = w->parentWidget()) {
        const QVariant off = w->property(kNoLeaveCheckProperty);
        if (off.isValid())
            return off.toBool();
        if (w->isWindow())
            break;
    }
    return false;
}

// The text a long-text box was last given by showLongText.
constexpr char kStoredTextProperty[] = "storedText";

} // namespace

QString applyKeyRule(KeyRule rule, const QString& text) {
    return typeThrough(rule, QString(), text);
}

void installKeyFilter(QWidget* box, KeyRule rule) {
    box->installEventFilter(new KeyRuleFilter(rule, box));
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        if (rule == KeyRule::SoloTab)
            line->setReadOnly(true);
        else
            typedTextGuard(line)->setRule(rule);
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

void setTypedMaxLength(QLineEdit* box, int maxLength) {
    typedTextGuard(box)->setMaxLength(maxLength);
}

void setTypedMaxLength(QPlainTextEdit* box, int maxLength) {
    QPointer<QTextDocument> doc(box->document());
    auto busy = std::make_shared<bool>(false);
    QObject::connect(doc, &QTextDocument::contentsChange, box,
                     [doc, busy, maxLength](int position, int /*removed*/, int added) {
                         // The program's own texts arrive with undo switched off.
                         if (*busy || added <= 0 || !doc || !doc->isUndoRedoEnabled())
                             return;
                         const int length = doc->characterCount() - 1;
                         if (length <= maxLength)
                             return;
                         const int end = qMin(position + added, length);
                         const int excess = qMin(length - maxLength, end - position);
                         if (excess <= 0)
                             return;
                         QTextCursor cursor(doc);
                         cursor.setPosition(end - excess);
                         cursor.setPosition(end, QTextCursor::KeepAnchor);
                         *busy = true;
                         cursor.removeSelectedText();
                         *busy = false;
                     });
}

void installTypeAhead(QComboBox* list, TypeAheadSearch search, DeleteKey deleteKey) {
    if (!search)
        search = [](QComboBox* l, int& key) { cercaVoceCombo(l, key); };
    auto* filter = new TypeAheadFilter(list, std::move(search));
    list->installEventFilter(filter);
    if (QLineEdit* edit = list->lineEdit())
        edit->installEventFilter(filter);
    if (deleteKey == DeleteKey::Clears) {
        installClearOnDelete(list);
        if (QLineEdit* edit = list->lineEdit())
            onDeleteKeyUp(edit, [list] { svuotaComboSuCanc(list, kKeyDelete, 0); });
    }
}

void onDeleteKeyUp(QWidget* control, std::function<void()> action) {
    control->installEventFilter(new DeleteKeyUpFilter(control, std::move(action)));
}

void installClearOnDelete(QLineEdit* box) {
    onDeleteKeyUp(box, [box] { svuotaCampoSuCanc(box, kKeyDelete, 0); });
}

void installClearOnDelete(QComboBox* list) {
    onDeleteKeyUp(list, [list] { svuotaComboSuCanc(list, kKeyDelete, 0); });
}

void installEnterAsTab(QWidget* box) {
    box->installEventFilter(new EnterAsTab(box));
}

// --- Leave check ---

namespace {

// The object that carries one leave check of a control; a command that finds
// a number typed and not read runs them as leaving the box would.
class LeaveCheck final : public QObject {
  public:
    LeaveCheck(QWidget* control, std::function<void()> check) : QObject(control), m_check(std::move(check)) {}
    void run() const {
        try {
            m_check();
        } catch (...) {
            // A leave check reports its own failures; what escapes it is
            // logged.
            logErrore();
        }
    }

  private:
    std::function<void()> m_check;
};

// Blanks and leading zeros aside, the same number; other texts as they are.
QString numberText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return t;
    const qsizetype first = t.indexOf(QRegularExpression(QStringLiteral("[^0]")));
    return first < 0 ? QStringLiteral("0") : t.mid(first);
}

} // namespace

QObject* installLeaveCheck(QWidget* control, std::function<void()> check) {
    auto* carrier = new LeaveCheck(control, std::move(check));
    const QPointer<QWidget> guarded(control);
    const QPointer<LeaveCheck> self(carrier);
    QObject::connect(qApp, &QApplication::focusChanged, carrier, [guarded, self](QWidget* old, QWidget* now) {
        if (!guarded || !self || !inside(guarded, old) || !now || inside(guarded, now) ||
            now->window() != guarded->window() || leaveCheckSwitchedOff(now))
            return;
        self->run();
    });
    return carrier;
}

// --- A number typed and not yet read ---

namespace {
constexpr char kNumberReadProperty[] = "velmaroNumberRead";
} // namespace

void markRead(QLineEdit* box, const QString& number) {
    box->setProperty(kNumberReadProperty, number);
}

void forgetRead(QLineEdit* box) {
    box->setProperty(kNumberReadProperty, QString());
}

QString numberRead(const QLineEdit* box) {
    return box->property(kNumberReadProperty).toString();
}

bool readBeforeCommand(QLineEdit* box) {
    if (!box || !box->isEnabled() || box->isReadOnly() ||
        numberText(box->text()) == numberText(numberRead(box)))
        return true;
    // The checks in the order they were installed; one may clear the window
    // or remove another.
    QList<QPointer<LeaveCheck>> checks;
    for (QObject* child : box->children())
        if (auto* check = dynamic_cast<LeaveCheck*>(child))
            checks << check;
    const QPointer<QLineEdit> guarded(box);
    for (const QPointer<LeaveCheck>& check : checks) {
        if (!guarded)
            break;
        if (check)
            check->run();
    }
    return false;
}

// --- Long texts ---

void showLongText(QPlainTextEdit* box, const QString& stored) {
    box->setPlainText(stored);
    box->setProperty(kStoredTextProperty, stored);
}

void clearLongText(QPlainTextEdit* box) {
    box->clear();
    box->setProperty(kStoredTextProperty, QString());
}

QString longText(const QPlainTextEdit* box) {
    const QString text = box->toPlainText();
    const QString stored = box->property(kStoredTextProperty).toString();
    if (!stored.isEmpty() && QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) == text)
        return stored;
    return text;
}

// --- Texts of boxes ---

QString validaMezzo(const QLineEdit* box) {
    return validaMezzo(box->text());
}
