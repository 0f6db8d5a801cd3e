/*
 * Builds the text of the DELETE, SELECT and UPDATE statements for projects, activities, requests
 * and their time sheets, and runs two of them as a unit. Numeric keys go bare into the text only
 * after requireSqlInteger accepts them, operators are quoted through sqlQuoteString, and the SET
 * lists come from setList, which checks and converts each value by its column kind.
 * salvaInterventoLumoXL and cancellaInterventoLumoXL build every statement first, then open a
 * Transaction on LumoConn, run them in a fixed order, check the touched row through rigaTrovata
 * and call commit as their last step.
 */
#include "db/dtvelmaroenv.h"
#include "db/rigaattesa.h"
#include "db/sqlbuilders.h"
#include "db/sqlpieces.h"
#include "db/sqlquote.h"

using namespace Qt::Literals::StringLiterals;
using sqlpieces::Col;
using sqlpieces::setList;

namespace {
// Returns the value unchanged when requireSqlInteger accepts it as a whole number, so it can be
// written without quotes; otherwise VelmaroError(kErrTypeMismatch) is thrown with what naming the
// key.
QString bare(const QString& value, const QString& what) {
    return requireSqlInteger(value, what);
}

// "Il mandato 2 della richiesta 501", as the technician's sheet names it.
QString nomeInterventoLumoXL(const QString& idLumoXL, const QString& progressivo) {
    // Used only to build messages: both values are trimmed but not checked, so unlike bare this
    // never throws on a malformed number.
    return u"Il mandato "_s + progressivo.trimmed() + u" della richiesta "_s + idLumoXL.trimmed();
}
} // namespace

QString sqlDeleteProgetto(const QString& idProgetto) {
    return u"DELETE FROM progetti WHERE idProgetto="_s + bare(idProgetto, u"idProgetto"_s);
}

QString sqlDeleteAttivita(const QString& idProgetto, const QString& idAttivita) {
    return u"DELETE FROM attivita WHERE "_s + u"idProgetto="_s + bare(idProgetto, u"idProgetto"_s) +
           u" AND "_s + u"idAttivita="_s + bare(idAttivita, u"idAttivita"_s);
}

QString sqlDeleteLumoXL(const QString& idProgetto, const QString& idLumoXL) {
    return u"DELETE FROM lumoxl WHERE "_s + u"idProgetto="_s + bare(idProgetto, u"idProgetto"_s) +
           u" AND "_s + u"idLumoXL="_s + bare(idLumoXL, u"idLumoXL"_s);
}

// Only a time sheet of series 'X' with that request and number is removed; a row under another
// series stays, which cancellaInterventoLumoXL then detects through verificaRigaCancellata.
QString sqlDeleteMandatoLumoXL(const QString& idLumoXL, const QString& progressivo) {
    return u"DELETE FROM mandato_lumoxl WHERE "_s + u"Serie='X' AND "_s + u"idLumoXL="_s +
           bare(idLumoXL, u"idLumoXL"_s) + u" AND "_s + u"progressivo="_s +
           bare(progressivo, u"progressivo"_s);
}

// The operator is a text key, so it is quoted and escaped instead of being checked as a number;
// Anno and mandato must both be whole numbers or the call throws before any text is returned.
QString sqlDeleteMandatoAttivita(const QString& operatore, const QString& anno, const QString& mandato) {
    return u"DELETE FROM mandato_attivita WHERE "_s + u"Operatore="_s + sqlQuoteString(operatore) +
           u" AND "_s + u"Anno="_s + bare(anno, u"Anno"_s) + u" AND "_s + u"mandato="_s +
           bare(mandato, u"mandato"_s);
}

QString sqlDeleteMandatoLumo03(const QString& operatore, const QString& anno, const QString& mandato) {
    return u"DELETE FROM mandato_lumo03 WHERE "_s + u"Operatore="_s + sqlQuoteString(operatore) + u" AND "_s +
           u"Anno="_s + bare(anno, u"Anno"_s) + u" AND "_s + u"mandato="_s + bare(mandato, u"mandato"_s);
}

// Runs the query at once on LumoConn and returns its RecordSet; only mandato is checked, so
// operatore and anno may hold any text.
RecordSet selectMandatoAttivita(const QString& operatore, const QString& anno, const QString& mandato) {
    Q_UNUSED(operatore);
    Q_UNUSED(anno);
    // The time sheet is found by its number alone; operator and year are not needed.
    return DtVelmaroEnv::instance().LumoConn.query(u"SELECT * FROM mandato_attivita WHERE "_s +
                                                   u"MANDATO="_s + bare(mandato, u"MANDATO"_s));
}

