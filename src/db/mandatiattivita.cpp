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

namespace {

const QList<std::pair<Cifra, QString>> kSommeOre{{Cifra::oreContratto, u"totOreContratto"_s},
                                                 {Cifra::oreExtraContratto, u"totOreExtraContratto"_s},
                                                 {Cifra::orePerse, u"totOrePerse"_s}};

// The hours as the database sums them: reached through the sums below alone,
// which count the entries kept as booked.
CifreRegistrazione sommeNelDatabase(const QString& sql) {
    RecordSet rs = conn().query(sql);
    CifreRegistrazione somme;
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        somme = sommeDellaRiga(rs, kSommeOre);
    }
    rs.close();
    return somme;
}

// The three kinds of hours of an entry (or a sum) together, a Null one as 0.
Decimal oreDi(const CifreRegistrazione& c) {
    return c.valori.value(Cifra::oreContratto) + c.valori.value(Cifra::oreExtraContratto) +
           c.valori.value(Cifra::orePerse);
}

// The activity's hours as the database sums them; none when it holds no
// entry of it.
std::optional<CifreRegistrazione> oreNelDatabase(const QString& p, const QString& a) {
    RecordSet conta = conn().query(u"SELECT COUNT(1) AS TotRecord "_s + u"FROM mandato_attivita "_s +
                                   u"WHERE (((idProgetto) = "_s + p + u") AND ((idAttivita) = "_s + a +
                                   u")) "_s + u"GROUP BY idProgetto, idAttivita"_s);
    if (conta.recordCount() == 0)
        return std::nullopt;
    conta.moveFirst();
    const bool vuota = conta.field(u"TotRecord"_s).toLongLong() <= 0;
    conta.close();
    if (vuota)
        return std::nullopt;

    RecordSet somme = conn().query(u"SELECT sum(oreContratto) AS sumOreContratto, "_s +
                                   u"sum(oreExtraContratto) AS sumOreExtraContratto, "_s +
                                   u"sum(orePerse) AS sumOrePerse "_s + u"FROM mandato_attivita "_s +
                                   u"WHERE (((idProgetto)="_s + p + u") AND ((idAttivita)="_s + a + u")) "_s +
                                   u"GROUP BY idProgetto, idAttivita"_s);
    if (somme.recordCount() == 0)
        return std::nullopt;
    somme.moveFirst();
    // A kind of hours that no sheet holds sums to Null: it adds nothing.
    const CifreRegistrazione ore =
        sommeDellaRiga(somme, {{Cifra::oreContratto, u"sumOreContratto"_s},
                               {Cifra::oreExtraContratto, u"sumOreExtraContratto"_s},
                               {Cifra::orePerse, u"sumOrePerse"_s}});
    somme.close();
    return ore;
}

} // namespace

SommeCorrette sommeOreMandati(const QString& idProgetto, const QString& idAttivita, const QString& idLumo03,
                              const QString& escluso) {
    const bool suOrdine = readNumber(idLumo03) > 0;
    QString sql = u"SELECT SUM(oreContratto) as totOreContratto,"_s +
                  u"SUM(oreExtraContratto) as totOreExtraContratto,"_s +
                  u"SUM(orePerse) as totOrePerse FROM mandato_attivita WHERE "_s + u"(idProgetto="_s +
                  bare(idProgetto, u"idProgetto"_s) + u") AND "_s;
    if (suOrdine)
        sql += u"(idLumo03="_s + bare(idLumo03, u"idLumo03"_s) + u")"_s;
    else
        sql += u"(idAttivita="_s + bare(idAttivita, u"idAttivita"_s) + u")"_s;
    // A new sheet has no number yet: every stored sheet counts.
    if (readNumber(escluso) != 0)
        sql += u" AND "_s + u"(mandato <> "_s + bare(escluso, u"mandato"_s) + u")"_s;

    // An entry kept as booked counts once, with the hours it was booked
    // with: its database row gives way to them.
    const QString voce = suOrdine ? idLumo03 : idAttivita;
    const CorrezioniSospese sospese(GenereRegistrazione::MandatoConsulente, [&](const CifreRegistrazione& c) {
        return !stessoNumero(c.numero, escluso) && stessoNumero(c.progetto, idProgetto) &&
               stessoNumero(suOrdine ? c.ordine : c.attivita, voce);
    });
    return sospese.corrette(sommeNelDatabase(sql));
}

std::optional<Decimal> oreMandatiAttivita(const QString& idProgetto, const QString& idAttivita) {
    const QString p = bare(idProgetto, u"idProgetto"_s);
    const QString a = bare(idAttivita, u"idAttivita"_s);
    const std::optional<CifreRegistrazione> nelDatabase = oreNelDatabase(p, a);
    // An entry kept as booked counts once, with the hours it was booked
    // with: its database rows (the older values of a change) give way to it.
    const Decimal ore = nelDatabase ? oreDi(*nelDatabase) : Decimal();
    const Decimal almenoZero = ore.isNegative() ? Decimal() : ore;
    const SommaCorretta corretta =
        CorrezioniSospese(GenereRegistrazione::MandatoConsulente, [&](const CifreRegistrazione& c) {
            return stessoNumero(c.progetto, p) && stessoNumero(c.attivita, a);
        }).corretta(almenoZero, oreDi);
    // Nothing kept changes them: as the database has them, none or not.
    if (!corretta.sospese && corretta.somma == almenoZero) {
        if (!nelDatabase)
            return std::nullopt;
        return ore;
    }
    return corretta.somma;
}
