// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/GroupTableModel.h"

#include "stats/NumberText.h"
#include "store/DataStore.h"

#include <algorithm>

namespace {
// A statistic as the table shows it: the statistic text's scientific form, else 6 significant
// digits, so that a number is rounded, never cut by its column.
std::string shownStatistic(double x)
{
    // Values in the range 0.01 to 9.9e5 get 6 significant digits (12.3456789 shows as 12.3457);
    // anything outside it, zero and negative values included, uses the scientific form.
    return (x < 0.01 || x > 9.9e5) ? NumberText::scientific(x) : NumberText::significant(x, 6);
}
} // namespace

GroupTableModel::GroupTableModel(DataStore& store, QObject* parent)
    : QAbstractTableModel(parent)
    , m_store(store)
{
    // The rows are listed before the signals are connected, so a group that the store announces
    // later is appended once; groupStored skips any group already listed.
    listGroups();
    connect(&store, &DataStore::groupStored, this, &GroupTableModel::groupStored);
    connect(&store, &DataStore::groupNameChanged, this, &GroupTableModel::groupNameChanged);
    connect(&store, &DataStore::restored, this, &GroupTableModel::restored);
    // Deleting groups renumbers nothing here: it is handled like a restore, and the whole list is
    // rebuilt.
    connect(&store, &DataStore::groupsDeleted, this, &GroupTableModel::restored);
}

void GroupTableModel::listGroups()
{
    m_groups.clear();
    const Module1& m = m_store.data();
    // Group numbers start at 1 and stop below gGroupNumber and at kMaxGroups, whichever comes
    // first; numbers not stored are skipped, so rows follow ascending group number after a
    // rebuild.
    for (std::int64_t g = 1; g < m.gGroupNumber && g <= Module1::kMaxGroups; ++g)
        if (m.isStoredGroup(g)) m_groups.push_back(g);
}

int GroupTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : static_cast<int>(m_groups.size());
}

int GroupTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant GroupTableModel::data(const QModelIndex& index, int role) const
{
    // Only the row is checked here; a column outside the enum falls to the default case and gives
    // an empty value.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const std::int64_t g = groupAt(index.row());
    const Module1& m = m_store.data();
    // The editor starts from the given name, which may be empty, not from groupName's shown text,
    // so an unnamed group opens with an empty field.
    if (role == Qt::EditRole && index.column() == NameColumn)
        return QString::fromStdString(std::string(m.givenName(g)));
    if (role == Qt::ToolTipRole) {
        // A rounded statistic shows its whole value when hovered.
        const QString shown = data(index, Qt::DisplayRole).toString();
        const QString whole = fullText(index);
        return whole.isEmpty() || whole == shown ? QVariant() : QVariant(whole);
    }
    if (role != Qt::DisplayRole) return {};
    // The statistics are fetched for every column, including the number and name columns that do
    // not use them.
    const StoredStatistics s = m.statistics(g);
    std::string text;
    switch (index.column()) {
    case GroupColumn:
        text = NumberText::integer(g);
        break;
    case NameColumn:
        text = m.groupName(g);
        break;
    case MeanColumn:
        text = shownStatistic(s.mean);
        break;
    case SEMColumn:
        text = shownStatistic(s.sem);
        break;
    case SDColumn:
        text = shownStatistic(s.sd);
        break;
    case NColumn:
        text = NumberText::integer(s.n);
        break;
    default:
        return {};
    }
    return QString::fromStdString(text);
}

QString GroupTableModel::fullText(const QModelIndex& index) const
{
    const Module1& m = m_store.data();
    const StoredStatistics s = m.statistics(groupAt(index.row()));
    // The 0 is never shown: every other column returns before it is read.
    double x = 0;
    switch (index.column()) {
    case MeanColumn:
        x = s.mean;
        break;
    case SEMColumn:
        x = s.sem;
        break;
    case SDColumn:
        x = s.sd;
        break;
    default:
        return {};
    }
    // The readable form is the value in full, against the rounded cell text.
    return QString::fromStdString(NumberText::readable(x));
}

QVariant GroupTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // The headings follow the order of the Column enum, so a column added there needs its heading
    // here at the same place.
    static const char* const headings[ColumnCount] = {"Group", "Name", "Mean", "SEM", "SD", "N"};
    return section >= 0 && section < ColumnCount ? QString(headings[section]) : QVariant();
}

Qt::ItemFlags GroupTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only the name column is editable.
    if (index.column() == NameColumn) flags |= Qt::ItemIsEditable;
    return flags;
}

bool GroupTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != NameColumn ||
        index.row() >= rowCount())
        return false;
    // No dataChanged is emitted here: a changed name comes back through the store's
    // groupNameChanged signal and updates its cell from there.
    return m_store.setGroupName(groupAt(index.row()), value.toString().toStdString());
}

std::int64_t GroupTableModel::groupAt(int row) const
{
    // An out-of-range row gives 0, which listGroups never lists, since numbering starts at 1.
    return row >= 0 && row < rowCount() ? m_groups[static_cast<std::size_t>(row)] : 0;
}

int GroupTableModel::rowOf(std::int64_t group) const
{
    // A linear search, called at every stored group and every changed name.
    const auto it = std::find(m_groups.begin(), m_groups.end(), group);
    return it == m_groups.end() ? -1 : static_cast<int>(it - m_groups.begin());
}

void GroupTableModel::groupStored(std::int64_t group)
{
    // A table made while the store announces its group lists it already.
    if (rowOf(group) >= 0) return;
    // New groups go after the last row, so the table keeps the order in which they were stored
    // until the next rebuild.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_groups.push_back(group);
    endInsertRows();
}

void GroupTableModel::groupNameChanged(std::int64_t group)
{
    const int row = rowOf(group);
    // Only the name cell changes; the statistics of a renamed group stay the same.
    if (row >= 0) emit dataChanged(index(row, NameColumn), index(row, NameColumn));
}

void GroupTableModel::restored()
{
    // A full reset: views drop their selection and scroll position.
    beginResetModel();
    listGroups();
    endResetModel();
}
