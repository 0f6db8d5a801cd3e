#pragma once

#include "common/numbers.h"

#include <QString>
#include <functional>

class QComboBox;
class QKeyEvent;
class QObject;
class QLineEdit;
class QWidget;

// Field-input helpers of the data-entry windows: key filters, type-ahead in
// drop-down lists, clear on Delete, the ddmmyy date, hour formats, the
// kilometre check and a user's vehicle.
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
// typed keys go through the filter, and text that arrives otherwise (pasted,
// dropped or set by the program) is held to the same rule, as if typed one
// character at a time. A SoloTab box is read-only to the user; the program
// still sets its text.
void installKeyFilter(QWidget* box, KeyRule rule);
// The text as the rule lets it through when typed from an empty box.
QString applyKeyRule(KeyRule rule, const QString& text);

// Type-ahead on a list: key presses go to search (by default cercaVoceCombo),
// Delete on key up to svuotaComboSuCanc.
using TypeAheadSearch = std::function<void(QComboBox*, int&)>;
void installTypeAhead(QComboBox* list, TypeAheadSearch search = {});
// Delete on key up clears the box through svuotaCampoSuCanc.
void installClearOnDelete(QLineEdit* box);

// --- Texts ---

// The trimmed vehicle, "PROPRIO" when empty.
QString validaMezzo(const QLineEdit* box);
QString validaMezzo(const QString& text);

// ddmmyy to dd/mm/yyyy (years below 90 are 20xx); "" unless 6 characters.
QString convertiDataGGMMAA(const QString& text);
// True for a six-character ddmmyy text that is a calendar date.
bool verificaData(const QString& text);

// "model - plate" of the user's car from nomiutenti; "" when there is none or
// the lookup fails.
QString getDescrizioneMacchina(const QString& codiceUtente);

// True for decimal hours in quarters (.00, .25, .50, .75), for 0 and for a
// text without ".".
bool verificaQuartiOra(const QString& ore);
// True for "" or a five-character hh:mm with minutes up to 59.
bool verificaOraHHMM(const QString& text);
// Decimal hours with two decimals and a point: 8 gives 08.00, 8,5 gives 08.50.
QString formattaOreDecimali(const QString& ore);
// hh:mm or hh:mm:ss to decimal hours, the seconds rounding to the minute:
// 08:15 gives 08.25. "" when the text holds no ":".
QString convertiOraInCentesimi(const QString& ora);
// hh:mm:ss rounded to the minute as hh:mm: 01:14:31 gives 01:15.
QString arrotondaOraAlMinuto(const QString& ora);

// Checks a trip's start and end readings; asks before accepting 50 km or more.
bool verificaChilometraggio(const QString& kmIniziali, const QString& kmFinali);
