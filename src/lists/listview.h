#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

// The report-style list views of the search, selection and summary windows:
// a thin layer over QTreeWidget that gives columns, rows and cells the key,
// tag, check mark, bold and colour the loaders set, and lets windows find
// them again by key.
//
// A row's key and tag live on its first column; a cell's key and tag on its
// own column; a column's key and tag on the header item.

// The role of row, cell and column keys (the same role the module lists use).
inline constexpr int kListKeyRole = Qt::UserRole;
inline constexpr int kListTagRole = Qt::UserRole + 1;

// Colours of the lists.
inline const QColor kListHeadingColour{26, 57, 115}; // heading rows, as the windows' labels
inline const QColor kListNegativeColour{250, 15, 0};
inline const QColor kListCoveredColour{0, 128, 0};
inline const QColor kListUncoveredColour{255, 0, 0};

struct ListColumn {
    ListColumn(QString heading_, QString key_, int perMille_, QString tag_ = QString(),
               Qt::Alignment alignment_ = Qt::AlignLeft)
        : heading(std::move(heading_)), key(std::move(key_)), perMille(perMille_), tag(std::move(tag_)),
          alignment(alignment_) {}
    QString heading;
    QString key;
    int perMille = 0; // of the list's width when the columns are made; 0 hides the column
    QString tag;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// --- Columns ---

// Removes every column and row and adds these columns. Widths are the
// list's width at this moment times perMille / 1000; they do not follow
// later resizes of the list.
void setListColumns(QTreeWidget* list, const QVector<ListColumn>& columns);
// Adds the columns after those the list already has (none on a fresh list).
void appendListColumns(QTreeWidget* list, const QVector<ListColumn>& columns);
// True once columns have been made for the list (by this layer or by
// setListColumnWidths).
bool listHasColumns(const QTreeWidget* list);
// Keeps the list's columns (adding untitled ones up to the count given) and
// sets their widths from the list's width now.
void setListColumnWidths(QTreeWidget* list, const QVector<int>& perMille);
// Column index of a column key; -1 when no column has it.
int listColumnIndex(const QTreeWidget* list, const QString& key);
QString listColumnKey(const QTreeWidget* list, int column);
QString listColumnTag(const QTreeWidget* list, int column);
void setListColumnTag(QTreeWidget* list, int column, const QString& tag);

// --- Rows ---

// "K" and the record number with at least five digits: 42 gives K00042,
// 123456 gives K123456.
QString recordKey(qint64 number);
// Rows made here keep their texts compactly: read them with text(column) (or
// the functions below), not with QTreeWidgetItem::columnCount(), which counts
// only the columns whose cells carry a key, tag or other setting.
//
// A new row, not yet in a list, with its key ("" for none), its first-column
// text and room for columnCount columns.
QTreeWidgetItem* makeListRow(const QString& key, const QString& text, int columnCount);
// A new row with its first-column text and its cells' texts in one list.
QTreeWidgetItem* makeListRow(const QString& key, const QStringList& texts);
// The same for a record row, keyed recordKey(number).
QTreeWidgetItem* makeRecordRow(qint64 number, const QStringList& texts);
QTreeWidgetItem* makeRecordRow(qint64 number, const QString& text, int columnCount);
QString listRowKey(const QTreeWidgetItem* row);
QString listRowTag(const QTreeWidgetItem* row);
void setListRowTag(QTreeWidgetItem* row, const QString& tag);
// Gives the row a check box, ticked or not.
void setListRowChecked(QTreeWidgetItem* row, bool checked);
bool isListRowChecked(const QTreeWidgetItem* row);
void setListRowBold(QTreeWidgetItem* row, bool bold);
void setListRowColour(QTreeWidgetItem* row, const QColor& colour);

// --- Cells (column 1 is the first cell after the row's text) ---

void setListCell(QTreeWidgetItem* row, int column, const QString& text, const QString& key = QString());
void setListCellTag(QTreeWidgetItem* row, int column, const QString& tag);
void setListCellToolTip(QTreeWidgetItem* row, int column, const QString& toolTip);
void setListCellBold(QTreeWidgetItem* row, int column, bool bold);
void setListCellColour(QTreeWidgetItem* row, int column, const QColor& colour);
// Column index of the row's cell with that cell key; -1 when none has it.
int listCellIndex(const QTreeWidgetItem* row, const QString& cellKey);
// Text and tag of the row's cell with that cell key; "" when none has it.
QString listCellText(const QTreeWidgetItem* row, const QString& cellKey);
QString listCellTag(const QTreeWidgetItem* row, const QString& cellKey);
QString listCellKey(const QTreeWidgetItem* row, int column);
QString listCellTagAt(const QTreeWidgetItem* row, int column);

// --- Finding rows and cells in a list ---

// The row of that key; nullptr when there is none.
QTreeWidgetItem* findListRow(const QTreeWidget* list, const QString& key);
// The text of the cell at a row key and a column key; "" when either is missing.
QString listCellAt(const QTreeWidget* list, const QString& rowKey, const QString& columnKey);
// The list's chosen row (the first selected one); nullptr when none is.
QTreeWidgetItem* selectedListRow(const QTreeWidget* list);
// All rows in their order.
QList<QTreeWidgetItem*> listRows(const QTreeWidget* list);

// --- Filling ---

// One fill of a list: removes its rows, then collects the new rows and adds
// them in one call when it ends. A fill that ends by an exception leaves the
// list without rows (the rule of lists/riempimento.h: no part of a list
// stands for the whole). Repaints and sorting are off meanwhile; a list kept
// sorted is sorted once at the end. No added row is selected.
class ListFill {
  public:
    explicit ListFill(QTreeWidget* list);
    ~ListFill();
    ListFill(const ListFill&) = delete;
    ListFill& operator=(const ListFill&) = delete;

    // Takes the row (made by makeListRow).
    void add(QTreeWidgetItem* row);
    // Adds the rows collected so far.
    void flush();
    int count() const { return static_cast<int>(m_rows.size()); }

  private:
    QTreeWidget* m_list;
    QList<QTreeWidgetItem*> m_rows;
    bool m_updates;
    bool m_sorting;
    int m_eccezioni; // exceptions under way when the fill began
};

// --- Heading lists and sorting ---

// Hides the list's own column-header row.
void hideListHeader(QTreeWidget* list);
// The companion heading list of a data list: hides its header, removes its
// rows and adds one row of the titles, bold, in the heading colour.
void addListHeadingRow(QTreeWidget* heading, const QStringList& titles);
// Sorts the rows by the text of a column (a hidden one too).
void sortListRows(QTreeWidget* list, int column, Qt::SortOrder order);
