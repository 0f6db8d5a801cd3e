/*
 * Builds the SQL text of the list, combo and lookup statements and runs them on the shared
 * LumoConn. Text values are spliced in through sqlEscapeString, LIKE values through sqlEscapeLike,
 * and ids go in bare only after sqlBareId or filterId has accepted them. Each builder that takes
 * an id returns std::nullopt instead of a statement when an id fails that check, so the caller has
 * nothing to run; builders that take only texts always return a statement. openListQuery and
 * executeListQuery are the only two functions here that touch the database.
 */
#include "db/listqueries.h"

#include "db/dtvelmaroenv.h"
#include "db/sqlquote.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// True only for ASCII digits with at most one leading minus: "-" and "+5" fail, "-12" and "007"
// pass. No length limit is applied, so a value too long for any integer column still passes.
bool isWholeNumberText(const QString& text) {
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // A text that is only the minus has no digit and is refused here.
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A whole number above 0: no minus and some digit other than 0.
bool isAboveZero(const QString& wholeNumber) {
    // Works on text sqlBareId has accepted: "-3" is refused at once, "000" finds no nonzero digit
    // and gives false, "007" gives true.
    if (wholeNumber.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : wholeNumber) {
        if (c != QLatin1Char('0'))
            return true;
    }
    return false;
}

// The optional filter id of the time-sheet lists: "" when it sets no
// condition (empty, or not above 0), the number otherwise; nothing when it is
// not a whole number.
std::optional<QString> filterId(const QString& id) {
    // Blank or all-space ids mean no filter, not a bad value.
    if (id.trimmed().isEmpty())
        return QString();
    const auto bare = sqlBareId(id);
    if (!bare)
        return std::nullopt;
    // Keeps the text as written, so "007" goes into the statement as 007; "0" and "-4" both give
    // "" and drop the condition.
    return isAboveZero(*bare) ? *bare : QString();
}

} // namespace

// Each backslash, percent and underscore gets a backslash before the string escaping, so "50%"
// becomes "50\%" and only a literal percent sign matches there.
QString sqlEscapeLike(const QString& text) {
    QString like;
    like.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            like += QLatin1Char('\\');
        like += c;
    }
    return sqlEscapeString(like);
}

std::optional<QString> sqlBareId(const QString& id) {
    // Trimming first lets " 42 " through as "42"; inner spaces, a plus sign or a decimal point
    // make it fail.
    const QString text = id.trimmed();
    if (!isWholeNumberText(text))
        return std::nullopt;
    return text;
}

QString sqlListaProgetti(const QString& ditta, const QString& stato, const QString& tipologia) {
    QString sql = u"SELECT progetti.idProgetto, progetti.ditta, progetti.descrizione, "
                  "tipologiaprogetto.descrizionetipologiaprogetto FROM progetti, tipologiaprogetto "
                  "tipologiaprogetto "_s;
    // The company filter and the join condition share the one WHERE, so the join is written in
    // both branches; stato and tipologia then append AND terms.
    if (!ditta.isEmpty())
        sql += u"WHERE progetti.ditta='"_s + sqlEscapeString(ditta) +
               u"' AND progetti.TIPOLOGIAPROGETTO=tipologiaprogetto.TIPOLOGIAPROGETTO "_s;
    else
        sql += u"WHERE progetti.TIPOLOGIAPROGETTO=tipologiaprogetto.TIPOLOGIAPROGETTO "_s;
    if (!stato.isEmpty())
        sql += u"AND progetti.STATO='"_s + sqlEscapeString(stato) + u"' "_s;
    if (!tipologia.isEmpty())
        sql += u"AND progetti.TIPOLOGIAPROGETTO='"_s + sqlEscapeString(tipologia) + u"' "_s;
    sql += u"ORDER BY progetti.DITTA,progetti.TIPOLOGIAPROGETTO ASC,progetti.IDPROGETTO DESC"_s;
    return sql;
}

QString sqlComboProgetti() {
    return u"SELECT progetti.ditta as codiceditta, progetti.idProgetto, progetti.descrizione, "
           u"nomiditte.ditta "
           "as ragionesociale "_s +
           u"FROM progetti, nomiditte "_s + u"WHERE progetti.ditta = nomiditte.codice_ditta "_s +
           u"ORDER BY nomiDitte.ditta, progetti.idProgetto;"_s;
}

