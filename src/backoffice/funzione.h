#pragma once

#include <QString>

// What a save asks the back office to do with a record: store it, delete it,
// or store it and print it.
enum class FunzioneGestionale { Var, Del, Stp };

// The function's code as it goes on the command line and into the log.
inline QString testo(FunzioneGestionale funzione) {
    switch (funzione) {
    case FunzioneGestionale::Var:
        return QStringLiteral("VAR");
    case FunzioneGestionale::Del:
        return QStringLiteral("DEL");
    case FunzioneGestionale::Stp:
        return QStringLiteral("STP");
    }
    return QString();
}
