/*
 * Reads the user and catalogue tables of LumoConn into keyed lists and answers single-user
 * lookups. The loaders build each statement from fixed text plus optional company and role
 * conditions, read each row through needed or operatoreDellaRiga, and stop at the first row
 * lacking a required value, keeping what was read so far. loadUtentiSessione and
 * loadCataloghiSessione fill the session's global lists through these loaders. The single lookups
 * escape the workstation or user code with sqlEscapeString, and those wrapped in a try log a
 * failed statement through logLookupFailure and rethrow it. Nothing is kept between calls except
 * the static condition tables.
 */
#include "db/masterlists.h"

#include "common/error.h"
#include "common/errorlog.h"
#include "common/session.h"
#include "db/dtvelmaroenv.h"
#include "db/listqueries.h"
#include "db/lookupfailure.h"
#include "db/sqlquote.h"

namespace {

// Every statement in this file goes through this one connection, so its time-outs and any open
// transaction apply to all of them.
OdbcConnection& conn() {
    return DtVelmaroEnv::instance().LumoConn;
}

// A value a record needs: nothing when the column is null.
std::optional<QString> needed(const RecordSet& rs, const QString& column) {
    const Field f = rs.field(column);
    if (f.isNull())
        return std::nullopt;
    // The value is trimmed here, so the codes used as list keys carry no trailing blanks.
    return f.toString().trimmed();
}

// Only one of the four listed codes is pasted into the literal; any other value, "ALL" included,
// adds no filter. For example "T" gives " AND SOCIETA='T'".
QString companyCondition(const QString& societa) {
    static const QStringList known{QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("A"),
                                   QStringLiteral("P")};
    if (known.contains(societa))
        return QStringLiteral(" AND SOCIETA='") + societa + QLatin1Char('\'');
    return QString();
}

// An empty or unknown role matches no entry and adds no condition, so every active user that
// passes the company filter is listed.
QString roleCondition(const QString& ruolo) {
    static const QList<QPair<QString, QString>> roles{
        {QStringLiteral("RC"), QStringLiteral(" AND responsabileLumoxl='X'")},
        {QStringLiteral("CP"), QStringLiteral(" AND commercialeProgetti='X'")},
        {QStringLiteral("PM"), QStringLiteral(" AND responsabileProgetti='X'")},
        {QStringLiteral("OA"), QStringLiteral(" AND operatoreAttivita='X'")},
        {QStringLiteral("RO"), QStringLiteral(" AND richiedenteOdl='X'")},
        {QStringLiteral("ST"), QStringLiteral(" AND operatoreStorno='X'")},
        {QStringLiteral("XP"), QStringLiteral(" AND cmbprogrammatori='X'")},
        {QStringLiteral("OT"), QStringLiteral(" AND operatoreTest='X'")},
    };
    for (const auto& [code, condition] : roles) {
        if (ruolo == code)
            return condition;
    }
    return QString();
}

// For example ("C", "PM") gives "SELECT * from nomiutenti WHERE utenteNonAttivo is null AND
// SOCIETA='C' AND responsabileProgetti='X' ORDER BY UTENTE".
QString sqlOperatori(const QString& societa, const QString& ruolo) {
    return QStringLiteral("SELECT * from nomiutenti") + QStringLiteral(" WHERE utenteNonAttivo is null") +
           companyCondition(societa) + roleCondition(ruolo) + QStringLiteral(" ORDER BY UTENTE");
}

const QString kSqlDitte = QStringLiteral("SELECT * from nomiditte order BY codice_ditta");
// This statement has no ORDER BY, so the rows come in whatever order the server returns them.
const QString kSqlTipologie = QStringLiteral("SELECT * from tipologiaprogetto ");
const QString kSqlAvanzamenti = QStringLiteral("SELECT * FROM avanzamentolumo03 ORDER BY sequenza");
const QString kSqlDocumentazione =
    QStringLiteral("SELECT * FROM tipodocumentazione where nonAttivo is null ORDER BY sequenza");

// Loads code/description pairs; stops at the first row that cannot be read.
KeyedList<CDitta> loadPairs(const QString& sql, const QString& codeColumn, const QString& nameColumn) {
    KeyedList<CDitta> list;
    // The query is outside the try, so a statement that cannot run reaches the caller instead of
    // being logged.
    RecordSet rs = conn().query(sql);
    try {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const auto code = needed(rs, codeColumn);
            const auto name = needed(rs, nameColumn);
            // A missing code or name stops the loop rather than skipping the row, so every later
            // row is left out too.
            if (!code || !name)
                break;
            list.add(CDitta{*code, *name}, *code);
        }
    } catch (const VelmaroError&) {
        // a code already listed, or a row that cannot be read, ends the
        // loading; the log says which
        logErrore();
    }
    // Reached both after the loop ends and after a logged error, so the recordset is closed in
    // either case.
    rs.close();
    return list;
}

} // namespace

