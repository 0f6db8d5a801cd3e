/*
 * Checks and reshapes the texts typed into fields: dates as ddMMyy, hours as decimals or clock
 * times, and a blank mezzo. Clock and stopwatch times pass through hoursAndMinutes, which rounds
 * the seconds into the minutes. They then become hundredths of an hour (convertiOraInCentesimi) or
 * hh:mm (arrotondaOraAlMinuto).
 */
#include "common/fieldtext.h"

#include "common/numbers.h"
#include "platform/hostinfo.h"

#include <QDate>
#include <QStringList>
#include <cmath>

QString validaMezzo(const QString& text) {
    const QString trimmed = text.trimmed();
    // Surrounding blanks are dropped, and an empty or all-blank text becomes "PROPRIO".
    return trimmed.isEmpty() ? QStringLiteral("PROPRIO") : trimmed;
}

QString ggmmaa(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("ddMMyy")) : QString();
}

QString oggiGGMMAA() {
    return ggmmaa(hostInfo().now().date());
}

QString convertiDataGGMMAA(const QString& text) {
    if (text.size() != 6)
        return QString();
    const QString dd = maskTwoDigits(text.mid(0, 2));
    const QString mm = maskTwoDigits(text.mid(2, 2));
    const QString yy = maskTwoDigits(text.mid(4, 2));
    // Two-digit years below 90 go to the 2000s and the rest to the 1900s: "150324" gives
    // "15/03/2024", and "010195" gives "01/01/1995".
    const QString century = readNumber(yy) < 90 ? QStringLiteral("20") : QStringLiteral("19");
    return dd + QLatin1Char('/') + mm + QLatin1Char('/') + century + yy;
}

bool verificaData(const QString& text) {
    if (text.size() != 6)
        return false;
    // The date is rebuilt as dd/MM/yyyy and must name a real day, so "310224" fails because that
    // February has no 31st.
    const QString shown = convertiDataGGMMAA(text);
    return QDate::fromString(shown, QStringLiteral("dd/MM/yyyy")).isValid();
}

bool verificaQuartiOra(const QString& ore) {
    const int point = static_cast<int>(ore.indexOf(QLatin1Char('.')));
    // A zero or a whole number passes. Otherwise the decimals, padded to two digits when there is
    // only one, must be a quarter: "2.5" reads as 50 and passes, while "2.3" reads as 30 and
    // fails.
    if (readNumber(ore) == 0 || point < 0)
        return true;
    QString decimals = ore.mid(point + 1);
    if (decimals.size() == 1)
        decimals += QLatin1Char('0');
    const QString quarter = formatTwoDigits(readNumber(decimals));
    return quarter == QLatin1String("00") || quarter == QLatin1String("25") ||
           quarter == QLatin1String("50") || quarter == QLatin1String("75");
}

