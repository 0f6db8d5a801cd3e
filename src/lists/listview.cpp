/*
 * Builds report-style lists on QTreeWidget. Columns are described on the header item: texts,
 * alignment, and key and tag in custom roles, with widths taken as per mille of the list's width
 * at that moment. Rows are ListRowItem objects that keep their texts in one string list, and rows
 * and cells are found again through the key role. A fill runs through ListFill, which turns
 * repaints and sorting off, clears the list and collects rows. It adds them in one call on flush
 * or on destruction, or drops them when an exception is unwinding. On glibc it also tunes when
 * freed memory goes back.
 */
#include "lists/listview.h"

#include "db/listtexts.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>

#include <exception>
#include <mutex>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Marks a header made by this layer: a fresh QTreeWidget already shows one
// untitled column, which does not count as the list's columns.
constexpr int kColumnsMadeRole = Qt::UserRole + 2;

QFont boldFont() {
    QFont font;
    font.setBold(true);
    return font;
}

void fixColumnWidths(QTreeWidget* list) {
    QHeaderView* header = list->header();
    // Columns keep the widths of the load: the last one must not stretch.
    header->setStretchLastSection(false);
    // A minimum section size of 0 lets a column of perMille 0 get width 0, which is how such a
    // column is hidden.
    header->setMinimumSectionSize(0);
}

// A row that keeps its texts in one list and its key beside them, instead of
// one value per column and role: a fill of tens of thousands of rows then
// makes a few allocations per row rather than a dozen.
class ListRowItem : public QTreeWidgetItem {
  public:
    ListRowItem(const QString& key, QStringList texts)
        : QTreeWidgetItem(QTreeWidgetItem::UserType), m_key(key), m_texts(std::move(texts)) {}
    // A record row: its key is made from the number when asked for.
    ListRowItem(qint64 number, QStringList texts)
        : QTreeWidgetItem(QTreeWidgetItem::UserType), m_number(number), m_recordKey(true),
          m_texts(std::move(texts)) {}

    // Display and edit roles read from m_texts, so a column past the stored texts gives an invalid
    // QVariant. Column 0's key is computed: from m_number for record rows (42 gives K00042), or
    // from m_key, with an empty key reported as no key. Every other role, such as font, check
    // state, tags and cell keys, stays in the base item's per-column storage.
    QVariant data(int column, int role) const override {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return column >= 0 && column < m_texts.size() ? QVariant(m_texts.at(column)) : QVariant();
        if (role == kListKeyRole && column == 0) {
            if (m_recordKey)
                return recordKey(m_number);
            return m_key.isEmpty() ? QVariant() : QVariant(m_key);
        }
        return QTreeWidgetItem::data(column, role);
    }

    // Writing a text grows m_texts up to that column: setting column 3 on a row with two texts
    // adds an empty text at 2. It emits dataChanged itself because the base storage is bypassed.
    // Setting the key role on column 0 turns a record row into a keyed row. Negative columns are
    // ignored.
    void setData(int column, int role, const QVariant& value) override {
        if (column < 0)
            return;
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            if (column >= m_texts.size())
                m_texts.resize(column + 1);
            m_texts[column] = value.toString();
            emitDataChanged();
        } else if (role == kListKeyRole && column == 0) {
            m_key = value.toString();
            m_recordKey = false;
        } else {
            QTreeWidgetItem::setData(column, role, value);
        }
    }

    // The implicit copy carries texts, key and record number along with the base part's per-column
    // settings.
    QTreeWidgetItem* clone() const override { return new ListRowItem(*this); }

  private:
    QString m_key;
    qint64 m_number = 0;
    // When true the key is recordKey(m_number) and m_key is not read.
    bool m_recordKey = false;
    QStringList m_texts;
};

// Multiplies in 64 bits before dividing, rounding down: an 800-pixel list with 375 per mille gives
// 800 * 375 / 1000 = 300 pixels.
int widthOf(const QTreeWidget* list, int perMille) {
    return static_cast<int>(static_cast<qint64>(list->width()) * perMille / 1000);
}

