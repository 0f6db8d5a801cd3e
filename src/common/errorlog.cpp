#include "common/errorlog.h"

#include "common/error.h"
#include "common/session.h"

#include <QStringList>
#include <exception>
#include <utility>

namespace {

// Writes the line that line() builds. The only catch that stays silent: a
// line that cannot be built or written (no memory, a log in a bad state) has
// nowhere else to go, and the caller is often reporting a failure it must
// survive.
template <class Line> void write(Line&& line) noexcept {
    try {
        const auto [text, tags] = line();
        gLog.AddToLog(text, tags);
    } catch (...) {
    }
}

} // namespace

void logLine(const QString& text, const QString& context) noexcept {
    write([&] {
        return std::pair{text, context.isEmpty() ? QStringList{gIdPc} : QStringList{gIdPc, context}};
    });
}

QString procedureName(const std::source_location& where) {
    // "std::optional<int> ns::{anonymous}::Panel::save(int)::<lambda()>": the
    // name runs from the last blank before the first "(" outside template
    // brackets to that "(".
    const QString full = QString::fromUtf8(where.function_name());
    qsizetype start = 0;
    qsizetype end = full.size();
    int depth = 0;
    for (qsizetype i = 0; i < full.size(); ++i) {
        const QChar c = full.at(i);
        if (c == QLatin1Char('<'))
            ++depth;
        else if (c == QLatin1Char('>') && depth > 0)
            --depth;
        else if (depth == 0 && c == QLatin1Char(' '))
            start = i + 1;
        else if (depth == 0 && c == QLatin1Char('(')) {
            end = i;
            break;
        }
    }
    QString name = full.mid(start, end - start);
    name.remove(QStringLiteral("{anonymous}::"));
    return name;
}

void logErrore(std::source_location where) noexcept {
    const std::exception_ptr caught = std::current_exception();
    write([&] {
        QString text = QStringLiteral("ERRORE -1 - Errore sconosciuto");
        if (caught) {
            try {
                std::rethrow_exception(caught);
            } catch (const VelmaroError& e) {
                text = QStringLiteral("ERRORE ") + QString::number(e.number()) + QStringLiteral(" - ") +
                       e.description();
            } catch (const std::exception& e) {
                text = QStringLiteral("ERRORE -1 - ") + QString::fromLocal8Bit(e.what());
            } catch (...) {
                // Not one of ours nor a standard one: the fixed text above says so.
            }
        }
        return std::pair{text, QStringList{gIdPc, procedureName(where)}};
    });
}