std::optional<COperatore> operatoreDellaRiga(const RecordSet& rs) {
    const auto codice = needed(rs, QStringLiteral("codice_utente"));
    const auto nome = needed(rs, QStringLiteral("utente"));
    if (!codice || !nome)
        return std::nullopt;
    // A Null company type becomes "", while the workstation is read directly without needed.
    return COperatore{*codice, *nome, needed(rs, QStringLiteral("societa")).value_or(QString()),
                      rs.field(QStringLiteral("idPc")).toString().trimmed()};
}

KeyedList<COperatore> loadOperatori(const QString& societa, const QString& ruolo) {
    KeyedList<COperatore> list;
    const QString sql = sqlOperatori(societa, ruolo);
    // The two pseudo entries are added before the query runs, so they are the first two items of
    // the testers' list.
    if (ruolo == QLatin1String("OT")) {
        list.add(COperatore{QStringLiteral("FAKE_SI"), QStringLiteral("SI"), QString(), QString()},
                 QStringLiteral("FAKE_SI"));
        list.add(COperatore{QStringLiteral("FAKE_NO"), QStringLiteral("NO"), QString(), QString()},
                 QStringLiteral("FAKE_NO"));
    }
    // A failing query throws before the list is returned, so the pseudo entries are lost along
    // with it.
    RecordSet rs = conn().query(sql);
    try {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const std::optional<COperatore> operatore = operatoreDellaRiga(rs);
            // A user without a company type ends the loading as one without
            // code or name: every listed user has one.
            if (!operatore || rs.field(QStringLiteral("societa")).isNull())
                break;
            // The user's code is also the list key, which is what getIndiceOperatore and the
            // duplicate check rely on.
            list.add(*operatore, operatore->Codice);
        }
    } catch (const VelmaroError&) {
        // a code already listed, or a row that cannot be read, ends the
        // loading; the log says which
        logErrore();
    }
    rs.close();
    return list;
}

KeyedList<CDitta> loadDitte() {
    return loadPairs(kSqlDitte, QStringLiteral("codice_ditta"), QStringLiteral("ditta"));
}

KeyedList<CDitta> loadTipologieProgetto() {
    return loadPairs(kSqlTipologie, QStringLiteral("tipologiaProgetto"),
                     QStringLiteral("descrizioneTipologiaProgetto"));
}

KeyedList<CDitta> loadAvanzamentiLumo03() {
    return loadPairs(kSqlAvanzamenti, QStringLiteral("avanzamentoLumo03"),
                     QStringLiteral("descrizioneAvanzamentoLumo03"));
}

KeyedList<CDocumentazione> loadTipiDocumentazione() {
    KeyedList<CDocumentazione> list;
    RecordSet rs = conn().query(kSqlDocumentazione);
    try {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const auto codice = needed(rs, QStringLiteral("codice"));
            const auto descrizione = needed(rs, QStringLiteral("descrizione"));
            if (!codice || !descrizione)
                break;
            CDocumentazione doc;
            doc.setCodice(*codice);
            doc.setDescrizione(*descrizione);
            list.add(doc, *codice);
        }
    } catch (const VelmaroError&) {
        // a code already listed, or a row that cannot be read, ends the
        // loading; the log says which
        logErrore();
    }
    rs.close();
    return list;
}

