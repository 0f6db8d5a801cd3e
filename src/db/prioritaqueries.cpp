/*
 * Reads one programmer's queue of work orders in one state and writes new queue positions back,
 * both on the LumoConn connection. The list statement embeds both codes as escaped, quoted strings
 * and only logs and runs it. The position update runs every UPDATE inside one Transaction, so a
 * throw from any step skips the commit and the Transaction destructor rolls back.
 */
#include "db/prioritaqueries.h"

#include "common/session.h"
#include "db/dtvelmaroenv.h"
#include "db/sqlquote.h"

using namespace Qt::Literals::StringLiterals;

namespace {

OdbcConnection& conn() {
    return DtVelmaroEnv::instance().LumoConn;
}

} // namespace

QString sqlElencoODL(const QString& programmatore, const QString& stato) {
    return u"SELECT lumo03.idLUMO03 as idLUMO03, lumo03.oreProgrammazionePreviste as oreProgrammazionePreviste, "_s
           u"lumo03.descrizione as descrizione, lumo03.dataFineProgrammazione as dataFineProgrammazione, "_s
           u"lumo03.dataApertura as dataApertura, "_s +
           u"progetti.ditta as ditta "_s + u"FROM lumo03, progetti "_s +
           u"WHERE lumo03.idprogetto=progetti.idprogetto AND "_s + u"((lumo03.programmatore = '"_s +
           sqlEscapeString(programmatore) + u"' and "_s + u"lumo03.stato = '"_s + sqlEscapeString(stato) +
           u"')) "_s + u"ORDER BY lumo03.prioritaOperatore ASC, "_s + u"lumo03.dataFineProgrammazione ASC"_s;
}

RecordSet leggiElencoODL(const QString& programmatore, const QString& stato) {
    const QString sql = sqlElencoODL(programmatore, stato);
    gLog.AddToLog(u"Eseguo :"_s + sql, {gIdPc});
    // query gives an empty set, not nothing, when no order matches.
    return conn().query(sql);
}

void aggiornaPrioritaOperatore(const QStringList& ordini) {
    Transaction transazione(conn());
    // Positions follow the list order from 1: {"00012","00007"} gives 00012 position 1 and 00007
    // position 2.
    int posizione = 1;
    for (const QString& ordine : ordini) {
        // The order number goes into the statement bare.
        const QString numero = requireSqlInteger(ordine, u"idLumo03"_s);
        conn().execute(u"UPDATE lumo03 SET prioritaOperatore = "_s + QString::number(posizione) + u" "_s +
                       u" WHERE idLumo03="_s + numero);
        ++posizione;
    }
    // Without this commit the Transaction destructor rolls back every UPDATE above.
    transazione.commit();
}
