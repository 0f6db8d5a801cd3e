// The floor of the start-up benchmark: what any start-up must do at least. A
// bare window shown after a bare ODBC connection has run the master-list
// statements, each row fetched. The program links Qt Widgets and the ODBC
// driver manager only.
//
//   velmaro-bench-floor <connection string> <statement>...
//
// Prints "SHOWN" when the window first paints, then ends.

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <sql.h>
#include <sqlext.h>

namespace {

class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::fputs("SHOWN\n", stdout);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool m_done = false;
};

bool runStatements(const QByteArray& connection, const QList<QByteArray>& statements) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return false;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    QByteArray cs = connection;
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()),
                                        static_cast<SQLSMALLINT>(cs.size()), out, sizeof out, &outLen,
                                        SQL_DRIVER_NOPROMPT)))
        return false;
    bool ok = true;
    for (QByteArray sql : statements) {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        if (!SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()),
                                         static_cast<SQLINTEGER>(sql.size())))) {
            ok = false;
        } else {
            SQLSMALLINT cols = 0;
            SQLNumResultCols(stmt, &cols);
            char buf[4096];
            while (SQL_SUCCEEDED(SQLFetch(stmt))) {
                for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
                    SQLLEN ind = 0;
                    SQLGetData(stmt, c, SQL_C_CHAR, buf, sizeof buf, &ind);
                }
            }
        }
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    }
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return 2;
    QList<QByteArray> statements;
    for (int i = 2; i < args.size(); ++i)
        statements << args.at(i).toUtf8();
    if (!runStatements(args.at(1).toUtf8(), statements))
        return 1;
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.resize(640, 480);
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.show();
    return app.exec();
}
