/*
 * Runs a list fill and turns a VelmaroError into one mostraLetturaFallita message and a false
 * result.
 */
#include "lists/riempimento.h"

#include "common/error.h"
#include "common/letture.h"

bool riempiOMostra(const QString& cosa, const std::function<void()>& riempi) {
    try {
        riempi();
        return true;
    } catch (const VelmaroError& e) {
        mostraLetturaFallita(cosa, e);
        return false;
    }
}
