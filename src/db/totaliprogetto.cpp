#include "db/totaliprogetto.h"

#include "common/error.h"
#include "common/numbers.h"
#include "common/textchecks.h"
#include "db/dtvelmaroenv.h"
#include "db/sqlquote.h"

#include <QStringList>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

OdbcConnection& conn() {
    return DtVelmaroEnv::instance().LumoConn;
}

// A number taking part in the totals: its leading number above 0, and wholly
// a whole number, so that it can go bare into a statement.
bool isPositiveId(const QString& id) {
    return readNumber(id) > 0 && isWholeNumber(id);
}

// A column read exactly: 0 for Null.
Decimal decimalOf(const Field& field) {
    if (field.isNull())
        return Decimal();
    const QString text = field.toString().trimmed();
    if (const std::optional<Decimal> exact = Decimal::parse(text))
        return *exact;
    // A floating-point column may come in exponent form.
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok) {
        if (const std::optional<Decimal> approx = Decimal::fromDouble(value))
            return *approx;
    }
    throw VelmaroError(kErrTypeMismatch, u"Type mismatch: "_s + field.name());
}

// The first column of the first row of a sum statement; 0 when there is no
// row or the value is Null.
Decimal firstSum(const QString& sql, const QString& column) {
    RecordSet rs = conn().query(sql);
    Decimal sum;
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        sum = decimalOf(rs.field(column));
    }
    rs.close();
    return sum;
}

// Which codes of one kind of work count where.
struct Regole {
    TotaliStatement statement;
    QString colonnaOre;     // planned hours
    QString colonnaForfait; // planned flat amount
    QString colonnaId;      // record number
    QString colonnaCodice;  // billing code
    QStringList carico;     // worked hours borne by the project
    QStringList extra;      // extra worked hours
};

TotaliProgetto calcolaTotali(const QString& idProgetto, const Regole& regole,
                             const std::function<Decimal(const QString&)>& oreRecord) {
    TotaliProgetto totali;
    if (!isPositiveId(idProgetto))
        return totali;
    RecordSet rs = conn().query(totaliProgettoStatement(regole.statement, idProgetto));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const Field codiceField = rs.field(regole.colonnaCodice);
        if (codiceField.isNull())
            continue;
        const QString codice = codiceField.toString();
        if (codice == u"P"_s) {
            totali.orePreviste += decimalOf(rs.field(regole.colonnaOre));
            const Field forfait = rs.field(regole.colonnaForfait);
            // The flat amount stays a whole number: rounded after each addition.
            if (!forfait.isNull())
                totali.forfaitPrevisto = (totali.forfaitPrevisto + decimalOf(forfait)).roundedToWhole();
        }
        const bool carico = regole.carico.contains(codice);
        if (!carico && !regole.extra.contains(codice))
            continue;
        const Field id = rs.field(regole.colonnaId);
        const Decimal ore = id.isNull() ? Decimal() : oreRecord(id.toString());
        if (carico)
            totali.oreCarico += ore;
        else
            totali.oreExtra += ore;
    }
    rs.close();
    return totali;
}

} // namespace

