#include "lists/hours.h"

#include "common/numbers.h"
#include "common/session.h"
#include "db/listqueries.h"
#include "db/masterlists.h"
#include "lists/listtexts.h"
#include "lists/listview.h"

#include <QTreeWidget>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A stored number of hours in hundredths, exactly: the server gives decimals
// as digits, so "0.10" and "0.20" add up to 30 and never to a binary
// fraction. Null counts 0; digits beyond the second decimal round half away
// from zero.
qint64 hundredthsOf(const Field& field) {
    if (field.isNull())
        return 0;
    const QString text = field.toString().trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 whole = 0;
    int digits = 0;
    for (; i < text.size() && text[i].isDigit(); ++i, ++digits)
        whole = whole * 10 + text[i].digitValue();
    qint64 fraction = 0;
    int places = 0;
    bool roundUp = false;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        for (++i; i < text.size() && text[i].isDigit(); ++i, ++digits) {
            if (places < 2)
                fraction = fraction * 10 + text[i].digitValue();
            else if (places == 2)
                roundUp = text[i].digitValue() >= 5;
            ++places;
        }
    }
    if (i != text.size() || digits == 0 || digits > 17) {
        // Not plain decimal digits (a float in exponent form): round the value.
        return std::llround(field.toDouble() * 100);
    }
    while (places < 2) {
        fraction *= 10;
        ++places;
    }
    const qint64 value = whole * 100 + fraction + (roundUp ? 1 : 0);
    return negative ? -value : value;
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
    const qint64 a = hundredths < 0 ? -hundredths : hundredths;
    return (hundredths < 0 ? u"-"_s : QString()) + zeroPadded(a / 100, 2) + u"."_s + zeroPadded(a % 100, 2);
}

QString hoursMinutesText(qint64 hundredths) {
    const qint64 a = hundredths < 0 ? -hundredths : hundredths;
    // Two decimals times 60 / 100 never falls on a half minute.
    const qint64 minutes = (a % 100 * 60 + 50) / 100;
    return (hundredths < 0 ? u"-"_s : QString()) + zeroPadded(a / 100, 2) + u":"_s + zeroPadded(minutes, 2);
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
            QString(), QStringList{QString::number(numero),
                                   isMandatoHotLine(numero) ? hoursMinutesText(ore) : decimalHoursText(ore),
                                   listDateText(rs.field(cData))}));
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
        const QString numero = QString::number(mandato.toLongLong());
        QTreeWidgetItem* row = makeListRow(u"MANDATO "_s + numero, numero, 4);
        const Field ordine = rs.field(cOrdine);
        setListCell(row, 1, ordine.isNull() ? QString() : QString::number(ordine.toLongLong()), u"ODL"_s);
        const Field ore = rs.field(cOre);
        setListCell(row, 2, ore.isNull() ? QString() : decimalHoursText(hundredthsOf(ore)), u"ORE"_s);
        setListCell(row, 3, listDateText(rs.field(cData)), u"DATA"_s);
        fill.add(row);
    }
    rs.close();
}
