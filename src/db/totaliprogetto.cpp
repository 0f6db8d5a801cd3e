#include "db/totaliprogetto.h"

#include "common/error.h"
#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "common/textchecks.h"
#include "db/dtvelmaroenv.h"
#include "db/recordqueries.h"
#include "db/sqlbuilders.h"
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

// --- Records kept as booked in the back office alone ---
//
// A total counts a kept record once, with the figures it was booked with
// (cifreContate): the row the database holds for it (the older values of a
// change) gives way to them. Time entries count under their order, activity
// or request, which may itself be kept.

bool stessoNumero(const QString& a, const QString& b) {
    return isWholeNumber(a.trimmed()) && isWholeNumber(b.trimmed()) &&
           a.trimmed().toLongLong() == b.trimmed().toLongLong();
}

QString testoDi(const Field& field) {
    return field.isNull() ? QString() : field.toString().trimmed();
}

bool tutte(const CifreRegistrazione&) {
    return true;
}

// An order, activity or request as the effective hours see it.
struct Padre {
    bool trovato = false;
    QString progetto;
    QHash<QString, QString> codici; // "" for Null
};

// One kind of time entry and the records it belongs to.
struct GenereVoci {
    GenereRegistrazione padre;
    GenereRegistrazione voce;
    QStringList colonneOre;
    QString colonnaPadre;    // the entry's column naming its record
    QStringList codiciPadre; // the record's columns that decide whether it counts
    bool (*conta)(const QHash<QString, QString>& codici); // its entries are effective hours
    QString (*padreDi)(const CifreRegistrazione& voce);
    std::optional<RecordSet> (*leggiVoce)(const CifreRegistrazione& voce);
    std::optional<RecordSet> (*leggiPadre)(const QString& progetto, const QString& id);
    Decimal (*oreNelDatabase)(const QString& progetto, const QString& id);
};

std::optional<qint32> numeroDaLeggere(const QString& id) {
    if (!isPositiveId(id.trimmed()))
        return std::nullopt;
    return qint32(id.trimmed().toLongLong());
}

const GenereVoci& vociLumo03() {
    static const GenereVoci g{
        GenereRegistrazione::Ordine,
        GenereRegistrazione::MandatoProgrammatore,
        {u"oreLavorate"_s},
        u"idLumo03"_s,
        {u"destinazione"_s, u"stato"_s},
        [](const QHash<QString, QString>& c) {
            const QString destinazione = c.value(u"destinazione"_s);
            return (destinazione == u"G"_s || destinazione == u"P"_s) && c.value(u"stato"_s) != u"X"_s;
        },
        [](const CifreRegistrazione& v) { return v.ordine; },
        [](const CifreRegistrazione& v) -> std::optional<RecordSet> {
            const std::optional<qint32> n = numeroDaLeggere(v.numero);
            if (!n)
                return std::nullopt;
            return selectMandatoLumo03(v.operatore, 0, *n);
        },
        [](const QString&, const QString& id) -> std::optional<RecordSet> {
            const std::optional<qint32> n = numeroDaLeggere(id);
            if (!n)
                return std::nullopt;
            return selectLumo03(0, *n, false);
        },
        [](const QString&, const QString& id) { return getTotaleOreLavorateLumo03(id); }};
    return g;
}

const GenereVoci& vociAttivita() {
    static const GenereVoci g{
        GenereRegistrazione::Attivita,
        GenereRegistrazione::MandatoConsulente,
        {u"oreContratto"_s, u"oreExtraContratto"_s, u"orePerse"_s},
        u"idAttivita"_s,
        {u"hotLine"_s, u"extraFatturazione"_s},
        [](const QHash<QString, QString>& c) {
            const QString extra = c.value(u"extraFatturazione"_s);
            return c.value(u"hotLine"_s) != u"X"_s && (extra == u"G"_s || extra == u"P"_s);
        },
        [](const CifreRegistrazione& v) { return v.attivita; },
        [](const CifreRegistrazione& v) -> std::optional<RecordSet> {
            if (!numeroDaLeggere(v.numero))
                return std::nullopt;
            return selectMandatoAttivita(v.operatore, u"0"_s, v.numero.trimmed());
        },
        [](const QString& progetto, const QString& id) -> std::optional<RecordSet> {
            const std::optional<qint32> p = numeroDaLeggere(progetto);
            const std::optional<qint32> n = numeroDaLeggere(id);
            if (!p || !n)
                return std::nullopt;
            return selectAttivita(*p, *n, QString());
        },
        [](const QString& progetto, const QString& id) { return getTotaleOreMandatiAttivita(progetto, id); }};
    return g;
}

