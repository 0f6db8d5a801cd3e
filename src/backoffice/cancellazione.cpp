/*
 * Runs one deletion in a fixed order: the back office's part through the kind's memory of sent
 * deletions, then the database part (or a database part wrapping it), then marks the key finished
 * and runs what follows. Exceptions from the parts come back as erroreDatabase in the outcome, not
 * thrown.
 */
#include "backoffice/cancellazione.h"

#include "common/errorlog.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

CancellazioniInviate& cancellazioniInviate(GenereCancellazione genere) {
    // One memory per kind, kept for the program's run; at() throws std::out_of_range for a value
    // outside the six kinds.
    static std::array<CancellazioniInviate, 6> inviate;
    return inviate.at(static_cast<std::size_t>(genere));
}

EsitoCancellazione cancella(const Cancellazione& c) {
    CancellazioniInviate& inviate = cancellazioniInviate(c.genere);
    EsitoCancellazione esito;
    const auto gestionale = [&] {
        esito.gestionale = inviate.invia(c.chiave, c.gestionale);
        if (esito.gestionale == EsitoComando::Irraggiungibile)
            esito.nonCancellato = c.nonCancellato;
        if (esito.gestionale == EsitoComando::Assente && !c.nome.isEmpty())
            logLine(c.nome + u" già cancellato nel gestionale"_s);
        return esito.nelGestionale();
    };
    const auto rifiutata = [&](const VelmaroError& e) {
        if (!c.nome.isEmpty())
            logLine(c.nome + u" non cancellato dal database: "_s + QString::number(e.number()) + u" - "_s +
                    e.description());
        esito.erroreDatabase = e;
        // soloGestionale when the back office's part counts as done at the moment of the
        // exception, else rifiutataDalDatabase.
        esito.messaggioDatabase = esito.nelGestionale() ? c.soloGestionale : c.rifiutataDalDatabase;
    };
    try {
        if (c.databaseAttorno) {
            if (!c.databaseAttorno(gestionale))
                return esito;
        } else {
            if (!gestionale())
                return esito;
            c.database();
        }
    } catch (const VelmaroError& e) {
        rifiutata(e);
        return esito;
    } catch (const std::exception& e) {
        // Any other standard exception becomes VelmaroError -1 with its text, so the outcome
        // carries one error type.
        rifiutata(VelmaroError(-1, QString::fromLocal8Bit(e.what())));
        return esito;
    }
    // Reached only when both parts succeeded; a failed deletion stays in the memory as sent and
    // not finished.
    inviate.completata(c.chiave);
    esito.cancellato = true;
    if (c.seguito)
        esito.seguitoMancato = c.seguito();
    return esito;
}