// Each SET item ends with a comma except kmFinali, which ends with a blank so that WHERE follows
// directly; an empty field becomes Null. serie, causale and costoInterno are fixed to 'X', Null
// and 0 whatever f holds. Example: ore "1,5" gives "ore=1.5," and an empty mezzo gives
// "mezzo=Null,".
QString sqlUpdateMandatoLumoXL(const MandatoLumoXLFields& f) {
    QString s = u"UPDATE mandato_lumoxl SET serie='X',"_s;
    s += setList({
        {Col::Date, u"data"_s, f.data, u","_s, u"Null,"_s},
    });
    s += u"causale=Null,"_s;
    s += setList({
        {Col::Text, u"operatore"_s, f.operatore, u","_s, u"Null,"_s},
        {Col::Number, u"ore"_s, f.ore, u","_s, u"Null,"_s},
        {Col::Text, u"flagSospeso"_s, f.flagSospeso, u","_s, u"Null,"_s},
        {Col::Text, u"flagDirittoChiamata"_s, f.flagDirittoChiamata, u","_s, u"Null,"_s},
    });
    s += u"costoInterno=0,"_s;
    s += setList({
        {Col::Number, u"costoEsterno"_s, f.costoEsterno, u","_s, u"Null,"_s},
        {Col::Number, u"costoMateriale"_s, f.costoMateriale, u","_s, u"Null,"_s},
        {Col::Number, u"valoreMateriale"_s, f.valoreMateriale, u","_s, u"Null,"_s},
        {Col::Text, u"partenza"_s, f.partenza, u","_s, u"Null,"_s},
        {Col::Text, u"mezzo"_s, f.mezzo, u","_s, u"Null,"_s},
        {Col::Number, u"kmIniziali"_s, f.kmIniziali, u","_s, u"Null,"_s},
        {Col::Number, u"kmFinali"_s, f.kmFinali, u" "_s, u"Null "_s},
    });
    // The update matches on request and number alone, with no condition on Serie, and both keys
    // must be whole numbers.
    s += u"WHERE idLumoXL="_s + bare(f.idLumoXL, u"idLumoXL"_s) + u" AND "_s + u"progressivo="_s +
         bare(f.progressivo, u"progressivo"_s);
    return s;
}

// Operatore is always written, quoted, even when empty (as ''), while the other empty fields
// become Null; the time sheet is chosen by its number alone.
QString sqlUpdateMandatoAttivita(const MandatoAttivitaFields& f) {
    QString s = u"UPDATE mandato_attivita SET "_s;
    s += u"Operatore="_s + sqlQuoteString(f.operatore) + u","_s;
    s += setList({
        {Col::Date, u"data"_s, f.data, u","_s, u"Null,"_s},
        {Col::RecordNumber, u"idProgetto"_s, f.idProgetto, u","_s, u"Null,"_s},
        {Col::RecordNumber, u"idAttivita"_s, f.idAttivita, u","_s, u"Null,"_s},
        {Col::Text, u"causale"_s, f.causale, u","_s, u"Null,"_s},
        {Col::Number, u"oreContratto"_s, f.oreContratto, u","_s, u"Null,"_s},
        {Col::Number, u"oreExtraContratto"_s, f.oreExtraContratto, u","_s, u"Null,"_s},
        {Col::Number, u"orePerse"_s, f.orePerse, u","_s, u"Null,"_s},
    });
    // durataHL goes through sqlpieces::duration and is quoted: "1:5" is written as '01:05:00', an
    // empty value as Null, and any text that is not hours:minutes with optional seconds throws.
    s += f.durataHL.isEmpty() ? u"durataHL=Null,"_s
                              : u"durataHL='"_s + sqlpieces::duration(f.durataHL, u"durataHL"_s) + u"',"_s;
    s += setList({
        {Col::Text, u"flagDirittoChiamata"_s, f.flagDirittoChiamata, u","_s, u"Null,"_s},
        {Col::Text, u"flagTrasferta"_s, f.flagTrasferta, u","_s, u"Null,"_s},
        {Col::RecordNumber, u"idLumo03"_s, f.idLumo03, u","_s, u"Null,"_s},
        {Col::Text, u"partenza"_s, f.partenza, u","_s, u"Null,"_s},
        {Col::Text, u"mezzo"_s, f.mezzo, u","_s, u"Null,"_s},
        {Col::Number, u"kmIniziali"_s, f.kmIniziali, u","_s, u"Null,"_s},
        {Col::Number, u"kmFinali"_s, f.kmFinali, u" "_s, u"Null "_s},
    });
    s += u"WHERE "_s + u"mandato="_s + bare(f.mandato, u"mandato"_s);
    return s;
}

