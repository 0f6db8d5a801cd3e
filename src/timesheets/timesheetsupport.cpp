/*
 * Helpers shared by the time-sheet windows: column and transfer-record checks that show the first
 * failure's message and return false, a zero-padded number mask, and a date text turned into
 * ddmmyy.
 */
#include "timesheets/timesheetsupport.h"

#include "common/errorbox.h"
#include "common/fieldtext.h"
#include "platform/hostinfo.h"
#include "platform/messagebox.h"

#include <QDate>

#include <cmath>

namespace timesheets {

const QString kCancellatoNelGestionale =
    QStringLiteral("Il mandato è già stato cancellato nel gestionale: il database non è stato modificato.\r\n"
                   "Ripetere la cancellazione per completarla.");
const QString kMandatoNonCancellato = QStringLiteral("MANDATO NON CANCELLATO");

bool colonneAmmesse(const QList<ValoreColonna>& valori) {
    if (const std::optional<QString> messaggio = verificaColonne(valori)) {
        mostraAttenzione(*messaggio);
        return false;
    }
    return true;
}

bool recordAmmesso(const QList<TestoRecord>& testi) {
    if (const std::optional<QString> messaggio = verificaRecordTrasferimento(testi)) {
        mostraAttenzione(*messaggio);
        return false;
    }
    return true;
}

QString maschera(double value, int intDigits, int decimals) {
    const bool negative = value < 0;
    QString text = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // The whole part is padded to intDigits but never cut, and the fraction follows the host's
    // decimal separator: 150.5 with (5, 2) gives "00150,50" where that separator is a comma.
    whole = whole.rightJustified(intDigits, QLatin1Char('0'));
    text = whole;
    if (decimals > 0)
        text += hostInfo().decimalSeparator() + fraction;
    // The minus is kept only when the value does not round to zero: -0.004 with two decimals gives
    // "00000.00".
    return negative && std::fabs(value) >= 0.5 * std::pow(10.0, -decimals) ? QLatin1Char('-') + text : text;
}

QString ddmmyyDaData(const QString& data) {
    // Only the text before the first space is read, so a trailing time is dropped; the host's
    // short pattern is tried before d/M/yyyy.
    const QString day = data.trimmed().section(QLatin1Char(' '), 0, 0);
    if (day.isEmpty())
        return QString();
    QDate d = QDate::fromString(day, hostInfo().shortDatePattern());
    if (!d.isValid())
        d = QDate::fromString(day, QStringLiteral("d/M/yyyy"));
    return ggmmaa(d);
}

} // namespace timesheets
