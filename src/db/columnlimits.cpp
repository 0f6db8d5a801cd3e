/*
 * Keeps, for each process, a map from lower-cased "table.column" to the length limit that the
 * database's information_schema declares for that column. The map is filled under a mutex by the
 * first lookup and dropped by dimenticaCatalogoColonne, so the next lookup reads it again. Every
 * lookup goes through limite(). lunghezzaColonna and lunghezzaCampo turn a lookup into a number,
 * and verificaColonne measures each text against it: in code points for CHAR and VARCHAR, in UTF-8
 * bytes for TEXT types.
 */
#include "db/columnlimits.h"

#include "common/error.h"
#include "common/errorlog.h"
#include "db/dtvelmaroenv.h"

#include <QHash>
#include <QMutex>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// caratteri stays 0 only on a default Limite: each stored entry gets it from the catalogue.
struct Limite {
    int caratteri = 0;
    bool inByte = false; // a TEXT type: the limit is on the UTF-8 bytes
};

// letto turns true only after a read finishes, so a read that throws leaves it false and the next
// lookup tries again.
struct Catalogo {
    QMutex mutex;
    bool letto = false;
    QHash<QString, Limite> limiti; // "tabella.colonna", lower case
};

// A function-local static, built on first use and shared by every caller; its fields are touched
// only with mutex held.
Catalogo& catalogo() {
    static Catalogo c;
    return c;
}

// Lower-casing makes lookups ignore case: ("Progetti", "Note") and ("progetti", "note") both give
// "progetti.note".
QString chiave(const QString& tabella, const QString& colonna) {
    return (tabella + u'.' + colonna).toLower();
}

// The caller must hold c.mutex.
void leggiCatalogo(Catalogo& c) {
    RecordSet rs = DtVelmaroEnv::instance().LumoConn.query(
        u"SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, CHARACTER_OCTET_LENGTH "_s
        u"FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "_s
        u"AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL"_s);
    QHash<QString, Limite> limiti;
    // An empty result still marks the catalogue read, so no column has a limit until it is
    // forgotten.
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        while (!rs.eof()) {
            const QString tipo = rs.field(u"DATA_TYPE"_s).toString().toLower();
            Limite l;
            if (tipo == u"char"_s || tipo == u"varchar"_s) {
                l.caratteri = rs.field(u"CHARACTER_MAXIMUM_LENGTH"_s).toString().toInt();
            } else if (tipo.endsWith(u"text"_s)) {
                // An octet length above INT_MAX, as for the largest TEXT types, is clamped to
                // INT_MAX so it fits caratteri.
                l.caratteri = int(qMin<qint64>(rs.field(u"CHARACTER_OCTET_LENGTH"_s).toString().toLongLong(),
                                               std::numeric_limits<int>::max()));
                l.inByte = true;
            } else {
                // Other types that report a character length are skipped; the cursor must advance
                // before continue, or the loop would never end.
                rs.moveNext();
                continue;
            }
            limiti.insert(chiave(rs.field(u"TABLE_NAME"_s).toString(), rs.field(u"COLUMN_NAME"_s).toString()),
                          l);
            rs.moveNext();
        }
    }
    rs.close();
    // The map is swapped in only after the whole result is walked, so a throw midway stores
    // nothing.
    c.limiti = std::move(limiti);
    c.letto = true;
}

std::optional<Limite> limite(const QString& tabella, const QString& colonna) {
    Catalogo& c = catalogo();
    QMutexLocker lock(&c.mutex);
    if (!c.letto)
        leggiCatalogo(c);
    const auto it = c.limiti.constFind(chiave(tabella, colonna));
    if (it == c.limiti.constEnd())
        return std::nullopt;
    // The entry is copied out while the lock is still held.
    return *it;
}

} // namespace

void leggiCatalogoColonne() {
    Catalogo& c = catalogo();
    QMutexLocker lock(&c.mutex);
    if (!c.letto)
        leggiCatalogo(c);
}

void dimenticaCatalogoColonne() {
    Catalogo& c = catalogo();
    QMutexLocker lock(&c.mutex);
    c.limiti.clear();
    c.letto = false;
}

std::optional<int> lunghezzaColonna(const QString& tabella, const QString& colonna) {
    const std::optional<Limite> l = limite(tabella, colonna);
    if (!l)
        return std::nullopt;
    return l->caratteri;
}

std::optional<QString> verificaColonne(const QList<ValoreColonna>& valori) {
    for (const ValoreColonna& v : valori) {
        // The NUL test runs on every value, even one whose column has no known limit.
        if (v.valore.contains(QChar(0)))
            return u"Il campo "_s + v.campo + u" contiene un carattere non ammesso."_s;
        const std::optional<Limite> l = limite(v.tabella, v.colonna);
        if (!l)
            continue;
        // toUcs4 counts a character outside the BMP as one, while TEXT counts bytes: "è" is 1
        // against a VARCHAR and 2 against a TEXT.
        const qsizetype lunghezza = l->inByte ? v.valore.toUtf8().size() : v.valore.toUcs4().size();
        if (lunghezza > l->caratteri)
            return u"Il campo "_s + v.campo + u" accetta al massimo "_s + QString::number(l->caratteri) +
                   u" caratteri."_s;
    }
    return std::nullopt;
}

int lunghezzaCampo(const QString& tabella, const QString& colonna, int fallback) {
    try {
        const std::optional<int> n = lunghezzaColonna(tabella, colonna);
        // Only a positive limit below fallback replaces it: VARCHAR(50) with fallback 32767 gives
        // 50; a TEXT clamped at 65535 gives 32767.
        return n && *n > 0 && *n < fallback ? *n : fallback;
    } catch (const VelmaroError&) {
        // A box with the default limit still works: the save checks again.
        logErrore();
        return fallback;
    }
}