std::optional<QString> sqlListaOfferte(const QString& ditta, const QString& statoOfferta,
                                       const QString& idLumo03) {
    // A non-empty order number must pass sqlBareId or the whole builder gives nothing; an empty
    // one leaves ordine unset so the state filter applies.
    std::optional<QString> ordine;
    if (!idLumo03.isEmpty()) {
        ordine = sqlBareId(idLumo03);
        if (!ordine)
            return std::nullopt;
    }
    QString sql =
        u"SELECT LUMO03.idLUMO03, LUMO03.dataApertura, UTENTI.utente AS RICHIEDENTE, PROGETTI.descrizione, "
        "DITTE.codice_ditta AS DITTA, DITTE.ditta AS NOMEDITTA, LUMO03.descrizione, LUMO03.stato AS "
        "CODICESTATO, AVANZAMENTI.descrizioneAvanzamentoLumo03 AS STATO "_s +
        u"FROM lumo03 LUMO03, nomiditte DITTE, avanzamentolumo03 AVANZAMENTI, progetti PROGETTI, nomiutenti "
        "UTENTI "_s +
        u"WHERE "_s + u"(LUMO03.idProgetto=PROGETTI.idProgetto AND "_s +
        u"PROGETTI.ditta=DITTE.codice_ditta AND "_s + u"LUMO03.stato=AVANZAMENTI.avanzamentoLumo03 AND "_s +
        u"LUMO03.richiedente=UTENTI.codice_utente) AND "_s;
    // "000" is treated like an empty code and lists every company; both branches open the
    // parenthesis that the destination term closes.
    if (!ditta.isEmpty() && ditta != u"000"_s)
        sql += u"(DITTE.codice_ditta = '"_s + sqlEscapeString(ditta) + u"' AND "_s;
    else
        sql += u"(DITTE.codice_ditta <> '''' AND "_s;
    sql += u"LUMO03.destinazione IN ('C', 'F')) "_s;
    // An order number wins over statoOfferta; an unrecognised statoOfferta adds no state term at
    // all.
    if (ordine)
        sql += u"AND (LUMO03.idLUMO03 = "_s + *ordine + u")"_s;
    else if (statoOfferta == u"DAOFFRIRE"_s)
        sql += u"AND (LUMO03.stato IN ('B'))"_s;
    else if (statoOfferta == u"OFFERTI"_s)
        sql += u"AND (LUMO03.stato IN ('3'))"_s;
    else if (statoOfferta == u"TUTTI"_s)
        sql += u"AND (LUMO03.stato IN ('3','B'))"_s;
    return sql;
}

std::optional<QString> sqlLumo03Progetto(const QString& idProgetto) {
    const auto id = sqlBareId(idProgetto);
    if (!id)
        return std::nullopt;
    return u"SELECT * FROM lumo03 WHERE "_s + u"IDPROGETTO="_s + *id + u" ORDER BY IDLUMO03 DESC"_s;
}

std::optional<QString> sqlLumoXLProgetto(const QString& idProgetto) {
    const auto id = sqlBareId(idProgetto);
    if (!id)
        return std::nullopt;
    return u"SELECT * FROM lumoxl WHERE "_s + u"IDPROGETTO="_s + *id + u" ORDER BY IDLUMOXL DESC"_s;
}

std::optional<QString> sqlAttivitaProgetto(const QString& idProgetto, const QString& hotLine) {
    const auto id = sqlBareId(idProgetto);
    if (!id)
        return std::nullopt;
    bool ok = false;
    // Unlike the other id builders, the number is parsed and written back, so it must fit 32 bits
    // and "007" goes in as 7.
    const qint32 numero = id->toInt(&ok);
    if (!ok)
        return std::nullopt;
    QString sql = u"SELECT * FROM attivita WHERE IDPROGETTO="_s + QString::number(numero);
    // Only the exact texts "N" and "Y" filter; lowercase or empty values list both kinds.
    if (hotLine == u"N"_s)
        sql += u" AND HOTLINE IS NULL "_s;
    else if (hotLine == u"Y"_s)
        sql += u" AND HOTLINE='X' "_s;
    else
        sql += u" "_s;
    sql += u"ORDER BY STATO ASC,IDATTIVITA DESC"_s;
    return sql;
}

QString sqlSezioneContratto(const QString& ditta, const QString& sezione) {
    // The company code is a prefix of the contract number: ditta "123" matches numbers beginning
    // "123/ATC", with any %, _ or backslash in the code matched literally.
    return u"SELECT contratto.nrContratto, contratto.dataContratto, contratto.dataArchiviazione, "
           "sezionicontratto.sezione, sezionicontratto.marca, sezionicontratto.tipo, "
           "sezionicontratto.tipoContratto, sezionicontratto.ImportoPeriodoSuccessivo, "
           "sezionicontratto.importoContratto "_s +
           u"FROM contratto INNER JOIN sezionicontratto ON contratto.idContratto = sezionicontratto.idContratto "_s +
           u"WHERE (((contratto.nrContratto) like '"_s + sqlEscapeLike(ditta) +
           u"/ATC%')) AND sezionicontratto.sezione='"_s + sqlEscapeString(sezione) +
           u"' ORDER BY Contratto.dataContratto DESC"_s;
}

QString sqlContrattiC1(const QString& ditta) {
    return u"SELECT contratto.nrContratto, contratto.sezioneC1, contratto.dataContratto, "
           "contratto.dataArchiviazione "_s +
           u"FROM contratto WHERE (((contratto.nrContratto)like '"_s + sqlEscapeLike(ditta) + u"/ATC%"_s +
           u"'))"_s + u" ORDER BY Contratto.dataContratto DESC"_s;
}

