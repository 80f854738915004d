// SPDX-License-Identifier: GPL-3.0-or-later
// The table of stored groups, following the store.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

class DataStore;

// The stored groups as a table: number, name, mean, SEM, SD and n, one row per group in the
// order stored. It follows the store: a stored group adds its row, a new name changes its cell,
// a restored store lists its groups anew.
// The name is the one cell that can be edited; an empty name gives back the default. Mean, SEM
// and SD are shown rounded, their whole values as tool tips.
class GroupTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { GroupColumn, NameColumn, MeanColumn, SEMColumn, SDColumn, NColumn, ColumnCount };

    explicit GroupTableModel(DataStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The group shown in a row, and the row of a group (-1 when not shown).
    std::int64_t groupAt(int row) const;
    int rowOf(std::int64_t group) const;

private:
    void groupStored(std::int64_t group);
    void groupsStored(std::int64_t first, std::int64_t count);
    void groupNameChanged(std::int64_t group);
    void restored();
    void listGroups();
    // The whole value of a statistic's cell, empty for other cells.
    QString fullText(const QModelIndex& index) const;

    DataStore& m_store;
    std::vector<std::int64_t> m_groups;
};