QString sqlUpdateMandatoLumo03(const MandatoLumo03Fields& f) {
    QString s = u"UPDATE mandato_lumo03 SET "_s;
    s += setList({
        {Col::Date, u"data"_s, f.data, u","_s, u"Null,"_s},
        {Col::Text, u"idLumo03"_s, f.idLumo03, u", "_s, u"Null,"_s},
        {Col::Number, u"oreLavorate"_s, f.oreLavorate, u","_s, u"Null,"_s},
        {Col::Text, u"partenza"_s, f.partenza, u","_s, u"Null,"_s},
        {Col::Text, u"mezzo"_s, f.mezzo, u","_s, u"Null,"_s},
        {Col::Number, u"kmIniziali"_s, f.kmIniziali, u","_s, u"Null,"_s},
        {Col::Number, u"kmFinali"_s, f.kmFinali, u" "_s, u"Null "_s},
    });
    s += u"WHERE operatore="_s + sqlQuoteString(f.operatore) + u" AND "_s;
    // An empty year is matched with "is NULL" instead of being passed to bare; any other year must
    // be a whole number.
    s += f.anno.isEmpty() ? u"anno is NULL AND "_s : u"anno="_s + bare(f.anno, u"anno"_s) + u" AND "_s;
    s += u"mandato="_s + bare(f.mandato, u"mandato"_s);
    return s;
}

// Only builds the closing statement; salvaInterventoLumoXL runs it after the time sheet update in
// the same transaction. Example: stato empty with modo Silent writes "stato='A',", with any other
// modo stato is not touched.
QString sqlChiusuraLumoXL(const ChiusuraLumoXLFields& f) {
    QString s = u"UPDATE lumoxl SET "_s;
    s += setList({
        {Col::Text, u"causaleChiusura"_s, f.causaleChiusura, u","_s, u"Null,"_s},
        {Col::Text, u"tipoTariffa"_s, f.tipoTariffa, u","_s, u"Null,"_s},
        {Col::Number, u"importoFattura"_s, f.importoFattura, u","_s, u"Null,"_s},
        {Col::Number, u"costoEsterno"_s, f.costoEsterno, u", "_s, u"Null,"_s},
        {Col::Number, u"costoMateriale"_s, f.costoMateriale, u","_s, u"Null,"_s},
        {Col::Number, u"valoreMateriale"_s, f.valoreMateriale, u","_s, u"Null,"_s},
        {Col::Number, u"ore"_s, f.ore, u","_s, u"Null,"_s},
    });
    // Without a closing date or a state the request keeps the ones it has;
    // a silent booking from the workspace leaves the request open.
    s += setList({
        {Col::Date, u"dataChiusura"_s, f.dataChiusura, u","_s, std::nullopt},
        {Col::Text, u"stato"_s, f.stato, u","_s,
         f.modo == ModoIntervento::Silent ? std::optional<QString>(u"'A',"_s) : std::nullopt},
        {Col::Number, u"importoAlternativo"_s, f.importoAlternativo, u" "_s, u"Null "_s},
    });
    s += u"WHERE idProgetto="_s + bare(f.idProgetto, u"idProgetto"_s) + u" AND "_s + u"idLumoXL="_s +
         bare(f.idLumoXL, u"idLumoXL"_s);
    return s;
}

// Clears the closing date and sets stato to 'A' unconditionally, then writes the four figures as
// given, empty ones as Null; cancellaInterventoLumoXL passes its own arguments through unchanged.
QString sqlRiaperturaLumoXL(const QString& idProgetto, const QString& idLumoXL, const QString& costoEsterno,
                            const QString& costoMateriale, const QString& valoreMateriale,
                            const QString& ore) {
    QString s = u"UPDATE lumoxl SET dataChiusura=NULL,stato='A',"_s;
    s += setList({
        {Col::Number, u"costoEsterno"_s, costoEsterno, u","_s, u"Null,"_s},
        {Col::Number, u"costoMateriale"_s, costoMateriale, u","_s, u"Null,"_s},
        {Col::Number, u"valoreMateriale"_s, valoreMateriale, u","_s, u"Null,"_s},
        {Col::Number, u"ore"_s, ore, u" "_s, u"Null "_s},
    });
    s += u"WHERE idProgetto="_s + bare(idProgetto, u"idProgetto"_s) + u" AND "_s + u"idLumoXL="_s +
         bare(idLumoXL, u"idLumoXL"_s);
    return s;
}

