/*
 * Reads and writes an order's documentation text in documentazionelumo03, keyed by idprogetto and
 * idlumo03. The two ids are written into the SQL text only after they are checked as whole
 * numbers. scriviDocumentazioneLumo03 does the writes and throws on failure;
 * salvaDocumentazioneLumo03 wraps it, logging and showing a message instead of throwing.
 * getDocumentazioneLumo03 reads the stored text and converts its line ends for the editor.
 */
#include "db/documentazione.h"

#include "common/error.h"
#include "common/errorlog.h"
#include "db/dtvelmaroenv.h"
#include "db/lookupfailure.h"
#include "db/sqlquote.h"
#include "platform/messagebox.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

void scriviDocumentazioneLumo03(const QString& idProgetto, const QString& idLumo03, const QString& testo) {
    // Only blanks count as nothing to store: a text of empty lines is stored.
    if (std::all_of(testo.cbegin(), testo.cend(), [](QChar c) { return c == QLatin1Char(' '); }))
        return;
    OdbcConnection& conn = DtVelmaroEnv::instance().LumoConn;
    // Ids go into the statements bare: anything but a number is refused.
    requireSqlInteger(idProgetto, u"idprogetto"_s);
    requireSqlInteger(idLumo03, u"idlumo03"_s);
    RecordSet rs = conn.query(u"SELECT * FROM documentazionelumo03 "_s + u" where idprogetto = "_s +
                              idProgetto + u" and "_s + u" idLumo03 = "_s + idLumo03);
    // The row is created without text first, so the single UPDATE below serves both a new order
    // and an existing one.
    if (rs.recordCount() == 0)
        conn.execute(u"INSERT INTO documentazionelumo03 (idprogetto,idlumo03) VALUES ("_s + idProgetto +
                     u" , "_s + idLumo03 + u")"_s);
    conn.execute(u"UPDATE documentazionelumo03 set documentazione = "_s + sqlQuoteString(testo) +
                 u" where idprogetto = "_s + idProgetto + u" and idlumo03 = "_s + idLumo03);
    rs.close();
}

void salvaDocumentazioneLumo03(const QString& idProgetto, const QString& idLumo03, const QString& testo) {
    try {
        scriviDocumentazioneLumo03(idProgetto, idLumo03, testo);
    } catch (...) {
        logErrore();
        showMessage(u"Errore nell'aggiornamento della documentazione dell'Ordine "_s + idLumo03, u"ERRORE"_s,
                    MsgIcon::Information);
    }
}

QString getDocumentazioneLumo03(const QString& idProgetto, const QString& idLumo03) {
    // A non-numeric id returns "" without querying.
    if (!isSqlInteger(idProgetto) || !isSqlInteger(idLumo03))
        return QString();
    QString testo;
    try {
        RecordSet rs = DtVelmaroEnv::instance().LumoConn.query(
            u"SELECT documentazione FROM documentazionelumo03 where "_s + u"idprogetto = "_s + idProgetto +
            u" and idlumo03 = "_s + idLumo03);
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            testo = rs.field(u"documentazione"_s).toString();
        }
        rs.close();
    } catch (const VelmaroError& e) {
        // The order's save and its page carry this text: a failure must not
        // pass for an order without documentation.
        logLookupFailure(u"getDocumentazioneLumo03"_s, e);
        throw;
    } catch (const std::exception& e) {
        logLookupFailure(u"getDocumentazioneLumo03"_s, e);
        throw;
    }
    // Each LF becomes CR LF: "a\nb" becomes "a\r\nb".
    testo.replace(u"\n"_s, u"\r\n"_s);
    return testo;
}