const GenereVoci& vociLumoXL() {
    static const GenereVoci g{
        GenereRegistrazione::Richiesta,
        GenereRegistrazione::MandatoTecnico,
        {u"ore"_s},
        u"idLumoXL"_s,
        {u"tipoTariffa"_s},
        [](const QHash<QString, QString>& c) {
            static const QStringList fuori{u"F"_s, u"C"_s, u"H"_s, u"S"_s, u"X"_s};
            return !fuori.contains(c.value(u"tipoTariffa"_s));
        },
        [](const CifreRegistrazione& v) { return v.richiesta; },
        [](const CifreRegistrazione& v) -> std::optional<RecordSet> {
            const std::optional<qint32> r = numeroDaLeggere(v.richiesta);
            const std::optional<qint32> n = numeroDaLeggere(v.numero);
            if (!r || !n)
                return std::nullopt;
            return selectMandatoLumoXL(*r, *n);
        },
        [](const QString&, const QString& id) -> std::optional<RecordSet> {
            const std::optional<qint32> n = numeroDaLeggere(id);
            if (!n)
                return std::nullopt;
            return selectLumoXLById(*n);
        },
        [](const QString&, const QString& id) { return getTotaleOreMandatiLumoXL(id); }};
    return g;
}

// The kind's kept entries counted once: each one's booked hours and, taken
// out, the database's row for it.
class Sospese {
  public:
    explicit Sospese(const GenereVoci& g) : m_g(g) {
        m_padri = cifreContate(g.padre, {}, tutte);
        m_voci = cifreContate(g.voce, {}, tutte, [&g](const CifreRegistrazione& c) {
            QList<CifreRegistrazione> righe;
            if (std::optional<RecordSet> rs = g.leggiVoce(c)) {
                if (rs->recordCount() > 0) {
                    rs->moveFirst();
                    CifreRegistrazione riga;
                    riga.numero = c.numero;
                    riga.operatore = c.operatore;
                    const QString padre = testoDi(rs->field(g.colonnaPadre));
                    if (g.voce == GenereRegistrazione::MandatoConsulente) {
                        riga.attivita = padre;
                        riga.progetto = testoDi(rs->field(u"idProgetto"_s));
                    } else if (g.voce == GenereRegistrazione::MandatoTecnico) {
                        riga.richiesta = padre;
                    } else {
                        riga.ordine = padre;
                    }
                    for (const QString& colonna : g.colonneOre)
                        if (const Field f = rs->field(colonna); !f.isNull())
                            riga.valori.insert(colonna, decimalOf(f));
                    righe << riga;
                }
                rs->close();
            }
            return righe;
        });
    }

    bool vuote() const { return m_padri.isEmpty() && m_voci.isEmpty(); }

    // The hours of one record: the database's, its kept entries counted once.
    Decimal oreRecord(const QString& progetto, const QString& id) const {
        Decimal ore = m_g.oreNelDatabase(progetto, id);
        for (const CifreRegistrazione& v : m_voci)
            if (dello(v, progetto, id))
                ore = ore + v.contato(oreRecordDi(v));
        return ore;
    }

    // What the kept records change in the project's effective hours the
    // database summed.
    Decimal differenzaEffettive(const QString& idProgetto) {
        Decimal differenza;
        // A kept change of a record moves its stored entries with it.
        for (const CifreRegistrazione& p : std::as_const(m_padri)) {
            const QString progetto = attivita() ? p.progetto : QString();
            const Padre prima = nelDatabase(progetto, p.numero);
            if (!prima.trovato)
                continue;
            const bool contava = conta(prima, idProgetto);
            const bool conta_ = conta(padre(progetto, p.numero), idProgetto);
            if (contava == conta_)
                continue;
            const Decimal ore = m_g.oreNelDatabase(prima.progetto, p.numero);
            differenza = conta_ ? differenza + ore : differenza - ore;
        }
        for (const CifreRegistrazione& v : m_voci) {
            if (!conta(padre(progettoDi(v), m_g.padreDi(v)), idProgetto))
                continue;
            differenza = differenza + v.contato(oreEffettiveDi(v));
        }
        return differenza;
    }

