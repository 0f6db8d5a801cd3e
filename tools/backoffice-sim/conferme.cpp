// The order-confirmation lines of a customer company: TRB301.int "CNF" and
// TRB371.int "CONF" (which adds the kind of line and the balance flag).
//
// State (seed):
//   "conferme": { "<company>": [ { "serie", "anno", "numero", "dettaglio",
//                 "riga", "data", "articolo", "descrizione", "quantita",
//                 "prezzo", "tipologia", "saldo" } ] }
// Each line is answered as "@CNF " and its fields joined by "|", the list
// ending with "@CNF FINE CONFERME".
//
// TRB371.int "VALR210,<serie>:<anno>:<numero>:<dettaglio>" states the value of
// one confirmation header as "@VALORE CONFERMA <value>", decimal comma: the
// value seeded for the header, else quantity times price summed over the
// header's lines above; 0 for an empty header (":::").
//   "valoriR210": { "<serie>-<anno>-<numero>-<dettaglio>": "15000,00" or 15000 }  (seed)
#include "backoffice-sim/handlers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace bosim {

namespace {

QStringList righeConferme(RunContext& c, bool conSaldo) {
    // "<function>,<company>,"
    const QStringList& a = c.arguments();
    if (a.size() != 2 || !isAlnumCode(a[0], 10) || a[0].isEmpty() || !a[1].isEmpty())
        return parameterError(c.run());
    QStringList nomi{QStringLiteral("serie"),     QStringLiteral("anno"),        QStringLiteral("numero"),
                     QStringLiteral("dettaglio"), QStringLiteral("riga"),        QStringLiteral("data"),
                     QStringLiteral("articolo"),  QStringLiteral("descrizione"), QStringLiteral("quantita"),
                     QStringLiteral("prezzo")};
    if (conSaldo)
        nomi << QStringLiteral("tipologia") << QStringLiteral("saldo");

    const QJsonArray righe = c.state().value(QStringLiteral("conferme")).toObject().value(a[0]).toArray();
    QStringList out;
    for (const QJsonValue& v : righe) {
        const QJsonObject r = v.toObject();
        QStringList campi;
        for (const QString& nome : nomi)
            campi << r.value(nome).toString();
        out << QStringLiteral("@CNF ") + campi.join(QLatin1Char('|'));
    }
    out << QStringLiteral("@CNF FINE CONFERME");
    return out;
}

// A number of the back office: "." groups thousands, "," marks the decimals.
double numeroGestionale(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

QString conVirgola(double value) {
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Header parts compare as numbers where both are numbers.
bool stessaParte(const QString& a, const QString& b) {
    if (isDigits(a) && isDigits(b))
        return a.toLongLong() == b.toLongLong();
    return a == b;
}

QString chiaveTestata(const QStringList& parti) {
    QStringList k;
    for (int i = 0; i < 4; ++i)
        k << (i > 0 && isDigits(parti[i]) ? QString::number(parti[i].toLongLong()) : parti[i]);
    return k.join(QLatin1Char('-'));
}

QStringList valoreConferma(RunContext& c) {
    const QStringList& a = c.arguments();
    const QStringList parti = a.size() == 1 ? a[0].split(QLatin1Char(':')) : QStringList();
    if (parti.size() != 4)
        return parameterError(c.run());
    for (const QString& p : parti) {
        if (!p.isEmpty() && !isAlnumCode(p, 10))
            return parameterError(c.run());
    }
    const QString prefisso = QStringLiteral("@VALORE CONFERMA ");
    if (parti.join(QString()).isEmpty())
        return {prefisso + conVirgola(0)};

    // A seeded value, found with the year, number and detail as numbers.
    const QJsonObject seme = c.state().value(QStringLiteral("valoriR210")).toObject();
    for (auto it = seme.begin(); it != seme.end(); ++it) {
        const QStringList k = it.key().split(QLatin1Char('-'));
        if (k.size() == 4 && chiaveTestata(k) == chiaveTestata(parti)) {
            const QJsonValue v = it.value();
            return {prefisso + (v.isDouble() ? conVirgola(v.toDouble()) : v.toString())};
        }
    }
    double totale = 0;
    const QJsonObject ditte = c.state().value(QStringLiteral("conferme")).toObject();
    for (auto it = ditte.begin(); it != ditte.end(); ++it) {
        for (const QJsonValue& v : it.value().toArray()) {
            const QJsonObject r = v.toObject();
            if (r.value(QStringLiteral("serie")).toString() == parti[0] &&
                stessaParte(r.value(QStringLiteral("anno")).toString(), parti[1]) &&
                stessaParte(r.value(QStringLiteral("numero")).toString(), parti[2]) &&
                stessaParte(r.value(QStringLiteral("dettaglio")).toString(), parti[3]))
                totale += numeroGestionale(r.value(QStringLiteral("quantita")).toString()) *
                          numeroGestionale(r.value(QStringLiteral("prezzo")).toString());
        }
    }
    return {prefisso + conVirgola(totale)};
}

} // namespace

void registerConfermeHandlers(Dispatcher& d) {
    d.add(QStringLiteral("TRB301.int"), QStringLiteral("CNF"),
          [](RunContext& c) { return righeConferme(c, false); });
    d.add(QStringLiteral("TRB371.int"), QStringLiteral("CONF"),
          [](RunContext& c) { return righeConferme(c, true); });
    d.add(QStringLiteral("TRB371.int"), QStringLiteral("VALR210"), valoreConferma);
}

} // namespace bosim