bool verificaAbilitazionePc(const QString& idPc, const QString& modalita) {
    try {
        RecordSet rs = conn().query(QStringLiteral("SELECT * FROM nomiutenti WHERE ") +
                                    QStringLiteral("IDPC='") + sqlEscapeString(idPc) + QStringLiteral("' "));
        bool result = false;
        // Zero or several users on the same workstation both give false, so the right depends on
        // the workstation being unique.
        if (rs.recordCount() == 1) {
            rs.moveFirst();
            if (modalita == QLatin1String("APERTURAPROGETTI")) {
                const Field f = rs.field(QStringLiteral("APERTURAPROGETTI"));
                // Only an exact "X" grants the right; Null or any other text gives false.
                result = !f.isNull() && f.toString() == QLatin1String("X");
            } else if (modalita == QLatin1String("VERIFICA")) {
                // In this mode finding exactly one row is the whole check.
                result = true;
            }
        }
        rs.close();
        return result;
    } catch (const VelmaroError& e) {
        logLookupFailure(QStringLiteral("verificaAbilitazionePc"), e);
        throw;
    }
}

QString getNomeReportBrio(const QString& idPc) {
    try {
        RecordSet rs =
            conn().query(QStringLiteral("SELECT * FROM nomiutenti WHERE ") + QStringLiteral("IDPC='") +
                         sqlEscapeString(idPc) + QStringLiteral("' AND UTENTIREPORTBRIO='X'"));
        QString name;
        if (rs.recordCount() == 1) {
            rs.moveFirst();
            // The report name is not trimmed, unlike the user name in getNomeUtente.
            name = rs.field(QStringLiteral("NOMEREPORT")).toString();
        }
        rs.close();
        return name;
    } catch (const VelmaroError& e) {
        logLookupFailure(QStringLiteral("getNomeReportBrio"), e);
        throw;
    }
}

QString getNomeUtente(const QString& codice) {
    try {
        // The code is trimmed before escaping, so a code with surrounding blanks still finds its
        // user.
        RecordSet rs = conn().query(QStringLiteral("SELECT * from nomiutenti WHERE codice_utente='") +
                                    sqlEscapeString(codice.trimmed()) + QLatin1Char('\''));
        QString name;
        // With several matching rows, the first one fetched supplies the name.
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            name = rs.field(QStringLiteral("utente")).toString().trimmed();
        }
        rs.close();
        return name;
    } catch (const VelmaroError& e) {
        logLookupFailure(QStringLiteral("getNomeUtente"), e);
        throw;
    }
}

RecordSet selectUtente(const QString& codice) {
    return conn().query(QStringLiteral("SELECT * FROM nomiutenti WHERE codice_utente='") +
                        sqlEscapeString(codice) + QStringLiteral("' "));
}

std::optional<COperatore> getOperatoreByCodice(const QString& codice) {
    RecordSet rs = selectUtente(codice);
    // An empty result is the only case that gives nothing; a row that exists but cannot be read
    // throws instead.
    if (rs.recordCount() == 0) {
        rs.close();
        return std::nullopt;
    }
    rs.moveFirst();
    // A user without code or name is a row we cannot make a record of.
    const std::optional<COperatore> op = operatoreDellaRiga(rs);
    if (!op)
        throw VelmaroError(94, QStringLiteral("Invalid use of Null"));
    rs.close();
    return op;
}

bool isProgettoDitta600(const QString& idProgetto) {
    const QString number = idProgetto.trimmed();
    // The number goes bare into the statement: only a whole number does.
    if (number.isEmpty() || !isSqlInteger(number))
        return false;
    try {
        // The statement gets the number as toLongLong renders it, so the pasted text is plain
        // decimal digits.
        RecordSet rs = conn().query(QStringLiteral("SELECT ditta FROM progetti WHERE idProgetto = ") +
                                    QString::number(number.toLongLong()));
        bool result = false;
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            const Field f = rs.field(QStringLiteral("ditta"));
            // The comparison is against the exact text "600"; a Null company gives false.
            result = !f.isNull() && f.toString() == QLatin1String("600");
        }
        rs.close();
        return result;
    } catch (const VelmaroError& e) {
        logLookupFailure(QStringLiteral("isProgettoDitta600"), e);
        throw;
    }
}

