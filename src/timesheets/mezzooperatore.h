#pragma once

#include "common/error.h"
#include "common/letture.h"

#include <QString>
#include <optional>

class QLineEdit;

namespace timesheets {

// The "Mezzo" box of a time sheet and where its text comes from: the
// operator's car read from the user list ("" for none, which a save stores as
// "PROPRIO"), a vehicle the program shows (the entry's own, "PROPRIO" with no
// operator chosen), or one the user typed. A car that could not be read leaves
// the box blank and the vehicle marked not read: a save is refused while it
// is, unless the user types a vehicle, so no "PROPRIO" is stored that nobody
// chose. The same operator's car is not read again, with the box left blank,
// until the operator is chosen again in the list (rileggi).
class MezzoOperatore {
  public:
    // The box, watched for what the user types in it.
    void collega(QLineEdit* box);

    // The operator's car into the box. A read that fails gives its error for
    // the window to tell (cosa() names what). Nothing is read, and nothing
    // given, while the same operator's car is marked not read: the failure was
    // told when it happened.
    std::optional<VelmaroError> leggi(const QString& operatore);
    // The operator chosen again: the car is read whatever happened before.
    std::optional<VelmaroError> rileggi(const QString& operatore);
    // A vehicle of the program's own into the box; nothing is missing any more.
    void mostra(const QString& testo);
    // A reset: with no operator chosen the box shows "PROPRIO" and the answer
    // is true; with one chosen nothing is done and the window reads its car.
    bool proprioSenzaOperatore(bool operatoreScelto);

    bool nonLetto() const { return m_nonLetto.segnato(); }
    // "il mezzo di <operator>"
    const QString& cosa() const { return m_nonLetto.cosa(); }
    // The operator (code) whose car is not read; "" when none is missing.
    const QString& operatoreNonLetto() const { return m_operatore; }
    // The failure of the car not read, for a silent save to tell as its own.
    const std::optional<VelmaroError>& errore() const { return m_errore; }

    // The box's leave check: the trimmed vehicle, "PROPRIO" when blank; a
    // blank box whose car was not read stays blank.
    void verificaUscita();
    // While the car is not read and the user has typed no vehicle: the
    // "not read whole" refusal, and true. Otherwise false, nothing told.
    bool impedisceSalvataggio() const;

  private:
    bool digitato() const;

    QLineEdit* m_box = nullptr;
    CaricamentoIncompleto m_nonLetto;
    QString m_operatore; // whose car was not read
    std::optional<VelmaroError> m_errore;
    // The user's own text since the program last filled the box.
    bool m_digitato = false;
};

} // namespace timesheets