QString sqlTipiTariffa(const QString& tipologia) {
    // The type may appear anywhere inside the tipologia column and is matched literally.
    return u"SELECT codice, descrizione "_s + u"FROM tipitariffa "_s + u"WHERE tipologia like '%"_s +
           sqlEscapeLike(tipologia) + u"%' "_s + u"ORDER BY ordine"_s;
}

QString sqlTipoTariffa(const QString& codice) {
    return u"SELECT codice, descrizione, costo "_s + u"FROM tipitariffa "_s + u"WHERE codice = '"_s +
           sqlEscapeString(codice) + u"'"_s;
}

QString sqlDescrizioneAvanzamentoLumo03(const QString& codice) {
    return u"SELECT * from avanzamentolumo03 WHERE avanzamentoLumo03='"_s + sqlEscapeString(codice) + u"'"_s;
}

QString sqlNomeDitta(const QString& codice) {
    return u"SELECT * from nomiditte WHERE codice_ditta='"_s + sqlEscapeString(codice) + u"'"_s;
}

QString sqlTitoliAttivita(bool hotLine) {
    // false selects rows whose HOTLINE is null, not rows holding some other value.
    return u"SELECT * FROM titoliattivita WHERE "_s + (hotLine ? u"HOTLINE = 'X'"_s : u"HOTLINE IS NULL"_s);
}

std::optional<QString> sqlOreOperatoriAttivita(const QString& idProgetto, const QString& idAttivita) {
    const auto p = sqlBareId(idProgetto);
    const auto a = sqlBareId(idAttivita);
    // Both ids must pass; either one failing gives no statement.
    if (!p || !a)
        return std::nullopt;
    return u"SELECT OPERATORE,SUM(ORECONTRATTO) AS TOTCTR,SUM(OREEXTRACONTRATTO) AS TOTEXCTR,SUM(OREPERSE) "
           u"AS "
           "TOTPRS FROM mandato_attivita WHERE "_s +
           u"IDPROGETTO="_s + *p + u" AND "_s + u"IDATTIVITA="_s + *a +
           u" GROUP BY OPERATORE ORDER BY OPERATORE ASC"_s;
}

std::optional<QString> sqlOreOperatoriLumo03(const QString& idLumo03) {
    const auto o = sqlBareId(idLumo03);
    if (!o)
        return std::nullopt;
    return u"SELECT OPERATORE,SUM(ORELAVORATE) AS TOTORE FROM mandato_lumo03 WHERE "_s + u"IDLUMO03="_s + *o +
           u" GROUP BY OPERATORE ORDER BY OPERATORE ASC"_s;
}

std::optional<QString> sqlMandatiAttivitaOperatore(const QString& idProgetto, const QString& idAttivita,
                                                   const QString& operatore) {
    // filterId has three outcomes: nullopt for a non-number stops the builder, "" drops the
    // condition, a number adds it.
    const auto p = filterId(idProgetto);
    const auto a = filterId(idAttivita);
    if (!p || !a)
        return std::nullopt;
    // The operator condition is always present, so each optional term below can start with AND.
    QString sql =
        u"SELECT MANDATO,ORECONTRATTO,OREEXTRACONTRATTO,OREPERSE,DATA FROM mandato_attivita WHERE "_s +
        u"OPERATORE='"_s + sqlEscapeString(operatore) + u"' "_s;
    if (!p->isEmpty())
        sql += u"AND IDPROGETTO="_s + *p + u" "_s;
    if (!a->isEmpty())
        sql += u"AND IDATTIVITA="_s + *a + u" "_s;
    sql += u"ORDER BY MANDATO DESC"_s;
    return sql;
}

std::optional<QString> sqlMandatiLumo03Operatore(const QString& operatore, const QString& idLumo03) {
    const auto o = filterId(idLumo03);
    if (!o)
        return std::nullopt;
    // Only rows with ANNO=0 are listed, whatever the order id.
    QString sql = u"SELECT MANDATO,ORELAVORATE,DATA,IDLUMO03 FROM mandato_lumo03 WHERE "_s +
                  u"OPERATORE='"_s + sqlEscapeString(operatore) + u"' AND ANNO=0 "_s;
    if (!o->isEmpty())
        sql += u"AND IDLUMO03="_s + *o + u" "_s;
    sql += u"ORDER BY MANDATO DESC"_s;
    return sql;
}

RecordSet openListQuery(const QString& sql) {
    // Both runners go through the process-wide DtVelmaroEnv instance and its one connection.
    return DtVelmaroEnv::instance().LumoConn.query(sql);
}

std::optional<RecordSet> executeListQuery(const QString& sql) {
    return DtVelmaroEnv::instance().LumoConn.execute(sql);
}
