#include "workorders/salvapriorita.h"

#include "common/error.h"
#include "common/session.h"
#include "db/prioritaqueries.h"
#include "platform/messagebox.h"

using namespace Qt::Literals::StringLiterals;

EsitoSalvataggio salvaPriorita(const CodaPriorita& coda) {
    try {
        aggiornaPrioritaOperatore(coda.ordini);
        return EsitoSalvataggio::fatto(QString());
    } catch (const std::exception& e) {
        const auto* ve = dynamic_cast<const VelmaroError*>(&e);
        const long numero = ve ? ve->number() : -1;
        const QString descrizione = ve ? ve->description() : QString::fromLocal8Bit(e.what());
        try {
            gLog.AddToLog(u"ERRORE "_s + QString::number(numero) + u" "_s + descrizione, {gIdPc});
        } catch (...) {
        }
        // Nothing was written: the queue keeps its former positions and the
        // user may try again or leave.
        const QString messaggio = QString::number(numero) + u" - "_s + descrizione;
        showMessage(messaggio, u"VELMARO"_s, MsgIcon::Critical);
        return EsitoSalvataggio::fallito(messaggio);
    }
}
