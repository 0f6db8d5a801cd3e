// TRBKNS: consultant and hot-line time sheets. The back office keeps three
// archives, each keyed by the six-digit number the functions send: ordinary
// entries (GES/DEL), hot-line entries (GESHL/DELHL, numbers 1000001 and up
// with the leading 1 dropped) and the NA entries (GESNA/DELNA, numbers
// 5000001 and up with the leading 5 dropped).
//
// State:
//   "mandatiAttivita": {"GES"|"HL"|"NA": {"<6 digits>": {record}}}
//   "infoTipiOre": {"<project>/<activity>": {"trasferta": bool, "oreContratto": bool,
//                   "oreExtraContratto": bool, "orePerse": bool}}   (absent: all allowed)
//   "dataFatturazione": "dd/mm/yyyy"
#include "backoffice-sim/handlers.h"

namespace bosim {

namespace {

const QString kProgram = QStringLiteral("TRBKNS.int");
constexpr qint64 kFirstMandatoHL = 1000001;
const QString kDefaultDataFatturazione = QStringLiteral("30/11/2004");

const QStringList kFieldNames = {
    QStringLiteral("operatore"),         QStringLiteral("data"),      QStringLiteral("progetto"),
    QStringLiteral("attivita"),          QStringLiteral("causale"),   QStringLiteral("oreContratto"),
    QStringLiteral("oreExtraContratto"), QStringLiteral("orePerse"),  QStringLiteral("descrizione"),
    QStringLiteral("dirittoChiamata"),   QStringLiteral("trasferta"), QStringLiteral("odl")};

QString archiveOf(const QString& function, const QString& base) {
    const QString suffix = function.mid(base.size());
    return suffix.isEmpty() ? QStringLiteral("GES") : suffix;
}

QJsonObject archive(RunContext& c, const QString& name) {
    return c.state().value(QStringLiteral("mandatiAttivita")).toObject().value(name).toObject();
}

void putArchive(RunContext& c, const QString& name, const QJsonObject& records) {
    QJsonObject all = c.state().value(QStringLiteral("mandatiAttivita")).toObject();
    all.insert(name, records);
    c.state().insert(QStringLiteral("mandatiAttivita"), all);
}

bool isEntryNumber(const QString& text) {
    return isDigits(text) && text.size() >= 6 && text.size() <= 9;
}

} // namespace

void registerMandatiConsulentiHandlers(Dispatcher& d) {
    // "CNT,<6 digits>": a typed ordinary number is free when nothing holds it.
    d.add(kProgram, QStringLiteral("CNT"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        if (a.size() != 1 || !isEntryNumber(a[0]))
            return parameterError(c.run());
        if (archive(c, QStringLiteral("GES")).contains(a[0]))
            return {QStringLiteral("CNT NUMERO GIA' UTILIZZATO ") + a[0]};
        return {QStringLiteral("CNT NUMERO OK ") + a[0]};
    });

    // "INFO,<9-digit project><4-digit activity>": one line per kind of time.
    d.add(kProgram, QStringLiteral("INFO"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        if (a.size() != 1 || !isDigits(a[0]) || a[0].size() != 13)
            return parameterError(c.run());
        const QString key = QString::number(a[0].left(9).toLongLong()) + QLatin1Char('/') +
                            QString::number(a[0].mid(9).toLongLong());
        const QJsonObject info =
            c.state().value(QStringLiteral("infoTipiOre")).toObject().value(key).toObject();
        auto line = [&](const char* name, const char* text) {
            const bool yes = info.value(QLatin1String(name)).toBool(true);
            return QLatin1String(text) + (yes ? QStringLiteral(" SI") : QStringLiteral(" NO"));
        };
        return {line("trasferta", "TRASFERTA"), line("oreContratto", "ORE CONTRATTO"),
                line("oreExtraContratto", "ORE EXTRA CONTRATTO"), line("orePerse", "ORE PERSE")};
    });

    // "DTFT,,": the date of the last invoicing run.
    d.add(kProgram, QStringLiteral("DTFT"), [](RunContext& c) -> QStringList {
        if (c.arguments() != QStringList{QString(), QString()})
            return parameterError(c.run());
        return {QStringLiteral("@DATA FATTURA ") +
                c.state().value(QStringLiteral("dataFatturazione")).toString(kDefaultDataFatturazione)};
    });

    // "GES|GESHL|GESNA,<number>,/usr/tmp/<file>": books the record under the
    // number; "GESHL,,/usr/tmp/<file>" books a new hot-line entry and answers
    // its number.
    for (const QString& function :
         {QStringLiteral("GES"), QStringLiteral("GESHL"), QStringLiteral("GESNA")}) {
        d.add(kProgram, function, [function](RunContext& c) -> QStringList {
            const QStringList& a = c.arguments();
            const bool nuovoHL = function == QLatin1String("GESHL") && a.size() == 2 && a[0].isEmpty();
            if (a.size() != 2 || (!nuovoHL && !isEntryNumber(a[0])))
                return parameterError(c.run());
            QString why;
            const std::optional<QJsonObject> record = readUploadedRecord(c, a[1], kFieldNames, &why);
            if (!record)
                return {why};
            const QString name = archiveOf(function, QStringLiteral("GES"));
            QJsonObject records = archive(c, name);
            if (nuovoHL) {
                const qint64 n = c.nextNumber(QStringLiteral("mandatiHL"), kFirstMandatoHL);
                records.insert(QString::number(n).mid(1), *record);
                putArchive(c, name, records);
                return {QStringLiteral("@MANDATO HL ") + QString::number(n)};
            }
            records.insert(a[0], *record);
            putArchive(c, name, records);
            return {};
        });
    }

    // "DEL|DELHL|DELNA,<number>".
    for (const QString& function :
         {QStringLiteral("DEL"), QStringLiteral("DELHL"), QStringLiteral("DELNA")}) {
        d.add(kProgram, function, [function](RunContext& c) -> QStringList {
            const QStringList& a = c.arguments();
            if (a.size() != 1 || !isEntryNumber(a[0]))
                return parameterError(c.run());
            const QString name = archiveOf(function, QStringLiteral("DEL"));
            QJsonObject records = archive(c, name);
            if (!records.contains(a[0]))
                return {QStringLiteral("MANDATO INESISTENTE ") + a[0]};
            records.remove(a[0]);
            putArchive(c, name, records);
            return {QStringLiteral("DEL OK")};
        });
    }
}

} // namespace bosim
