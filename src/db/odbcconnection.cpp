/*
 * Wraps an ODBC environment and connection handle as OdbcConnection. open builds the connection
 * string, connects and adjusts the session's sql_mode; run is the single path taken by every
 * execute and query, allocating a statement, binding typed parameters when there are any, and
 * copying the whole result into a RecordSet before the handle is freed. The statement and
 * lock-wait time-outs come from m_timeout and are sent to the session only when they differ from
 * what was last applied. Transactions nest through a depth counter and a rollback-only flag, with
 * autocommit off only while the depth is above zero. StatementRecorder hooks the statement
 * observer to list every statement run while it exists.
 */
#include "db/odbcconnection.h"

#include <algorithm>

#include "common/error.h"
#include "common/errorlog.h"
#include "platform/busycursor.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

namespace {

// Collects the first diagnostic record of a handle: the server's native
// number and its text.
[[noreturn]] void throwDiag(SQLSMALLINT handleType, SQLHANDLE handle, const char* context) {
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[2048] = {0};
    SQLSMALLINT len = 0;
    // A missing handle, or a failure to read the record, falls through to a message that is just
    // the name of the failing call.
    if (handle &&
        SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, 1, state, &native, message, sizeof message, &len))) {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(message));
        // A native number of 0 is reported as -1, so the error never carries 0. The SQLSTATE read
        // into state is not used.
        throw VelmaroError::istruzione(native != 0 ? native : -1, text);
    }
    throw VelmaroError::istruzione(-1, QString::fromLatin1(context));
}

void check(SQLRETURN r, SQLSMALLINT handleType, SQLHANDLE handle, const char* context) {
    // SQL_NO_DATA counts as success because an UPDATE or DELETE that touches no rows returns it
    // from execution.
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA)
        throwDiag(handleType, handle, context);
}

FieldType fieldTypeOf(SQLSMALLINT sqlType) {
    switch (sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT:
        return FieldType::Integer;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return FieldType::Decimal;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return FieldType::Float;
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_TYPE_TIME:
    case SQL_TIME:
        return FieldType::Time;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return FieldType::Binary;
    default:
        // Character columns, and any type not listed above, are read as Text.
        return FieldType::Text;
    }
}

