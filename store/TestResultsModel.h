// SPDX-License-Identifier: GPL-3.0-or-later
// The table of stored t-test results, following the store.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

class DataStore;

// The stored t-test results as a table: number, the two groups with their names, t, d.f., the
// exact two-sided P of the test used and the significance level, one row per result in the
// order stored. It follows the store: a stored result adds its row, a new group name changes its
// cells, deleted results and groups and a restored store list the results anew. P is computed
// again from the stored groups, as the exported results table computes it.
class TestResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        TestColumn,
        FirstGroupColumn,
        SecondGroupColumn,
        TColumn,
        DFColumn,
        PColumn,
        LevelColumn,
        ColumnCount
    };

    explicit TestResultsModel(DataStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The result shown in a row (its number), and the row of a result (-1 when not shown).
    std::int64_t testAt(int row) const;
    int rowOf(std::int64_t test) const;

private:
    struct Row {
        std::int64_t test = 0;
        double p = 0;
    };
    void testStored(std::int64_t test);
    void groupNameChanged(std::int64_t group);
    void listTests();
    Row rowFor(std::int64_t test) const;

    DataStore& m_store;
    std::vector<Row> m_rows;
};
