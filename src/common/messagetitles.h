#pragma once

#include <QString>

// The titles of the program's message boxes.
inline const QString kTitoloVelmaro = QStringLiteral("VELMARO");
inline const QString kTitoloAttenzione = QStringLiteral("ATTENZIONE");
