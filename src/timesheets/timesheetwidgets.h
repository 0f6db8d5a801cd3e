#pragma once

#include <QPlainTextEdit>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRect;
class QWidget;

// The controls the time-sheet windows build their panes from.

namespace timesheets {

inline constexpr int kAltezzaCampo = 315;
inline constexpr int kAltezzaGruppo = 690;
inline constexpr int kMaxDescrizione = 255;

// A pane (twips).
QFrame* gruppo(const QString& name, QWidget* parent, int x, int y, int width, int height = kAltezzaGruppo);
// A pane's caption.
QLabel* didascalia(const QString& name, const QString& text, QWidget* parent, int x = 60, int y = 45);
// A one-line box and a drop-down list in a pane's field row.
QLineEdit* casella(const QString& name, QWidget* parent, int x, int width, int y = 285);
QComboBox* elenco(const QString& name, QWidget* parent, int x, int width, int y = 285);
// Names and places a multi-line box: vertical bar always shown, Tab moves on.
QPlainTextEdit* casellaMultiRiga(QPlainTextEdit* box, const QString& name, const QRect& geometry);
// A caption under a command image, centred in the button column.
QLabel* didascaliaComando(const QString& name, const QString& text, QWidget* parent, int y, int width = 1050);

} // namespace timesheets
