/*
 * Gives each Cifra and Codice value its database column name, spelled exactly as the enumerator
 * itself. Both switches list every enumerator and have no default, so a compiler's switch warning
 * can flag a new enumerator that has no case.
 */
#include "common/colonnecifre.h"

using namespace Qt::Literals::StringLiterals;

QString nomeColonna(Cifra cifra) {
    switch (cifra) {
    case Cifra::oreContratto:
        return u"oreContratto"_s;
    case Cifra::oreExtraContratto:
        return u"oreExtraContratto"_s;
    case Cifra::orePerse:
        return u"orePerse"_s;
    case Cifra::oreLavorate:
        return u"oreLavorate"_s;
    case Cifra::ore:
        return u"ore"_s;
    case Cifra::costoEsterno:
        return u"costoEsterno"_s;
    case Cifra::costoMateriale:
        return u"costoMateriale"_s;
    case Cifra::valoreMateriale:
        return u"valoreMateriale"_s;
    case Cifra::orePreviste:
        return u"orePreviste"_s;
    case Cifra::forfaitPrevisto:
        return u"forfaitPrevisto"_s;
    case Cifra::oreProgrammazionePreviste:
        return u"oreProgrammazionePreviste"_s;
    case Cifra::oreDaFatturare:
        return u"oreDaFatturare"_s;
    case Cifra::importo:
        return u"importo"_s;
    }
    // Reached only by a value cast into the enum outside its enumerators, which then gets an empty
    // name.
    return QString();
}

QString nomeColonna(Codice codice) {
    switch (codice) {
    case Codice::hotLine:
        return u"hotLine"_s;
    case Codice::extraFatturazione:
        return u"extraFatturazione"_s;
    case Codice::tipoTariffa:
        return u"tipoTariffa"_s;
    case Codice::destinazione:
        return u"destinazione"_s;
    case Codice::stato:
        return u"stato"_s;
    }
    return QString();
}