// Frees a statement handle on every path.
struct StmtHandle {
    SQLHSTMT h = SQL_NULL_HSTMT;
    ~StmtHandle() {
        if (h != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
};

// Reads one cell whole, in as many chunks as it takes.
std::optional<QByteArray> readCell(SQLHSTMT stmt, SQLUSMALLINT col, bool binary) {
    const SQLSMALLINT cType = binary ? SQL_C_BINARY : SQL_C_CHAR;
    // For text, the driver reserves one byte of the buffer for its terminator; binary data has
    // none.
    const SQLLEN terminator = binary ? 0 : 1;
    char buf[8192];
    QByteArray value;
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN r = SQLGetData(stmt, col, cType, buf, sizeof buf, &ind);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            throwDiag(SQL_HANDLE_STMT, stmt, "SQLGetData");
        if (ind == SQL_NULL_DATA)
            return std::nullopt;
        const SQLLEN room = static_cast<SQLLEN>(sizeof buf) - terminator;
        // When the total is unknown or larger than the free space, the buffer holds exactly room
        // bytes. For example a 10000-character text gives 8191 bytes on the first call and 1809 on
        // the second.
        const SQLLEN chunk = (ind == SQL_NO_TOTAL || ind > room) ? room : ind;
        value.append(buf, static_cast<qsizetype>(chunk));
        // SQL_SUCCESS or a length that fits marks the last chunk; otherwise the driver returned
        // SQL_SUCCESS_WITH_INFO for truncation and the loop asks for the rest.
        if (r == SQL_SUCCESS || (ind != SQL_NO_TOTAL && ind <= room))
            break;
    }
    return value;
}

// Buffers of the bound parameters; they must outlive the execution.
struct BoundParams {
    std::vector<QByteArray> text;
    std::vector<SQLINTEGER> ints;
    std::vector<SQL_DATE_STRUCT> dates;
    std::vector<SQL_TIMESTAMP_STRUCT> stamps;
    std::vector<SQLLEN> ind;
};

void bindParams(SQLHSTMT stmt, const QVector<SqlValue>& params, BoundParams& b) {
    const auto n = static_cast<size_t>(params.size());
    // All five vectors are sized once before any binding, since growing them later would move the
    // buffers the driver already points to.
    b.text.resize(n);
    b.ints.resize(n);
    b.dates.resize(n);
    b.stamps.resize(n);
    b.ind.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const SqlValue& v = params.at(static_cast<qsizetype>(i));
        const auto no = static_cast<SQLUSMALLINT>(i + 1);
        SQLRETURN r = SQL_SUCCESS;
        switch (v.kind()) {
        case SqlValue::Kind::Null:
            b.ind[i] = SQL_NULL_DATA;
            // A Null is bound as a one-character VARCHAR with no buffer; only the indicator
            // carries SQL_NULL_DATA.
            r = SQLBindParameter(stmt, no, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0,
                                 &b.ind[i]);
            break;
        case SqlValue::Kind::Text: {
            b.text[i] = v.toText().toUtf8();
            b.ind[i] = b.text[i].size();
            // An empty text still declares a column size of 1. Texts longer than 4000 bytes are
            // declared as LONGVARCHAR.
            const SQLULEN size = std::max<SQLULEN>(1, static_cast<SQLULEN>(b.text[i].size()));
            r = SQLBindParameter(stmt, no, SQL_PARAM_INPUT, SQL_C_CHAR,
                                 size > 4000 ? SQL_LONGVARCHAR : SQL_VARCHAR, size, 0, b.text[i].data(),
                                 b.text[i].size(), &b.ind[i]);
            break;
        }
        case SqlValue::Kind::Decimal: {
            b.text[i] = v.toText().trimmed().toLatin1();
            b.ind[i] = b.text[i].size();
            const qsizetype dot = b.text[i].indexOf('.');
            // The scale is the number of digits after the dot: "12.50" gives 5 digits with a scale
            // of 2, and "7" gives 1 digit with a scale of 0.
            const SQLSMALLINT scale = dot < 0 ? 0 : static_cast<SQLSMALLINT>(b.text[i].size() - dot - 1);
            const SQLULEN digits = std::max<SQLULEN>(1, static_cast<SQLULEN>(b.text[i].size()));
            r = SQLBindParameter(stmt, no, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL, digits, scale,
                                 b.text[i].data(), b.text[i].size(), &b.ind[i]);
            break;
        }
        case SqlValue::Kind::Int:
            b.ints[i] = v.toInt();
            b.ind[i] = 0;
            r = SQLBindParameter(stmt, no, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &b.ints[i], 0,
                                 &b.ind[i]);
            break;
        case SqlValue::Kind::Date: {
            // The text must be in yyyy-MM-dd form; the date is split into the ODBC structure's
            // fields.
            const QDate d = QDate::fromString(v.toText(), QStringLiteral("yyyy-MM-dd"));
            b.dates[i] =
                SQL_DATE_STRUCT{static_cast<SQLSMALLINT>(d.year()), static_cast<SQLUSMALLINT>(d.month()),
                                static_cast<SQLUSMALLINT>(d.day())};
            b.ind[i] = 0;
            r = SQLBindParameter(stmt, no, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0,
                                 &b.dates[i], 0, &b.ind[i]);
            break;
        }
        case SqlValue::Kind::DateTime: {
            const QDateTime dt = QDateTime::fromString(v.toText(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            const QDate d = dt.date();
            const QTime t = dt.time();
            b.stamps[i] = SQL_TIMESTAMP_STRUCT{static_cast<SQLSMALLINT>(d.year()),
                                               static_cast<SQLUSMALLINT>(d.month()),
                                               static_cast<SQLUSMALLINT>(d.day()),
                                               static_cast<SQLUSMALLINT>(t.hour()),
                                               static_cast<SQLUSMALLINT>(t.minute()),
                                               static_cast<SQLUSMALLINT>(t.second()),
                                               0};
            b.ind[i] = 0;
            r = SQLBindParameter(stmt, no, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0,
                                 &b.stamps[i], 0, &b.ind[i]);
            break;
        }
        }
        check(r, SQL_HANDLE_STMT, stmt, "SQLBindParameter");
    }
}

} // namespace

OdbcConnection::OdbcConnection() = default;

OdbcConnection::~OdbcConnection() {
    try {
        // Destructors must not throw, so a failure while closing is only logged.
        close();
    } catch (...) {
        logErrore();
    }
}

void OdbcConnection::open(const QString& connectionString, const QString& user, const QString& password) {
    // Closing first frees the handles of any earlier connection, so open can be called again on
    // the same object.
    close();
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw VelmaroError(-1, QStringLiteral("Cannot allocate the ODBC environment"));
    // The handle is stored at once so that a later failure in open still leaves it for close to
    // free.
    m_env = env;
    check(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
          SQL_HANDLE_ENV, env, "SQLSetEnvAttr");
    SQLHDBC dbc = SQL_NULL_HDBC;
    check(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc), SQL_HANDLE_ENV, env, "SQLAllocHandle");
    m_dbc = dbc;
    // A 30-second login time-out; the return value of this call is not checked.
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(30), 0);

    QString cs = connectionString;
    // Texts cross as UTF-8 whatever the data source says.
    if (!cs.contains(QStringLiteral("CHARSET="), Qt::CaseInsensitive))
        cs += QStringLiteral(";CHARSET=utf8mb4");
    if (!user.isEmpty())
        cs += QStringLiteral(";UID=") + user;
    if (!password.isEmpty())
        cs += QStringLiteral(";PWD={") + password + QStringLiteral("}");
    QByteArray in = cs.toUtf8();
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    const SQLRETURN r =
        SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()),
                         static_cast<SQLSMALLINT>(in.size()), out, sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r)) {
        try {
            throwDiag(SQL_HANDLE_DBC, dbc, "SQLDriverConnect");
        } catch (...) {
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            SQLFreeHandle(SQL_HANDLE_ENV, env);
            // Both handles are freed here and m_open stays false, so the object is left fully
            // closed after a failed connect.
            m_dbc = m_env = nullptr;
            throw;
        }
    }
    // This is set before the sql_mode statement because run refuses to run on a closed connection.
    m_open = true;
    // -1 makes run's comparison with m_timeout differ, so the lock waits are sent to the server
    // with this session's first statement.
    m_lockWaits = -1;
    m_inTransaction = false;
    m_depth = 0;
    m_rollbackOnly = false;

    // Text values reach the statements escaped with backslashes
    // (sqlQuoteString): a server whose default mode turns backslash escapes
    // off would store them doubled, or let a quote end the literal. Every
    // other mode of the server is kept.
    try {
        // The mode list is wrapped in commas so that the entry can be removed wherever it sits:
        // ",STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES," becomes ",STRICT_TRANS_TABLES," and then
        // "STRICT_TRANS_TABLES".
        run(QStringLiteral("SET SESSION sql_mode = TRIM(BOTH ',' FROM REPLACE(CONCAT(',', "
                           "@@SESSION.sql_mode, ','), ',NO_BACKSLASH_ESCAPES,', ','))"),
            nullptr);
    } catch (...) {
        close();
        throw;
    }
}

