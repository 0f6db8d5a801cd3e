/*
 * Serves registry-style reads and writes from two text stores. Keys SOFTWARE\ODBC\ODBC.INI\<name>
 * under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER go to that data source's section of unixODBC's
 * odbc.ini through its profile functions. Every other key lives in registry.ini in the program
 * folder, a file in .reg syntax that is read whole and rewritten whole on each change.
 * WorkstationRegistry routes each call by odbcDataSource and is reached through a seam.
 * valoreRegistro and scriviValoreRegistro sit on top and turn values to and from text.
 */
#include "platform/registry.h"
#include "platform/seam.h"

#include "platform/hostinfo.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <cmath>
#include <odbcinst.h>

namespace {

// The bytes the registry read has room for.
constexpr qsizetype kRegReadBuffer = 2048;

// Reads up to four bytes as a little-endian number, with missing bytes counting as zero: bytes 01
// 02 give 0x0201, which is 513.
quint32 dwordOf(const QByteArray& bytes) {
    quint32 n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | (i < bytes.size() ? static_cast<unsigned char>(bytes.at(i)) : 0u);
    return n;
}

QString rootName(RegRoot root) {
    switch (root) {
    case RegRoot::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegRoot::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegRoot::Users:
        return QStringLiteral("HKEY_USERS");
    }
    return QString();
}

// Treats slash and backslash alike and drops separators at both ends, so "/Software/X/" becomes
// "Software\X".
QString normalisedKey(const QString& subKey) {
    QString k = subKey;
    k.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (k.startsWith(QLatin1Char('\\')))
        k.remove(0, 1);
    while (k.endsWith(QLatin1Char('\\')))
        k.chop(1);
    return k;
}

// The data source named by "SOFTWARE\ODBC\ODBC.INI\<name>", or "".
QString odbcDataSource(RegRoot root, const QString& subKey) {
    // Only these two roots can name a data source; under any other root the key goes to
    // registry.ini.
    if (root != RegRoot::LocalMachine && root != RegRoot::CurrentUser)
        return QString();
    static const QString prefix = QStringLiteral("SOFTWARE\\ODBC\\ODBC.INI\\");
    const QString k = normalisedKey(subKey);
    if (!k.startsWith(prefix, Qt::CaseInsensitive))
        return QString();
    const QString name = k.mid(prefix.size());
    // The prefix is matched ignoring case; a key below the data source's own key is not a data
    // source and falls to registry.ini.
    return name.contains(QLatin1Char('\\')) ? QString() : name;
}

// ---- the data source's entry in odbc.ini ----

const char* const kOdbcIni = "odbc.ini";

// Switches unixODBC's profile functions to one file (user or system) and
// back to both on leaving.
class ConfigMode {
  public:
    // The guard restores ODBC_BOTH_DSN when it goes out of scope, however the enclosing function
    // leaves.
    explicit ConfigMode(UWORD mode) { SQLSetConfigMode(mode); }
    ~ConfigMode() { SQLSetConfigMode(ODBC_BOTH_DSN); }
    ConfigMode(const ConfigMode&) = delete;
    ConfigMode& operator=(const ConfigMode&) = delete;
};

bool dataSourceIn(UWORD mode, const QByteArray& dsn) {
    ConfigMode m(mode);
    char buf[4096] = {};
    // With a null entry name the call fills buf with the section's entry names, so a nonempty
    // result means the selected file defines the section.
    const int n = SQLGetPrivateProfileString(dsn.constData(), nullptr, "", buf, sizeof buf, kOdbcIni);
    return n > 0 && buf[0] != '\0';
}

// The file (user or system) that defines the data source; 0 when none does.
UWORD dataSourceMode(const QByteArray& dsn) {
    // The user file is tried before the system one, so a data source defined in both is read and
    // written in the user's file.
    if (dataSourceIn(ODBC_USER_DSN, dsn))
        return ODBC_USER_DSN;
    if (dataSourceIn(ODBC_SYSTEM_DSN, dsn))
        return ODBC_SYSTEM_DSN;
    return 0;
}

long odbcQuery(const QString& dsn, const QString& name, RegValue& out) {
    const QByteArray section = dsn.toLocal8Bit();
    const UWORD mode = dataSourceMode(section);
    if (mode == 0 || name.isEmpty())
        return kRegNotFound;
    ConfigMode m(mode);
    // The entry names present, to tell a missing value from an empty one.
    char keys[4096] = {};
    const int nk = SQLGetPrivateProfileString(section.constData(), nullptr, "", keys, sizeof keys, kOdbcIni);
    bool present = false;
    // keys holds names separated by NULs and ends with an empty one; each step moves past one name
    // and its NUL, and the comparison ignores case.
    for (int i = 0; i < nk && !present;) {
        const QString key = QString::fromLocal8Bit(keys + i);
        present = key.compare(name, Qt::CaseInsensitive) == 0;
        i += static_cast<int>(qstrlen(keys + i)) + 1;
        if (key.isEmpty())
            break;
    }
    if (!present)
        return kRegNotFound;
    // Larger than the reader's own buffer, so that a value too long for it is
    // seen whole and refused there rather than cut here.
    char buf[4 * kRegReadBuffer] = {};
    const QByteArray entry = name.toLocal8Bit();
    // The value is read only after its name is found, so an entry set to "" comes back as an empty
    // string and not as kRegNotFound.
    SQLGetPrivateProfileString(section.constData(), entry.constData(), "", buf, sizeof buf, kOdbcIni);
    out.type = RegType::String;
    out.text = QString::fromLocal8Bit(buf);
    out.bytes.clear();
    return kRegOk;
}

QString asOdbcText(const RegValue& value) {
    switch (value.type) {
    case RegType::String:
        return value.text;
    case RegType::DWord: {
        // odbc.ini holds text only: the number in decimal.
        return QString::number(static_cast<qint32>(dwordOf(value.bytes)));
    }
    case RegType::Binary:
        // Binary data becomes lower-case hex with no separators, so bytes 0A 1B are written as
        // "0a1b".
        return QString::fromLatin1(value.bytes.toHex());
    }
    return QString();
}

long odbcSet(const QString& dsn, const QString& name, const RegValue& value) {
    const QByteArray section = dsn.toLocal8Bit();
    const UWORD mode = dataSourceMode(section);
    if (mode == 0 || name.isEmpty())
        return kRegNotFound;
    ConfigMode m(mode);
    const QByteArray entry = name.toLocal8Bit();
    const QByteArray text = asOdbcText(value).toLocal8Bit();
    return SQLWritePrivateProfileString(section.constData(), entry.constData(), text.constData(), kOdbcIni)
               ? kRegOk
               : kRegAccessDenied;
}

// ---- registry.ini, in .reg syntax ----

QString storePath() {
    return QDir(hostInfo().programFolder()).filePath(QStringLiteral("registry.ini"));
}

QString unquote(const QString& s) {
    QString out;
    // Takes the text between the first and last characters and drops each backslash in front of a
    // character, keeping that character. A backslash just before the closing quote is kept.
    for (qsizetype i = 1; i + 1 < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('\\') && i + 2 < s.size())
            ++i;
        out += s.at(i);
    }
    return out;
}

