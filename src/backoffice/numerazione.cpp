#include "backoffice/numerazione.h"

#include "backoffice/callframe.h"
#include "common/numbers.h"

#include <limits>
#include <optional>

namespace {

// Digits only, blanks around them allowed; none for anything else or a
// number beyond 32 bits.
std::optional<qint32> numeroIntero(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 10)
        return std::nullopt;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const qint64 v = t.toLongLong();
    if (v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(v);
}

struct Member {
    const char* program;
    QString parameters;
    QString logText;
    const char* prefix;
    int startChar; // 1-based position where the number starts
    qint32 replyFailure;
    bool parametersChecked = true;
};

// The inline call shared by the five members; connectFailed (when given) tells
// whether the server could not be reached.
qint32 ultimoNumero(const Member& m, bool* connectFailed = nullptr) {
    if (connectFailed)
        *connectFailed = false;
    const QString program = QString::fromLatin1(m.program);
    const QString prefix = QString::fromLatin1(m.prefix);
    InlineCall call;
    call.program = program;
    call.function = QStringLiteral("ULT");
    call.parameters = m.parameters;
    call.logText = m.logText;
    call.parametersChecked = m.parametersChecked;

    const InlineReply reply = runInlineCall(call);
    switch (reply.outcome) {
    case InlineReply::Outcome::ConnectFailed:
        if (connectFailed)
            *connectFailed = true;
        return m.replyFailure;
    case InlineReply::Outcome::RunFailed:
        return -1;
    case InlineReply::Outcome::Replied:
        break;
    }
    if (reply.lines.isEmpty()) {
        showBackofficeError(QStringLiteral("ERRORE COBOL"));
        return m.replyFailure;
    }
    const QString& line = reply.lines.first();
    if (!line.startsWith(prefix, Qt::CaseSensitive)) {
        showBackofficeError(QStringLiteral("ERRORE COBOL ") + line);
        return m.replyFailure;
    }
    // The number is a record's identity in both stores: anything but a whole
    // number after the prefix would book over another record. A number below 1
    // is refused by each caller with its own message.
    const std::optional<qint32> numero = numeroIntero(line.mid(m.startChar - 1));
    if (!numero) {
        showBackofficeError(QStringLiteral("ERRORE COBOL ") + line);
        return m.replyFailure;
    }
    return *numero;
}

QString logText(const char* program, const QString& parameter = QString()) {
    return testoScedulo(QString::fromLatin1(program), QStringLiteral("ULT"),
                        QStringLiteral("      Parametri=")) +
           parameter;
}

} // namespace

qint32 getUltimoNumeroProgetto(bool* connessioneFallita) {
    return ultimoNumero(
        {"TRB371.int", QStringLiteral("ULT,"), logText("TRB371.int"), "Numero Progetto", 16, -1},
        connessioneFallita);
}

qint32 getUltimoNumeroMandatoNA(bool* connessioneFallita) {
    return ultimoNumero({"TRBKNS.int", QStringLiteral("ULT,"), logText("TRBKNS.int"), "@MANDATO NA ", 13, 0},
                        connessioneFallita);
}

qint32 getUltimoNumeroLumoXL(const QString& ditta, bool* connessioneFallita) {
    // The company code goes bare on the command line.
    const bool ok = isCode(ditta, 10);
    return ultimoNumero({"TRB301.int", QStringLiteral("ULT,") + ditta + QLatin1Char(','),
                         logText("TRB301.int", ditta), "Numero LumoXL", 15, -1, ok},
                        connessioneFallita);
}

qint32 getUltimoNumeroAttivita(const QString& progetto, bool* connessioneFallita) {
    const bool ok = isWholeNumber(progetto);
    return ultimoNumero({"TRB372.int", QStringLiteral("ULT,") + progetto, logText("TRB372.int", progetto),
                         "Numero Attivita", 16, -1, ok},
                        connessioneFallita);
}

qint32 getUltimoNumeroOdl(bool* connessioneFallita) {
    return ultimoNumero({"TRBPGM.int", QStringLiteral("ULT,"), logText("TRBPGM.int"), "Numero Odl", 12, -1},
                        connessioneFallita);
}
