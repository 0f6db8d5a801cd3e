/*
 * Holds the program's connection (LumoConn) and a catalogue of named SQL commands with ?
 * placeholders, built once in the constructor. A caller fetches a command by name and sets its
 * values by position or by parameter name; setParameter converts each value to an SqlValue by the
 * parameter's declared type. execute then binds the values in declaration order and runs the
 * statement under the command's time-out. updateLongText sends an empty text as a generated "SET
 * column = Null" statement instead of binding it. open rewrites the stored connection string into
 * ODBC keys before opening.
 */
#include "db/dtvelmaroenv.h"

#include "common/error.h"
#include "common/errorlog.h"
#include "db/sqlquote.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Integer parameters carry width 4; long-text and date parameters carry 0; each value starts
// default-constructed until set.
CommandParameter longText(const QString& name) {
    return {name, ParamType::LongText, 0, {}};
}
CommandParameter text(const QString& name, int width) {
    return {name, ParamType::Text, width, {}};
}
CommandParameter integer(const QString& name) {
    return {name, ParamType::Integer, 4, {}};
}
CommandParameter date(const QString& name) {
    return {name, ParamType::Date, 0, {}};
}

[[noreturn]] void typeMismatch(const QString& command, const QString& parameter, const QString& value) {
    throw VelmaroError(kErrTypeMismatch,
                       QStringLiteral("Tipo non corrispondente: il parametro %1 del comando %2 "
                                      "non accetta il valore '%3'")
                           .arg(parameter, command, value));
}

// A 32-bit whole number from a text that is wholly one (blanks around it
// allowed, as the windows pass the ids they hold). An empty text is no number:
// as Null it would match no row and the write would be lost without a word.
SqlValue integerFromText(const QString& command, const QString& parameter, const QString& value) {
    // Trimming first lets " 12 " pass as 12.
    const QString t = value.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // Both tests must pass: isSqlInteger on the trimmed text, and a successful toLongLong; an
    // empty text fails both.
    if (!isSqlInteger(t) || !ok)
        typeMismatch(command, parameter, value);
    // A text such as "3000000000" parses as a qlonglong but lies outside 32 bits, so it gets its
    // own error instead of wrapping.
    if (n < INT32_MIN || n > INT32_MAX)
        throw VelmaroError(
            6, QStringLiteral("Overflow: il parametro %1 del comando %2 non accetta il valore '%3'")
                   .arg(parameter, command, value));
    return SqlValue::integer(static_cast<qint32>(n));
}

} // namespace

NamedCommand::NamedCommand(QString name, QString sql, QVector<CommandParameter> parameters, bool returnsRows)
    : m_name(std::move(name)), m_sql(std::move(sql)), m_parameters(std::move(parameters)),
      m_returnsRows(returnsRows) {}