// The inverse of unquote: a quote or backslash gets a backslash in front, so a"b is written as
// "a\"b".
QString quote(const QString& s) {
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

// The value name of a line ("@" for the default value) and where its data starts.
bool splitValueLine(const QString& line, QString& name, QString& data) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    qsizetype eq = -1;
    if (t.startsWith(QLatin1Char('"'))) {
        // The closing quote is found by skipping each escaped character, so an escaped quote does
        // not end the name; the "=" is searched only after it.
        qsizetype i = 1;
        while (i < t.size() && t.at(i) != QLatin1Char('"'))
            i += t.at(i) == QLatin1Char('\\') ? 2 : 1;
        name = unquote(t.left(i + 1));
        eq = t.indexOf(QLatin1Char('='), i);
    } else {
        eq = t.indexOf(QLatin1Char('='));
        name = t.left(eq).trimmed();
        // An unquoted "@" names the default value and is kept as an empty name; a line without "="
        // is not a value line.
        if (name == QLatin1String("@"))
            name.clear();
    }
    if (eq < 0)
        return false;
    data = t.mid(eq + 1).trimmed();
    return true;
}

RegValue parseData(const QString& data) {
    RegValue v;
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        // The digits after dword: are read as hex and stored as four little-endian bytes; digits
        // that are not hex read as 0.
        const quint32 n = data.mid(6).toUInt(nullptr, 16);
        v.type = RegType::DWord;
        for (int i = 0; i < 4; ++i)
            v.bytes.append(static_cast<char>((n >> (8 * i)) & 0xFF));
    } else if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
        v.type = RegType::Binary;
        // "hex:0a,1b" gives bytes 0A 1B, because the commas are removed before decoding.
        v.bytes = QByteArray::fromHex(data.mid(4).remove(QLatin1Char(',')).toLatin1());
    } else if (data.startsWith(QLatin1Char('"'))) {
        v.text = unquote(data);
    } else {
        v.text = data;
    }
    return v;
}

