#include "lists/hours.h"

#include "common/numbers.h"
#include "common/registrazionisospese.h"
#include "common/session.h"
#include "db/cifresospese.h"
#include "db/listqueries.h"
#include "db/listtexts.h"
#include "db/masterlists.h"
#include "lists/listview.h"

#include <QTreeWidget>

#include <cmath>
#include <functional>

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

// An operator's hours in one of the per-operator lists, in hundredths by
// summed column.
struct OreOperatore {
    QString codice;
    QVector<qint64> ore;
    int righeTolte = 0;   // database rows of kept records taken out
    bool sospese = false; // kept figures added
};

QVector<qint64> oreDellaRiga(const RecordSet& rs, const QVector<int>& colonne) {
    QVector<qint64> ore;
    for (int c : colonne)
        ore << hundredthsOf(rs.field(c));
    return ore;
}

OreOperatore& oreDi(QList<OreOperatore>& righe, const QString& codice, int colonne) {
    for (OreOperatore& r : righe)
        if (r.codice == codice)
            return r;
    // An operator with kept hours only takes the place the statement's
    // order by code gives it.
    qsizetype i = 0;
    while (i < righe.size() && righe.at(i).codice.compare(codice, Qt::CaseInsensitive) <= 0)
        ++i;
    righe.insert(i, OreOperatore{codice, QVector<qint64>(colonne, 0)});
    return righe[i];
}

// Hundredths as a figure, and back.
Decimal decimalOf(qint64 hundredths) {
    return Decimal::fromWhole(hundredths) * *Decimal::parse(u"0.01"_s);
}

qint64 hundredthsOf(const Decimal& valore) {
    return std::llround(valore.toDouble() * 100.0);
}

// The operators' hours with the kept records of the kind counted once
// (db/cifresospese.h): the database's rows of one (the older values of a
// kept change) give way to its booked figures, each where qui says they are
// summed here. An operator left with no row here at all (righeQui: how
// many rows the database holds for the operator here, given the operator's
// hours left) is dropped.
void contaSospese(QList<OreOperatore>& righe, GenereRegistrazione genere, const QList<Cifra>& colonne,
                  const FiltroCifre& qui, const std::function<int(const OreOperatore&)>& righeQui) {
    const CorrezioniSospese sospese(genere, qui);
    if (sospese.vuote())
        return;
    QList<CifreRegistrazione> somme;
    for (const OreOperatore& r : std::as_const(righe)) {
        CifreRegistrazione s;
        s.operatore = r.codice;
        for (qsizetype k = 0; k < colonne.size(); ++k)
            s.valori.insert(colonne.at(k), decimalOf(r.ore.at(k)));
        somme << s;
    }
    const QList<SommeCorrette> corrette =
        sospese.perGruppo(somme, [](const CifreRegistrazione& c) { return c.operatore.trimmed(); });
    const qsizetype lette = righe.size();
    for (qsizetype i = 0; i < corrette.size(); ++i) {
        const SommeCorrette& c = corrette.at(i);
        OreOperatore& r =
            i < lette ? righe[i] : oreDi(righe, c.somme.operatore.trimmed(), int(colonne.size()));
        for (qsizetype k = 0; k < colonne.size(); ++k)
            r.ore[k] = hundredthsOf(c.valore(colonne.at(k)));
        r.righeTolte = c.tolte;
        r.sospese = c.sospese;
    }
    righe.removeIf(
        [&](const OreOperatore& r) { return r.righeTolte > 0 && !r.sospese && righeQui(r) <= r.righeTolte; });
}

// How many rows a list statement gives.
int righeDi(const std::optional<QString>& sql) {
    if (!sql)
        return 0;
    RecordSet rs = openListQuery(*sql);
    const int n = rs.recordCount();
    rs.close();
    return n;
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
    QList<OreOperatore> righe;
    RecordSet rs = openListQuery(*sql);
    const int cOperatore = fieldColumn(rs, u"OPERATORE"_s);
    const QVector<int> cOre{fieldColumn(rs, u"TOTCTR"_s), fieldColumn(rs, u"TOTEXCTR"_s),
                            fieldColumn(rs, u"TOTPRS"_s)};
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        righe << OreOperatore{listTrimmedText(rs.field(cOperatore)), oreDellaRiga(rs, cOre)};
    rs.close();
    const QString p = *sqlBareId(idProgetto);
    const QString a = *sqlBareId(idAttivita);
    contaSospese(
        righe, GenereRegistrazione::MandatoConsulente,
        {Cifra::oreContratto, Cifra::oreExtraContratto, Cifra::orePerse},
        [&](const CifreRegistrazione& c) {
            return stessoNumero(c.progetto, p) && stessoNumero(c.attivita, a);
        },
        [&](const OreOperatore& r) { return righeDi(sqlMandatiAttivitaOperatore(p, a, r.codice)); });
    for (const OreOperatore& r : righe) {
        if (r.codice.isEmpty())
            continue;
        // Users no longer active are found too; a code without a user row is
        // left out and the fill goes on.
        const std::optional<COperatore> operatore = getOperatoreByCodice(r.codice);
        if (!operatore)
            continue;
        const qint64 ore = r.ore.at(0) + r.ore.at(1) + r.ore.at(2);
        fill.add(makeListRow(
            operatore->Codice,
            QStringList{operatore->nome, oreMinuti ? hoursMinutesText(ore) : decimalHoursText(ore)}));
    }
}

void loadLVOreOperatoriLumo03(QTreeWidget* lista, QTreeWidget* intestazione, const QString& idLumo03) {
    const QVector<int> widths{620, 380};
    prepare(lista, widths);
    prepareHeading(intestazione, widths, {u"OPERATORE"_s, u"ORE"_s});
    ListFill fill(lista);
    const auto sql = sqlOreOperatoriLumo03(idLumo03);
    if (!sql)
        return;
    QList<OreOperatore> righe;
    RecordSet rs = openListQuery(*sql);
    const int cOperatore = fieldColumn(rs, u"OPERATORE"_s);
    const QVector<int> cOre{fieldColumn(rs, u"TOTORE"_s)};
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        righe << OreOperatore{listTrimmedText(rs.field(cOperatore)), oreDellaRiga(rs, cOre)};
    rs.close();
    const QString o = *sqlBareId(idLumo03);
    contaSospese(
        righe, GenereRegistrazione::MandatoProgrammatore, {Cifra::oreLavorate},
        [&](const CifreRegistrazione& c) { return stessoNumero(c.ordine, o); },
        // The statement reads year 0 only: hours left mean rows of other
        // years.
        [&](const OreOperatore& r) {
            return righeDi(sqlMandatiLumo03Operatore(r.codice, o)) + (r.ore.at(0) != 0 ? 1 : 0);
        });
    for (const OreOperatore& r : righe) {
        // Active users only; any other code is left out and the fill goes on.
        if (r.codice.isEmpty() || !gUtenti.contains(r.codice))
            continue;
        const COperatore& operatore = gUtenti.item(r.codice);
        fill.add(makeListRow(
            operatore.Codice,
            QStringList{operatore.nome, writeRegional(static_cast<double>(r.ore.at(0)) / 100.0)}));
    }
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
