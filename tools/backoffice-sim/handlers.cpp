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

bool isDigits(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(text).hasMatch();
}

bool isAlnumCode(const QString& text, int maxLength) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]+$"));
    return text.size() <= maxLength && re.match(text).hasMatch();
}

QStringList parameterError(const CobolRun& run) {
    return {QStringLiteral("ERRORE PARAMETRI ") + run.function + QLatin1Char(' ') + run.parameters};
}

} // namespace bosim
