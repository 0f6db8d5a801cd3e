/*
 * Picks the rows of a customer's assistance contract from a query ordered newest first. dayOf
 * turns the caller's day text into a QDate, and isContrattoValido compares that date with one
 * row's start and archive dates. getContrattiValidi walks the record set once and builds
 * CDatiContratto values: for data "-1", from the rows of the first contract, untested; otherwise,
 * from the first contract valid on that day. A Null in a column the result needs ends in the same
 * VelmaroError, thrown by invalidUseOfNull.
 */
#include "db/contratti.h"

#include "common/error.h"
#include "common/fieldtext.h"
#include "db/listqueries.h"
#include "db/listtexts.h"

#include <QDate>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

[[noreturn]] void invalidUseOfNull() {
    throw VelmaroError(94, u"Invalid use of Null"_s);
}

QString needed(const Field& field) {
    if (field.isNull())
        invalidUseOfNull();
    return field.toString();
}

// A day as the callers give it: dd/mm/yyyy (also d/m/yy), or ddmmyy.
QDate dayOf(const QString& data) {
    // Text without exactly three slash-separated parts is taken as ddmmyy and converted first.
    QString text = data;
    if (text.split(QLatin1Char('/')).size() != 3)
        text = convertiDataGGMMAA(text);
    const QStringList parts = text.split(QLatin1Char('/'));
    // When even the converted text has no three parts, the result is an invalid date.
    if (parts.size() != 3)
        return QDate();
    bool okD = false, okM = false, okY = false;
    const int d = parts.at(0).trimmed().toInt(&okD);
    const int m = parts.at(1).trimmed().toInt(&okM);
    int y = parts.at(2).trimmed().toInt(&okY);
    if (!okD || !okM || !okY)
        return QDate();
    // Two-digit years pivot at 90: "05" gives 2005 and "95" gives 1995; a four-digit year is kept.
    if (parts.at(2).trimmed().size() <= 2)
        y += y < 90 ? 2000 : 1900;
    // An impossible day or month gives an invalid QDate, which callers treat as no day.
    return QDate(y, m, d);
}

bool isFlagSet(const Field& field) {
    if (field.isNull())
        invalidUseOfNull();
    // Any non-zero value counts as set.
    return field.toDouble() != 0;
}

} // namespace

bool isContrattoValido(const RecordSet& rigaContratto, const QString& data) {
    const Field inizio = rigaContratto.field(u"dataContratto"_s);
    if (inizio.isNull())
        return false;
    const QDate giorno = dayOf(data);
    // A day that is no date comes before every start.
    if (!giorno.isValid() || giorno < inizio.toDate())
        return false;
    const Field archiviazione = rigaContratto.field(u"dataArchiviazione"_s);
    if (archiviazione.isNull())
        return true;
    // The archive day is included: a day equal to it is still valid.
    return giorno <= archiviazione.toDate();
}

std::optional<QVector<CDatiContratto>> getContrattiValidi(const QString& sql, const QString& data,
                                                          bool modoC1) {
    if (sql.isEmpty())
        return std::nullopt;
    std::optional<RecordSet> rs = executeListQuery(sql);
    if (!rs)
        return std::nullopt;
    QVector<CDatiContratto> contratti;

    // Reads the row rs is on, so it must run before the cursor moves; a Null start or section
    // throws.
    auto fullRow = [&](CDatiContratto& c) {
        const Field inizio = rs->field(u"dataContratto"_s);
        if (inizio.isNull())
            invalidUseOfNull();
        c.setDataContratto(listDateText(inizio));
        c.setMarca(listTrimmedText(rs->field(u"marca"_s)));
        c.setTipo(listTrimmedText(rs->field(u"tipo"_s)));
        c.setTipoContratto(rs->field(u"tipoContratto"_s).toString());
        c.setSezione(needed(rs->field(u"sezione"_s)));
    };

    // Here the rows taken are those that share the first row's number, with no date or amount
    // test.
    if (data == u"-1"_s) {
        rs->moveFirst();
        if (rs->eof())
            return contratti;
        const QString primo = needed(rs->field(u"nrContratto"_s));
        for (; !rs->eof(); rs->moveNext()) {
            const Field numero = rs->field(u"nrContratto"_s);
            // The walk stops at the first row with another number, so it relies on the query
            // keeping one contract's rows together.
            if (numero.isNull() || numero.toString() != primo)
                break;
            CDatiContratto c;
            c.setNumero(primo);
            if (modoC1)
                c.setSezioneC1(isFlagSet(rs->field(u"sezioneC1"_s)) ? -1 : 0);
            else
                fullRow(c);
            contratti.append(c);
        }
        rs->close();
        return contratti;
    }

    // scelto is fixed by the first row valid on the day. After that, the first row of another
    // number ends the walk, so older contracts are never reached, while invalid rows of the chosen
    // contract are only skipped.
    QString scelto;
    bool sceltoFatto = false;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const Field numero = rs->field(u"nrContratto"_s);
        if (sceltoFatto && (numero.isNull() || numero.toString() != scelto))
            break;
        if (!isContrattoValido(*rs, data))
            continue;
        // needed throws when that first valid row has a Null number.
        scelto = needed(numero);
        sceltoFatto = true;
        // In C1 mode each valid flagged row adds an element that carries only SezioneC1.
        if (modoC1) {
            if (!isFlagSet(rs->field(u"sezioneC1"_s)))
                continue;
            CDatiContratto c;
            c.setSezioneC1(-1);
            contratti.append(c);
        } else {
            const Field importo = rs->field(u"importoContratto"_s);
            const Field successivo = rs->field(u"ImportoPeriodoSuccessivo"_s);
            // A row is kept when either amount is positive; when both are Null or zero it is
            // skipped.
            if (!((!importo.isNull() && importo.toDouble() > 0) ||
                  (!successivo.isNull() && successivo.toDouble() > 0)))
                continue;
            CDatiContratto c;
            c.setNumero(scelto);
            fullRow(c);
            contratti.append(c);
        }
    }
    rs->close();
    return contratti;
}
