#pragma once

#include "common/errorlog.h"
#include "db/recordset.h"
#include "db/sqlvalue.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

// One ODBC connection (unixODBC). Statements run with a 30-second time-out,
// lock waits included;
// result sets are fetched whole. Every failure throws VelmaroError with the
// server's native error number (or the driver's, or -1 when there is none)
// and its text.
class OdbcConnection {
  public:
    OdbcConnection();
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    // connectionString: an ODBC connection string ("DSN=VELMAROMYSQL;...").
    void open(const QString& connectionString, const QString& user = QString(),
              const QString& password = QString());
    void close();
    bool isOpen() const;

    // Runs a statement text. A statement that yields rows gives its result
    // set; any other gives nothing.
    std::optional<RecordSet> execute(const QString& sql);
    // Runs a statement with "?" markers, each bound to a plain value in order.
    std::optional<RecordSet> execute(const QString& sql, const QVector<SqlValue>& params);
    // Like execute, for statements the caller expects rows from: an empty set
    // when the statement gave none.
    RecordSet query(const QString& sql, const QVector<SqlValue>& params = {});
    // The rows the last statement inserted, changed or deleted, as the
    // server counts them (an UPDATE that writes a row's own values changes
    // none); -1 before the first statement or when the driver cannot tell.
    qint64 righeToccate() const { return m_righe; }

    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    int queryTimeout() const { return m_timeout; }
    // The session's lock waits (table and row locks) follow it before the
    // next statement, so no statement waits longer for another connection.
    void setQueryTimeout(int seconds) { m_timeout = seconds; }

    // Told of every statement the connection sends (its text and bound
    // values, before it runs), for counting and replaying what a window runs;
    // none in the program, so the check is all it costs there.
    using StatementObserver = std::function<void(const QString& sql, const QVector<SqlValue>& params)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }
    const StatementObserver& statementObserver() const { return m_observer; }

  private:
    std::optional<RecordSet> run(const QString& sql, const QVector<SqlValue>* params);
    void setAutoCommit(bool on);
    void applyLockWaits(int seconds);

    void* m_env = nullptr;
    void* m_dbc = nullptr;
    bool m_open = false;
    bool m_inTransaction = false;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    int m_timeout = 30;
    int m_lockWaits = -1; // the time-out the session's lock waits were set to
    qint64 m_righe = -1;
    StatementObserver m_observer;
};

// The statements a connection runs while the recorder lives, in order. An
// observer set before it is still told, and set back at the end.
class StatementRecorder {
  public:
    struct Statement {
        QString sql;
        QVector<SqlValue> params;
    };

    explicit StatementRecorder(OdbcConnection& conn);
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    const QVector<Statement>& statements() const { return m_statements; }
    void clear() { m_statements.clear(); }
    // The statements run more than once with the same text and values, each
    // given once, in the order of their first run.
    QVector<Statement> repeated() const;

  private:
    OdbcConnection& m_conn;
    OdbcConnection::StatementObserver m_previous;
    QVector<Statement> m_statements;
};

// Commits on commit(), rolls back if left without it: one save's database
// steps either all land or none do.
class Transaction {
  public:
    explicit Transaction(OdbcConnection& conn) : m_conn(conn) { m_conn.beginTransaction(); }
    ~Transaction() {
        if (!m_done) {
            try {
                m_conn.rollback();
            } catch (...) {
                logErrore();
            }
        }
    }
    void commit() {
        m_conn.commit();
        m_done = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

  private:
    OdbcConnection& m_conn;
    bool m_done = false;
};
