/*
 * Holds one ODBC environment and one connection handle. The environment is set to ODBC 3 behaviour
 * and the connection is made without prompting. Each run allocates a statement handle and frees it
 * before returning. Every column of every row is read into a 4096-byte buffer and thrown away, so
 * fetching counts in the time.
 */
#include "rawodbc.h"

#include <algorithm>
#include <sql.h>
#include <sqlext.h>
#include <vector>

RawOdbc::~RawOdbc() {
    close();
}

bool RawOdbc::open(const QByteArray& connectionString) {
    // Reopening first frees the handles of any earlier connection.
    close();
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return false;
    m_env = env;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC dbc = SQL_NULL_HDBC;
    // m_env stays set here; close or the destructor frees it.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)))
        return false;
    m_dbc = dbc;
    QByteArray cs = connectionString;
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()),
                                        static_cast<SQLSMALLINT>(cs.size()), out, sizeof out, &outLen,
                                        SQL_DRIVER_NOPROMPT))) {
        // Frees both handles, leaving the object closed.
        close();
        return false;
    }
    return true;
}

void RawOdbc::close() {
    if (m_dbc) {
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        m_dbc = nullptr;
    }
    if (m_env) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_env = nullptr;
    }
}

bool RawOdbc::run(const RawStatement& statement) {
    if (!m_dbc)
        return false;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &stmt)))
        return false;
    QByteArray sql = statement.sql;
    // The driver reads bound values through these buffers during SQLExecute, so they must live
    // until then.
    std::vector<QByteArray> values(static_cast<size_t>(statement.params.size()));
    std::vector<SQLLEN> lengths(values.size());
    SQLRETURN r;
    if (!statement.params.isEmpty()) {
        r = SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), static_cast<SQLINTEGER>(sql.size()));
        for (size_t i = 0; SQL_SUCCEEDED(r) && i < values.size(); ++i) {
            const std::optional<QByteArray>& v = statement.params.at(static_cast<qsizetype>(i));
            values[i] = v.value_or(QByteArray());
            // A missing value is bound as SQL_NULL_DATA.
            lengths[i] = v ? static_cast<SQLLEN>(values[i].size()) : SQL_NULL_DATA;
            // The column size is at least 1, so an empty string is not declared as size 0.
            r = SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                 SQL_VARCHAR, std::max<SQLULEN>(1, static_cast<SQLULEN>(values[i].size())), 0,
                                 values[i].data(), static_cast<SQLLEN>(values[i].size()), &lengths[i]);
        }
        if (SQL_SUCCEEDED(r))
            r = SQLExecute(stmt);
    } else {
        r = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), static_cast<SQLINTEGER>(sql.size()));
    }
    // SQL_NO_DATA, as from a statement touching no rows, still counts as success, but no rows are
    // fetched then.
    const bool ok = SQL_SUCCEEDED(r) || r == SQL_NO_DATA;
    if (SQL_SUCCEEDED(r)) {
        SQLSMALLINT cols = 0;
        SQLNumResultCols(stmt, &cols);
        char buf[4096];
        while (cols > 0 && SQL_SUCCEEDED(SQLFetch(stmt))) {
            for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
                SQLLEN ind = 0;
                // A field longer than the buffer is truncated and the rest is not read.
                SQLGetData(stmt, c, SQL_C_CHAR, buf, sizeof buf, &ind);
            }
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return ok;
}
