/*
 * Turns values into "|"-separated transfer-file fields and checks that a set of texts fits one
 * record line. A "|", CR or LF inside a value becomes a blank, so a value cannot add fields or
 * lines.
 */
#include "backoffice/transferfields.h"

#include <algorithm>

QString transferField(const QString& value) {
    QString field = value;
    for (QChar& c : field) {
        if (c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return field;
}

QString transferRecord(const QStringList& fields) {
    QString line;
    for (const QString& f : fields)
        line += transferField(f) + QLatin1Char('|');
    return line;
}

std::optional<QString> verificaRecordTrasferimento(const QList<TestoRecord>& testi) {
    const qsizetype spazio = kMaxRigaRecord - kRiservaRecord;
    qsizetype usati = 0;
    const TestoRecord* lungo = nullptr;
    for (const TestoRecord& t : testi) {
        if (t.valore.contains(QChar(0)))
            return QStringLiteral("Il campo ") + t.campo +
                   QStringLiteral(" contiene un carattere non ammesso.");
        usati += t.valore.size() + 1; // each text is followed by its "|"
        // A strict comparison, so among equally long texts the first is named.
        if (!lungo || t.valore.size() > lungo->valore.size())
            lungo = &t;
    }
    if (usati <= spazio)
        return std::nullopt;
    // The longest text is the one to shorten: it gets what the others leave.
    const qsizetype altri = usati - (lungo->valore.size() + 1);
    // Example with room for 100: texts of 10 and 95 characters use 107. The others take 11, so the
    // longest may have 100 - 11 - 1 = 88, the 1 being its own "|".
    return QStringLiteral("Il campo %1 accetta al massimo %2 caratteri.")
        .arg(lungo->campo)
        .arg(std::max<qsizetype>(0, spazio - altri - 1));
}
