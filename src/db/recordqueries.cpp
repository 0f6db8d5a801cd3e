/*
 * Builds the record queries and single-value lookups and runs each one on the LumoConn connection
 * of DtVelmaroEnv. Numeric ids typed as qint32 go into the SQL text bare through n(), and text
 * values go through sqlQuoteString. The string ids of the single-value reads first pass
 * passesIdGuard, which either skips the statement or requires the trimmed id to be a whole number
 * before it is concatenated. singleValue turns the first column of a one-row answer into display
 * text. The lookups that feed a save (queue position, next intervention number, project of a work
 * order) log any failure and rethrow it rather than return their default.
 */
#include "db/recordqueries.h"

#include "common/error.h"
#include "common/session.h"
#include "db/dtvelmaroenv.h"
#include "db/lookupfailure.h"
#include "db/sqlquote.h"
#include "platform/hostinfo.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Every statement in this file goes through this one connection of the environment singleton, so
// all of them share its session and any transaction open on it.
OdbcConnection& conn() {
    return DtVelmaroEnv::instance().LumoConn;
}

// Decimal text of an integer id; being digits with an optional minus, it is written into
// statements without quotes.
QString n(qint32 v) {
    return QString::number(v);
}

// The whole number a text begins with (blanks, tabs and line feeds skipped);
// 0 when it begins with none.
double leadingNumber(const QString& text) {
    // Blanks, tabs and line feeds are skipped anywhere, even between digits: " 1 2x" gives "12"
    // and so 12, while "abc" stops at once and leaves the text empty.
    QString digits;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        // A sign is kept only as the first character collected, so "+-3" stops after "+" and "1-2"
        // stops at the minus and gives 1.
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && digits.isEmpty())
            digits += c;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
        else
            break;
    }
    // An empty text or a lone sign does not parse and gives 0, which passesIdGuard treats as "no
    // number".
    return digits.toDouble();
}

// The guard of the single-value reads: "" (no statement) unless the id
// begins with a number above 0; an id that does but is not wholly a number
// is refused.
bool passesIdGuard(const QString& id, const QString& what) {
    // "0", "-3", "x12" and "" return false and no statement runs; "12x" gets past this test and is
    // then refused below.
    if (id.isEmpty() || leadingNumber(id) <= 0)
        return false;
    // The check is on the trimmed text because the callers concatenate exactly that text into the
    // statement.
    requireSqlInteger(id.trimmed(), what);
    return true;
}

// Only an answer of exactly one row gives a value; zero or several rows, or a null first column,
// give "".
QString singleValue(const QString& sql) {
    RecordSet rs = conn().query(sql);
    QString out;
    if (rs.recordCount() == 1) {
        rs.moveFirst();
        const Field f = rs.field(0);
        if (!f.isNull()) {
            if (f.type() == FieldType::Date) {
                // Date columns are shown in the workstation's short date pattern rather than as
                // the server's "yyyy-mm-dd".
                out = f.toDate().toString(hostInfo().shortDatePattern());
            } else if (f.type() == FieldType::DateTime) {
                const QDateTime dt = f.toDateTime();
                out = dt.date().toString(hostInfo().shortDatePattern());
                // A value at 00:00:00 shows only the date, while one at 14:30:05 gets " 14:30:05"
                // appended.
                if (dt.time() != QTime(0, 0))
                    out += u" "_s + dt.time().toString(u"HH:mm:ss"_s);
            } else {
                // Other types are trimmed, so blank-padded character columns come back without
                // their padding.
                out = f.toString().trimmed();
            }
        }
    }
    rs.close();
    return out;
}

} // namespace

RecordSet selectProgetto(qint32 idProgetto) {
    return conn().query(u"SELECT * "_s + u"FROM progetti "_s + u"WHERE idProgetto="_s + n(idProgetto));
}

RecordSet selectAttivita(qint32 idProgetto, qint32 idAttivita, const QString& tipo) {
    QString sql = u"SELECT * FROM attivita WHERE "_s + u"IDPROGETTO="_s + n(idProgetto) + u" AND "_s +
                  u"IDATTIVITA="_s + n(idAttivita);
    // The match is exact and case-sensitive: "h", "ALL" or "" add no HOTLINE filter and return
    // both kinds of activity.
    if (tipo == u"H"_s)
        sql += u" AND HOTLINE='X'"_s;
    else if (tipo == u"A"_s)
        sql += u" AND HOTLINE IS NULL"_s;
    return conn().query(sql);
}