QString getDescrizioneMacchina(const QString& codiceUtente) {
    QString description;
    try {
        RecordSet rs = selectUtente(codiceUtente);
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            try {
                // Each column is read in its own try, so a failure on the model still lets the
                // plate be read and the reverse.
                const Field model = rs.field(QStringLiteral("macchinaModello"));
                if (!model.isNull()) {
                    description = model.toString().trimmed() + QStringLiteral(" - ");
                    // A blank model leaves only the separator, which is dropped so that a plate
                    // alone is not prefixed by " - ". For example model "Panda" and plate
                    // "AB123CD" give "Panda - AB123CD".
                    if (description == QStringLiteral(" - "))
                        description.clear();
                }
            } catch (...) {
                logErrore();
            }
            try {
                const Field plate = rs.field(QStringLiteral("macchinaTarga"));
                if (!plate.isNull())
                    description += plate.toString().trimmed();
            } catch (...) {
                logErrore();
            }
        }
        rs.close();
    } catch (const VelmaroError& e) {
        logLookupFailure(QStringLiteral("getDescrizioneMacchina"), e);
        throw;
    }
    // The final trim also removes the trailing " -" left when there is a model but no plate, so
    // "Panda - " becomes "Panda -".
    return description.trimmed();
}

void loadUtentiSessione() {
    const QString all = QStringLiteral("ALL");
    // "ALL" is not one of the four company codes, so every role list below covers every company
    // type; each call runs its own statement.
    gUtenti = loadOperatori(all, QString());
    // The technicians are the same users: one statement for both.
    gTecnici = gUtenti;
    gResponsabiliLumoXL = loadOperatori(all, QStringLiteral("RC"));
    gProgrammatori = loadOperatori(all, QStringLiteral("XP"));
    gOperatoriTest = loadOperatori(all, QStringLiteral("OT"));
    gCommercialiProgetti = loadOperatori(all, QStringLiteral("CP"));
    gResponsabiliProgetti = loadOperatori(all, QStringLiteral("PM"));
    gOperatoriAttivita = loadOperatori(all, QStringLiteral("OA"));
    gRichiedentiOdl = loadOperatori(all, QStringLiteral("RO"));
    gOperatoriStorno = loadOperatori(all, QStringLiteral("ST"));
}

void loadCataloghiSessione() {
    gDitte = loadDitte();
    gTipologieProgetto = loadTipologieProgetto();
    gAvanzamentiLumo03 = loadAvanzamentiLumo03();
    gTipiDocumentazione = loadTipiDocumentazione();
}

int getIndiceOperatore(const KeyedList<COperatore>& operatori, const QString& codice) {
    // KeyedList positions start at 1 here, and the answer is shifted to start at 0: a match at
    // item 3 returns 2.
    for (int p = 1; p <= operatori.count(); ++p) {
        if (operatori.item(p).Codice == codice)
            return p - 1;
    }
    return -1;
}

std::optional<CTipoTariffa> getTipoTariffa(const QString& codice) {
    try {
        RecordSet rs = openListQuery(sqlTipoTariffa(codice));
        // The eof check after moveFirst is what detects an empty result, which gives nothing.
        rs.moveFirst();
        if (rs.eof())
            return std::nullopt;
        CTipoTariffa t;
        t.setCodice(rs.field(QStringLiteral("codice")).toString());
        t.setDescrizione(rs.field(QStringLiteral("descrizione")).toString());
        // The cost is read as a double, on the assumption that the column holds the tariff's
        // hourly cost.
        t.setCosto(rs.field(QStringLiteral("costo")).toDouble());
        rs.close();
        return t;
    } catch (const VelmaroError& e) {
        logLookupFailure(QStringLiteral("getTipoTariffa"), e);
        throw;
    }
}
