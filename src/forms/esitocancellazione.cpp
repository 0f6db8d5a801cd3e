#include "forms/esitocancellazione.h"

#include "backoffice/callframe.h"
#include "common/errorbox.h"

void mostraCancellazione(const EsitoCancellazione& esito) {
    if (esito.gestionale == EsitoComando::Irraggiungibile && !esito.nonCancellato.isEmpty()) {
        showConnectionError();
        showBackofficeError(esito.nonCancellato);
    }
    // The line after the failure says which store still holds the record:
    // the database alone once the back office has done its part, else both
    // (nothing was deleted).
    if (esito.erroreDatabase) {
        if (esito.nelGestionale())
            mostraSalvataggioFallito(*esito.erroreDatabase, Avanzamento::SoloGestionale,
                                     RigheSalvataggio{esito.messaggioDatabase, QString()});
        else
            mostraErrore(*esito.erroreDatabase, esito.messaggioDatabase);
    }
    if (!esito.seguitoMancato.isEmpty())
        showBackofficeError(esito.seguitoMancato);
}
