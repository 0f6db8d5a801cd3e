#pragma once

#include <QHashFunctions>
#include <QString>

// The columns of a record's figures and codes, as the totals count them
// (common/registrazionisospese.h), each named once: a misspelt one does not
// compile. Each is the database column of the same name.

// Hours and amounts.
enum class Cifra {
    // A consultant's entry.
    oreContratto,
    oreExtraContratto,
    orePerse,
    // A programmer's entry.
    oreLavorate,
    // A technician's intervention.
    ore,
    costoEsterno,
    costoMateriale,
    valoreMateriale,
    // An activity or a request.
    orePreviste,
    forfaitPrevisto,
    // A work order.
    oreProgrammazionePreviste,
    oreDaFatturare,
    importo,
};

// Codes that decide where a record counts.
enum class Codice {
    // An activity.
    hotLine,
    extraFatturazione,
    // A request.
    tipoTariffa,
    // A work order.
    destinazione,
    stato,
};

// The column's name in the database.
QString nomeColonna(Cifra cifra);
QString nomeColonna(Codice codice);

inline size_t qHash(Cifra cifra, size_t seed = 0) noexcept {
    return qHash(static_cast<int>(cifra), seed);
}
inline size_t qHash(Codice codice, size_t seed = 0) noexcept {
    return qHash(static_cast<int>(codice), seed);
}
