#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace bosim {

class SimCore;

// One "cobrun /usr/menu/<program> <parameters>" line, taken apart.
struct CobolRun {
    QString commandLine;
    QString program;    // "TRB371.int"
    QString parameters; // everything after the blank, e.g. "ULT,"
    QString function;   // parameters up to the first comma, e.g. "ULT"
    // The comma-separated values after the function, as sent: "ULT," gives
    // {""}, "ULT,012," gives {"012", ""}, "MODULI" gives {}.
    QStringList arguments;
};

// What a handler may use while it answers one run. Everything it does happens
// under the simulator's lock, so it may read and change the state freely.
class RunContext {
  public:
    RunContext(SimCore& core, const CobolRun& run, int session)
        : m_core(core), m_run(run), m_session(session) {}

    const CobolRun& run() const { return m_run; }
    const QString& function() const { return m_run.function; }
    const QStringList& arguments() const { return m_run.arguments; }
    int session() const { return m_session; }

    // The whole persistent state (saved to the state file after the batch).
    QJsonObject& state();
    // The next number of a named counter (state "contatori"): the last one
    // handed out plus one, or first when there is none yet.
    qint64 nextNumber(const QString& counter, qint64 first);
    // A file the client uploaded (or that was seeded), by its server path
    // ("/usr/tmp/<name>", "/usr/doc/<name>").
    std::optional<QByteArray> file(const QString& serverPath) const;
    // The same, decoded from Windows-1252 and split into lines (LF, a CR
    // before it dropped; no empty last line for a final line end).
    std::optional<QStringList> fileLines(const QString& serverPath) const;
    // Stores a file the client may download; false for a path outside the sandbox.
    bool storeFile(const QString& serverPath, const QByteArray& data);

  private:
    SimCore& m_core;
    const CobolRun& m_run;
    int m_session;
};

// Answers one run with its output lines (none is a valid answer).
using RunHandler = std::function<QStringList(RunContext&)>;

// One handler per program and function code.
class Dispatcher {
  public:
    void add(const QString& program, const QString& function, RunHandler handler);
    bool knowsProgram(const QString& program) const;
    const RunHandler* find(const QString& program, const QString& function) const;

  private:
    QHash<QString, QHash<QString, RunHandler>> m_handlers;
};

// Parses a command line strictly: "cobrun /usr/menu/", a program name of
// letters, digits and "_" ending ".int", one blank, then parameters made only
// of letters, digits, blanks and , . / _ : - (nothing a shell would act on),
// beginning with a function code of capitals and digits.
// None, with the reason, for anything else.
std::optional<CobolRun> parseCobrun(const QString& line, QString* why = nullptr);

// The standard programs and functions (handlers.cpp).
void registerStandardHandlers(Dispatcher& dispatcher);

} // namespace bosim