RecordSet selectModuliProgetto(qint32 idProgetto) {
    return conn().query(u"SELECT * FROM moduli WHERE "_s + u"IDPROGETTO="_s + n(idProgetto));
}

RecordSet selectAttivitaProgetto(qint32 idProgetto) {
    return conn().query(u"SELECT * FROM attivita "_s + u"WHERE IDPROGETTO="_s + n(idProgetto));
}

RecordSet selectLumoXL(qint32 idProgetto, qint32 idLumoXL, bool conProgetto) {
    // The filters are ANDed the same way as in selectLumo03; only the order in which the clauses
    // are written differs.
    QString sql = u"SELECT * FROM lumoxl WHERE "_s + u"idLUMOXL="_s + n(idLumoXL);
    if (conProgetto)
        sql += u" AND "_s + u"idProgetto="_s + n(idProgetto);
    return conn().query(sql);
}

RecordSet selectLumo03(qint32 idProgetto, qint32 idLumo03, bool conProgetto) {
    QString sql = u"SELECT * FROM lumo03 WHERE "_s;
    if (conProgetto)
        sql += u"idProgetto="_s + n(idProgetto) + u" AND "_s;
    sql += u"idLUMO03="_s + n(idLumo03);
    return conn().query(sql);
}

RecordSet selectLumoXLById(qint32 idLumoXL) {
    return conn().query(u"SELECT * FROM lumoxl WHERE "_s + u"idLUMOXL="_s + n(idLumoXL));
}

RecordSet selectProgressiviMandatoLumoXL(qint32 idLumoXL) {
    return conn().query(u"SELECT serie,progressivo "_s + u"FROM mandato_lumoxl WHERE "_s + u"idLUMOXL="_s +
                        n(idLumoXL));
}

RecordSet selectMandatoLumoXL(qint32 idLumoXL, qint32 progressivo) {
    return conn().query(u"SELECT * FROM mandato_lumoxl WHERE "_s + u"idLUMOXL="_s + n(idLumoXL) + u" AND "_s +
                        u"progressivo="_s + n(progressivo));
}

RecordSet selectMandatoLumo03(const QString& operatore, qint32 anno, qint32 mandato) {
    return conn().query(u"SELECT * FROM mandato_lumo03 WHERE "_s + u"operatore="_s +
                        sqlQuoteString(operatore) + u" AND "_s + u"anno="_s + n(anno) + u" AND "_s +
                        u"mandato="_s + n(mandato));
}

RecordSet findAttivitaByDescrizione(qint32 idProgetto, const QString& descrizione) {
    // Bound as plain values, the description compares with the stored text itself.
    std::optional<RecordSet> rs = DtVelmaroEnv::instance().executeCommandByName(
        u"FINDATTIVITABYPRGANDDESCR"_s, {{u"IDPROGETTO"_s, idProgetto}, {u"DESCRIZIONE"_s, descrizione}});
    // When the named command yields no result set, an empty RecordSet comes back: recordCount is 0
    // and any field() call on it throws.
    return rs ? *rs : RecordSet();
}

qint16 getMaxPrioritaOperatore(const QString& programmatore, const QString& stato) {
    // 9999 stays in place for no row, a null MAX (no orders match the programmer and state), a
    // value that does not parse, or a value outside the range of qint16.
    qint16 priorita = 9999;
    const QString sql = u"SELECT MAX(prioritaOperatore) as priorita FROM lumo03 "_s +
                        u"WHERE lumo03.programmatore = "_s + sqlQuoteString(programmatore.trimmed()) +
                        u" AND "_s + u"lumo03.stato = "_s + sqlQuoteString(stato) + u" "_s;
    gLog.AddToLog(u"Eseguo :"_s + sql, {gIdPc});
    try {
        RecordSet rs = conn().query(sql);
        // This early return also skips the closing log line of the result.
        if (rs.recordCount() == 0)
            return priorita;
        rs.moveFirst();
        const Field f = rs.field(u"priorita"_s);
        if (!f.isNull()) {
            bool ok = false;
            // The value is read as text and range-checked, so an out-of-range maximum leaves 9999
            // instead of wrapping into a wrong qint16.
            const qlonglong v = f.toString().toLongLong(&ok);
            if (ok && v >= -32768 && v <= 32767)
                priorita = static_cast<qint16>(v);
        }
        rs.close();
    } catch (const VelmaroError& e) {
        // The answer places the order in the queue the save stores: a
        // failure must not pass for an empty queue.
        logLookupFailure(u"getMaxPrioritaOperatore"_s, e);
        throw;
    } catch (const std::exception& e) {
        logLookupFailure(u"getMaxPrioritaOperatore"_s, e);
        throw;
    }
    gLog.AddToLog(u"Ultima Priorita' trovata "_s + QString::number(priorita), {gIdPc});
    return priorita;
}