// Case-insensitive linear search: the first matching parameter wins, and -1 means none.
int NamedCommand::parameterIndex(const QString& name) const {
    for (int i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void NamedCommand::setParameter(int position, const QVariant& value) {
    if (position < 0 || position >= m_parameters.size())
        throw VelmaroError(
            DtVelmaroEnv::kErrCommandNotFound,
            QStringLiteral("Parametro %1 non presente nel comando %2").arg(position).arg(m_name));
    CommandParameter& p = m_parameters[position];
    // An invalid QVariant sets Null whatever the parameter's type.
    if (!value.isValid()) {
        p.value = SqlValue::null();
        return;
    }
    const int type = value.typeId();
    switch (p.type) {
    case ParamType::LongText:
    case ParamType::Text:
        // Any variant is stored in its string form; the declared width is not checked here.
        p.value = SqlValue::text(value.toString());
        return;
    case ParamType::Integer:
        // The windows pass ids as the texts they hold, or as numbers.
        if (type == QMetaType::QString || type == QMetaType::Int || type == QMetaType::Short ||
            type == QMetaType::UShort || type == QMetaType::Long || type == QMetaType::LongLong ||
            type == QMetaType::UInt || type == QMetaType::ULong || type == QMetaType::ULongLong)
            p.value = integerFromText(m_name, p.name, value.toString());
        else
            typeMismatch(m_name, p.name, value.toString());
        return;
    case ParamType::Date:
        if (type == QMetaType::QDate)
            p.value = SqlValue::date(value.toDate());
        else if (type == QMetaType::QDateTime)
            p.value = SqlValue::dateTime(value.toDateTime());
        else if (type == QMetaType::QString) {
            // A blank text date is stored as Null, not refused.
            const QString t = value.toString().trimmed();
            if (t.isEmpty()) {
                p.value = SqlValue::null();
                return;
            }
            // Day/month/year with a four-digit year is tried first, then ISO year-month-day;
            // anything else is refused.
            QDate d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
            if (!d.isValid())
                d = QDate::fromString(t, Qt::ISODate);
            if (!d.isValid())
                typeMismatch(m_name, p.name, t);
            p.value = SqlValue::date(d);
        } else
            typeMismatch(m_name, p.name, value.toString());
        return;
    }
}

void NamedCommand::setParameter(const QString& name, const QVariant& value) {
    const int i = parameterIndex(name);
    if (i < 0)
        throw VelmaroError(DtVelmaroEnv::kErrCommandNotFound,
                           QStringLiteral("Parametro %1 non presente nel comando %2").arg(name, m_name));
    setParameter(i, value);
}

std::optional<RecordSet> NamedCommand::execute(OdbcConnection& conn) const {
    QVector<SqlValue> values;
    values.reserve(m_parameters.size());
    // Values are copied in declaration order, which must match the order of the ? placeholders in
    // m_sql.
    for (const CommandParameter& p : m_parameters)
        values.append(p.value);
    // A connection set to give up sooner than the command (a test holding a
    // table) keeps its own time-out.
    const int saved = conn.queryTimeout();
    // With a connection time-out of 10 and a command time-out of 30 the statement runs with 10;
    // with 0 or 60 it runs with 30.
    conn.setQueryTimeout(saved > 0 && saved < timeout() ? saved : timeout());
    // The destructor puts back the saved time-out even when query or execute throws.
    struct Restore {
        OdbcConnection& c;
        int t;
        ~Restore() { c.setQueryTimeout(t); }
    } restore{conn, saved};
    if (m_returnsRows)
        return conn.query(m_sql, values);
    conn.execute(m_sql, values);
    return std::nullopt;
}

// A function-local static, so the commands are registered once, on first use.
DtVelmaroEnv& DtVelmaroEnv::instance() {
    static DtVelmaroEnv env;
    return env;
}

void DtVelmaroEnv::addCommand(const QString& name, const QString& sql, QVector<CommandParameter> parameters,
                              bool returnsRows) {
    Commands.add(std::make_shared<NamedCommand>(name, sql, std::move(parameters), returnsRows), name);
}

// In every UPDATE below the first parameter is the new value and the rest are the WHERE keys in
// order; nullTextStatement relies on that shape.
DtVelmaroEnv::DtVelmaroEnv() {
    addCommand(QStringLiteral("UPDATENOTEPROGETTO"),
               QStringLiteral("UPDATE progetti SET note = ? WHERE (idProgetto = ?)"),
               {longText(QStringLiteral("Param1")), integer(QStringLiteral("Param2"))});
    addCommand(QStringLiteral("UPDATEDESCRPROGETTO"),
               QStringLiteral("UPDATE progetti SET descrizione = ? WHERE (idProgetto = ?)"),
               {text(QStringLiteral("Param1"), 257), integer(QStringLiteral("Param2"))});
    addCommand(QStringLiteral("UPDATENOTEATTIVITA"),
               QStringLiteral("UPDATE attivita SET note = ? WHERE (idProgetto = ?) AND (idAttivita = ?)"),
               {longText(QStringLiteral("NOTA")), integer(QStringLiteral("IDPROGETTO")),
                integer(QStringLiteral("IDATTIVITA"))});
    addCommand(
        QStringLiteral("UPDATEDESCRATTIVITA"),
        QStringLiteral("UPDATE attivita SET descrizione = ? WHERE (idProgetto = ?) AND (idAttivita = ?)"),
        {text(QStringLiteral("Param1"), 257), integer(QStringLiteral("Param2")),
         integer(QStringLiteral("Param3"))});
    addCommand(QStringLiteral("UPDATEDESCRLUMOXL"),
               QStringLiteral("UPDATE lumoxl SET descrizione = ? WHERE (idProgetto = ?) AND (idLUMOXL = ?)"),
               {text(QStringLiteral("DESCRLUMOXL"), 257), integer(QStringLiteral("IDPROGETTO")),
                integer(QStringLiteral("IDLUMOXL"))});
    addCommand(
        QStringLiteral("UPDATEDESCRPRODOTTOLUMOXL"),
        QStringLiteral("UPDATE lumoxl SET descrizioneProdotto = ? WHERE (idProgetto = ?) AND (idLUMOXL = ?)"),
        {text(QStringLiteral("DESCEPRODLUMOXL"), 257), integer(QStringLiteral("IDPROGETTO")),
         integer(QStringLiteral("IDLUMOXL"))});
    addCommand(QStringLiteral("UPDATENOTELUMOXL"),
               QStringLiteral("UPDATE lumoxl SET note = ? WHERE (idProgetto = ?) AND (idLUMOXL = ?)"),
               {longText(QStringLiteral("NOTALUMOXL")), integer(QStringLiteral("IDPROGETTO")),
                integer(QStringLiteral("IDLUMOXL"))});
    addCommand(
        QStringLiteral("UPDATENOTEMANDATO"),
        QStringLiteral("UPDATE mandato_lumoxl SET note = ? WHERE (idLUMOXL = ?) AND (progressivo = ?)"),
        {longText(QStringLiteral("NOTA")), integer(QStringLiteral("IDLUMOXL")),
         integer(QStringLiteral("IDMANDATO"))});
    addCommand(QStringLiteral("UPDATEDESCRMANDATO"),
               QStringLiteral(
                   "UPDATE mandato_lumoxl SET descrizione = ? WHERE (idLUMOXL = ?) AND (progressivo = ?)"),
               {text(QStringLiteral("Param1"), 257), integer(QStringLiteral("Param2")),
                integer(QStringLiteral("Param3"))});
    // Returns rows, so execute gives back its RecordSet.
    addCommand(
        QStringLiteral("GETSUMSMANDATI"),
        QStringLiteral("SELECT SUM(costoEsterno) AS TOT_ESTERNO, SUM(costoMateriale) AS TOT_MATERIALE, "
                       "SUM(valoreMateriale) AS TOT_SOSTITUZIONI, SUM(ore) AS TOT_ORE FROM mandato_lumoxl "
                       "WHERE (idLUMOXL = ?) AND (progressivo <> ?) GROUP BY idLUMOXL, progressivo"),
        {integer(QStringLiteral("Param1")), integer(QStringLiteral("Param2"))}, true);
    addCommand(
        QStringLiteral("UPDATEDESCRMANDATOATTIVITA"),
        QStringLiteral("UPDATE mandato_attivita SET descrizione = ? WHERE (operatore = ?) AND (anno = ?) AND "
                       "(mandato = ?)"),
        {text(QStringLiteral("DESCRIZIONE"), 257), text(QStringLiteral("IDOPERATORE"), 4),
         integer(QStringLiteral("ANNO")), integer(QStringLiteral("IDMANDATO"))});
    addCommand(QStringLiteral("UPDATENOTEMANDATOATTIVITA"),
               QStringLiteral("UPDATE mandato_attivita SET note = ? WHERE (operatore = ?) AND (anno = ?) AND "
                              "(mandato = ?)"),
               {longText(QStringLiteral("NOTEMANDATO")), text(QStringLiteral("IDOPERATORE"), 4),
                integer(QStringLiteral("ANNO")), integer(QStringLiteral("IDMANDATO"))});
    addCommand(
        QStringLiteral("RPTPROGETTOATTIVITA"),
        QStringLiteral(
            "INSERT INTO progetto_attivita_report (idProgetto, idAttivita, idUtente, descrizioneProgetto, "
            "gestoreProgetto, commercialeProgetto, dittaCodice, dittaDescrizione, referenteprogetto, "
            "dataRichiestaProgetto, dataConsegnaProgetto, prioritaProgetto, noteProgetto, statoProgetto, "
            "dataStatoProgetto, budgetProgetto, descrizioneAttivita, operatoreAttivita, "
            "responsabileAttivita, tipoAttivita, dataConsegnaAttivita, noteAttivita, statoAttivita, "
            "dataStatoAttivita, extraFatturazioneAttivita) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {integer(QStringLiteral("idProgetto")),       integer(QStringLiteral("idAttivita")),
         text(QStringLiteral("idUtente"), 10),        text(QStringLiteral("descrProgetto"), 257),
         text(QStringLiteral("gestProgetto"), 52),    text(QStringLiteral("commProgetto"), 52),
         text(QStringLiteral("dittaCodice"), 5),      text(QStringLiteral("descrDitta"), 257),
         text(QStringLiteral("refProgetto"), 52),     date(QStringLiteral("dataRichProgetto")),
         date(QStringLiteral("dataConsProgetto")),    text(QStringLiteral("prioritaProgetto"), 3),
         longText(QStringLiteral("noteProgetto")),    text(QStringLiteral("statoProgetto"), 3),
         date(QStringLiteral("dataStatoProgetto")),   integer(QStringLiteral("budgetProgetto")),
         text(QStringLiteral("descrAttivita"), 257),  text(QStringLiteral("operAttivita"), 52),
         text(QStringLiteral("respAttivita"), 52),    text(QStringLiteral("tipoAttivita"), 52),
         date(QStringLiteral("dataConsAttivita")),    longText(QStringLiteral("noteAttivita")),
         text(QStringLiteral("statoAttivita"), 3),    date(QStringLiteral("dataStatoAttivita")),
         text(QStringLiteral("extraFattAttivita"), 3)});
    addCommand(QStringLiteral("UPDATENOTELUMO03"),
               QStringLiteral("UPDATE lumo03 SET note = ? WHERE idProgetto = ? AND idLUMO03 = ?"),
               {longText(QStringLiteral("NOTALUMO03")), integer(QStringLiteral("IDPROGETTO")),
                integer(QStringLiteral("IDLUMO03"))});
    addCommand(QStringLiteral("UPDATEDESCRLUMO03"),
               QStringLiteral("UPDATE lumo03 SET descrizione = ? WHERE (idProgetto = ?) AND (idLUMO03 = ?)"),
               {longText(QStringLiteral("DESCRLUM03")), integer(QStringLiteral("Param2")),
                integer(QStringLiteral("Param3"))});
    addCommand(
        QStringLiteral("UPDATEDESCRMANDATOLUMO03"),
        QStringLiteral("UPDATE mandato_lumo03 SET descrizione = ? WHERE (operatore = ?) AND (anno = ?) AND "
                       "(mandato = ?)"),
        {text(QStringLiteral("DESCRIZIONE"), 257), text(QStringLiteral("IDOPERATORE"), 4),
         integer(QStringLiteral("ANNO")), integer(QStringLiteral("IDMANDATO"))});
    addCommand(QStringLiteral("UPDATENOTEMANDATOLUMO03"),
               QStringLiteral("UPDATE mandato_lumo03 SET note = ? WHERE (operatore = ?) AND (anno = ?) AND "
                              "(mandato = ?)"),
               {longText(QStringLiteral("NOTAMANDATOLUMO03")), text(QStringLiteral("IDOPERATORE"), 4),
                integer(QStringLiteral("ANNO")), integer(QStringLiteral("IDMANDATO"))});
    addCommand(QStringLiteral("UPDATEDESCRMODULO"),
               QStringLiteral("UPDATE moduli SET descrizione = ? WHERE (idProgetto = ?) AND (Modulo = ?)"),
               {text(QStringLiteral("DESCRIZIONE"), 257), integer(QStringLiteral("IDPROGETTO")),
                text(QStringLiteral("IDMODULO"), 50)});
    addCommand(QStringLiteral("FINDATTIVITABYPRGANDDESCR"),
               QStringLiteral("SELECT attivita.* FROM attivita WHERE (idProgetto = ?) AND (descrizione = ?)"),
               {integer(QStringLiteral("IDPROGETTO")), text(QStringLiteral("DESCRIZIONE"), 257)}, true);
}

// "Provider=X;Data Source=lumo;User ID=u" becomes "DSN=lumo;User ID=u"; empty parts are dropped,
// and a part without "=" becomes "key=".
QString DtVelmaroEnv::toOdbcConnectionString(const QString& connectionString) {
    QStringList out;
    const QStringList parts = connectionString.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? part : part.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : part.mid(eq + 1).trimmed();
        const QString k = key.toLower();
        if (k == QLatin1String("provider") || k == QLatin1String("persist security info") ||
            k == QLatin1String("mode") || k == QLatin1String("connect timeout"))
            continue;
        if (k == QLatin1String("data source"))
            out << QStringLiteral("DSN=") + value;
        else
            out << key + QLatin1Char('=') + value;
    }
    return out.join(QLatin1Char(';'));
}

void DtVelmaroEnv::open(const QString& connectionString, const QString& user, const QString& password) {
    QString cs = toOdbcConnectionString(connectionString);
    // connectionOverrides go last in the string.
    if (!connectionOverrides.isEmpty())
        cs += QLatin1Char(';') + connectionOverrides;
    LumoConn.open(cs, user, password);
}

// Returns the shared command object, so values set on it stay there for later calls.
NamedCommand& DtVelmaroEnv::command(const QString& name) {
    if (!Commands.contains(name))
        throw VelmaroError(kErrCommandNotFound, QStringLiteral("Comando non presente nel catalogo: ") + name);
    return *Commands.item(name);
}

// Values fill parameters from position 0; extra values throw, and parameters beyond the list keep
// whatever was last set.
std::optional<RecordSet> DtVelmaroEnv::executeCommand(const QString& name, const QVariantList& values) {
    NamedCommand& cmd = command(name);
    for (int i = 0; i < values.size(); ++i)
        cmd.setParameter(i, values[i]);
    return cmd.execute(LumoConn);
}

// Each value is matched by name, so the map's order does not matter; parameters not named keep
// their last values.
std::optional<RecordSet> DtVelmaroEnv::executeCommandByName(const QString& name, const QVariantMap& values) {
    NamedCommand& cmd = command(name);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        cmd.setParameter(it.key(), it.value());
    return cmd.execute(LumoConn);
}

// Rewrites an UPDATE command as a set-to-Null statement with literal keys. UPDATENOTEATTIVITA with
// keys {5, 7} gives "UPDATE attivita SET note = Null WHERE idProgetto=5 AND idAttivita=7". The
// command's SQL must match head exactly, or it is refused.
QString DtVelmaroEnv::nullTextStatement(const QString& commandName, const QVariantList& keys) {
    const NamedCommand& cmd = command(commandName);
    static const QRegularExpression head(QStringLiteral("^UPDATE (\\w+) SET (\\w+) = \\? WHERE (.*)$"));
    static const QRegularExpression key(QStringLiteral("(\\w+) = \\?"));
    const auto m = head.match(cmd.sql());
    if (!m.hasMatch())
        throw VelmaroError(kErrCommandNotFound,
                           QStringLiteral("Il comando %1 non aggiorna un testo").arg(commandName));
    QStringList keyNames;
    for (auto it = key.globalMatch(m.captured(3)); it.hasNext();)
        keyNames << it.next().captured(1);
    // The key count must equal both the WHERE placeholders and the parameters after the first.
    if (keyNames.size() != keys.size() || keyNames.size() != cmd.parameterCount() - 1)
        throw VelmaroError(450, QStringLiteral("Numero di chiavi errato per il comando ") + commandName);
    QStringList conditions;
    for (int i = 0; i < keyNames.size(); ++i) {
        const CommandParameter& p = cmd.parameters()[i + 1];
        const QString value = keys[i].toString();
        if (p.type == ParamType::Integer) {
            // Only a time sheet's year may be missing; an empty id is refused below.
            if (value.isEmpty() && keyNames[i].compare(QLatin1String("anno"), Qt::CaseInsensitive) == 0)
                conditions << keyNames[i] + QStringLiteral(" is NULL");
            else
                conditions << keyNames[i] + QLatin1Char('=') + requireSqlInteger(value, keyNames[i]);
        } else {
            // A text key is escaped and quoted.
            conditions << keyNames[i] + QStringLiteral("='") + sqlEscapeString(value) + QLatin1Char('\'');
        }
    }
    return QStringLiteral("UPDATE ") + m.captured(1) + QStringLiteral(" SET ") + m.captured(2) +
           QStringLiteral(" = Null WHERE ") + conditions.join(QStringLiteral(" AND "));
}

void DtVelmaroEnv::updateLongText(const QString& commandName, const QString& text, const QVariantList& keys) {
    // An empty text is written as Null through a generated statement, not bound as an empty
    // string.
    if (text.isEmpty()) {
        LumoConn.execute(nullTextStatement(commandName, keys));
        return;
    }
    // The text goes first and the keys after it, matching the command's parameter order.
    QVariantList values{text};
    values += keys;
    executeCommand(commandName, values);
}

void DtVelmaroEnv::close() {
    // When close throws, a second close is tried only if the connection is still open; a failure
    // there is logged, and the first exception is rethrown.
    try {
        LumoConn.close();
    } catch (...) {
        try {
            if (LumoConn.isOpen())
                LumoConn.close();
        } catch (...) {
            logErrore();
        }
        throw;
    }
}
