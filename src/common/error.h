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

    long number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

  private:
    long m_number;
    QString m_description;
    QByteArray m_what;
};
