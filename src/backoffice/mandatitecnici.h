#pragma once

#include "common/cancellazioniinviate.h"
#include "db/modointervento.h"

#include <QString>

// Technician time sheets (interventions on a request, program TRB301.int)
// and programmer time sheets (hours on a work order, program TRBPGM.int).
// Every failure message has the critical icon and the title "ERRORE"; an
// unreachable server is silent, except for the bookings, which say "Errore
// Connessione SOCKET" and their not-updated message.

// Books an intervention with "MANDATO", or "MANDATOS" when modo is
// Silent; a silent save with a closing date sends that date in place of the
// intervention's. Arguments in the order of the record: request number,
// intervention number (five digits), date, technician, state, tariff, hours,
// description, call fee, department, amount to invoice, total external cost,
// total material cost, total replacement value, total hours, mode, closing
// date. True when the back office booked it.
bool trasferisciMandatoLumoXL(const QString& idLumoXL, const QString& progressivo, const QString& data,
                              const QString& operatore, const QString& stato, const QString& tipoTariffa,
                              const QString& ore, const QString& descrizione,
                              const QString& flagDirittoChiamata, const QString& idReparto,
                              const QString& importoDaFatturare, const QString& totaleCostoEsterno,
                              const QString& totaleMateriale, const QString& totaleSostituzioni,
                              const QString& totaleOre, ModoIntervento modo, const QString& dataChiusura);

// The deletions below take, like every back-office deletion: giaInviata, the
// caller sent this deletion before without seeing it through, so the back
// office's "MANDATO INESISTENTE" + the number as sent is done as well (and
// shows nothing: Assente); they tell how the command ended, and an
// unreachable server shows nothing.

// Deletes an intervention ("DELMAN"); both numbers come with five digits.
// Confermato when the back office answered "DELMAN OK".
EsitoComando cancellaMandatoLumoXL(const QString& idLumoXL, const QString& progressivo,
                                   bool giaInviata = false);

// What a failed programmer booking leaves unknown. rispostaPersa: the run
// reached the server but its answer was cut off or came too late, so the
// entry may be booked under a number never read (nothing has been shown for
// it). numeroLetto: the number an answer named although it was refused for a
// line after it ("" for none). rigaIllegibile: the answer named a number that
// cannot be read and is no refusal (below 1), so the entry may be booked as
// well (nothing has been shown for it; "" for none).
struct InvioLumo03 {
    bool rispostaPersa = false;
    QString numeroLetto;
    QString rigaIllegibile;
};

// Books a programmer entry with the function (the window passes "ORE");
// mandato is the entry number, or one blank for a new entry. Returns the
// entry's number given by the back office as decimal digits, "0" when the
// booking failed; invio, when given, receives what the failure left unknown.
QString inviaMandatoLumo03(const QString& operatore, const QString& mandato, const QString& idLumo03,
                           const QString& ore, const QString& descrizione, const QString& data,
                           const QString& funzione, InvioLumo03* invio = nullptr);

// Deletes a programmer entry ("ORED"), number with six digits. Confermato
// when the back office answered "DEL OK".
EsitoComando cancellaMandatoLumo03(const QString& mandato, bool giaInviata = false);
