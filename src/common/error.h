#pragma once

#include <QString>
#include <exception>

// The one error type of the program: a number and a description, as the
// message boxes and the log show them ("<number> - <description>").
// Database errors carry the server's native error number.
class VelmaroError : public std::exception {
  public:
    VelmaroError(long number, QString description)
        : m_number(number), m_description(std::move(description)), m_what(m_description.toUtf8()) {}

    // A statement the database did not run or whose rows it did not give (the
    // server's refusal, a lock wait, a lost connection), as opposed to a value
    // of a row that cannot be used. A copy keeps it.
    static VelmaroError istruzione(long number, QString description) {
        VelmaroError e(number, std::move(description));
        e.m_istruzione = true;
        return e;
    }
    bool istruzioneFallita() const noexcept { return m_istruzione; }

    long number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

  private:
    long m_number;
    QString m_description;
    QByteArray m_what;
    bool m_istruzione = false;
};
