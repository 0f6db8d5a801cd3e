// The order-confirmation lines of a customer company: TRB301.int "CNF" and
// TRB371.int "CONF" (which adds the kind of line and the balance flag).
//
// State (seed):
//   "conferme": { "<company>": [ { "serie", "anno", "numero", "dettaglio",
//                 "riga", "data", "articolo", "descrizione", "quantita",
//                 "prezzo", "tipologia", "saldo" } ] }
// Each line is answered as "@CNF " and its fields joined by "|", the list
// ending with "@CNF FINE CONFERME".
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

} // namespace

void registerConfermeHandlers(Dispatcher& d) {
    d.add(QStringLiteral("TRB301.int"), QStringLiteral("CNF"),
          [](RunContext& c) { return righeConferme(c, false); });
    d.add(QStringLiteral("TRB371.int"), QStringLiteral("CONF"),
          [](RunContext& c) { return righeConferme(c, true); });
}

} // namespace bosim
