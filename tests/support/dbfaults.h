#pragma once

#include "db/odbcconnection.h"
#include "support/testdatabase.h"

#include <QString>
#include <atomic>
#include <stdexcept>

// Database faults for the save tests.

// While it lives, the database refuses every write of one kind ("INSERT",
// "UPDATE" or "DELETE") on one table with error 1644 and the text
// "scrittura rifiutata".
class WriteRefusal {
  public:
    WriteRefusal(OdbcConnection& conn, const QString& table, const QString& operation)
        : m_conn(conn), m_name(QStringLiteral("rifiuta_%1").arg(++s_counter)) {
        m_conn.execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW "
                                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'scrittura rifiutata'")
                           .arg(m_name, operation, table));
    }
    ~WriteRefusal() {
        try {
            m_conn.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + m_name);
        } catch (...) {
            ADD_FAILURE() << "trigger " << m_name.toStdString() << " left behind";
        }
    }
    WriteRefusal(const WriteRefusal&) = delete;
    WriteRefusal& operator=(const WriteRefusal&) = delete;

  private:
    OdbcConnection& m_conn;
    QString m_name;
    inline static std::atomic<int> s_counter{0};
};

// While it lives, another connection holds a write lock on the table and the
// program's connection gives up waiting after `seconds` (its statement
// time-out, which its lock waits follow).
class TableHeld {
  public:
    TableHeld(OdbcConnection& program, const QString& database, const QString& table, int seconds = 1)
        : m_program(program), m_saved(program.queryTimeout()) {
        m_other.open(TestDatabase::connectionString(database));
        m_other.execute(QStringLiteral("LOCK TABLES ") + table + QStringLiteral(" WRITE"));
        m_program.setQueryTimeout(seconds);
    }
    ~TableHeld() {
        m_program.setQueryTimeout(m_saved);
        m_other.close(); // releases the lock
    }
    TableHeld(const TableHeld&) = delete;
    TableHeld& operator=(const TableHeld&) = delete;

  private:
    OdbcConnection& m_program;
    int m_saved;
    OdbcConnection m_other;
};

// While it lives, another connection holds every row of the table, and the
// gaps between them, in an open transaction: reads go on, while a write of
// the program's connection gives up after `seconds` (its statement time-out,
// which the session's lock waits follow).
class RowsHeld {
  public:
    RowsHeld(OdbcConnection& program, const QString& database, const QString& table, int seconds = 1)
        : m_program(program), m_saved(program.queryTimeout()) {
        m_other.open(TestDatabase::connectionString(database));
        m_other.beginTransaction();
        m_other.execute(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" FOR UPDATE"));
        m_program.setQueryTimeout(seconds);
    }
    ~RowsHeld() {
        m_program.setQueryTimeout(m_saved);
        m_other.close(); // rolls back, which releases the rows
    }
    RowsHeld(const RowsHeld&) = delete;
    RowsHeld& operator=(const RowsHeld&) = delete;

  private:
    OdbcConnection& m_program;
    int m_saved;
    OdbcConnection m_other;
};

// While it lives, every statement of the program's connection whose text
// holds `piece` fails before it runs, with a failure no database error names
// (std::runtime_error "lettura interrotta", shown as "-1 - lettura interrotta").
class StatementInterrupted {
  public:
    StatementInterrupted(OdbcConnection& program, const QString& piece) : m_program(program) {
        m_program.setStatementObserver([piece](const QString& sql, const QVector<SqlValue>&) {
            if (sql.contains(piece))
                throw std::runtime_error("lettura interrotta");
        });
    }
    ~StatementInterrupted() { m_program.setStatementObserver({}); }
    StatementInterrupted(const StatementInterrupted&) = delete;
    StatementInterrupted& operator=(const StatementInterrupted&) = delete;

  private:
    OdbcConnection& m_program;
};
