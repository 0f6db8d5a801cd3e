/*
 * Holds the helpers that the back-office handler groups share, plus the entry point that loads
 * every group into one Dispatcher by calling each registration function declared in handlers.h. A
 * handler checks its arguments with isDigits and isAlnumCode and answers parameterError when they
 * do not fit. It uses readUploadedRecord to turn the first line of a /usr/tmp/ file into a JSON
 * object keyed by field names, or into the error line the program writes.
 */
#include "backoffice-sim/handlers.h"

#include <QRegularExpression>

namespace bosim {

void registerStandardHandlers(Dispatcher& dispatcher) {
    // Each group of functions registers itself here.
    registerNumberingHandlers(dispatcher);
    registerOrdiniHandlers(dispatcher);
    registerValoriConfermeHandlers(dispatcher);
    registerAttivitaHandlers(dispatcher);
    registerRichiesteHandlers(dispatcher);
    registerMandatiConsulentiHandlers(dispatcher);
    registerMandatiTecniciHandlers(dispatcher);
    registerProgettiModuliHandlers(dispatcher);
    registerConfermeHandlers(dispatcher);
}

// Empty text fails because the pattern needs at least one digit; a sign or blank also fails, so
// "-12" and " 12" are rejected.
bool isDigits(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(text).hasMatch();
}

// Length is counted in characters before matching, and empty text fails the match, so a valid code
// has 1 to maxLength ASCII letters or digits.
bool isAlnumCode(const QString& text, int maxLength) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]+$"));
    return text.size() <= maxLength && re.match(text).hasMatch();
}

// Parameters already begin with the function, so run "ULT,x" gives "ERRORE PARAMETRI ULT ULT,x".
QStringList parameterError(const CobolRun& run) {
    return {QStringLiteral("ERRORE PARAMETRI ") + run.function + QLatin1Char(' ') + run.parameters};
}

std::optional<QJsonObject> readUploadedRecord(RunContext& c, const QString& path, const QStringList& names,
                                              QString* why) {
    // why is written without a null check, so every caller must pass a valid pointer.
    if (!path.startsWith(QLatin1String("/usr/tmp/"))) {
        *why = QStringLiteral("ERRORE PARAMETRI ") + c.run().parameters;
        return std::nullopt;
    }
    const std::optional<QStringList> lines = c.fileLines(path);
    // A missing file and an empty file give the same error.
    if (!lines || lines->isEmpty()) {
        *why = QStringLiteral("ERRORE FILE ") + path;
        return std::nullopt;
    }
    // Only the first line is read; any later lines are ignored.
    const QStringList fields = lines->first().split(QLatin1Char('|'));
    // Each field ends with "|", so splitting leaves one extra, empty last item: for 3 names,
    // "a|b|c|" gives 4 items ending in "". The error counts items minus one, so "a|b|" gives
    // "ERRORE TRACCIATO 2 CAMPI".
    if (fields.size() != names.size() + 1 || !fields.last().isEmpty()) {
        *why = QStringLiteral("ERRORE TRACCIATO ") + QString::number(fields.size() - 1) +
               QStringLiteral(" CAMPI");
        return std::nullopt;
    }
    QJsonObject record;
    // Field text is stored exactly as received, blanks included.
    for (int i = 0; i < names.size(); ++i)
        record.insert(names[i], fields[i]);
    return record;
}

} // namespace bosim
