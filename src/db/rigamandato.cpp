/*
 * Tells, for an operator's entry in mandato_attivita or mandato_lumo03 that a statement did not
 * touch, whether its number is missing or held by another operator. mandatoAggiornato and
 * verificaMandatoCancellato wrap the generic checks of rigaattesa. Inside the callback they
 * capture the operator read into a local, so a caught kErroreRigaAssente can be rethrown naming
 * that operator. operatoreAltrove does the same read after the fact from a caught exception and
 * logs and swallows its own read failure.
 */
#include "db/rigamandato.h"

#include "common/letture.h"
#include "db/dtvelmaroenv.h"
#include "db/rigaattesa.h"
#include "db/sqlquote.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Only the two tables of the operators' entries.
QString tabellaMandati(const QString& tabella) {
    // The table name goes into the statement unquoted, so only these two names pass; any other
    // name throws before a query is sent.
    if (tabella != u"mandato_attivita"_s && tabella != u"mandato_lumo03"_s)
        throw VelmaroError(kErrTypeMismatch, u"Tabella non prevista ("_s + tabella + u")"_s);
    return tabella;
}

// The operator under whom a row holds the number; "" when none does.
QString operatoreDelMandato(OdbcConnection& conn, const QString& tabella, const QString& numero) {
    // With several rows holding the number, ORDER BY makes the alphabetically first operator the
    // one reported: rows under GD and AB give AB.
    RecordSet rs = conn.query(u"SELECT operatore FROM "_s + tabellaMandati(tabella) + u" WHERE mandato="_s +
                              requireSqlInteger(numero.trimmed(), u"mandato"_s) + u" ORDER BY operatore"_s);
    QString operatore;
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        operatore = rs.field(u"operatore"_s).toString().trimmed();
    }
    rs.close();
    return operatore;
}

} // namespace

QString mandatoSottoOperatore(const QString& numero, const QString& operatore) {
    return u"Il mandato "_s + numero.trimmed() + u" è nel database sotto l'operatore "_s + operatore + u"."_s;
}

QString operatoreDelMandato(const QString& tabella, const QString& numero) {
    return operatoreDelMandato(DtVelmaroEnv::instance().LumoConn, tabella, numero);
}

QString operatoreAltrove(const std::exception& errore, const QString& tabella, const QString& numero,
                         const QString& operatore) {
    const auto* e = dynamic_cast<const VelmaroError*>(&errore);
    // A failure of another kind, or one that is no VelmaroError, gives an empty result without any
    // read.
    if (!e || e->number() != kErroreRigaAssente)
        return QString();
    QString altro;
    try {
        altro = operatoreDelMandato(tabella, numero);
    } catch (const VelmaroError& letto) {
        registraLetturaFallita(u"l'operatore del mandato "_s + numero.trimmed(), letto);
        return QString();
    }
    // The same operator as the one saving means the number is not held elsewhere, so the caller
    // gets an empty result.
    return altro == operatore.trimmed() ? QString() : altro;
}

QString mandatoInesistente(const QString& numero) {
    return u"Il mandato "_s + numero.trimmed() + u" risulta inesistente nel database."_s;
}

bool mandatoAggiornato(OdbcConnection& conn, const QString& tabella, const QString& operatore,
                       const QString& numero) {
    const QString riga = u"SELECT mandato FROM "_s + tabellaMandati(tabella) + u" WHERE operatore="_s +
                         sqlQuoteString(operatore) + u" AND anno=0 AND mandato="_s +
                         requireSqlInteger(numero.trimmed(), u"mandato"_s);
    // Who holds the number, asked only when the row is not under this key.
    QString altro;
    try {
        verificaRigaAggiornata(
            conn,
            [&] {
                if (rigaTrovata(conn, riga))
                    return true;
                // The other holder is read only when the row is missing under this key; altro
                // stays empty when no row holds the number.
                altro = operatoreDelMandato(conn, tabella, numero);
                return false;
            },
            mandatoInesistente(numero));
    } catch (const VelmaroError& e) {
        if (e.number() != kErroreRigaAssente)
            throw;
        // Empty altro means the number is nowhere. False is returned, and the mandatoInesistente
        // text passed above is dropped.
        if (altro.isEmpty())
            return false;
        // Same error code, but the text now names the holding operator instead of calling the
        // entry nonexistent.
        throw VelmaroError::istruzione(kErroreRigaAssente, mandatoSottoOperatore(numero, altro));
    }
    return true;
}

void verificaMandatoCancellato(OdbcConnection& conn, const QString& tabella, const QString& numero) {
    QString altro;
    try {
        verificaRigaCancellata(
            conn,
            [&] {
                altro = operatoreDelMandato(conn, tabella, numero);
                // A non-empty operator means the number survives in some row, so the check throws.
                // The empty description is replaced below, where altro is always filled.
                return !altro.isEmpty();
            },
            QString());
    } catch (const VelmaroError& e) {
        if (e.number() != kErroreRigaAssente)
            throw;
        throw VelmaroError::istruzione(kErroreRigaAssente, mandatoSottoOperatore(numero, altro));
    }
}
