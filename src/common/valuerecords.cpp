/*
 * Implements the text forms of a confirmation line and of a contract reason, and a keyed list of
 * settings records. CConferma joins its key fields into tag and display strings and splits a tag
 * back into fields. CCausale fills its fields from one display string. Configs keeps its entries
 * in a vector and finds them through indexOf, by 1-based position or by case-insensitive key,
 * throwing VelmaroError for anything it cannot find.
 */
#include "common/valuerecords.h"

#include "common/error.h"
#include "common/numbers.h"

#include <QStringList>

namespace {

// Left-pads the converted number with dots to at least five characters: a three-character result
// gets two dots, and a result of five or more gets none.
QString paddedNumber(const QString& numero) {
    QString n = numberWrittenBack(numero);
    while (n.size() < 5)
        n.prepend(QLatin1Char('.'));
    return n;
}

} // namespace

QString CConferma::getTag() const {
    const QString tag = QStringList{serie, anno, Numero, dettaglio, riga}.join(QLatin1Char('-'));
    // Five empty fields join to exactly four dashes, which means no confirmation. Once any field
    // is set every separator stays, so an empty field leaves two dashes side by side.
    return tag == QLatin1String("----") ? QString() : tag;
}

QString CConferma::getIdTestata() const {
    const QString id = QStringList{serie, anno, Numero, dettaglio}.join(QLatin1Char('-'));
    return id == QLatin1String("---") ? QString() : id;
}

void CConferma::setTag(const QString& tag) {
    const QStringList parts = tag.split(QLatin1Char('-'));
    QString* fields[] = {&serie, &anno,     &Numero,      &dettaglio, &riga,
                         &Data,  &articolo, &Descrizione, &quantita,  &prezzo};
    // Parts after the fifth go in order to the descriptive fields. A tag from getTag has only five
    // parts, so those fields keep their values.
    for (int i = 0; i < 10 && i < parts.size(); ++i)
        *fields[i] = parts[i];
}

QString CConferma::getDisplay() const {
    // Both display methods test the full five-field tag, so riga alone being set is enough to
    // produce text.
    if (getTag().isEmpty())
        return QString();
    return serie + paddedNumber(Numero) + QLatin1Char('/') + numberWrittenBack(riga) + QLatin1Char(' ') +
           maskTwoDigits(anno);
}

QString CConferma::getDisplayTestata() const {
    if (getTag().isEmpty())
        return QString();
    return serie + paddedNumber(Numero) + QLatin1Char(' ') + maskTwoDigits(anno);
}

void CCausale::parse(const QString& causale) {
    codiceCausale = causale.left(2);
    // For "A1 Descr (Con Contratto)" the " (" is at index 8, so p is 9, the index of "(". The
    // description is then mid(2, 6), " Descr", with its leading space. A p of 1 or 2 leaves
    // descrizioneCausale unchanged.
    const qsizetype p = causale.indexOf(QLatin1String(" (")) + 1; // 1-based, 0 when absent
    if (p >= 3)
        descrizioneCausale = causale.mid(2, p - 3);
    // Compares from "(" to the end, or the whole text when there is no " (". Only an exact "(Con
    // Contratto)" gives "SI".
    flagYN = (p == 0 ? causale : causale.mid(p)) == QLatin1String("(Con Contratto)") ? QStringLiteral("SI")
                                                                                     : QStringLiteral("NO");
    static const struct {
        const char* code;
        const char* reparto;
    } reparti[] = {{"A1", "5"}, {"A2", "4"}, {"B1", "3"}, {"B2", "1"}, {"C1", "6"}};
    // A code not in the table leaves idReparto as it was.
    for (const auto& r : reparti) {
        if (codiceCausale == QLatin1String(r.code)) {
            idReparto = QLatin1String(r.reparto);
            break;
        }
    }
}

int Configs::indexOfKey(const QString& key) const {
    for (int i = 0; i < m_items.size(); ++i) {
        // Entries added without a key are never found by key, and an empty lookup key finds
        // nothing.
        if (!m_items[i].key.isEmpty() && m_items[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Configs::indexOf(const QVariant& where) const {
    // A text variant is always a key, even when it holds digits, so "2" looks for the key "2"
    // rather than the second entry.
    if (where.typeId() == QMetaType::QString) {
        const int i = indexOfKey(where.toString());
        if (i < 0)
            throw VelmaroError(5, QStringLiteral("Invalid procedure call or argument"));
        return i;
    }
    bool ok = false;
    const int position = where.toInt(&ok);
    if (!ok || position < 1 || position > m_items.size())
        throw VelmaroError(5, QStringLiteral("Invalid procedure call or argument"));
    return position - 1;
}

Config& Configs::Add(const Config& Item, const QString& Key, const QVariant& Before, const QVariant& After) {
    // The key check comes first, so a duplicate key throws 457 even when the position arguments
    // are also wrong.
    if (!Key.isEmpty() && indexOfKey(Key) >= 0)
        throw VelmaroError(
            457, QStringLiteral("This key is already associated with an element of this collection"));
    if (Before.isValid() && After.isValid())
        throw VelmaroError(5, QStringLiteral("Invalid procedure call or argument"));
    int at = static_cast<int>(m_items.size());
    if (Before.isValid())
        at = indexOf(Before);
    else if (After.isValid())
        at = indexOf(After) + 1;
    m_items.insert(at, Entry{Item, Key});
    // The returned reference points into the vector and holds only until the next Add or Remove.
    return m_items[at].item;
}

Config& Configs::Item(int position) {
    return m_items[indexOf(position)].item;
}

Config& Configs::Item(const QString& key) {
    return m_items[indexOf(key)].item;
}

void Configs::Remove(int position) {
    m_items.removeAt(indexOf(position));
}

void Configs::Remove(const QString& key) {
    m_items.removeAt(indexOf(key));
}
