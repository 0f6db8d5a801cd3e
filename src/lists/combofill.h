#pragma once

class QComboBox;

// Combo boxes filled by the loaders. Windows react to a choice through the
// combo's currentIndexChanged signal: it fires for a user's choice and for a
// selection the program makes, as the loaders rely on.

// One fill of a combo: empties it and leaves it without a selection when it
// ends (also when the fill ends by an exception, keeping the entries added so
// far). The combo's signals are held meanwhile: emptying it and adding the
// first entry are no choice.
class ComboFill {
  public:
    explicit ComboFill(QComboBox* combo);
    ~ComboFill();
    ComboFill(const ComboFill&) = delete;
    ComboFill& operator=(const ComboFill&) = delete;

  private:
    QComboBox* m_combo;
    bool m_wasBlocked;
};

// Selects the entry as a user's choice would: the change signal fires when
// the selection changes. -1 removes the selection.
void selectComboEntry(QComboBox* combo, int index);
