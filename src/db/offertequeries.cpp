/*
 * Turns a list of order numbers into the offer-print statement and wraps it as a report dataset.
 * The numbers are pasted straight into an IN list, so the digit check in sqlStampaOfferte is the
 * only thing between caller text and the SQL. queryStampaOfferte adds nothing but the wrapping,
 * and gives no dataset whenever sqlStampaOfferte gives no statement.
 */
#include "db/offertequeries.h"

#include "common/textchecks.h"

using namespace Qt::Literals::StringLiterals;

std::optional<QString> sqlStampaOfferte(const QStringList& numeri) {
    if (numeri.isEmpty())
        return std::nullopt;
    // One entry that fails the check refuses the whole list rather than being dropped:
    // {"00012","12a"} gives no statement at all.
    for (const QString& numero : numeri)
        if (!isWholeNumber(numero))
            return std::nullopt;
    // The numbers are joined with commas as they stand, leading zeros kept: {"00012","00340"}
    // becomes "IN (00012,00340)".
    return u"SELECT LUMO03.idLUMO03, LUMO03.dataApertura, LUMO03.descrizione, LUMO03.destinazione, "
           "LUMO03.richiedente AS richiedente, UTENTI.utente, DITTE.codice_ditta, DITTE.ditta AS "
           "RagioneSociale, PROGETTI.idProgetto, LUMO03.clienteRichiedente, LUMO03.dataConsegna, "
           "OPERATORI.codice_utente, OPERATORI.codice_utente as operatore, OPERATORI.utente, "
           "LUMO03.oreDaFatturare, LUMO03.importo, 1 AS CNT "_s +
           // Project and company must exist; requester and programmer may be missing.
           u"FROM lumo03 LUMO03 "
           "INNER JOIN progetti PROGETTI ON (PROGETTI.idProgetto=LUMO03.idProgetto) "
           "INNER JOIN nomiditte DITTE ON (DITTE.codice_ditta=PROGETTI.ditta) "
           "LEFT JOIN nomiutenti UTENTI ON (LUMO03.richiedente=UTENTI.codice_utente) "
           "LEFT JOIN nomiutenti OPERATORI ON (LUMO03.programmatore=OPERATORI.codice_utente) "_s +
           u"WHERE "_s + u"(LUMO03.idLUMO03 IN ("_s + numeri.join(u',') + u")) "_s +
           u"GROUP BY LUMO03.idLUMO03, LUMO03.dataApertura, LUMO03.descrizione, LUMO03.destinazione, "
           "UTENTI.codice_utente, UTENTI.utente, DITTE.codice_ditta, DITTE.ditta, PROGETTI.idProgetto, "
           "LUMO03.clienteRichiedente, LUMO03.dataConsegna, OPERATORI.codice_utente, "
           "OPERATORI.codice_utente, OPERATORI.utente, LUMO03.oreDaFatturare, LUMO03.importo ; "_s;
}

std::optional<ReportQuery> queryStampaOfferte(const QStringList& numeri) {
    const auto sql = sqlStampaOfferte(numeri);
    if (!sql)
        return std::nullopt;
    // The statement carries no markers, so the bound-value list stays empty.
    return ReportQuery{*sql, {}};
}
