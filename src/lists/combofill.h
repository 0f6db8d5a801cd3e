#pragma once

#include <QString>

class QComboBox;

// Combo boxes filled by the loaders. Windows react to a choice through the
// combo's currentIndexChanged signal: it fires for a user's choice and for a
// selection the program makes, as the loaders rely on.

// One fill of a combo: empties it and leaves it without a selection when it
// ends. A fill that ends by an exception leaves the combo empty (the rule of
// lists/riempimento.h: no part of a list stands for the whole). The combo's
// signals are held meanwhile: emptying it and adding the first entry are no
// choice.
class ComboFill {
  public:
    explicit ComboFill(QComboBox* combo);
    ~ComboFill();
    ComboFill(const ComboFill&) = delete;
    ComboFill& operator=(const ComboFill&) = delete;

  private:
    QComboBox* m_combo;
    bool m_wasBlocked;
    int m_eccezioni; // exceptions under way when the fill began
};

// Selects the entry as a user's choice would: the change signal fires when
// the selection changes. -1 removes the selection.
void selectComboEntry(QComboBox* combo, int index);

// A code a record holds that its combo no longer offers (a tariff withdrawn
// from the project's type, a user no longer active, a destination the type
// does not offer) is kept: it becomes one more entry, its text the code
// itself, and is selected, so the user sees what is stored and a save that
// did not touch the combo writes it back. The entry carries the code under
// kRuoloCodiceMemorizzato and item data 0, which is no position of a master
// list. Leaving the entry for another choice keeps it in the combo until the
// next record is shown or the combo is cleared.
inline constexpr int kRuoloCodiceMemorizzato = Qt::UserRole + 17;

// Selects the entry at indice as a user's choice would (selectComboEntry)
// after dropping any entry a previous record added; when indice is -1 and the
// stored code (trimmed) is not empty, adds and selects the code's entry.
void scegliCodiceMemorizzato(QComboBox* combo, int indice, const QString& codice);
// Drops the entry of a stored code, leaving the combo without a selection when
// it was the chosen one.
void togliCodiceMemorizzato(QComboBox* combo);
// The stored code of the chosen entry when it is such an entry; "" otherwise.
QString codiceMemorizzatoScelto(const QComboBox* combo);
