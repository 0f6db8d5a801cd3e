#pragma once

#include "common/fieldtext.h"

#include <QString>
#include <functional>

class QComboBox;
class QKeyEvent;
class QObject;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Field-input helpers of the data-entry windows, the one home of each field
// behaviour: key filters, typed limits, type-ahead in drop-down lists, clear
// on Delete, Enter moving on, the leave check, the line breaks of long texts
// and the kilometre check. The texts they work on (dates, hours, the vehicle)
// are in common/fieldtext.h.
//
// Key codes are the character codes a key press delivers (8 Backspace, 9 Tab,
// 10 line feed, 13 Enter, 32 blank, 48-57 digits, ...). A key filter returns
// the code to let through or 0 to drop the key. keyCodeOf() and the
// install...() functions below connect them to Qt's key events.

inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyLineFeed = 10;
inline constexpr int kKeyEnter = 13;
// Delete as key-up events report it.
inline constexpr int kKeyDelete = 46;

// Name of the dynamic property that stands for a control's tag text.
inline constexpr char kTagProperty[] = "tag";
QString controlTag(const QObject* control);
void setControlTag(QObject* control, const QString& tag);

// --- Type-ahead ---

// Searches the list for the first item whose text begins with the letters
// typed so far (kept lower-case in the list's tag). Digits, ":", ";" and
// letters are consumed (keyCode becomes 0); any other key clears the tag and
// passes.
void cercaVoceCombo(QComboBox* list, int& keyCode);
// The same, comparing the typed letters with each item text from the 1-based
// position start on.
void cercaVoceComboDaPosizione(QComboBox* list, int& keyCode, int start);
// Type-ahead of the picture lists: Backspace takes back the last letter.
// Never fails.
void cercaVoceImageCombo(QComboBox* list, int& keyCode);
// Key up: Delete clears the list's selection and its tag.
void svuotaComboSuCanc(QComboBox* list, int keyCode, int shift);

// --- Key filters ---

// Date boxes: Backspace, Tab, line feed, Enter; digits while the text has at
// most 5 characters.
int filtraTastoData(const QString& text, int keyCode);
int filtraTastoData(const QLineEdit* box, int keyCode);
// Boxes that only a picker fills: Tab alone.
int filtraTastoSoloTab(const QWidget* control, int keyCode);
// Key up: Delete clears the box's tag and then its text. Always 0.
int svuotaCampoSuCanc(QLineEdit* box, int keyCode, int shift);
// Capitals, digits and blanks; small letters become capitals.
int filtraTastoMaiuscolo(const QWidget* control, int keyCode);
// Number boxes: digits and editing keys; with separators allowed one "." or
// ":" while the text holds neither, and a "," there becomes the "." (the
// decimal separator of the workstation's keyboard).
int filtraTastoNumero(const QString& text, bool separatoreAmmesso, int keyCode);
int filtraTastoNumero(const QLineEdit* box, bool separatoreAmmesso, int keyCode);
// Free-text boxes: everything but "|", the field separator of transfer files.
int filtraTastoPipe(const QWidget* control, int keyCode);

// The key code of a key press as the filters see it (8, 9, 13 for Backspace,
// Tab and Enter, else the character typed); 0 for keys that type nothing
// (arrows, Delete, function keys), which no filter sees.
int keyCodeOf(const QKeyEvent* event);

// How a box filters what reaches it.
enum class KeyRule { Data, SoloTab, Maiuscolo, Numero, NumeroConSeparatore, Pipe };

// Shown beside a whole-number box (KeyRule::Numero) when a typed or pasted
// "," or "." is dropped, with a beep.
inline const QString kSoloNumeriInteri =
    QStringLiteral("Il campo accetta solo numeri interi: virgola e punto non sono ammessi.");

