#include "backoffice/valoreconferma.h"

#include "backoffice/backofficesettings.h"
#include "backoffice/callframe.h"
#include "backoffice/csocket.h"
#include "common/errorlog.h"
#include "common/textchecks.h"

double leggiValoreConferma(const QString& serie, const QString& anno, const QString& numero,
                           const QString& dettaglio) {
    // The parts reach the server's command line.
    static const QRegularExpression part = wholePattern(QStringLiteral("[A-Za-z0-9]*"));
    for (const QString* p : {&serie, &anno, &numero, &dettaglio}) {
        if (!matchesWhole(part, *p))
            return 0;
    }
    const QString prefix = QStringLiteral("@VALORE CONFERMA ");
    double result = 0;
    try {
        CSOCKET sock;
        sock.Connect(gBackofficeSettings.host, gBackofficeSettings.port);
        if (sock.ERRSOCKET != 0) {
            sock.Disconnect();
            return 0;
        }
        const QString parametri = QStringLiteral("VALR210,") + serie + QLatin1Char(':') + anno +
                                  QLatin1Char(':') + numero + QLatin1Char(':') + dettaglio;
        if (!sock.SENDCOBRUN(QStringLiteral("TRB371.int"), parametri)) {
            sock.Disconnect();
            showBackofficeError(QStringLiteral("Errore Cobol"));
            return 0;
        }
        sock.Disconnect();
        if (sock.RetCount() == 0)
            return 0;
        const QString line = sock.retValues(1);
        // Only a value line counts: any other reply would give whatever number
        // happened to stand at that place.
        if (!line.startsWith(prefix))
            return 0;
        if (const std::optional<double> value = readRegional(line.mid(prefix.size() - 1)))
            result = *value;
    } catch (...) {
        // The value is checked against the summary and stored by the
        // project's save: a failure goes to the caller, never read as 0.
        logErrore();
        throw;
    }
    return result;
}
