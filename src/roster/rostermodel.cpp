#include "roster/rostermodel.h"

#include "roster/naturalorder.h"
#include "roster/rosterfile.h"

#include <algorithm>

namespace vizaro {

SortDirection nextSortDirection(int clicked, int currentColumn, SortDirection current) {
    return clicked == currentColumn && current == SortDirection::Ascending
               ? SortDirection::Descending
               : SortDirection::Ascending;
}

int restoredSortColumn(int remembered, int columnCount) {
    if (columnCount <= 0)
        return -1;
    return std::min(columnCount - 1, std::max(0, remembered));
}

RosterModel::RosterModel(QObject* parent) : QAbstractTableModel(parent) {}

void RosterModel::setRoster(const QStringList& lines, QChar separator, int columnCount) {
    beginResetModel();
    m_lines = lines;
    m_separator = separator;
    m_columnCount = std::max(0, columnCount);
    endResetModel();
}

void RosterModel::clear() {
    setRoster({}, m_separator, 0);
}

QString RosterModel::field(int row, int column) const {
    if (row < 0 || row >= m_lines.size() || column < 0)
        return {};
    return fieldOf(m_lines[row], m_separator, column);
}

QStringList RosterModel::rowFields(int row) const {
    if (row < 0 || row >= m_lines.size())
        return {};
    return SplitLine(m_lines[row], m_separator);
}

void RosterModel::setSortState(int column, SortDirection direction) {
    m_sortColumn = column;
    m_sortDirection = direction;
}

void RosterModel::SortRoster(int column, SortDirection direction) {
    setSortState(column, direction);
    if (column < 0 || m_lines.size() < 2)
        return;

    // Each line is split once to give its key; the keys are then compared, not the lines.
    QStringList keys;
    keys.reserve(m_lines.size());
    for (const QString& line : std::as_const(m_lines))
        keys.append(fieldOf(line, m_separator, column));
    const QList<qsizetype> order =
        naturalOrderPermutation(keys, direction == SortDirection::Descending);

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QStringList sorted;
    sorted.reserve(m_lines.size());
    QList<int> newRowOf(m_lines.size());
    for (qsizetype place = 0; place < order.size(); ++place) {
        sorted.append(std::move(m_lines[order[place]]));
        newRowOf[order[place]] = int(place);
    }
    m_lines = std::move(sorted);

    // Keep the view's selection and current row on the same lines.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(newRowOf[index.row()], index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int RosterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_lines.size());
}

int RosterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant RosterModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return field(index.row(), index.column());
}

QVariant RosterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_columnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QStringLiteral("Champ %1").arg(section + 1);
}

} // namespace vizaro
