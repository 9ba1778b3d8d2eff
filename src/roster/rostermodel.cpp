/*
 * Holds a roster as a flat table model. setRoster splits each line once into one shared text
 * buffer with two offset tables, and every read goes through cell, which slices that buffer for a
 * stored row. Display rows reach stored rows through m_order, which starts in file order and is
 * replaced only by SortRoster. Natural ranks per column are built lazily by columnRanks on the
 * first sort of that column and dropped by the next setRoster. SortRoster moves the persistent
 * indexes before installing the new order, so views keep their selection on the same lines.
 */
#include "roster/rostermodel.h"

#include "roster/fieldscan.h"
#include "roster/naturalorder.h"

#include <QCoreApplication>
#include <algorithm>
#include <numeric>

namespace vizaro {

namespace {
// Gives tr() for this file's texts, under the translation context RosterModel.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(RosterModel)
};
} // namespace

// Example: clicking column 2 while column 2 is ascending gives Descending, clicking it again gives
// Ascending, and clicking column 0 gives Ascending.
SortDirection nextSortDirection(int clicked, int currentColumn, SortDirection current) {
    return clicked == currentColumn && current == SortDirection::Ascending
               ? SortDirection::Descending
               : SortDirection::Ascending;
}

int restoredSortColumn(int remembered, int columnCount) {
    if (columnCount <= 0)
        return -1;
    // Example: with 3 columns, a remembered -1 becomes 0 and a remembered 5 becomes 2.
    return std::min(columnCount - 1, std::max(0, remembered));
}

RosterModel::RosterModel(QObject* parent) : QAbstractTableModel(parent) {}

void RosterModel::setRoster(const QStringList& lines, QChar separator, int columnCount) {
    beginResetModel();
    m_lines = lines;
    m_separator = separator;
    m_columnCount = std::max(0, columnCount);
    m_cells.clear();
    m_cellStart.clear();
    m_rowCells.clear();
    // Each column's ranks start empty, which columnRanks reads as not yet worked out, so a new
    // load forces them to be rebuilt.
    m_ranks.assign(size_t(m_columnCount), {});
    qsizetype characters = 0;
    for (const QString& line : lines)
        characters += line.size();
    m_cells.reserve(characters);
    m_rowCells.reserve(size_t(lines.size()) + 1);
    // Example: lines «A;B» and «C» give m_cells "ABC", m_cellStart [0,1,2,3] and m_rowCells
    // [0,2,3], so row 1 has 3 − 2 = 1 field.
    for (const QString& line : lines) {
        m_rowCells.push_back(qsizetype(m_cellStart.size()));
        detail::scanFields(line, separator, [&](QStringView field) {
            m_cellStart.push_back(m_cells.size());
            m_cells.append(field);
            return true;
        });
    }
    // These final entries let cell work out a row's field count and a field's length by
    // subtracting neighbours, with no special case for the last row or field.
    m_rowCells.push_back(qsizetype(m_cellStart.size()));
    m_cellStart.push_back(m_cells.size());
    m_order.resize(size_t(lines.size()));
    // Identity order: display row i is stored row i until a sort.
    std::iota(m_order.begin(), m_order.end(), 0);
    endResetModel();
}

void RosterModel::clear() {
    setRoster({}, m_separator, 0);
}

// stored must be a valid stored row; only the column is checked, and a column past this row's own
// field count (a short line) gives an empty view instead of reaching into the next row.
QStringView RosterModel::cell(int stored, int column) const {
    const qsizetype first = m_rowCells[size_t(stored)];
    if (column < 0 || column >= m_rowCells[size_t(stored) + 1] - first)
        return {};
    const size_t at = size_t(first + column);
    return QStringView(m_cells).sliced(m_cellStart[at], m_cellStart[at + 1] - m_cellStart[at]);
}

QString RosterModel::field(int row, int column) const {
    if (row < 0 || row >= rowCount())
        return {};
    // row is a display row, mapped to its stored row through m_order.
    return cell(m_order[size_t(row)], column).toString();
}

QStringList RosterModel::rowFields(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    const int stored = m_order[size_t(row)];
    // The row's own field count, which may be below m_columnCount.
    const int count = int(m_rowCells[size_t(stored) + 1] - m_rowCells[size_t(stored)]);
    QStringList fields;
    fields.reserve(count);
    for (int column = 0; column < count; ++column)
        fields.append(cell(stored, column).toString());
    return fields;
}

QString RosterModel::line(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    return m_lines[m_order[size_t(row)]];
}

void RosterModel::setSortState(int column, SortDirection direction) {
    m_sortColumn = column;
    m_sortDirection = direction;
}

// column must be in range, which SortRoster checks before calling. The ranks are indexed by stored
// row, so they stay valid whatever the current display order.
const std::vector<int>& RosterModel::columnRanks(int column) {
    std::vector<int>& ranks = m_ranks[size_t(column)];
    if (ranks.empty()) {
        QList<QStringView> keys;
        keys.reserve(m_lines.size());
        for (int stored = 0; stored < int(m_lines.size()); ++stored)
            keys.append(cell(stored, column));
        ranks = naturalRanks(keys);
    }
    return ranks;
}

void RosterModel::SortRoster(int column, SortDirection direction) {
    setSortState(column, direction);
    // The sort state is recorded before this check, so an out-of-range column or a roster of fewer
    // than two rows still remembers the requested state.
    if (column < 0 || column >= m_columnCount || m_lines.size() < 2)
        return;

    const std::vector<int> sorted =
        orderByRank(columnRanks(column), direction == SortDirection::Descending, m_order);

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Keep the view's selection and current row on the same lines.
    const QModelIndexList before = persistentIndexList();
    if (!before.isEmpty()) {
        // The inverse of sorted maps each stored row to its new display row; an old index goes
        // through the still-old m_order to its stored row, then to its new place. Example: m_order
        // [0,1,2] and sorted [2,0,1] send old row 0 to row 1. This must run before m_order is
        // replaced.
        std::vector<int> newRowOfStored(sorted.size());
        for (size_t place = 0; place < sorted.size(); ++place)
            newRowOfStored[size_t(sorted[place])] = int(place);
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before)
            after.append(
                this->index(newRowOfStored[size_t(m_order[size_t(index.row())])], index.column()));
        changePersistentIndexList(before, after);
    }
    m_order = sorted;
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int RosterModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int RosterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant RosterModel::data(const QModelIndex& index, int role) const {
    // Only the display role is served; other roles and invalid indexes give an empty variant.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return field(index.row(), index.column());
}

QVariant RosterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_columnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Titles count from 1: section 0 gives «Champ 1».
    return Text::tr("Champ %1").arg(section + 1);
}

} // namespace vizaro