QString totaliProgettoStatement(TotaliStatement statement, const QString& id, const QString& idAttivita) {
    switch (statement) {
    case TotaliStatement::ValoriConferma:
        return u"SELECT valoreConfermaODL, "_s + u"valoreConfermaCONS, "_s + u"valoreConfermaATC, "_s +
               u"valoreConfermaMODL, "_s + u"valoreConfermaALTR, "_s + u"oreConfermaODL, "_s +
               u"oreConfermaCONS, "_s + u"oreConfermaATC "_s + u" FROM progetti "_s +
               u" WHERE idprogetto="_s + id;
    case TotaliStatement::OreEffettiveLumo03:
        return u"SELECT   sum(man.oreLavorate) as oreeffettive "_s + u"FROM mandato_lumo03 man, "_s +
               u"LUMO03 cop "_s + u"WHERE man.idLumo03 = cop.idLumo03 "_s +
               u"AND cop.destinazione in ('G','P') "_s + u"AND (cop.stato <> 'X' OR cop.stato is NULL) "_s +
               u"AND cop.idProgetto ="_s + id;
    case TotaliStatement::OreEffettiveAttivita:
        return u"SELECT Sum(AL2.oreContratto + AL2.oreExtracontratto + AL2.orePerse) as oreeffettive "_s +
               u"FROM attivita AL1, "_s + u"mandato_attivita AL2 "_s +
               u"WHERE (AL1.idAttivita=AL2.idAttivita AND "_s + u"AL1.idProgetto=AL2.idProgetto) "_s +
               u"AND ((AL1.hotLine<>'X' OR AL1.hotLine IS NULL) AND AL1.extraFatturazione IN ('G','P')) "_s +
               u"and al1.idProgetto = "_s + id;
    case TotaliStatement::OreEffettiveLumoXL:
        return u"SELECT sum(man.ore) as oreeffettive "_s + u"FROM mandato_lumoxl man, "_s + u"LUMOXL cop "_s +
               u"WHERE man.idLumoXL = cop.idLumoXL "_s +
               u"AND (cop.tipoTariffa not in ('F','C','H','S','X') or cop.tipotariffa is null) "_s +
               u"AND cop.idProgetto ="_s + id;
    case TotaliStatement::RigheAttivita:
        return u"SELECT orePreviste,forfaitPrevisto,idAttivita,extraFatturazione FROM attivita WHERE "_s +
               u"idProgetto="_s + id;
    case TotaliStatement::RigheLumoXL:
        return u"SELECT orePreviste,forfaitPrevisto,idLumoXL,tipoTariffa FROM lumoxl WHERE "_s +
               u"idProgetto="_s + id;
    case TotaliStatement::RigheLumo03:
        return u"SELECT oreProgrammazionePreviste,importo,idLumo03,destinazione FROM lumo03 WHERE "_s +
               u"idProgetto="_s + id;
    case TotaliStatement::OreMandatiAttivita:
        return u"SELECT SUM(oreContratto) as totOreContratto,SUM(oreExtraContratto) as totOreExtraContratto, "_s +
               u"SUM(orePerse) as totOrePerse "_s + u"FROM mandato_attivita "_s + u"WHERE idProgetto = "_s +
               id + u" AND idAttivita= "_s + idAttivita + u" "_s + u"GROUP BY idProgetto , idAttivita "_s;
    case TotaliStatement::OreMandatiLumoXL:
        return u"SELECT SUM(ore) as totOre "_s + u"FROM mandato_lumoxl "_s + u"WHERE idLumoXL = "_s + id;
    case TotaliStatement::OreLavorateLumo03:
        return u"SELECT SUM(oreLavorate) as totOreLavorate "_s + u"FROM mandato_lumo03 "_s +
               u"WHERE idLUMO03 = "_s + id;
    }
    return QString();
}

void getValoriConfermaProgetto(const QString& idProgetto, ValoriEOreProgetto& valori) {
    valori.oreConfermaODL = valori.oreConfermaCONS = valori.oreConfermaATC = Decimal();
    valori.oreEffettiveODL = valori.oreEffettiveCONS = valori.oreEffettiveATC = Decimal();
    if (!isWholeNumber(idProgetto))
        return;

    // The summary shows these figures and the project's save stores them: a
    // statement or a column that fails is passed on, never read as 0.
    RecordSet rs = conn().query(totaliProgettoStatement(TotaliStatement::ValoriConferma, idProgetto));
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        const std::pair<Decimal*, const char*> colonne[] = {
            {&valori.valoreODL, "valoreConfermaODL"},     {&valori.valoreCONS, "valoreConfermaCONS"},
            {&valori.valoreATC, "valoreConfermaATC"},     {&valori.valoreMODL, "valoreConfermaMODL"},
            {&valori.valoreALTR, "valoreConfermaALTR"},   {&valori.oreConfermaODL, "oreConfermaODL"},
            {&valori.oreConfermaCONS, "oreConfermaCONS"}, {&valori.oreConfermaATC, "oreConfermaATC"},
        };
        // A stored project's values replace the caller's, Null as 0.
        for (const auto& [valore, colonna] : colonne)
            *valore = Decimal();
        for (const auto& [valore, colonna] : colonne)
            *valore = decimalOf(rs.field(QString::fromLatin1(colonna)));
    }
    rs.close();

    const std::pair<Decimal*, TotaliStatement> effettive[] = {
        {&valori.oreEffettiveODL, TotaliStatement::OreEffettiveLumo03},
        {&valori.oreEffettiveCONS, TotaliStatement::OreEffettiveAttivita},
        {&valori.oreEffettiveATC, TotaliStatement::OreEffettiveLumoXL},
    };
    for (const auto& [ore, statement] : effettive)
        *ore = firstSum(totaliProgettoStatement(statement, idProgetto), u"oreeffettive"_s);
}

