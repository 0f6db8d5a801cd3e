#pragma once

#include "common/keyedlist.h"
#include "db/odbcconnection.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <memory>
#include <optional>

// The kinds of parameter a named command takes.
enum class ParamType { LongText, Text, Integer, Date };

// One input parameter of a named command. It keeps the last value given to
// it until it is given another.
struct CommandParameter {
    QString name;
    ParamType type = ParamType::Text;
    int width = 0; // texts: characters, including the two quotes of a literal
    SqlValue value;
};

// A named statement with "?" markers, one parameter per marker in order.
// Values are bound as plain values: stored texts are the texts themselves and
// text keys compare with the plain codes.
class NamedCommand {
  public:
    NamedCommand(QString name, QString sql, QVector<CommandParameter> parameters, bool returnsRows);

    const QString& name() const { return m_name; }
    const QString& sql() const { return m_sql; }
    bool returnsRows() const { return m_returnsRows; }
    int timeout() const { return 30; }
    const QVector<CommandParameter>& parameters() const { return m_parameters; }
    int parameterCount() const { return static_cast<int>(m_parameters.size()); }
    // Position (from 0) of a parameter, -1 when there is none of that name
    // (case-insensitive).
    int parameterIndex(const QString& name) const;

    // Gives a parameter its value, by position from 0 or by name. Texts take
    // a text; integers take a 32-bit number or its decimal text; dates take a
    // QDate/QDateTime. An invalid QVariant gives Null. Throws VelmaroError for
    // an unknown parameter or a value of the wrong kind (a non-number, the
    // empty text included, for an integer).
    void setParameter(int position, const QVariant& value);
    void setParameter(const QString& name, const QVariant& value);

    // Runs the command on the connection. Row-returning commands always give
    // a result set (the caller reads and closes it); the others give nothing.
    std::optional<RecordSet> execute(OdbcConnection& conn) const;

  private:
    QString m_name;
    QString m_sql;
    QVector<CommandParameter> m_parameters;
    bool m_returnsRows = false;
};

// The database object of the run: the one connection LumoConn to the data
// source VELMAROMYSQL, and the named commands built on it.
class DtVelmaroEnv {
  public:
    // Created on first use; lives to the end of the run.
    static DtVelmaroEnv& instance();

    // The data source every connection string names.
    static inline const QString kDataSource = QStringLiteral("VELMAROMYSQL");

    // Turns an OLE DB style connection string ("Provider=...;Data
    // Source=VELMAROMYSQL;OPTION=16696") into the ODBC one our driver
    // manager takes ("DSN=VELMAROMYSQL;OPTION=16696"). Keys that only mean
    // something to the OLE DB provider are dropped.
    static QString toOdbcConnectionString(const QString& connectionString);

    // Extra "KEY=value" pairs added to every connection string; empty in
    // production. Tests use it to point the data source at their own database.
    QString connectionOverrides;

    // Opens LumoConn with an OLE DB or ODBC style connection string.
    void open(const QString& connectionString, const QString& user = QString(),
              const QString& password = QString());

    // Closes LumoConn; a failure is thrown, and the connection is then
    // dropped all the same.
    void close();

    OdbcConnection LumoConn;

    // The catalogue of named commands, keyed by command name.
    KeyedList<std::shared_ptr<NamedCommand>> Commands;

    // The command of that name; throws VelmaroError 3265 when the catalogue
    // has none.
    NamedCommand& command(const QString& name);

    // Gives every parameter its value by position (from 0) and runs the
    // command on LumoConn.
    std::optional<RecordSet> executeCommand(const QString& name, const QVariantList& values);
    // The same with the parameters addressed by name.
    std::optional<RecordSet> executeCommandByName(const QString& name, const QVariantMap& values);

    // How a window writes a long text (note, description) through one of the
    // UPDATE commands: a non-empty text goes through the command with the
    // keys after it; an empty text sets the same column of the same row to
    // Null with a plain statement (nullTextStatement). keys are the values of
    // the command's key parameters, in order.
    void updateLongText(const QString& commandName, const QString& text, const QVariantList& keys);

    // "UPDATE <table> SET <column> = Null WHERE k1=v1 AND k2='v2' ..." for
    // one of the UPDATE commands: numbers bare (checked to be whole numbers),
    // codes between quotes (escaped), an empty year as "anno is NULL".
    QString nullTextStatement(const QString& commandName, const QVariantList& keys);

    static constexpr long kErrCommandNotFound = 3265;

  private:
    DtVelmaroEnv();
    void addCommand(const QString& name, const QString& sql, QVector<CommandParameter> parameters,
                    bool returnsRows = false);
};