// Applies a key filter to a box (QLineEdit, QPlainTextEdit or QTextEdit):
// typed keys go through the filter, and text the user brings in otherwise
// (paste, drop) is held to the same rule, as if typed one character at a
// time. Text the program sets (a stored value shown) passes unchanged, so
// it is saved back as it was loaded. A SoloTab box is read-only to the user;
// the program still sets its text.
void installKeyFilter(QWidget* box, KeyRule rule);
// The most characters the user may type or paste into the box; text the
// program sets is not cut.
void setTypedMaxLength(QLineEdit* box, int maxLength);
// The text as the rule lets it through when typed from an empty box.
QString applyKeyRule(KeyRule rule, const QString& text);

// The same for a multi-line box; the program's own texts (setPlainText and
// the like) are not cut.
void setTypedMaxLength(QPlainTextEdit* box, int maxLength);

// Type-ahead on a list: key presses go to search (by default cercaVoceCombo);
// unless told otherwise, Delete on key up clears the list (svuotaComboSuCanc).
using TypeAheadSearch = std::function<void(QComboBox*, int&)>;
enum class DeleteKey { Clears, Ignored };
void installTypeAhead(QComboBox* list, TypeAheadSearch search = {}, DeleteKey deleteKey = DeleteKey::Clears);
// Runs the action when Delete is released on the control.
void onDeleteKeyUp(QWidget* control, std::function<void()> action);
// Delete on key up clears the box through svuotaCampoSuCanc.
void installClearOnDelete(QLineEdit* box);
// Delete on key up clears the list's choice through svuotaComboSuCanc.
void installClearOnDelete(QComboBox* list);
// Enter (13) in the box moves the focus on to the next control that Tab
// would reach, which runs the box's leave check; the key itself still
// arrives. Ctrl+Enter, the line feed (10), does not move on.
void installEnterAsTab(QWidget* box);

// --- Leave check ---

// The property that switches the leave check off: when the focus moves to a
// control whose property is true, or into a container whose property is true,
// the control being left runs no check. A value set nearer the control decides.
inline constexpr char kNoLeaveCheckProperty[] = "noLeaveCheck";

// Runs the check when the focus moves from the control (or from inside it)
// to another control of the same window, unless that control switches the
// check off. Opening the control's own drop-down, moving to another window
// and the window going away do not count; command images take no focus, so
// a click on one runs no check first. A control's checks run in the order
// they were installed; a failure inside a check is not passed on. The check
// lives in the returned object (a child of the control): deleting it removes
// the check.
QObject* installLeaveCheck(QWidget* control, std::function<void()> check);

// --- A number typed and not yet read ---

// The number box carries the number its window read from it (or accepted
// there): set where a read ends, forgotten where the window lets the record
// go (cleared, or a choice above it such as the project or the operator
// changed). "" when it holds none.
void markRead(QLineEdit* box, const QString& number);
void forgetRead(QLineEdit* box);
QString numberRead(const QLineEdit* box);

// A command acts only on what its window has read. Whether it may act: true
// when the box holds the number the window read from it (numberRead: "" when
// it read none), blanks and leading zeros aside, or when the user cannot type
// in it. Otherwise the box holds a number typed or pasted and not yet read:
// the box's leave checks run now, as leaving it would run them (its read, its
// checks, its questions), and the command stops there (false); nothing is
// stored, deleted, annulled or sent until the user, who now sees what was
// read, clicks again.
bool readBeforeCommand(QLineEdit* box);

// --- Long texts ---

// A multi-line box shows a stored CR LF as a plain line break; a text shown
// with showLongText and read back unchanged keeps the line breaks it was
// stored with, an edited one comes back as the box holds it.
void showLongText(QPlainTextEdit* box, const QString& stored);
// Empties the box and forgets the stored text.
void clearLongText(QPlainTextEdit* box);
QString longText(const QPlainTextEdit* box);

// --- Texts of boxes ---

// The trimmed vehicle of the box, "PROPRIO" when empty.
QString validaMezzo(const QLineEdit* box);