// The statement time-out does not cover a wait for another connection's
// lock (the server's own wait is a day), so the session's lock waits end at
// the same time and a locked table ends the save with the server's message.
void OdbcConnection::applyLockWaits(int seconds) {
    // Set before the statement runs, so a failure leaves it to be set again.
    const int previous = m_lockWaits;
    // Setting the value before calling run also stops recursion: run calls applyLockWaits only
    // when m_lockWaits differs from m_timeout, and here they already match.
    m_lockWaits = seconds;
    // A value of zero or less is replaced by this fixed large number of seconds instead of being
    // sent as is.
    const QString value = QString::number(seconds > 0 ? seconds : 31536000);
    try {
        run(QStringLiteral("SET SESSION lock_wait_timeout = ") + value +
                QStringLiteral(", innodb_lock_wait_timeout = ") + value,
            nullptr);
    } catch (...) {
        m_lockWaits = previous;
        throw;
    }
}

void OdbcConnection::close() {
    if (m_dbc) {
        if (m_open) {
            // A transaction still open when the connection closes is rolled back before the
            // disconnect.
            if (m_inTransaction)
                SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
            SQLDisconnect(m_dbc);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        m_dbc = nullptr;
    }
    if (m_env) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_env = nullptr;
    }
    m_open = false;
    m_inTransaction = false;
    m_depth = 0;
    m_rollbackOnly = false;
}

