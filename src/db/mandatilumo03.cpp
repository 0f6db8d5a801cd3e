/*
 * Writes and checks the time sheets of work orders in mandato_lumo03 and reads an order's opening
 * year. Each statement is built before the save's transaction opens. The insert, update and texts
 * use the same operator, year 0 and validated number, and each deletion is checked afterwards.
 */
#include "db/mandatilumo03.h"

#include "db/dtvelmaroenv.h"
#include "db/recordqueries.h"
#include "db/rigamandato.h"
#include "db/sqlquote.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Trims and then validates, so " 42 " goes in as 42, while "4a" throws before any statement runs.
QString bare(const QString& value, const QString& what) {
    return requireSqlInteger(value.trimmed(), what);
}

} // namespace

// The year is always 0. With operator AB and mandato " 15", the values become the quoted AB, 0 and
// 15.
QString sqlInsertMandatoLumo03(const QString& operatore, const QString& mandato) {
    return u"INSERT INTO mandato_lumo03 (operatore,anno,mandato) VALUES ("_s + sqlQuoteString(operatore) +
           u",0,"_s + bare(mandato, u"mandato"_s) + u")"_s;
}

// Returns false without committing when an existing sheet's UPDATE found no row under the
// operator. In that case neither text is written.
bool salvaMandatoLumo03(const MandatoLumo03Fields& campi, bool nuovo, const QString& note,
                        const QString& descrizione) {
    // Every text is built before the first statement: a refused value must
    // not leave half a save.
    const QString insert = sqlInsertMandatoLumo03(campi.operatore, campi.mandato);
    const QString update = sqlUpdateMandatoLumo03(campi);
    const QString numero = bare(campi.mandato, u"mandato"_s);
    // The text keys carry the validated number and year 0, the same as the key row.
    const QVariantList keys{campi.operatore, 0, numero};

    DtVelmaroEnv& env = DtVelmaroEnv::instance();
    Transaction tx(env.LumoConn);
    if (nuovo)
        env.LumoConn.execute(insert);
    // Runs for a new sheet too, filling the key row just inserted.
    env.LumoConn.execute(update);
    // Judged by the UPDATE's own count, the row read again only when it
    // changed none.
    if (!nuovo && !mandatoAggiornato(env.LumoConn, u"mandato_lumo03"_s, campi.operatore, numero))
        return false;
    env.updateLongText(u"UPDATENOTEMANDATOLUMO03"_s, note, keys);
    env.updateLongText(u"UPDATEDESCRMANDATOLUMO03"_s, descrizione, keys);
    tx.commit();
    return true;
}

bool esisteMandatoLumo03(const QString& operatore, qint32 mandato) {
    RecordSet rs = selectMandatoLumo03(operatore, 0, mandato);
    const bool trovato = rs.recordCount() > 0;
    rs.close();
    return trovato;
}

void eliminaMandatoLumo03(const QString& operatore, const QString& mandato) {
    OdbcConnection& conn = DtVelmaroEnv::instance().LumoConn;
    const QString numero = bare(mandato, u"mandato"_s);
    conn.execute(sqlDeleteMandatoLumo03(operatore, u"0"_s, numero));
    verificaMandatoCancellato(conn, u"mandato_lumo03"_s, numero);
}

// Returns nullopt unless exactly one row answers, and an empty string when DataApertura gives no
// date. The year is padded to four digits, so 987 becomes "0987".
std::optional<QString> annoAperturaLumo03(qint32 idLumo03) {
    RecordSet rs = selectLumo03(-1, idLumo03, false);
    if (rs.recordCount() != 1) {
        rs.close();
        return std::nullopt;
    }
    rs.moveFirst();
    int anno = 0, mese = 0, giorno = 0;
    const bool data = rs.field(u"DataApertura"_s).toYmd(&anno, &mese, &giorno);
    rs.close();
    return data ? QString::number(anno).rightJustified(4, u'0') : QString();
}