// Columns are written from index first onwards. The header is then marked as made, so later
// appends count its columns. An empty key or tag is stored as an invalid QVariant, which reads
// back as an empty string.
void addColumns(QTreeWidget* list, int first, const QVector<ListColumn>& columns) {
    QTreeWidgetItem* header = list->headerItem();
    list->setColumnCount(first + static_cast<int>(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        const ListColumn& c = columns.at(i);
        const int column = first + i;
        header->setText(column, c.heading);
        header->setTextAlignment(column, c.alignment);
        header->setData(column, kListKeyRole, c.key.isEmpty() ? QVariant() : QVariant(c.key));
        header->setData(column, kListTagRole, c.tag.isEmpty() ? QVariant() : QVariant(c.tag));
        list->setColumnWidth(column, widthOf(list, c.perMille));
    }
    header->setData(0, kColumnsMadeRole, true);
}

} // namespace

// --- Columns ---

void setListColumns(QTreeWidget* list, const QVector<ListColumn>& columns) {
    list->clear();
    // A new header item drops the keys, tags and alignments of the earlier columns; clear() alone
    // removes only the rows.
    list->setHeaderItem(new QTreeWidgetItem());
    fixColumnWidths(list);
    addColumns(list, 0, columns);
}

void appendListColumns(QTreeWidget* list, const QVector<ListColumn>& columns) {
    fixColumnWidths(list);
    // On a list that still has only the default untitled column, the new columns start at 0 and
    // take its place.
    addColumns(list, listHasColumns(list) ? list->columnCount() : 0, columns);
}

bool listHasColumns(const QTreeWidget* list) {
    return list->headerItem()->data(0, kColumnsMadeRole).toBool();
}

void setListColumnWidths(QTreeWidget* list, const QVector<int>& perMille) {
    fixColumnWidths(list);
    const int wanted = static_cast<int>(perMille.size());
    // The column count changes only when columns are too few or were never made, so existing
    // headings stay. Example: two made columns and three widths give three columns. When none were
    // made, the default column's heading is blanked first.
    if (!listHasColumns(list) || list->columnCount() < wanted) {
        const int have = listHasColumns(list) ? list->columnCount() : 0;
        if (have == 0)
            list->headerItem()->setText(0, QString());
        list->setColumnCount(std::max(have, wanted));
        list->headerItem()->setData(0, kColumnsMadeRole, true);
    }
    for (int i = 0; i < wanted; ++i)
        list->setColumnWidth(i, widthOf(list, perMille.at(i)));
}

int listColumnIndex(const QTreeWidget* list, const QString& key) {
    const QTreeWidgetItem* header = list->headerItem();
    for (int i = 0; i < list->columnCount(); ++i) {
        // An empty key matches the first column that has no key.
        if (header->data(i, kListKeyRole).toString() == key)
            return i;
    }
    return -1;
}

QString listColumnKey(const QTreeWidget* list, int column) {
    return list->headerItem()->data(column, kListKeyRole).toString();
}

QString listColumnTag(const QTreeWidget* list, int column) {
    return list->headerItem()->data(column, kListTagRole).toString();
}

void setListColumnTag(QTreeWidget* list, int column, const QString& tag) {
    list->headerItem()->setData(column, kListTagRole, tag);
}

// --- Rows ---

QString recordKey(qint64 number) {
    // Negative numbers keep their sign after the K: -7 gives K-00007.
    return QLatin1Char('K') + zeroPadded(number, 5);
}

QTreeWidgetItem* makeListRow(const QString& key, const QString& text, int columnCount) {
    QStringList texts;
    // Pads the texts to columnCount so every column reads back an empty string rather than
    // nothing. A count below 1 still makes the one text.
    texts.reserve(std::max(1, columnCount));
    texts << text;
    for (int i = 1; i < columnCount; ++i)
        texts << QString();
    return new ListRowItem(key, std::move(texts));
}

QTreeWidgetItem* makeListRow(const QString& key, const QStringList& texts) {
    return new ListRowItem(key, texts);
}

QTreeWidgetItem* makeRecordRow(qint64 number, const QStringList& texts) {
    return new ListRowItem(number, texts);
}

QTreeWidgetItem* makeRecordRow(qint64 number, const QString& text, int columnCount) {
    QStringList texts;
    texts.reserve(std::max(1, columnCount));
    texts << text;
    for (int i = 1; i < columnCount; ++i)
        texts << QString();
    return new ListRowItem(number, std::move(texts));
}

QString listRowKey(const QTreeWidgetItem* row) {
    return row->data(0, kListKeyRole).toString();
}

