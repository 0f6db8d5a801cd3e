#pragma once

#include "forms/frmcommon.h"

#include <QList>
#include <QPointer>

class QScrollBar;

// The frame of a program window: a fixed dialog with its button column (the
// pane of command images on the window's side) and, for a window laid out for
// an 800 x 600 screen, the shift bar under its panes. On a screen of exactly
// 800 x 600 pixels the bar shows (the window grows by its height) and moving
// it slides the panes and the column left, bringing their right part into
// view, and back.
class DialogFrame : public FixedDialog {
    Q_OBJECT
  public:
    // size in twips.
    DialogFrame(const QString& name, const QString& caption, const QSize& size, QWidget* parent);

    // The shift bar; none in a window without one.
    QScrollBar* hScrollShiftForm = nullptr;

  protected:
    // --- The button column ---

    // Makes the column: a pane in the house colour, placed in twips.
    QFrame* makeButtonColumn(const QRect& geometry, const QString& name = QStringLiteral("picBottons"));
    QFrame* buttonColumn() const { return m_buttonColumn; }
    // A command image of the column at x, y (twips).
    CommandImage* addCommand(const QString& name, int x, int y, const QIcon& icon);
    // A command's caption in the button font at x, y (twips), sized to its text.
    QLabel* addCommandLabel(const QString& name, const QString& text, int x, int y);
    // The same, reacting to a click like a command image.
    CommandLabel* addClickableLabel(const QString& name, const QString& text, int x, int y);
    // The column's usual head: "Esci" at its top and "Conferma" under it, its
    // image at confermaTop (twips) and its caption 480 twips lower.
    void addEsciConferma(CommandImage*& imgEsci, QLabel*& lblBtnEsci, CommandImage*& imgConferma,
                         QLabel*& lblBtnConferma, int confermaTop = 960);
    // A command image at x, y (twips) with its caption centred across the
    // column 420 twips lower, named after the image ("imgEsci", "lblEsci").
    CommandImage* addCaptionedCommand(const QString& name, int x, int y, QStyle::StandardPixmap picture,
                                      const QString& caption);
    // A command's caption centred across the whole column at y (twips),
    // wrapping onto a second line.
    QLabel* addCommandCaption(const QString& name, const QString& text, int y);

    // --- The 800 x 600 layout ---

    // Makes the shift bar hScrollShiftForm, hidden: top and width in twips,
    // 255 twips high, two positions.
    QScrollBar* makeShiftBar(int top, int width);
    // What the bar moves: the panes and the button column go left by step
    // pixels when the bar moves, and come back when it moves again. A window
    // that names no panes offers the bar without moving anything.
    void setShiftedPanes(const QList<QWidget*>& panes, int step);
    // On an 800 x 600 screen shows the bar and makes the window taller by its
    // height; nothing on any other screen, or when the bar already shows.
    void showShiftBarOn800x600();
    // The widgets (a list and the panes that hold it) that give up height
    // when the window, on an 800 x 600 screen, is taller than the screen
    // leaves below the window manager's title bar: they grow shorter by the
    // difference and the shift bar moves up with them, when the bar shows and
    // when the window opens.
    void setShortenedOn800x600(const QList<QWidget*>& widgets);

    // Where the window opens on an 800 x 600 screen: centred as on any other
    // screen, or moved up to the top edge of the screen or of its work area
    // (below a panel at the top).
    enum class TopOn800x600 { Centred, ScreenEdge, WorkArea };
    void setTopOn800x600(TopOn800x600 top) { m_top = top; }
    // Moves the window up as setTopOn800x600 says; nothing on another screen.
    void moveToTopOn800x600();
    void placeOnScreen() override;

  private:
    void shift();
    void fitHeightOn800x600();

    QFrame* m_buttonColumn = nullptr;
    QList<QPointer<QWidget>> m_shiftedPanes;
    QList<QPointer<QWidget>> m_shortened;
    int m_shiftStep = 0;
    bool m_shifted = false;
    TopOn800x600 m_top = TopOn800x600::Centred;
};
