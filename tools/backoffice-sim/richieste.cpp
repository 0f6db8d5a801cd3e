// TRB301.int: the technical-assistance requests. "VAR" records a request from
// its file, "STP" records and prints it, "FAT" tells whether a request may
// still be changed and its prices, "COF" the work-order billing destinations
// of a customer, "DEL" deletes a request.
//
// State: "lumoxl" maps a request number to its fields (named by the labels
// of the file's name line, "i-ditta" from the command line). Seeds:
// "fatturazioneLumoXL" maps a request number to {"modificabile", "prezzoS",
// "prezzoX", "prezzoCNF"}; "prezziLumoXL" holds the standard prices
// {"S", "X"}; "destinazioniDitte" maps a company code to its destinations
// ("F C"); "stampanteFerma" true makes every print fail.
#include "backoffice-sim/handlers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace bosim {

namespace {

// The labels of the 30 fields of line 1, in order.
const QStringList kRequestFields = {QStringLiteral("i-num"),
                                    QStringLiteral("i-stato"),
                                    QStringLiteral("i-dataDataApertura"),
                                    QStringLiteral("i-data-chiusura"),
                                    QStringLiteral("i-richiedente"),
                                    QStringLiteral("i-id-chiamata"),
                                    QStringLiteral("i-causale"),
                                    QStringLiteral("i-caus-chiusura"),
                                    QStringLiteral("i-descrizione"),
                                    QStringLiteral("i-conf-s"),
                                    QStringLiteral("i-conf-a"),
                                    QStringLiteral("i-conf-n"),
                                    QStringLiteral("i-conf-d"),
                                    QStringLiteral("i-conf-r"),
                                    QStringLiteral("i-prezzo"),
                                    QStringLiteral("i-preventivo"),
                                    QStringLiteral("i-prezzo-sub"),
                                    QStringLiteral("i-ril-int"),
                                    QStringLiteral("i-oper"),
                                    QStringLiteral("i-progetto"),
                                    QStringLiteral("i-tecnico-ass"),
                                    QStringLiteral("i-prodotto"),
                                    QStringLiteral("i-dt-int"),
                                    QStringLiteral("i-mat-pom"),
                                    QStringLiteral("i-tariffa"),
                                    QStringLiteral("i-contrattoA1"),
                                    QStringLiteral("i-contrattoA2"),
                                    QStringLiteral("i-contrattoB1"),
                                    QStringLiteral("i-contrattoB2"),
                                    QStringLiteral("i-codicecontrattoac")};

// The name line as the program has always read it ("i-prezzo-sub" runs into
// the next label).
const QString kRequestNames = QStringLiteral(
    "i-num|i-stato|i-dataDataApertura|i-data-chiusura|i-ditta|i-richiedente|i-id-chiamata|i-causale|"
    "i-caus-chiusura|i-descrizione|i-conf-s|i-conf-a|i-conf-n|i-conf-d|i-conf-r|i-prezzo|i-preventivo|"
    "i-prezzo-subi-ril-int|i-oper|i-progetto|i-tecnico-ass|i-prodotto|i-dt-int|i-mat-pom|i-tariffa|"
    "i-contrattoA1|i-contrattoA2|i-contrattoB1|i-contrattoB2|i-codicecontrattoac|");

// Turns a digit string into the key used in the state maps; toLongLong drops leading zeros, so
// "0001234" and "1234" both give "1234". Callers check the digits first.
QString number(const QString& digits) {
    return QString::number(digits.toLongLong());
}

// Built from the normalized key, so a request typed as "00042" is reported as "LUMOXL 42
// INESISTENTE".
QString missing(const QString& n) {
    return QStringLiteral("LUMOXL ") + n + QStringLiteral(" INESISTENTE");
}

// "VAR,<company>,/usr/tmp/lumoxl_<project>_<request>.txt" and "STP,...".
QStringList storeRequest(RunContext& c) {
    const QStringList& a = c.arguments();
    static const QRegularExpression name(QStringLiteral("^/usr/tmp/lumoxl_([0-9]*)_([0-9]*)\\.txt$"));
    if (a.size() != 2 || !isAlnumCode(a[0], 10) || !name.match(a[1]).hasMatch())
        return parameterError(c.run());
    // A missing file and an empty file get the same answer.
    const auto lines = c.fileLines(a[1]);
    if (!lines || lines->isEmpty())
        return {QStringLiteral("ERRORE APERTURA FILE ") + a[1]};
    QStringList fields = lines->first().split(QLatin1Char('|'));
    if (fields.size() != kRequestFields.size() + 1 || !fields.last().isEmpty() || lines->size() < 2 ||
        lines->at(1) != kRequestNames)
        return {QStringLiteral("ERRORE TRACCIATO ") + a[1]};
    // Dropping the empty trailing piece lines the fields up one-to-one with kRequestFields.
    fields.removeLast();
    // Only the request number is checked. The other fields are stored as the text received.
    if (!isDigits(fields.first()))
        return {QStringLiteral("ERRORE NUMERO LUMOXL ") + fields.first()};

    // The company comes from the command line, not the file. kRequestFields has no "i-ditta", so
    // the loop below never overwrites it.
    QJsonObject record{{QStringLiteral("i-ditta"), a[0]}};
    for (int i = 0; i < kRequestFields.size(); ++i)
        record.insert(kRequestFields[i], fields[i]);
    // A later VAR or STP for the same number replaces the whole record. The map is copied, changed
    // and written back into the state.
    const QString key = number(fields.first());
    QJsonObject requests = c.state().value(QStringLiteral("lumoxl")).toObject();
    requests.insert(key, record);
    c.state().insert(QStringLiteral("lumoxl"), requests);

    // STP stores the request before printing, so a stopped printer still leaves it recorded. Only
    // a successful print appends the key to "stampeLumoXL", once per print, repeats included.
    if (c.function() == QLatin1String("STP")) {
        if (c.state().value(QStringLiteral("stampanteFerma")).toBool())
            return {QStringLiteral("LUMOXL ") + key + QStringLiteral(" REGISTRATO"),
                    QStringLiteral("STAMPA NON ESEGUITA")};
        QJsonArray prints = c.state().value(QStringLiteral("stampeLumoXL")).toArray();
        prints.append(key);
        c.state().insert(QStringLiteral("stampeLumoXL"), prints);
    }
    // An empty answer is the success reply of both VAR and STP.
    return {};
}

// A JSON number gets two decimals, e.g. 12.5 gives "12.50". A string is passed on as it is. A
// missing value, a null and an empty string all become "0.00".
QString price(const QJsonValue& value) {
    const QString text = value.isDouble() ? QString::number(value.toDouble(), 'f', 2) : value.toString();
    return text.isEmpty() ? QStringLiteral("0.00") : text;
}

} // namespace

