#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// A bare ODBC client on one open connection: the floor of what running a
// statement costs. Each statement runs as the program's layer sends it (a
// statement with values prepared and each value bound, as text; any other
// run directly) and every field of every row is fetched as text.
struct RawStatement {
    QByteArray sql;
    // Bound values in order; none for a Null.
    QList<std::optional<QByteArray>> params;

    bool operator==(const RawStatement&) const = default;
};

class RawOdbc {
  public:
    RawOdbc() = default;
    ~RawOdbc();
    RawOdbc(const RawOdbc&) = delete;
    RawOdbc& operator=(const RawOdbc&) = delete;

    bool open(const QByteArray& connectionString);
    void close();
    // False when the statement fails.
    bool run(const RawStatement& statement);

  private:
    void* m_env = nullptr;
    void* m_dbc = nullptr;
};
