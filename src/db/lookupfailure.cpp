/*
 * Writes a failed lookup to gLog as "ERRORE", the error number and its text, tagged with gIdPc and
 * the lookup name.
 */
#include "db/lookupfailure.h"

#include "common/error.h"
#include "common/session.h"

void logLookupFailure(const QString& lookup, const VelmaroError& e) {
    gLog.AddToLog(QStringLiteral("ERRORE ") + QString::number(e.number()) + QLatin1Char(' ') +
                      e.description(),
                  {gIdPc, lookup});
}

void logLookupFailure(const QString& lookup, const std::exception& e) {
    // Errors without a number are logged with -1.
    gLog.AddToLog(QStringLiteral("ERRORE -1 ") + QString::fromLocal8Bit(e.what()), {gIdPc, lookup});
}
