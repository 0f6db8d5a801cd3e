/*
 * Builds the statements the report templates read, each returned as SQL with "?" placeholders plus
 * the SqlValue list bound to them in the same order. runReportQuery hands both to LumoConn, so ids
 * and workstation names are bound as values and never pasted into the SQL text. The rows of
 * progetto_attivita_report and progetto_lumo03_report are kept apart per workstation by idUtente,
 * so each query filters on the caller's id as well as on the project.
 */
#include "db/reportdatasets.h"

#include "db/dtvelmaroenv.h"

RecordSet runReportQuery(const ReportQuery& query) {
    return DtVelmaroEnv::instance().LumoConn.query(query.sql, query.params);
}

ReportQuery queryProgettoAttivitaReport(qint32 idProgetto, const QString& idUtente) {
    // The order is ascending by idAttivita, so the project row with idAttivita 0 sorts before any
    // positive activity number.
    return {QStringLiteral("SELECT * FROM progetto_attivita_report WHERE idProgetto = ? AND idUtente = ? "
                           "ORDER BY idAttivita"),
            {SqlValue::integer(idProgetto), SqlValue::text(idUtente)}};
}

ReportQuery queryAttivitaProgettoReport(qint32 idProgetto, const QString& idUtente) {
    // Only the "idAttivita <> 0" filter differs from the project sheet.
    return {QStringLiteral("SELECT * FROM progetto_attivita_report WHERE idProgetto = ? AND idUtente = ? "
                           "AND idAttivita <> 0 ORDER BY idAttivita"),
            {SqlValue::integer(idProgetto), SqlValue::text(idUtente)}};
}

ReportQuery queryAttivitaReport(qint32 idProgetto, qint32 idAttivita, const QString& idUtente) {
    return {QStringLiteral("SELECT * FROM progetto_attivita_report WHERE idProgetto = ? AND idAttivita = ? "
                           "AND idUtente = ?"),
            {SqlValue::integer(idProgetto), SqlValue::integer(idAttivita), SqlValue::text(idUtente)}};
}

ReportQuery queryProgettoLumo03Report(qint32 idProgetto, const QString& idUtente) {
    // DESC lists the project's work orders from the highest number down.
    return {QStringLiteral("SELECT * FROM progetto_lumo03_report WHERE idProgetto = ? AND idUtente = ? "
                           "ORDER BY idLumo03 DESC"),
            {SqlValue::integer(idProgetto), SqlValue::text(idUtente)}};
}

ReportQuery queryModuliProgettoReport(qint32 idProgetto) {
    return {QStringLiteral("SELECT modulo, descrizione FROM moduli WHERE idProgetto = ? ORDER BY modulo"),
            {SqlValue::integer(idProgetto)}};
}

ReportQuery queryLumo03Report(qint32 idLumo03) {
    // LEFT JOINs keep the work order even when its project, company, users, state or module has no
    // row; the joined columns are then null. nomiutenti is joined twice under two aliases so that
    // the requester's name and the programmer's name come back separately.
    return {QStringLiteral(
                "SELECT lumo03.*, progetti.descrizione AS descrizioneProgetto, nomiditte.ditta AS ditta, "
                "richiedenti.utente AS nomeRichiedente, programmatori.utente AS nomeProgrammatore, "
                "avanzamentolumo03.descrizioneAvanzamentoLumo03 AS descrizioneStato, "
                "moduli.descrizione AS descrizioneModulo "
                "FROM lumo03 LEFT JOIN progetti ON progetti.idProgetto = lumo03.idProgetto "
                "LEFT JOIN nomiditte ON nomiditte.codice_ditta = progetti.ditta "
                "LEFT JOIN nomiutenti AS richiedenti ON richiedenti.codice_utente = lumo03.richiedente "
                "LEFT JOIN nomiutenti AS programmatori ON programmatori.codice_utente = lumo03.programmatore "
                "LEFT JOIN avanzamentolumo03 ON avanzamentolumo03.avanzamentoLumo03 = lumo03.stato "
                "LEFT JOIN moduli ON moduli.idProgetto = lumo03.idProgetto AND moduli.modulo = lumo03.modulo "
                "WHERE lumo03.idLumo03 = ?"),
            {SqlValue::integer(idLumo03)}};
}
