/*
 * Converts the argument and answer types of some launcher entries to and from QVariant. A
 * back-office function travels by the text testo gives for it, a contract reason as a map keyed by
 * its field names, and a module list as a list of two-string pairs. Each toVariant and its
 * fromVariant form a pair, so the map keys and the pair order must stay the same on both sides.
 */
#include "forms/windowentries.h"

#include <QVariantList>
#include <QVariantMap>

FunzioneGestionale WindowValue<FunzioneGestionale>::fromVariant(const QVariant& v) {
    const QString codice = v.toString();
    // Only Del and Stp are matched by their text. Any other text, including Var's own, an empty
    // one or a missing argument, falls through to Var.
    for (const FunzioneGestionale f : {FunzioneGestionale::Del, FunzioneGestionale::Stp})
        if (codice == testo(f))
            return f;
    return FunzioneGestionale::Var;
}

QVariant WindowValue<CCausale>::toVariant(const CCausale& causale) {
    return QVariantMap{{QStringLiteral("idCausale"), causale.idCausale},
                       {QStringLiteral("codiceCausale"), causale.codiceCausale},
                       {QStringLiteral("descrizioneCausale"), causale.descrizioneCausale},
                       {QStringLiteral("flagYN"), causale.flagYN},
                       {QStringLiteral("idReparto"), causale.idReparto},
                       {QStringLiteral("TipoContratto"), causale.TipoContratto}};
}

CCausale WindowValue<CCausale>::fromVariant(const QVariant& v) {
    const QVariantMap campi = v.toMap();
    CCausale causale;
    // A key the map lacks gives an invalid QVariant whose toString() is "", so a partial or
    // non-map value yields a reason with empty fields instead of failing.
    causale.idCausale = campi.value(QStringLiteral("idCausale")).toString();
    causale.codiceCausale = campi.value(QStringLiteral("codiceCausale")).toString();
    causale.descrizioneCausale = campi.value(QStringLiteral("descrizioneCausale")).toString();
    causale.flagYN = campi.value(QStringLiteral("flagYN")).toString();
    causale.idReparto = campi.value(QStringLiteral("idReparto")).toString();
    causale.TipoContratto = campi.value(QStringLiteral("TipoContratto")).toString();
    return causale;
}

QVariant WindowValue<QVector<CDitta>>::toVariant(const QVector<CDitta>& moduli) {
    QVariantList out;
    for (const CDitta& m : moduli)
        out.append(QStringList{m.codiceDitta, m.nomeDitta});
    return out;
}

QVector<CDitta> WindowValue<QVector<CDitta>>::fromVariant(const QVariant& v) {
    QVector<CDitta> out;
    for (const QVariant& coppia : v.toList()) {
        const QStringList campi = coppia.toStringList();
        // QStringList::value gives "" past the end, so a one-string pair gets an empty
        // description; a value that is no list gives an empty toList() and so no modules.
        out.append(CDitta{campi.value(0), campi.value(1)});
    }
    return out;
}
