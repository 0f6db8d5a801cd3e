/*
 * Builds the totals sent to the back office and the writes made after it answers. Each total sums
 * its table with one statement on the shared connection. It then passes the sums through the
 * kept-record correction of db/cifresospese.h. The writers check every id and value while
 * assembling statement text, so a bad one throws before anything executes. The two update builders
 * only return text, and eseguiAggiornamentoValori runs it.
 */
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
    // After trimming, accepts a two-digit or single-digit day and month with a four-digit year,
    // and returns the form yyyy-MM-dd. Anything else throws with the raw text in the message.
    QDate d = QDate::fromString(date.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(date.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        throw VelmaroError(kErrTypeMismatch, QStringLiteral("Tipo non corrispondente: data ") + date);
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString valoreSql(QString valore) {
    // A decimal comma becomes a point, so "12,5" goes into the statement as 12.5. The result must
    // then pass isSqlNumber.
    valore.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!isSqlNumber(valore))
        throw VelmaroError(kErrTypeMismatch, QStringLiteral("Tipo non corrispondente: valore ") + valore);
    return valore;
}

} // namespace

std::optional<SommeCorrette> sommeForfaitAttivita(const QString& progetto, const FiltroCifre& conta) {
    // The project number goes bare into the statement.
    const QString id = requireSqlInteger(progetto, QStringLiteral("idProgetto"));
    // The project's activities the back office holds and the database does
    // not, as their saves kept them; the older row of a kept change, which
    // the sums hold, taken out.
    const CorrezioniSospese sospese(
        GenereRegistrazione::Attivita,
        [&](const CifreRegistrazione& c) { return stessoNumero(c.progetto, progetto) && conta(c); },
        progetto);
    // The kept records were read before this sum, one statement per record that can count here.
    RecordSet rs = conn().query(
        QStringLiteral("SELECT Sum(attivita.forfaitPrevisto) AS SumOfforfaitPrevisto, "
                       "Sum(attivita.orePreviste) AS SumOforePreviste ") +
        QStringLiteral("From attivita WHERE (((attivita.idProgetto)=") + id + QStringLiteral("));"));
    std::optional<SommeCorrette> somme;
    // No row leaves the result empty; the recordset is closed either way.
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        // Every kept record the filter accepted is applied, since corrette gets no further filter.
        // A Null sum stays absent unless a kept record adds to its column.
        somme = sospese.corrette(
            sommeDellaRiga(rs, {{Cifra::forfaitPrevisto, QStringLiteral("SumOfforfaitPrevisto")},
                                {Cifra::orePreviste, QStringLiteral("SumOforePreviste")}}));
    }
    rs.close();
    return somme;
}

SommeCorrette sommeForfaitLumo03(const QString& idProgetto) {
    const QString id = requireSqlInteger(idProgetto, QStringLiteral("idProgetto"));
    RecordSet rs = conn().query(
        QStringLiteral("SELECT Sum(LUMO03.oreProgrammazionePreviste) AS SumOforeProgrammazionePreviste, "
                       "Sum(LUMO03.oreDaFatturare) AS SumOforeDaFatturare, ") +
        QStringLiteral("Sum(LUMO03.importo) As SumOfimporto ") +
        QStringLiteral("From lumo03 WHERE (((LUMO03.idProgetto)=") + id + QStringLiteral("));"));
    rs.moveFirst();
    // A Null sum, as over a project without orders, leaves its column absent rather than 0.
    CifreRegistrazione somme = sommeDellaRiga(
        rs, {{Cifra::oreProgrammazionePreviste, QStringLiteral("SumOforeProgrammazionePreviste")},
             {Cifra::oreDaFatturare, QStringLiteral("SumOforeDaFatturare")},
             {Cifra::importo, QStringLiteral("SumOfimporto")}});
    rs.close();
    // The orders kept as booked count once, with the values they were
    // booked with: a kept order's row here gives way to them, or to nothing
    // when it was booked under another project.
    return sommeCorrette(
        GenereRegistrazione::Ordine, somme,
        [&](const CifreRegistrazione& c) { return stessoNumero(c.progetto, idProgetto); }, idProgetto);
}

void scriviStatoAttivita(const QString& progetto, const QString& attivita, const QString& operatore,
                         const QString& stato, const QString& dataStato) {
    // The texts are escaped and the numbers checked: they reach a statement text.
    QString sql = QStringLiteral("UPDATE attivita set ");
    // A blank or whitespace-only operator writes Null. stato has no Null case and is always
    // quoted.
    sql += operatore.trimmed().isEmpty()
               ? QStringLiteral("operatore=Null,")
               : QStringLiteral("operatore=") + sqlQuoteString(operatore) + QLatin1Char(',');
    sql += QStringLiteral("stato=") + sqlQuoteString(stato) + QLatin1Char(',');
    // A blank date writes null; otherwise the converted date goes between quotes.
    sql += dataStato.trimmed().isEmpty()
               ? QStringLiteral("datastato=null ")
               : QStringLiteral("datastato='") + sqlDate(dataStato) + QStringLiteral("' ");
    // The ids are checked after the date. The statement runs only once every check has passed, so
    // a failure writes nothing.
    sql += QStringLiteral("WHERE ") + QStringLiteral("idProgetto=") +
           requireSqlInteger(progetto, QStringLiteral("idProgetto")) + QStringLiteral(" AND ") +
           QStringLiteral("idAttivita=") + requireSqlInteger(attivita, QStringLiteral("idAttivita"));
    conn().execute(sql);
}

QString sqlUpdateValoreConfermaLumoXL(const QString& idLumoXL, const QString& valore) {
    // The value is checked before the id, and either failure throws before any statement exists.
    return QStringLiteral("UPDATE lumoxl SET valoreConferma=") + valoreSql(valore) +
           QStringLiteral(" WHERE idLumoXL=") + requireSqlInteger(idLumoXL, QStringLiteral("idLumoXL"));
}

QString sqlUpdateValoriFatturatoProgetto(const QString& idProgetto, const QStringList& valori) {
    // Exactly six values, taken in order: the first goes to valoreFatturato and the last to
    // valoreFatturatoALTR. Any one that fails valoreSql throws.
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
    // Runs the text unchanged; no checking happens here.
    conn().execute(sql);
}