QString formatData(const RegValue& v) {
    switch (v.type) {
    case RegType::String:
        return quote(v.text);
    case RegType::DWord: {
        // Eight hex digits, zero-padded: 513 is written as dword:00000201.
        return QStringLiteral("dword:%1").arg(dwordOf(v.bytes), 8, 16, QLatin1Char('0'));
    }
    case RegType::Binary: {
        QStringList parts;
        for (const char b : v.bytes)
            parts << QStringLiteral("%1").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0'));
        return QStringLiteral("hex:") + parts.join(QLatin1Char(','));
    }
    }
    return QString();
}

QStringList readStore() {
    QFile f(storePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Every CR is removed before splitting on LF, so files with either kind of line end read the
    // same.
    QString all = QString::fromUtf8(f.readAll());
    all.remove(QLatin1Char('\r'));
    return all.split(QLatin1Char('\n'));
}

// The line of the key's header, or -1.
qsizetype findKey(const QStringList& lines, RegRoot root, const QString& subKey) {
    // The header gets the same normalisation and is compared ignoring case, so
    // [HKEY_CURRENT_USER\Software\X\] matches the subkey "software/x".
    const QString want = rootName(root) + QLatin1Char('\\') + normalisedKey(subKey);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString t = lines.at(i).trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')) &&
            normalisedKey(t.mid(1, t.size() - 2)).compare(want, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

long storeQuery(RegRoot root, const QString& subKey, const QString& name, RegValue& out) {
    const QStringList lines = readStore();
    const qsizetype at = findKey(lines, root, subKey);
    if (at < 0)
        return kRegNotFound;
    // A key's values run from the line after its header up to the next header; the first name that
    // matches, ignoring case, wins.
    for (qsizetype i = at + 1; i < lines.size() && !lines.at(i).trimmed().startsWith(QLatin1Char('[')); ++i) {
        QString n, data;
        if (splitValueLine(lines.at(i), n, data) && n.compare(name, Qt::CaseInsensitive) == 0) {
            out = parseData(data);
            return kRegOk;
        }
    }
    return kRegNotFound;
}

long storeSet(RegRoot root, const QString& subKey, const QString& name, const RegValue& value) {
    QStringList lines = readStore();
    const qsizetype at = findKey(lines, root, subKey);
    // A value is written only under a key that already exists; createKey has to make the key
    // first.
    if (at < 0)
        return kRegNotFound;
    const QString line =
        (name.isEmpty() ? QStringLiteral("@") : quote(name)) + QLatin1Char('=') + formatData(value);
    qsizetype insertAt = at + 1;
    bool replaced = false;
    for (qsizetype i = at + 1; i < lines.size() && !lines.at(i).trimmed().startsWith(QLatin1Char('[')); ++i) {
        QString n, data;
        if (!splitValueLine(lines.at(i), n, data))
            continue;
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            lines[i] = line;
            replaced = true;
            break;
        }
        // A new value goes right after the key's last value line, ahead of any blank or comment
        // lines that follow it.
        insertAt = i + 1;
    }
    if (!replaced)
        lines.insert(insertAt, line);
    // Empty lines at the end, including the one left by splitting a final newline, are dropped so
    // each save ends with exactly one CR LF.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // QSaveFile replaces registry.ini only on commit, so a failed write leaves the old file as it
    // was.
    QSaveFile f(storePath());
    if (!f.open(QIODevice::WriteOnly))
        return kRegAccessDenied;
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return f.commit() ? kRegOk : kRegAccessDenied;
}

long storeCreateKey(RegRoot root, const QString& subKey) {
    QStringList lines = readStore();
    if (findKey(lines, root, subKey) >= 0)
        return kRegOk;
    const QString k = normalisedKey(subKey);
    // A subkey that is empty or only separators would give a header naming just the root, so it is
    // refused.
    if (k.isEmpty())
        return kRegAccessDenied;
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty())
        lines << QString();
    lines << QLatin1Char('[') + rootName(root) + QLatin1Char('\\') + k + QLatin1Char(']');
    QSaveFile f(storePath());
    if (!f.open(QIODevice::WriteOnly))
        return kRegAccessDenied;
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return f.commit() ? kRegOk : kRegAccessDenied;
}

class WorkstationRegistry final : public RegistryService {
  public:
    long queryValue(RegRoot root, const QString& subKey, const QString& name, RegValue& out) override {
        const QString dsn = odbcDataSource(root, subKey);
        return dsn.isEmpty() ? storeQuery(root, subKey, name, out) : odbcQuery(dsn, name, out);
    }
    long setValue(RegRoot root, const QString& subKey, const QString& name, const RegValue& value) override {
        const QString dsn = odbcDataSource(root, subKey);
        return dsn.isEmpty() ? storeSet(root, subKey, name, value) : odbcSet(dsn, name, value);
    }
    long createKey(RegRoot root, const QString& subKey) override {
        const QString dsn = odbcDataSource(root, subKey);
        if (dsn.isEmpty())
            return storeCreateKey(root, subKey);
        // A data source's key cannot be made here: the call succeeds only when odbc.ini already
        // defines the data source.
        return dataSourceMode(dsn.toLocal8Bit()) != 0 ? kRegOk : kRegNotFound;
    }
};

// The value as a 16-bit integer the way a conversion to Integer takes it:
// numbers round, numeric texts are read, anything else does not convert.
bool toInt16(const QVariant& value, qint16& out) {
    double d = 0;
    bool ok = false;
    if (value.typeId() == QMetaType::Bool) {
        // True converts to -1, as in the Integer conversion named above.
        d = value.toBool() ? -1 : 0;
        ok = true;
    } else if (value.typeId() == QMetaType::QString) {
        d = value.toString().trimmed().toDouble(&ok);
    } else {
        d = value.toDouble(&ok);
    }
    if (!ok || !std::isfinite(d))
        return false;
    // Under the default rounding mode ties go to the even number, so 2.5 gives 2 and 3.5 gives 4;
    // results outside -32768..32767 are refused.
    d = std::nearbyint(d);
    if (d < -32768 || d > 32767)
        return false;
    out = static_cast<qint16>(d);
    return true;
}

bool toBool(const QVariant& value, bool& out) {
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString().trimmed();
        // The words are accepted in any case; any other text must be a number, nonzero meaning
        // true: "2" is true, "0" false, and "si" does not convert.
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("vero"), Qt::CaseInsensitive) == 0) {
            out = true;
            return true;
        }
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0) {
            out = false;
            return true;
        }
        bool ok = false;
        const double d = s.toDouble(&ok);
        out = d != 0;
        return ok;
    }
    if (!value.isValid() || !value.canConvert<bool>())
        return false;
    out = value.toBool();
    return true;
}

} // namespace

