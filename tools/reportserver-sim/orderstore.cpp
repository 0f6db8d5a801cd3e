/*
 * Reads one work order through plain ODBC calls and turns its row into caption–value pairs.
 * readOrder allocates the environment, connection and statement, in that order, into a Handles
 * object whose destructor frees them on every exit, including the exceptions that check throws
 * with the driver's first diagnostic. The query binds the order number as a 64-bit parameter and
 * returns fifteen shown columns followed by the opening year. column reads each value in 4096-byte
 * chunks.
 */
#include "reportserver-sim/orderstore.h"

#include <sql.h>
#include <sqlext.h>
#include <stdexcept>

namespace rssim {

namespace {

// The report's query: the order with its state's description.
const char* const kOrderQuery =
    "SELECT l.idLumo03, l.idProgetto, p.descrizione, l.descrizione, l.note, "
    "DATE_FORMAT(l.dataApertura, '%d/%m/%Y'), DATE_FORMAT(l.dataConsegna, '%d/%m/%Y'), l.richiedente, "
    "l.clienteRichiedente, l.destinazione, l.programmatore, l.stato, a.descrizioneAvanzamentoLumo03, "
    "l.oreProgrammazionePreviste, l.modulo, YEAR(l.dataApertura) "
    "FROM lumo03 l LEFT JOIN progetti p ON p.idProgetto = l.idProgetto "
    "LEFT JOIN avanzamentolumo03 a ON a.avanzamentoLumo03 = l.stato WHERE l.idLumo03 = ?";

// One caption per selected column, in the same order, for the first 15 columns; the 16th, the
// year, has no caption and is read on its own.
const char* const kCaptions[] = {
    "Ordine",        "Progetto",      "Descrizione progetto", "Descrizione",  "Note",
    "Data apertura", "Data consegna", "Richiedente",          "Cliente",      "Destinazione",
    "Programmatore", "Stato",         "Descrizione stato",    "Ore previste", "Modulo"};
constexpr int kCaptionCount = sizeof kCaptions / sizeof kCaptions[0];

QString diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    SQLCHAR state[6] = {};
    SQLCHAR text[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Only the first diagnostic record is read; when even that fails, a generic text is used.
    if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length)))
        return QString::fromUtf8(reinterpret_cast<const char*>(text));
    return QStringLiteral("ODBC error");
}

// Frees the handles whatever happens.
class Handles {
  public:
    // Frees the statement, then the connection (disconnecting only after a successful connect),
    // then the environment: the reverse of allocation.
    ~Handles() {
        if (stmt)
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        if (dbc) {
            if (connected)
                SQLDisconnect(dbc);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        }
        if (env)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    SQLHSTMT stmt = nullptr;
    bool connected = false;
};

void check(SQLRETURN r, SQLSMALLINT type, SQLHANDLE handle) {
    if (!SQL_SUCCEEDED(r))
        throw std::runtime_error(diagnostics(type, handle).toStdString());
}

// A column as text; a null one as "".
QString column(SQLHSTMT stmt, SQLUSMALLINT no) {
    QByteArray value;
    char buffer[4096];
    // SQLGetData returns SQL_SUCCESS_WITH_INFO while more of the value remains, so the loop keeps
    // appending until SQL_SUCCESS or SQL_NO_DATA.
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(stmt, no, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        if (r == SQL_NO_DATA)
            break;
        check(r, SQL_HANDLE_STMT, stmt);
        // A null column gives a null QString, which reads as empty.
        if (indicator == SQL_NULL_DATA)
            return QString();
        // A chunk cut short holds sizeof buffer - 1 bytes, the last byte being the terminating
        // zero; a 5000-byte value arrives as 4095 and then 905 bytes.
        const qsizetype got = indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer)
                                  ? static_cast<qsizetype>(sizeof buffer - 1)
                                  : static_cast<qsizetype>(indicator);
        value.append(buffer, got);
        if (r == SQL_SUCCESS)
            break;
    }
    return QString::fromUtf8(value);
}

} // namespace

std::optional<OrderReport> readOrder(const QString& connectionString, qint64 number) {
    Handles h;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.env)))
        throw std::runtime_error("ODBC environment not available");
    // ODBC 3 behaviour is declared before the connection handle is allocated from this
    // environment.
    SQLSetEnvAttr(h.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    check(SQLAllocHandle(SQL_HANDLE_DBC, h.env, &h.dbc), SQL_HANDLE_ENV, h.env);
    QByteArray in = connectionString.toUtf8();
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // With NOPROMPT, a connection text lacking details fails instead of asking for them.
    check(SQLDriverConnect(h.dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS, out, sizeof out,
                           &outLength, SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, h.dbc);
    // Set only after a successful connect, so the destructor disconnects only then.
    h.connected = true;
    check(SQLAllocHandle(SQL_HANDLE_STMT, h.dbc, &h.stmt), SQL_HANDLE_DBC, h.dbc);
    check(SQLPrepare(h.stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(kOrderQuery)), SQL_NTS),
          SQL_HANDLE_STMT, h.stmt);
    SQLBIGINT id = number;
    check(SQLBindParameter(h.stmt, 1, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &id, 0, nullptr),
          SQL_HANDLE_STMT, h.stmt);
    check(SQLExecute(h.stmt), SQL_HANDLE_STMT, h.stmt);
    const SQLRETURN fetched = SQLFetch(h.stmt);
    // No row is the one non-error outcome that gives nothing; it is tested before check, which
    // would throw on SQL_NO_DATA.
    if (fetched == SQL_NO_DATA)
        return std::nullopt;
    check(fetched, SQL_HANDLE_STMT, h.stmt);
    OrderReport report;
    // Columns are read in increasing order, 1 to 15 and then 16, as SQLGetData reads unbound
    // columns.
    for (int i = 0; i < kCaptionCount; ++i)
        report.fields.append(
            {QString::fromUtf8(kCaptions[i]), column(h.stmt, static_cast<SQLUSMALLINT>(i + 1))});
    // The shown number is the first column's text, as the database returns it.
    report.number = report.fields.constFirst().second;
    report.year = column(h.stmt, kCaptionCount + 1);
    return report;
}

} // namespace rssim
