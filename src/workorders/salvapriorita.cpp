#include "workorders/salvapriorita.h"

#include "common/error.h"
#include "common/errorbox.h"
#include "common/errorlog.h"
#include "db/prioritaqueries.h"

using namespace Qt::Literals::StringLiterals;

EsitoSalvataggio salvaPriorita(const CodaPriorita& coda) {
    try {
        aggiornaPrioritaOperatore(coda.ordini);
        return EsitoSalvataggio::fatto(QString());
    } catch (const std::exception& e) {
        const auto* ve = dynamic_cast<const VelmaroError*>(&e);
        const long numero = ve ? ve->number() : -1;
        const QString descrizione = ve ? ve->description() : QString::fromLocal8Bit(e.what());
        logLine(u"ERRORE "_s + QString::number(numero) + u" "_s + descrizione);
        // Nothing was written: the queue keeps its former positions and the
        // user may try again or leave.
        return EsitoSalvataggio::fallito(mostraSalvataggioFallito(e, Avanzamento::Niente));
    }
}