RegistryService& registryService() {
    return Seam<RegistryService, WorkstationRegistry>::current();
}

void setRegistryService(RegistryService* service) {
    Seam<RegistryService, WorkstationRegistry>::setOverride(service);
}

QString valoreRegistro(RegRoot root, const QString& subKey, const QString& valueName) {
    RegValue v;
    if (registryService().queryValue(root, subKey, valueName, v) != kRegOk)
        return QString();
    // A value that does not fit the reader's buffer is not read at all
    // (a string with its terminating NUL, single-byte characters).
    const qsizetype size = v.type == RegType::String ? v.text.size() + 1 : v.bytes.size();
    if (size > kRegReadBuffer)
        return QString();
    switch (v.type) {
    case RegType::DWord: {
        // A DWORD is shown in decimal, zero-padded to at least three digits: 7 gives "007", and
        // 1234 stays "1234".
        return QStringLiteral("%1").arg(dwordOf(v.bytes), 3, 10, QLatin1Char('0'));
    }
    case RegType::String: {
        const qsizetype nul = v.text.indexOf(QChar(0));
        // A string is cut at its first NUL character, if it has one.
        return nul < 0 ? v.text : v.text.left(nul);
    }
    case RegType::Binary:
        return QString::fromLatin1(v.bytes);
    }
    return QString();
}

long scriviValoreRegistro(RegRoot root, const QString& subKey, const QString& valueName, const QString& kind,
                          const QVariant& value) {
    RegValue v;
    // The kind is one letter in either case: S for a string, B for a boolean, D for a number. Any
    // other kind, or a value that does not convert, returns 99 without writing anything.
    const QString k = kind.toUpper();
    if (k == QLatin1String("S")) {
        v.type = RegType::String;
        v.text = value.toString();
    } else if (k == QLatin1String("B")) {
        bool b = false;
        if (!toBool(value, b))
            return 99;
        v.type = RegType::Binary;
        // A boolean is stored as two binary bytes: FF FF for true and 00 00 for false.
        v.bytes = b ? QByteArray("\xFF\xFF", 2) : QByteArray(2, '\0');
    } else if (k == QLatin1String("D")) {
        qint16 n = 0;
        if (!toInt16(value, n))
            return 99;
        // The 16-bit number is sign-extended before it is stored, so -1 becomes FF FF FF FF and
        // valoreRegistro reads it back as 4294967295.
        const auto wide = static_cast<quint32>(static_cast<qint32>(n));
        v.type = RegType::DWord;
        for (int i = 0; i < 4; ++i)
            v.bytes.append(static_cast<char>((wide >> (8 * i)) & 0xFF));
    } else {
        return 99;
    }
    return registryService().setValue(root, subKey, valueName, v);
}
