/*
 * Fills the project windows' combo boxes from keyed lists and builds and reads their list views,
 * where each row keeps a key in kListKeyRole on column 0 and, for confirmation lines, a tag in
 * kListTagRole. Combo item data is the record's 1-based list position, while the getIndice
 * functions return the 0-based combo index, so an index found for a code can go straight to
 * selectComboEntry when the combo was filled from the same list. The list loaders clear and
 * rebuild the whole view on each call.
 */
#include "projects/listeprogetti.h"

#include "common/session.h"
#include "db/progettiqueries.h"

#include <QComboBox>
#include <QTreeWidget>

namespace listeprogetti {

namespace {

// The blocker lives to the end of the function, so no change handler runs for the cleared, added
// or final -1 selection.
template <class T, class Text> void fill(QComboBox* combo, const KeyedList<T>& list, Text text) {
    const QSignalBlocker block(combo);
    combo->clear();
    for (int i = 1; i <= list.count(); ++i)
        combo->addItem(text(list.item(i)), i);
    combo->setCurrentIndex(-1);
}

} // namespace

void loadComboOperatori(QComboBox* combo, const KeyedList<COperatore>& operatori) {
    fill(combo, operatori, [](const COperatore& o) { return o.nome; });
}

void loadComboDitte(QComboBox* combo, const KeyedList<CDitta>& ditte) {
    fill(combo, ditte, [](const CDitta& d) { return d.codiceDitta + QLatin1Char(' ') + d.nomeDitta; });
}

void loadComboTipologieProgetto(QComboBox* combo, const KeyedList<CDitta>& tipologie) {
    fill(combo, tipologie, [](const CDitta& d) { return d.nomeDitta; });
}

// Both codes are trimmed, so "A1 " matches "A1"; i - 1 turns the list's 1-based position into the
// combo's 0-based index.
int getIndiceOperatore(const KeyedList<COperatore>& operatori, const QString& codice) {
    for (int i = 1; i <= operatori.count(); ++i)
        if (operatori.item(i).Codice.trimmed() == codice.trimmed())
            return i - 1;
    return -1;
}

int getIndiceTipologiaProgetto(const KeyedList<CDitta>& tipologie, const QString& codice) {
    for (int i = 1; i <= tipologie.count(); ++i)
        if (tipologie.item(i).codiceDitta.trimmed() == codice.trimmed())
            return i - 1;
    return -1;
}

// Companies are CDitta records keyed by codiceDitta, like types, so the type lookup serves; the
// result is narrowed to qint16.
qint16 getIndiceDitta(const KeyedList<CDitta>& ditte, const QString& codice) {
    return static_cast<qint16>(getIndiceTipologiaProgetto(ditte, codice));
}

// Signals are not blocked here, unlike in fill, so the combo's change handlers run.
void selectComboEntry(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
}

QString listRowKey(const QTreeWidgetItem* row) {
    return row ? row->data(0, kListKeyRole).toString() : QString();
}

// Column 0 holds the row key, so only columns from 1 are searched; a null row or an unmatched key
// gives "".
QString listCellText(const QTreeWidgetItem* row, const QString& cellKey) {
    if (!row)
        return QString();
    for (int c = 1; c < row->columnCount(); ++c)
        if (row->data(c, kListKeyRole).toString() == cellKey)
            return row->text(c);
    return QString();
}

// Rows are scanned in order and the first whose key matches decides the answer.
QString listCellAt(const QTreeWidget* list, const QString& rowKey, const QString& columnKey) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        if (listRowKey(row) == rowKey)
            return listCellText(row, columnKey);
    }
    return QString();
}

void setListCell(QTreeWidgetItem* row, int column, const QString& text, const QString& key) {
    row->setText(column, text);
    row->setData(column, kListKeyRole, key);
}

// Setting every column first makes the row's columnCount reach columnCount, so listCellText's loop
// covers all its cells.
QTreeWidgetItem* makeListRow(const QString& key, const QString& text, int columnCount) {
    auto* row = new QTreeWidgetItem;
    for (int c = 0; c < columnCount; ++c)
        row->setText(c, QString());
    row->setText(0, text);
    row->setData(0, kListKeyRole, key);
    return row;
}

QString listRowTag(const QTreeWidgetItem* row) {
    return row ? row->data(0, kListTagRole).toString() : QString();
}

QTreeWidgetItem* selectedListRow(const QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void loadLVProgetti(QTreeWidget* lista, const QString& ditta, const QString& stato,
                    const QString& tipologia) {
    lista->clear();
    lista->setColumnCount(5);
    lista->setHeaderLabels({QStringLiteral("COD"), QStringLiteral("DITTA"), QStringLiteral("N°"),
                            QStringLiteral("PROGETTO"), QStringLiteral("TITOLO")});
    // Rows added before an exception stay in the list and no message is shown.
    try {
        RecordSet rs = elencoProgetti(ditta, stato, tipologia);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const qint64 numero = rs.field(QStringLiteral("idProgetto")).toLongLong();
            const QString codice = rs.field(QStringLiteral("ditta")).toString();
            // The number is padded to five digits: project 42 gives key "K00042".
            auto* row = makeListRow(QStringLiteral("K%1").arg(numero, 5, 10, QLatin1Char('0')), codice, 5);
            // A code missing from gDitte leaves the company name empty.
            row->setText(1, gDitte.contains(codice) ? gDitte.item(codice).nomeDitta.trimmed() : QString());
            row->setText(2, QString::number(numero));
            row->setText(3, rs.field(QStringLiteral("descrizioneTipologiaProgetto")).toString().trimmed());
            row->setText(4, rs.field(QStringLiteral("descrizione")).toString().trimmed());
            lista->addTopLevelItem(row);
        }
    } catch (...) {
    }
}

void loadLVConferme(QTreeWidget* lista, const KeyedList<CConferma>& conferme, const CConferma* corrente,
                    bool /*ignoreSaldo*/) {
    lista->clear();
    lista->setColumnCount(6);
    lista->setHeaderLabels({QStringLiteral("Conferma"), QStringLiteral("Data"), QStringLiteral("Articolo"),
                            QStringLiteral("Descrizione"), QStringLiteral("Quantità"),
                            QStringLiteral("Prezzo")});
    // Only shown lines are counted, so keys run K00001, K00002 over open lines whatever their
    // position in conferme.
    int n = 0;
    for (const CConferma& c : conferme) {
        if (c.saldo != QLatin1String("0"))
            continue;
        auto* row = makeListRow(QStringLiteral("K%1").arg(++n, 5, 10, QLatin1Char('0')), c.getDisplay(), 6);
        row->setData(0, kListTagRole, c.getTag());
        row->setText(1, c.Data);
        row->setText(2, c.articolo);
        row->setText(3, c.Descrizione);
        row->setText(4, c.quantita);
        row->setText(5, c.prezzo);
        lista->addTopLevelItem(row);
        // Matching is by tag, so each line whose tag equals the current one is selected.
        if (corrente && corrente->getTag() == c.getTag())
            row->setSelected(true);
    }
}

} // namespace listeprogetti
