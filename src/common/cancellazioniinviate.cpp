/*
 * Records, for each key, whether a deletion was sent and whether the back office finished it,
 * around a single call.
 */
#include "common/cancellazioniinviate.h"

EsitoComando CancellazioniInviate::invia(const QString& chiave,
                                         const std::function<EsitoComando(bool giaInviata)>& invia) {
    const auto it = m_inviate.constFind(chiave);
    const bool giaInviata = it != m_inviate.constEnd();
    if (giaInviata && it.value())
        return EsitoComando::Assente;
    // The mark is set before the call, so a throwing call or a lost answer still leaves the key
    // remembered.
    m_inviate.insert(chiave, false);
    const EsitoComando esito = invia(giaInviata);
    if (gestionaleFatto(esito))
        m_inviate.insert(chiave, true);
    else if (!giaInviata && (esito == EsitoComando::Rifiutato || esito == EsitoComando::Irraggiungibile))
        m_inviate.remove(chiave);
    return esito;
}