bool OdbcConnection::isOpen() const {
    return m_open;
}

std::optional<RecordSet> OdbcConnection::execute(const QString& sql) {
    return run(sql, nullptr);
}

std::optional<RecordSet> OdbcConnection::execute(const QString& sql, const QVector<SqlValue>& params) {
    return run(sql, &params);
}

RecordSet OdbcConnection::query(const QString& sql, const QVector<SqlValue>& params) {
    auto rs = run(sql, &params);
    // A statement that returns no columns gives an empty RecordSet rather than nothing.
    return rs ? std::move(*rs) : RecordSet();
}

std::optional<RecordSet> OdbcConnection::run(const QString& sql, const QVector<SqlValue>* params) {
    if (!m_open)
        throw VelmaroError::istruzione(3709, QStringLiteral("The connection is closed."));
    // A statement may wait on another connection's lock: the user sees it.
    BusyCursor busy;
    // The time-outs are applied only when they have changed, so a change to m_timeout reaches the
    // server with the next statement.
    if (m_lockWaits != m_timeout)
        applyLockWaits(m_timeout);
    if (m_observer)
        m_observer(sql, params ? *params : QVector<SqlValue>());
    // The row count is reset first, so a statement whose count cannot be read leaves -1 rather
    // than the previous statement's count.
    m_righe = -1;
    StmtHandle stmt;
    check(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt.h), SQL_HANDLE_DBC, m_dbc, "SQLAllocHandle");
    SQLSetStmtAttr(stmt.h, SQL_ATTR_QUERY_TIMEOUT,
                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_timeout)), 0);

    QByteArray text = sql.toUtf8();
    BoundParams bound;
    SQLRETURN r;
    // Without parameters the text is sent directly; with them it is prepared and bound. bound
    // stays in scope until after SQLExecute because the driver reads its buffers during execution.
    if (params && !params->isEmpty()) {
        check(
            SQLPrepare(stmt.h, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())),
            SQL_HANDLE_STMT, stmt.h, "SQLPrepare");
        bindParams(stmt.h, *params, bound);
        r = SQLExecute(stmt.h);
    } else {
        r = SQLExecDirect(stmt.h, reinterpret_cast<SQLCHAR*>(text.data()),
                          static_cast<SQLINTEGER>(text.size()));
    }
    check(r, SQL_HANDLE_STMT, stmt.h, "SQLExecute");
    SQLLEN righe = -1;
    if (SQL_SUCCEEDED(SQLRowCount(stmt.h, &righe)))
        m_righe = righe;

    SQLSMALLINT cols = 0;
    check(SQLNumResultCols(stmt.h, &cols), SQL_HANDLE_STMT, stmt.h, "SQLNumResultCols");
    // Statements with no result columns, such as INSERT or SET, end here and return nothing.
    if (cols <= 0)
        return std::nullopt;

    QStringList names;
    QVector<FieldType> types;
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
        SQLCHAR name[256] = {0};
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeCol(stmt.h, c, name, sizeof name, &nameLen, &type, &size, &digits, &nullable),
              SQL_HANDLE_STMT, stmt.h, "SQLDescribeCol");
        names << QString::fromUtf8(reinterpret_cast<const char*>(name));
        types << fieldTypeOf(type);
    }
    RecordSet rs;
    rs.setColumns(names, types);
    for (;;) {
        r = SQLFetch(stmt.h);
        if (r == SQL_NO_DATA)
            break;
        check(r, SQL_HANDLE_STMT, stmt.h, "SQLFetch");
        QVector<std::optional<QByteArray>> row;
        row.reserve(cols);
        for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c)
            row.append(readCell(stmt.h, c, types.at(c - 1) == FieldType::Binary));
        rs.appendRow(std::move(row));
    }
    // The recordset is positioned on its first row before it is returned.
    rs.moveFirst();
    return rs;
}