qint32 getNuovoProgressivoMandatoLumoXL(qint32 idLumoXL) {
    try {
        RecordSet rs = conn().query(
            u"SELECT Max(mandato_lumoxl.progressivo) AS NuovoIdMandato, lumoxl.idlumoxl "_s +
            u"FROM lumoxl INNER JOIN mandato_lumoxl ON lumoxl.idlumoxl= mandato_lumoxl.idlumoxl "_s +
            u"WHERE (((lumoxl.idlumoxl)= "_s + n(idLumoXL) + u")) "_s + u"GROUP BY lumoxl.idlumoxl"_s);
        // Because of the inner join and GROUP BY, a request with no interventions yields no row
        // and keeps 1; a highest progressive of 4 gives 5.
        qint32 nuovo = 1;
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            const Field f = rs.field(u"NuovoIdMandato"_s);
            if (!f.isNull())
                nuovo = f.toInt() + 1;
        }
        rs.close();
        return nuovo;
    } catch (const VelmaroError& e) {
        logLookupFailure(u"getNuovoProgressivoMandatoLumoXL"_s, e);
        throw;
    } catch (const std::exception& e) {
        logLookupFailure(u"getNuovoProgressivoMandatoLumoXL"_s, e);
        throw;
    }
}

qint32 getIdProgettoDaLumo03(qint32 idLumo03) {
    // -1 stands for "no single project": a failure must not pass for it.
    return letturaDiRicerca(u"getIdProgettoDaLumo03"_s, [&] {
        RecordSet rs = conn().query(u"SELECT DISTINCT idProgetto "_s + u"FROM lumo03 "_s +
                                    u"WHERE idLumo03="_s + n(idLumo03));
        qint32 progetto = -1;
        // DISTINCT makes the same project on several rows count once; a number filed under two
        // projects gives two rows and stays at -1.
        if (rs.recordCount() == 1) {
            rs.moveFirst();
            progetto = rs.field(u"idProgetto"_s).toInt();
        }
        rs.close();
        return progetto;
    });
}

QString getTipologiaProgetto(const QString& idProgetto) {
    if (!passesIdGuard(idProgetto, u"idProgetto"_s))
        return QString();
    return singleValue(u"SELECT TipologiaProgetto FROM progetti WHERE idProgetto="_s + idProgetto.trimmed());
}

QString getStatoAttivita(const QString& idProgetto, const QString& idAttivita) {
    // The checks run in order and short-circuit: when the project id fails the guard, "" is
    // returned and the activity id is never checked, even if it is malformed.
    if (!passesIdGuard(idProgetto, u"idProgetto"_s) || !passesIdGuard(idAttivita, u"idAttivita"_s))
        return QString();
    return singleValue(u"SELECT stato FROM attivita WHERE "_s + u"idProgetto="_s + idProgetto.trimmed() +
                       u" AND "_s + u"idAttivita="_s + idAttivita.trimmed());
}

QString getDataStatoAttivita(const QString& idProgetto, const QString& idAttivita) {
    if (!passesIdGuard(idProgetto, u"idProgetto"_s) || !passesIdGuard(idAttivita, u"idAttivita"_s))
        return QString();
    return singleValue(u"SELECT dataStato FROM attivita WHERE "_s + u"idProgetto="_s + idProgetto.trimmed() +
                       u" AND "_s + u"idAttivita="_s + idAttivita.trimmed());
}

bool esisteProgettoDittaTipoD(const QString& ditta) {
    // SELECT * is used only for its row count; no column is read.
    RecordSet rs = conn().query(u"SELECT * "_s + u"FROM progetti "_s + u"WHERE DITTA="_s +
                                sqlQuoteString(ditta) + u" "_s + u"AND TIPOLOGIAPROGETTO='D'"_s);
    const bool exists = rs.recordCount() > 0;
    rs.close();
    return exists;
}
