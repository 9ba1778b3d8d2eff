#pragma once
// RosterTable: the roster held by the list, one trimmed line (TListeItem) per row, and its
// fields (RosterRow) as the line split with the separator of the load. The fields are split once
// per load and held side by side, so that reading a cell costs the same whatever its column.
// Lives on the user-interface thread.
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace vizaro {

enum class SortDirection { Ascending, Descending };

// The direction a header click on `clicked` gives, from the current sort column and direction:
// descending when it is the current column sorted ascending, ascending otherwise.
SortDirection nextSortDirection(int clicked, int currentColumn, SortDirection current);

// The sort column a reload uses: the remembered column (taken as 0 when there was none, -1)
// clamped to the last column; -1 when there are no columns.
int restoredSortColumn(int remembered, int columnCount);

class RosterModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RosterModel(QObject* parent = nullptr);

    // Replaces every row and column (a model reset); rows stay in the given order until
    // SortRoster. Titles are "Champ 1" ... "Champ N". The sort state is kept.
    void setRoster(const QStringList& lines, QChar separator, int columnCount);
    // No rows and no columns; the sort state is kept.
    void clear();

    // Field `column` of `row` (RosterRow); the empty text for a column < 0 or beyond the row.
    QString field(int row, int column) const;
    QStringList rowFields(int row) const;
    // The trimmed line of `row` (TListeItem).
    QString line(int row) const;
    QChar separator() const { return m_separator; }

    // Stable sort of all rows by natural order of one column (SortRoster). Ascending: a later
    // row goes first only when the earlier compares greater; descending: only when it compares
    // smaller. Equal rows keep their relative order in both directions. Column -1 leaves the
    // order unchanged. The natural order of a column is worked out on its first sort after a
    // load; later sorts of that column only reorder rows by it.
    void SortRoster(int column, SortDirection direction);
    int sortColumn() const { return m_sortColumn; }
    SortDirection sortDirection() const { return m_sortDirection; }
    // Restores a remembered sort state without sorting (used before a reload's sort).
    void setSortState(int column, SortDirection direction);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // Field `column` of the row stored at `stored` (rows are stored in file order).
    QStringView cell(int stored, int column) const;
    const std::vector<int>& columnRanks(int column);

    QStringList m_lines;                   // in file order
    QString m_cells;                       // every field's text, one after the other
    std::vector<qsizetype> m_cellStart;    // where each field starts in m_cells, and the end
    std::vector<qsizetype> m_rowCells;     // each stored row's first field, and the end
    std::vector<int> m_order;              // display row -> stored row
    std::vector<std::vector<int>> m_ranks; // per column, once sorted: natural rank per stored row
    QChar m_separator = u';';
    int m_columnCount = 0;
    int m_sortColumn = -1;
    SortDirection m_sortDirection = SortDirection::Ascending;
};

} // namespace vizaro