QString listRowTag(const QTreeWidgetItem* row) {
    return row->data(0, kListTagRole).toString();
}

void setListRowTag(QTreeWidgetItem* row, const QString& tag) {
    row->setData(0, kListTagRole, tag);
}

void setListRowChecked(QTreeWidgetItem* row, bool checked) {
    row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool isListRowChecked(const QTreeWidgetItem* row) {
    return row->checkState(0) == Qt::Checked;
}

void setListRowBold(QTreeWidgetItem* row, bool bold) {
    // Row bold and colour apply only to the first column's cell.
    setListCellBold(row, 0, bold);
}

void setListRowColour(QTreeWidgetItem* row, const QColor& colour) {
    setListCellColour(row, 0, colour);
}

// --- Cells ---

void setListCell(QTreeWidgetItem* row, int column, const QString& text, const QString& key) {
    row->setText(column, text);
    if (!key.isEmpty())
        row->setData(column, kListKeyRole, key);
}

void setListCellTag(QTreeWidgetItem* row, int column, const QString& tag) {
    row->setData(column, kListTagRole, tag);
}

void setListCellToolTip(QTreeWidgetItem* row, int column, const QString& toolTip) {
    row->setToolTip(column, toolTip);
}

void setListCellBold(QTreeWidgetItem* row, int column, bool bold) {
    // Unbolding removes the font setting rather than setting a normal font, so the list's own font
    // shows again. setListCellColour does the same for an invalid colour.
    if (bold)
        row->setFont(column, boldFont());
    else
        row->setData(column, Qt::FontRole, QVariant());
}

void setListCellColour(QTreeWidgetItem* row, int column, const QColor& colour) {
    if (colour.isValid())
        row->setForeground(column, QBrush(colour));
    else
        row->setData(column, Qt::ForegroundRole, QVariant());
}

int listCellIndex(const QTreeWidgetItem* row, const QString& cellKey) {
    // Starts at column 1, because the key on column 0 is the row's own key.
    for (int i = 1; i < row->columnCount(); ++i) {
        if (row->data(i, kListKeyRole).toString() == cellKey)
            return i;
    }
    return -1;
}

QString listCellText(const QTreeWidgetItem* row, const QString& cellKey) {
    const int i = listCellIndex(row, cellKey);
    return i < 0 ? QString() : row->text(i);
}

QString listCellTag(const QTreeWidgetItem* row, const QString& cellKey) {
    const int i = listCellIndex(row, cellKey);
    return i < 0 ? QString() : row->data(i, kListTagRole).toString();
}

QString listCellKey(const QTreeWidgetItem* row, int column) {
    return row->data(column, kListKeyRole).toString();
}

QString listCellTagAt(const QTreeWidgetItem* row, int column) {
    return row->data(column, kListTagRole).toString();
}

// --- Finding ---

QTreeWidgetItem* findListRow(const QTreeWidget* list, const QString& key) {
    // An empty key finds nothing, rather than the first row without a key.
    if (key.isEmpty())
        return nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->data(0, kListKeyRole).toString() == key)
            return row;
    }
    return nullptr;
}

QString listCellAt(const QTreeWidget* list, const QString& rowKey, const QString& columnKey) {
    const QTreeWidgetItem* row = findListRow(list, rowKey);
    const int column = listColumnIndex(list, columnKey);
    if (!row || column < 0)
        return QString();
    return row->text(column);
}

QTreeWidgetItem* selectedListRow(const QTreeWidget* list) {
    // Walks the top-level rows in order, so with several selected the topmost one is returned.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->isSelected())
            return row;
    }
    return nullptr;
}

QList<QTreeWidgetItem*> listRows(const QTreeWidget* list) {
    QList<QTreeWidgetItem*> rows;
    rows.reserve(list->topLevelItemCount());
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i);
    return rows;
}

// --- Filling ---

namespace {

// A reload of a long list frees tens of megabytes and asks for them again at
// once. By default the C library hands freed memory back to the system and
// then has to fault every page in anew, which costs more than building the
// rows; keep it in the process for the next fill instead.
void keepFreedMemoryForFills() {
#ifdef __GLIBC__
    static std::once_flag once;
    // Runs once per process. Blocks below 32 MiB then come from the heap instead of their own
    // mappings, and up to 256 MiB of free space may stay at the heap's top before it is given
    // back.
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    });
#endif
}

