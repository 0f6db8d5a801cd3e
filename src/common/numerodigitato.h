#pragma once

#include "common/esitosalvataggio.h"
#include "common/registrazionisospese.h"

#include <QString>
#include <functional>
#include <optional>

// A save under a number typed in its window books the record that number
// names: one this program keeps as booked in the back office alone, or one
// the database holds. Any other (never issued, or deleted meanwhile) is
// refused before anything is booked, the one rule of every save.
struct NumeroDigitato {
    GenereRegistrazione genere = GenereRegistrazione::MandatoConsulente;
    QString chiave; // the record's key among the kept ones
    QString nome;   // the refusal names it: "Il mandato 2999"
    QString cosa;   // a failed read names it: "il mandato 2999"
    // Whether the database holds it, asked only when it is not kept; a
    // failure throws VelmaroError.
    std::function<bool()> nelDatabase;
    // A new number the back office gave the window: booked though the
    // database lacks it.
    bool nuovoAccettato = false;
};

struct VerificaNumero {
    // The save's outcome when it stops here, already told: refused
    // (rifiutaNumeroInesistente, its text the message) or failed (the read
    // that failed, mostraLetturaFallita).
    std::optional<EsitoSalvataggio> esito;
    // The database holds the record: a failure after the booking keeps the
    // change of a stored record.
    bool nelDatabase = false;
};
VerificaNumero verificaNumeroDigitato(const NumeroDigitato& numero);
