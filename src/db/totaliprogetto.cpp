#include "db/totaliprogetto.h"

#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "common/textchecks.h"
#include "db/cifresospese.h"
#include "db/dtvelmaroenv.h"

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

// The first column of the first row of a sum statement; 0 when there is no
// row or the value is Null.
Decimal firstSum(const QString& sql, const QString& column) {
    RecordSet rs = conn().query(sql);
    Decimal sum;
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        sum = cifraDelDatabase(rs.field(column));
    }
    rs.close();
    return sum;
}

// --- Records kept as booked in the back office alone ---
//
// A total counts a kept record once, with the figures it was booked with
// (db/cifresospese.h): the row the database holds for it (the older values
// of a change) gives way to them. Time entries count under their order,
// activity or request, which may itself be kept.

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
    QHash<Codice, QString> codici; // "" for Null
};

// One kind of time entry and the records it belongs to.
struct GenereVoci {
    GenereRegistrazione padre;
    GenereRegistrazione voce;
    QList<Cifra> colonneOre;
    bool (*conta)(const QHash<Codice, QString>& codici); // its entries are effective hours
    QString (*padreDi)(const CifreRegistrazione& voce);
    Decimal (*oreNelDatabase)(const QString& progetto, const QString& id);
};

const GenereVoci& vociLumo03() {
    static const GenereVoci g{
        GenereRegistrazione::Ordine,
        GenereRegistrazione::MandatoProgrammatore,
        {Cifra::oreLavorate},
        [](const QHash<Codice, QString>& c) {
            const QString destinazione = c.value(Codice::destinazione);
            return (destinazione == u"G"_s || destinazione == u"P"_s) && c.value(Codice::stato) != u"X"_s;
        },
        [](const CifreRegistrazione& v) { return v.ordine; },
        [](const QString&, const QString& id) { return getTotaleOreLavorateLumo03(id); }};
    return g;
}

const GenereVoci& vociAttivita() {
    static const GenereVoci g{
        GenereRegistrazione::Attivita,
        GenereRegistrazione::MandatoConsulente,
        {Cifra::oreContratto, Cifra::oreExtraContratto, Cifra::orePerse},
        [](const QHash<Codice, QString>& c) {
            const QString extra = c.value(Codice::extraFatturazione);
            return c.value(Codice::hotLine) != u"X"_s && (extra == u"G"_s || extra == u"P"_s);
        },
        [](const CifreRegistrazione& v) { return v.attivita; },
        [](const QString& progetto, const QString& id) { return getTotaleOreMandatiAttivita(progetto, id); }};
    return g;
}

const GenereVoci& vociLumoXL() {
    static const GenereVoci g{
        GenereRegistrazione::Richiesta,
        GenereRegistrazione::MandatoTecnico,
        {Cifra::ore},
        [](const QHash<Codice, QString>& c) {
            static const QStringList fuori{u"F"_s, u"C"_s, u"H"_s, u"S"_s, u"X"_s};
            return !fuori.contains(c.value(Codice::tipoTariffa));
        },
        [](const CifreRegistrazione& v) { return v.richiesta; },
        [](const QString&, const QString& id) { return getTotaleOreMandatiLumoXL(id); }};
    return g;
}

// The kind's kept entries counted once: each one's booked hours and, taken
// out, the database's row for it.
class Sospese {
  public:
    explicit Sospese(const GenereVoci& g)
        : m_g(g), m_padri(cifreContate(g.padre, {}, tutte)), m_voci(g.voce, tutte) {}

    bool vuote() const { return m_padri.isEmpty() && m_voci.vuote(); }

    // The hours of one record: the database's, its kept entries counted once.
    Decimal oreRecord(const QString& progetto, const QString& id) const {
        return m_voci
            .corretta(
                m_g.oreNelDatabase(progetto, id),
                [this](const CifreRegistrazione& v) { return oreRecordDi(v); },
                [&](const CifreRegistrazione& v) { return dello(v, progetto, id); })
            .somma;
    }

