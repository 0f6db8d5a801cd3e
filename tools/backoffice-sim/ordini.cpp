// TRBPGM: the programming work orders. The orders received with "VAR" (or
// seeded) live in the state under "lumo03", keyed by their number without
// leading zeros:
//
//   "lumo03": { "10001": { "ditta": "012", "annullato": false,
//                          "campi": { "o-num": "10001", "o-des1": "...", ... } } }
//
// A seeded order may instead give its whole "KORVEN" record as "record" (25
// fields separated by "|"). The project totals of "FORF" go under
// "forfaitLumo03", hours worked are read from "oreLavorateOdl" (number ->
// hours text), else summed from the programmers' bookings under
// "mandatiLumo03" (records with "odl" and "ore"). The documentation files of
// /usr/doc/ need no program: the upload alone stores them.
#include "backoffice-sim/handlers.h"

#include <QRegularExpression>

namespace bosim {

namespace {

const QString kProgram = QStringLiteral("TRBPGM.int");

const QStringList kLabels = {
    "o-num",     "o-formal",   "o-prev-prog", "o-prev-fatt",      "o-imp-fatt",     "o-dest",
    "o-modulo",  "o-des1",     "o-des2",      "o-des3",           "o-des4",         "o-des5",
    "o-des6",    "o-ril",      "o-progr",     "o-causale",        "o-avanz",        "o-attenzione",
    "o-release", "o-progetto", "o-priorita",  "o-documentazione", "o-dataApertura", "o-dataChiusura"};

QString key(const QString& digits) {
    return QString::number(digits.toLongLong());
}

QJsonObject orders(RunContext& c) {
    return c.state().value(QStringLiteral("lumo03")).toObject();
}

void saveOrders(RunContext& c, const QJsonObject& o) {
    c.state().insert(QStringLiteral("lumo03"), o);
}

// The file name after "/usr/tmp/", when the argument names a file there
// matching the pattern.
std::optional<QRegularExpressionMatch> tmpFile(const QString& argument, const QString& pattern) {
    const QRegularExpression re(QStringLiteral("^/usr/tmp/") + pattern + QStringLiteral("$"));
    const QRegularExpressionMatch m = re.match(argument);
    if (!m.hasMatch())
        return std::nullopt;
    return m;
}

QStringList layoutError(const QString& path) {
    return {QStringLiteral("ERRORE TRACCIATO ") + path};
}

QStringList missingFile(const QString& path) {
    return {QStringLiteral("ERRORE FILE ") + path + QStringLiteral(" NON TROVATO")};
}

QStringList unknownOrder(const QString& number) {
    return {QStringLiteral("ERRODL ") + number + QStringLiteral(" NON PRESENTE")};
}

// dd/mm/yyyy as ddmmyy, the way the order panel's date boxes take it.
QString ddmmyy(const QString& date) {
    const QString d = date.trimmed();
    static const QRegularExpression re(QStringLiteral("^(\\d\\d)/(\\d\\d)/\\d\\d(\\d\\d)$"));
    const QRegularExpressionMatch m = re.match(d);
    return m.hasMatch() ? m.captured(1) + m.captured(2) + m.captured(3) : QString();
}

// The back office's record of an order: 25 fields, numbered from 0.
QString korvenRecord(const QJsonObject& order) {
    if (order.contains(QStringLiteral("record")))
        return order.value(QStringLiteral("record")).toString();
    const QJsonObject f = order.value(QStringLiteral("campi")).toObject();
    auto v = [&](const char* label) { return f.value(QLatin1String(label)).toString().trimmed(); };
    QStringList out{v("o-num"),       ddmmyy(v("o-dataApertura")),
                    QString(),        v("o-prev-prog"),
                    v("o-prev-fatt"), v("o-imp-fatt"),
                    v("o-dest"),      v("o-modulo")};
    for (int i = 1; i <= 6; ++i) {
        // Description parts keep their blanks: they are joined as received.
        const QString part = f.value(QStringLiteral("o-des%1").arg(i)).toString();
        out << (part == QLatin1String(" ") ? QString() : part);
    }
    out << v("o-ril") << v("o-progr") << v("o-causale") << v("o-avanz") << v("o-attenzione")
        << v("o-documentazione") << v("o-progetto") << QString() << QString()
        << order.value(QStringLiteral("ditta")).toString() << ddmmyy(v("o-dataChiusura"));
    return out.join(QLatin1Char('|'));
}

} // namespace

void registerOrdiniHandlers(Dispatcher& d) {
    // "VAR,<company>,/usr/tmp/lumo03_<project>_<order>.txt": the whole record.
    d.add(kProgram, QStringLiteral("VAR"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        if (a.size() != 2 || !isAlnumCode(a[0], 10))
            return parameterError(c.run());
        const auto m = tmpFile(a[1], QStringLiteral("lumo03_(\\d+)_(\\d+)\\.txt"));
        if (!m)
            return parameterError(c.run());
        const auto lines = c.fileLines(a[1]);
        if (!lines)
            return missingFile(a[1]);
        if (lines->size() != 2 || lines->at(1) != kLabels.join(QLatin1Char('|')) + QLatin1Char('|'))
            return layoutError(a[1]);
        QStringList fields = lines->at(0).split(QLatin1Char('|'));
        if (fields.size() != kLabels.size() + 1 || !fields.last().isEmpty() || fields[0] != m->captured(2) ||
            fields[19] != m->captured(1))
            return layoutError(a[1]);
        QJsonObject record;
        for (int i = 0; i < kLabels.size(); ++i)
            record.insert(kLabels[i], fields[i]);
        QJsonObject all = orders(c);
        QJsonObject order = all.value(key(fields[0])).toObject();
        order.insert(QStringLiteral("ditta"), a[0]);
        order.insert(QStringLiteral("campi"), record);
        order.remove(QStringLiteral("record"));
        all.insert(key(fields[0]), order);
        saveOrders(c, all);
        return {};
    });

    // "FORF,600,/usr/tmp/lumo03_forf_<project>.txt": the project's totals.
    d.add(kProgram, QStringLiteral("FORF"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        if (a.size() != 2 || a[0] != QLatin1String("600"))
            return parameterError(c.run());
        const auto m = tmpFile(a[1], QStringLiteral("lumo03_forf_(\\d+)\\.txt"));
        if (!m)
            return parameterError(c.run());
        const auto lines = c.fileLines(a[1]);
        if (!lines)
            return missingFile(a[1]);
        if (lines->size() != 2 || lines->at(1) != QLatin1String("progetto|oreprogr|orefatt|importo"))
            return layoutError(a[1]);
        const QStringList fields = lines->at(0).split(QLatin1Char('|'));
        if (fields.size() != 4 || fields[0] != m->captured(1))
            return layoutError(a[1]);
        QJsonObject totals = c.state().value(QStringLiteral("forfaitLumo03")).toObject();
        totals.insert(key(fields[0]), QJsonObject{{QStringLiteral("oreprogr"), fields[1]},
                                                  {QStringLiteral("orefatt"), fields[2]},
                                                  {QStringLiteral("importo"), fields[3]}});
        c.state().insert(QStringLiteral("forfaitLumo03"), totals);
        return {};
    });

    // "KORVEN,<order>": the order as the back office keeps it.
    d.add(kProgram, QStringLiteral("KORVEN"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        if (a.size() != 1 || !isDigits(a[0]))
            return parameterError(c.run());
        const QJsonObject all = orders(c);
        if (!all.contains(key(a[0])))
            return unknownOrder(a[0]);
        return {QStringLiteral("@OK"), korvenRecord(all.value(key(a[0])).toObject())};
    });

    // "DEL,<order>": annuls the order.
    d.add(kProgram, QStringLiteral("DEL"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        if (a.size() != 1 || !isDigits(a[0]))
            return parameterError(c.run());
        QJsonObject all = orders(c);
        if (!all.contains(key(a[0])))
            return unknownOrder(a[0]);
        QJsonObject order = all.value(key(a[0])).toObject();
        order.insert(QStringLiteral("annullato"), true);
        all.insert(key(a[0]), order);
        saveOrders(c, all);
        return {QStringLiteral("DEL OK")};
    });

    // "ORELAV,<order>": the hours seeded for the order, else the hours the
    // programmers booked on it with "ORE" (state "mandatiLumo03"); an order
    // nobody worked on has none.
    d.add(kProgram, QStringLiteral("ORELAV"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        if (a.size() != 1 || !isDigits(a[0]))
            return parameterError(c.run());
        const QJsonValue seeded =
            c.state().value(QStringLiteral("oreLavorateOdl")).toObject().value(key(a[0]));
        if (seeded.isString())
            return {QStringLiteral("@ORE LAV ") + seeded.toString()};
        double hours = seeded.isDouble() ? seeded.toDouble() : 0.0;
        if (!seeded.isDouble()) {
            const QJsonObject booked = c.state().value(QStringLiteral("mandatiLumo03")).toObject();
            for (const QJsonValue& entry : booked) {
                const QJsonObject r = entry.toObject();
                const QString odl = r.value(QStringLiteral("odl")).toString().trimmed();
                if (isDigits(odl) && key(odl) == key(a[0]))
                    hours += r.value(QStringLiteral("ore")).toString().trimmed().replace(',', '.').toDouble();
            }
        }
        return {QStringLiteral("@ORE LAV ") + QString::number(hours, 'f', 2)};
    });

    // "VARAV,<company>,/usr/tmp/lumo03_<workstation>_VARAV.txt": the order's
    // progress state; the record has no name line.
    d.add(kProgram, QStringLiteral("VARAV"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        if (a.size() != 2 || !isAlnumCode(a[0], 10))
            return parameterError(c.run());
        if (!tmpFile(a[1], QStringLiteral("lumo03_[A-Za-z0-9_-]+_VARAV\\.txt")))
            return parameterError(c.run());
        const auto lines = c.fileLines(a[1]);
        if (!lines)
            return missingFile(a[1]);
        if (lines->size() != 1)
            return layoutError(a[1]);
        const QStringList fields = lines->at(0).split(QLatin1Char('|'));
        if (fields.size() != 3 || !fields[2].isEmpty() || !isDigits(fields[0]))
            return layoutError(a[1]);
        QJsonObject all = orders(c);
        QJsonObject order = all.value(key(fields[0])).toObject();
        QJsonObject record = order.value(QStringLiteral("campi")).toObject();
        if (!order.contains(QStringLiteral("ditta")))
            order.insert(QStringLiteral("ditta"), a[0]);
        if (!record.contains(QStringLiteral("o-num")))
            record.insert(QStringLiteral("o-num"), fields[0]);
        record.insert(QStringLiteral("o-avanz"), fields[1]);
        order.insert(QStringLiteral("campi"), record);
        all.insert(key(fields[0]), order);
        saveOrders(c, all);
        return {};
    });
}

} // namespace bosim
