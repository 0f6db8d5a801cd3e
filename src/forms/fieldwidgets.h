#pragma once

#include "common/fieldtext.h"

#include <QString>
#include <functional>

class QComboBox;
class QKeyEvent;
class QObject;
class QLineEdit;
class QWidget;

// Field-input helpers of the data-entry windows: key filters, type-ahead in
// drop-down lists, clear on Delete and the kilometre check. The texts they
// work on (dates, hours, the vehicle) are in common/fieldtext.h.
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
// ":" while the text holds neither.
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

// Type-ahead on a list: key presses go to search (by default cercaVoceCombo),
// Delete on key up to svuotaComboSuCanc.
using TypeAheadSearch = std::function<void(QComboBox*, int&)>;
void installTypeAhead(QComboBox* list, TypeAheadSearch search = {});
// Delete on key up clears the box through svuotaCampoSuCanc.
void installClearOnDelete(QLineEdit* box);
// Enter in the box moves on as Tab does; the key itself still arrives.
void installEnterAsTab(QWidget* box);

// --- Texts of boxes ---

// The trimmed vehicle of the box, "PROPRIO" when empty.
QString validaMezzo(const QLineEdit* box);

// Checks a trip's start and end readings; asks before accepting 50 km or more.
bool verificaChilometraggio(const QString& kmIniziali, const QString& kmFinali);
