// SPDX-License-Identifier: GPL-3.0-or-later
// The data summary window: the table of stored groups.
#pragma once

#include "windows/DocumentWindow.h"

#include <cstdint>
#include <vector>

class DataStore;
class GroupTableModel;
class NoticeBar;
class QAction;
class QTableView;

// Lists every stored group: number, name, mean, SEM, SD and n. A view of the store: opened
// again it lists every group, and a group stored while it is open adds its row. The name can be
// edited (double-click or F2); an empty name gives back the default. Selected groups can be
// deleted (Delete, or the list's context menu), after a question, with their t-test results.
class SummaryWindow : public DocumentWindow {
    Q_OBJECT
public:
    explicit SummaryWindow(DataStore& store);

    void Event_Open();
    GroupTableModel* model() const { return m_model; }
    // The numbers of the groups selected, in the order of the list.
    std::vector<std::int64_t> selectedGroups() const;

private:
    void DataSummaryList_Open();
    void DeleteGroupsAction_Action();

    QTableView* DataSummaryList;
    QAction* DeleteGroupsAction;
    // What the last removal took away, with Undo, until the next change: shown here too, where
    // groups are deleted.
    NoticeBar* UndoNotice;

    DataStore& m_store;
    GroupTableModel* m_model;
};
