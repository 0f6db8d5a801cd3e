#pragma once

#include <QString>

// The value of an order confirmation as the back office states it (TRB371.int
// "VALR210,<serie>:<anno>:<numero>:<dettaglio>", answered by
// "@VALORE CONFERMA <value>" in the workstation's number format). Opens its
// own channel, without hourglass or log line.
//
// 0 for a part that is not made of letters and digits only (no call is made;
// empty parts are fine, as for a project without a confirmation). A caller
// shows, checks or stores the value and so must never take one it could not
// read as 0: a read that fails throws (common/letture.h:
// kErroreGestionaleIrraggiungibile for a server that cannot be reached,
// kErroreGiaSegnalato after "Errore Cobol", title "ERRORE", kErroreRisposta-
// Illeggibile for a reply without a value), which the caller tells with
// mostraLetturaFallita. An unexpected failure on the channel is logged and
// thrown as well.
double leggiValoreConferma(const QString& serie, const QString& anno, const QString& numero,
                           const QString& dettaglio);
