/*
 * Checks a typed number before a save. A kept record passes without asking the database; otherwise
 * the database decides, and a failed read or an unknown number not accepted as new ends the save
 * with its outcome.
 */
#include "common/numerodigitato.h"

#include "common/error.h"
#include "common/letture.h"

VerificaNumero verificaNumeroDigitato(const NumeroDigitato& n) {
    VerificaNumero verifica;
    if (registrazioniSospese().contiene(n.genere, n.chiave))
        return verifica;
    try {
        verifica.nelDatabase = n.nelDatabase();
    } catch (const VelmaroError& e) {
        verifica.esito = EsitoSalvataggio::fallito(mostraLetturaFallita(n.cosa, e));
        return verifica;
    }
    if (!verifica.nelDatabase && !n.nuovoAccettato)
        verifica.esito = EsitoSalvataggio::rifiutato(rifiutaNumeroInesistente(n.nome));
    return verifica;
}
