#pragma once

// EsitoSalvataggio, which the saves that hold a number report.
#include "common/esitosalvataggio.h"

#include <QString>
#include <functional>
#include <optional>

// The number the back office gave to a record being entered: its identity in
// both stores. The window holds one for the record it shows and passes it to
// the save; the save asks for a number only when none is kept, and keeps the
// new one at once. The window lets it go only when the record is saved in both
// stores or the user clears the window, so a retry after any failure (the
// database refusing, a booking answered late, cut off or followed by an extra
// line) books again under the same number, which the back office takes as an
// update, and no second record is ever booked.
class NumeroRecord {
  public:
    bool assegnato() const { return m_numero.has_value(); }
    // The kept number; 0 when none is kept.
    qint64 numero() const { return m_numero.value_or(0); }
    void assegna(qint64 numero) {
        m_numero = numero;
        m_forseRegistrato = false;
    }
    void libera() {
        m_numero.reset();
        m_forseRegistrato = false;
    }
    // A booking whose number comes only in its reply lost that reply: the
    // back office may hold the record under a number never read, so booking
    // it again needs the user's yes. Cleared with the number.
    bool forseRegistrato() const { return m_forseRegistrato; }
    void segnaForseRegistrato() { m_forseRegistrato = true; }

    // The kept number, or one from numerazione, kept from now on. None when
    // numerazione gave none (it has said why, or the caller says it).
    std::optional<qint64> ottieni(const std::function<std::optional<qint64>()>& numerazione) {
        if (!m_numero)
            m_numero = numerazione();
        return m_numero;
    }

    // A new record's number as ottieni gives it, unless the database already
    // holds a record under it (presente): booked, that number would write
    // over the other record in the back office, so it is let go and given
    // back as giaPresente. A number presente could not check (it threw) stays
    // kept, and the failure goes on to the caller.
    struct Libero {
        std::optional<qint64> numero; // none: no number given, or one already used
        qint64 giaPresente = 0;       // the number the database already holds; 0 none
    };
    Libero ottieniLibero(const std::function<std::optional<qint64>()>& numerazione,
                         const std::function<bool(qint64)>& presente) {
        const std::optional<qint64> n = ottieni(numerazione);
        if (!n)
            return {};
        if (presente(*n)) {
            libera();
            return {std::nullopt, *n};
        }
        return {n, 0};
    }

  private:
    std::optional<qint64> m_numero;
    bool m_forseRegistrato = false;
};
