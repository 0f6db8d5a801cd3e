#include "lists/hours.h"

#include "common/numbers.h"
#include "common/session.h"
#include "db/listqueries.h"
#include "db/listtexts.h"
#include "db/masterlists.h"
#include "lists/listview.h"

#include <QTreeWidget>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A stored number of hours in hundredths, exactly: the server sends
// decimals as digits, so "0.10" and "0.20" add up to 30 and never to a
// binary fraction. Null counts 0. Digits beyond the second decimal round half
// away from zero; a value in any other form is read as a number and rounded.
qint64 hundredthsOf(const Field& field) {
    if (field.isNull())
        return 0;
    const QByteArrayView text = field.bytes().trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    qint64 value = 0;
    int digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 17; ++i, ++digits)
        value = value * 10 + (text[i] - '0');
    int places = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (places < 2) {
                value = value * 10 + (text[i] - '0');
                ++places;
            } else if (places == 2) {
                value += text[i] >= '5' ? 1 : 0;
                ++places;
            }
        }
    }
    if (i != text.size() || digits == 0)
        return std::llround(field.toDouble() * 100.0);
    for (; places < 2; ++places)
        value *= 10;
    return negative ? -value : value;
}

// Hours with at least two digits, the separator and two more digits: the
// hundredths, or the minutes they make.
QString hoursText(qint64 hundredths, char separator, bool minutes) {
    const qint64 a = hundredths < 0 ? -hundredths : hundredths;
    // Two decimals times 60 / 100 never fall on a half minute.
    const qint64 fraction = minutes ? (a % 100 * 60 + 50) / 100 : a % 100;
    char reversed[24];
    int n = 0;
    reversed[n++] = char('0' + fraction % 10);
    reversed[n++] = char('0' + fraction / 10);
    reversed[n++] = separator;
    qint64 whole = a / 100;
    do {
        reversed[n++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (a / 100 < 10)
        reversed[n++] = '0';
    if (hundredths < 0)
        reversed[n++] = '-';
    QString text(n, Qt::Uninitialized);
    for (int k = 0; k < n; ++k)
        text[k] = QLatin1Char(reversed[n - 1 - k]);
    return text;
}

// Empties a list for a fill with these column widths and hides its header.
void prepare(QTreeWidget* list, const QVector<int>& perMille) {
    list->clear();
    hideListHeader(list);
    setListColumnWidths(list, perMille);
}

void prepareHeading(QTreeWidget* heading, const QVector<int>& perMille, const QStringList& titles) {
    if (!heading)
        return;
    prepare(heading, perMille);
    addListHeadingRow(heading, titles);
}

} // namespace

QString decimalHoursText(qint64 hundredths) {
    return hoursText(hundredths, '.', false);
}

QString hoursMinutesText(qint64 hundredths) {
    return hoursText(hundredths, ':', true);
}

bool isMandatoHotLine(qint64 mandato) {
    return mandato > 999999 && mandato <= 1999999;
}

void loadLVOreOperatoriAttivita(QTreeWidget* lista, QTreeWidget* intestazione, const QString& idProgetto,
                                const QString& idAttivita, bool oreMinuti) {
    const QVector<int> widths{620, 380};
    prepare(lista, widths);
    prepareHeading(intestazione, widths, {u"OPERATORE"_s, u"ORE"_s});
    ListFill fill(lista);
    const auto sql = sqlOreOperatoriAttivita(idProgetto, idAttivita);
    if (!sql)
        return;
    RecordSet rs = openListQuery(*sql);
    const int cOperatore = fieldColumn(rs, u"OPERATORE"_s);
    const int cContratto = fieldColumn(rs, u"TOTCTR"_s);
    const int cExtra = fieldColumn(rs, u"TOTEXCTR"_s);
    const int cPerse = fieldColumn(rs, u"TOTPRS"_s);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString codice = listTrimmedText(rs.field(cOperatore));
        if (codice.isEmpty())
            continue;
        // Users no longer active are found too; a code without a user row is
        // left out and the fill goes on.
        const std::optional<COperatore> operatore = getOperatoreByCodice(codice);
        if (!operatore)
            continue;
        const qint64 ore = hundredthsOf(rs.field(cContratto)) + hundredthsOf(rs.field(cExtra)) +
                           hundredthsOf(rs.field(cPerse));
        fill.add(makeListRow(
            operatore->Codice,
            QStringList{operatore->nome, oreMinuti ? hoursMinutesText(ore) : decimalHoursText(ore)}));
    }
    rs.close();
}

