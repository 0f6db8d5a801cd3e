#include "forms/esitocancellazione.h"

#include "backoffice/callframe.h"
#include "common/errorbox.h"

void mostraCancellazione(const EsitoCancellazione& esito) {
    if (esito.gestionale == EsitoComando::Irraggiungibile && !esito.nonCancellato.isEmpty()) {
        showConnectionError();
        showBackofficeError(esito.nonCancellato);
    }
    if (esito.erroreDatabase)
        mostraErrore(*esito.erroreDatabase, esito.messaggioDatabase);
    if (!esito.seguitoMancato.isEmpty())
        showBackofficeError(esito.seguitoMancato);
}
