/*
 * Gives handlers access through RunContext to SimCore's state, counters and files, and maps
 * program and function pairs to handlers in Dispatcher. parseCobrun splits a "cobrun" command line
 * into the program, function and arguments that the lookup and the handlers use.
 */
#include "backoffice-sim/dispatcher.h"

#include "backoffice-sim/codec.h"
#include "backoffice-sim/core.h"

#include <QJsonValue>
#include <QRegularExpression>

namespace bosim {

QJsonObject& RunContext::state() {
    return m_core.state;
}

qint64 RunContext::nextNumber(const QString& counter, qint64 first) {
    QJsonObject counters = m_core.state.value(QStringLiteral("contatori")).toObject();
    const QJsonValue last = counters.value(counter);
    // An absent or non-numeric counter starts at `first`. Otherwise the last value plus one is
    // stored and returned, so "attivita/2401" at 3 yields 4.
    const qint64 next = last.isDouble() ? qint64(last.toDouble()) + 1 : first;
    counters.insert(counter, double(next));
    m_core.state.insert(QStringLiteral("contatori"), counters);
    return next;
}

std::optional<QByteArray> RunContext::file(const QString& serverPath) const {
    return m_core.loadFile(serverPath);
}

std::optional<QStringList> RunContext::fileLines(const QString& serverPath) const {
    const std::optional<QByteArray> bytes = file(serverPath);
    if (!bytes)
        return std::nullopt;
    // A trailing newline adds no empty last line, and CRLF endings lose their "\r". For example
    // "a\r\nb\n" gives ["a","b"], and an empty file gives an empty list.
    QStringList lines = decode1252(*bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

bool RunContext::storeFile(const QString& serverPath, const QByteArray& data) {
    return m_core.storeFile(serverPath, data, nullptr);
}

void Dispatcher::add(const QString& program, const QString& function, RunHandler handler) {
    // Adding the same program and function again replaces the earlier handler.
    m_handlers[program][function] = std::move(handler);
}

bool Dispatcher::knowsProgram(const QString& program) const {
    return m_handlers.contains(program);
}

const RunHandler* Dispatcher::find(const QString& program, const QString& function) const {
    const auto p = m_handlers.constFind(program);
    if (p == m_handlers.constEnd())
        return nullptr;
    const auto f = p->constFind(function);
    return f == p->constEnd() ? nullptr : &f.value();
}

std::optional<CobolRun> parseCobrun(const QString& line, QString* why) {
    static const QRegularExpression shape(
        QStringLiteral("^cobrun /usr/menu/([A-Za-z0-9_]+\\.int) ([A-Za-z0-9 ,./_:-]*)$"));
    const QRegularExpressionMatch m = shape.match(line);
    if (!m.hasMatch()) {
        if (why)
            *why = QStringLiteral("riga cobrun non valida: ") + line;
        return std::nullopt;
    }
    CobolRun run;
    run.commandLine = line;
    run.program = m.captured(1);
    run.parameters = m.captured(2);
    const qsizetype comma = run.parameters.indexOf(QLatin1Char(','));
    // Without a comma the whole parameter text is the function and arguments stay empty. "KORVEN,"
    // gives one empty argument, and "CNF,012," gives "012" and "".
    if (comma < 0) {
        run.function = run.parameters;
    } else {
        run.function = run.parameters.left(comma);
        run.arguments = run.parameters.mid(comma + 1).split(QLatin1Char(','));
    }
    static const QRegularExpression functionShape(QStringLiteral("^[A-Z0-9]+$"));
    // The function must be non-empty upper-case letters and digits, so empty parameters or ones
    // starting with a comma are refused.
    if (!functionShape.match(run.function).hasMatch()) {
        if (why)
            *why = QStringLiteral("codice funzione non valido: ") + line;
        return std::nullopt;
    }
    return run;
}

} // namespace bosim
