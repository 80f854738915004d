// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/TestResultsModel.h"

#include "stats/NumberText.h"
#include "stats/TextToNumber.h"
#include "store/CalculateT.h"
#include "store/DataStore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A group as the table names it: its number, and its name when it has one of its own.
QString groupText(const Module1& m, std::int64_t g)
{
    // With a given name, group 3 named Control reads "3: Control"; without one, just "3".
    const QString number = QString::fromStdString(NumberText::integer(g));
    if (m.givenName(g).empty()) return number;
    return number + QStringLiteral(": ") + QString::fromStdString(std::string(m.givenName(g)));
}

} // namespace

TestResultsModel::TestResultsModel(DataStore& store, QObject* parent)
    : QAbstractTableModel(parent)
    , m_store(store)
{
    // The rows are listed before the signals are connected, and testStored skips a test already in
    // the list.
    listTests();
    connect(&store, &DataStore::testStored, this, &TestResultsModel::testStored);
    connect(&store, &DataStore::groupNameChanged, this, &TestResultsModel::groupNameChanged);
    // A restore or any deletion rebuilds every row, so each stored p value is worked out again.
    auto relist = [this] {
        beginResetModel();
        listTests();
        endResetModel();
    };
    connect(&store, &DataStore::restored, this, relist);
    connect(&store, &DataStore::groupsDeleted, this, relist);
    connect(&store, &DataStore::testsDeleted, this, relist);
}

TestResultsModel::Row TestResultsModel::rowFor(std::int64_t test) const
{
    // The P value is worked out once per row and kept in it; a test without details gets NaN.
    const std::optional<TestDetails> details = storedTestDetails(m_store.data(), test);
    return {test, details ? details->decision.p : std::numeric_limits<double>::quiet_NaN()};
}

void TestResultsModel::listTests()
{
    m_rows.clear();
    const Module1& m = m_store.data();
    // Unlike the group table, this bound is inclusive: tests 1 to gTestCount, capped at kMaxTests.
    for (std::int64_t k = 1; k <= std::min(m.gTestCount, Module1::kMaxTests); ++k)
        if (m.isStoredTest(k)) m_rows.push_back(rowFor(k));
}

int TestResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TestResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TestResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // Group columns are text and align left; all the number columns align right.
    if (role == Qt::TextAlignmentRole)
        return index.column() == FirstGroupColumn || index.column() == SecondGroupColumn
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    const Module1& m = m_store.data();
    const std::int64_t k = row.test;
    const StoredTest t = m.storedTest(k);
    switch (index.column()) {
    case TestColumn:
        return QString::fromStdString(NumberText::integer(k));
    case FirstGroupColumn:
        return groupText(m, t.group1);
    case SecondGroupColumn:
        return groupText(m, t.group2);
    case TColumn:
        // t is shown with 4 significant digits; d.f. and level use the plain form.
        return QString::fromStdString(NumberText::significant(t.t, 4));
    case DFColumn:
        return QString::fromStdString(NumberText::plain(t.df));
    case PColumn: {
        // As the details write it, without the "P".
        const std::string p = pValueText(row.p);
        // The text loses "P = ", or else its first two characters, so a text such as "P < 0.001"
        // shows as "< 0.001".
        return QString::fromStdString(p.starts_with("P = ") ? p.substr(4) : p.substr(2));
    }
    case LevelColumn:
        // A level of 0 stands for a result that is not significant.
        return t.level == 0 ? QStringLiteral("Not significant")
                            : QString::fromStdString(NumberText::plain(t.level));
    default:
        return {};
    }
}

QVariant TestResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const headings[ColumnCount] = {"Test", "Group 1", "Group 2", "t",
                                                      "d.f.", "P",       "Level"};
    return section >= 0 && section < ColumnCount ? QString(headings[section]) : QVariant();
}

std::int64_t TestResultsModel::testAt(int row) const
{
    // An out-of-range row gives 0, which listTests never lists, since numbering starts at 1.
    return row >= 0 && row < rowCount() ? m_rows[static_cast<std::size_t>(row)].test : 0;
}

int TestResultsModel::rowOf(std::int64_t test) const
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                 [test](const Row& row) { return row.test == test; });
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

void TestResultsModel::testStored(std::int64_t test)
{
    // A test already shown, or one the store does not hold, adds no row.
    if (rowOf(test) >= 0 || !m_store.data().isStoredTest(test)) return;
    const int row = rowCount();
    beginInsertRows({}, row, row);
    // The p value is taken at insertion and is not recomputed when the store changes later.
    m_rows.push_back(rowFor(test));
    endInsertRows();
}

void TestResultsModel::groupNameChanged(std::int64_t group)
{
    const Module1& m = m_store.data();
    // Every row is checked, since the group may be either the first or the second of a test; both
    // group cells are reported as changed.
    for (int row = 0; row < rowCount(); ++row) {
        const StoredTest t = m.storedTest(testAt(row));
        if (t.group1 == group || t.group2 == group)
            emit dataChanged(index(row, FirstGroupColumn), index(row, SecondGroupColumn));
    }
}
