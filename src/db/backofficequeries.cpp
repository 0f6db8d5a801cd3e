#include "db/backofficequeries.h"

#include "common/error.h"
#include "db/dtvelmaroenv.h"
#include "db/sqlquote.h"

#include <QDate>

namespace {

OdbcConnection& conn() {
    return DtVelmaroEnv::instance().LumoConn;
}

// "dd/mm/yyyy" as the statement wants it.
QString sqlDate(const QString& date) {
    QDate d = QDate::fromString(date.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(date.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        throw VelmaroError(kErrTypeMismatch, QStringLiteral("Tipo non corrispondente: data ") + date);
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString valoreSql(QString valore) {
    valore.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!isSqlNumber(valore))
        throw VelmaroError(kErrTypeMismatch, QStringLiteral("Tipo non corrispondente: valore ") + valore);
    return valore;
}

} // namespace

RecordSet sommeForfaitAttivita(const QString& progetto) {
    // The project number goes bare into the statement.
    const QString id = requireSqlInteger(progetto, QStringLiteral("idProgetto"));
    return conn().query(QStringLiteral("SELECT Sum(attivita.forfaitPrevisto) AS SumOfforfaitPrevisto, "
                                       "Sum(attivita.orePreviste) AS SumOforePreviste ") +
                        QStringLiteral("From attivita WHERE (((attivita.idProgetto)=") + id +
                        QStringLiteral("));"));
}

RecordSet sommeForfaitLumo03(const QString& idProgetto) {
    const QString id = requireSqlInteger(idProgetto, QStringLiteral("idProgetto"));
    return conn().query(
        QStringLiteral("SELECT Sum(LUMO03.oreProgrammazionePreviste) AS SumOforeProgrammazionePreviste, "
                       "Sum(LUMO03.oreDaFatturare) AS SumOforeDaFatturare, ") +
        QStringLiteral("Sum(LUMO03.importo) As SumOfimporto ") +
        QStringLiteral("From lumo03 WHERE (((LUMO03.idProgetto)=") + id + QStringLiteral("));"));
}

void scriviStatoAttivita(const QString& progetto, const QString& attivita, const QString& operatore,
                         const QString& stato, const QString& dataStato) {
    // The texts are escaped and the numbers checked: they reach a statement text.
    QString sql = QStringLiteral("UPDATE attivita set ");
    sql += operatore.trimmed().isEmpty()
               ? QStringLiteral("operatore=Null,")
               : QStringLiteral("operatore=") + sqlQuoteString(operatore) + QLatin1Char(',');
    sql += QStringLiteral("stato=") + sqlQuoteString(stato) + QLatin1Char(',');
    sql += dataStato.trimmed().isEmpty()
               ? QStringLiteral("datastato=null ")
               : QStringLiteral("datastato='") + sqlDate(dataStato) + QStringLiteral("' ");
    sql += QStringLiteral("WHERE ") + QStringLiteral("idProgetto=") +
           requireSqlInteger(progetto, QStringLiteral("idProgetto")) + QStringLiteral(" AND ") +
           QStringLiteral("idAttivita=") + requireSqlInteger(attivita, QStringLiteral("idAttivita"));
    conn().execute(sql);
}

QString sqlUpdateValoreConfermaLumoXL(const QString& idLumoXL, const QString& valore) {
    return QStringLiteral("UPDATE lumoxl SET valoreConferma=") + valoreSql(valore) +
           QStringLiteral(" WHERE idLumoXL=") + requireSqlInteger(idLumoXL, QStringLiteral("idLumoXL"));
}

QString sqlUpdateValoriFatturatoProgetto(const QString& idProgetto, const QStringList& valori) {
    if (valori.size() != 6)
        throw VelmaroError(kErrTypeMismatch, QStringLiteral("Tipo non corrispondente: valori fatturato"));
    return QStringLiteral("UPDATE progetti SET valoreFatturato=") + valoreSql(valori.at(0)) +
           QStringLiteral(", valoreFatturatoCONS=") + valoreSql(valori.at(1)) +
           QStringLiteral(", valoreFatturatoODL=") + valoreSql(valori.at(2)) +
           QStringLiteral(", valoreFatturatoATC=") + valoreSql(valori.at(3)) +
           QStringLiteral(", valoreFatturatoMODL=") + valoreSql(valori.at(4)) +
           QStringLiteral(", valoreFatturatoALTR=") + valoreSql(valori.at(5)) +
           QStringLiteral(" WHERE idProgetto=") + requireSqlInteger(idProgetto, QStringLiteral("idProgetto"));
}

void eseguiAggiornamentoValori(const QString& sql) {
    conn().execute(sql);
}