void registerRichiesteHandlers(Dispatcher& d) {
    const QString program = QStringLiteral("TRB301.int");
    // One handler serves both functions; storeRequest tells them apart through c.function().
    d.add(program, QStringLiteral("VAR"), storeRequest);
    d.add(program, QStringLiteral("STP"), storeRequest);

    // "FAT,<request, five digits at least>".
    d.add(program, QStringLiteral("FAT"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        // The request number needs five to nine digits, so "1234" is a parameter error here,
        // though DEL accepts it.
        if (a.size() != 1 || !isDigits(a[0]) || a[0].size() < 5 || a[0].size() > 9)
            return parameterError(c.run());
        const QString key = number(a[0]);
        // A number without a seed entry yields an empty object. The request counts as known if VAR
        // or STP stored it or if its seed entry has at least one key.
        const QJsonObject seed =
            c.state().value(QStringLiteral("fatturazioneLumoXL")).toObject().value(key).toObject();
        const bool known = c.state().value(QStringLiteral("lumoxl")).toObject().contains(key);
        if (!known && seed.isEmpty())
            return {missing(key)};
        const QJsonObject prices = c.state().value(QStringLiteral("prezziLumoXL")).toObject();
        // "S" unless the seed holds "modificabile" as a string.
        const QString modificabile = seed.value(QStringLiteral("modificabile")).toString(QStringLiteral("S"));
        // A seed key overrides the standard price whenever it is present, even as null, which
        // prints "0.00". CNF has no standard fallback. Example: seed {"prezzoS": 40} with standard
        // prices {"S": "35.00", "X": "50"} gives "PREZZO S 40.00", "PREZZO X 50" and "PREZZO CNF
        // 0.00".
        return {QStringLiteral("MODIFICABILE ") + modificabile,
                QStringLiteral("PREZZO S ") + price(seed.contains(QStringLiteral("prezzoS"))
                                                        ? seed.value(QStringLiteral("prezzoS"))
                                                        : prices.value(QStringLiteral("S"))),
                QStringLiteral("PREZZO X ") + price(seed.contains(QStringLiteral("prezzoX"))
                                                        ? seed.value(QStringLiteral("prezzoX"))
                                                        : prices.value(QStringLiteral("X"))),
                QStringLiteral("PREZZO CNF ") + price(seed.value(QStringLiteral("prezzoCNF")))};
    });

    // "COF,<company of three characters>,".
    d.add(program, QStringLiteral("COF"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        // The command ends with a comma, so the second argument must be present and empty.
        if (a.size() != 2 || a[0].size() != 3 || !isAlnumCode(a[0], 3) || !a[1].isEmpty())
            return parameterError(c.run());
        const QJsonObject companies = c.state().value(QStringLiteral("destinazioniDitte")).toObject();
        // The company code is looked up exactly as typed, not normalized like request numbers. A
        // destination that is not a string prints as an empty text after "@COF ".
        if (!companies.contains(a[0]))
            return {QStringLiteral("DITTA ") + a[0] + QStringLiteral(" INESISTENTE")};
        return {QStringLiteral("@COF ") + companies.value(a[0]).toString()};
    });

    // "DEL,<request>": "DEL OK" once the request is gone.
    d.add(program, QStringLiteral("DEL"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        if (a.size() != 1 || !isDigits(a[0]) || a[0].size() > 9)
            return parameterError(c.run());
        // Only the "lumoxl" entry is removed. A seed in "fatturazioneLumoXL" still lets FAT answer
        // for the number, and "stampeLumoXL" keeps its entries.
        const QString key = number(a[0]);
        QJsonObject requests = c.state().value(QStringLiteral("lumoxl")).toObject();
        if (!requests.contains(key))
            return {missing(key)};
        requests.remove(key);
        c.state().insert(QStringLiteral("lumoxl"), requests);
        return {QStringLiteral("DEL OK")};
    });
}

} // namespace bosim
