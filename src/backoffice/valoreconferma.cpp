#include "backoffice/valoreconferma.h"

#include "backoffice/backofficesettings.h"
#include "backoffice/callframe.h"
#include "backoffice/csocket.h"
#include "common/errorlog.h"
#include "common/letture.h"
#include "common/textchecks.h"

namespace {

const QString kProgramma = QStringLiteral("TRB371.int");

// One request for the value: the value, or the reason it could not be had as
// the error of a read (common/letture.h). Parts other than letters and digits
// are never sent and give 0, as a confirmation without parts does.
double richiedi(const QString& serie, const QString& anno, const QString& numero, const QString& dettaglio) {
    // The parts reach the server's command line.
    static const QRegularExpression part = wholePattern(QStringLiteral("[A-Za-z0-9]*"));
    for (const QString* p : {&serie, &anno, &numero, &dettaglio}) {
        if (!matchesWhole(part, *p))
            return 0;
    }
    const QString prefix = QStringLiteral("@VALORE CONFERMA ");
    try {
        CSOCKET sock;
        sock.Connect(gBackofficeSettings.host, gBackofficeSettings.port);
        if (sock.ERRSOCKET != 0) {
            sock.Disconnect();
            throw VelmaroError(kErroreGestionaleIrraggiungibile,
                               QStringLiteral("Errore Connessione SOCKET ") + gBackofficeSettings.host +
                                   QLatin1Char(':') + QString::number(gBackofficeSettings.port));
        }
        const QString parametri = QStringLiteral("VALR210,") + serie + QLatin1Char(':') + anno +
                                  QLatin1Char(':') + numero + QLatin1Char(':') + dettaglio;
        if (!sock.SENDCOBRUN(kProgramma, parametri)) {
            sock.Disconnect();
            showBackofficeError(QStringLiteral("Errore Cobol"));
            throw VelmaroError(kErroreGiaSegnalato, kProgramma + QStringLiteral(" VALR210 non eseguito"));
        }
        sock.Disconnect();
        const QString line = sock.RetCount() == 0 ? QString() : sock.retValues(1);
        // Only a value line counts: any other reply would give whatever number
        // happened to stand at that place.
        if (line.startsWith(prefix)) {
            if (const std::optional<double> value = readRegional(line.mid(prefix.size() - 1)))
                return *value;
        }
        throw VelmaroError(kErroreRispostaIlleggibile,
                           line.isEmpty() ? QStringLiteral("nessuna riga") : line);
    } catch (const VelmaroError& e) {
        if (!letturaGestionaleFallita(e))
            logErrore();
        throw;
    } catch (...) {
        // The value is checked against the summary and stored by the
        // project's save: a failure goes to the caller, never read as 0.
        logErrore();
        throw;
    }
}

} // namespace

double leggiValoreConferma(const QString& serie, const QString& anno, const QString& numero,
                           const QString& dettaglio) {
    return richiedi(serie, anno, numero, dettaglio);
}
