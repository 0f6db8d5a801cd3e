#pragma once

#include "backoffice/funzione.h"
#include "common/cancellazioniinviate.h"

#include <QString>

// Exchanges of the technical-assistance requests (LUMOXL) with the back-office
// program TRB301.int. All values are texts as the windows hold them.

// The 30 fields of a request's transfer file, in the order of the file.
// Amounts come already in the "000000000,00" form (formattaDecimaleVirgola).
struct LumoXLTrasferimento {
    QString idLumoXL;                   // 1 request number, digits (written as is)
    QString stato;                      // 2 A, C or L (written as is)
    QString dataApertura;               // 3 dd/mm/yyyy or empty
    QString dataChiusura;               // 4 dd/mm/yyyy or empty
    QString clienteRichiedente;         // 5
    QString riferimentoChiamataCliente; // 6
    QString causale;                    // 7 department + "S"/"N", e.g. "5S"
    QString causaleChiusura;            // 8 the same value as causale
    QString descrizione;                // 9
    QString confSerie;                  // 10 order confirmation: series
    QString confAnno;                   // 11 year
    QString confNumero;                 // 12 number
    QString confDettaglio;              // 13 detail
    QString confRiga;                   // 14 row
    QString importoFattura;             // 15
    QString preventivo;                 // 16 always "000000000,00"
    QString costoEsterno;               // 17
    QString richiedente;                // 18 staff requester's user code
    QString tecnico;                    // 19 assigned technician's user code
    QString idProgetto;                 // 20 digits
    QString tecnicoAssegnato;           // 21 the technician again
    QString descrizioneProdotto;        // 22
    QString dataAssegnata;              // 23 dd/mm/yyyy or empty
    QString codiceFasciaAssegnata;      // 24 M or P
    QString codiceTipoTariffa;          // 25
    QString contrattoA1;                // 26 "A1" or empty
    QString contrattoA2;                // 27 "A2" or empty
    QString contrattoB1;                // 28 "B1" or empty
    QString contrattoB2;                // 29 "B2" or empty
    QString codiceSezioneContratto;     // 30 e.g. "A1", or empty
};

// Sends the request with function Var (record it) or Stp (record and print it) for
// the customer's company code; true when the back office accepted the record
// (also when it reports that the print was not made).
bool inviaLumoXL(FunzioneGestionale funzione, const QString& ditta, const LumoXLTrasferimento& richiesta);

// Asks whether the request can still be modified ("FAT"): "S" when it can,
// another letter otherwise; "N" after its message for a reply whose first line
// is of another shape. Each price present in the reply (decimal comma or
// point) is written to its out-parameter with the mask "000000000.00" (the
// workstation's decimal separator); the others keep the caller's values. A
// read that fails throws VelmaroError as leggiDalGestionale does
// (kErroreGestionaleIrraggiungibile when the server cannot be reached, shown
// by nobody yet; kErroreGiaSegnalato after its message for a number that
// cannot be sent, a failed run or no reply line).
QString leggiFatturazioneLumoXL(const QString& numero, QString& prezzoStandard, QString& prezzoSpecialistico,
                                QString& prezzoConferma);

// The work-order billing destinations ("F", "C") the contract of the customer
// allows ("COF"); the company code has three characters. A read that fails
// throws VelmaroError as leggiDalGestionale does; a code of the wrong shape or
// a reply of another shape throws kErroreGiaSegnalato after its message.
QString leggiCofDitta(const QString& ditta);

// Deletes the request in the back office ("DEL"); the number comes formatted
// with "00000". Confermato when the back office confirmed; with giaInviata
// (the caller sent this deletion before and its outcome was not seen
// through), Assente when it answers that the request does not exist. An
// unreachable server shows nothing.
EsitoComando inviaCancellazioneLumoXL(const QString& numero, bool giaInviata = false);
