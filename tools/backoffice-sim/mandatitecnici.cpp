// TRB301 keeps the technicians' interventions on a request; TRBPGM keeps
// the programmers' hours on a work order and numbers each new entry.
//
// State:
//   "mandatiLumoXL": {"<request>/<intervention>": {record, "funzione": "MANDATO"|"MANDATOS"}}
//   "mandatiLumo03": {"<entry>": {record}}
//   counter "mandatiLumo03" in "contatori"
#include "backoffice-sim/handlers.h"

namespace bosim {

namespace {

// A new TRBPGM hour entry is numbered 1 when the counter has no value yet.
constexpr qint64 kFirstMandatoLumo03 = 1;

// Order of the 15 fields in an uploaded intervention line; readUploadedRecord needs exactly these,
// each followed by "|".
const QStringList kLumoXLFields = {
    QStringLiteral("richiesta"), QStringLiteral("data"),           QStringLiteral("operatore"),
    QStringLiteral("stato"),     QStringLiteral("tipoTariffa"),    QStringLiteral("progressivo"),
    QStringLiteral("ore"),       QStringLiteral("descrizione"),    QStringLiteral("dirittoChiamata"),
    QStringLiteral("reparto"),   QStringLiteral("importoFattura"), QStringLiteral("costoEsterno"),
    QStringLiteral("materiale"), QStringLiteral("sostituzioni"),   QStringLiteral("oreTotali")};

// Five fields for one programmer booking; TRBPGM ORELAV later reads "odl" and "ore" back to sum an
// order's hours.
const QStringList kLumo03Fields = {QStringLiteral("odl"), QStringLiteral("programmatore"),
                                   QStringLiteral("ore"), QStringLiteral("descrizione"),
                                   QStringLiteral("data")};

// Drops leading zeros so that keys match whatever padding was sent: "000123" gives "123".
QString plainNumber(const QString& digits) {
    return QString::number(digits.toLongLong());
}

} // namespace

void registerMandatiTecniciHandlers(Dispatcher& d) {
    // "MANDATO|MANDATOS,,/usr/tmp/<file>": books the intervention under its
    // request and number (both from the record).
    for (const QString& function : {QStringLiteral("MANDATO"), QStringLiteral("MANDATOS")}) {
        // function is captured by copy because the loop variable no longer exists when the handler
        // runs.
        d.add(QStringLiteral("TRB301.int"), function, [function](RunContext& c) -> QStringList {
            const QStringList& a = c.arguments();
            // The first argument must be sent empty ("MANDATO,,<path>") because the key comes from
            // the record, not from the command.
            if (a.size() != 2 || !a[0].isEmpty())
                return parameterError(c.run());
            QString why;
            std::optional<QJsonObject> record = readUploadedRecord(c, a[1], kLumoXLFields, &why);
            if (!record)
                return {why};
            const QString richiesta = record->value(QStringLiteral("richiesta")).toString();
            const QString progressivo = record->value(QStringLiteral("progressivo")).toString();
            // This is checked before storing because the key is built from these two values; an
            // empty or non-numeric value answers "ERRORE CHIAVE MANDATO" and stores nothing.
            if (!isDigits(richiesta) || !isDigits(progressivo) || richiesta.size() > 9 ||
                progressivo.size() > 9)
                return {QStringLiteral("ERRORE CHIAVE MANDATO")};
            // Records which function booked the intervention; a later booking under the same key
            // replaces the earlier one, whichever function sent it.
            record->insert(QStringLiteral("funzione"), function);
            QJsonObject records = c.state().value(QStringLiteral("mandatiLumoXL")).toObject();
            // Example: richiesta "000020001" and progressivo "00003" give the key "20001/3".
            records.insert(plainNumber(richiesta) + QLatin1Char('/') + plainNumber(progressivo), *record);
            c.state().insert(QStringLiteral("mandatiLumoXL"), records);
            return {};
        });
    }

    // "DELMAN,<request><intervention>": the intervention is the last five digits.
    d.add(QStringLiteral("TRB301.int"), QStringLiteral("DELMAN"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        // The argument takes 10 to 14 digits: at least five request digits followed by the
        // five-digit intervention.
        if (a.size() != 1 || !isDigits(a[0]) || a[0].size() < 10 || a[0].size() > 14)
            return parameterError(c.run());
        // Example: "2000100003" splits into "20001" and "00003", giving the key "20001/3", the
        // same key that MANDATO stores.
        const QString key =
            plainNumber(a[0].left(a[0].size() - 5)) + QLatin1Char('/') + plainNumber(a[0].right(5));
        QJsonObject records = c.state().value(QStringLiteral("mandatiLumoXL")).toObject();
        // An unknown key answers an error line and leaves the state untouched.
        if (!records.contains(key))
            return {QStringLiteral("MANDATO INESISTENTE ") + a[0]};
        records.remove(key);
        c.state().insert(QStringLiteral("mandatiLumoXL"), records);
        return {QStringLiteral("DELMAN OK")};
    });

    // "ORE,<entry>,/usr/tmp/<file>": books the hours; a blank entry is a new
    // one and gets the next number. The answer names the entry either way.
    d.add(QStringLiteral("TRBPGM.int"), QStringLiteral("ORE"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        // An empty or blank first argument, as in "ORE, ,path", asks for a new number.
        const bool nuovo = a.size() == 2 && a[0].trimmed().isEmpty();
        // An explicit entry number must have 6 to 9 digits.
        if (a.size() != 2 || (!nuovo && (!isDigits(a[0]) || a[0].size() < 6 || a[0].size() > 9)))
            return parameterError(c.run());
        QString why;
        const std::optional<QJsonObject> record = readUploadedRecord(c, a[1], kLumo03Fields, &why);
        if (!record)
            return {why};
        // The counter moves only after the record has been read, so a bad upload uses up no
        // number. An explicit "000042" is stored as 42 and answered as "Numero Mandato 42".
        const qint64 n =
            nuovo ? c.nextNumber(QStringLiteral("mandatiLumo03"), kFirstMandatoLumo03) : a[0].toLongLong();
        QJsonObject records = c.state().value(QStringLiteral("mandatiLumo03")).toObject();
        // An entry already stored under the same number is replaced.
        records.insert(QString::number(n), *record);
        c.state().insert(QStringLiteral("mandatiLumo03"), records);
        return {QStringLiteral("Numero Mandato ") + QString::number(n)};
    });

    // "ORED,<entry>".
    d.add(QStringLiteral("TRBPGM.int"), QStringLiteral("ORED"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        if (a.size() != 1 || !isDigits(a[0]) || a[0].size() < 6 || a[0].size() > 9)
            return parameterError(c.run());
        // This uses the same zero-stripping as ORE, so "000042" deletes the entry booked as 42.
        const QString key = plainNumber(a[0]);
        QJsonObject records = c.state().value(QStringLiteral("mandatiLumo03")).toObject();
        if (!records.contains(key))
            return {QStringLiteral("MANDATO INESISTENTE ") + a[0]};
        records.remove(key);
        c.state().insert(QStringLiteral("mandatiLumo03"), records);
        return {QStringLiteral("DEL OK")};
    });
}

} // namespace bosim
