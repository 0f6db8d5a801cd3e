#pragma once

#include <QPlainTextEdit>
#include <QString>

class QComboBox;

// Measures and controls of the time-sheet windows' panes (their makers are
// those of forms/frmcommon.h).

namespace timesheets {

// Height of a one-line field, and of a group holding a caption and a field.
inline constexpr int kAltezzaCampo = 315;
inline constexpr int kAltezzaGruppo = 690;
inline constexpr int kMaxDescrizione = 255;

// A multi-line box that takes at most a number of characters from the
// keyboard and the clipboard; text the program sets is not cut.
class CasellaLimitata final : public QPlainTextEdit {
  public:
    CasellaLimitata(int massimo, QWidget* parent) : QPlainTextEdit(parent), m_massimo(massimo) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    int spazio() const;
    int m_massimo;
};

// Delete on key up removes the list's choice (installed on the combo).
class CancellaSuCanc final : public QObject {
  public:
    explicit CancellaSuCanc(QComboBox* combo);
    bool eventFilter(QObject*, QEvent* event) override;

  private:
    QComboBox* m_combo;
};

} // namespace timesheets
