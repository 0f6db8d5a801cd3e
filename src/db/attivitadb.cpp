/*
 * Writes activities and project modules on the shared connection held by DtVelmaroEnv. Each writer
 * checks its ids first, opens a Transaction and commits only as its last step. Any throw, or a
 * false answer from the back-office callback, therefore leaves the commit unreached.
 */
#include "db/attivitadb.h"

#include "db/dtvelmaroenv.h"
#include "db/rigaattesa.h"
#include "db/sqlquote.h"

using namespace Qt::StringLiterals;

namespace {

OdbcConnection& conn() {
    return DtVelmaroEnv::instance().LumoConn;
}

} // namespace

bool esistonoMandatiAttivita(const QString& idProgetto, const QString& idAttivita) {
    const QString sql = u"SELECT * FROM mandato_attivita WHERE "_s + u"idProgetto="_s +
                        requireSqlInteger(idProgetto, u"idProgetto"_s) + u" AND "_s + u"idAttivita="_s +
                        requireSqlInteger(idAttivita, u"idAttivita"_s);
    // Whole rows are selected only to be counted; any count above zero means at least one time
    // sheet exists.
    return conn().query(sql).recordCount() > 0;
}

void salvaAttivita(const AttivitaFields& campi, bool nuova, bool hotLine, const QString& note,
                   const QString& descrizione) {
    const QString p = requireSqlInteger(campi.idProgetto, u"idProgetto"_s);
    const QString a = requireSqlInteger(campi.idAttivita, u"idAttivita"_s);
    // Built before the transaction opens, so a bad value throws before any statement runs.
    const QString update = sqlUpdateAttivita(campi);
    Transaction t(conn());
    // The key row must exist before the UPDATE, which would otherwise find nothing and fail the
    // check that follows it.
    if (nuova) {
        if (hotLine)
            conn().execute(u"INSERT INTO attivita (idProgetto,idAttivita,hotLine) "_s + u"VALUES ("_s + p +
                           u","_s + a + u",'X')"_s);
        else
            conn().execute(u"INSERT INTO attivita (idProgetto,idAttivita) "_s + u"VALUES ("_s + p + u","_s +
                           a + u")"_s);
    }
    conn().execute(update);
    // A row gone meanwhile is no activity saved.
    verificaRigaAggiornata(
        conn(),
        [&] {
            return rigaTrovata(conn(), u"SELECT idAttivita FROM attivita WHERE idProgetto="_s + p +
                                           u" AND idAttivita="_s + a);
        },
        u"L'attività "_s + p + u"/"_s + a + u" risulta inesistente nel database."_s);
    DtVelmaroEnv& env = DtVelmaroEnv::instance();
    // The long texts come after the row check and before the commit. An activity found missing
    // never gets them, and a failure while writing them also skips the commit.
    env.updateLongText(u"UPDATENOTEATTIVITA"_s, note, {p, a});
    env.updateLongText(u"UPDATEDESCRATTIVITA"_s, descrizione, {p, a});
    t.commit();
}

bool cancellaAttivita(const QString& idProgetto, const QString& idAttivita,
                      const std::function<bool()>& inviaAlGestionale) {
    const QString sql = sqlDeleteAttivita(idProgetto, idAttivita);
    Transaction t(conn());
    // The project and the number are the whole key of an activity: a DELETE
    // that finds no row leaves it nowhere in the database, which is done.
    conn().execute(sql);
    // The back office is asked while the deletion is still uncommitted; a false answer or a throw
    // returns without committing.
    if (!inviaAlGestionale())
        return false;
    t.commit();
    return true;
}

void salvaModuliProgetto(const QString& idProgetto, const QVector<CDitta>& moduli) {
    const QString p = requireSqlInteger(idProgetto, u"idProgetto"_s);
    Transaction t(conn());
    // Every module of the project is deleted first, so an empty list leaves the project with none.
    conn().execute(u"DELETE FROM moduli WHERE IDPROGETTO="_s + p);
    DtVelmaroEnv& env = DtVelmaroEnv::instance();
    for (const CDitta& m : moduli) {
        conn().execute(u"INSERT INTO moduli (idProgetto,modulo) VALUES ("_s + p + u","_s +
                       sqlQuoteString(m.codiceDitta) + u")"_s);
        env.executeCommand(u"UPDATEDESCRMODULO"_s, {m.nomeDitta, p, m.codiceDitta});
    }
    t.commit();
}

void cancellaModuliProgetto(const QString& idProgetto, const QStringList& codici) {
    const QString p = requireSqlInteger(idProgetto, u"idProgetto"_s);
    Transaction t(conn());
    // An empty list runs no statement, and a code the project lacks deletes nothing.
    for (const QString& codice : codici)
        conn().execute(u"DELETE FROM moduli WHERE "_s + u"idProgetto="_s + p + u" AND "_s + u"modulo="_s +
                       sqlQuoteString(codice));
    t.commit();
}
