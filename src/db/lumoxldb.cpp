#include "db/lumoxldb.h"

#include "db/dtvelmaroenv.h"
#include "db/listqueries.h"
#include "db/rigaattesa.h"
#include "db/sqlquote.h"

using namespace Qt::StringLiterals;

namespace {

OdbcConnection& conn() {
    return DtVelmaroEnv::instance().LumoConn;
}

// What the database holds of the request (progetto: the project it is
// under, none when no row holds it), when a statement found no row of it
// under its project.
QString richiestaAssente(const QString& r, const std::optional<QString>& progetto) {
    if (progetto)
        return u"La richiesta "_s + r + u" è nel database sotto il progetto "_s + *progetto + u"."_s;
    return u"La richiesta "_s + r + u" risulta inesistente nel database."_s;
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
    // A row gone meanwhile (or moved to another project) is no request saved;
    // the look fills in the text the check throws.
    QString assente;
    verificaRigaAggiornata(
        conn(),
        [&] {
            if (rigaTrovata(conn(),
                            u"SELECT idLumoXL FROM lumoxl WHERE idProgetto="_s + p + u" AND idLumoXL="_s + r))
                return true;
            assente = richiestaAssente(r, progettoLumoXL(r));
            return false;
        },
        assente);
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

std::optional<QString> progettoLumoXL(const QString& idLumoXL) {
    RecordSet rs = conn().query(u"SELECT idProgetto FROM lumoxl WHERE idLumoXL="_s +
                                requireSqlInteger(idLumoXL, u"idLumoXL"_s));
    if (rs.recordCount() == 0)
        return std::nullopt;
    rs.moveFirst();
    const QString progetto = rs.field(u"idProgetto"_s).toString();
    rs.close();
    return progetto;
}

void cancellaLumoXL(const QString& idProgetto, const QString& idLumoXL) {
    const QString r = requireSqlInteger(idLumoXL, u"idLumoXL"_s);
    conn().execute(sqlDeleteLumoXL(idProgetto, idLumoXL));
    // A request found nowhere is deleted from the database too; one still
    // there under another project is named with it (the look fills in the
    // text the check throws).
    QString altrove;
    verificaRigaCancellata(
        conn(),
        [&] {
            const std::optional<QString> progetto = progettoLumoXL(r);
            altrove = richiestaAssente(r, progetto);
            return progetto.has_value();
        },
        altrove);
}