// What a long list held goes back to the system once the list is gone (the
// memory kept for refills would otherwise stay with the process for good).
// Run from the event loop, when the list's rows have all been freed.
constexpr int kLongList = 1000;
const char* const kReleaseWhenGone = "velmaroReleaseMemoryWhenGone";

void releaseMemoryWhenGone(QTreeWidget* list) {
#ifdef __GLIBC__
    // The property makes repeated long fills of one list connect only one handler.
    if (list->property(kReleaseWhenGone).toBool())
        return;
    list->setProperty(kReleaseWhenGone, true);
    // The trim is posted with a zero timer, so it runs from the event loop after the destroyed
    // signal has returned.
    QObject::connect(list, &QObject::destroyed, qApp,
                     [] { QTimer::singleShot(0, qApp, [] { malloc_trim(0); }); });
#else
    Q_UNUSED(list);
#endif
}

} // namespace

// Records the update state, the sorting state and the number of exceptions in flight. The
// destructor restores the first two and uses the third to tell whether it runs during unwinding.
// Sorting is off before clear and the additions, so rows are not sorted one by one as they arrive.
ListFill::ListFill(QTreeWidget* list)
    : m_list(list), m_updates(list->updatesEnabled()), m_sorting(list->isSortingEnabled()),
      m_eccezioni(std::uncaught_exceptions()) {
    keepFreedMemoryForFills();
    m_list->setUpdatesEnabled(false);
    m_list->setSortingEnabled(false);
    m_list->clear();
}

ListFill::~ListFill() {
    // Compared with the count at construction: a fill made inside a catch handler or during
    // another unwinding is therefore not taken for failed.
    if (std::uncaught_exceptions() > m_eccezioni) {
        // The fill failed: none of its rows is shown.
        qDeleteAll(m_rows);
        m_rows.clear();
        m_list->clear();
    } else {
        flush();
    }
    m_list->clearSelection();
    // NoUpdate keeps the selection model from selecting the row that would become current.
    m_list->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    // Turning sorting back on sorts the rows once by the list's sort column.
    m_list->setSortingEnabled(m_sorting);
    // Updates come back last, after the one sort, so the list repaints once.
    m_list->setUpdatesEnabled(m_updates);
}

void ListFill::add(QTreeWidgetItem* row) {
    // The fill owns the row until flush hands it to the list.
    m_rows.append(row);
}

void ListFill::flush() {
    // With nothing collected this returns, so the destructor's flush after an explicit one does
    // nothing.
    if (m_rows.isEmpty())
        return;
    // Counts only this batch: a fill flushed in batches of fewer than 1000 rows never asks for the
    // trim.
    if (m_rows.size() >= kLongList)
        releaseMemoryWhenGone(m_list);
    // Cells of columns aligned otherwise than left follow their column.
    const QTreeWidgetItem* header = m_list->headerItem();
    // Starts at column 1, so the first column is not aligned here. Example: a column made with
    // Qt::AlignRight gets that alignment on every collected row, while an unset or left-aligned
    // column is skipped.
    for (int c = 1; c < m_list->columnCount(); ++c) {
        const QVariant align = header->data(c, Qt::TextAlignmentRole);
        if (!align.isValid() || (align.toInt() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft)
            continue;
        for (QTreeWidgetItem* row : std::as_const(m_rows))
            row->setTextAlignment(c, Qt::Alignment(align.toInt()));
    }
    // One call adds the whole batch, rather than one call per row.
    m_list->addTopLevelItems(m_rows);
    m_rows.clear();
}

// --- Heading lists and sorting ---

void hideListHeader(QTreeWidget* list) {
    list->setHeaderHidden(true);
}

void addListHeadingRow(QTreeWidget* heading, const QStringList& titles) {
    heading->clear();
    hideListHeader(heading);
    // A plain QTreeWidgetItem: the heading row has no key and is not a ListRowItem.
    auto* row = new QTreeWidgetItem(titles);
    for (int i = 0; i < titles.size(); ++i) {
        setListCellBold(row, i, true);
        setListCellColour(row, i, kListHeadingColour);
    }
    heading->addTopLevelItem(row);
}

void sortListRows(QTreeWidget* list, int column, Qt::SortOrder order) {
    list->sortItems(column, order);
}
