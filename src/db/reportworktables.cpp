/*
 * Builds the text statements that refill the per-workstation report tables
 * progetto_attivita_report and progetto_lumo03_report, and runs them on LumoConn. The statements
 * cover deleting a workstation's rows for a project, selecting the source rows, and inserting one
 * row per source record. Values are concatenated into the SQL: text through sqlQuoteString or
 * sqlEscapeString inside quotes, numbers bare, and dates through sqlDate. executeReportStatement
 * and queryReportStatement run any of these statements. getNomeDitta and
 * getDescrizioneAvanzamentoLumo03 look up the company name and the progress-state description
 * printed beside the codes.
 */
#include "db/reportworktables.h"

#include "common/error.h"
#include "db/dtvelmaroenv.h"
#include "db/sqlquote.h"

#include <QStringList>

namespace {

OdbcConnection& conn() {
    return DtVelmaroEnv::instance().LumoConn;
}

// An invalid or null QDate is written as the unquoted keyword Null; a valid one is written as
// 'yyyy-MM-dd' in quotes.
QString sqlDate(const QDate& date) {
    return date.isValid()
               ? QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'')
               : QStringLiteral("Null");
}

// Columns and values are joined position by position, and nothing checks that the two lists match
// in length or order. For example, table t with columns a,b and values 1,'x' gives "INSERT INTO t
// (a,b)  VALUES (1,'x') ".
QString insertStatement(const QString& table, const QStringList& columns, const QStringList& values) {
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
           QStringLiteral(") ") + QStringLiteral(" VALUES (") + values.join(QLatin1Char(',')) +
           QStringLiteral(") ");
}

// The text starts with a blank because callers append it directly after "WHERE". For project 7 and
// workstation PC1 it gives " idProgetto=7 AND idUtente='PC1'".
QString whereProjectAndWorkstation(qint32 idProgetto, const QString& idUtente) {
    return QStringLiteral(" idProgetto=") + QString::number(idProgetto) + QStringLiteral(" AND") +
           QStringLiteral(" idUtente='") + sqlEscapeString(idUtente) + QLatin1Char('\'');
}

// The trimmed text of one column of the first row, "" when there is no row
// or the column is Null.
QString firstRowText(const QString& sql, const QString& column) {
    // Only the first row is read. A column name the answer lacks makes field() throw 3265 to the
    // caller.
    RecordSet rs = conn().query(sql);
    QString text;
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        text = rs.field(column).toString().trimmed();
    }
    rs.close();
    return text;
}

} // namespace

// Only this workstation's rows for the project are removed; rows of other workstations stay in the
// table.
QString sqlDeleteProgettoAttivitaReport(qint32 idProgetto, const QString& idUtente) {
    return QStringLiteral("DELETE FROM PROGETTO_ATTIVITA_REPORT WHERE") +
           whereProjectAndWorkstation(idProgetto, idUtente);
}

QString sqlUpdateDataAperturaProgettoReport(const QString& dataApertura, qint32 idProgetto,
                                            const QString& idUtente) {
    // dataApertura is written as the text given, escaped and quoted, and is not reformatted
    // through sqlDate.
    return QStringLiteral("UPDATE progetto_attivita_report SET dataAperturaProgetto='") +
           sqlEscapeString(dataApertura) + QStringLiteral("' WHERE ") +
           whereProjectAndWorkstation(idProgetto, idUtente);
}

QString sqlSelectAttivitaReport(qint32 idProgetto, bool soloProgetto) {
    return QStringLiteral("SELECT * FROM attivita WHERE idProgetto=") +
           (soloProgetto ? QStringLiteral("-1") : QString::number(idProgetto));
}

QString sqlInsertProgettoAttivitaReport(const ProgettoAttivitaReportRow& r) {
    // The list is built once and holds 25 names; the values list below must keep the same 25
    // positions in the same order.
    static const QStringList columns{QStringLiteral("idProgetto"),
                                     QStringLiteral("idAttivita"),
                                     QStringLiteral("idUtente"),
                                     QStringLiteral("descrizioneProgetto"),
                                     QStringLiteral("gestoreProgetto"),
                                     QStringLiteral("commercialeProgetto"),
                                     QStringLiteral("dittaCodice"),
                                     QStringLiteral("dittaDescrizione"),
                                     QStringLiteral("referenteProgetto"),
                                     QStringLiteral("prioritaProgetto"),
                                     QStringLiteral("noteProgetto"),
                                     QStringLiteral("statoProgetto"),
                                     QStringLiteral("budgetProgetto"),
                                     QStringLiteral("descrizioneAttivita"),
                                     QStringLiteral("operatoreAttivita"),
                                     QStringLiteral("responsabileAttivita"),
                                     QStringLiteral("tipoAttivita"),
                                     QStringLiteral("noteAttivita"),
                                     QStringLiteral("statoAttivita"),
                                     QStringLiteral("extraFatturazioneAttivita"),
                                     QStringLiteral("dataRichiestaProgetto"),
                                     QStringLiteral("dataConsegnaProgetto"),
                                     QStringLiteral("dataStatoProgetto"),
                                     QStringLiteral("dataConsegnaAttivita"),
                                     QStringLiteral("dataStatoAttivita")};
    // budgetProgetto is the one non-key number written bare; prioritaProgetto is quoted as text
    // like the other descriptive fields.
    const QStringList values{QString::number(r.idProgetto),       QString::number(r.idAttivita),
                             sqlQuoteString(r.idUtente),          sqlQuoteString(r.descrizioneProgetto),
                             sqlQuoteString(r.gestoreProgetto),   sqlQuoteString(r.commercialeProgetto),
                             sqlQuoteString(r.dittaCodice),       sqlQuoteString(r.dittaDescrizione),
                             sqlQuoteString(r.referenteProgetto), sqlQuoteString(r.prioritaProgetto),
                             sqlQuoteString(r.noteProgetto),      sqlQuoteString(r.statoProgetto),
                             QString::number(r.budgetProgetto),   sqlQuoteString(r.descrizioneAttivita),
                             sqlQuoteString(r.operatoreAttivita), sqlQuoteString(r.responsabileAttivita),
                             sqlQuoteString(r.tipoAttivita),      sqlQuoteString(r.noteAttivita),
                             sqlQuoteString(r.statoAttivita),     sqlQuoteString(r.extraFatturazioneAttivita),
                             sqlDate(r.dataRichiestaProgetto),    sqlDate(r.dataConsegnaProgetto),
                             sqlDate(r.dataStatoProgetto),        sqlDate(r.dataConsegnaAttivita),
                             sqlDate(r.dataStatoAttivita)};
    return insertStatement(QStringLiteral("progetto_attivita_report"), columns, values);
}

