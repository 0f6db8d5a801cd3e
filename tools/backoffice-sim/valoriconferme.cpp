// "VALCONF" of TRB301 and TRB371: the confirmation values of requests and the
// invoiced values of projects, read from the state (or its seed file):
//
//   "valoriConferma": {
//     "lumoxl":   [ { "idLumoXL": "20001", "valore": "001500", "data": "15/03/2004" } ],
//     "progetti": [ { "idProgetto": "2001", "valori": [ twelve texts: six pairs ] } ]
//   }
//
// A request without "data" is reported whatever the start date.
#include "backoffice-sim/handlers.h"

#include <QDate>
#include <QJsonArray>

namespace bosim {

namespace {

const QString kLabel = QStringLiteral("PREZZO CNF");

QJsonObject seed(RunContext& c) {
    return c.state().value(QStringLiteral("valoriConferma")).toObject();
}

QDate date(const QString& text) {
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

void registerValoriConfermeHandlers(Dispatcher& d) {
    // "VALCONF,dd/mm/yyyy": the requests confirmed from that date on.
    d.add(QStringLiteral("TRB301.int"), QStringLiteral("VALCONF"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        if (a.size() != 1 || a[0].size() != 10 || !date(a[0]).isValid())
            return parameterError(c.run());
        const QDate from = date(a[0]);
        QStringList out;
        for (const QJsonValue& v : seed(c).value(QStringLiteral("lumoxl")).toArray()) {
            const QJsonObject r = v.toObject();
            const QString when = r.value(QStringLiteral("data")).toString();
            if (!when.isEmpty() && date(when) < from)
                continue;
            out << kLabel + QLatin1Char('|') + r.value(QStringLiteral("idLumoXL")).toString() +
                       QLatin1Char('|') + r.value(QStringLiteral("valore")).toString();
        }
        return out;
    });

    // "VALCONF" alone: every project with its six pairs of values.
    d.add(QStringLiteral("TRB371.int"), QStringLiteral("VALCONF"), [](RunContext& c) -> QStringList {
        if (!c.arguments().isEmpty())
            return parameterError(c.run());
        QStringList out;
        for (const QJsonValue& v : seed(c).value(QStringLiteral("progetti")).toArray()) {
            const QJsonObject r = v.toObject();
            QStringList fields{kLabel, r.value(QStringLiteral("idProgetto")).toString()};
            for (const QJsonValue& value : r.value(QStringLiteral("valori")).toArray())
                fields << value.toString();
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    });
}

} // namespace bosim
