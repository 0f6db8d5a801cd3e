#include "common/ini.h"

#include "common/cp1252.h"
#include "common/textchecks.h"

#include <QFile>
#include <QSaveFile>

namespace {

// What the profile functions put in a 256-character buffer: 255 characters
// and the terminating NUL.
constexpr int kValueBuffer = 256;
// The buffer the key listing uses.
constexpr int kKeysBuffer = 4096;
// The default text valoreIni asks for; a value equal to it reads as "".
const QString kKeyNotDefined = QStringLiteral("Error: key not defined");

// One line of the file, as bytes without its line end, and its line end.
struct Line {
    QByteArray text;
    QByteArray end;
};

QList<Line> readLines(const QString& filePath) {
    QList<Line> lines;
    QFile f(filePath);
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray all = f.readAll();
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype nl = all.indexOf('\n', start);
        Line line;
        if (nl < 0) {
            line.text = all.mid(start);
            start = all.size();
        } else {
            line.text = all.mid(start, nl - start);
            line.end = "\n";
            if (line.text.endsWith('\r')) {
                line.text.chop(1);
                line.end = "\r\n";
            }
            start = nl + 1;
        }
        lines.append(line);
    }
    return lines;
}

// The section name of a "[name]" line, or a null string.
QString sectionOf(const QString& line) {
    const QString t = trimSpacesAndTabs(line);
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    const QString name = trimSpacesAndTabs(close < 0 ? t.mid(1) : t.mid(1, close - 1));
    return name.isNull() ? QStringLiteral("") : name;
}

struct Entry {
    QString key;
    QString value;
};

// A key line of a section: "key=value" or a bare "key"; false for blank
// lines and comments.
bool entryOf(const QString& line, Entry& entry) {
    const QString t = trimSpacesAndTabs(line);
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) {
        entry.key = t;
        entry.value.clear();
        return true;
    }
    entry.key = trimSpacesAndTabs(t.left(eq));
    QString v = trimSpacesAndTabs(t.mid(eq + 1));
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    entry.value = v;
    return true;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The key lines of every section of that name, in file order.
QList<Entry> sectionEntries(const QString& filePath, const QString& section) {
    QList<Entry> entries;
    bool inSection = false;
    for (const Line& l : readLines(filePath)) {
        const QString text = fromCp1252(l.text);
        const QString s = sectionOf(text);
        if (!s.isNull()) {
            inSection = sameName(s, trimSpacesAndTabs(section));
            continue;
        }
        Entry e;
        if (inSection && entryOf(text, e))
            entries.append(e);
    }
    return entries;
}

} // namespace

QString valoreIni(const QString& filePath, const QString& section, const QString& key) {
    QString value = kKeyNotDefined;
    for (const Entry& e : sectionEntries(filePath, section)) {
        if (sameName(e.key, trimSpacesAndTabs(key))) {
            value = e.value;
            break;
        }
    }
    value = value.left(kValueBuffer - 1);
    return value == kKeyNotDefined ? QString() : value;
}

QStringList leggiChiaviSezioneIni(const QString& filePath, const QString& section) {
    // Built as the profile functions fill the caller's buffer: names separated
    // by NUL; when they do not fit, the last one is cut and the count is the
    // buffer size less two.
    QString buffer;
    for (const Entry& e : sectionEntries(filePath, section))
        buffer += e.key + QChar(0);
    qsizetype n = buffer.size();
    if (n > kKeysBuffer - 2)
        n = kKeysBuffer - 2;
    if (n <= 1)
        return {};
    return buffer.left(n - 1).split(QChar(0));
}

void scriviValoreIni(const QString& filePath, const QString& section, const QString& key,
                     const QString& value) {
    QList<Line> lines = readLines(filePath);
    const QByteArray crlf("\r\n");
    const QString wantSection = trimSpacesAndTabs(section);
    const QString wantKey = trimSpacesAndTabs(key);
    const Line newLine{toCp1252(wantKey + QLatin1Char('=') + value), crlf};

    bool inSection = false;
    qsizetype sectionAt = -1;     // the header line of the section
    qsizetype lastInSection = -1; // the last key line of the section
    qsizetype keyAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = fromCp1252(lines.at(i).text);
        const QString s = sectionOf(text);
        if (!s.isNull()) {
            if (inSection)
                break; // the first section of that name is the one written
            inSection = sameName(s, wantSection);
            if (inSection) {
                sectionAt = i;
                lastInSection = i;
            }
            continue;
        }
        Entry e;
        if (inSection && entryOf(text, e)) {
            lastInSection = i;
            if (sameName(e.key, wantKey)) {
                keyAt = i;
                break;
            }
        }
    }

    if (keyAt >= 0) {
        lines[keyAt].text = newLine.text;
        if (lines[keyAt].end.isEmpty())
            lines[keyAt].end = crlf;
    } else if (sectionAt >= 0) {
        if (lines[lastInSection].end.isEmpty())
            lines[lastInSection].end = crlf;
        lines.insert(lastInSection + 1, newLine);
    } else {
        if (!lines.isEmpty() && lines.last().end.isEmpty())
            lines.last().end = crlf;
        lines.append({toCp1252(QLatin1Char('[') + wantSection + QLatin1Char(']')), crlf});
        lines.append(newLine);
    }

    QSaveFile f(filePath);
    if (!f.open(QIODevice::WriteOnly))
        return;
    for (const Line& l : lines)
        f.write(l.text + l.end);
    f.commit();
}
