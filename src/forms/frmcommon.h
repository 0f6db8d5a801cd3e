#pragma once

#include "forms/commandimage.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QStyle>
#include <QVector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// Shared pieces of the program's windows: twips geometry, the house fonts and
// colours, the makers every window builds its controls with, and the dialogs
// without a control box. The button column and the 800 x 600 shift bar are
// the frame's (forms/dialogframe.h).

// Window geometry is given in twips; 15 twips make one pixel.
inline constexpr int kTwipsPerPixel = 15;
constexpr int twips(int value) {
    return (value + kTwipsPerPixel / 2) / kTwipsPerPixel;
}
inline QRect twipsRect(int x, int y, int width, int height) {
    return QRect(twips(x), twips(y), twips(width), twips(height));
}

// Background of button columns and panes, and the labels' dark blue.
inline const QColor kPaneColour{237, 239, 243};
inline const QColor kLabelColour{26, 57, 115};
// Background of the tab captions and of the title bands, a shade darker than
// the panes.
inline const QColor kBandColour{202, 209, 224};

// Fonts of the windows, matched to the nearest installed family.
QFont textBoxFont();        // MS Sans Serif 9.75 pt
QFont buttonLabelFont();    // Verdana 6.75 pt bold
QFont titleLabelFont();     // Verdana 9.75 pt bold
QFont smallBoldLabelFont(); // MS Sans Serif 8.25 pt bold

// True on a workstation whose screen is exactly 800 x 600 pixels; some
// windows lay themselves out for it.
bool isScreen800x600();

// A pane in the house background colour, placed in twips.
QFrame* makePane(const QString& name, QWidget* parent, const QRect& geometry);
// A label in the house colour, placed at x, y (twips) and sized to its text.
QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent, int x, int y, const QFont& font);
// A field's caption above it: a label in the small bold font.
QLabel* makeFieldCaption(const QString& name, const QString& text, QWidget* parent, int x, int y);
// A command's caption under its image: the button font, centred in the given
// width (twips) and wrapping onto the lines the height leaves room for.
QLabel* makeButtonCaption(const QString& name, const QString& text, QWidget* parent, int x, int y, int width,
                          int height = 420);
// A caption that reacts to a click like a command image (CommandLabel): the
// button font in the house colour, placed at x, y (twips), sized to its text.
CommandLabel* makeCommandLabel(const QString& name, const QString& text, QWidget* parent, int x, int y);
// A one-line text box, 315 twips high, placed in twips.
QLineEdit* makeTextBox(const QString& name, QWidget* parent, int x, int y, int width);
// A one-line text box of any height, placed in twips.
QLineEdit* makeTextBox(const QString& name, QWidget* parent, const QRect& geometry);
// A drop-down list the user cannot type into, 315 twips high, no selection.
QComboBox* makeCombo(const QString& name, QWidget* parent, int x, int y, int width);
// The same of any height, placed in twips.
QComboBox* makeCombo(const QString& name, QWidget* parent, const QRect& geometry);
// An option button: the title font in the house colour, placed in twips.
QRadioButton* makeOption(const QString& name, const QString& text, QWidget* parent, const QRect& geometry);
// A report list (rows without a tree), placed in twips; the caller gives it
// its columns, headings and selection.
QTreeWidget* makeListView(const QString& name, QWidget* parent, const QRect& geometry);
// A list of plain entries (a pick list).
QListWidget* makeListBox(const QString& name, QWidget* parent, const QRect& geometry);
// A two-column report list without a column-header row (the heading lists
// above the data lists show the titles).
QTreeWidget* makeHoursList(const QString& name, QWidget* parent, const QRect& geometry);
// A multi-line text box with a vertical scroll bar, placed in twips.
QPlainTextEdit* makeMultiLineBox(const QString& name, QWidget* parent, const QRect& geometry);
// Names and places a multi-line box made by the caller (a box of its own
// kind) as makeMultiLineBox does.
QPlainTextEdit* placeMultiLineBox(QPlainTextEdit* box, const QString& name, const QRect& geometry);
// The style's standard picture for a command image, made once for the run:
// every window draws its pixmaps from the same icon, so they are shared
// instead of made and cached anew at every opening.
const QIcon& commandIcon(QStyle::StandardPixmap which);
// A command image at x, y (twips), 390 x 390 twips.
CommandImage* makeCommandImage(const QString& name, QWidget* parent, int x, int y, const QIcon& icon);
// A command image at x, y (twips) with its caption centred under it, as the
// panels' rows of commands show them (the caption 1230 twips wide, from 420
// left of the image). The caption is element index of the control array
// captionArray ("lblBottoniAttivita(5)"), kept in captions, which grows as
// needed.
CommandImage* makeCaptionedCommand(const QString& name, QWidget* parent, int x, int y, const QIcon& icon,
                                   const QString& caption, const QString& captionArray,
                                   QVector<QLabel*>& captions, int index);

// A modal window with a fixed border and no control box: it closes only
// through its own commands. Escape and the window manager's close do nothing,
// or click the window's "Esci" where it names one (closeButtonClicks).
class FixedDialog : public QDialog {
    Q_OBJECT
  public:
    // size in twips.
    FixedDialog(const QString& name, const QString& caption, const QSize& size, QWidget* parent);
    // Escape (and QDialog's own close handling) comes here.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    // Moves the window to the centre of the screen; called before it shows.
    virtual void placeOnScreen();
    // Closes the window through one of its commands.
    void closeWith(int result) { QDialog::done(result); }
    // The window asks for no close button; where the window manager draws one
    // anyway, a click on it (or Alt+F4, or Escape) clicks command (the
    // window's "Esci"), with all the checks that command makes. Without it
    // they do nothing.
    void closeButtonClicks(CommandImage* command) { m_closeCommand = command; }
    void closeEvent(QCloseEvent* event) override;

  private:
    void clickCloseCommand();

    QPointer<CommandImage> m_closeCommand;
};

// The list item and the cell under a point of a list view. x and y are in
// twips in the list view's own coordinates (header included), as its mouse
// events give them. item receives the row under the point, or nullptr;
// subItem receives the index of the cell's column (1 for the second column,
// the first sub-item) and keeps the value it had over the first column or
// where there is no item.
void getListSubItemAt(QTreeWidget* list, int x, int y, QTreeWidgetItem*& item, int& subItem);
