#include "db/mandatiattivita.h"

#include "common/numbers.h"
#include "db/dtvelmaroenv.h"
#include "db/rigaattesa.h"
#include "db/rigamandato.h"
#include "db/sqlquote.h"

using namespace Qt::Literals::StringLiterals;

namespace {

OdbcConnection& conn() {
    return DtVelmaroEnv::instance().LumoConn;
}

QString bare(const QString& value, const QString& what) {
    return requireSqlInteger(value.trimmed(), what);
}

double sumOf(const RecordSet& rs, const QString& column) {
    const Field f = rs.field(column);
    return f.isNull() ? 0.0 : f.toDouble();
}

} // namespace

QString sqlInsertMandatoAttivita(const QString& operatore, const QString& mandato) {
    return u"INSERT INTO mandato_attivita (operatore,anno,mandato) VALUES ("_s + sqlQuoteString(operatore) +
           u",0,"_s + bare(mandato, u"mandato"_s) + u")"_s;
}

bool esisteMandatoAttivita(const QString& mandato) {
    RecordSet rs = selectMandatoAttivita(QString(), u"0"_s, bare(mandato, u"mandato"_s));
    const bool exists = rs.recordCount() > 0;
    rs.close();
    return exists;
}

bool salvaMandatoAttivita(const MandatoAttivitaFields& campi, bool soloTesti, const QString& note,
                          const QString& descrizione, bool rigaAttesa) {
    // Every text is built before the first statement: a refused value must
    // not leave half a save.
    const QString insert = sqlInsertMandatoAttivita(campi.operatore, campi.mandato);
    const QString update = sqlUpdateMandatoAttivita(campi);
    const QString numero = bare(campi.mandato, u"mandato"_s);
    const QVariantList keys{campi.operatore, 0, campi.mandato.trimmed()};

    DtVelmaroEnv& env = DtVelmaroEnv::instance();
    Transaction tx(env.LumoConn);
    // A stored entry's row is not looked for first: its statements' counts say
    // whether it is there.
    const bool nuovo = !rigaAttesa && !esisteMandatoAttivita(campi.mandato);
    if (nuovo)
        env.LumoConn.execute(insert);
    if (!soloTesti || nuovo) {
        env.LumoConn.execute(update);
        verificaRigaAggiornata(
            env.LumoConn,
            [&] {
                return rigaTrovata(env.LumoConn,
                                   u"SELECT mandato FROM mandato_attivita WHERE mandato="_s + numero);
            },
            mandatoInesistente(numero));
    }
    env.updateLongText(u"UPDATENOTEMANDATOATTIVITA"_s, note, keys);
    // The texts alone are written by the operator's key.
    if (soloTesti && !nuovo &&
        !mandatoAggiornato(env.LumoConn, u"mandato_attivita"_s, campi.operatore, numero))
        throw VelmaroError::istruzione(kErroreRigaAssente, mandatoInesistente(numero));
    env.updateLongText(u"UPDATEDESCRMANDATOATTIVITA"_s, descrizione, keys);
    tx.commit();
    return nuovo;
}

void eliminaMandatoAttivita(const QString& operatore, const QString& mandato) {
    const QString numero = bare(mandato, u"mandato"_s);
    conn().execute(sqlDeleteMandatoAttivita(operatore, u"0"_s, numero));
    verificaMandatoCancellato(conn(), u"mandato_attivita"_s, numero);
}

QList<CifreRegistrazione> righeMandatoSospeso(const CifreRegistrazione& sospeso) {
    QList<CifreRegistrazione> righe;
    RecordSet rs = selectMandatoAttivita(sospeso.operatore, u"0"_s, sospeso.numero);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        CifreRegistrazione riga = sospeso;
        riga.progetto = rs.field(u"idProgetto"_s).toString();
        riga.attivita = rs.field(u"idAttivita"_s).toString();
        riga.ordine = rs.field(u"idLumo03"_s).toString();
        riga.valori.clear();
        for (const QString& colonna : {u"oreContratto"_s, u"oreExtraContratto"_s, u"orePerse"_s})
            if (const Field f = rs.field(colonna); !f.isNull())
                riga.valori.insert(colonna, Decimal::fromDouble(f.toDouble()).value_or(Decimal()));
        righe << riga;
    }
    rs.close();
    return righe;
}

SommeOreMandati sommeOreMandati(const QString& idProgetto, const QString& idAttivita, const QString& idLumo03,
                                const QString& escluso) {
    QString sql = u"SELECT SUM(oreContratto) as totOreContratto,"_s +
                  u"SUM(oreExtraContratto) as totOreExtraContratto,"_s +
                  u"SUM(orePerse) as totOrePerse FROM mandato_attivita WHERE "_s + u"(idProgetto="_s +
                  bare(idProgetto, u"idProgetto"_s) + u") AND "_s;
    if (readNumber(idLumo03) > 0)
        sql += u"(idLumo03="_s + bare(idLumo03, u"idLumo03"_s) + u")"_s;
    else
        sql += u"(idAttivita="_s + bare(idAttivita, u"idAttivita"_s) + u")"_s;
    // A new sheet has no number yet: every stored sheet counts.
    if (readNumber(escluso) != 0)
        sql += u" AND "_s + u"(mandato <> "_s + bare(escluso, u"mandato"_s) + u")"_s;

    RecordSet rs = conn().query(sql);
    SommeOreMandati somme;
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        somme.oreContratto = sumOf(rs, u"totOreContratto"_s);
        somme.oreExtraContratto = sumOf(rs, u"totOreExtraContratto"_s);
        somme.orePerse = sumOf(rs, u"totOrePerse"_s);
    }
    rs.close();
    return somme;
}

double oreMandatiAttivita(const QString& idProgetto, const QString& idAttivita) {
    const QString p = bare(idProgetto, u"idProgetto"_s);
    const QString a = bare(idAttivita, u"idAttivita"_s);
    RecordSet conta = conn().query(u"SELECT COUNT(1) AS TotRecord "_s + u"FROM mandato_attivita "_s +
                                   u"WHERE (((idProgetto) = "_s + p + u") AND ((idAttivita) = "_s + a +
                                   u")) "_s + u"GROUP BY idProgetto, idAttivita"_s);
    if (conta.recordCount() == 0)
        return -1;
    conta.moveFirst();
    const bool vuota = conta.field(u"TotRecord"_s).toLongLong() <= 0;
    conta.close();
    if (vuota)
        return -1;

    RecordSet somme = conn().query(u"SELECT sum(oreContratto) AS sumOreContratto, "_s +
                                   u"sum(oreExtraContratto) AS sumOreExtraContratto, "_s +
                                   u"sum(orePerse) AS sumOrePerse "_s + u"FROM mandato_attivita "_s +
                                   u"WHERE (((idProgetto)="_s + p + u") AND ((idAttivita)="_s + a + u")) "_s +
                                   u"GROUP BY idProgetto, idAttivita"_s);
    if (somme.recordCount() == 0)
        return -1;
    somme.moveFirst();
    // A kind of hours that no sheet holds sums to Null: it adds nothing.
    const double ore = sumOf(somme, u"sumOreContratto"_s) + sumOf(somme, u"sumOreExtraContratto"_s) +
                       sumOf(somme, u"sumOrePerse"_s);
    somme.close();
    return ore;
}
