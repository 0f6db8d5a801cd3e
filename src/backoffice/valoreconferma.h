#pragma once

#include <QString>

// The value of an order confirmation as the back office states it (TRB371.int
// "VALR210,<serie>:<anno>:<numero>:<dettaglio>", answered by
// "@VALORE CONFERMA <value>" in the workstation's number format). Opens its
// own channel, without hourglass or log line.
//
// 0 when the value cannot be had: a part that is not made of letters and
// digits only (no call is made; empty parts are fine, as for a project
// without a confirmation), a server that cannot be reached (silently), a
// failed run (after "Errore Cobol", title "ERRORE"), no reply line, a line
// with another beginning, or a value that is not a number. An unexpected
// failure on the channel is logged and thrown to the caller.
double leggiValoreConferma(const QString& serie, const QString& anno, const QString& numero,
                           const QString& dettaglio);

// The same request for a caller that shows, checks or stores the value and so
// must never take one it could not read as 0: throws the read's failure
// (common/letture.h: kErroreGestionaleIrraggiungibile for a server that cannot
// be reached, kErroreGiaSegnalato after "Errore Cobol", kErroreRispostaIllegg-
// ibile for a reply without a value), which the caller tells with
// mostraLetturaFallita.
double valoreConfermaLetto(const QString& serie, const QString& anno, const QString& numero,
                           const QString& dettaglio);