void OdbcConnection::setAutoCommit(bool on) {
    check(SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT,
                            reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0),
          SQL_HANDLE_DBC, m_dbc, "SQLSetConnectAttr");
}

// Transactions nest: only the outermost commit ends the transaction, and a
// rollback at any depth makes the whole of it roll back.
void OdbcConnection::beginTransaction() {
    if (!m_open)
        throw VelmaroError::istruzione(3709, QStringLiteral("The connection is closed."));
    // Only the outermost begin turns autocommit off and clears the rollback-only flag; inner
    // begins only increase the depth.
    if (m_depth == 0) {
        setAutoCommit(false);
        m_inTransaction = true;
        m_rollbackOnly = false;
    }
    ++m_depth;
}

void OdbcConnection::commit() {
    if (m_depth == 0)
        return;
    // An inner commit only decreases the depth. For example begin, begin, rollback, commit ends
    // with a rollback at the outer commit.
    if (--m_depth > 0)
        return;
    const bool rollBack = m_rollbackOnly;
    const SQLRETURN r = SQLEndTran(SQL_HANDLE_DBC, m_dbc, rollBack ? SQL_ROLLBACK : SQL_COMMIT);
    m_inTransaction = false;
    m_rollbackOnly = false;
    // Autocommit is restored before the result is checked, so a failed end still leaves the
    // connection in autocommit mode.
    SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    check(r, SQL_HANDLE_DBC, m_dbc, "SQLEndTran");
    // After ending with a rollback, the outer commit throws so that its caller knows nothing was
    // written.
    if (rollBack)
        throw VelmaroError::istruzione(-1, QStringLiteral("Transaction rolled back."));
}

void OdbcConnection::rollback() {
    if (m_depth == 0)
        return;
    // The flag is set even on an inner rollback, so the outermost commit rolls back instead of
    // committing.
    m_rollbackOnly = true;
    if (--m_depth > 0)
        return;
    const SQLRETURN r = SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
    m_inTransaction = false;
    m_rollbackOnly = false;
    SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    check(r, SQL_HANDLE_DBC, m_dbc, "SQLEndTran");
}

StatementRecorder::StatementRecorder(OdbcConnection& conn)
    : m_conn(conn), m_previous(conn.statementObserver()) {
    m_conn.setStatementObserver([this](const QString& sql, const QVector<SqlValue>& params) {
        m_statements.append({sql, params});
        if (m_previous)
            m_previous(sql, params);
    });
}

StatementRecorder::~StatementRecorder() {
    // The previous observer is put back when the recorder is destroyed, so recording ends with the
    // recorder's lifetime.
    m_conn.setStatementObserver(m_previous);
}

QVector<StatementRecorder::Statement> StatementRecorder::repeated() const {
    const auto same = [](const Statement& a, const Statement& b) {
        // Two statements are the same only if the SQL text, the number of parameters and each
        // parameter's kind and text all match.
        if (a.sql != b.sql || a.params.size() != b.params.size())
            return false;
        for (qsizetype i = 0; i < a.params.size(); ++i) {
            if (a.params.at(i).kind() != b.params.at(i).kind() ||
                a.params.at(i).toText() != b.params.at(i).toText())
                return false;
        }
        return true;
    };
    QVector<Statement> twice;
    for (qsizetype i = 0; i < m_statements.size(); ++i) {
        const Statement& s = m_statements.at(i);
        const auto isS = [&](const Statement& other) { return same(other, s); };
        // A statement already reported is skipped. For example A, B, A, A gives just [A], and the
        // output follows the order of first occurrence.
        if (std::any_of(twice.cbegin(), twice.cend(), isS))
            continue;
        if (std::any_of(m_statements.cbegin() + i + 1, m_statements.cend(), isS))
            twice.append(s);
    }
    return twice;
}
