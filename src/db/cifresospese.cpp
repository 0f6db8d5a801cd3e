/*
 * Turns database rows into the figures the totals count, and applies the kept-record correction.
 * leggi picks the select for a record's kind and key. righeNelDatabase turns its rows into
 * CifreRegistrazione through the kind's description. CorrezioniSospese reads those rows once
 * through cifreContate and stores the result in m_contate. corrette, corretta and perGruppo then
 * add each stored record to sums the caller has already read.
 */
#include "db/cifresospese.h"

#include "common/error.h"
#include "common/textchecks.h"
#include "db/recordqueries.h"
#include "db/sqlbuilders.h"
#include "db/sqlquote.h"

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

QString testoDi(const Field& campo) {
    // Null and blank both come out empty; any other text is trimmed.
    return campo.isNull() ? QString() : campo.toString().trimmed();
}

// The statement that reads the record's rows, and where its rows say it
// counts; none when there is nothing to read.
std::optional<RecordSet> leggi(GenereRegistrazione genere, const CifreRegistrazione& chiave,
                               const QString& entro) {
    // The key's number must be a positive whole number, and so must entro when given; otherwise no
    // statement runs.
    const std::optional<qint32> numero = numeroPositivo(chiave.numero);
    if (!numero)
        return std::nullopt;
    std::optional<qint32> progetto;
    if (!entro.isEmpty()) {
        progetto = numeroPositivo(entro);
        if (!progetto)
            return std::nullopt;
    }
    switch (genere) {
    case GenereRegistrazione::MandatoConsulente:
        // Numbered apart from its operator: found by its number alone.
        return selectMandatoAttivita(chiave.operatore, u"0"_s, chiave.numero.trimmed());
    case GenereRegistrazione::MandatoProgrammatore:
        return selectMandatoLumo03(chiave.operatore, 0, *numero);
    case GenereRegistrazione::MandatoTecnico:
        // A technician's mandate also needs a positive request number.
        if (const std::optional<qint32> richiesta = numeroPositivo(chiave.richiesta))
            return selectMandatoLumoXL(*richiesta, *numero);
        return std::nullopt;
    case GenereRegistrazione::Attivita: {
        // Numbered within its project: one of another project is not there.
        const std::optional<qint32> suo = numeroPositivo(chiave.progetto);
        // With entro given, an activity whose own project differs has no row here.
        if (!suo || (progetto && *progetto != *suo))
            return std::nullopt;
        return selectAttivita(*suo, *numero, QString());
    }
    case GenereRegistrazione::Richiesta:
        return selectLumoXLById(*numero);
    case GenereRegistrazione::Ordine:
        // Moved from one project to another, it is looked for where the
        // total counts.
        return selectLumo03(progetto.value_or(0), *numero, progetto.has_value());
    case GenereRegistrazione::Progetto:
        // The Progetto kind has no rows to read.
        break;
    }
    return std::nullopt;
}

} // namespace

Decimal cifraDelDatabase(const Field& campo) {
    if (campo.isNull())
        return Decimal();
    const QString testo = campo.toString().trimmed();
    // Exact decimal text is tried first. Only when that fails does the value go through a double,
    // so "1.5E+2" becomes 150. If neither route gives a number, the field's name is thrown.
    if (const std::optional<Decimal> esatta = Decimal::parse(testo))
        return *esatta;
    // A floating-point column may come in exponent form.
    bool ok = false;
    const double valore = testo.toDouble(&ok);
    if (ok) {
        if (const std::optional<Decimal> circa = Decimal::fromDouble(valore))
            return *circa;
    }
    throw VelmaroError(kErrTypeMismatch, u"Type mismatch: "_s + campo.name());
}

CifreRegistrazione sommeDellaRiga(const RecordSet& rs, const QList<std::pair<Cifra, QString>>& campi) {
    CifreRegistrazione somme;
    for (const auto& [colonna, nome] : campi)
        if (const Field campo = rs.field(nome); !campo.isNull())
            somme.valori.insert(colonna, cifraDelDatabase(campo));
    return somme;
}

