#pragma once

#include "common/error.h"
#include "common/letture.h"

#include <QString>
#include <optional>

class QComboBox;
class QLineEdit;

namespace timesheets {

// The "Mezzo" box of a time sheet and where its text comes from: the
// operator's car read from the user list ("" for none, which a save stores as
// "PROPRIO"), a vehicle the program shows (the entry's own, "PROPRIO" with no
// operator chosen), or one the user typed. A car that could not be read leaves
// the box blank and the vehicle marked not read: a save is refused while it
// is, unless the user types a vehicle, so no "PROPRIO" is stored that nobody
// chose. Within one load the same operator's car is not read again, with the
// box left blank: it is read again when the operator is chosen again in the
// list (rileggi) or a new entry of that operator starts (nuovoMandato).
class MezzoOperatore {
  public:
    // The box, watched for what the user types in it, and the list the
    // operator is chosen from (chi: "l'operatore", "il tecnico"), which the
    // refusal names as the route while it is not locked.
    void collega(QLineEdit* box, QComboBox* operatori, const QString& chi);

    // The operator's car into the box. A read that fails gives its error for
    // the window to tell (cosa() names what). Nothing is read, and nothing
    // given, for the operator whose car was told as not read (the box blank,
    // the car missing again though a vehicle was shown meanwhile) until it is
    // read again or a new entry starts: the failure was told when it happened.
    std::optional<VelmaroError> leggi(const QString& operatore);
    // The operator chosen again: the car is read whatever happened before.
    std::optional<VelmaroError> rileggi(const QString& operatore);
    // A new entry starts: the car told as not read is read again by the next
    // leggi, not left blank for the operator's next entry.
    void nuovoMandato() {
        m_operatore.clear();
        m_errore.reset();
    }
    // A vehicle of the program's own into the box; nothing is missing any
    // more, though the failure told is kept (leggi).
    void mostra(const QString& testo);
    // A reset: with no operator chosen the box shows "PROPRIO" and the answer
    // is true; with one chosen nothing is done and the window reads its car.
    bool proprioSenzaOperatore(bool operatoreScelto);

    bool nonLetto() const { return m_nonLetto.segnato(); }
    // "il mezzo di <operator>"
    const QString& cosa() const { return m_nonLetto.cosa(); }
    // The operator (code) whose car was told as not read; "" when none.
    const QString& operatoreNonLetto() const { return m_operatore; }
    // The failure of the car not read, for a silent save to tell as its own.
    const std::optional<VelmaroError>& errore() const { return m_errore; }

    // The box's leave check: the trimmed vehicle, "PROPRIO" when blank; a
    // blank box whose car was not read stays blank.
    void verificaUscita();
    // While the car is not read and the user has typed no vehicle: the
    // "not read whole" refusal with the sheet's routes (the operator chosen
    // again, unless the list is locked; a vehicle typed), and true.
    // Otherwise false, nothing told.
    bool impedisceSalvataggio() const;

  private:
    bool digitato() const;
    QString rimedio() const;

    QLineEdit* m_box = nullptr;
    QComboBox* m_operatori = nullptr;
    QString m_chi;
    CaricamentoIncompleto m_nonLetto{std::function<QString()>([this] { return rimedio(); })};
    QString m_operatore; // whose car was not read
    std::optional<VelmaroError> m_errore;
    // The user's own text since the program last filled the box.
    bool m_digitato = false;
};

} // namespace timesheets