  private:
    bool attivita() const { return m_g.padre == GenereRegistrazione::Attivita; }

    // A consultant's entry counts under its activity within the project.
    QString progettoDi(const CifreRegistrazione& v) const { return attivita() ? v.progetto : QString(); }

    // The hours of one record sum each column on its own; the effective
    // hours sum the entry's columns together, so one Null leaves out the
    // entry.
    Decimal oreRecordDi(const CifreRegistrazione& v) const {
        Decimal ore;
        for (const QString& colonna : m_g.colonneOre)
            ore += v.valori.value(colonna);
        return ore;
    }

    Decimal oreEffettiveDi(const CifreRegistrazione& v) const {
        Decimal ore;
        for (const QString& colonna : m_g.colonneOre) {
            if (!v.valori.contains(colonna))
                return Decimal();
            ore += v.valori.value(colonna);
        }
        return ore;
    }

    bool dello(const CifreRegistrazione& v, const QString& progetto, const QString& id) const {
        return stessoNumero(m_g.padreDi(v), id) && (!attivita() || stessoNumero(v.progetto, progetto));
    }

    bool conta(const Padre& p, const QString& idProgetto) const {
        return p.trovato && stessoNumero(p.progetto, idProgetto) && m_g.conta(p.codici);
    }

    // The record as booked when it is kept, else as the database holds it.
    Padre padre(const QString& progetto, const QString& id) {
        for (const CifreRegistrazione& p : std::as_const(m_padri))
            if (stessoNumero(p.numero, id) && (!attivita() || stessoNumero(p.progetto, progetto)))
                return {true, p.progetto, p.codici};
        return nelDatabase(progetto, id);
    }

    Padre nelDatabase(const QString& progetto, const QString& id) {
        const QString chiave = progetto + u'/' + id;
        if (const auto letto = m_letti.constFind(chiave); letto != m_letti.cend())
            return *letto;
        Padre p;
        if (std::optional<RecordSet> rs = m_g.leggiPadre(progetto, id)) {
            if (rs->recordCount() > 0) {
                rs->moveFirst();
                p.trovato = true;
                p.progetto = testoDi(rs->field(u"idProgetto"_s));
                for (const QString& colonna : m_g.codiciPadre)
                    p.codici.insert(colonna, testoDi(rs->field(colonna)));
            }
            rs->close();
        }
        m_letti.insert(chiave, p);
        return p;
    }

    const GenereVoci& m_g;
    QList<CifreRegistrazione> m_padri;
    QList<CifreRegistrazione> m_voci;
    QHash<QString, Padre> m_letti;
};

// Which codes of one kind of work count where.
struct Regole {
    TotaliStatement statement;
    QString colonnaOre;         // planned hours
    QString colonnaForfait;     // planned flat amount
    QString colonnaId;          // record number
    QString colonnaCodice;      // billing code
    QStringList carico;         // worked hours borne by the project
    QStringList extra;          // extra worked hours
    GenereRegistrazione genere; // the kind kept as booked in the back office alone
};

// One record's part in the totals; no code (Null) counts nowhere.
struct Riga {
    std::optional<QString> codice;
    Decimal ore;
    std::optional<Decimal> forfait;
    QString id;
};

void aggiungi(TotaliProgetto& totali, const Regole& regole, const Riga& riga,
              const std::function<Decimal(const QString&)>& oreRecord) {
    if (!riga.codice)
        return;
    const QString& codice = *riga.codice;
    if (codice == u"P"_s) {
        totali.orePreviste += riga.ore;
        // The flat amount stays a whole number: rounded after each addition.
        if (riga.forfait)
            totali.forfaitPrevisto = (totali.forfaitPrevisto + *riga.forfait).roundedToWhole();
    }
    const bool carico = regole.carico.contains(codice);
    if (!carico && !regole.extra.contains(codice))
        return;
    const Decimal ore = riga.id.isEmpty() ? Decimal() : oreRecord(riga.id);
    if (carico)
        totali.oreCarico += ore;
    else
        totali.oreExtra += ore;
}