QList<CifreRegistrazione> righeNelDatabase(GenereRegistrazione genere, const CifreRegistrazione& chiave,
                                           const QString& entro) {
    QList<CifreRegistrazione> righe;
    std::optional<RecordSet> rs = leggi(genere, chiave, entro);
    if (!rs)
        return righe;
    const DescrizioneGenere& descrizione = descrizioneGenere(genere);
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        CifreRegistrazione riga;
        // Each row keeps the key's number as given. The place texts come through the member
        // pointers of descrizione.luogo.
        riga.numero = chiave.numero;
        for (const auto& [campo, colonna] : descrizione.luogo)
            riga.*campo = testoDi(rs->field(colonna));
        for (const Cifra colonna : descrizione.cifre)
            if (const Field campo = rs->field(nomeColonna(colonna)); !campo.isNull())
                riga.valori.insert(colonna, cifraDelDatabase(campo));
        for (const Codice colonna : descrizione.codici)
            riga.codici.insert(colonna, testoDi(rs->field(nomeColonna(colonna))));
        righe << riga;
    }
    rs->close();
    return righe;
}

CorrezioniSospese::CorrezioniSospese(GenereRegistrazione genere, const FiltroCifre& qui,
                                     const QString& entro) {
    const bool fermo = descrizioneGenere(genere).fermo;
    m_contate = cifreContate(genere, {}, qui, [&](const CifreRegistrazione& sospesa) {
        // Kept where it counts, a record not counted here has no row here.
        if (fermo && !qui(sospesa))
            return QList<CifreRegistrazione>();
        return righeNelDatabase(genere, sospesa, entro);
    });
}

void CorrezioniSospese::aggiungi(SommeCorrette& somme, const CifreRegistrazione& contata) {
    for (auto it = contata.valori.cbegin(); it != contata.valori.cend(); ++it)
        somme.somme.valori.insert(it.key(), somme.somme.valori.value(it.key()) + contata.contato(it.value()));
    // A record counts either as booked figures (sospese) or as one row taken out (tolte), never
    // both.
    if (contata.sospesa)
        somme.sospese = true;
    else
        ++somme.tolte;
}

SommeCorrette CorrezioniSospese::corrette(const CifreRegistrazione& somme, const FiltroCifre& anche) const {
    SommeCorrette corrette;
    corrette.somme = somme;
    for (const CifreRegistrazione& c : m_contate)
        if (!anche || anche(c))
            aggiungi(corrette, c);
    return corrette;
}

SommaCorretta CorrezioniSospese::corretta(const Decimal& somma,
                                          const std::function<Decimal(const CifreRegistrazione&)>& cifra,
                                          const FiltroCifre& anche) const {
    SommaCorretta corretta;
    corretta.somma = somma;
    for (const CifreRegistrazione& c : m_contate) {
        if (anche && !anche(c))
            continue;
        corretta.somma = corretta.somma + c.contato(cifra(c));
        if (c.sospesa)
            corretta.sospese = true;
        else
            ++corretta.tolte;
    }
    return corretta;
}

QList<SommeCorrette>
CorrezioniSospese::perGruppo(const QList<CifreRegistrazione>& somme,
                             const std::function<QString(const CifreRegistrazione&)>& gruppo) const {
    QList<SommeCorrette> corrette;
    QStringList gruppi;
    for (const CifreRegistrazione& s : somme) {
        SommeCorrette c;
        c.somme = s;
        corrette << c;
        gruppi << gruppo(s);
    }
    for (const CifreRegistrazione& c : m_contate) {
        const QString g = gruppo(c);
        // Groups match by exact name, taking the first of equal names. With sums for "A" and "B",
        // a kept record of group "C" adds a third row.
        qsizetype i = gruppi.indexOf(g);
        if (i < 0) {
            SommeCorrette nuovo;
            nuovo.somme = c;
            // The new row keeps the record's place but not its number, figures or codes, with
            // sospesa false and segno 1. Only aggiungi then puts the record's figures in.
            nuovo.somme.numero.clear();
            nuovo.somme.valori.clear();
            nuovo.somme.codici.clear();
            nuovo.somme.sospesa = false;
            nuovo.somme.segno = 1;
            corrette << nuovo;
            gruppi << g;
            i = gruppi.size() - 1;
        }
        aggiungi(corrette[i], c);
    }
    return corrette;
}

SommeCorrette sommeCorrette(GenereRegistrazione genere, const CifreRegistrazione& somme,
                            const FiltroCifre& qui, const QString& entro) {
    // Each call runs the reading statements again for this one set of sums.
    return CorrezioniSospese(genere, qui, entro).corrette(somme);
}