bool verificaOraHHMM(const QString& text) {
    if (text.isEmpty())
        return true;
    if (text.size() != 5 || !text.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return false;
    // Both parts are plain digits: "ab:cd" would read as no time at all.
    for (const QString& part : parts) {
        if (part.isEmpty())
            return false;
        for (const QChar ch : part) {
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return false;
        }
    }
    // Only the minutes are bounded; the hours part is not range-checked.
    return readNumber(parts.at(1)) <= 59;
}

QString formattaOreDecimali(const QString& ore) {
    QString separator;
    // A comma wins over a point when both appear, and the text is split at the first one.
    if (ore.contains(QLatin1Char(',')))
        separator = QStringLiteral(",");
    else if (ore.contains(QLatin1Char('.')))
        separator = QStringLiteral(".");

    QString result;
    if (separator.isEmpty()) {
        // The "00.00" mask on a whole number; a text that is no number stays.
        bool ok = false;
        const double value = ore.trimmed().toDouble(&ok);
        if (ok && !ore.trimmed().isEmpty()) {
            // Two decimals, with the whole part padded to two digits: "7" gives "07.00", and "-3"
            // gives "-03.00".
            const QString fixed = QString::number(value, 'f', 2);
            const int point = static_cast<int>(fixed.indexOf(QLatin1Char('.')));
            QString whole = fixed.left(point);
            const bool negative = whole.startsWith(QLatin1Char('-'));
            if (negative)
                whole.remove(0, 1);
            result = (negative ? QStringLiteral("-") : QString()) +
                     whole.rightJustified(2, QLatin1Char('0')) + fixed.mid(point);
        } else {
            result = ore;
        }
    } else {
        const int at = static_cast<int>(ore.indexOf(separator));
        const QString whole = ore.left(at);
        const QString decimals = ore.mid(at + 1);
        result = formatTwoDigits(readNumber(whole)) + QLatin1Char('.');
        // Two or more decimals are kept as written, and a single one gets a trailing zero: "7,5"
        // gives "07.50".
        if (decimals.startsWith(QLatin1Char('0')))
            result += formatTwoDigits(readNumber(decimals));
        else if (decimals.size() > 1)
            result += decimals;
        else
            result += decimals + QLatin1Char('0');
    }
    // Any comma still left in the decimals after splitting at the first one becomes a point too.
    result.replace(QLatin1Char(','), QLatin1Char('.'));
    return result;
}

namespace {

// The seconds round the minutes (above 30 up; any seconds lift 00 to 01),
// and 60 minutes carry into the hour.
void roundToMinute(QString& h, QString& m, const QString& s) {
    const double seconds = readNumber(s);
    // Above thirty seconds the minute goes up; 1 to 30 seconds only lift a 00 minute to 01.
    if (seconds > 30)
        m = formatTwoDigits(readNumber(m) + 1);
    else if (seconds > 0 && m == QLatin1String("00"))
        m = QStringLiteral("01");
    // A minute pushed to 60 carries into the hour: "01:59:45" becomes 02 and 00.
    if (readNumber(m) > 59) {
        h = formatTwoDigits(readNumber(h) + 1);
        m = QStringLiteral("00");
    }
}

// Hours and minutes of a clock or stopwatch time, its seconds rounding the
// minutes (a missing seconds part reads as 00); false when the text holds no
// ":".
bool hoursAndMinutes(const QString& time, QString& h, QString& m) {
    if (!time.contains(QLatin1Char(':')))
        return false;
    QStringList parts = time.split(QLatin1Char(':'));
    // A time without seconds gets ":00", so "8:30" reads as 8, 30, 00; parts after the third are
    // ignored.
    if (parts.size() < 3)
        parts = (time + QStringLiteral(":00")).split(QLatin1Char(':'));
    h = parts.at(0);
    m = parts.at(1);
    roundToMinute(h, m, parts.at(2));
    return true;
}

} // namespace

QString convertiOraInCentesimi(const QString& ora) {
    QString h;
    QString m;
    if (!hoursAndMinutes(ora, h, m))
        return QString();
    // Minutes become hundredths, rounded to the nearest: "01:30" gives "01.50", and "01:20" gives
    // 33.33, so "01.33". The hours stay as typed unless a minute carried.
    const QString hundredths = formatTwoDigits(std::round(readNumber(m) * 100.0 / 60.0));
    return h + QLatin1Char('.') + hundredths;
}

QString oreDecimali(const QString& testo) {
    const QString t = testo.trimmed();
    // A text with ":" is a clock time and is converted; anything else is taken as already decimal
    // and only trimmed.
    return t.contains(u':') ? convertiOraInCentesimi(t) : t;
}

double valoreOre(const QString& testo) {
    return readNumber(oreDecimali(testo));
}

QString arrotondaOraAlMinuto(const QString& ora) {
    // Only stopwatch texts hh:mm:ss come here; a shorter time is read with
    // its missing seconds as 00, and a text without ":" gives "".
    QString h;
    QString m;
    if (!hoursAndMinutes(ora, h, m))
        return QString();
    // "00:12:31" rounds to "00:13".
    return h + QLatin1Char(':') + m;
}
