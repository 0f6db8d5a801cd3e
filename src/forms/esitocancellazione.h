#pragma once

#include "backoffice/cancellazione.h"

// Shows what a deletion left to tell: an unreachable back office ("Errore
// Connessione SOCKET", then the kind's not-deleted line), a database failure
// with the line saying which store still holds the record, a step after the
// deletion that was not done. A refusal or a lost answer has been shown by
// the exchange; a deletion done shows nothing.
void mostraCancellazione(const EsitoCancellazione& esito);
