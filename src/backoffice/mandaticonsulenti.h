#pragma once

#include "common/cancellazioniinviate.h"

#include <QString>
#include <optional>

// Consultant and hot-line time sheets, kept by the back-office program
// TRBKNS.int. Every failure message has the critical icon and the title
// "ERRORE"; an unreachable server is silent, except for the bookings, which
// say "Errore Connessione SOCKET" and "MANDATO NON AGGIORNATO".

// The function and the number a booking or a deletion sends for an entry
// number (digits): hot-line entries (999999 < n <= 1999999) go to GESHL/DELHL
// and the range 4999999 < n <= 5999999 to GESNA/DELNA, both without the
// number's first character; every other number to GES/DEL unchanged. The
// number is then written with at least six digits.
struct FunzioneMandato {
    QString funzione; // "GES", "GESHL", "GESNA" or "DEL", "DELHL", "DELNA"
    QString numero;   // e.g. "000123"
};
FunzioneMandato funzioneMandato(const QString& mandato, bool cancellazione);

// The number a booking reply hands out, read from the text after its label:
// only a whole number greater than 0, blanks around it allowed, counts; no
// digits, a sign, a fraction, anything after the digits or 0 give none.
std::optional<qint32> leggiNumeroAssegnato(const QString& testo);

// True when the text after a booking reply's label is the back office's
// refusal: a whole number below 1 ("0", "-5"), blanks around it allowed.
// Any other text that is no number is unreadable: the entry may be booked.
bool numeroRifiutato(const QString& testo);

// What a failed booking whose number comes only in its reply leaves unknown;
// nothing has been shown for it. rispostaPersa: the run reached the server
// but its answer was cut off or came too late. rigaIllegibile: the reply
// named the number in a way that cannot be read ("" for none). Either way the
// back office may hold the entry under a number never read.
struct RispostaIncerta {
    bool rispostaPersa = false;
    QString rigaIllegibile;
    bool forseRegistrato() const { return rispostaPersa || !rigaIllegibile.isEmpty(); }
};

// The digits of a whole number with at least the given number of digits,
// leading zeros added (the "000000" masks); more digits are all kept.
QString formattaNumero(const QString& cifre, int minimoCifre);

// "CNT": true when the back office accepts the typed entry number (passed
// with six digits); false after its refusal has been shown ("ERRORE COBOL " +
// its line). Throws VelmaroError when the question failed (common/letture.h:
// kErroreGestionaleIrraggiungibile, kErroreGiaSegnalato).
bool leggiNumeroMandatoLibero(const QString& mandato);

// "INFO": the kinds of time the entries of the activity may carry, as four
// flags "Y"/"N" joined by "|": travel, contract hours, extra-contract hours,
// lost hours (contract hours never for a project of company "600"). Throws
// VelmaroError when the question failed: the back office's failure as
// leggiDalGestionale throws it, or the database's when it cannot say whether
// the project is of company "600", so that no flag is shown as read.
QString leggiTipiOreMandato(const QString& idProgetto, const QString& idAttivita);

// "DTFT": the last invoicing date as the back office writes it (dd/mm/yyyy).
// Throws VelmaroError when it could not be read (a reply of another kind
// shows "ERRORE PROGRAMMA COBOL FUNZIONE 'DTFT'" and throws
// kErroreGiaSegnalato); so does an empty date, unless vuotaAmmessa.
QString leggiDataFatturazione(bool vuotaAmmessa = false);

// Books a new or changed entry whose number is known, with the function its
// number range chooses. The twelve fields are those of the record, in order.
bool trasferisciMandatoAttivita(const QString& mandato, const QString& operatore, const QString& data,
                                const QString& idProgetto, const QString& idAttivita, const QString& causale,
                                const QString& oreContratto, const QString& oreExtraContratto,
                                const QString& orePerse, const QString& descrizione,
                                const QString& flagDirittoChiamata, const QString& flagTrasferta,
                                const QString& idLumo03);

// Books a new hot-line entry ("GESHL" without a number); on success numero
// receives the number the back office gave it (decimal digits, never 0).
// incerta, when given, receives what a failure left unknown (an answer lost,
// or one whose number cannot be read, or that goes on after it), and those
// failures are then left to the caller to say.
bool trasferisciNuovoMandatoHL(QString& numero, const QString& operatore, const QString& data,
                               const QString& idProgetto, const QString& idAttivita, const QString& causale,
                               const QString& oreContratto, const QString& oreExtraContratto,
                               const QString& orePerse, const QString& descrizione,
                               const QString& flagDirittoChiamata, const QString& flagTrasferta,
                               const QString& idLumo03, RispostaIncerta* incerta = nullptr);

// Deletes an entry with the function its number range chooses; Confermato
// when the back office answered "DEL OK". giaInviata: the caller sent this
// deletion before without seeing it through, so the back office's "MANDATO
// INESISTENTE" + the number as sent is done as well (Assente, shown as
// nothing). An unreachable server shows nothing.
EsitoComando cancellaMandatoAttivita(const QString& mandato, bool giaInviata = false);