void loadLVOreOperatoriLumo03(QTreeWidget* lista, QTreeWidget* intestazione, const QString& idLumo03) {
    const QVector<int> widths{620, 380};
    prepare(lista, widths);
    prepareHeading(intestazione, widths, {u"OPERATORE"_s, u"ORE"_s});
    ListFill fill(lista);
    const auto sql = sqlOreOperatoriLumo03(idLumo03);
    if (!sql)
        return;
    RecordSet rs = openListQuery(*sql);
    const int cOperatore = fieldColumn(rs, u"OPERATORE"_s);
    const int cOre = fieldColumn(rs, u"TOTORE"_s);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString codice = listTrimmedText(rs.field(cOperatore));
        // Active users only; any other code is left out and the fill goes on.
        if (codice.isEmpty() || !gUtenti.contains(codice))
            continue;
        const COperatore& operatore = gUtenti.item(codice);
        const qint64 ore = hundredthsOf(rs.field(cOre));
        fill.add(makeListRow(operatore.Codice,
                             QStringList{operatore.nome, writeRegional(static_cast<double>(ore) / 100.0)}));
    }
    rs.close();
}

void loadLVMandatiAttivitaOperatore(QTreeWidget* lista, QTreeWidget* intestazione, const QString& idProgetto,
                                    const QString& idAttivita, const QString& operatore) {
    const QVector<int> widths{450, 200, 325};
    prepare(lista, widths);
    prepareHeading(intestazione, widths, {u"MANDATO"_s, u"ORE"_s, u"DATA"_s});
    ListFill fill(lista);
    const ListDates dates;
    const auto sql = sqlMandatiAttivitaOperatore(idProgetto, idAttivita, operatore);
    if (!sql)
        return;
    RecordSet rs = openListQuery(*sql);
    const int cMandato = fieldColumn(rs, u"MANDATO"_s);
    const int cContratto = fieldColumn(rs, u"ORECONTRATTO"_s);
    const int cExtra = fieldColumn(rs, u"OREEXTRACONTRATTO"_s);
    const int cPerse = fieldColumn(rs, u"OREPERSE"_s);
    const int cData = fieldColumn(rs, u"DATA"_s);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const Field mandato = rs.field(cMandato);
        if (mandato.isNull())
            continue;
        const qint64 numero = mandato.toLongLong();
        const qint64 ore = hundredthsOf(rs.field(cContratto)) + hundredthsOf(rs.field(cExtra)) +
                           hundredthsOf(rs.field(cPerse));
        fill.add(makeListRow(
            QString(), QStringList{zeroPadded(numero),
                                   isMandatoHotLine(numero) ? hoursMinutesText(ore) : decimalHoursText(ore),
                                   dates.text(rs.field(cData))}));
    }
    rs.close();
}

void loadLVMandatiLumo03Operatore(QTreeWidget* lista, QTreeWidget* intestazione, const QString& operatore,
                                  const QString& idLumo03) {
    const QVector<ListColumn> columns{{QString(), u"MANDATO"_s, 300},
                                      {QString(), u"ODL"_s, 200},
                                      {QString(), u"ORE"_s, 200},
                                      {QString(), u"DATA"_s, 295}};
    setListColumns(lista, columns);
    hideListHeader(lista);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (intestazione) {
        setListColumns(intestazione, columns);
        for (int i = 0; i < lista->columnCount(); ++i)
            intestazione->setColumnWidth(i, lista->columnWidth(i));
        addListHeadingRow(intestazione, {u"MANDATO"_s, u"ODL"_s, u"ORE"_s, u"DATA"_s});
    }
    ListFill fill(lista);
    const ListDates dates;
    const auto sql = sqlMandatiLumo03Operatore(operatore, idLumo03);
    if (!sql)
        return;
    RecordSet rs = openListQuery(*sql);
    const int cMandato = fieldColumn(rs, u"MANDATO"_s);
    const int cOre = fieldColumn(rs, u"ORELAVORATE"_s);
    const int cData = fieldColumn(rs, u"DATA"_s);
    const int cOrdine = fieldColumn(rs, u"IDLUMO03"_s);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const Field mandato = rs.field(cMandato);
        if (mandato.isNull())
            continue;
        const QString numero = zeroPadded(mandato.toLongLong());
        QTreeWidgetItem* row = makeListRow(u"MANDATO "_s + numero, numero, 4);
        const Field ordine = rs.field(cOrdine);
        setListCell(row, 1, ordine.isNull() ? QString() : QString::number(ordine.toLongLong()), u"ODL"_s);
        const Field ore = rs.field(cOre);
        setListCell(row, 2, ore.isNull() ? QString() : decimalHoursText(hundredthsOf(ore)), u"ORE"_s);
        setListCell(row, 3, dates.text(rs.field(cData)), u"DATA"_s);
        fill.add(row);
    }
    rs.close();
}
