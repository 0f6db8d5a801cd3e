// TRB371.int keeps the projects as a whole: their header ("VAR"), their
// installed modules ("MODMOD"), the record it proposes for a project
// ("KORVEN") and the catalogue of modules ("MODULI").
//
// State:
//   "progetti":        { "<number>": { the seventeen fields of the last VAR } }
//   "moduliProgetti":  { "<number>": [ module codes of the last MODMOD ] }
//   "progettiKorven":  { "<number>": "<record line>" or [ its nineteen elements ] }  (seed)
//   "catalogoModuli":  [ { "codice": ..., "descrizione": ... } ]  (seed; a small
//                      catalogue when absent)
#include "backoffice-sim/handlers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace bosim {

namespace {

const QString kProgram = QStringLiteral("TRB371.int");

const QString kNomiCampiProgetto =
    QStringLiteral("funz|progetto|gestore|commerciale|ditta|referente|datarichiesta|dataconsegna|priorita|"
                   "descrizione|stato|datastato|confserie|confanno|confnum|confdett|confriga");

// The seventeen fields of a project record, in file order.
const QStringList kCampiProgetto{
    QStringLiteral("progetto"),     QStringLiteral("gestore"),    QStringLiteral("commerciale"),
    QStringLiteral("ditta"),        QStringLiteral("referente"),  QStringLiteral("dataRichiesta"),
    QStringLiteral("dataConsegna"), QStringLiteral("priorita"),   QStringLiteral("descrizione"),
    QStringLiteral("stato"),        QStringLiteral("dataStato"),  QStringLiteral("confSerie"),
    QStringLiteral("confAnno"),     QStringLiteral("confNumero"), QStringLiteral("confDettaglio"),
    QStringLiteral("confRiga"),     QStringLiteral("budget"),
};

// The server path of an uploaded file "<prefix><digits>.txt"; the digits, or
// none for any other argument.
std::optional<QString> numberInFileName(const CobolRun& run, const QString& prefix) {
    if (run.arguments.size() != 1)
        return std::nullopt;
    const QRegularExpression re(QStringLiteral("^/usr/tmp/") + prefix +
                                QStringLiteral("([0-9]{1,9})\\.txt$"));
    const QRegularExpressionMatch m = re.match(run.arguments.first());
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

QString key(const QString& digits) {
    return QString::number(digits.toLongLong());
}

// The back office answers its project records with six-digit dates (ddmmyy).
QString dataSeiCifre(const QString& data) {
    static const QRegularExpression re(QStringLiteral("^([0-9]{2})/([0-9]{2})/[0-9]{2}([0-9]{2})$"));
    const QRegularExpressionMatch m = re.match(data.trimmed());
    return m.hasMatch() ? m.captured(1) + m.captured(2) + m.captured(3) : data;
}

// A record line of KORVEN for a project received through VAR: element 0 the
// function, 1 to 17 the fields, 18 empty (the line ends with "|").
QString recordDaProgetto(const QJsonObject& p) {
    QStringList elementi{QStringLiteral("KORVEN")};
    for (const QString& nome : kCampiProgetto) {
        QString v = p.value(nome).toString();
        if (nome.startsWith(QLatin1String("data")))
            v = dataSeiCifre(v);
        elementi << v;
    }
    elementi << QString();
    return elementi.join(QLatin1Char('|'));
}

QJsonArray catalogoPredefinito() {
    const QList<QPair<QString, QString>> moduli{
        {QStringLiteral("CG"), QStringLiteral("Contabilita generale")},
        {QStringLiteral("MAG"), QStringLiteral("Magazzino")},
        {QStringLiteral("VEN"), QStringLiteral("Vendite e fatturazione")},
        {QStringLiteral("ACQ"), QStringLiteral("Acquisti")},
        {QStringLiteral("PRD"), QStringLiteral("Produzione")},
        {QStringLiteral("CESP"), QStringLiteral("Cespiti")},
    };
    QJsonArray out;
    for (const auto& [codice, descrizione] : moduli)
        out.append(
            QJsonObject{{QStringLiteral("codice"), codice}, {QStringLiteral("descrizione"), descrizione}});
    return out;
}

} // namespace

void registerProgettiModuliHandlers(Dispatcher& d) {
    // "VAR,/usr/tmp/progetto<n>.txt": line 1 seventeen fields each ended by
    // "|", line 2 the fixed names.
    d.add(kProgram, QStringLiteral("VAR"), [](RunContext& c) -> QStringList {
        const std::optional<QString> numero = numberInFileName(c.run(), QStringLiteral("progetto"));
        if (!numero)
            return parameterError(c.run());
        const std::optional<QStringList> lines = c.fileLines(c.arguments().first());
        if (!lines)
            return {QStringLiteral("ERRORE FILE ") + c.arguments().first()};
        if (lines->size() != 2 || lines->at(1) != kNomiCampiProgetto)
            return {QStringLiteral("ERRORE TRACCIATO PROGETTO")};
        const QStringList campi = lines->at(0).split(QLatin1Char('|'));
        if (campi.size() != kCampiProgetto.size() + 1 || !campi.last().isEmpty())
            return {QStringLiteral("ERRORE TRACCIATO PROGETTO")};
        if (!isDigits(campi[0]) || key(campi[0]) != key(*numero))
            return {QStringLiteral("ERRORE NUMERO PROGETTO ") + campi[0]};

        QJsonObject progetto;
        for (int i = 0; i < kCampiProgetto.size(); ++i)
            progetto.insert(kCampiProgetto[i], campi[i]);
        QJsonObject progetti = c.state().value(QStringLiteral("progetti")).toObject();
        progetti.insert(key(*numero), progetto);
        c.state().insert(QStringLiteral("progetti"), progetti);
        return {};
    });

    // "MODMOD,/usr/tmp/moduli<n>.txt": one line, the number then the codes,
    // joined by "|"; it replaces the project's module list.
    d.add(kProgram, QStringLiteral("MODMOD"), [](RunContext& c) -> QStringList {
        const std::optional<QString> numero = numberInFileName(c.run(), QStringLiteral("moduli"));
        if (!numero)
            return parameterError(c.run());
        const std::optional<QStringList> lines = c.fileLines(c.arguments().first());
        if (!lines)
            return {QStringLiteral("ERRORE FILE ") + c.arguments().first()};
        if (lines->size() != 1)
            return {QStringLiteral("ERRORE TRACCIATO MODULI")};
        const QStringList valori = lines->first().split(QLatin1Char('|'));
        if (!isDigits(valori[0]) || key(valori[0]) != key(*numero))
            return {QStringLiteral("ERRORE NUMERO PROGETTO ") + valori[0]};
        QJsonArray codici;
        for (qsizetype i = 1; i < valori.size(); ++i) {
            if (valori[i].trimmed().isEmpty())
                return {QStringLiteral("ERRORE TRACCIATO MODULI")};
            codici.append(valori[i]);
        }
        QJsonObject moduli = c.state().value(QStringLiteral("moduliProgetti")).toObject();
        moduli.insert(key(*numero), codici);
        c.state().insert(QStringLiteral("moduliProgetti"), moduli);
        return {};
    });

    // "KORVEN,<code>": "@OK" and the project's record; the seed first, then
    // what VAR received.
    d.add(kProgram, QStringLiteral("KORVEN"), [](RunContext& c) -> QStringList {
        const QStringList& a = c.arguments();
        if (a.size() != 1 || !isDigits(a[0]) || a[0].size() > 9)
            return parameterError(c.run());
        const QString k = key(a[0]);
        const QJsonValue seed = c.state().value(QStringLiteral("progettiKorven")).toObject().value(k);
        if (seed.isString())
            return {QStringLiteral("@OK"), seed.toString()};
        if (seed.isArray()) {
            QStringList elementi;
            for (const QJsonValue& v : seed.toArray())
                elementi << v.toString();
            return {QStringLiteral("@OK"), elementi.join(QLatin1Char('|'))};
        }
        const QJsonValue ricevuto = c.state().value(QStringLiteral("progetti")).toObject().value(k);
        if (ricevuto.isObject())
            return {QStringLiteral("@OK"), recordDaProgetto(ricevuto.toObject())};
        return {QStringLiteral("@KOPROGETTO ") + a[0] + QStringLiteral(" INESISTENTE")};
    });

    // "MODULI" (no comma, nothing after it): one "@MODULO" line per module.
    d.add(kProgram, QStringLiteral("MODULI"), [](RunContext& c) -> QStringList {
        if (!c.arguments().isEmpty())
            return parameterError(c.run());
        const QJsonValue seed = c.state().value(QStringLiteral("catalogoModuli"));
        const QJsonArray catalogo = seed.isArray() ? seed.toArray() : catalogoPredefinito();
        QStringList out;
        for (const QJsonValue& v : catalogo) {
            const QJsonObject m = v.toObject();
            out << QStringLiteral("@MODULO") + m.value(QStringLiteral("codice")).toString() +
                       QLatin1Char('|') + m.value(QStringLiteral("descrizione")).toString();
        }
        return out;
    });
}

} // namespace bosim