TotaliProgetto calcolaTotali(const QString& idProgetto, const Regole& regole,
                             const std::function<Decimal(const QString&)>& oreRecord) {
    TotaliProgetto totali;
    if (!isPositiveId(idProgetto))
        return totali;
    // A kept record counts once, with what was booked: its row, when the
    // database has one, gives way to it where the row stands; one the
    // database lacks comes last, as a new row would.
    QList<CifreRegistrazione> righe;
    RecordSet rs = conn().query(totaliProgettoStatement(regole.statement, idProgetto));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        CifreRegistrazione riga;
        riga.progetto = idProgetto;
        const Field id = rs.field(regole.colonnaId);
        if (!id.isNull())
            riga.numero = id.toString();
        const QString codice = testoDi(rs.field(regole.colonnaCodice));
        riga.codici.insert(regole.colonnaCodice, codice);
        // Only a planned record's figures are read.
        if (codice == u"P"_s) {
            riga.valori.insert(regole.colonnaOre, decimalOf(rs.field(regole.colonnaOre)));
            if (const Field forfait = rs.field(regole.colonnaForfait); !forfait.isNull())
                riga.valori.insert(regole.colonnaForfait, decimalOf(forfait));
        }
        righe << riga;
    }
    rs.close();
    const QList<CifreRegistrazione> contate =
        cifreContate(regole.genere, righe,
                     [&](const CifreRegistrazione& c) { return stessoNumero(c.progetto, idProgetto); });
    for (const CifreRegistrazione& c : contate) {
        Riga riga;
        // A record's code as its row holds it: none (Null) counts nowhere.
        if (const QString codice = c.codici.value(regole.colonnaCodice); !codice.isEmpty())
            riga.codice = codice;
        riga.ore = c.valori.value(regole.colonnaOre);
        if (c.valori.contains(regole.colonnaForfait))
            riga.forfait = c.valori.value(regole.colonnaForfait);
        riga.id = c.numero;
        aggiungi(totali, regole, riga, oreRecord);
    }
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
    const std::pair<Decimal*, const GenereVoci*> sospese[] = {
        {&valori.oreEffettiveODL, &vociLumo03()},
        {&valori.oreEffettiveCONS, &vociAttivita()},
        {&valori.oreEffettiveATC, &vociLumoXL()},
    };
    for (const auto& [ore, voci] : sospese) {
        Sospese tenute(*voci);
        if (!tenute.vuote())
            *ore += tenute.differenzaEffettive(idProgetto);
    }
}

TotaliProgetto calcolaTotaliAttivitaProgetto(const QString& idProgetto) {
    static const Regole regole{TotaliStatement::RigheAttivita,
                               u"orePreviste"_s,
                               u"forfaitPrevisto"_s,
                               u"idAttivita"_s,
                               u"extraFatturazione"_s,
                               {u"P"_s, u"G"_s},
                               {u"F"_s},
                               GenereRegistrazione::Attivita};
    if (!isPositiveId(idProgetto))
        return {};
    const Sospese sospese(vociAttivita());
    return calcolaTotali(idProgetto, regole, [&](const QString& idAttivita) {
        return sospese.oreRecord(idProgetto, idAttivita);
    });
}

TotaliProgetto calcolaTotaliLumoXLProgetto(const QString& idProgetto) {
    static const Regole regole{TotaliStatement::RigheLumoXL,
                               u"orePreviste"_s,
                               u"forfaitPrevisto"_s,
                               u"idLumoXL"_s,
                               u"tipoTariffa"_s,
                               {u"G"_s, u"P"_s},
                               {u"F"_s, u"S"_s, u"X"_s, u"H"_s},
                               GenereRegistrazione::Richiesta};
    if (!isPositiveId(idProgetto))
        return {};
    const Sospese sospese(vociLumoXL());
    return calcolaTotali(idProgetto, regole,
                         [&](const QString& id) { return sospese.oreRecord(QString(), id); });
}

TotaliProgetto calcolaTotaliLumo03Progetto(const QString& idProgetto) {
    static const Regole regole{TotaliStatement::RigheLumo03,
                               u"oreProgrammazionePreviste"_s,
                               u"importo"_s,
                               u"idLumo03"_s,
                               u"destinazione"_s,
                               {u"G"_s, u"S"_s, u"P"_s},
                               {u"C"_s, u"F"_s},
                               GenereRegistrazione::Ordine};
    if (!isPositiveId(idProgetto))
        return {};
    const Sospese sospese(vociLumo03());
    return calcolaTotali(idProgetto, regole,
                         [&](const QString& id) { return sospese.oreRecord(QString(), id); });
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