    // The project's effective hours the database summed, with the kept
    // records counted once.
    Decimal effettive(const QString& idProgetto, const Decimal& sommate) {
        // A kept change of a record moves its stored entries with it. The
        // statement joins the entries to their record's row: those of a kept
        // record without one (its row gone meanwhile) are not in the sum.
        Decimal ore = sommate;
        for (const CifreRegistrazione& p : std::as_const(m_padri)) {
            const QString progetto = attivita() ? p.progetto : QString();
            const Padre prima = nelDatabase(progetto, p.numero);
            const bool contava = prima.trovato && conta(prima, idProgetto);
            const bool conta_ = conta(padre(progetto, p.numero), idProgetto);
            if (contava == conta_)
                continue;
            const Decimal spostate =
                m_g.oreNelDatabase(prima.trovato ? prima.progetto : p.progetto, p.numero);
            ore = conta_ ? ore + spostate : ore - spostate;
        }
        return m_voci
            .corretta(
                ore, [this](const CifreRegistrazione& v) { return oreEffettiveDi(v); },
                [&](const CifreRegistrazione& v) {
                    return conta(padre(progettoDi(v), m_g.padreDi(v)), idProgetto);
                })
            .somma;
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
        for (const Cifra colonna : m_g.colonneOre)
            ore += v.valori.value(colonna);
        return ore;
    }

    Decimal oreEffettiveDi(const CifreRegistrazione& v) const {
        Decimal ore;
        for (const Cifra colonna : m_g.colonneOre) {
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
        CifreRegistrazione cercato;
        cercato.progetto = progetto;
        cercato.numero = id;
        Padre p;
        const QList<CifreRegistrazione> righe = righeNelDatabase(m_g.padre, cercato);
        if (!righe.isEmpty())
            p = {true, righe.first().progetto, righe.first().codici};
        m_letti.insert(chiave, p);
        return p;
    }

    const GenereVoci& m_g;
    QList<CifreRegistrazione> m_padri;
    CorrezioniSospese m_voci;
    QHash<QString, Padre> m_letti;
};

// Which codes of one kind of work count where.
struct Regole {
    TotaliStatement statement;
    Cifra colonnaOre;           // planned hours
    Cifra colonnaForfait;       // planned flat amount
    QString colonnaId;          // record number
    Codice colonnaCodice;       // billing code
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
        const QString codice = testoDi(rs.field(nomeColonna(regole.colonnaCodice)));
        riga.codici.insert(regole.colonnaCodice, codice);
        // Only a planned record's figures are read.
        if (codice == u"P"_s) {
            riga.valori.insert(regole.colonnaOre, cifraDelDatabase(rs.field(nomeColonna(regole.colonnaOre))));
            if (const Field forfait = rs.field(nomeColonna(regole.colonnaForfait)); !forfait.isNull())
                riga.valori.insert(regole.colonnaForfait, cifraDelDatabase(forfait));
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
            *valore = cifraDelDatabase(rs.field(QString::fromLatin1(colonna)));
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
            *ore = tenute.effettive(idProgetto, *ore);
    }
}

TotaliProgetto calcolaTotaliAttivitaProgetto(const QString& idProgetto) {
    static const Regole regole{TotaliStatement::RigheAttivita,
                               Cifra::orePreviste,
                               Cifra::forfaitPrevisto,
                               u"idAttivita"_s,
                               Codice::extraFatturazione,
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
                               Cifra::orePreviste,
                               Cifra::forfaitPrevisto,
                               u"idLumoXL"_s,
                               Codice::tipoTariffa,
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
                               Cifra::oreProgrammazionePreviste,
                               Cifra::importo,
                               u"idLumo03"_s,
                               Codice::destinazione,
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
        ore += cifraDelDatabase(rs.field(u"totOreContratto"_s));
        ore += cifraDelDatabase(rs.field(u"totOreExtraContratto"_s));
        ore += cifraDelDatabase(rs.field(u"totOrePerse"_s));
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
        ore += cifraDelDatabase(rs.field(u"totOre"_s));
    rs.close();
    return ore;
}

Decimal getTotaleOreLavorateLumo03(const QString& idLumo03) {
    if (!isPositiveId(idLumo03))
        return Decimal();
    RecordSet rs = conn().query(totaliProgettoStatement(TotaliStatement::OreLavorateLumo03, idLumo03));
    Decimal ore;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        ore += cifraDelDatabase(rs.field(u"totOreLavorate"_s));
    rs.close();
    return ore;
}