// An empty importoFattura gives "importoFattura=Null ", which cancellaInterventoLumoXL uses to
// clear the invoice amount.
QString sqlUpdateImportoFatturaLumoXL(const QString& idProgetto, const QString& idLumoXL,
                                      const QString& importoFattura) {
    return u"UPDATE lumoxl SET "_s +
           setList({{Col::Number, u"importoFattura"_s, importoFattura, u" "_s, u"Null "_s}}) +
           u"WHERE idProgetto="_s + bare(idProgetto, u"idProgetto"_s) + u" AND "_s + u"idLumoXL="_s +
           bare(idLumoXL, u"idLumoXL"_s);
}

void salvaInterventoLumoXL(const MandatoLumoXLFields& intervento, const ChiusuraLumoXLFields& chiusura,
                           const QString& note, const QString& descrizione) {
    // Build everything first: a refused value must not leave half a save.
    const QString update = sqlUpdateMandatoLumoXL(intervento);
    const QString closing = sqlChiusuraLumoXL(chiusura);
    DtVelmaroEnv& env = DtVelmaroEnv::instance();
    // From here the statements run in a fixed order with commit last, so an exception from any
    // step leaves commit uncalled.
    Transaction tx(env.LumoConn);
    env.LumoConn.execute(update);
    // After the update the lambda looks the time sheet up by request and number; the message
    // handed over names it as missing from the database.
    verificaRigaAggiornata(
        env.LumoConn,
        [&] {
            return rigaTrovata(env.LumoConn, u"SELECT progressivo FROM mandato_lumoxl WHERE idLumoXL="_s +
                                                 bare(intervento.idLumoXL, u"idLumoXL"_s) +
                                                 u" AND progressivo="_s +
                                                 bare(intervento.progressivo, u"progressivo"_s));
        },
        nomeInterventoLumoXL(intervento.idLumoXL, intervento.progressivo) +
            u" risulta inesistente nel database."_s);
    env.LumoConn.execute(closing);
    // The same two keys, request then number, address the note and the description written as long
    // texts.
    const QVariantList keys{intervento.idLumoXL, intervento.progressivo};
    // Both long texts are written before commit, so they belong to the same transaction as the two
    // updates.
    env.updateLongText(u"UPDATENOTEMANDATO"_s, note, keys);
    env.updateLongText(u"UPDATEDESCRMANDATO"_s, descrizione, keys);
    tx.commit();
}

void cancellaInterventoLumoXL(const QString& idProgetto, const QString& idLumoXL, const QString& progressivo,
                              const QString& costoEsterno, const QString& costoMateriale,
                              const QString& valoreMateriale, const QString& ore) {
    const QString del = sqlDeleteMandatoLumoXL(idLumoXL, progressivo);
    const QString reopen =
        sqlRiaperturaLumoXL(idProgetto, idLumoXL, costoEsterno, costoMateriale, valoreMateriale, ore);
    // QString() is the empty value, so the built statement sets importoFattura to Null.
    const QString amount = sqlUpdateImportoFatturaLumoXL(idProgetto, idLumoXL, QString());
    OdbcConnection& conn = DtVelmaroEnv::instance().LumoConn;
    Transaction tx(conn);
    conn.execute(del);
    // Another series under its number (the program writes 'X' only) keeps it.
    verificaRigaCancellata(
        conn,
        [&] {
            return rigaTrovata(conn, u"SELECT progressivo FROM mandato_lumoxl WHERE idLumoXL="_s +
                                         bare(idLumoXL, u"idLumoXL"_s) + u" AND progressivo="_s +
                                         bare(progressivo, u"progressivo"_s));
        },
        nomeInterventoLumoXL(idLumoXL, progressivo) + u" è nel database con una serie diversa da X."_s);
    // The request is reopened and its invoice amount cleared only after the delete has been
    // checked; the three statements commit together.
    conn.execute(reopen);
    conn.execute(amount);
    tx.commit();
}
