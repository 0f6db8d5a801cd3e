// TRB372.int: the activities of the projects. "VAR" and "DEL" take one
// activity's file, "FORF" a project's forfait totals, "VARS" an activity's new
// state; "KORVEN" lists the activities the back office holds for a project.
//
// State: "attivita" maps "<project>/<activity>" to the activity's fields (named
// as in the file's name line, plus "genere" for the consulting/hot-line mark);
// a seed may place records there. "forfaitAttivita" maps a project to its totals.
#include "backoffice-sim/handlers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

namespace bosim {

namespace {

const QStringList kActivityFields = {
    QStringLiteral("progetto"),          QStringLiteral("attivita"),     QStringLiteral("operatore"),
    QStringLiteral("responsabile"),      QStringLiteral("tipoattivita"), QStringLiteral("dataconsegna"),
    QStringLiteral("descrizione"),       QStringLiteral("stato"),        QStringLiteral("datastato"),
    QStringLiteral("extraFatturazione"), QStringLiteral("genere")};

const QString kActivityNames = QStringLiteral("progetto|attivita|operatore|responsabile|tipoattivita|"
                                              "dataconsegna|descrizione|stato|datastato|extraFatturazione|");

QString number(const QString& digits) {
    return QString::number(digits.toLongLong());
}

QString activityKey(const QString& progetto, const QString& attivita) {
    return number(progetto) + QLatin1Char('/') + number(attivita);
}

// The one argument "/usr/tmp/<prefix><...>.txt" of a file function, with the
// numbers of its name; none when it has another shape.
std::optional<QStringList> fileArgument(const RunContext& c, const QString& pattern) {
    if (c.arguments().size() != 1)
        return std::nullopt;
    const QRegularExpression re(QStringLiteral("^/usr/tmp/") + pattern + QStringLiteral("\\.txt$"));
    const QRegularExpressionMatch m = re.match(c.arguments().first());
    if (!m.hasMatch())
        return std::nullopt;
    return m.capturedTexts().mid(1);
}

// Line 1 of the file split into its fields: `count` fields, each followed by
// "|" unless lastBar is false; none for another shape or a wrong name line.
std::optional<QStringList> readRecord(const RunContext& c, int count, bool lastBar, const QString& names,
                                      QStringList* error) {
    const QString path = c.arguments().first();
    const auto lines = c.fileLines(path);
    if (!lines || lines->isEmpty()) {
        *error = {QStringLiteral("ERRORE APERTURA FILE ") + path};
        return std::nullopt;
    }
    QStringList fields = lines->first().split(QLatin1Char('|'));
    if (lastBar) {
        if (fields.size() != count + 1 || !fields.last().isEmpty()) {
            *error = {QStringLiteral("ERRORE TRACCIATO ") + path};
            return std::nullopt;
        }
        fields.removeLast();
    } else if (fields.size() != count) {
        *error = {QStringLiteral("ERRORE TRACCIATO ") + path};
        return std::nullopt;
    }
    if (lines->size() < 2 || lines->at(1) != names) {
        *error = {QStringLiteral("ERRORE TRACCIATO ") + path};
        return std::nullopt;
    }
    return fields;
}

// One activity's file of a function: its fields and the activity's key, whose
// project and activity numbers (fields 0 and 1) must be those of the file
// name "<prefix><project>_<activity>.txt"; none after an error, *reply then
// holding the answer.
struct ActivityFile {
    QStringList fields;
    QString key;
};
std::optional<ActivityFile> readActivityFile(const RunContext& c, const QString& prefix, int count,
                                             const QString& names, QStringList* reply) {
    const auto name = fileArgument(c, prefix + QStringLiteral("([0-9]+)_([0-9]+)"));
    if (!name) {
        *reply = parameterError(c.run());
        return std::nullopt;
    }
    const auto fields = readRecord(c, count, true, names, reply);
    if (!fields)
        return std::nullopt;
    const QString key = activityKey(fields->at(0), fields->at(1));
    if (!isDigits(fields->at(0)) || !isDigits(fields->at(1)) ||
        key != activityKey(name->at(0), name->at(1))) {
        *reply = {QStringLiteral("ERRORE TRACCIATO ") + c.arguments().first()};
        return std::nullopt;
    }
    return ActivityFile{*fields, key};
}

QJsonObject activityObject(const QStringList& fields) {
    QJsonObject o;
    for (int i = 0; i < kActivityFields.size(); ++i)
        o.insert(kActivityFields[i], fields.value(i));
    return o;
}

QString activityLine(const QJsonObject& o) {
    QString line = QStringLiteral("@ATTIVITA|");
    for (const QString& name : kActivityFields)
        line += o.value(name).toString() + QLatin1Char('|');
    return line;
}

} // namespace

void registerAttivitaHandlers(Dispatcher& d) {
    const QString program = QStringLiteral("TRB372.int");

    // "VAR,/usr/tmp/attivita_<project>_<activity>.txt" stores the activity,
    // "DEL,..." with the same file drops it.
    const auto storeOrDelete = [](RunContext& c) -> QStringList {
        QStringList reply;
        const auto file = readActivityFile(c, QStringLiteral("attivita_"), 11, kActivityNames, &reply);
        if (!file)
            return reply;
        QJsonObject records = c.state().value(QStringLiteral("attivita")).toObject();
        if (c.function() == QLatin1String("DEL"))
            records.remove(file->key);
        else
            records.insert(file->key, activityObject(file->fields));
        c.state().insert(QStringLiteral("attivita"), records);
        return {};
    };
    d.add(program, QStringLiteral("VAR"), storeOrDelete);
    d.add(program, QStringLiteral("DEL"), storeOrDelete);

    // "FORF,/usr/tmp/attivita_forf_<project>.txt": "project|forfait|ore".
    d.add(program, QStringLiteral("FORF"), [](RunContext& c) -> QStringList {
        const auto name = fileArgument(c, QStringLiteral("attivita_forf_([0-9]+)"));
        if (!name)
            return parameterError(c.run());
        QStringList error;
        const auto fields = readRecord(c, 3, false, QStringLiteral("progetto|forfait|ore|"), &error);
        if (!fields)
            return error;
        if (!isDigits(fields->at(0)) || number(fields->at(0)) != number(name->at(0)))
            return {QStringLiteral("ERRORE TRACCIATO ") + c.arguments().first()};
        QJsonObject totals = c.state().value(QStringLiteral("forfaitAttivita")).toObject();
        totals.insert(number(fields->at(0)), QJsonObject{{QStringLiteral("forfait"), fields->at(1)},
                                                         {QStringLiteral("ore"), fields->at(2)}});
        c.state().insert(QStringLiteral("forfaitAttivita"), totals);
        return {};
    });

    // "VARS,/usr/tmp/stattivita_<project>_<activity>.txt": operator, state and date.
    d.add(program, QStringLiteral("VARS"), [](RunContext& c) -> QStringList {
        QStringList reply;
        const auto file =
            readActivityFile(c, QStringLiteral("stattivita_"), 5,
                             QStringLiteral("progetto|attivita|operatore|stato|datastato|"), &reply);
        if (!file)
            return reply;
        const QStringList& fields = file->fields;
        QJsonObject records = c.state().value(QStringLiteral("attivita")).toObject();
        QJsonObject record = records.contains(file->key) ? records.value(file->key).toObject()
                                                         : activityObject({fields.at(0), fields.at(1)});
        record.insert(QStringLiteral("operatore"), fields.at(2));
        record.insert(QStringLiteral("stato"), fields.at(3));
        record.insert(QStringLiteral("datastato"), fields.at(4));
        records.insert(file->key, record);
        c.state().insert(QStringLiteral("attivita"), records);
        return {};
    });

    // "KORVEN,<project>": one "@ATTIVITA|" line per activity, by number.
    d.add(program, QStringLiteral("KORVEN"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        if (a.size() != 1 || !isDigits(a[0]) || a[0].size() > 9)
            return parameterError(c.run());
        const QString project = number(a[0]);
        const QJsonObject records = c.state().value(QStringLiteral("attivita")).toObject();
        QList<QPair<qint64, QJsonObject>> found;
        for (auto it = records.begin(); it != records.end(); ++it) {
            if (it.key().section(QLatin1Char('/'), 0, 0) == project)
                found.append({it.key().section(QLatin1Char('/'), 1).toLongLong(), it.value().toObject()});
        }
        std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        QStringList out;
        for (const auto& f : found)
            out << activityLine(f.second);
        return out;
    });
}

} // namespace bosim