QString sqlDeleteProgettoLumo03Report(qint32 idProgetto, const QString& idUtente) {
    return QStringLiteral("DELETE FROM PROGETTO_LUMO03_REPORT WHERE") +
           whereProjectAndWorkstation(idProgetto, idUtente);
}

QString sqlSelectLumo03Report(qint32 idProgetto) {
    return QStringLiteral("SELECT * FROM lumo03 WHERE idProgetto=") + QString::number(idProgetto) +
           QStringLiteral(" ORDER BY dataAssegnata DESC");
}

QString sqlInsertProgettoLumo03Report(const ProgettoLumo03ReportRow& r) {
    // The list holds 20 names, matched one for one by the values list below.
    static const QStringList columns{QStringLiteral("idProgetto"),
                                     QStringLiteral("idLumo03"),
                                     QStringLiteral("idUtente"),
                                     QStringLiteral("descrizioneLumo03"),
                                     QStringLiteral("noteLumo03"),
                                     QStringLiteral("statoLumo03"),
                                     QStringLiteral("programmatore"),
                                     QStringLiteral("richiedente"),
                                     QStringLiteral("descrStatoLumo03"),
                                     QStringLiteral("clienteRichiedente"),
                                     QStringLiteral("destinazione"),
                                     QStringLiteral("oreProgrammazionePreviste"),
                                     QStringLiteral("reparto"),
                                     QStringLiteral("documentazione"),
                                     QStringLiteral("modulo"),
                                     QStringLiteral("fasciaAssegnata"),
                                     QStringLiteral("notaSignificativa"),
                                     QStringLiteral("dataAssegnata"),
                                     QStringLiteral("dataApertura"),
                                     QStringLiteral("dataConsegna")};
    // Written bare: it must be a plain number.
    if (!isSqlNumber(r.oreProgrammazionePreviste))
        throw VelmaroError(kErrTypeMismatch, QStringLiteral("Type mismatch (oreProgrammazionePreviste)"));
    // oreProgrammazionePreviste is the only text written unquoted, which is why it was checked
    // above; notaSignificativa is written as 'Y' or 'N'.
    const QStringList values{QString::number(r.idProgetto),
                             QString::number(r.idLumo03),
                             sqlQuoteString(r.idUtente),
                             sqlQuoteString(r.descrizioneLumo03),
                             sqlQuoteString(r.noteLumo03),
                             sqlQuoteString(r.statoLumo03),
                             sqlQuoteString(r.programmatore),
                             sqlQuoteString(r.richiedente),
                             sqlQuoteString(r.descrStatoLumo03),
                             sqlQuoteString(r.clienteRichiedente),
                             sqlQuoteString(r.destinazione),
                             r.oreProgrammazionePreviste,
                             sqlQuoteString(r.reparto),
                             sqlQuoteString(r.documentazione),
                             sqlQuoteString(r.modulo),
                             sqlQuoteString(r.fasciaAssegnata),
                             r.notaSignificativa ? QStringLiteral("'Y'") : QStringLiteral("'N'"),
                             sqlDate(r.dataAssegnata),
                             sqlDate(r.dataApertura),
                             sqlDate(r.dataConsegna)};
    return insertStatement(QStringLiteral("progetto_lumo03_report"), columns, values);
}

// Nothing here catches, so whatever the connection raises reaches the caller.
void executeReportStatement(const QString& sql) {
    conn().execute(sql);
}

RecordSet queryReportStatement(const QString& sql) {
    return conn().query(sql);
}

QString getNomeDitta(const QString& codiceDitta) {
    // A failure is the caller's: a report printed with a blank name would
    // look like a company without one.
    const QString name = firstRowText(QStringLiteral("SELECT * from nomiditte WHERE codice_ditta='") +
                                          sqlEscapeString(codiceDitta) + QLatin1Char('\''),
                                      QStringLiteral("ditta"));
    // A company code with no row, or a row with an empty name, gives a single blank rather than
    // "".
    return name.isEmpty() ? QStringLiteral(" ") : name;
}

QString getDescrizioneAvanzamentoLumo03(const QString& codice) {
    const QString description =
        firstRowText(QStringLiteral("SELECT * from avanzamentolumo03 WHERE avanzamentoLumo03='") +
                         sqlEscapeString(codice) + QLatin1Char('\''),
                     QStringLiteral("descrizioneAvanzamentoLumo03"));
    if (!description.isEmpty())
        return description;
    // A stored description takes precedence; only when none is found does code "X" map to
    // "Chiuso", and every other code gives a single blank.
    return codice == QLatin1String("X") ? QStringLiteral("Chiuso") : QStringLiteral(" ");
}
