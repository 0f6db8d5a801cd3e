#include "db/lumoxldb.h"

#include "db/dtvelmaroenv.h"
#include "db/listqueries.h"
#include "db/sqlquote.h"

using namespace Qt::StringLiterals;

namespace {

OdbcConnection& conn() {
    return DtVelmaroEnv::instance().LumoConn;
}

} // namespace

QString sqlSezioneContrattoValida(const QString& ditta, const QString& sezione) {
    return u"SELECT contratto.nrContratto, contratto.dataContratto, contratto.dataArchiviazione, "
           "sezionicontratto.sezione, sezionicontratto.marca, sezionicontratto.tipo, "
           "sezionicontratto.tipoContratto, sezionicontratto.ImportoPeriodoSuccessivo, "
           "sezionicontratto.importoContratto "_s +
           u"FROM contratto INNER JOIN sezionicontratto ON contratto.idContratto = sezioniContratto.idContratto "_s +
           u"WHERE (((contratto.nrContratto) like '"_s + sqlEscapeLike(ditta) +
           u"/ATC%')) AND sezionicontratto.sezione='"_s + sqlEscapeString(sezione) +
           u"' ORDER BY Contratto.dataContratto DESC"_s;
}

void scriviLumoXL(const LumoXLFields& campi, bool nuova, const QString& note, const QString& descrizione,
                  const QString& descrizioneProdotto) {
    const QString p = requireSqlInteger(campi.idProgetto, u"idProgetto"_s);
    const QString r = requireSqlInteger(campi.idLumoXL, u"idLumoXL"_s);
    const QString update = sqlUpdateLumoXL(campi);
    Transaction t(conn());
    if (nuova)
        conn().execute(u"INSERT INTO lumoxl (idProgetto,idLumoXl) "_s + u"VALUES ("_s + p + u","_s + r +
                       u")"_s);
    conn().execute(update);
    DtVelmaroEnv& env = DtVelmaroEnv::instance();
    env.updateLongText(u"UPDATENOTELUMOXL"_s, note, {p, r});
    env.updateLongText(u"UPDATEDESCRLUMOXL"_s, descrizione, {p, r});
    env.updateLongText(u"UPDATEDESCRPRODOTTOLUMOXL"_s, descrizioneProdotto, {p, r});
    t.commit();
}

int contaInterventiLumoXL(const QString& idLumoXL) {
    const QString sql = u"SELECT * FROM mandato_lumoxl WHERE "_s + u"Serie='X' AND "_s + u"idLumoXL="_s +
                        requireSqlInteger(idLumoXL, u"idLumoXL"_s);
    return conn().query(sql).recordCount();
}

bool esisteLumoXL(const QString& idLumoXL) {
    const QString sql =
        u"SELECT idLumoXL FROM lumoxl WHERE idLumoXL="_s + requireSqlInteger(idLumoXL, u"idLumoXL"_s);
    return conn().query(sql).recordCount() > 0;
}

void cancellaLumoXL(const QString& idProgetto, const QString& idLumoXL) {
    conn().execute(sqlDeleteLumoXL(idProgetto, idLumoXL));
}