TotaliProgetto calcolaTotaliAttivitaProgetto(const QString& idProgetto) {
    static const Regole regole{TotaliStatement::RigheAttivita,
                               u"orePreviste"_s,
                               u"forfaitPrevisto"_s,
                               u"idAttivita"_s,
                               u"extraFatturazione"_s,
                               {u"P"_s, u"G"_s},
                               {u"F"_s}};
    return calcolaTotali(idProgetto, regole, [&idProgetto](const QString& idAttivita) {
        return getTotaleOreMandatiAttivita(idProgetto, idAttivita);
    });
}

TotaliProgetto calcolaTotaliLumoXLProgetto(const QString& idProgetto) {
    static const Regole regole{TotaliStatement::RigheLumoXL,
                               u"orePreviste"_s,
                               u"forfaitPrevisto"_s,
                               u"idLumoXL"_s,
                               u"tipoTariffa"_s,
                               {u"G"_s, u"P"_s},
                               {u"F"_s, u"S"_s, u"X"_s, u"H"_s}};
    return calcolaTotali(idProgetto, regole, getTotaleOreMandatiLumoXL);
}

TotaliProgetto calcolaTotaliLumo03Progetto(const QString& idProgetto) {
    static const Regole regole{TotaliStatement::RigheLumo03,
                               u"oreProgrammazionePreviste"_s,
                               u"importo"_s,
                               u"idLumo03"_s,
                               u"destinazione"_s,
                               {u"G"_s, u"S"_s, u"P"_s},
                               {u"C"_s, u"F"_s}};
    return calcolaTotali(idProgetto, regole, getTotaleOreLavorateLumo03);
}

Decimal getTotaleOreMandatiAttivita(const QString& idProgetto, const QString& idAttivita) {
    if (!isPositiveId(idProgetto) || !isPositiveId(idAttivita))
        return Decimal();
    RecordSet rs =
        conn().query(totaliProgettoStatement(TotaliStatement::OreMandatiAttivita, idProgetto, idAttivita));
    Decimal ore;
    // Each sum on its own: a Null one leaves out only itself.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ore += decimalOf(rs.field(u"totOreContratto"_s));
        ore += decimalOf(rs.field(u"totOreExtraContratto"_s));
        ore += decimalOf(rs.field(u"totOrePerse"_s));
    }
    rs.close();
    return ore;
}

Decimal getTotaleOreMandatiLumoXL(const QString& idLumoXL) {
    if (!isPositiveId(idLumoXL))
        return Decimal();
    RecordSet rs = conn().query(totaliProgettoStatement(TotaliStatement::OreMandatiLumoXL, idLumoXL));
    Decimal ore;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        ore += decimalOf(rs.field(u"totOre"_s));
    rs.close();
    return ore;
}

Decimal getTotaleOreLavorateLumo03(const QString& idLumo03) {
    if (!isPositiveId(idLumo03))
        return Decimal();
    RecordSet rs = conn().query(totaliProgettoStatement(TotaliStatement::OreLavorateLumo03, idLumo03));
    Decimal ore;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        ore += decimalOf(rs.field(u"totOreLavorate"_s));
    rs.close();
    return ore;
}
