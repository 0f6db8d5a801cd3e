#include "db/mandatilumoxl.h"

#include "common/error.h"
#include "common/textchecks.h"
#include "db/dtvelmaroenv.h"
#include "db/lumoxldb.h"
#include "db/recordqueries.h"
#include "db/sqlquote.h"

#include <cmath>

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

qint32 intero(const QString& digits, const QString& what) {
    bool ok = false;
    const qint32 v = digits.toInt(&ok);
    if (!ok)
        throw VelmaroError(kErrTypeMismatch, u"Tipo non corrispondente ("_s + what + u")"_s);
    return v;
}

QString importo(double value) {
    return QString::number(value, 'f', 2);
}

// The project the request is stored under now: the intervention belongs to
// the request by its number, and another program may have moved the request
// to another project since the window read it. Nowhere, the one given.
QString progettoDellaRichiesta(const QString& idProgetto, const QString& idLumoXL) {
    return progettoLumoXL(idLumoXL).value_or(idProgetto.trimmed());
}

} // namespace

namespace {

// The sums of the request's other interventions as the database has them:
// reached through the corrected sums alone, which count the interventions
// kept as booked. righe: whether any intervention counted.
std::pair<bool, CifreRegistrazione> sommeNelDatabase(qint32 idLumoXL, qint32 escluso) {
    std::pair<bool, CifreRegistrazione> somme{false, {}};
    std::optional<RecordSet> rs =
        DtVelmaroEnv::instance().executeCommand(u"GETSUMSMANDATI"_s, {idLumoXL, escluso});
    if (!rs)
        return somme;
    if (rs->recordCount() > 0) {
        somme.first = true;
        // A row per intervention: added up.
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const CifreRegistrazione riga =
                sommeDellaRiga(*rs, {{Cifra::costoEsterno, u"TOT_ESTERNO"_s},
                                     {Cifra::costoMateriale, u"TOT_MATERIALE"_s},
                                     {Cifra::valoreMateriale, u"TOT_SOSTITUZIONI"_s},
                                     {Cifra::ore, u"TOT_ORE"_s}});
            for (auto it = riga.valori.cbegin(); it != riga.valori.cend(); ++it)
                somme.second.valori.insert(it.key(), somme.second.valori.value(it.key()) + it.value());
        }
    }
    rs->close();
    return somme;
}

} // namespace

SommeCorrette interventiCorretti(qint32 idLumoXL, qint32 escluso, const CifreRegistrazione& somme) {
    const QString richiesta = QString::number(idLumoXL);
    return sommeCorrette(GenereRegistrazione::MandatoTecnico, somme, [&](const CifreRegistrazione& c) {
        const std::optional<qint32> numero = numeroPositivo(c.numero);
        return stessoNumero(c.richiesta, richiesta) && numero && *numero != escluso;
    });
}

SommeInterventiLumoXL sommeAltriInterventiConSospesi(qint32 idLumoXL, qint32 escluso) {
    const auto [righe, nelDatabase] = sommeNelDatabase(idLumoXL, escluso);
    const SommeCorrette somme = interventiCorretti(idLumoXL, escluso, nelDatabase);
    return {righe || somme.sospese, somme.valore(Cifra::costoEsterno).toDouble(),
            somme.valore(Cifra::costoMateriale).toDouble(), somme.valore(Cifra::valoreMateriale).toDouble(),
            somme.valore(Cifra::ore).toDouble()};
}

QString sqlInsertMandatoLumoXL(const QString& idLumoXL, const QString& progressivo) {
    return u"INSERT INTO mandato_lumoxl (Serie,idLumoXl,progressivo) VALUES ('X',"_s +
           bare(idLumoXL, u"idLumoXL"_s) + u","_s + bare(progressivo, u"progressivo"_s) + u")"_s;
}

