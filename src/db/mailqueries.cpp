/*
 * Builds the SELECTs behind the notification mails and runs each on LumoConn through run(). Each
 * sqlMail… function puts its qint32 ids into the text with QString::number, so no quoting is
 * needed, and its selectMail… twin only runs that text. The joins decide when a row comes back at
 * all: an inner join on a missing user, project or company returns no row, while a left join gives
 * Null columns.
 */
#include "db/mailqueries.h"

#include "db/dtvelmaroenv.h"

namespace {

// The shared runner of all three selects: the environment singleton's LumoConn.
RecordSet run(const QString& sql) {
    return DtVelmaroEnv::instance().LumoConn.query(sql);
}

} // namespace

// The operator and the responsible are both read from nomiutenti, the second under the alias
// nomiUtenti_1. If either code has no user row, the query returns no row. The RIGHT JOIN keeps a
// project that has no company, and the LEFT JOIN keeps an activity with no kind, with a Null
// DescrizionetipoAttivita. For example, ids 12 and 7 end the text with "WHERE
// (((attivita.idProgetto)=12) AND ((attivita.idAttivita)=7))".
QString sqlMailNuovaAttivita(qint32 idProgetto, qint32 idAttivita) {
    return QStringLiteral(
               "SELECT attivita.idProgetto, attivita.idAttivita, attivita.descrizione as "
               "DescrizioneAttivita, "
               "nomiditte.ditta, progetti.descrizione as DescrizioneProgetto, nomiutenti.IndirizzoEmail, "
               "nomiutenti.utente, attivita.note, attivita.responsabile, nomiUtenti_1.utente as "
               "DescrizioneResponsabile, attivita.dataStato, tipoattivita.descrizioneAttivita as "
               "DescrizionetipoAttivita ") +
           QStringLiteral(
               " FROM (((attivita INNER JOIN nomiutenti ON attivita.operatore = nomiutenti.codice_utente) "
               "INNER JOIN (nomiditte RIGHT JOIN progetti ON nomiditte.codice_ditta = progetti.ditta) ON "
               "attivita.idProgetto = progetti.idProgetto) INNER JOIN nomiutenti AS nomiUtenti_1 ON "
               "attivita.responsabile = nomiUtenti_1.codice_utente) LEFT JOIN tipoattivita ON "
               "attivita.tipoAttivita = tipoattivita.tipoAttivita ") +
           QStringLiteral(" WHERE (((attivita.idProgetto)=") + QString::number(idProgetto) +
           QStringLiteral(") AND ((attivita.idAttivita)=") + QString::number(idAttivita) +
           QStringLiteral("))");
}

RecordSet selectMailNuovaAttivita(qint32 idProgetto, qint32 idAttivita) {
    return run(sqlMailNuovaAttivita(idProgetto, idAttivita));
}

// The WHERE on lumo03.idLUMO03 keeps only projects that hold the order, despite the LEFT JOIN from
// progetti. An order with no module or requester still comes back, with Nulls there.
QString sqlMailChiusuraLumo03(qint32 idLumo03) {
    return QStringLiteral(
               "SELECT lumo03.idProgetto, lumo03.idLUMO03, progetti.descrizione as "
               "DescrizioneProgetto, lumo03.destinazione, nomiditte.ditta, moduli.descrizione as "
               "DescrizioneModulo, nomiutenti.utente, nomiutenti.indirizzoEmail, lumo03.descrizione "
               "as DescrizioneODL, lumo03.stato ") +
           QStringLiteral(
               "FROM ((nomiditte INNER JOIN (progetti LEFT JOIN lumo03 ON progetti.idProgetto = "
               "lumo03.idProgetto) ON nomiditte.codice_ditta = progetti.ditta) LEFT JOIN moduli ON "
               "lumo03.modulo = moduli.Modulo) LEFT JOIN nomiutenti ON lumo03.richiedente = "
               "nomiutenti.codice_utente ") +
           QStringLiteral(" WHERE (((lumo03.idLUMO03)=") + QString::number(idLumo03) + QStringLiteral("))");
}

RecordSet selectMailChiusuraLumo03(qint32 idLumo03) {
    return run(sqlMailChiusuraLumo03(idLumo03));
}

// Every join here is inner, so an order whose programmer, requester or company has no row gives an
// empty set.
QString sqlMailVariazioneDataFineLumo03(qint32 idLumo03) {
    return QStringLiteral(
               "SELECT lumo03.idLUMO03, nomiUtenti_1.utente as nomeProgrammatore, lumo03.descrizione, "
               "lumo03.dataFineProgrammazione, nomiutenti.IndirizzoEmail as emailRilevatore, "
               "nomiditte.ditta ") +
           QStringLiteral(
               "FROM (nomiditte INNER JOIN progetti ON nomiditte.codice_ditta = progetti.ditta) "
               "INNER JOIN ((lumo03 INNER JOIN nomiutenti AS nomiUtenti_1 ON lumo03.programmatore = "
               "nomiUtenti_1.codice_utente) INNER JOIN nomiutenti ON lumo03.richiedente = "
               "nomiutenti.codice_utente) ON progetti.idProgetto = lumo03.idProgetto ") +
           QStringLiteral("WHERE (((lumo03.idLUMO03)=") + QString::number(idLumo03) + QStringLiteral("));");
}

RecordSet selectMailVariazioneDataFineLumo03(qint32 idLumo03) {
    return run(sqlMailVariazioneDataFineLumo03(idLumo03));
}