void registraInterventoLumoXL(bool nuovo, const MandatoLumoXLFields& intervento,
                              const ChiusuraLumoXLFields& chiusura, const QString& note,
                              const QString& descrizione) {
    const QString insert = sqlInsertMandatoLumoXL(intervento.idLumoXL, intervento.progressivo);
    // The silent reopening puts the request back to 'A': an open request
    // keeps no closing date.
    const bool riapertura = chiusura.modo == ModoIntervento::Silent && chiusura.stato.isEmpty();
    bare(chiusura.idProgetto, u"idProgetto"_s);
    const QString r = bare(chiusura.idLumoXL, u"idLumoXL"_s);
    // The request's closing data go where the request is stored. Read before
    // the transaction: a read inside it would fix the view in which the
    // intervention's row is looked for again when its UPDATE finds none.
    ChiusuraLumoXLFields richiesta = chiusura;
    richiesta.idProgetto = progettoDellaRichiesta(chiusura.idProgetto, r);
    const QString senzaChiusura = u"UPDATE lumoxl SET dataChiusura=NULL WHERE idProgetto="_s +
                                  bare(richiesta.idProgetto, u"idProgetto"_s) + u" AND idLumoXL="_s + r;
    Transaction tx(conn());
    if (nuovo)
        conn().execute(insert);
    salvaInterventoLumoXL(intervento, richiesta, note, descrizione);
    if (riapertura)
        conn().execute(senzaChiusura);
    tx.commit();
}

void eliminaInterventoLumoXL(const QString& idProgetto, const QString& idLumoXL, const QString& progressivo,
                             bool conRiga, std::optional<bool>* contato) {
    const QString r = bare(idLumoXL, u"idLumoXL"_s);
    const QString n = bare(progressivo, u"progressivo"_s);
    bare(idProgetto, u"idProgetto"_s);
    if (contato)
        contato->reset();
    Transaction tx(conn());
    // The intervention's request as stored now, whatever project the window
    // read it under.
    const QString p = progettoDellaRichiesta(idProgetto, r);
    // The request's totals as stored, read before anything waits on a write:
    // a reopening refused then still knows whether they counted it.
    std::optional<SommeInterventiLumoXL> memorizzati;
    if (contato) {
        RecordSet rs = conn().query(u"SELECT costoEsterno, costoMateriale, valoreMateriale, ore FROM lumoxl "
                                    u"WHERE idProgetto="_s +
                                    p + u" AND idLumoXL="_s + r);
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            memorizzati = SommeInterventiLumoXL{.righe = true,
                                                .costoEsterno = sumOf(rs, u"costoEsterno"_s),
                                                .costoMateriale = sumOf(rs, u"costoMateriale"_s),
                                                .valoreMateriale = sumOf(rs, u"valoreMateriale"_s),
                                                .ore = sumOf(rs, u"ore"_s)};
        }
        rs.close();
    }
    const SommeInterventiLumoXL resto =
        sommeAltriInterventiConSospesi(intero(r, u"idLumoXL"_s), intero(n, u"progressivo"_s));
    // They count it only when they are the other interventions' plus its
    // own: every intervention's sums, it being still kept here. Totals equal
    // to neither say nothing of it.
    if (contato && memorizzati) {
        const SommeInterventiLumoXL tutti = sommeAltriInterventiConSospesi(intero(r, u"idLumoXL"_s), -1);
        const auto uguale = [](double a, double b) { return std::llround(a * 100) == std::llround(b * 100); };
        *contato = uguale(memorizzati->costoEsterno, tutti.costoEsterno) &&
                   uguale(memorizzati->costoMateriale, tutti.costoMateriale) &&
                   uguale(memorizzati->valoreMateriale, tutti.valoreMateriale) &&
                   uguale(memorizzati->ore, tutti.ore);
    }
    if (conRiga) {
        cancellaInterventoLumoXL(p, r, n, importo(resto.costoEsterno), importo(resto.costoMateriale),
                                 importo(resto.valoreMateriale), importo(resto.ore));
    } else {
        // Nothing of its own to delete: no statement on the interventions.
        conn().execute(sqlRiaperturaLumoXL(p, r, importo(resto.costoEsterno), importo(resto.costoMateriale),
                                           importo(resto.valoreMateriale), importo(resto.ore)));
        conn().execute(sqlUpdateImportoFatturaLumoXL(p, r, QString()));
    }
    tx.commit();
}
